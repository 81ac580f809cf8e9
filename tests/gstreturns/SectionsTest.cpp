#include "ReturnsFixture.h"

#include "../masters/XlsxReader.h"
#include "WorkbookSheets.h"

#include "gstreturns/Amounts.h"
#include "gstreturns/FormatValue.h"
#include "gstreturns/Gstr1MoreSections.h"
#include "gstreturns/Gstr3B.h"
#include "gstreturns/Gstr3Sections.h"
#include "gstreturns/Registers.h"
#include "gstreturns/SaleLineGroups.h"
#include "gstreturns/Sections.h"
#include "gstreturns/Templates.h"

#include <QDir>
#include <QFileInfo>

using namespace gstreturns;

namespace {
const QString Registered27 = QStringLiteral("27ABCDE1234F1Z0");
const QString Registered07 = QStringLiteral("07AAAAA0000A1Z4");
const Period SalesJune{QDate(2024, 6, 1), QDate(2024, 6, 30)};
} // namespace

// Sale bills of June: registered buyers in the state and in Delhi, consumers in the state
// and in Delhi (state code written "7" and "07"), small and large.
class ReturnSections : public ReturnsFixture
{
protected:
    void SetUp() override
    {
        ReturnsFixture::SetUp();
        account(1, Registered27, QStringLiteral("27"));
        account(2, Registered07, QStringLiteral("7"));
        account(3, QString(), QStringLiteral("27"));
        account(4, QString(), QStringLiteral("7"));
        account(5, QString(), QStringLiteral("07"));
        Line ecommerce = inter(500, 18);
        ecommerce.ecommerce = QStringLiteral("29ECOMM0000E1Z3");
        const Doc bills[] = {
            {101,
             "Sale",
             "GST/24-25/0101",
             QDate(2024, 6, 1),
             1,
             {},
             {},
             1390,
             {intra(1000, 18), intra(200, 5)}},
            {102, "Sale", "GST/24-25/0102", QDate(2024, 6, 2), 2, {}, {}, 590, {ecommerce}},
            {103,
             "Sale",
             "GST/24-25/0103",
             QDate(2024, 6, 30),
             1,
             {},
             {},
             472,
             {intra(100, 18),
              [] {
                  Line l = intra(300, 18);
                  l.hsn = "9987";
                  return l;
              }()}},
            {104, "Sale", "GST/24-25/0104", QDate(2024, 6, 5), 3, {}, {}, 1180, {intra(1000, 18)}},
            {105,
             "Sale",
             "GST/24-25/0105",
             QDate(2024, 6, 6),
             4,
             {},
             {},
             354000,
             {inter(300000, 18)}},
            {106,
             "Sale",
             "GST/24-25/0106",
             QDate(2024, 6, 7),
             5,
             {},
             {},
             250000,
             {inter(211864.41, 18)}},
            {107, "Sale", "GST/24-25/0107", QDate(2024, 6, 8), 4, {}, {}, 1180, {inter(1000, 18)}},
            {108,
             "Sale",
             "GST/24-25/0108",
             QDate(2024, 6, 9),
             3,
             {},
             {},
             300000.01,
             {intra(254237.29, 18)}},
            {109, "Sale", "GST/24-25/0109", QDate(2024, 7, 1), 3, {}, {}, 1180, {intra(1000, 18)}},
            {110,
             "Sale",
             "GST/24-25/0110",
             QDate(2024, 6, 20),
             4,
             {},
             {},
             348000,
             {inter(200000, 18), inter(100000, 12)}},
        };
        for (const Doc &d : bills)
            document(d);
    }
};

TEST_F(ReturnSections, B2BListsBillsByRateSetWithTheirTotals)
{
    const SectionResult r = b2bInvoices(company(), SalesJune);
    ASSERT_EQ(r.grid.columns.size(), 17);
    ASSERT_EQ(r.grid.rows.size(), 4);
    const QStringList first = {Registered27, "101", "GST24250101", "01-Jun-2024", "1390.00",
                               "200",        "0",   "0",           "2.5",         "5",
                               "2.5",        "5",   "0",           "0",           "27-Maharashtra",
                               "",           ""};
    EXPECT_EQ(r.grid.rows[0].cells, first);
    EXPECT_EQ(r.grid.rows[0].tag, 101);
    EXPECT_EQ(r.grid.rows[1].cells.mid(4, 8),
              (QStringList{"1390.00", "1000", "0", "0", "9", "90", "9", "90"}));
    const QStringList delhi = {Registered07,
                               "102",
                               "GST24250102",
                               "02-Jun-2024",
                               "590.00",
                               "500",
                               "18",
                               "90",
                               "0",
                               "0",
                               "0",
                               "0",
                               "0",
                               "0",
                               "07-Delhi",
                               "",
                               "29ECOMM0000E1Z3"};
    EXPECT_EQ(r.grid.rows[2].cells, delhi);
    // Two HSN codes at one rate set are one row; the last day of the period counts.
    EXPECT_EQ(r.grid.rows[3].cells.mid(4, 6), (QStringList{"472.00", "400", "0", "0", "9", "36"}));

    QStringList boxes;
    for (const TotalBox &b : r.totals)
        boxes << b.caption + QLatin1Char('=') + FormatValue(double(b.paise) / 100, "#,##0.00");
    EXPECT_EQ(boxes, (QStringList{"Total Bills Amount=2,452.00", "Taxable Amount=2,100.00",
                                  "IGST Amount=90.00", "CGST Amount=131.00", "SGST Amount=131.00",
                                  "Total Additional Tax=0.00", "Total Tax Amount=352.00"}));

    // The template: rate is IGST, or CGST + SGST; an empty bill number gets letters in CSV.
    auto rows = r.grid.rows;
    rows[3].cells[2].clear();
    exec("UPDATE Voucher SET PurchaseBillNo = '/-/' WHERE VoucherID = 103");
    const auto csv = b2bCells(company(), rows, TemplateKind::Csv);
    ASSERT_EQ(csv.size(), 4);
    EXPECT_EQ(csv[0], (QStringList{Registered27, "GST24250101", "01-Jun-2024", "1390.00",
                                   "27-Maharashtra", "N", "Regular", "", "5", "200", "0"}));
    EXPECT_EQ(csv[1][8], QStringLiteral("18"));
    EXPECT_EQ(csv[2][8], QStringLiteral("18"));
    EXPECT_EQ(csv[2][7], QStringLiteral("29ECOMM0000E1Z3"));
    EXPECT_EQ(csv[3][1], QStringLiteral("A"));
    EXPECT_EQ(b2bCells(company(), rows, TemplateKind::Xlsx)[3][1], QString());

    // A registered buyer's tax lines of no bill (a Null or 0 key) are in no invoice: not in
    // the window, its totals or the file, which all agree.
    for (const QVariant &voucher : {QVariant(), QVariant(0)})
        insert("VAT", {{"VoucherID", voucher},
                       {"TransactionType", QStringLiteral("Sale")},
                       {"EntryDate", QDate(2024, 6, 3)},
                       {"TaxSystem", QStringLiteral("GST")},
                       {"InputTaxCredit", QStringLiteral("Y")},
                       {"TaxableAmt", 500.0},
                       {"CGSTPercentage", 9.0},
                       {"CGSTAmount", 45.0},
                       {"SGSTPercentage", 9.0},
                       {"SGSTAmount", 45.0},
                       {"GSTIN", Registered27}});
    const SectionResult again = b2bInvoices(company(), SalesJune);
    EXPECT_EQ(again.grid.rows.size(), 4);
    data::Money filed;
    for (const QStringList &row : b2bCells(company(), again.grid.rows, TemplateKind::Csv))
        filed += data::Money::fromText(row[9]);
    EXPECT_EQ(again.totals[1].paise, r.totals[1].paise);
    EXPECT_EQ(again.totals[1].paise, toPaise(filed, Rounding::HalfEven));
    EXPECT_EQ(again.totals[3].paise, r.totals[3].paise);
}

// A year's worth of groups is listed in runs side by side; a bill whose groups straddle two
// runs still counts once, and every row keeps its place.
TEST(B2bListing, ManyGroupsListAsOneRunWould)
{
    QVector<QVector<QVariant>> rows;
    qint64 bills = 0, taxable = 0;
    const int count = 10000; // three groups a bill: bill 1666 spans rows 4998 to 5000
    for (int r = 0; r < count; ++r) {
        const int bill = r / 3;
        const double total = 100.5 + bill % 7, amount = 10.25 + r % 5;
        if (r % 3 == 0)
            bills += qint64(total * 100);
        taxable += qint64(amount * 100);
        rows.append({QStringLiteral("2024-06-10"), qlonglong(bill), 18.0, 0.0, 0.0, QVariant(),
                     QVariant(), amount, 1.0, 0.0, 0.0, QVariant(),
                     QStringLiteral("B/%1").arg(bill), QStringLiteral("2024-06-10"), total,
                     QStringLiteral("27ABCDE1234F1Z0"), QStringLiteral("27")});
    }
    SaleLineGroups groups;
    groups.b2b = db::Recordset({"EntryDate", "VoucherID", "IGSTPercentage", "CGSTPercentage",
                                "SGSTPercentage", "AdditionalTaxPercentage", "OT3", "a", "b", "c",
                                "d", "e", "BillNo", "BillDate", "BillTotal", "BuyerGSTIN", "Place"},
                               rows);
    const SectionResult listed = b2bInvoices(groups);
    ASSERT_EQ(listed.grid.rows.size(), count);
    for (const int r : {0, 4998, 4999, 5000, 9999}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(listed.grid.rows[r].tag, r / 3);
        EXPECT_EQ(listed.grid.rows[r].cells[2], QStringLiteral("B%1").arg(r / 3));
        EXPECT_EQ(listed.grid.rows[r].cells[5], plainNumber(10.25 + r % 5));
    }
    EXPECT_EQ(listed.totals[0].paise, bills);
    EXPECT_EQ(listed.totals[1].paise, taxable);
    EXPECT_EQ(listed.totals[2].paise, count * 100);
}

// A year's b2b rows are made into file rows in runs side by side, each run whole bills; a bill
// whose rows do not lie together (bill 0 again at the end) still makes one row per rate.
TEST_F(ReturnSections, ManyB2bRowsMakeTheFileRowsOfOneRun)
{
    for (const bool billAgainAtTheEnd : {false, true}) {
        SCOPED_TRACE(billAgainAtTheEnd);
        QVector<GridRow> rows;
        const int count = 30000; // three rates a bill
        for (int r = 0; r < count; ++r) {
            const int bill = r / 3;
            GridRow row;
            row.tag = bill + 1;
            row.cells = QStringList{"27ABCDE1234F1Z0",
                                    QString::number(bill + 1),
                                    QStringLiteral("B/%1").arg(bill + 1),
                                    "10-Jun-2024",
                                    "1000.00",
                                    QString::number(100 + r % 3),
                                    QString::number(5 * (r % 3 + 1)),
                                    "1",
                                    "0",
                                    "0",
                                    "0",
                                    "0",
                                    "0",
                                    "0",
                                    "27-Maharashtra",
                                    "",
                                    ""};
            rows.append(row);
        }
        if (billAgainAtTheEnd)
            rows.append(rows.first());
        const QVector<QStringList> cells = b2bCells(company(), rows, TemplateKind::Xlsx);
        ASSERT_EQ(cells.size(), count);
        EXPECT_EQ(cells[0][9], QLatin1String(billAgainAtTheEnd ? "200" : "100"));
        for (const int r : {0, 7499, 7500, 15000, 29999}) {
            SCOPED_TRACE(r);
            EXPECT_EQ(cells[r][1], QStringLiteral("B/%1").arg(r / 3 + 1));
            EXPECT_EQ(cells[r][8], QString::number(5 * (r % 3 + 1)));
        }
    }
}

TEST_F(ReturnSections, B2CLargeIsInterstateConsumerBillsOver250000)
{
    const SectionResult r = b2cLargeInvoices(company(), SalesJune);
    ASSERT_EQ(r.grid.rows.size(), 3);
    EXPECT_EQ(r.grid.rows[0].cells, (QStringList{"GST24250105", "06-Jun-2024", "354000.00",
                                                 "07-Delhi", "18", "300000", "0", ""}));
    EXPECT_EQ(r.grid.rows[1].cells.mid(2, 4),
              (QStringList{"348000.00", "07-Delhi", "12", "100000"}));
    EXPECT_EQ(r.grid.rows[2].cells.mid(2, 4),
              (QStringList{"348000.00", "07-Delhi", "18", "200000"}));
    EXPECT_EQ(r.grid.rows[2].tag, 110);
    QVector<qint64> sums;
    for (const TotalBox &b : r.totals)
        sums << b.paise;
    EXPECT_EQ(sums, (QVector<qint64>{70200000, 60000000, 10200000, 0, 10200000}));
    EXPECT_EQ(b2cLargeCells(company(), r.grid.rows)[0], r.grid.rows[0].cells);
}

TEST_F(ReturnSections, B2CSmallGroupsByPlaceOfSupplyAndRates)
{
    const SectionResult r = b2cSmallSupplies(company(), SalesJune);
    ASSERT_EQ(r.grid.rows.size(), 2);
    // 250000 exactly is small; "7" and "07" are one place; a local bill over 250000 counts.
    EXPECT_EQ(r.grid.rows[0].cells, (QStringList{"07-Delhi", "212864.41", "18", "38315.59", "0",
                                                 "0", "0", "0", "0", "0", ""}));
    EXPECT_EQ(r.grid.rows[1].cells, (QStringList{"27-Maharashtra", "255237.29", "0", "0", "9",
                                                 "22971.36", "9", "22971.36", "0", "0", ""}));
    QVector<qint64> sums;
    for (const TotalBox &b : r.totals)
        sums << b.paise;
    EXPECT_EQ(sums, (QVector<qint64>{46810170, 3831559, 2297136, 2297136, 0, 8425831}));
    const auto cells = b2cSmallCells(company(), SalesJune);
    ASSERT_EQ(cells.size(), 2);
    EXPECT_EQ(cells[0], (QStringList{"OE", "07-Delhi", "18", "212864.41", "0", ""}));
    EXPECT_EQ(cells[1], (QStringList{"OE", "27-Maharashtra", "18", "255237.29", "0", ""}));
}

TEST_F(ReturnSections, ConsumerSalesSplitExactlyBetweenLargeAndSmall)
{
    // Every consumer sale line of the period is in one of the two sections, never both.
    const SectionResult large = b2cLargeInvoices(company(), SalesJune);
    const SectionResult small = b2cSmallSupplies(company(), SalesJune);
    const double all =
        company()
            .scalar(QStringLiteral("SELECT SUM(TaxableAmt) FROM VAT WHERE InputTaxCredit = 'N' AND "
                                   "TransactionType = 'Sale' AND EntryDate BETWEEN ? AND ?"),
                    {SalesJune.from, SalesJune.to})
            .toDouble();
    EXPECT_EQ(large.totals[1].paise + small.totals[0].paise, qint64(std::llround(all * 100)));
}

// A delivery bill saved with what it asks for (its jobs less the order's discounts, plus its
// share of the service tax: BillShares, and on its tax lines' TotalAmount) is filed at that
// Bill Amount: b2b and b2cl invoice values, the registers' bill amounts, the limit of b2cl.
// Its taxable value and tax stay those of its lines. A bill saved before keeps the value of
// its lines, and a row left from another order's bill counts for nothing.
TEST_F(ReturnSections, ABillIsFiledAtTheBillAmountItWasSavedWith)
{
    const Period july{QDate(2024, 7, 2), QDate(2024, 7, 31)};
    const struct
    {
        qint64 id;
        qint64 party;
        Line line;
        double asked; // 0: saved before Bill Amounts were kept
    } bills[] = {
        {111, 4, inter(220000, 18), 246620}, // 259600 of jobs: small once discounted
        {112, 4, inter(250000, 18), 290000}, // 295000 of jobs: still large
        {113, 1, intra(1000, 18), 1100},     // 1180 of jobs
        {114, 1, intra(2000, 5), 0},         // saved before
    };
    for (const auto &b : bills) {
        Doc d{b.id,
              "Sale",
              QStringLiteral("GST/24-25/%1").arg(b.id),
              QDate(2024, 7, 5),
              b.party,
              {},
              {},
              b.asked != 0 ? b.asked : b.line.taxable + b.line.igst + b.line.cgst + b.line.sgst,
              {b.line}};
        d.voucherExtra = {{"ON2", b.id + 1000}}; // its order
        document(d);
        if (b.asked != 0)
            insert("BillShares",
                   {{"VoucherID", b.id}, {"OrderID", b.id + 1000}, {"BillAmount", b.asked}});
    }
    // A row of a bill of another order, its id taken again: not this bill's.
    insert("BillShares", {{"VoucherID", 114}, {"OrderID", 99}, {"BillAmount", 1}});

    const SectionResult large = b2cLargeInvoices(company(), july);
    ASSERT_EQ(large.grid.rows.size(), 1);
    EXPECT_EQ(large.grid.rows[0].cells.mid(2, 4),
              (QStringList{"290000.00", "07-Delhi", "18", "250000"}));
    const SectionResult small = b2cSmallSupplies(company(), july);
    ASSERT_EQ(small.grid.rows.size(), 1);
    EXPECT_EQ(small.grid.rows[0].cells.mid(0, 4),
              (QStringList{"07-Delhi", "220000", "18", "39600"}));
    const SectionResult b2b = b2bInvoices(company(), july);
    ASSERT_EQ(b2b.grid.rows.size(), 2);
    EXPECT_EQ(b2b.grid.rows[0].cells.mid(4, 2), (QStringList{"1100.00", "1000"}));
    EXPECT_EQ(b2b.grid.rows[1].cells.mid(4, 2), (QStringList{"2100.00", "2000"}));
    EXPECT_EQ(b2bCells(company(), b2b.grid.rows, TemplateKind::Csv)[0][3],
              QStringLiteral("1100.00"));
    const SectionGrid register_ = billWiseRegister(company(), july, ClassBoxes{});
    QStringList amounts;
    for (const GridRow &row : register_.rows)
        amounts << QString::number(row.tag) + QLatin1Char('=') + row.cells.value(4);
    EXPECT_EQ(amounts, (QStringList{"111=246620", "112=290000", "113=1100", "114=2100"}));
}

class NoteSections : public ReturnsFixture
{
protected:
    void SetUp() override
    {
        ReturnsFixture::SetUp();
        insert("PurchaseType",
               {{"PurchaseTypeID", 5}, {"TypeOfCentralTransaction", QStringLiteral("Import")}});
        insert("SaleType", {{"SaleTypeID", 6},
                            {"Region", QStringLiteral("Central")},
                            {"TypeOfCentralTransaction", QStringLiteral("Export")}});
        insert("SaleType", {{"SaleTypeID", 9},
                            {"Region", QStringLiteral("Central")},
                            {"TypeOfCentralTransaction", QStringLiteral("Other")}});
        // The shop is in 27: the notes to unregistered parties in another state that charged
        // integrated tax are filed in cdnur, the others with their bills in b2cs.
        Doc d;
        d = {201,
             "Credit.Note",
             "CN/1",
             QDate(2024, 6, 8),
             0,
             {},
             "29",
             173,
             {inter(100, 18), inter(50, 5)}};
        d.voucherExtra = {{"OriginalInvoiceNo", QStringLiteral("INV/17-18 005")},
                          {"OriginalInvoiceDate", QStringLiteral("15/07/2017")}};
        document(d);
        d = {202, "Debit.Note", "DN-1", QDate(2024, 6, 10), 0, {}, "7", 118, {intra(100, 18)}};
        d.lineExtra = {{"PurchaseTypeID", 5}};
        document(d);
        d = {203, "Sale Return", "SR 1", QDate(2024, 6, 11), 0, {}, "27", 59, {intra(50, 18)}};
        d.lineExtra = {{"SaleTypeID", 6}};
        document(d);
        d = {204, "Purchase Return", "PR1", QDate(2024, 6, 30), 0, {}, "29", 59, {inter(50, 18)}};
        document(d);
        d = {205,
             "Credit.Note",
             "CN/5",
             QDate(2024, 6, 12),
             0,
             Registered27,
             "27",
             1162,
             {intra(1000, 5), intra(100, 12)}};
        d.voucherExtra = {{"OriginalInvoiceDate", QStringLiteral("1/7/17")}};
        document(d);
        d = {206,          "Debit.Note", "DN/6", QDate(2024, 6, 13), 0,
             Registered07, "07",         1180,   {inter(1000, 18)}};
        d.voucherExtra = {{"OriginalInvoiceNo", QStringLiteral("INV/17-18 005")},
                          {"OriginalInvoiceDate", QStringLiteral("15/07/17")}};
        document(d);
        d = {207, "Credit.Note", "CN/7", QDate(2024, 7, 1), 0, {}, "27", 118, {intra(100, 18)}};
        document(d);
    }
};

TEST_F(NoteSections, NotesToUnregisteredParties)
{
    const SectionGrid g = notesToUnregistered(company(), SalesJune, NoteTypes{});
    ASSERT_EQ(g.rows.size(), 4);
    // The value is the note's own: 100 + 18 tax and 50 + 2.50 tax.
    EXPECT_EQ(g.rows[0].cells, (QStringList{"B2CL", "CN1", "08-Jun-2024", "C", "INV1718005",
                                            "15-Jul-2017", "04-Correction in Invoice",
                                            "29-Karnataka", "170.5", "18", "100", "0", "N"}));
    EXPECT_EQ(g.rows[1].cells[9], QStringLiteral("5"));
    // Notes on exports without integrated tax, with no place of supply, as the file has them.
    EXPECT_EQ(g.rows[2].cells.mid(0, 8), (QStringList{"EXPWOP", "DN1", "10-Jun-2024", "D", "", "",
                                                      "02-Post Sale Discount", ""}));
    EXPECT_EQ(g.rows[3].cells.mid(0, 7),
              (QStringList{"EXPWOP", "SR1", "11-Jun-2024", "R", "", "", "01-Sales Return"}));
    EXPECT_EQ(column(g, 3), (QStringList{"C", "C", "D", "R"}));
    // No box ticked lists the same; only purchase returns lists those alone.
    NoteTypes none{false, false, false, false};
    EXPECT_EQ(notesToUnregistered(company(), SalesJune, none).rows.size(), 4);
    const SectionGrid returns =
        notesToUnregistered(company(), SalesJune, {false, false, false, true});
    ASSERT_EQ(returns.rows.size(), 1);
    EXPECT_EQ(returns.rows[0].cells.mid(0, 4), (QStringList{"B2CL", "PR1", "30-Jun-2024", "R"}));
    // The file: a row per note and rate, a sale return as a credit note, no place for a note
    // on an export.
    const QVector<QStringList> cells = notesToUnregisteredCells(company(), g.rows);
    const QVector<QStringList> expected = {
        {"B2CL", "CN1", "08-Jun-2024", "C", "29-Karnataka", "170.5", "18", "100", "0"},
        {"B2CL", "CN1", "08-Jun-2024", "C", "29-Karnataka", "170.5", "5", "50", "0"},
        {"EXPWOP", "DN1", "10-Jun-2024", "D", "", "118", "18", "100", "0"},
        {"EXPWOP", "SR1", "11-Jun-2024", "C", "", "59", "18", "50", "0"}};
    EXPECT_EQ(cells, expected);
    // The totals line: each note's value once, the taxable values and cess as the file has
    // them, no total of rates.
    ASSERT_EQ(g.totals.size(), g.columns.size());
    for (int c = 0; c < g.columns.size(); ++c) {
        if (c == 8 || c == 10 || c == 11)
            ASSERT_TRUE(g.totals[c].has_value()) << c;
        else
            EXPECT_FALSE(g.totals[c].has_value()) << c;
    }
    EXPECT_EQ(g.totals[8]->toText(), QStringLiteral("347.5")); // 170.5 + 118 + 59
    EXPECT_EQ(g.totals[10]->toText(), QStringLiteral("300"));
    EXPECT_TRUE(g.totals[11]->isZero());
}

// A note or sale return is an export by the test its bill is classed by: the export sale type
// (or, on a note, the import purchase type). It is filed in cdnur as EXPWP or EXPWOP without a
// place and never among the nil-rated supplies; a place abroad alone makes no export.
TEST_F(NoteSections, ANoteIsAnExportByItsSaleTypeAsABillIs)
{
    const Period august{QDate(2024, 8, 1), QDate(2024, 8, 31)};
    Doc d{301, "Credit.Note", "CN/31", QDate(2024, 8, 2), 0, {}, "96", 1180, {inter(1000, 18)}};
    d.lineExtra = {{"SaleTypeID", 6}};
    document(d);
    d = {302, "Debit.Note", "DN/32", QDate(2024, 8, 3), 0, {}, "07", 40, {intra(40, 0)}};
    d.lineExtra = {{"SaleTypeID", 6}, {"ZeroTaxType", QStringLiteral("Zero Rated")}};
    document(d);
    d = {303, "Credit.Note", "CN/33", QDate(2024, 8, 4), 0, {}, "96", 118, {inter(100, 18)}};
    d.lineExtra = {{"SaleTypeID", 9}};
    document(d);
    const SectionGrid g = notesToUnregistered(company(), august, NoteTypes{});
    ASSERT_EQ(g.rows.size(), 3);
    EXPECT_EQ(column(g, 0), (QStringList{"EXPWP", "EXPWOP", "B2CL"}));
    EXPECT_EQ(column(g, 7), (QStringList{"", "", "96-Foreign Country"}));
    EXPECT_EQ(
        notesToUnregisteredCells(company(), g.rows),
        (QVector<QStringList>{
            {"EXPWP", "CN31", "02-Aug-2024", "C", "", "1180", "18", "1000", "0"},
            {"EXPWOP", "DN32", "03-Aug-2024", "D", "", "40", "0", "40", "0"},
            {"B2CL", "CN33", "04-Aug-2024", "C", "96-Foreign Country", "118", "18", "100", "0"}}));
    // The untaxed note on an export is no nil-rated supply.
    for (const GridRow &row : nilRatedSupplies(company(), august).rows)
        EXPECT_EQ(row.cells.mid(1).join(QString()), QString()) << row.cells.value(0).toStdString();
}

TEST_F(NoteSections, NotesToRegisteredParties)
{
    const SectionGrid g = notesToRegistered(company(), SalesJune, NoteTypes{});
    ASSERT_EQ(g.rows.size(), 3);
    EXPECT_EQ(g.rows[0].cells, (QStringList{Registered27, "", "", "CN5", "12-Jun-2024", "C",
                                            "04-Correction in Invoice", "27-Maharashtra", "1162.00",
                                            "5", "1000", "0", "N"}));
    EXPECT_EQ(g.rows[1].cells.mid(3, 7),
              (QStringList{"", "12-Jun-2024", "C", "04-Correction in Invoice", "27-Maharashtra",
                           "1162.00", "12"}));
    EXPECT_EQ(g.rows[2].cells.mid(0, 9),
              (QStringList{Registered07, "INV1718005", "15-Jul-2017", "DN6", "13-Jun-2024", "D",
                           "02-Post Sale Discount", "07-Delhi", "1180.00"}));
    EXPECT_FALSE(g.columns[7].numeric); // "Place" is text
    // The file: both rates of CN5 under its own number, so the tool keeps them as one note.
    const QVector<QStringList> expected = {
        {Registered27, "CN5", "12-Jun-2024", "C", "27-Maharashtra", "N", "Regular", "1162.00", "5",
         "1000", "0"},
        {Registered27, "CN5", "12-Jun-2024", "C", "27-Maharashtra", "N", "Regular", "1162.00", "12",
         "100", "0"},
        {Registered07, "DN6", "13-Jun-2024", "D", "07-Delhi", "N", "Regular", "1180.00", "18",
         "1000", "0"}};
    EXPECT_EQ(notesToRegisteredCells(company(), g.rows), expected);
    // Notes of parties without a GST number are never listed here.
    EXPECT_EQ(notesToRegistered(company(), SalesJune, {false, false, true, true}).rows.size(), 0);
}

TEST_F(NoteSections, ExportInvoices)
{
    Doc d{301, "Sale", "EX/25-26 001", QDate(2024, 8, 5), 0, {}, "97", 1000, {inter(1000, 0)}};
    d.voucherExtra = {{"Station", QStringLiteral("INMAA1")}, {"GRRRNo", QStringLiteral("SB123")}};
    d.lineExtra = {{"SaleTypeID", 6}};
    document(d);
    d = {302,
         "Sale",
         "EX.2",
         QDate(2024, 8, 6),
         0,
         {},
         "97",
         1740,
         {inter(1000, 18), inter(500, 12)}};
    d.lineExtra = {{"SaleTypeID", 6}};
    document(d);
    d = {303, "Sale", "EX3", QDate(2024, 8, 7), 0, {}, "97", 100, {inter(100, 0)}};
    d.lineExtra = {{"SaleTypeID", 9}};
    document(d);
    d = {304, "Sale", "EX4", QDate(2024, 8, 31), 0, {}, "97", 100, {inter(100, 0)}};
    d.lineExtra = {{"SaleTypeID", 6}, {"IGSTAmount", QVariant()}};
    document(d);
    const SectionGrid g = exportInvoices(company(), {QDate(2024, 8, 5), QDate(2024, 8, 31)});
    ASSERT_EQ(g.rows.size(), 4);
    EXPECT_EQ(g.rows[0].cells, (QStringList{"WOPAY", "EX2526001", "05-Aug-2024", "1000", "INMAA1",
                                            "SB123", "05-Aug-2024", "0", "1000", "0"}));
    EXPECT_FALSE(g.columns[9].visible); // the cess, for the files
    EXPECT_EQ(g.rows[1].cells.mid(0, 4), (QStringList{"WPAY", "EX.2", "06-Aug-2024", "1740"}));
    EXPECT_EQ(g.rows[1].cells[7], QStringLiteral("18"));
    EXPECT_EQ(g.rows[2].cells[7], QStringLiteral("12"));
    EXPECT_EQ(g.rows[2].cells.mid(4, 2), (QStringList{"", ""}));
    // "Shipping Bill Dt." shows the invoice's date, with a shipping bill number or without.
    EXPECT_EQ(g.rows[1].cells[6], QStringLiteral("06-Aug-2024"));
    EXPECT_EQ(g.rows[3].cells[0], QStringLiteral("WPAY")); // a Null IGST amount
    // The file: without a shipping bill number its date stays empty too.
    const QVector<QStringList> cells = exportInvoiceCells(g.rows);
    ASSERT_EQ(cells.size(), 4);
    EXPECT_EQ(cells[0], (QStringList{"WOPAY", "EX2526001", "05-Aug-2024", "1000", "INMAA1", "SB123",
                                     "05-Aug-2024", "0", "1000", "0"}));
    EXPECT_EQ(cells[1],
              (QStringList{"WPAY", "EX.2", "06-Aug-2024", "1740", "", "", "", "18", "1000", "0"}));
}

TEST_F(NoteSections, TemplateCopiesAreWrittenAndReadBack)
{
    const SectionGrid g = notesToRegistered(company(), SalesJune, NoteTypes{});
    const auto cells = notesToRegisteredCells(company(), g.rows);

    const ExportResult csv = exportTemplate(QStringLiteral("cdnr.csv"), cells);
    ASSERT_TRUE(csv.written) << csv.message.toStdString();
    EXPECT_EQ(QFileInfo(csv.path).dir().dirName(), QStringLiteral("Temp"));
    EXPECT_TRUE(QFileInfo(csv.path).fileName().startsWith(
        QStringLiteral("cdnr") + QDate::currentDate().toString(QStringLiteral("ddMMyyyy"))));
    // Read back by heading, as the tool reads it: every line whole.
    const ToolRecords read = readCsvAsTool(csv.path);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.headings.join(QLatin1Char(',')),
              QStringLiteral("GSTIN/UIN of Recipient,Note Number,Note Date,Note Type,Place Of "
                             "Supply,Reverse Charge,Note Supply Type,Note Value,Rate,Taxable "
                             "Value,Cess Amount"));
    EXPECT_EQ(read.dropped, 0);
    ASSERT_EQ(read.rows.size(), 3);
    const QMap<QString, QString> first{{"GSTIN/UIN of Recipient", Registered27},
                                       {"Note Number", "CN5"},
                                       {"Note Date", "12-Jun-2024"},
                                       {"Note Type", "C"},
                                       {"Place Of Supply", "27-Maharashtra"},
                                       {"Reverse Charge", "N"},
                                       {"Note Supply Type", "Regular"},
                                       {"Note Value", "1162.00"},
                                       {"Rate", "5"},
                                       {"Taxable Value", "1000"},
                                       {"Cess Amount", "0"}};
    EXPECT_EQ(read.rows[0], first);

    // A second export in the same second keeps the first copy.
    const QStringList lines = readLines(csv.path);
    const ExportResult again = exportTemplate(QStringLiteral("cdnr.csv"), cells);
    ASSERT_TRUE(again.written);
    EXPECT_NE(again.path, csv.path);
    EXPECT_EQ(readLines(csv.path), lines);

    // The workbook: the tool's sheet name, the summary over rows 1 to 3, and the same rows by
    // heading from row 5, amounts shown with two decimals.
    const ExportResult book = exportTemplate(QStringLiteral("cdnr.xlsx"), cells);
    ASSERT_TRUE(book.written) << book.message.toStdString();
    const WorkbookContents sheet = readWorkbook(book.path);
    ASSERT_TRUE(sheet.ok);
    EXPECT_EQ(sheet.names, QStringList{QStringLiteral("cdnr")});
    EXPECT_EQ(sheet.cell("cdnr", "A1"), QStringLiteral("Summary For CDNR(9B)"));
    EXPECT_EQ(sheet.cell("cdnr", "A2"), QStringLiteral("No. of Recipients"));
    EXPECT_EQ(sheet.cell("cdnr", "A3"), QStringLiteral("2"));
    EXPECT_EQ(sheet.cell("cdnr", "B3"), QStringLiteral("2")); // notes: CN5, DN6
    const ToolRecords sheetRows = readSheetAsTool(sheet, QStringLiteral("cdnr"));
    EXPECT_EQ(sheetRows.headings, read.headings);
    ASSERT_EQ(sheetRows.rows.size(), 3);
    QMap<QString, QString> shown = first;
    shown["Note Value"] = QStringLiteral("1162.00");
    shown["Taxable Value"] = QStringLiteral("1000.00");
    shown["Cess Amount"] = QStringLiteral("0.00");
    EXPECT_EQ(sheetRows.rows[0], shown);
    EXPECT_EQ(sheetRows.rows[2].value("Note Date"), QStringLiteral("13-Jun-2024"));
}

TEST_F(NoteSections, MissingTemplateWritesNothing)
{
    QFile::remove(app.path(QStringLiteral("gst returns/export.xlsx")));
    QDir(app.path(QStringLiteral("Temp"))).removeRecursively();
    const ExportResult r = exportTemplate(QStringLiteral("export.xlsx"), {});
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.message, QStringLiteral("export.xlsx File does not exist at Path: ") +
                             QDir::toNativeSeparators(app.path(QStringLiteral("gst returns"))) +
                             QStringLiteral("\nKindly download new setup of your software"));
    EXPECT_FALSE(QFileInfo::exists(app.path(QStringLiteral("Temp"))));
}

TEST_F(NoteSections, EveryShippedCsvTemplateHasTheToolsHeadingLine)
{
    const QStringList b2cs = readLines(app.path(QStringLiteral("gst returns/b2cs.csv")));
    EXPECT_EQ(b2cs, QStringList{QStringLiteral(
                        "Type,Place Of Supply,Rate,Taxable Value,Cess Amount,E-Commerce GSTIN")});
    const QStringList nill = readLines(app.path(QStringLiteral("gst returns/nill.csv")));
    EXPECT_EQ(nill,
              QStringList{QStringLiteral("Description,Nil Rated Supplies,Exempted(other than nil "
                                         "rated/non GST supply),Non-GST Supplies")});
    for (const TemplateLayout &l : templateLayouts())
        EXPECT_FALSE(readLines(app.path(QStringLiteral("gst returns/") + l.csvName))
                         .value(0)
                         .endsWith(QLatin1Char(',')))
            << l.csvName.toStdString();
}

// Every section places a document by the tax it charged: CGST and SGST in the shop's state
// (27), IGST in the party's, in the windows and the files alike; codes the old state table
// lacks (28, 38, 96) show their names.
TEST_F(ReturnsFixture, ThePlaceFollowsTheTaxCharged)
{
    exec("DELETE FROM Company");
    insert("Company", {{"CompanyName", QStringLiteral("Shop")}, {"StateCode", "27"}});
    const QString registered28 = QStringLiteral("28AAAAA0000A1Z0");
    account(1, Registered07, QStringLiteral("7"));
    account(2, registered28, QStringLiteral("28"));
    account(3, QString(), QStringLiteral("38"));
    account(4, QString(), QStringLiteral("30"));
    account(5, QString(), QStringLiteral("96"));
    exec("UPDATE Account SET PartyType = 'Out of State Consumer' WHERE AccountID IN (3, 4, 5)");
    Line nil = intra(100, 0);
    document({201, "Sale", "S/201", QDate(2024, 6, 1), 1, {}, {}, 1180, {intra(1000, 18)}});
    Doc igst{202, "Sale", "S/202", QDate(2024, 6, 2), 2, {}, {}, 1280, {inter(1000, 18), nil}};
    document(igst);
    document({203, "Sale", "S/203", QDate(2024, 6, 3), 3, {}, {}, 354000, {inter(300000, 18)}});
    document({204, "Sale", "S/204", QDate(2024, 6, 4), 4, {}, {}, 590, {intra(500, 18)}});
    document({205, "Sale", "S/205", QDate(2024, 6, 5), 5, {}, {}, 472, {inter(400, 18)}});
    document({301,
              "Credit.Note",
              "CN/1",
              QDate(2024, 6, 6),
              0,
              Registered07,
              "07",
              118,
              {intra(100, 18)}});
    document({302, "Credit.Note", "CN/2", QDate(2024, 6, 7), 0, {}, "28", 236, {inter(200, 18)}});
    document({303, "Credit.Note", "CN/3", QDate(2024, 6, 8), 0, {}, "30", 59, {intra(50, 18)}});
    document(
        {401, "Advance Receipt", "AR/1", QDate(2024, 6, 9), 0, {}, "07", 1180, {intra(1000, 18)}});
    document(
        {402, "Advance Receipt", "AR/2", QDate(2024, 6, 9), 0, {}, "38", 590, {inter(500, 18)}});
    db::Database &c = company();
    const QString home = QStringLiteral("27-Maharashtra");

    const SectionResult b2b = b2bInvoices(c, SalesJune);
    EXPECT_EQ(column(b2b.grid, 14), (QStringList{home, "28-Andhra Pradesh"}));
    const QVector<QStringList> b2bFile = b2bCells(c, b2b.grid.rows, TemplateKind::Csv);
    ASSERT_EQ(b2bFile.size(), 2);
    EXPECT_EQ(b2bFile[0][4], home);
    EXPECT_EQ(b2bFile[1][4], QStringLiteral("28-Andhra Pradesh"));

    const SectionResult large = b2cLargeInvoices(c, SalesJune);
    EXPECT_EQ(column(large.grid, 3), QStringList{"38-Ladakh"});
    EXPECT_EQ(b2cLargeCells(c, large.grid.rows).value(0).value(3), QStringLiteral("38-Ladakh"));

    // The Goa consumer's CGST bill and the credit note to Goa are supplies in the state: the
    // window nets the note in as the file does.
    const SectionResult small = b2cSmallSupplies(c, SalesJune);
    EXPECT_EQ(column(small.grid, 0), (QStringList{home, "96-Foreign Country"}));
    EXPECT_EQ(column(small.grid, 1), (QStringList{"450", "400"}));
    EXPECT_EQ(small.totals[0].paise, 85000); // "Aggregate Value"
    EXPECT_EQ(small.totals[2].paise, 4050);  // CGST 45 less the note's 4.50
    EXPECT_EQ(b2cSmallCells(c, SalesJune),
              (QVector<QStringList>{{"OE", home, "18", "450", "0", ""},
                                    {"OE", "96-Foreign Country", "18", "400", "0", ""}}));

    const SectionGrid cdnr = notesToRegistered(c, SalesJune, NoteTypes{});
    EXPECT_EQ(column(cdnr, 7), QStringList{home});
    EXPECT_EQ(notesToRegisteredCells(c, cdnr.rows).value(0).value(4), home);
    // The note to Goa is in b2cs: the window lists what the file holds.
    const SectionGrid cdnur = notesToUnregistered(c, SalesJune, NoteTypes{});
    EXPECT_EQ(column(cdnur, 7), QStringList{"28-Andhra Pradesh"});
    const QVector<QStringList> cdnurFile = notesToUnregisteredCells(c, cdnur.rows);
    ASSERT_EQ(cdnurFile.size(), 1);
    EXPECT_EQ(cdnurFile[0][4], QStringLiteral("28-Andhra Pradesh"));

    const SectionResult advances = advanceReceiptsByState(c, SalesJune);
    EXPECT_EQ(column(advances.grid, 0).mid(0, 2), (QStringList{home, "38-Ladakh"}));
    const QVector<QStringList> at = advanceCells(c, SalesJune, AdvanceSection::Received);
    ASSERT_EQ(at.size(), 2);
    EXPECT_EQ(at[0][0], home);
    EXPECT_EQ(at[1][0], QStringLiteral("38-Ladakh"));

    // The nil-rated line of the IGST bill is inter-state; it is in no 3.2 row.
    EXPECT_EQ(nilRatedSupplies(c, SalesJune).rows[0].cells,
              (QStringList{"Interstate Supplies to Registered person", "100", "", ""}));
    const SectionGrid interState = gstr3bInterStateSupplies(c, SalesJune);
    ASSERT_EQ(interState.rows.size(), 4);
    EXPECT_EQ(interState.rows[0].cells.mid(1), (QStringList{"38", "300000.00", "54000.00"}));
    EXPECT_EQ(interState.rows[1].cells.mid(1), (QStringList{"96", "400.00", "72.00"}));
}

// The shop's own state is the first two digits of its GST number, else its state code. A
// shop with neither files a note where its bill goes: a credit note to an unregistered
// customer that charged no integrated tax nets into b2cs with the bills, one that charged it
// stays in cdnur.
TEST_F(ReturnsFixture, TheShopsStateIsItsGstNumbersElseItsStateCode)
{
    account(1, QString(), QStringLiteral("27"));
    document({201, "Sale", "S/201", QDate(2024, 6, 1), 1, {}, {}, 1180, {intra(1000, 18)}});
    document({301, "Credit.Note", "CN/1", QDate(2024, 6, 2), 0, {}, "27", 118, {intra(100, 18)}});
    document({302, "Credit.Note", "CN/2", QDate(2024, 6, 3), 0, {}, "07", 236, {inter(200, 18)}});
    const QString gstin = QStringLiteral("27AAPFC1234D1ZR");
    const struct
    {
        const char *stateCode;
        QString gstNo;
    } shops[] = {{"27", {}}, {"", gstin}, {"07", gstin}, {"", {}}};
    for (const auto &shop : shops) {
        SCOPED_TRACE(std::string(shop.stateCode) + " " + shop.gstNo.toStdString());
        exec("DELETE FROM Company");
        insert("Company", {{"CompanyName", QStringLiteral("Shop")},
                           {"StateCode", QString::fromLatin1(shop.stateCode)},
                           {"GSTNo", shop.gstNo}});
        db::Database &c = company();
        const SectionResult small = b2cSmallSupplies(c, SalesJune);
        EXPECT_EQ(column(small.grid, 0), QStringList{"27-Maharashtra"});
        EXPECT_EQ(column(small.grid, 1), QStringList{"900"});
        EXPECT_EQ(b2cSmallCells(c, SalesJune),
                  (QVector<QStringList>{{"OE", "27-Maharashtra", "18", "900", "0", ""}}));
        const SectionGrid cdnur = notesToUnregistered(c, SalesJune, NoteTypes{});
        EXPECT_EQ(column(cdnur, 1), QStringList{"CN2"});
        EXPECT_EQ(notesToUnregisteredCells(c, cdnur.rows),
                  (QVector<QStringList>{
                      {"B2CL", "CN2", "03-Jun-2024", "C", "07-Delhi", "236", "18", "200", "0"}}));
    }
}
