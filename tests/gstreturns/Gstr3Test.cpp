#include "ReturnsFixture.h"

#include "gstreturns/Gstr3B.h"
#include "gstreturns/Gstr3Sections.h"
#include "platform/db/Transaction.h"

using namespace gstreturns;

namespace {
const Period JuneReturn{QDate(2024, 6, 1), QDate(2024, 6, 30)};

QStringList cells(const SectionGrid &g, int row)
{
    return g.rows.value(row).cells;
}

int dataRows(const SectionGrid &g)
{
    int n = 0;
    for (const GridRow &r : g.rows)
        n += r.cells.join(QString()).isEmpty() ? 0 : 1;
    return n;
}
} // namespace

// Tax lines written directly, each with only what the case needs.
class Gstr3Sections : public ReturnsFixture
{
protected:
    void SetUp() override
    {
        ReturnsFixture::SetUp();
        exec("INSERT INTO PurchaseType (PurchaseTypeID, Region, TaxationType, "
             "TypeOfCentralTransaction) VALUES (1, 'Local', 'Registered', ''), "
             "(2, 'Central', 'Registered', 'Import'), (3, 'Local', 'Unregistered Dealer', '')");
        exec("INSERT INTO SaleType (SaleTypeID, Region, TaxationType, TypeOfCentralTransaction, "
             "InputTaxCredit) VALUES (1, 'Central', 'Taxable', 'Export', 'N'), "
             "(2, 'Local', 'Exempt', '', 'N'), (3, 'Local', 'Tax Free', '', 'N'), "
             "(4, 'Local', 'Taxable', 'Export', 'N'), (5, 'Central', 'Taxable', '', 'N'), "
             "(6, 'Local', 'Taxable', '', 'Y')");
    }

    // A tax line of June 10 unless the values say otherwise.
    void vat(const QVariantMap &values)
    {
        QVariantMap row{{"VoucherID", 1},
                        {"TransactionType", QStringLiteral("Sale")},
                        {"EntryDate", QDate(2024, 6, 10)},
                        {"TaxSystem", QStringLiteral("GST")},
                        {"TaxCategory", QStringLiteral("Services")},
                        {"GSTIN", QStringLiteral("")}};
        for (auto it = values.begin(); it != values.end(); ++it)
            row.insert(it.key(), it.value());
        insert("VAT", row);
    }
    void voucher(qint64 id, const char *type, double total, const QVariantMap &extra = {})
    {
        QVariantMap v{{"VoucherID", id},
                      {"TransactionType", QString::fromLatin1(type)},
                      {"EntryDate", QDate(2024, 6, 10)},
                      {"TotalAmount", total},
                      {"TaxSystem", QStringLiteral("GST")}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            v.insert(it.key(), it.value());
        insert("Voucher", v);
    }
};

// A month of sales, a sale return, an advance, purchases (registered, unregistered, tax free)
// and imports, worked out by hand below.
TEST_F(Gstr3Sections, Gstr3BFiguresMatchAHandComputation)
{
    account(2, QString(), QStringLiteral("07"));
    account(3, QString(), QStringLiteral("29"));
    exec("UPDATE Account SET PartyType = 'Out of State Consumer' WHERE AccountID = 2");
    exec("UPDATE Account SET PartyType = 'Composite Dealer' WHERE AccountID = 3");
    const QString Y = QStringLiteral("Y"), N = QStringLiteral("N");
    const QString Local = QStringLiteral("Local"), Central = QStringLiteral("Central");
    // Sales: local to a registered buyer; interstate to a consumer (with cess) and to a
    // composition dealer (cess never written); a nil-rated local sale.
    vat({{"Region", Local},
         {"InputTaxCredit", Y},
         {"GSTIN", "27ABCDE1234F1Z0"},
         {"TaxableAmt", 1000},
         {"CGSTPercentage", 9},
         {"SGSTPercentage", 9},
         {"CGSTAmount", 90},
         {"SGSTAmount", 90},
         {"AdditionalTaxAmount", 0}});
    vat({{"Region", Central},
         {"InputTaxCredit", N},
         {"PartyID", 2},
         {"StateCode", "07"},
         {"TaxableAmt", 2000},
         {"IGSTPercentage", 12},
         {"IGSTAmount", 240},
         {"AdditionalTaxAmount", 10}});
    vat({{"Region", Central},
         {"InputTaxCredit", N},
         {"PartyID", 3},
         {"StateCode", "29"},
         {"TaxableAmt", 500},
         {"IGSTPercentage", 18},
         {"IGSTAmount", 90},
         {"AdditionalTaxAmount", QVariant()}});
    vat({{"Region", Local},
         {"InputTaxCredit", N},
         {"TaxableAmt", 300},
         {"ZeroTaxType", "Zero Rated"},
         {"AdditionalTaxAmount", 0}});
    // The month's notes: a sale return and a credit note taken off (a), a debit note added.
    vat({{"TransactionType", "Credit.Note"},
         {"Region", Local},
         {"TaxableAmt", 100},
         {"CGSTPercentage", 9},
         {"SGSTPercentage", 9},
         {"CGSTAmount", 9},
         {"SGSTAmount", 9}});
    vat({{"TransactionType", "Debit.Note"},
         {"Region", Central},
         {"TaxableAmt", 50},
         {"IGSTPercentage", 18},
         {"IGSTAmount", 9}});
    // Neither an advance, another month nor another tax system counts.
    vat({{"TransactionType", "Sale Return"},
         {"Region", Local},
         {"TaxableAmt", 100},
         {"CGSTPercentage", 9},
         {"SGSTPercentage", 9},
         {"CGSTAmount", 9},
         {"SGSTAmount", 9}});
    vat({{"TransactionType", "Advance Receipt"},
         {"Region", Central},
         {"InputTaxCredit", N},
         {"PartyID", 2},
         {"TaxableAmt", 400},
         {"IGSTPercentage", 18},
         {"IGSTAmount", 72},
         {"OT12", "Advance"}});
    vat({{"EntryDate", QDate(2024, 7, 1)},
         {"Region", Local},
         {"TaxableAmt", 5000},
         {"CGSTPercentage", 9},
         {"SGSTPercentage", 9},
         {"CGSTAmount", 450},
         {"SGSTAmount", 450}});
    vat({{"TaxSystem", "VAT"},
         {"Region", Local},
         {"TaxableAmt", 800},
         {"CGSTPercentage", 9},
         {"SGSTPercentage", 9},
         {"CGSTAmount", 72},
         {"SGSTAmount", 72}});
    // Purchases.
    const QString P = QStringLiteral("Purchase");
    vat({{"TransactionType", P},
         {"PurchaseTypeID", 1},
         {"Region", Local},
         {"InputTaxCredit", Y},
         {"TaxCategory", "Goods"},
         {"TaxableAmt", 1000},
         {"CGSTAmount", 25},
         {"SGSTAmount", 25},
         {"CGSTPercentage", 2.5},
         {"SGSTPercentage", 2.5}});
    vat({{"TransactionType", P},
         {"PurchaseTypeID", 2},
         {"Region", Central},
         {"InputTaxCredit", Y},
         {"TaxCategory", "Goods"},
         {"TaxableAmt", 1000},
         {"IGSTPercentage", 18},
         {"IGSTAmount", 180},
         {"AdditionalTaxAmount", 5}});
    vat({{"TransactionType", P},
         {"PurchaseTypeID", 2},
         {"Region", Central},
         {"InputTaxCredit", N},
         {"TaxCategory", "Services"},
         {"TaxableAmt", 100},
         {"IGSTPercentage", 18},
         {"IGSTAmount", 18}});
    vat({{"TransactionType", P},
         {"PurchaseTypeID", 3},
         {"Region", Local},
         {"InputTaxCredit", Y},
         {"TaxCategory", "Goods"},
         {"TaxableAmt", 200},
         {"CGSTPercentage", 9},
         {"SGSTPercentage", 9},
         {"CGSTAmount", 18},
         {"SGSTAmount", 18},
         {"AdditionalTaxAmount", 0}});
    vat({{"TransactionType", P},
         {"PurchaseTypeID", 1},
         {"Region", Central},
         {"InputTaxCredit", N},
         {"TaxationType", "Tax Free"},
         {"TaxableAmt", 700}});
    vat({{"TransactionType", "Purchase Return"},
         {"PurchaseTypeID", 1},
         {"Region", Local},
         {"InputTaxCredit", Y},
         {"TaxableAmt", 100},
         {"CGSTAmount", 2.5},
         {"SGSTAmount", 2.5}});

    const Gstr3BReturn r = gstr3b(company(), JuneReturn);

    // 3.1: (a) 1000 + 2000 + 500 taxable, IGST 240 + 90, CGST = SGST = 90, cess 10 + 0, less
    // the sale return and the credit note (100 and 9 + 9 each), with the debit note (50 and
    // IGST 9); (b) no export; (c) the nil-rated 300; (d) the unregistered supplier's 200 with
    // 18 + 18.
    ASSERT_EQ(r.outward.rows.size(), 5);
    EXPECT_EQ(cells(r.outward, 0),
              (QStringList{"Outward taxable Supplies other than zero rated, nil rated", "3350.00",
                           "339.00", "72.00", "72.00", "10.00"}));
    EXPECT_EQ(cells(r.outward, 1).mid(1), QStringList(5, QString()));
    EXPECT_EQ(cells(r.outward, 2), (QStringList{"Other Outward Supplies (Nil Rated)", "300.00",
                                                "0.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(cells(r.outward, 3), (QStringList{"Inward Supplies Liable to reverse charge",
                                                "200.00", "0.00", "18.00", "18.00", "0.00"}));
    // The totals line adds the outward rows only.
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(r.outward.rows[row].inTotals, row != 3) << row;
    EXPECT_EQ(cells(r.outward, 4).mid(1), QStringList(5, QStringLiteral("0.00")));

    // 3.2: the consumer in 07 with 240 + 10 cess; the composition dealer in 29 whose Null
    // cess counts as 0; the UIN row.
    ASSERT_EQ(r.interState.rows.size(), 3);
    EXPECT_EQ(cells(r.interState, 0),
              (QStringList{"Supplies made to Unregistered persons", "07", "2000.00", "250.00"}));
    EXPECT_EQ(cells(r.interState, 1), (QStringList{"Supplies made to Composition Taxable Person",
                                                   "29", "500.00", "90.00"}));
    EXPECT_EQ(cells(r.interState, 2), QStringList{"Supplies made to UIN Holders"});

    // 4: imports of goods 180 (+5 cess) and services 18 whatever their credit flag; reverse
    // charge 18 + 18; all other credit only the registered 25 + 25 (the import is not
    // counted again); net = the sum of the four rows.
    ASSERT_EQ(r.eligibleItc.rows.size(), 13);
    EXPECT_EQ(cells(r.eligibleItc, 1).mid(1), (QStringList{"180", "0", "0", "5"}));
    EXPECT_EQ(cells(r.eligibleItc, 2).mid(1), (QStringList{"18", "0", "0", "0"}));
    EXPECT_EQ(cells(r.eligibleItc, 3).mid(1), (QStringList{"0", "18", "18", "0"}));
    EXPECT_EQ(cells(r.eligibleItc, 4).size(), 1);
    EXPECT_EQ(cells(r.eligibleItc, 5),
              (QStringList{"      5) All Other ITC", "0", "25", "25", "0"}));
    EXPECT_EQ(cells(r.eligibleItc, 9),
              (QStringList{"(C) Net ITC Available (A)-(B)", "198", "43", "43", "5"}));
    EXPECT_EQ(cells(r.eligibleItc, 12), QStringList{"      2) Others"});

    // 5: the tax-free interstate purchase.
    EXPECT_EQ(cells(r.exemptInward, 0).mid(1), (QStringList{"700", "0"}));

    // The print's staging rows: one per 3.1 row, the other tables as lines.
    exec("DELETE FROM Company");
    exec("INSERT INTO Company (CompanyName, GSTNo, email) VALUES ('Laundry', '27LAUND0000L1ZQ', "
         "NULL)");
    const QList<printing::StagingRow> staged = gstr3bStagingRows(company(), r);
    ASSERT_EQ(staged.size(), 5);
    QVariantMap first;
    for (const auto &[name, value] : staged[2].values())
        first.insert(name, value);
    EXPECT_EQ(first.value("n1").toInt(), 2);
    EXPECT_EQ(first.value("T1").toString(), QStringLiteral("Other Outward Supplies (Nil Rated)"));
    EXPECT_EQ(first.value("T2").toString(), QStringLiteral("300.00"));
    EXPECT_EQ(first.value("m2").toString(), QStringLiteral("07\r29\r\r"));
    EXPECT_EQ(first.value("m4").toString(), QStringLiteral("250.00\r90.00\r\r"));
    EXPECT_EQ(first.value("m7").toString().count(QLatin1Char('\r')), 13);
    EXPECT_EQ(first.value("m12").toString(), QStringLiteral("700.00\r")); // as on screen
    EXPECT_TRUE(first.value("m7").toString().startsWith(QStringLiteral("\r180.00\r18.00\r")));
    EXPECT_FALSE(first.contains("m5"));
    EXPECT_EQ(first.value("c1").toString(), QStringLiteral("Laundry"));
    EXPECT_EQ(first.value("C8").toString(), QStringLiteral("27LAUND0000L1ZQ"));
    EXPECT_TRUE(first.value("c7").isNull());
    EXPECT_FALSE(first.value("C10").isNull()); // the spare column: an empty text
    EXPECT_EQ(first.value("C10").toString(), QString());
}

// Table 3.2 takes a place by its two digits: consumers in "7" and in "07" are one row, as in
// every other section; an export to a consumer is left to the exports.
TEST_F(Gstr3Sections, Gstr3BInterStatePlacesAreTheirTwoDigits)
{
    account(2, QString(), QStringLiteral("7"));
    account(3, QString(), QStringLiteral("07"));
    exec("UPDATE Account SET PartyType = 'Out of State Consumer' WHERE AccountID IN (2, 3)");
    const struct
    {
        int party;
        const char *state;
        double taxable, igst;
        int saleType;
    } lines[] = {{2, "7", 1000, 120, 5}, {3, "07", 500.5, 60.06, 5}, {2, "7", 700, 0, 1}};
    for (const auto &l : lines)
        vat({{"Region", "Central"},
             {"InputTaxCredit", "N"},
             {"PartyID", l.party},
             {"StateCode", l.state},
             {"SaleTypeID", l.saleType},
             {"TaxableAmt", l.taxable},
             {"IGSTPercentage", 12},
             {"IGSTAmount", l.igst},
             {"AdditionalTaxAmount", 0}});
    const SectionGrid g = gstr3bInterStateSupplies(company(), JuneReturn);
    ASSERT_EQ(g.rows.size(), 3);
    EXPECT_EQ(cells(g, 0),
              (QStringList{"Supplies made to Unregistered persons", "07", "1500.50", "180.06"}));
}

TEST_F(Gstr3Sections, Gstr3BOfAnEmptyPeriod)
{
    const Gstr3BReturn r = gstr3b(company(), JuneReturn);
    EXPECT_EQ(cells(r.outward, 0).mid(1), QStringList(5, QString()));
    EXPECT_EQ(cells(r.outward, 4).mid(1), QStringList(5, QStringLiteral("0.00")));
    EXPECT_EQ(r.interState.rows.size(), 3);
    EXPECT_EQ(cells(r.interState, 0), QStringList{"Supplies made to Unregistered persons"});
    for (int row : {1, 2, 3, 5, 9})
        EXPECT_EQ(cells(r.eligibleItc, row).mid(1), QStringList(4, QStringLiteral("0"))) << row;
    EXPECT_EQ(cells(r.exemptInward, 0).mid(1), (QStringList{"0", "0"}));
    // The print of it: five rows and the three label lines of 3.2.
    const auto staged = gstr3bStagingRows(company(), r);
    ASSERT_EQ(staged.size(), 5);
    QVariantMap values;
    for (const auto &[name, value] : staged[0].values())
        values.insert(name, value);
    EXPECT_EQ(values.value("m1").toString(),
              QStringLiteral("Supplies made to Unregistered persons\rSupplies made to "
                             "Composition Taxable Person\rSupplies made to UIN Holders\r"));
    EXPECT_EQ(values.value("m3").toString(), QStringLiteral("\r\r\r"));
}

// Gross turnover counts sale documents only, each at its value (that of its tax lines, not
// the money received that the voucher keeps: 0 here, all paid in advance); a document that is
// both exempted and without GST shows under both but is taken off the gross once.
TEST_F(Gstr3Sections, TurnoverCountsSaleDocumentsAndSubtractsEachOnce)
{
    voucher(1, "Sale", 0,
            {{"SaleTypeID", 6}, {"CGSTAmount", 90}, {"SGSTAmount", 90}, {"IGSTAmount", 0}});
    voucher(2, "Sale", 0,
            {{"SaleTypeID", 1},
             {"IGSTAmount", 0},
             {"CGSTAmount", 0},
             {"SGSTAmount", 0}}); // export without tax: also non-GST
    voucher(3, "Sale", 0,
            {{"SaleTypeID", 2},
             {"IGSTAmount", 0},
             {"CGSTAmount", 0},
             {"SGSTAmount", 0}}); // exempted and non-GST
    voucher(4, "Sale", 0,
            {{"SaleTypeID", 3},
             {"IGSTAmount", 0},
             {"CGSTAmount", 0},
             {"SGSTAmount", QVariant()}});                          // nil rated; a Null tax
    voucher(5, "Sale", 0, {{"SaleTypeID", 4}, {"IGSTAmount", 10}}); // "Local" export type
    voucher(6, "Purchase", 9999, {{"IGSTAmount", 0}, {"CGSTAmount", 0}, {"SGSTAmount", 0}});
    voucher(7, "Order Form", 800);
    voucher(8, "Receipt", 400);
    voucher(9, "Sale", 0, {{"EntryDate", QDate(2024, 7, 1)}});
    voucher(10, "Sale", 0, {{"EntryDate", QDate(2024, 6, 30)}, {"IGSTAmount", 1}});
    const struct
    {
        qint64 voucher;
        double taxable, igst, cgst;
    } lines[] = {{1, 1000, 0, 90}, {2, 5000, 0, 0}, {3, 700.5, 0, 0}, {4, 300, 0, 0},
                 {5, 1990, 10, 0}, {6, 9999, 0, 0}, {9, 100, 0, 0},   {10, 49, 1, 0}};
    for (const auto &l : lines)
        vat({{"VoucherID", l.voucher},
             {"TransactionType", l.voucher == 6 ? "Purchase" : "Sale"},
             {"EntryDate", l.voucher == 9 ? QDate(2024, 7, 1) : QDate(2024, 6, 10)},
             {"TaxableAmt", l.taxable},
             {"IGSTAmount", l.igst},
             {"CGSTAmount", l.cgst},
             {"SGSTAmount", l.cgst}});

    const SectionGrid g = turnoverDetails(company(), JuneReturn);
    ASSERT_EQ(g.rows.size(), 32);
    // Gross 1180 + 5000 + 700.5 + 300 + 2000 + 50; export 5000; exempted 700.5; nil 300;
    // non-GST 5000 + 700.5; net = gross less 5000, 700.5 and 300 once each.
    const QStringList expected[] = {{"1.", "Gross Turnover", "9230.5"},
                                    {"2.", "Export Turnover", "5000"},
                                    {"3.", "Exempted Domestic Turnover", "700.5"},
                                    {"4.", "Nil Rated Domestic Turnover", "300"},
                                    {"5.", "Non GST Turnover", "5700.5"},
                                    {"6.", "Net Taxable Turnover", "3230"}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cells(g, i), expected[i]) << i;
    EXPECT_EQ(dataRows(g), 6);

    const SectionGrid empty = turnoverDetails(company(), {QDate(2020, 1, 1), QDate(2020, 1, 31)});
    EXPECT_EQ(cells(empty, 0)[2], QStringLiteral("0"));
    EXPECT_EQ(cells(empty, 5)[2], QStringLiteral("0"));
}

TEST_F(Gstr3Sections, SupplySectionsGroupByRateAndStateAndPadTheirRows)
{
    const QString R = QStringLiteral("29AAAAA0000A1ZY");
    vat({{"Region", "Central"},
         {"GSTIN", R},
         {"StateCode", "29"},
         {"TaxableAmt", 100},
         {"IGSTPercentage", 18},
         {"IGSTAmount", 18}});
    vat({{"Region", "Central"},
         {"GSTIN", R},
         {"StateCode", "29"},
         {"TaxableAmt", 50.5},
         {"IGSTPercentage", 18},
         {"IGSTAmount", 9.09},
         {"EntryDate", QDate(2024, 6, 30)}});
    vat({{"Region", "Central"},
         {"GSTIN", R},
         {"StateCode", "29"},
         {"TaxableAmt", 10},
         {"IGSTPercentage", 12},
         {"IGSTAmount", 1.2}});
    vat({{"Region", "Central"},
         {"GSTIN", R},
         {"StateCode", "07"},
         {"TaxableAmt", 20},
         {"IGSTPercentage", 18},
         {"IGSTAmount", 3.6}});
    vat({{"Region", "Central"},
         {"GSTIN", QVariant()},
         {"StateCode", "07"},
         {"TaxableAmt", 99},
         {"IGSTPercentage", 18},
         {"IGSTAmount", 17.82}}); // Null GSTIN: neither side
    vat({{"Region", "Local"},
         {"TaxableAmt", 1000},
         {"CGSTPercentage", 9},
         {"SGSTPercentage", 9},
         {"CGSTAmount", 90},
         {"SGSTAmount", 90}});
    vat({{"Region", "Local"},
         {"TaxableAmt", 200},
         {"CGSTPercentage", 2.5},
         {"SGSTPercentage", 2.5},
         {"CGSTAmount", 5},
         {"SGSTAmount", 5}});
    vat({{"Region", "Local"},
         {"TaxCategory", "Goods"},
         {"TransactionType", "Purchase"},
         {"GSTIN", R},
         {"TaxableAmt", 300},
         {"CGSTPercentage", 6},
         {"SGSTPercentage", 6},
         {"CGSTAmount", 18},
         {"SGSTAmount", 18}});
    vat({{"Region", "Central"},
         {"TaxCategory", "Goods"},
         {"TransactionType", "Purchase"},
         {"GSTIN", R},
         {"StateCode", "29"},
         {"TaxableAmt", 400},
         {"IGSTPercentage", 5},
         {"IGSTAmount", 20}});

    auto section = [&](const char *caption) {
        return *supplySection(company(), QString::fromLatin1(caption), JuneReturn);
    };
    const SectionGrid regd = section("Central Services To Regd. Taxpayers");
    ASSERT_EQ(dataRows(regd), 3);
    EXPECT_EQ(regd.columns[0].caption, QStringLiteral("State Code"));
    EXPECT_EQ(cells(regd, 0), (QStringList{"07", "18", "20", "3.6"}));
    EXPECT_EQ(cells(regd, 1), (QStringList{"29", "12", "10", "1.2"}));
    EXPECT_EQ(cells(regd, 2), (QStringList{"29", "18", "150.5", "27.09"}));
    EXPECT_EQ(regd.rows.size(), 3 + 26);
    EXPECT_EQ(dataRows(section("Central Services To Consumers")), 0);

    const SectionGrid local = section("Local Services To Consumers");
    EXPECT_EQ(local.columns[0].caption, QStringLiteral("Rate of Tax"));
    EXPECT_EQ(cells(local, 0), (QStringList{"2.5  +  2.5 %", "200", "5", "5"}));
    EXPECT_EQ(cells(local, 1), (QStringList{"9  +  9 %", "1000", "90", "90"}));
    EXPECT_EQ(dataRows(section("Local Services To Regd. Taxpayers")), 0);

    // Purchases: capital goods show the inputs' rows; each builder pads by its own rule.
    EXPECT_EQ(cells(section("Local Capital/Goods Recd."), 0),
              (QStringList{"6  +  6 %", "300", "18", "18"}));
    const struct
    {
        const char *caption;
        int rows;
    } pads[] = {{"Central Goods/Inputs Recd.", 27}, {"Central Capital/Goods Recd.", 27},
                {"Central Services Received", 26},  {"Local Goods/Inputs Recd.", 27},
                {"Local Services Received", 29},    {"Central Goods To Consumers", 26}};
    for (const auto &p : pads)
        EXPECT_EQ(section(p.caption).rows.size(), p.rows) << p.caption;
    EXPECT_EQ(cells(section("Central Capital/Goods Recd."), 0),
              cells(section("Central Goods/Inputs Recd."), 0));
    EXPECT_FALSE(
        supplySection(company(), QStringLiteral("Central goods to regd. taxpayers"), JuneReturn));
}

TEST_F(Gstr3Sections, TaxSummarySections)
{
    const QString P = QStringLiteral("Purchase");
    // An export sale without tax, one with tax, a "Local" export line, a local sale of goods.
    vat({{"SaleTypeID", 1}, {"Region", "Central"}, {"TaxableAmt", 1000}});
    vat({{"SaleTypeID", 4}, {"Region", "Central"}, {"TaxableAmt", 500}, {"IGSTAmount", 90}});
    vat({{"SaleTypeID", 1}, {"Region", "Local"}, {"TaxableAmt", 70}});
    vat({{"Region", "Local"},
         {"TaxCategory", "Goods"},
         {"TaxableAmt", 200},
         {"CGSTAmount", 12},
         {"SGSTAmount", 12}});
    // Purchases: an interstate import with credit, a local one with none.
    vat({{"TransactionType", P},
         {"PurchaseTypeID", 2},
         {"Region", "Central"},
         {"TaxCategory", "Goods"},
         {"InputTaxCredit", "Y"},
         {"TaxableAmt", 1000},
         {"IGSTPercentage", 18},
         {"IGSTAmount", 180}});
    vat({{"TransactionType", P},
         {"PurchaseTypeID", 1},
         {"Region", "Local"},
         {"TaxCategory", "Goods"},
         {"InputTaxCredit", "N"},
         {"TaxableAmt", 100},
         {"CGSTPercentage", 9},
         {"SGSTPercentage", 9},
         {"CGSTAmount", 9},
         {"SGSTAmount", 9}});

    const SectionGrid exports = exportSales(company(), JuneReturn);
    ASSERT_EQ(exports.rows.size(), 29);
    EXPECT_EQ(cells(exports, 2),
              (QStringList{"Services Without Payment of Tax", "1000", "0", "0", "0"}));
    EXPECT_EQ(cells(exports, 3),
              (QStringList{"Services with Payment of Tax", "500", "90", "0", "0"}));
    EXPECT_EQ(cells(exports, 0), (QStringList{"Goods Without Payment of Tax", "0", "0", "0", "0"}));

    const SectionGrid liability = taxLiabilityOnSale(company(), JuneReturn);
    EXPECT_EQ(cells(liability, 0), (QStringList{"Goods", "200", "0", "12", "12"}));
    EXPECT_EQ(cells(liability, 1), (QStringList{"Services", "1570", "90", "0", "0"}));
    EXPECT_EQ(liability.rows.size(), 29);

    const SectionGrid imp = imports(company(), JuneReturn);
    EXPECT_EQ(cells(imp, 0), (QStringList{"Input Goods", "1000", "180"}));
    EXPECT_EQ(cells(imp, 1), (QStringList{"Capital Goods", "1000", "180"}));
    EXPECT_EQ(cells(imp, 2), (QStringList{"Services", "0", "0"}));
    EXPECT_EQ(cells(totalInputTaxCredit(company(), JuneReturn), 0),
              (QStringList{"Goods", "1000", "0", "0", "180"}));
    EXPECT_EQ(cells(itcLedger(company(), JuneReturn), 0), (QStringList{"Inputs", "9", "9", "180"}));

    const SectionGrid received = itcReceived(company(), JuneReturn);
    ASSERT_EQ(received.rows.size(), 29);
    EXPECT_EQ(cells(received, 0), (QStringList{"0", "0", "9", "9", "9", "9"}));
    EXPECT_EQ(cells(received, 1), (QStringList{"18", "180", "0", "0", "0", "0"}));
}

// Each outward supply is in one row of 3.1 and a note nets into the row of the supply it
// amends: exports (with or without tax) in (b), nil-rated supplies in (c) and in exemp, taxed
// ones in (a).
TEST_F(Gstr3Sections, Gstr3BPutsEachSupplyAndItsNotesInOneRow)
{
    const auto line = [this](qint64 voucher, const char *type, double taxable, double rate,
                             double igst, double half, const QVariantMap &extra) {
        QVariantMap v{{"VoucherID", voucher},
                      {"TransactionType", QString::fromLatin1(type)},
                      {"InputTaxCredit", "N"},
                      {"TaxableAmt", taxable},
                      {"IGSTPercentage", igst != 0 ? rate : 0.0},
                      {"IGSTAmount", igst},
                      {"CGSTPercentage", half != 0 ? rate / 2 : 0.0},
                      {"CGSTAmount", half},
                      {"SGSTPercentage", half != 0 ? rate / 2 : 0.0},
                      {"SGSTAmount", half},
                      {"AdditionalTaxAmount", 0}};
        v.insert(extra);
        vat(v);
    };
    const QVariantMap exported{{"SaleTypeID", 1}}, imported{{"PurchaseTypeID", 2}}, none;
    line(1, "Sale", 1000, 18, 0, 90, none);                                            // (a)
    line(2, "Sale", 500, 18, 90, 0, exported);                                         // (b)
    line(3, "Sale", 200, 0, 0, 0, {{"SaleTypeID", 1}, {"ZeroTaxType", "Zero Rated"}}); // (b)
    line(4, "Sale", 300, 0, 0, 0, {{"ZeroTaxType", "Zero Rated"}});                    // (c)
    line(5, "Credit.Note", 100, 18, 0, 9, none);                                       // (a) -
    line(6, "Debit.Note", 50, 18, 9, 0, imported);                                     // (b) +
    line(7, "Sale Return", 20, 0, 0, 0, exported);                                     // (b) -
    line(8, "Credit.Note", 30, 0, 0, 0, none);                                         // (c) -
    line(9, "Debit.Note", 10, 0, 0, 0, none);                                          // (c) +
    // A note is an export by its sale type, as a bill is: a credit note with IGST and an
    // untaxed debit note of the export type; a place abroad alone makes no export, nor does an
    // export type that is not interstate.
    line(10, "Credit.Note", 100, 18, 18, 0, exported);               // (b) -
    line(11, "Debit.Note", 40, 0, 0, 0, exported);                   // (b) +
    line(12, "Credit.Note", 60, 18, 10.8, 0, {{"StateCode", "96"}}); // (a) -
    line(13, "Sale Return", 15, 0, 0, 0, {{"SaleTypeID", 4}});       // (c) -
    const SectionGrid outward = gstr3b(company(), JuneReturn).outward;
    EXPECT_EQ(cells(outward, 0).mid(1),
              (QStringList{"840.00", "-10.80", "81.00", "81.00", "0.00"}));
    EXPECT_EQ(cells(outward, 1).mid(1), (QStringList{"670.00", "81.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(cells(outward, 2).mid(1), (QStringList{"265.00", "0.00", "0.00", "0.00", "0.00"}));
    // GSTR-1's nil-rated supplies: the domestic ones and their notes, no export.
    const SectionGrid nil = nilRatedSupplies(company(), JuneReturn);
    EXPECT_EQ(cells(nil, 3), (QStringList{"Intrastate Supplies to Consumers", "265", "", ""}));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(cells(nil, row).mid(1), QStringList(3, QString())) << row;
}

// A nil-rated line is inter-state when its bill charged integrated tax on another line,
// whatever its own region or its party's state says; a bill of nil-rated lines alone is inside
// the state. The notes
// on nil-rated supplies net in (a credit note taken off), those on exports do not.
TEST_F(Gstr3Sections, NilRatedRowsStayInTheirPlaces)
{
    vat({{"ZeroTaxType", "Exempt"},
         {"Region", "Local"},
         {"InputTaxCredit", "Y"},
         {"TaxableAmt", 250}});
    // Bill 2 charged IGST on its other line.
    vat({{"VoucherID", 2},
         {"ZeroTaxType", "Zero Rated"},
         {"Region", "Local"},
         {"InputTaxCredit", "N"},
         {"TaxableAmt", 40}});
    vat({{"VoucherID", 2},
         {"Region", "Central"},
         {"InputTaxCredit", "N"},
         {"TaxableAmt", 100},
         {"IGSTPercentage", 18},
         {"IGSTAmount", 18}});
    // Bill 7 charged IGST to a party of the shop's own state: its nil row goes with the bill.
    vat({{"VoucherID", 7},
         {"ZeroTaxType", "Exempt"},
         {"Region", "Local"},
         {"StateCode", "27"},
         {"InputTaxCredit", "N"},
         {"TaxableAmt", 60}});
    vat({{"VoucherID", 7},
         {"Region", "Central"},
         {"StateCode", "27"},
         {"InputTaxCredit", "N"},
         {"TaxableAmt", 100},
         {"IGSTPercentage", 18},
         {"IGSTAmount", 18}});
    vat({{"VoucherID", 3},
         {"ZeroTaxType", "Zero Rated"},
         {"Region", "Central"},
         {"InputTaxCredit", ""},
         {"TaxableAmt", 1}});
    // Bill 4: nil-rated alone, written as central by its writer; its credit note takes 2 off,
    // a note on an export does not count here.
    vat({{"VoucherID", 4}, {"Region", "Central"}, {"InputTaxCredit", "N"}, {"TaxableAmt", 5}});
    vat({{"VoucherID", 5},
         {"TransactionType", "Credit.Note"},
         {"InputTaxCredit", "N"},
         {"TaxableAmt", 2}});
    vat({{"VoucherID", 6},
         {"TransactionType", "Sale Return"},
         {"SaleTypeID", 1},
         {"InputTaxCredit", "N"},
         {"TaxableAmt", 30}});
    vat({{"TransactionType", "Purchase"},
         {"ZeroTaxType", "Exempt"},
         {"Region", "Local"},
         {"InputTaxCredit", "Y"},
         {"TaxableAmt", 7}});
    const SectionGrid g = nilRatedSupplies(company(), JuneReturn);
    ASSERT_EQ(g.rows.size(), 29);
    EXPECT_EQ(cells(g, 0), (QStringList{"Interstate Supplies to Registered person", "", "", ""}));
    EXPECT_EQ(cells(g, 1),
              (QStringList{"Intrastate Supplies to Registered person", "", "250", ""}));
    EXPECT_EQ(cells(g, 2), (QStringList{"Interstate Supplies to Consumers", "40", "60", ""}));
    EXPECT_EQ(cells(g, 3), (QStringList{"Intrastate Supplies to Consumers", "3", "", ""}));
    // The files take the four described rows, not the fillers.
    const QVector<QStringList> written = nilRatedCells(g.rows);
    ASSERT_EQ(written.size(), 4);
    EXPECT_EQ(written[1],
              (QStringList{"Intra-State supplies to registered persons", "0", "250", "0"}));

    auto section = gstr3Section(company(), QLatin1String(gstr3::NilRated), JuneReturn);
    ASSERT_TRUE(section);
    EXPECT_TRUE(section->gstr1);
    EXPECT_FALSE(
        gstr3Section(company(), QStringLiteral("Import of Goods/Capital Goods"), JuneReturn));
    EXPECT_FALSE(gstr3Section(company(), QStringLiteral("Turnover Details"), JuneReturn)->gstr1);
}

TEST_F(Gstr3Sections, ItemWiseListingNumbersLinesAndClassesInvoices)
{
    exec("DELETE FROM Company");
    exec("INSERT INTO Company (CompanyName, GSTNo) VALUES ('Laundry', '27LAUND0000L1ZQ')");
    account(8, QStringLiteral("27ABCDE1234F1Z0"), QStringLiteral("27"));
    exec("INSERT INTO VATSlab (VATSlabID, TaxCategory) VALUES (1, 'Services')");
    exec("INSERT INTO Items (ItemID, ItemName, VatSlabID) VALUES (5, 'Shirt', 1), (6, 'Saree', 0)");
    // The invoice value is that of the bill's tax lines, not the money received its voucher
    // keeps (none: paid in advance).
    voucher(1, "Sale", 0, {{"PurchaseBillNo", "B/1"}});
    voucher(2, "Sale", 0, {{"PurchaseBillNo", "B/2"}});
    vat({{"VoucherID", 1}, {"TaxableAmt", 211864.41}, {"IGSTAmount", 38135.59}});
    vat({{"VoucherID", 2}, {"TaxableAmt", 211864.42}, {"IGSTAmount", 38135.59}});
    voucher(3, "Sale", 900, {{"TaxSystem", "VAT"}});
    voucher(4, "Sale", 100);
    auto line = [&](qint64 voucherId, int saleType, const QDate &date, double vchNo, int item,
                    const QVariant &hsn) {
        insert("Inventory", {{"TransactionType", QStringLiteral("Sale")},
                             {"EntryDate", date},
                             {"VchNo", vchNo},
                             {"VoucherID", voucherId},
                             {"SaleTypeID", saleType},
                             {"PartyID", 8},
                             {"PartyName", QStringLiteral("Party 8")},
                             {"ItemID", item},
                             {"HSNCode", hsn},
                             {"Qty", 2},
                             {"DiscountAmt", 5},
                             {"ON16", 12.5},
                             {"TaxableAmt", 100}});
    };
    const QDate d(2024, 6, 10);
    for (int i = 0; i < 3; ++i)
        line(1, 5, d, 1, 5, QStringLiteral("9988"));
    line(2, 5, d, 2, 6, QVariant());
    line(2, 5, d, 2, 99, QVariant());
    line(3, 6, d, 3, 5, QVariant()); // not a GST voucher
    line(4, 6, QDate(2024, 6, 30), 4, 5, QVariant());

    const SectionGrid g = itemWiseInvoices(company(), JuneReturn);
    ASSERT_EQ(g.columns.size(), 36);
    ASSERT_EQ(g.rows.size(), 29);
    ASSERT_EQ(dataRows(g), 6);
    QStringList serials, items, kinds;
    for (int r = 0; r < 6; ++r) {
        serials << cells(g, r)[0];
        items << cells(g, r)[17];
        kinds << cells(g, r)[1];
    }
    EXPECT_EQ(serials, (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(items, (QStringList{"1", "2", "3", "1", "2", "1"}));
    EXPECT_EQ(kinds, (QStringList{"B2CS", "B2CS", "B2CS", "B2CL", "B2CL", "B2B"}));
    const QStringList first = cells(g, 0);
    EXPECT_EQ(first[2], QStringLiteral("27LAUND0000L1ZQ"));
    EXPECT_EQ(first[3], QStringLiteral("062024"));
    EXPECT_EQ(first[5], QStringLiteral("27ABCDE1234F1Z0"));
    EXPECT_EQ(first[7], QStringLiteral("B/1"));
    EXPECT_EQ(first[8], QStringLiteral("10/06/2024"));
    EXPECT_EQ(first[12], QStringLiteral("N"));
    EXPECT_EQ(first[16], QStringLiteral("250000"));
    EXPECT_EQ(first[18], QStringLiteral("S"));
    EXPECT_EQ(first[19], QStringLiteral("9988"));
    EXPECT_EQ(first[25], QStringLiteral("7.5"));
    EXPECT_EQ(first[35], QStringLiteral("27"));
    EXPECT_EQ(cells(g, 3)[18], QString()); // slab 0
    EXPECT_EQ(cells(g, 4)[18], QString()); // no such item
    EXPECT_EQ(cells(g, 4)[19], QString());
}

// A thousand lines of 0.10 make 100 in every sum of the returns: money, not doubles.
TEST_F(Gstr3Sections, ManySmallAmountsAddUpExactly)
{
    {
        db::Transaction tx(company());
        for (int i = 0; i < 1000; ++i)
            vat({{"Region", "Local"},
                 {"InputTaxCredit", "N"},
                 {"TaxableAmt", 0.1},
                 {"CGSTPercentage", 9},
                 {"SGSTPercentage", 9},
                 {"CGSTAmount", 0.01},
                 {"SGSTAmount", 0.01}});
        tx.commit();
    }
    EXPECT_EQ(cells(taxLiabilityOnSale(company(), JuneReturn), 1),
              (QStringList{"Services", "100", "0", "10", "10"}));
    const auto local =
        supplySection(company(), QStringLiteral("Local Services To Consumers"), JuneReturn);
    ASSERT_TRUE(local);
    EXPECT_EQ(cells(*local, 0), (QStringList{"9  +  9 %", "100", "10", "10"}));
}
