/*
 * Checks the bill-wise and day-wise registers, the self-audit list and its colour marks, the
 * GSTR-2 sections and the GST summaries against fixed figures. Apart from the colour-mark test,
 * the tests write vouchers and tax lines into the fixture's company database, build a grid or
 * summary for a period, and compare its cells, captions, tags and totals as text or paise. Tests
 * that filter by class classify the tax lines after the last line is inserted, since the boxes
 * select bills by those classes. The expected cells are positional, so adding, dropping or moving
 * a column shifts the offsets used throughout.
 */
#include "RegistersFixture.h"

#include "gstreturns/Classification.h"
#include "gstreturns/GstSummary.h"
#include "gstreturns/Gstr2Sections.h"
#include "gstreturns/Registers.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <numeric>

using namespace gstreturns;

namespace {

// Both ends belong to the period: a bill of 1 June and one of 30 June are listed, while the
// fixture's bills of 1 July must stay out.
const QDate June1(2024, 6, 1), June30(2024, 6, 30);
// Built from the two dates above, so it has to stay below them: objects of one source file are
// initialised in the order they are written.
const Period June{June1, June30};

// Stands for the cells of rate groups a bill has no lines in. A group is five columns (taxable
// value, IGST, CGST, SGST, additional tax), so blanks(15) skips three groups; an amount of zero
// inside a used group is an empty cell too.
QStringList blanks(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QString();
    return out;
}

// Takes the columns in grid order without looking at their visibility, so the positions match
// those of the cells in a row.
QStringList captions(const SectionGrid &g)
{
    QStringList out;
    for (const GridColumn &c : g.columns)
        out << c.caption;
    return out;
}

// The tag of a row is its voucher's ID, so comparing tags checks both which bills are listed and
// their order. In the GSTR-2 sections a bill with two rates gives two rows and its ID appears
// twice.
QVector<qint64> tags(const SectionGrid &g)
{
    QVector<qint64> out;
    for (const GridRow &r : g.rows)
        out << r.tag;
    return out;
}

} // namespace

TEST_F(Registers, BillWiseSaleRegisterSpreadsEachBillOverItsRateGroups)
{
    // Bill 104 is outside GST and bill 105 is dated in July, so neither may become a row, though
    // the 12 % rate of bill 104 still adds five columns.
    sales();
    // The money received at delivery, which the vouchers keep, is not a bill's amount: these
    // bills were paid in advance.
    exec("UPDATE Voucher SET TotalAmount = 0");
    // Default boxes mean the sale side with nothing ticked, which lists every sale of the period.
    const SectionGrid g = billWiseRegister(company(), June, ClassBoxes{});
    // Groups in rate order, the local one (IGST % 0) first, the 12 % group of the bill outside
    // GST included.
    EXPECT_EQ(captions(g), (QStringList{"Bill No",
                                        "Date",
                                        "Party",
                                        "GST No.",
                                        "Bill Amt",
                                        "0 %",
                                        "CGST+SGST 12% Amt.",
                                        "IGST 0%",
                                        "CGST 6%",
                                        "SGST 6%",
                                        "A.Tax 0%",
                                        "5% Amt.",
                                        "IGST 5%",
                                        "CGST 2.5%",
                                        "SGST 2.5%",
                                        "A.Tax 0%",
                                        "12% Amt.",
                                        "IGST 12%",
                                        "CGST 6%",
                                        "SGST 6%",
                                        "A.Tax 0%",
                                        "18% (CGST 0% SGST 0%) Amt.",
                                        "IGST 18%",
                                        "CGST 0%",
                                        "SGST 0%",
                                        "A.Tax 0%",
                                        "18% (CGST 9% SGST 9%) Amt.",
                                        "IGST 18%",
                                        "CGST 9%",
                                        "SGST 9%",
                                        "A.Tax 0%",
                                        "Taxable Amt",
                                        "Tax Amt",
                                        "Total Amt"}));
    // Column 4 is "Bill Amt". Its format concerns the display; the cells themselves hold plain
    // numbers such as "1390".
    EXPECT_EQ(g.columns[4].format, QStringLiteral("0.00"));
    // Column 33 is the last one, "Total Amt": five bill columns, "0 %", five groups of five and
    // three totals make 34 columns.
    EXPECT_TRUE(g.columns[33].numeric);
    ASSERT_EQ(tags(g), (QVector<qint64>{101, 102, 103}));
    // The 12 % local group is skipped, the 5 % group is filled, two more are skipped, then comes
    // 18 % with halves of 9 %. Taxable is 1000 + 200 = 1200 and tax 2 × 90 + 2 × 5 = 190. The
    // lines carry 18 and 5 in IGSTPercentage, yet their IGST cells stay empty because the IGST
    // amounts are 0.
    EXPECT_EQ(g.rows[0].cells,
              QStringList({"S/1", "01-06-2024", "Party 1", "27ABCDE1234F1Z0", "1390", ""}) +
                  blanks(5) + QStringList({"200", "", "5", "5", ""}) + blanks(10) +
                  QStringList({"1000", "", "90", "90", "", "1200", "190", "1390"}));
    // The interstate line has the same 18 % IGST rate as bill 101 but zero halves, so it falls
    // into the "CGST 0% SGST 0%" group and leaves the last group empty.
    EXPECT_EQ(g.rows[1].cells, QStringList({"S/2", "03-06-2024", "Party 2", "", "1180", ""}) +
                                   blanks(15) + QStringList({"1000", "180", "", "", ""}) +
                                   blanks(5) + QStringList({"1000", "180", "1180"}));
    // The untaxed value, and the stray line with IGST % 0 but CGST in its local group.
    EXPECT_EQ(g.rows[2].cells, QStringList({"S/3", "05-06-2024", "Party 2", "", "606", "500", "100",
                                            "", "6", "", ""}) +
                                   blanks(20) + QStringList({"600", "6", "606"}));
}

// Two groups of one rate (28 % with cess and without) are told apart by their first captions,
// in the bill-wise and the day-wise register; a rate alone keeps its plain caption.
TEST_F(Registers, GroupsOfOneRateSayWhatTellsThemApart)
{
    const QDate june2(2024, 6, 2);
    voucher(301, "Sale", "1", june2, 1, 0);
    // IGSTPercentage is 0 here, so the 28 % of the caption is the sum of the halves, 14 + 14. The
    // additional tax of 12 is not added to the rate; it is what separates this group from the next
    // bill's.
    line(301, "Sale", june2, 100, {0, 14, 14, 12}, {0, 14, 14, 12}, "Local", "N", 140);
    voucher(302, "Sale", "2", june2, 1, 0);
    line(302, "Sale", june2, 100, {0, 14, 14, 0}, {0, 14, 14, 0}, "Local", "N", 128);
    // A single group at 18 %, which shows that the additional tax enters a caption just where two
    // groups would otherwise read the same.
    line(302, "Sale", june2, 100, {0, 9, 9, 0}, {0, 9, 9, 0}, "Local", "N", 118);
    // Groups ascend by rate and then by additional tax, so the group with 0 % comes before the one
    // with 12 % although its bill was entered later.
    const QStringList firsts{"CGST+SGST 18% Amt.", "CGST+SGST 28% (A.Tax 0%) Amt.",
                             "CGST+SGST 28% (A.Tax 12%) Amt."};
    for (const SectionGrid &g : {billWiseRegister(company(), June, ClassBoxes{}),
                                 dayWiseRegister(company(), June, ClassBoxes{})}) {
        QStringList groups;
        // Picks the first caption of each group. "Bill Amt" and "Taxable Amt" lack the final dot,
        // and captions such as "IGST 0%" or "0 %" do not end in "Amt.".
        for (const QString &caption : captions(g))
            if (caption.endsWith(QLatin1String(" Amt.")) && caption.contains(QLatin1Char('%')))
                groups << caption;
        EXPECT_EQ(groups, firsts);
    }
}

// A month of more bills than one statement binds keys for: each bill keeps its own value,
// groups and totals, whichever statement read its lines.
TEST_F(Registers, EveryBillOfABusyMonthCarriesItsOwnFigures)
{
    account(1, QStringLiteral("27ABCDE1234F1Z0"), QStringLiteral("27"));
    constexpr int Bills = 1100;
    // Each bill gets a taxable value of its own, so a figure taken from another bill would show.
    // The half tax runs from 1 to 50 and is never 0, which would give an empty cell. Bill 7 has
    // 107 taxable, halves of 8, tax 16 and total 123.
    const auto taxableOf = [](qint64 bill) { return 100 + bill; };
    const auto halfTaxOf = [](qint64 bill) { return 1 + bill % 50; };
    {
        // One transaction takes the 2200 inserts, as SQLite would otherwise commit each on its
        // own. The inner block ends the transaction object's life before the lines are classified
        // and the register is read.
        db::Transaction tx(company());
        for (int b = 1; b <= Bills; ++b) {
            // The remainder runs from 0 to 29, so the bills cover every day of June: bill 30 falls
            // on the 1st and bill 29 on the 30th, with 36 or 37 bills a day.
            const QDate day = June1.addDays(b % 30);
            // The pointer from constData stays valid until this statement ends, which is long
            // enough because voucher() turns it into a QString before returning.
            voucher(b, "Sale", QByteArray("S/" + QByteArray::number(b)).constData(), day, 1, 0);
            line(b, "Sale", day, double(taxableOf(b)), {18, 9, 9, 0},
                 {0, double(halfTaxOf(b)), double(halfTaxOf(b)), 0}, "Local", "Y", 0);
        }
        tx.commit();
    }
    ClassifyDueVatRows(company());
    const QVariant cacheBefore = company().scalar(QStringLiteral("PRAGMA cache_size"));
    const SectionGrid g = billWiseRegister(company(), June, ClassBoxes{});
    ASSERT_EQ(g.rows.size(), Bills);
    // By date, then by voucher number (texts: "S/10" before "S/9"); the connection's page
    // cache is as it was.
    QVector<qint64> order(Bills);
    // Works out the expected order apart from the register: the IDs 1 to 1100 are sorted by day
    // offset and then by the bytes of the bill number. The bills of 1 June thus begin with 1020,
    // 1050, 1080, 120.
    std::iota(order.begin(), order.end(), 1);
    std::sort(order.begin(), order.end(), [](qint64 a, qint64 b) {
        return std::pair(a % 30, "S/" + QByteArray::number(a)) <
               std::pair(b % 30, "S/" + QByteArray::number(b));
    });
    EXPECT_EQ(tags(g), order);
    EXPECT_EQ(company().scalar(QStringLiteral("PRAGMA cache_size")), cacheBefore);
    for (const GridRow &row : g.rows) {
        const QString taxable = QString::number(taxableOf(row.tag));
        const QString half = QString::number(halfTaxOf(row.tag));
        const QString tax = QString::number(2 * halfTaxOf(row.tag));
        const QString total = QString::number(taxableOf(row.tag) + 2 * halfTaxOf(row.tag));
        // From column 4 on there are ten cells: bill amount, the empty "0 %", the single 18 %
        // group and three totals. The bill amount must come from the tax lines, as the voucher was
        // saved with a total of 0.
        ASSERT_EQ(row.cells.mid(4),
                  (QStringList{total, "", taxable, "", half, half, "", taxable, tax, total}))
            << "bill " << row.tag;
    }
}

// Each register reads the year's tax lines and bills once, whatever their keys: a bill keyed far
// from the period's others (re-dated into it) and a bill with a tax line dated outside the period
// keep every figure the register shows of them. A bill's amount is all its lines', or the Bill
// Amount it was saved with; the party's GST number is its first line's, else the bill's own,
// else its account's. A day adds its bills' amounts.
TEST_F(Registers, BillsKeyedFarApartOrWithLinesDatedElsewhereKeepTheirFigures)
{
    // Each source of a GST number has its own text (LINE, BILL or an account's), so the cell shows
    // which one was used.
    account(1, QStringLiteral("27ABCDE1234F1Z0"), QStringLiteral("27"));
    account(2, QStringLiteral("27PQRST6789K1Z1"), QStringLiteral("27"));
    const QDate june2(2024, 6, 2), june3(2024, 6, 3), may30(2024, 5, 30);
    // A delivery bill saved asking for 130 of its order 9001.
    voucher(101, "Sale", "S/1", june2, 1, 0, {{"ON2", 9001}});
    // This line alone would give 118; the 130 of the BillShares row below must win. That row is
    // tied to the bill by its VoucherID and by the OrderID equal to the voucher's ON2.
    line(101, "Sale", june2, 100, {0, 9, 9, 0}, {0, 9, 9, 0}, "Local", "Y", 118,
         {{"GSTIN", QStringLiteral("27LINE0000A1Z5")}});
    insert("BillShares", {{"VoucherID", 101}, {"OrderID", 9001}, {"BillAmount", 130}});
    // Keyed far above the others, one line dated before the period.
    voucher(900000, "Sale", "S/2", june3, 2, 0, {{"GSTIN", QStringLiteral("27BILL0000A1Z5")}});
    // The 291 passed as the bill's total differs on purpose from the sum of the lines, 236 + 52.5
    // = 288.5, and the sum is what the register has to show.
    line(900000, "Sale", june3, 200, {0, 9, 9, 0}, {0, 18, 18, 0}, "Local", "Y", 291);
    line(900000, "Sale", may30, 50, {0, 2.5, 2.5, 0}, {0, 1.25, 1.25, 0}, "Local", "Y", 291);
    voucher(102, "Sale", "S/3", june3, 2, 0);
    line(102, "Sale", june3, 300, {0, 9, 9, 0}, {0, 27, 27, 0}, "Local", "Y", 354);
    // Leaves these two bills without a GST number on their lines, so 900000 falls back to its own
    // and 102, which has none, to its account's. Bill 101 keeps its line's number.
    exec("UPDATE VAT SET GSTIN = NULL WHERE VoucherID IN (102, 900000)");
    const SectionGrid bills = billWiseRegister(company(), June, ClassBoxes{});
    // Bill 900000 comes before 102 on the same day because S/2 sorts before S/3; the IDs do not
    // decide the order.
    ASSERT_EQ(tags(bills), (QVector<qint64>{101, 900000, 102}));
    EXPECT_EQ(bills.rows[0].cells.mid(3, 2), (QStringList{"27LINE0000A1Z5", "130"}));
    EXPECT_EQ(bills.rows[1].cells.mid(3, 2), (QStringList{"27BILL0000A1Z5", "288.5"}));
    EXPECT_EQ(bills.rows[2].cells.mid(3, 2), (QStringList{"27PQRST6789K1Z1", "354"}));
    // The June lines' one group: the line of May is in the bill's amount, not in its groups.
    EXPECT_EQ(bills.rows[1].cells.mid(6),
              (QStringList{"200", "", "18", "18", "", "200", "36", "236"}));
    const SectionGrid days = dayWiseRegister(company(), June, ClassBoxes{});
    ASSERT_EQ(days.rows.size(), 2);
    // The day takes the saved 130 of bill 101, not the 118 of its lines, so a bill's amount means
    // the same in both registers.
    EXPECT_EQ(days.rows[0].cells.mid(0, 4), (QStringList{"02-06-2024", "S/1 To S/1", "0", "130"}));
    // 288.5 + 354 = 642.5, with the May line of bill 900000 included.
    EXPECT_EQ(days.rows[1].cells.mid(0, 4),
              (QStringList{"03-06-2024", "S/2 To S/3", "0", "642.5"}));
    // The groups add the June lines alone: 200 + 300 taxable and 18 + 27 in each half. The total
    // of 590 is therefore 52.5 below the day's bills amount, which is the May line with its tax.
    EXPECT_EQ(days.rows[1].cells.mid(5),
              (QStringList{"500", "", "45", "45", "", "500", "90", "590"}));
}

TEST_F(Registers, ClassBoxesSelectBillsByTheirLinesClasses)
{
    // Sales and purchases share the same tables, so the cases below also check that a register
    // keeps to the side it was asked for.
    sales();
    purchases();
    struct Case
    {
        ReturnSide side;
        // The boxes are told apart by position. On sales the first reaches bill 101, the fourth
        // 103 and the sixth 102; several ticked boxes add up, as {101, 102} shows.
        std::array<bool, 6> ticked;
        // The voucher IDs in the order of the rows. A bill with several matching lines, such as
        // 101 with its two rates, is listed once.
        QVector<qint64> bills;
    } cases[] = {
        // All or none ticked: every bill of the side.
        {ReturnSide::Sale, {false, false, false, false, false, false}, {101, 102, 103}},
        {ReturnSide::Sale, {false, false, false, true, false, false}, {103}},
        {ReturnSide::Sale, {false, false, false, false, false, true}, {102}},
        {ReturnSide::Sale, {true, false, false, false, false, true}, {101, 102}},
        {ReturnSide::Purchase, {true, true, true, true, true, true}, {201, 202}},
        // "B2B Local" reaches the registered purchase classed PB2BL.
        {ReturnSide::Purchase, {true, false, false, false, false, false}, {201}},
        {ReturnSide::Purchase, {false, false, false, false, false, true}, {202}},
        {ReturnSide::Purchase, {true, true, true, true, true, false}, {201}},
    };
    for (const Case &c : cases) {
        const ClassBoxes boxes{c.side, c.ticked};
        // The register and the self-audit list must agree on which bills a set of boxes selects,
        // and in which order.
        EXPECT_EQ(tags(billWiseRegister(company(), June, boxes)), c.bills);
        EXPECT_EQ(tags(selfAuditList(company(), June, boxes)), c.bills);
    }
    // A period without bills still has its columns.
    const SectionGrid empty =
        billWiseRegister(company(), {QDate(2024, 5, 1), QDate(2024, 5, 31)}, ClassBoxes{});
    EXPECT_TRUE(empty.rows.isEmpty());
    // Five bill columns, "0 %" and three totals: without tax lines there are no rate groups.
    EXPECT_EQ(empty.columns.size(), 9);
}

TEST_F(Registers, DayWiseRegistersSumEachDayOfTheListedVouchers)
{
    sales();
    // A second bill on 1 June with a higher ID but a lower number than S/1. The day's range must
    // start at S/0, so it cannot follow the order of entry.
    voucher(106, "Sale", "S/0", QDate(2024, 6, 1), 1, 236);
    line(106, "Sale", QDate(2024, 6, 1), 200, {18, 9, 9, 0}, {0, 18, 18, 0}, "Local", "Y", 236);
    // sales() classified its own lines before the line of bill 106 was added, so the classes are
    // worked out once more.
    ClassifyVatRows(company());
    // The days' amounts are the bills', not the money received at delivery.
    exec("UPDATE Voucher SET TotalAmount = 0");
    const SectionGrid g = dayWiseRegister(company(), June, ClassBoxes{});
    EXPECT_EQ(captions(g).mid(0, 7), (QStringList{"Date", "Bill No", "MRP Value", "Bills Amt",
                                                  "0 %", "CGST+SGST 12% Amt.", "IGST 0%"}));
    // One column fewer than the bill-wise register: four leading columns replace its five, while
    // "0 %", the five groups and the three totals stay.
    EXPECT_EQ(g.columns.size(), 33);
    ASSERT_EQ(g.rows.size(), 3);
    // Bills 101 and 106 together: 1390 + 236 = 1626. Their 18 % lines share a group, 1000 + 200
    // taxable and 90 + 18 in each half, and the 5 % group comes from bill 101 alone.
    EXPECT_EQ(g.rows[0].cells,
              QStringList({"01-06-2024", "S/0 To S/1", "0", "1626", ""}) + blanks(5) +
                  QStringList({"200", "", "5", "5", ""}) + blanks(10) +
                  QStringList({"1200", "", "108", "108", "", "1400", "226", "1626"}));
    EXPECT_EQ(g.rows[1].cells, QStringList({"03-06-2024", "S/2 To S/2", "0", "1180", ""}) +
                                   blanks(15) + QStringList({"1000", "180", "", "", ""}) +
                                   blanks(5) + QStringList({"1000", "180", "1180"}));
    EXPECT_EQ(g.rows[2].cells,
              QStringList({"05-06-2024", "S/3 To S/3", "0", "606", "500", "100", "", "6", "", ""}) +
                  blanks(20) + QStringList({"600", "6", "606"}));

    // The filter reaches the bill range and the sums: only the consumer bills.
    ClassBoxes consumers;
    // The fourth and fifth boxes together bring in bills 102 and 103, so 1 June, whose bills are
    // both to a registered party, drops out as a day instead of showing zeros.
    consumers.ticked = {false, false, false, true, true, false};
    const SectionGrid c = dayWiseRegister(company(), June, consumers);
    ASSERT_EQ(c.rows.size(), 2);
    EXPECT_EQ(c.rows[0].cells.mid(0, 4), QStringList({"03-06-2024", "S/2 To S/2", "0", "1180"}));

    // The purchase register has no MRP column.
    purchases();
    // The empty braces leave every box unticked, which lists all purchases of the period just as
    // it does for sales.
    const SectionGrid p = dayWiseRegister(company(), June, ClassBoxes{ReturnSide::Purchase, {}});
    EXPECT_EQ(captions(p).mid(0, 5),
              (QStringList{"Date", "Bill No", "Bills Amt", "0 %", "12% Amt."}));
    ASSERT_EQ(p.rows.size(), 2);
    // Without the MRP column the groups start at column 4. The eight blanks are the other three
    // cells of the 12 % group and the five of the 18 % group.
    EXPECT_EQ(p.rows[1].cells, QStringList({"04-06-2024", "P/2 To P/2", "560", "", "500", "60"}) +
                                   blanks(8) + QStringList({"500", "60", "560"}));
}

// A shop billing in its own state: its local rates (IGST 0) get their groups, ascending before
// the IGST ones, so each bill's Taxable, Tax and Total Amt are its lines'; a day's bill range
// runs over the bill numbers, not the order numbers.
TEST_F(Registers, LocalRatesGetTheirGroupsAndDaysRunOverTheBillNumbers)
{
    const QDate june2(2024, 6, 2);
    // voucher() writes its number to both VchNo and PurchaseBillNo, and the extra value then
    // replaces VchNo alone. The letters run against the bill numbers, so a register reading the
    // wrong column would show it.
    voucher(301, "Sale", "9", june2, 1, 0, {{"VchNo", "C"}});
    line(301, "Sale", june2, 100, {0, 9, 9, 0}, {0, 9, 9, 0}, "Local", "N", 118);
    voucher(302, "Sale", "10", june2, 1, 0, {{"VchNo", "B"}});
    line(302, "Sale", june2, 200, {0, 2.5, 2.5, 0}, {0, 5, 5, 0}, "Local", "N", 274.5);
    // The additional tax of 1 % counts in the tax but not in the rate of the group: 5 + 5 + 7 + 7
    // + 0.5 = 24.5 for the bill, under a caption that says 28 %.
    line(302, "Sale", june2, 50, {0, 14, 14, 1}, {0, 7, 7, 0.5}, "Local", "N", 274.5);
    voucher(303, "Sale", "11", june2, 1, 0, {{"VchNo", "A"}});
    line(303, "Sale", june2, 100, {18, 0, 0, 0}, {18, 0, 0, 0}, "Central", "N", 118);
    // The local groups go by the sum of their halves, 5, 18 and 28, and the interstate 18 %
    // follows them all. The two 18 % groups need no further detail, since "CGST+SGST" already
    // tells them apart.
    const QStringList groups{
        "CGST+SGST 5% Amt.",  "IGST 0%",  "CGST 2.5%", "SGST 2.5%", "A.Tax 0%",
        "CGST+SGST 18% Amt.", "IGST 0%",  "CGST 9%",   "SGST 9%",   "A.Tax 0%",
        "CGST+SGST 28% Amt.", "IGST 0%",  "CGST 14%",  "SGST 14%",  "A.Tax 1%",
        "18% Amt.",           "IGST 18%", "CGST 0%",   "SGST 0%",   "A.Tax 0%"};
    const SectionGrid bills = billWiseRegister(company(), June, ClassBoxes{});
    // The groups start after five bill columns and "0 %", and four groups take 20 columns, which
    // leaves the three totals at column 26. In the day-wise register both offsets are one lower.
    EXPECT_EQ(captions(bills).mid(6, 20), groups);
    const struct
    {
        const char *number, *taxable, *tax, *total;
    } rows[] = {
        {"9", "100", "18", "118"}, {"10", "250", "24.5", "274.5"}, {"11", "100", "18", "118"}};
    ASSERT_EQ(bills.rows.size(), 3);
    for (const GridRow &r : bills.rows) {
        // The IDs run from 301 to 303 in the order of the table, so each row finds its figures
        // whatever its place in the grid.
        const auto &want = rows[r.tag - 301];
        EXPECT_EQ(r.cells[0], QLatin1String(want.number));
        EXPECT_EQ(r.cells.mid(26),
                  (QStringList{QLatin1String(want.taxable), QLatin1String(want.tax),
                               QLatin1String(want.total)}))
            << want.number;
    }
    const SectionGrid days = dayWiseRegister(company(), June, ClassBoxes{});
    EXPECT_EQ(captions(days).mid(5, 20), groups);
    ASSERT_EQ(days.rows.size(), 1);
    // Comparing the numbers as text would give "10 To 9", and following VchNo from A to C would
    // give "11 To 9".
    EXPECT_EQ(days.rows[0].cells[1], QStringLiteral("9 To 11"));
    // The day adds the three bills: 100 + 250 + 100 taxable and 18 + 24.5 + 18 tax.
    EXPECT_EQ(days.rows[0].cells.mid(25), (QStringList{"450", "60.5", "510.5"}));
}

TEST_F(Registers, SelfAuditListCellsAndTheirLookups)
{
    account(1, QStringLiteral("27ABCDE1234F1Z0"), QStringLiteral("27"));
    // Supplies the region, credit flag and taxation type of bill 101. Bill 102 names type 7, which
    // does not exist, and must still be listed with those cells empty.
    insert("SaleType", {{"SaleTypeID", 1},
                        {"Region", "Central"},
                        {"InputTaxCredit", "Y"},
                        {"TaxationType", "Taxable"}});
    // The bill's amount is that of its tax lines, not the money received its voucher keeps;
    // a voucher without tax lines has none.
    voucher(101, "Sale", "S/1", June1, 1, 0,
            {{"SaleTypeID", 1},
             {"BasicAmount", 1100},
             {"MarginDiscountAmount", 150},
             {"ON16", 50},
             {"IGSTAmount", 0},
             {"CGSTAmount", 90},
             {"SGSTAmount", 90},
             {"AdditionalTaxAmount", 0}});
    // No type row, no account and an empty discount: empty cells.
    voucher(102, "Sale", "S/2", June1, 9, 100,
            {{"SaleTypeID", 7},
             {"BasicAmount", 100},
             {"MarginDiscountAmount", QVariant()},
             {"IGSTAmount", QVariant()}});
    line(101, "Sale", June1, 1000, {18, 9, 9, 0}, {0, 90, 90, 0}, "Central", "Y", 0);
    // A purchase on the same day, which the sale list must leave out.
    voucher(103, "Purchase", "P/1", June1, 1, 100);
    const SectionGrid g = selfAuditList(company(), June, ClassBoxes{});
    ASSERT_EQ(g.rows.size(), 2);
    EXPECT_EQ(g.columns[0].width, 800);
    // The taxable cell agrees with the voucher's own amounts, 1100 - 150 + 50 = 1000, and the last
    // cell with its tax line, 1000 + 90 + 90 = 1180.
    EXPECT_EQ(g.rows[0].cells,
              QStringList({"S/1", "01-06-2024", "Party 1", "27", "27ABCDE1234F1Z0", "Central", "Y",
                           "Taxable", "1000", "0", "90", "90", "0", "1180"}));
    // The null discount empties the taxable cell instead of counting as 0, and the null IGST
    // amount stays empty, while the tax amounts the voucher did not give show "0". The voucher's
    // total of 100 appears nowhere.
    EXPECT_EQ(g.rows[1].cells, QStringList({"S/2", "01-06-2024", "Party 9", "", "", "", "", "", "",
                                            "", "0", "0", "0", ""}));
    EXPECT_EQ(g.rows[1].tag, 102);
    EXPECT_EQ(selfAuditList(company(), June, {ReturnSide::Purchase, {}}).columns[2].width, 4000);
}

// Needs no database: the marks are worked out from the texts of finished rows, so the rows here
// are made by hand.
TEST(SelfAuditMarks, ContradictionsAreColoured)
{
    const QString gst15 = QStringLiteral("27ABCDE1234F1Z0");
    // Builds the 14 cells in the order of the self-audit list. The marks rely on these positions:
    // 3 is the state, 4 the GST number, 5 the region, 6 the credit flag, and 9 to 11 are IGST,
    // CGST and SGST.
    auto row = [](const QString &state, const QString &gstin, const char *region, const char *itc,
                  const char *igst, const char *cgst, const char *sgst) {
        GridRow r;
        r.cells = QStringList{"B",
                              "01-06-2024",
                              "P",
                              state,
                              gstin,
                              QString::fromLatin1(region),
                              QString::fromLatin1(itc),
                              "T",
                              "100",
                              QString::fromLatin1(igst),
                              QString::fromLatin1(cgst),
                              QString::fromLatin1(sgst),
                              "0",
                              "100"};
        return r;
    };
    using M = QVector<std::tuple<int, MarkColour>>;
    struct Case
    {
        // The side matters for the GST number. A sale with credit and a 14-character number is
        // marked magenta while such a purchase is not, and a full number without credit is marked
        // green on a sale alone.
        ReturnSide side;
        // The region "Other" keeps the checks on interstate and local tax out of the cases about
        // GST numbers. With "Central" a mark needs both halves above 0 and no IGST; with "Local"
        // it needs IGST and neither half.
        GridRow row;
        // The order counts: where a row has two marks, the lower column comes first, as in 3
        // before 9.
        M marks; // column and colour
    } cases[] = {
        {ReturnSide::Sale, row("27", "", "Other", "Y", "0", "0", "0"), {{4, MarkColour::Red}}},
        {ReturnSide::Sale,
         row("27", gst15.left(14), "Other", "Y", "0", "0", "0"),
         {{4, MarkColour::Magenta}}},
        {ReturnSide::Sale, row("27", gst15, "Other", "Y", "0", "0", "0"), {}},
        {ReturnSide::Sale, row("27", gst15, "Other", "N", "0", "0", "0"), {{4, MarkColour::Green}}},
        {ReturnSide::Sale, row("27", "", "Other", "N", "0", "0", "0"), {}},
        {ReturnSide::Purchase, row("27", "", "Other", "Y", "0", "0", "0"), {{4, MarkColour::Red}}},
        {ReturnSide::Purchase, row("27", gst15, "Other", "N", "0", "0", "0"), {}},
        {ReturnSide::Purchase,
         row("27", gst15.left(10), "Other", "N", "0", "0", "0"),
         {{4, MarkColour::Magenta}}},
        {ReturnSide::Purchase, row("27", gst15.left(14), "Other", "Y", "0", "0", "0"), {}},
        // A Devanagari GST number of 15 letters is 15 characters long.
        {ReturnSide::Sale,
         row("27", QString::fromUtf8("२७अबकडइ१२३४फ१ज़५").left(15), "Other", "Y", "0", "0", "0"),
         {}},
        // Interstate taxed as local, and no state.
        {ReturnSide::Sale, row("27", gst15, "Central", "Y", "0", "9", "9"), {{9, MarkColour::Red}}},
        {ReturnSide::Sale, row("27", gst15, "Central", "Y", "0", "9", "0"), {}},
        {ReturnSide::Sale,
         row("", gst15, "Central", "Y", "", "9.00", "9"),
         {{3, MarkColour::Red}, {9, MarkColour::Red}}},
        // Local taxed as interstate.
        {ReturnSide::Sale,
         row("27", gst15, "Local", "Y", "18", "0", ""),
         {{10, MarkColour::Red}, {11, MarkColour::Red}}},
        {ReturnSide::Sale, row("27", gst15, "Local", "Y", "18", "9", "0"), {}},
    };
    for (const Case &c : cases) {
        M got;
        for (const CellMark &m : selfAuditMarks(c.side, {c.row})) {
            EXPECT_EQ(m.row, 0);
            got.append({m.column, m.colour});
        }
        EXPECT_EQ(got, c.marks) << c.row.cells.join(QLatin1Char('|')).toStdString();
    }
    // The tax cells are texts, so the number at the start is read and the rest ignored. That is
    // why "9.00" counts as 9 and an empty cell as 0 in the cases above.
    EXPECT_EQ(leadingNumber(QStringLiteral(" 12.5 kg")), 12.5);
    EXPECT_EQ(leadingNumber(QStringLiteral("-3")), -3);
    EXPECT_EQ(leadingNumber(QStringLiteral("kg")), 0);
}

TEST_F(Registers, Gstr2PurchaseInvoicesByGroupWithTheirFooter)
{
    // Already classifies bills 201 and 202; the lines added below need the second classification
    // before the section is built.
    purchases();
    insert("PurchaseType", {{"PurchaseTypeID", 3},
                            {"Region", "Local"},
                            {"TaxationType", "Unregistered Dealer"},
                            {"InputTaxCredit", "N"}});
    // A second rate on the registered bill; an unregistered local purchase without credit;
    // a registered purchase without credit, which no box selects.
    line(201, "Purchase", QDate(2024, 6, 2), 500, {5, 2.5, 2.5, 0}, {0, 12.5, 12.5, 0}, "Local",
         "Y", 1180, {{"PurchaseTypeID", 1}});
    // Runs before bills 203 and 204 get their lines, so it sets the state and category of 201 and
    // 202 alone, and bill 203 keeps its own state code 7.
    company().execute(QStringLiteral("UPDATE VAT SET StateCode = '29', TaxCategory = 'Goods'"));
    voucher(203, "Purchase", "P/3", QDate(2024, 6, 6), 4, 336, {{"PurchaseTypeID", 3}});
    line(203, "Purchase", QDate(2024, 6, 6), 300, {12, 6, 6, 0}, {0, 18, 18, 0}, "Local", "N", 336,
         {{"PurchaseTypeID", 3}, {"TaxationType", "Unregistered Dealer"}, {"StateCode", "7"}});
    voucher(204, "Purchase", "P/4", QDate(2024, 6, 8), 3, 112, {{"PurchaseTypeID", 1}});
    // The purchase type grants credit, but the line says "N", and it is the line's flag that keeps
    // this bill out of the section.
    line(204, "Purchase", QDate(2024, 6, 8), 100, {12, 6, 6, 0}, {0, 6, 6, 0}, "Local", "N", 112,
         {{"PurchaseTypeID", 1}});
    ClassifyVatRows(company());

    const SectionResult all = gstr2Invoices(company(), June, PurchaseInvoiceClasses{});
    EXPECT_EQ(all.grid.columns.size(), 17);
    // The hidden column holds the voucher's ID, so the visible columns have to be counted with it
    // in between.
    EXPECT_FALSE(all.grid.columns[1].visible);
    // Two rows for bill 201, one for each rate, and one each for 202 and 203. The 5 % row comes
    // first although its line was entered last, as the rates of a bill ascend.
    ASSERT_EQ(all.grid.rows.size(), 4);
    // The bill's value (that of its lines: 1180 and the 525 of the second rate) on its first
    // row only; the interstate URD purchase has no credit.
    EXPECT_EQ(
        all.grid.rows[0].cells,
        QStringList({"29AAAAA0000A1ZY", "201", "P/1", "02-06-2024", "1705", "5", "500", "0", "12.5",
                     "12.5", "0", "29-Karnataka", "Goods", "0", "12.5", "12.5", "0"}));
    // A bill's later rows show "0" as its value, so adding up the column counts each bill once.
    EXPECT_EQ(all.grid.rows[1].cells.mid(4, 3), QStringList({"0", "18", "1000"}));
    EXPECT_EQ(all.grid.rows[2].cells,
              QStringList({"", "202", "P/2", "04-06-2024", "560", "12", "500", "60", "0", "0", "0",
                           "29-Karnataka", "Goods", "0", "0", "0", "0"}));
    EXPECT_EQ(all.grid.rows[3].cells.mid(1, 5),
              QStringList({"203", "P/3", "06-06-2024", "336", "12"}));
    // The single-digit code 7 is padded to two digits before the state's name is added.
    EXPECT_EQ(all.grid.rows[3].cells[11], QStringLiteral("07-Delhi"));
    QVector<qint64> footer;
    for (const TotalBox &b : all.totals)
        footer << b.paise;
    // In paise: bill values 1705 + 560 + 336 = 2601, taxable 2300, IGST 60, and 12.5 + 90 + 18 =
    // 120.5 for each half. The credit is 205, which is the tax of bill 201 alone, because the
    // other two bills have none.
    EXPECT_EQ(footer, (QVector<qint64>{260100, 230000, 6000, 12050, 12050, 0, 20500}));
    EXPECT_EQ(all.totals[6].caption, QStringLiteral("Total ITC Available"));

    // No box ticked lists what all four do; one box its class alone.
    const SectionResult none = gstr2Invoices(company(), June, {false, false, false, false});
    EXPECT_EQ(tags(none.grid), tags(all.grid));
    EXPECT_EQ(tags(gstr2Invoices(company(), June, {true, false, false, false}).grid),
              (QVector<qint64>{201, 201}));
    // The last box takes unregistered purchases of both kinds, the interstate 202 and the local
    // 203.
    EXPECT_EQ(tags(gstr2Invoices(company(), June, {false, false, false, true}).grid),
              (QVector<qint64>{202, 203}));
    EXPECT_TRUE(
        gstr2Invoices(company(), {QDate(2024, 5, 1), QDate(2024, 5, 2)}, {}).grid.rows.isEmpty());
}

// GSTR-2 names a place by the table the sales sections use: codes the old state table lacks
// (28, 38, 96) show their names too.
TEST_F(Registers, Gstr2NamesThePlacesTheSalesSectionsName)
{
    purchases();
    voucher(203, "Purchase", "P/3", QDate(2024, 6, 6), 4, 112, {{"PurchaseTypeID", 2}});
    line(203, "Purchase", QDate(2024, 6, 6), 100, {12, 0, 0, 0}, {12, 0, 0, 0}, "Central", "N", 112,
         {{"PurchaseTypeID", 2}, {"TaxationType", "Unregistered Dealer"}});
    ClassifyVatRows(company());
    const struct
    {
        qint64 bill;
        const char *code, *place;
    } cases[] = {{201, "28", "28-Andhra Pradesh"},
                 {202, "38", "38-Ladakh"},
                 {203, "96", "96-Foreign Country"}};
    // The codes are changed after classification and before the section is built, so the place
    // names have to come from the codes stored on the lines.
    for (const auto &c : cases)
        exec("UPDATE VAT SET StateCode = ? WHERE VoucherID = ?",
             {QString::fromLatin1(c.code), c.bill});
    const SectionResult all = gstr2Invoices(company(), June, PurchaseInvoiceClasses{});
    ASSERT_EQ(all.grid.rows.size(), 3);
    // Pairs rows with cases by position, which holds because the bills are dated 2, 4 and 6 June.
    // value() gives an empty string for a row that is too short, so the check fails instead of
    // stopping the program.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(all.grid.rows[i].cells.value(11), QLatin1String(cases[i].place)) << cases[i].code;
}

TEST_F(Registers, Gstr2NotesAndImports)
{
    account(3, QStringLiteral("29AAAAA0000A1ZY"), QStringLiteral("29"));
    // The original invoice's number and date are kept on the voucher. The purchase return below
    // has neither, and its two cells stay empty.
    voucher(401, "Debit.Note", "DN/1", QDate(2024, 6, 10), 3, 1705,
            {{"OriginalInvoiceNo", "P/1"}, {"OriginalInvoiceDate", "02-06-2024"}});
    line(401, "Debit.Note", QDate(2024, 6, 10), 1000, {18, 9, 9, 0}, {0, 90, 90, 0}, "Local", "Y",
         1705);
    line(401, "Debit.Note", QDate(2024, 6, 10), 500, {5, 2.5, 2.5, 0}, {0, 12.5, 12.5, 0}, "Local",
         "Y", 1705);
    voucher(402, "Purchase Return", "PR/1", QDate(2024, 6, 11), 3, 118);
    line(402, "Purchase Return", QDate(2024, 6, 11), 100, {18, 9, 9, 0}, {0, 9, 9, 0}, "Local", "N",
         118);
    voucher(403, "Credit.Note", "CN/1", QDate(2024, 6, 12), 3, 118, {{"TaxSystem", "VAT"}});
    line(403, "Credit.Note", QDate(2024, 6, 12), 100, {18, 9, 9, 0}, {0, 9, 9, 0}, "Local", "Y",
         118, {{"TaxSystem", "VAT"}});

    const SectionResult notes = gstr2Notes(company(), June, PurchaseNoteTypes{});
    EXPECT_EQ(notes.grid.columns.size(), 20);
    // Note 401 has a row for each of its rates and 402 has one. The credit note 403 is outside GST
    // and is left out.
    ASSERT_EQ(tags(notes.grid), (QVector<qint64>{401, 401, 402}));
    EXPECT_EQ(notes.grid.rows[0].cells.mid(0, 9),
              QStringList({"29AAAAA0000A1ZY", "P/1", "02-06-2024", "29AAAAA0000A1ZY", "401", "DN/1",
                           "10-06-2024", "1705", "5"}));
    // The note's value of 1705 stands on its first row and "0" on the next, as for the invoices.
    EXPECT_EQ(notes.grid.rows[1].cells[7], QStringLiteral("0"));
    EXPECT_EQ(notes.grid.rows[2].cells.mid(0, 5),
              QStringList({"29AAAAA0000A1ZY", "", "", "29AAAAA0000A1ZY", "402"}));
    // The line of the return has credit flag "N", so its four credit cells are zero although it
    // carries tax of 9 + 9.
    EXPECT_EQ(notes.grid.rows[2].cells.mid(16), QStringList({"0", "0", "0", "0"}));
    // 1705 + 118 = 1823, with note 401 counted once for its two rows.
    EXPECT_EQ(notes.totals[0].paise, 182300);
    // The credit of note 401, 180 + 25 = 205; the 18 of the return is not added.
    EXPECT_EQ(notes.totals[6].paise, 20500);
    EXPECT_EQ(tags(gstr2Notes(company(), June, {false, false, false}).grid), tags(notes.grid));
    EXPECT_EQ(tags(gstr2Notes(company(), June, {false, false, true}).grid), (QVector<qint64>{402}));

    // Imports: lines of a purchase of an import type, local, with credit, of the target kind.
    insert("PurchaseType", {{"PurchaseTypeID", 5}, {"TypeOfCentralTransaction", "Import"}});
    insert("PurchaseType", {{"PurchaseTypeID", 6}, {"TypeOfCentralTransaction", "Local"}});
    const QVariantMap import{{"PurchaseTypeID", 5}, {"SubType", "Target "}};
    // Writes a tax line without a voucher, so the section has to find the bill number and total on
    // the line itself. The extra values go in last and can replace the purchase type or the
    // SubType.
    auto importLine = [&](qint64 id, double taxable, const char *hsn, const char *region,
                          const char *itc, const QVariantMap &extra) {
        QVariantMap all = import;
        all.insert("HSNCode", hsn);
        all.insert("PurchaseBillNo", QStringLiteral("I/%1").arg(id));
        all.insert(extra);
        line(id, "Purchase", QDate(2024, 6, 15), taxable, {18, 0, 0, 0}, {taxable * 0.18, 0, 0, 0},
             region, itc, 1770, all);
    };
    importLine(501, 1000, "8471", "Local", "Y", {});
    importLine(501, 500, "8473", "Local", "Y", {});
    importLine(502, 100, "8471", "Central", "Y", {});
    importLine(503, 100, "8471", "Local", "N", {});
    importLine(504, 100, "8471", "Local", "Y", {{"PurchaseTypeID", 6}});
    importLine(505, 100, "8471", "Local", "Y", {{"SubType", "Target"}});
    const SectionResult imports = gstr2Imports(company(), June);
    EXPECT_EQ(imports.grid.columns.size(), 11);
    ASSERT_EQ(imports.grid.rows.size(), 2);
    EXPECT_EQ(imports.grid.rows[0].cells, QStringList({"I/501", "501", "15-06-2024", "1770", "8471",
                                                       "1000", "18", "180", "", "180"}));
    // Unlike the invoices, each row of an import bill repeats the full bill amount of 1770, so the
    // footer cannot simply add the column.
    EXPECT_EQ(imports.grid.rows[1].cells.mid(3, 5),
              QStringList({"1770", "8473", "500", "18", "90"}));
    // The bill counts once in "Total Bills Amount".
    QVector<qint64> footer;
    for (const TotalBox &b : imports.totals)
        footer << b.paise;
    // In paise: the bill's 1770 once, 1000 + 500 taxable, 180 + 90 IGST, and the same 270 as
    // credit.
    EXPECT_EQ(footer, (QVector<qint64>{177000, 150000, 27000, 27000}));
}

// The purchases and sales of the summary, worked out by hand in the tests below.
class Summary : public Registers
{
protected:
    void SetUp() override
    {
        // The base class has to prepare the company's database before the first line can be
        // inserted.
        Registers::SetUp();
        summaryLines();
    }
};

TEST_F(Summary, RateRowsSummaryRowsAndFooter)
{
    const GstSummary s = buildGstSummary(company(), June);
    // A separator has ten cells, the first of 11 dashes and the others of 12, while a row of
    // figures has 13: a label, then four each for the entries, the returns and the net.
    const QStringList sep = QStringList{"-----------"} + QStringList(9, "------------");
    // "Taxable" and "Non Taxable" follow the lines' credit flags, not their rates: the sales at 5
    // % are flagged "N" and count as Non Taxable. In these rows the first tax cell adds IGST and
    // CGST, so the input total is 90 + 60 = 150, or 132 net of the 18 returned.
    const QVector<QStringList> expected = {
        {"Input GST (Local)"},
        {"@ 9 + 9 %", "1000.00", "90", "90.00", "0.00", "200.00", "18", "18.00", "0.00", "800",
         "72", "72", "0"},
        {" "},
        {"Input GST (Interstate)"},
        {"@ 12 %", "500.00", "60.00", "", "5.00", "0.00", "0.00", "", "0.00", "500", "60", "", "5"},
        sep,
        {"Taxable", "1000.00", "90", "90.00", "0.00", "200.00", "18", "18.00", "0.00", "800",
         "72.00", "72", "0"},
        {"Non Taxable", "500.00", "60", "0.00", "5.00", "0.00", "0", "0.00", "0.00", "500", "60.00",
         "0", "5"},
        {"Total", "1500.00", "150", "90.00", "5.00", "200.00", "18", "18.00", "0.00", "1300",
         "132.00", "72", "5"},
        sep,
        {" "},
        {"Output GST (Local)"},
        {"@ 0 + 0 %", "300.00", "0", "0.00", "0.00", "0.00", "0", "0.00", "0.00", "300", "0", "0",
         "0"},
        {"@ 2.5 + 2.5 %", "2000.00", "50", "50.00", "0.00", "0.00", "0", "0.00", "0.00", "2000",
         "50", "50", "0"},
        {" "},
        {"Output GST (Interstate)"},
        {"@ 18 %", "1000.00", "180.00", "", "0.00", "100.00", "18.00", "", "0.00", "900", "162", "",
         "0"},
        sep,
        {"Taxable", "1000.00", "180", "0.00", "0.00", "100.00", "18", "0.00", "0.00", "900",
         "162.00", "0", "0"},
        {"Non Taxable", "2300.00", "50", "50.00", "0.00", "0.00", "0", "0.00", "0.00", "2300",
         "50.00", "50", "0"},
        {"Total", "3300.00", "230", "50.00", "0.00", "100.00", "18", "0.00", "0.00", "3200",
         "212.00", "50", "0"},
        sep,
        {" "}};
    ASSERT_EQ(s.rows.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(s.rows[i], expected[i]) << i;
    // Input: 1300 taxable and 132 + 72 + 5 tax; output: 3200 and 212 + 50.
    EXPECT_EQ(s.footer,
              (std::array<QString, 6>{"1,300.00", "209.00", "3,200.00", "262.00", "53.00", ""}));

    // Purchases alone: the credit box, and the deposit box stays empty.
    const GstSummary purchasesOnly =
        buildGstSummary(company(), {QDate(2024, 6, 2), QDate(2024, 6, 2)});
    // Output tax less input tax fills the fifth box when it is zero or more, as 262 - 209 = 53
    // does above. Here there is input tax alone, so the sixth box takes the 209 and the fifth is
    // empty.
    EXPECT_EQ(purchasesOnly.footer[4], QString());
    EXPECT_EQ(purchasesOnly.footer[5], QStringLiteral("209.00"));
    // An empty period: the headings, the summary rows at zero and a zero deposit.
    const GstSummary empty = buildGstSummary(company(), {QDate(2024, 5, 1), QDate(2024, 5, 1)});
    // The 23 rows of June less its five rate rows; headings, separators and summary rows remain
    // without data.
    EXPECT_EQ(empty.rows.size(), 18);
    EXPECT_EQ(empty.rows[4], (QStringList{"Taxable", "0.00", "0", "0.00", "0.00", "0.00", "0",
                                          "0.00", "0.00", "0", "0.00", "0", "0"}));
    EXPECT_EQ(empty.footer, (std::array<QString, 6>{"0.00", "0.00", "0.00", "0.00", "0.00", ""}));
}

TEST_F(Summary, LocalSummaryLeavesTheCessCellsEmpty)
{
    const GstSummary s = buildLocalGstSummary(company(), June);
    const QStringList sep = QStringList{"-----------"} + QStringList(9, "------------");
    // The cells after a label. The fourth, eighth and twelfth belong to the additional tax and are
    // empty texts, not zeros.
    const QStringList zero{"0.00", "0", "0.00", "", "0.00", "0", "0.00", "", "0", "0", "0", ""};
    // Serves for the rate row and for both "Taxable" and "Total", because the local purchases have
    // one rate and carry credit.
    const QStringList purchases{"1000.00", "90", "90.00", "",   "200.00", "18",
                                "18.00",   "",   "800",   "72", "72",     ""};
    // The 300 without rates and the 2000 at 5 % together. Both lines are flagged "N", so the sum
    // stands under "Non Taxable" and the "Taxable" row is zero.
    const QStringList sales{"2300.00", "50", "50.00", "",   "0.00", "0",
                            "0.00",    "",   "2300",  "50", "50",   ""};
    const QVector<QStringList> expected = {
        {"Input Local"},
        QStringList{"@ 9 + 9"} + purchases,
        sep,
        QStringList{"Taxable"} + purchases,
        QStringList{"Non Taxable"} + zero,
        QStringList{"Total"} + purchases,
        sep,
        {" "},
        {"Output GST (Local)"},
        {"@ 0 + 0", "300.00", "0", "0.00", "", "0.00", "0", "0.00", "", "300", "0", "0", ""},
        {"@ 2.5 + 2.5", "2000.00", "50", "50.00", "", "0.00", "0", "0.00", "", "2000", "50", "50",
         ""},
        sep,
        QStringList{"Taxable"} + zero,
        QStringList{"Non Taxable"} + sales,
        QStringList{"Total"} + sales,
        sep,
        {" "}};
    ASSERT_EQ(s.rows.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(s.rows[i], expected[i]) << i;
    // The input tax of 72 + 72 = 144 exceeds the output tax of 50 + 50 = 100, so the difference of
    // 44 goes into the sixth box and the fifth stays empty.
    EXPECT_EQ(s.footer,
              (std::array<QString, 6>{"800.00", "144.00", "2,300.00", "100.00", "", "44.00"}));
}
