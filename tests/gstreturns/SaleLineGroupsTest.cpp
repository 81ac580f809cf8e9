/*
 * Checks groupSaleLines against SQL that makes the same four groupings (b2b, b2cLarge, b2cSmall,
 * hsn) inside the database. SetUp writes a small set of deliberately odd sale lines, each test
 * adds its own, and expectSame compares the result with the matching Engine query cell by cell.
 * The queries thus act as the definition of each section: a change to a grouping rule has to be
 * made both there and in the code under test. Fixed counts and sums back up the comparison, so
 * that two equally empty results cannot pass.
 */
#include "ReturnsFixture.h"

#include "gstreturns/Amounts.h"
#include "gstreturns/SaleLineGroups.h"
#include "platform/db/Transaction.h"

using namespace gstreturns;

namespace {

// Both days belong to the period; the queries get the day after the last one as their open upper
// bound.
const Period GroupingJune{QDate(2024, 6, 1), QDate(2024, 6, 30)};

// The groupings as the database itself makes them with GROUP BY and ORDER BY. A bill's value
// is the taxable value, taxes and cess of its lines, never its voucher's TotalAmount. A
// nil-rated line is in no invoice section, a line of no bill in no invoice; the place of
// supply is the shop's state (27) unless the bill charged IGST, then the buyer's.
#define NOT_NIL                                                                                    \
    " AND NOT (IFNULL(ZeroTaxType, '') IN ('Zero Rated', 'Exempt') OR (IFNULL(IGSTPercentage, 0) " \
    "= 0 AND IFNULL(CGSTPercentage, 0) = 0 AND IFNULL(SGSTPercentage, 0) = 0 AND "                 \
    "IFNULL(IGSTAmount, 0) = 0 AND IFNULL(CGSTAmount, 0) = 0 AND IFNULL(SGSTAmount, 0) = 0 AND "   \
    "IFNULL(AdditionalTaxAmount, 0) = 0)) "
// True for a bill with IGST on at least one of its sale lines in the period, so one such line
// decides the place for the whole bill. A Null voucher makes the test Null, and the CASE around it
// then falls to its ELSE, the shop's state. The numbered ?1 and ?2 let the two bound dates serve
// every place where the macros repeat them.
#define IGST_BILL(voucher)                                                                         \
    voucher " IN (SELECT VoucherID FROM VAT WHERE EntryDate >= ?1 AND EntryDate < ?2 AND "         \
            "TransactionType = 'Sale' AND IFNULL(IGSTAmount, 0) <> 0)"
// Puts a zero before a single digit from 1 to 9, so '7' and '07' become one place. Everything else
// stays as written: '0', 'ab', an empty text and Null.
#define TWO_DIGITS(code)                                                                           \
    "(CASE WHEN length(" code ") = 1 AND " code " GLOB '[1-9]' THEN '0' || " code " ELSE " code    \
    " END)"
// Needs the aliases g and acc of the query around it. An IGST bill whose party has no account gets
// a Null place, as the left join finds no OT23.
#define BUYER_PLACE                                                                                \
    "CASE WHEN " IGST_BILL("g.VoucherID") " THEN " TWO_DIGITS("acc.OT23") " ELSE '27' END AS "     \
                                                                          "Place"
// Adds up the bill's GST sale lines in the period, not just those of the group, so each row of a
// bill with several rate sets repeats the same value. Nil-rated lines count here although NOT_NIL
// keeps them out of the groups. IFNULL is needed on each amount, since one Null would turn the
// line's whole sum to Null and drop it.
#define BILL_VALUE                                                                                 \
    "(SELECT Sum(IFNULL(x.TaxableAmt, 0) + IFNULL(x.IGSTAmount, 0) + IFNULL(x.CGSTAmount, 0) + "   \
    "IFNULL(x.SGSTAmount, 0) + IFNULL(x.AdditionalTaxAmount, 0)) FROM VAT x WHERE x.VoucherID = "  \
    "g.VoucherID AND x.EntryDate >= ?1 AND x.EntryDate < ?2 AND x.TransactionType = 'Sale' AND "   \
    "x.TaxSystem = 'GST') AS BillTotal"
// One row for each entry date, bill, rate set and OT3 value. The grouping runs first and the joins
// after it, so they cannot multiply lines; being left joins, they keep a group whose voucher or
// account does not exist, with Null in the joined columns. Sorting by all the group columns fixes
// the row order, which expectSame relies on.
const char *const EngineB2b =
    "SELECT g.*, vo.PurchaseBillNo AS BillNo, vo.EntryDate AS BillDate, " BILL_VALUE ", "
    "acc.OT21 AS BuyerGSTIN, " BUYER_PLACE " "
    "FROM (SELECT EntryDate, VoucherID, IGSTPercentage, CGSTPercentage, "
    "SGSTPercentage, AdditionalTaxPercentage, OT3, Sum(TaxableAmt) AS a, "
    "Sum(IGSTAmount) AS b, Sum(CGSTAmount) AS c, Sum(SGSTAmount) AS d, "
    "Sum(AdditionalTaxAmount) AS e FROM VAT WHERE EntryDate >= ?1 AND EntryDate < ?2 "
    "AND TransactionType = 'Sale' AND TaxSystem = 'GST' AND InputTaxCredit = 'Y' "
    "AND VoucherID IS NOT NULL" NOT_NIL
    "GROUP BY EntryDate, VoucherID, IGSTPercentage, CGSTPercentage, SGSTPercentage, "
    "AdditionalTaxPercentage, OT3) g "
    "LEFT JOIN Voucher vo ON vo.VoucherID = g.VoucherID "
    "LEFT JOIN Account acc ON acc.AccountID = vo.PartyID "
    "ORDER BY g.EntryDate, g.VoucherID, g.IGSTPercentage, g.CGSTPercentage, "
    "g.SGSTPercentage, g.AdditionalTaxPercentage, g.OT3";
// Groups by one Rate instead of three: the IGST rate when it is not zero, otherwise CGST plus
// SGST, so Null, Null and 5 give 5. The limit is tested on the line's own TotalAmount and is
// strict: 250000 is not large.
const char *const EngineB2cLarge =
    "SELECT g.*, vo.PurchaseBillNo AS BillNo, " BILL_VALUE ", " BUYER_PLACE " "
    "FROM (SELECT EntryDate, VoucherID, OT3, CASE WHEN IFNULL(IGSTPercentage, 0) <> 0 "
    "THEN IGSTPercentage ELSE IFNULL(CGSTPercentage, 0) + IFNULL(SGSTPercentage, 0) "
    "END AS Rate, Sum(TaxableAmt) AS a, Sum(IGSTAmount) AS b, "
    "Sum(AdditionalTaxAmount) AS c FROM VAT WHERE EntryDate >= ?1 AND EntryDate < ?2 "
    "AND TransactionType = 'Sale' AND TaxSystem = 'GST' AND Region = 'Central' "
    "AND InputTaxCredit = 'N' AND TotalAmount > 250000 AND VoucherID IS NOT NULL" NOT_NIL
    "GROUP BY EntryDate, VoucherID, OT3, Rate) g "
    "LEFT JOIN Voucher vo ON vo.VoucherID = g.VoucherID "
    "LEFT JOIN Account acc ON acc.AccountID = vo.PartyID "
    "ORDER BY g.EntryDate, g.VoucherID, g.Rate, g.OT3";
// The place comes from the line's StateCode, not from the account, and no voucher is required. The
// NOT around the large-bill test follows SQL's Null logic: a Null total with region Central, or a
// Null region with a total of 400000, makes it Null, so such a line is in neither consumer
// section.
const char *const EngineB2cSmall = "SELECT CASE WHEN " IGST_BILL("VoucherID") " THEN " TWO_DIGITS(
    "StateCode") " ELSE '27' END "
                 "AS State, OT3, "
                 "Sum(TaxableAmt) AS TaxableAmt, IGSTPercentage, Sum(IGSTAmount) AS IGSTAmount, "
                 "CGSTPercentage, Sum(CGSTAmount) AS CGSTAmount, SGSTPercentage, "
                 "Sum(SGSTAmount) AS SGSTAmount, AdditionalTaxPercentage, "
                 "Sum(AdditionalTaxAmount) AS AdditionalTaxAmount FROM VAT "
                 "WHERE EntryDate >= ?1 AND EntryDate < ?2 AND TransactionType = 'Sale' "
                 "AND TaxSystem = 'GST' AND InputTaxCredit = 'N' "
                 "AND NOT (TotalAmount > 250000 AND Region = 'Central')" NOT_NIL
                 "GROUP BY State, OT3, IGSTPercentage, CGSTPercentage, SGSTPercentage, "
                 "AdditionalTaxPercentage "
                 "ORDER BY State, OT3, IGSTPercentage, CGSTPercentage, SGSTPercentage, "
                 "AdditionalTaxPercentage";
#undef BILL_VALUE
#undef BUYER_PLACE
#undef TWO_DIGITS
#undef IGST_BILL
#undef NOT_NIL
// Takes nil-rated lines, lines without a bill and lines with any InputTaxCredit, so it covers more
// than the invoice sections together. Null and empty codes are separate groups. The tests read the
// code from column 0, the line count from column 1 and the taxable sum from column 2.
const char *const EngineHsn =
    "SELECT HSNCode, Count(*) AS n, Sum(TaxableAmt) AS a, Sum(IGSTAmount) AS b, "
    "Sum(CGSTAmount) AS c, Sum(SGSTAmount) AS d, Sum(AdditionalTaxAmount) AS e FROM VAT "
    "WHERE EntryDate >= ? AND EntryDate < ? AND TransactionType = 'Sale' "
    "AND TaxSystem = 'GST' GROUP BY HSNCode ORDER BY HSNCode";

} // namespace

// Sale lines with every oddity a company file can hold: Null and text in amount columns,
// Null regions, flags and totals, "7" beside "07", whole and fractional rates, texts in
// any script, lines without a bill or a buyer, a time of day on the last day.
class SaleLineGroupsTest : public ReturnsFixture
{
protected:
    // Writes one VAT line, filling in the columns the caller left out. The defaults make a
    // consumer line of bill 1 inside the state: 100 taxable with 9 CGST and 9 SGST, in all 118. A
    // column given as Null counts as given and stays Null, which is how the odd lines below are
    // made.
    void line(QVariantMap values)
    {
        const QVariantMap defaults{{"VoucherID", 1},
                                   {"TransactionType", QStringLiteral("Sale")},
                                   {"EntryDate", QDate(2024, 6, 10)},
                                   {"TaxSystem", QStringLiteral("GST")},
                                   {"InputTaxCredit", QStringLiteral("N")},
                                   {"Region", QStringLiteral("Local")},
                                   {"TaxableAmt", 100.0},
                                   {"CGSTPercentage", 9.0},
                                   {"CGSTAmount", 9.0},
                                   {"SGSTPercentage", 9.0},
                                   {"SGSTAmount", 9.0},
                                   {"IGSTPercentage", 0.0},
                                   {"IGSTAmount", 0.0},
                                   {"TotalAmount", 118.0},
                                   {"StateCode", QStringLiteral("27")},
                                   {"HSNCode", QStringLiteral("9988")}};
        for (auto it = defaults.begin(); it != defaults.end(); ++it) {
            if (!values.contains(it.key()))
                values.insert(it.key(), it.value());
        }
        insert("VAT", values);
    }

    void SetUp() override
    {
        ReturnsFixture::SetUp();
        // Replaces the base fixture's company, which gives its state through the GSTIN, by one
        // that has only a StateCode.
        exec("DELETE FROM Company");
        exec("INSERT INTO Company (CompanyName, StateCode) VALUES ('Shop', '27')");
        account(1, QStringLiteral("27ABCDE1234F1Z0"), QStringLiteral("27"));
        account(2, QString(), QStringLiteral("7"));
        insert("Voucher", {{"VoucherID", 1},
                           {"PurchaseBillNo", QStringLiteral("B/1")},
                           {"PartyID", 1},
                           {"EntryDate", QDate(2024, 6, 10)},
                           {"TotalAmount", 236.0}});
        insert("Voucher", {{"VoucherID", 2},
                           {"PurchaseBillNo", QStringLiteral("B/2")},
                           {"PartyID", 2},
                           {"EntryDate", QDate(2024, 6, 11)},
                           {"TotalAmount", 300000.0}});
        // Account 99 does not exist, so this bill has no buyer to join. Its Null total must not
        // matter, since a bill's value comes from its lines.
        insert("Voucher", {{"VoucherID", 3},
                           {"PurchaseBillNo", QStringLiteral("B/3")},
                           {"PartyID", 99},
                           {"EntryDate", QDate(2024, 6, 12)},
                           {"TotalAmount", QVariant()}});
        const QVariant null;
        const QString yes = QStringLiteral("Y"), central = QStringLiteral("Central");
        // Registered buyers, two lines of one rate set, sums of 0.1 + 0.2.
        line({{"InputTaxCredit", yes}, {"TaxableAmt", 0.1}});
        // Falls into the same group as the line before. The Null tax is skipped, leaving a CGST
        // sum of 9, while the taxable values add up to 0.3.
        line({{"InputTaxCredit", yes}, {"TaxableAmt", 0.2}, {"CGSTAmount", null}});
        line({{"InputTaxCredit", yes},
              {"CGSTPercentage", 2.5},
              {"SGSTPercentage", 2.5},
              {"OT3", QStringLiteral("29ECOMM0000E1Z3")}});
        // The text amount has to be read as the database reads it, both in the group's sum and in
        // the bill's value.
        line({{"InputTaxCredit", yes}, {"VoucherID", 3}, {"TaxableAmt", QStringLiteral("12abc")}});
        // Bill 77 has no voucher row, but its group must still appear. The empty OT3 is not the
        // same group key as a Null one.
        line({{"InputTaxCredit", yes}, {"VoucherID", 77}, {"OT3", QStringLiteral("")}});
        line({{"InputTaxCredit", yes},
              {"VoucherID", null},
              {"CGSTPercentage", null},
              {"SGSTPercentage", 18.0}});
        // Still before 1 July, so inside the period. Its entry date differs from that of bill 1's
        // other lines, which makes it a group of its own.
        line({{"InputTaxCredit", yes}, {"EntryDate", QStringLiteral("2024-06-30 18:00:00")}});
        // Nil-rated lines, in no invoice section: a bill's and a consumer's.
        line({{"InputTaxCredit", yes},
              {"CGSTPercentage", 0.0},
              {"SGSTPercentage", 0.0},
              {"CGSTAmount", 0.0},
              {"SGSTAmount", 0.0},
              {"ZeroTaxType", QStringLiteral("Zero Rated")}});
        // Nil-rated without a ZeroTaxType: all rates and taxes are zero or Null, which the second
        // half of NOT_NIL has to recognise.
        line({{"VoucherID", 4},
              {"CGSTPercentage", null},
              {"SGSTPercentage", 0.0},
              {"CGSTAmount", 0.0},
              {"SGSTAmount", null}});
        // Consumers across the state: large, at the limit, Null total, Null region.
        for (const QVariant &total :
             {QVariant(300000.0), QVariant(250000.0), null, QVariant(QStringLiteral("n/a"))})
            line({{"VoucherID", 2},
                  {"Region", central},
                  {"TotalAmount", total},
                  {"IGSTPercentage", 18.0},
                  {"IGSTAmount", 18.0},
                  {"CGSTPercentage", 0.0},
                  {"SGSTPercentage", 0.0},
                  {"CGSTAmount", 0.0},
                  {"SGSTAmount", 0.0},
                  {"StateCode", QStringLiteral("7")}});
        // Tests the Null region: the total is over the limit, but the line cannot be called
        // Central or not Central.
        line({{"VoucherID", 2},
              {"Region", null},
              {"TotalAmount", 400000.0},
              {"StateCode", QStringLiteral("07")}});
        // Charges no IGST itself, yet its place is 07, because other lines of bill 2 did.
        line({{"VoucherID", 2},
              {"Region", central},
              {"TotalAmount", 400000.0},
              {"IGSTPercentage", null},
              {"CGSTPercentage", null},
              {"SGSTPercentage", 5.0},
              {"OT3", QStringLiteral("ई-कॉमर्स")}});
        // Consumers in the state: places written many ways, odd HSN codes.
        const QVariant states[] = {QStringLiteral("7"), QStringLiteral("07"), null,
                                   QStringLiteral(""),  QStringLiteral("ab"), QStringLiteral("0")};
        const QVariant codes[] = {null,
                                  QStringLiteral(""),
                                  QStringLiteral("99'88"),
                                  QStringLiteral("९९८८"),
                                  QStringLiteral("9988"),
                                  QStringLiteral("😀")};
        // Bill 1 charged no IGST, so all six states end as 27 and only the cess rate splits the
        // lines. Even i has a Null rate and taxable values 10.5 + 12.5 + 14.5 = 37.5; odd i has
        // rate 1 and 11.5 + 13.5 + 15.5 = 40.5. Cess is Null for i = 0 and 3, so each group sums
        // to 0.5. In the HSN grouping the codes keep the lines apart.
        for (int i = 0; i < 6; ++i)
            line({{"StateCode", states[i]},
                  {"HSNCode", codes[i]},
                  {"TaxableAmt", 10.5 + i},
                  {"AdditionalTaxPercentage", i % 2 ? QVariant(1.0) : null},
                  {"AdditionalTaxAmount", i % 3 ? QVariant(0.25) : null}});
        // A Null flag equals neither Y nor N, so this line counts in the HSN grouping alone.
        line({{"InputTaxCredit", null}, {"HSNCode", QStringLiteral("9999")}});
        // Outside the groupings: other types, systems and dates.
        line({{"TransactionType", QStringLiteral("Purchase")}});
        line({{"TaxSystem", QStringLiteral("VAT")}});
        // This date and the one below lie one day outside either end of the period.
        line({{"EntryDate", QDate(2024, 7, 1)}});
        line({{"EntryDate", QDate(2024, 5, 31)}});
    }

    // Every row and cell alike; sums alike as the returns show them.
    static void expectSame(const db::Recordset &ours, const db::Recordset &engine)
    {
        EXPECT_EQ(ours.fieldNames(), engine.fieldNames());
        // Stops here when the counts differ, as the loop would otherwise read rows that one side
        // lacks.
        ASSERT_EQ(ours.recordCount(), engine.recordCount());
        for (int r = 0; r < engine.recordCount(); ++r) {
            for (int c = 0; c < engine.fieldCount(); ++c) {
                SCOPED_TRACE(
                    QStringLiteral("row %1, %2").arg(r).arg(engine.fieldName(c)).toStdString());
                const QVariant a = ours.row(r).at(c), b = engine.row(r).at(c);
                // Null is compared apart from the text, so a Null cannot pass for a value that
                // happens to show the same.
                EXPECT_EQ(a.isNull(), b.isNull());
                // Comparing the shown text lets 0.1 + 0.2 match whether it was added as money or
                // as doubles.
                EXPECT_EQ(plainText(a), plainText(b));
            }
        }
    }
};

TEST_F(SaleLineGroupsTest, OnePassGroupsAsTheDatabaseGroups)
{
    // The day after the last one, used with "less than", lets in lines of 30 June that carry a
    // time of day.
    const db::Params period{GroupingJune.from, GroupingJune.to.addDays(1)};
    const SaleLineGroups all = groupSaleLines(company(), GroupingJune);
    {
        SCOPED_TRACE("b2b");
        expectSame(all.b2b, company().query(QString::fromLatin1(EngineB2b), period));
        // The five are bill 1 at 9 + 9 (two lines), bill 1 at 2.5 + 2.5, bill 3, bill 77, and bill
        // 1 on the evening of the 30th.
        EXPECT_EQ(all.b2b.recordCount(), 5);
    }
    {
        SCOPED_TRACE("b2cl");
        expectSame(all.b2cLarge, company().query(QString::fromLatin1(EngineB2cLarge), period));
        // Both rows belong to bill 2: one at rate 18 and one at rate 5.
        EXPECT_EQ(all.b2cLarge.recordCount(), 2);
    }
    {
        SCOPED_TRACE("b2cs");
        expectSame(all.b2cSmall, company().query(QString::fromLatin1(EngineB2cSmall), period));
    }
    {
        SCOPED_TRACE("hsn");
        expectSame(all.hsn, company().query(QString::fromLatin1(EngineHsn), period));
    }
    // A single grouping leaves the others empty.
    const SaleLineGroups hsnOnly = groupSaleLines(company(), GroupingJune, SaleLineGroups::Hsn);
    EXPECT_EQ(hsnOnly.hsn.recordCount(), all.hsn.recordCount());
    EXPECT_TRUE(hsnOnly.b2b.isEmpty());
    EXPECT_TRUE(hsnOnly.b2cSmall.isEmpty());
}

// A month of many lines is read in four runs of days (1-7, 8-15, 16-22, 23-30) side by side:
// a line on either side of each boundary is counted once, a group spread over every run adds
// up, and a bill with lines in several runs (bill 1 on the 1st, 10th and 30th) has the value
// of all its lines.
TEST_F(SaleLineGroupsTest, APeriodReadInRunsOfDaysCountsEveryLineOnce)
{
    for (const int day : {1, 7, 8, 15, 16, 22, 23, 30})
        line({{"EntryDate", QDate(2024, 6, day)},
              {"HSNCode", QStringLiteral("R")},
              {"TaxableAmt", 0.1 * day}});
    // Gives bill 1 a registered line in the first run, beside those SetUp wrote on the 10th and
    // the 30th.
    line({{"InputTaxCredit", QStringLiteral("Y")}, {"EntryDate", QDate(2024, 6, 1)}});
    // Enough lines over the month that it is read in runs rather than on one connection.
    company().execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE "
                       "i < 20999) INSERT INTO VAT (VoucherID, TransactionType, EntryDate, "
                       "TaxSystem, InputTaxCredit, Region, TaxableAmt, StateCode, HSNCode) "
                       "SELECT 1000 + i, 'Sale', date(?, '+' || (i % 30) || ' days'), 'GST', "
                       "'N', 'Local', 1.25, '27', 'FILL' FROM n"),
        {GroupingJune.from});
    // The 21000 fill lines put 700 on each of the 30 days. They carry no tax and so touch only the
    // HSN grouping.
    const db::Params period{GroupingJune.from, GroupingJune.to.addDays(1)};
    const SaleLineGroups all = groupSaleLines(company(), GroupingJune);
    expectSame(all.b2b, company().query(QString::fromLatin1(EngineB2b), period));
    expectSame(all.b2cLarge, company().query(QString::fromLatin1(EngineB2cLarge), period));
    expectSame(all.b2cSmall, company().query(QString::fromLatin1(EngineB2cSmall), period));
    expectSame(all.hsn, company().query(QString::fromLatin1(EngineHsn), period));
    // Finds the line count of one HSN code, or 0 when the code has no row.
    const auto linesOf = [](const SaleLineGroups &g, const QString &code) {
        for (int r = 0; r < g.hsn.recordCount(); ++r) {
            if (g.hsn.row(r).at(0) == code)
                return g.hsn.row(r).at(1).toInt();
        }
        return 0;
    };
    EXPECT_EQ(linesOf(all, QStringLiteral("R")), 8);

    // Inside a transaction the lines it wrote count too: they are read on this connection.
    db::Transaction tx(company());
    // Not committed when the grouping runs, so a second connection would not see it and the count
    // would stay at 8.
    line({{"EntryDate", QDate(2024, 6, 20)}, {"HSNCode", QStringLiteral("R")}});
    EXPECT_EQ(
        linesOf(groupSaleLines(company(), GroupingJune, SaleLineGroups::Hsn), QStringLiteral("R")),
        9);
}

// A thousand lines of 0.10 make 100: the sums are money, where doubles give 99.9999999999986.
TEST_F(SaleLineGroupsTest, ManySmallAmountsAddUpExactly)
{
    {
        db::Transaction tx(company());
        // The OT3 value and the HSN code are used by no other line, so these thousand form one
        // group in each grouping.
        for (int i = 0; i < 1000; ++i)
            line({{"StateCode", QStringLiteral("33")},
                  {"OT3", QStringLiteral("33TENTH0000E1ZN")},
                  {"HSNCode", QStringLiteral("TENTH")},
                  {"TaxableAmt", 0.1},
                  {"CGSTAmount", 0.01}});
        // Committed before grouping, so the lines are visible on whichever connection reads them.
        tx.commit();
    }
    const SaleLineGroups all = groupSaleLines(company(), GroupingJune);
    // Returns the first row with the key in the given column, or an empty vector, which the
    // callers must rule out before using at().
    const auto find = [](const db::Recordset &rs, int column, const QString &key) {
        for (int r = 0; r < rs.recordCount(); ++r) {
            if (rs.row(r).at(column).toString() == key)
                return rs.row(r);
        }
        return QVector<QVariant>();
    };
    // Consumers in 33 charged CGST and SGST: a supply in the shop's state.
    const QVector<QVariant> small = find(all.b2cSmall, 1, QStringLiteral("33TENTH0000E1ZN"));
    ASSERT_FALSE(small.isEmpty());
    EXPECT_EQ(small.at(0).toString(), QStringLiteral("27"));
    // Column 2 is the taxable sum, 1000 x 0.1 = 100; column 6 below is CGST, 1000 x 0.01 = 10.
    EXPECT_EQ(plainText(small.at(2)), QStringLiteral("100"));
    EXPECT_EQ(plainText(small.at(6)), QStringLiteral("10"));
    const QVector<QVariant> hsn = find(all.hsn, 0, QStringLiteral("TENTH"));
    ASSERT_FALSE(hsn.isEmpty());
    EXPECT_EQ(plainText(hsn.at(2)), QStringLiteral("100"));
}
