#include "../masters/XlsxReader.h"
#include "ReturnsFixture.h"
#include "WorkbookSheets.h"
#include "gstreturns/Gstr3Sections.h"

#include "gstreturns/Gstr1MoreSections.h"
#include "gstreturns/Gstr1Workbook.h"
#include "gstreturns/ReturnLookups.h"
#include "gstreturns/Sections.h"
#include "gstreturns/Templates.h"
#include "platform/xlsx/Workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

using namespace gstreturns;

namespace {

const QString Registered27 = QStringLiteral("27ABCDE1234F1Z0");
const Period June{QDate(2024, 6, 1), QDate(2024, 6, 30)};

QVector<qint64> paiseOf(const QVector<TotalBox> &boxes)
{
    QVector<qint64> out;
    for (const TotalBox &b : boxes)
        out << b.paise;
    return out;
}

} // namespace

TEST(Gstr1Uqc, UnitNamesMatchExactly)
{
    const struct
    {
        const char *unit, *code;
    } cases[] = {{"Pcs.", "PCS-PIECES"}, {"Bag", "BAG-BAGS"},     {"Kgs.", "KGS-KILOGRAMS"},
                 {"kgs.", "UNT-UNITS"},  {"Kgs", "UNT-UNITS"},    {"Mtr.", "MTR-METERS"},
                 {"Set", "SET-SETS"},    {"Qntl", "QTL-QUINTAL"}, {"Ton", "TON-TONNES"},
                 {"Unit", "UNT-UNITS"},  {"Units", "UNT-UNITS"},  {"", "UNT-UNITS"},
                 {" Pcs.", "UNT-UNITS"}};
    for (const auto &c : cases)
        EXPECT_EQ(GetUQC(QString::fromUtf8(c.unit)), QString::fromLatin1(c.code)) << c.unit;
}

// June sale bills with several HSN codes, one outside the period, one not under GST, one
// with an apostrophe in its code, one of value 0 and one without additional tax.
class HsnSummary : public ReturnsFixture
{
protected:
    void SetUp() override
    {
        ReturnsFixture::SetUp();
        account(1, Registered27, QStringLiteral("27"));
        account(2, QString(), QStringLiteral("7"));
        auto code = [](Line l, const char *hsn) {
            l.hsn = QString::fromUtf8(hsn);
            return l;
        };
        // The description comes from the code's first line of any type and date.
        Doc d{90, "Credit.Note", "CN/0", QDate(2024, 5, 2), 0, {}, "27", 10, {intra(10, 18)}};
        d.lines[0].hsn = QStringLiteral("9987");
        d.lineExtra = {{"OT4", QStringLiteral("Dry cleaning")}};
        document(d);
        document({101,
                  "Sale",
                  "B/101",
                  QDate(2024, 6, 1),
                  1,
                  {},
                  {},
                  1390,
                  {intra(1000, 18), intra(200, 5)}});
        Line withCess = inter(500, 18);
        withCess.cess = 2.5;
        withCess.hsn = QStringLiteral("9987");
        document({102, "Sale", "B/102", QDate(2024, 6, 2), 2, {}, {}, 592.5, {withCess}});
        document({103, "Sale", "B/103", QDate(2024, 6, 30), 1, {}, {}, 336, {intra(300, 12)}});
        document({104,
                  "Sale",
                  "B/104",
                  QDate(2024, 7, 1),
                  1,
                  {},
                  {},
                  118,
                  {code(intra(100, 18), "9999")}});
        d = {105, "Sale", "B/105", QDate(2024, 6, 5), 1, {}, {}, 118, {intra(100, 18)}};
        d.lineExtra = {{"TaxSystem", QStringLiteral("VAT")}};
        document(d);
        document({106,
                  "Sale",
                  "B/106",
                  QDate(2024, 6, 6),
                  1,
                  {},
                  {},
                  105,
                  {code(intra(100, 5), "99'88")}});
        document({107, "Sale", "B/107", QDate(2024, 6, 7), 1, {}, {}, 0, {code(Line{}, "0000")}});
        d = {108,
             "Sale",
             "B/108",
             QDate(2024, 6, 8),
             1,
             {},
             {},
             118,
             {code(intra(100, 18), "5555")}};
        d.lineExtra = {{"AdditionalTaxAmount", QVariant()}};
        document(d);
        document({109, "Credit.Note", "CN/9", QDate(2024, 6, 9), 1, {}, {}, 118, {intra(100, 18)}});
    }
};

TEST_F(HsnSummary, OneRowPerCodeOfTheGstSalesWithLinesCountedAsSummed)
{
    const SectionGrid g = hsnSummary(company(), June);
    ASSERT_EQ(g.columns.size(), 10);
    EXPECT_EQ(g.columns[3].caption, QStringLiteral("Total Qty"));
    EXPECT_FALSE(g.columns[3].numeric);
    EXPECT_EQ(g.columns[4].format, QStringLiteral("0.00"));
    ASSERT_EQ(g.rows.size(), 5);
    const QStringList rows[] = {
        {"0000", "", "UNT-UNITS", "1", "0", "0", "0", "0", "0", "0"},
        // No additional tax on any line: that cell stays empty, the total adds the others.
        {"5555", "", "UNT-UNITS", "1", "118", "100", "0", "9", "9", ""},
        {"99'88", "", "UNT-UNITS", "1", "105", "100", "0", "2.5", "2.5", "0"},
        {"9987", "Dry cleaning", "UNT-UNITS", "1", "592.5", "500", "90", "0", "0", "2.5"},
        // Two lines of one bill and one of another; the non-GST line and the note are not
        // counted in the quantity or the amounts.
        {"9988", "", "UNT-UNITS", "3", "1726", "1500", "0", "113", "113", "0"},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g.rows[i].cells, rows[i]) << i;
        EXPECT_EQ(g.rows[i].tag, 0);
    }
}

// The tool keys a period's HSN rows by HSN, unit code and rate, and takes the HSN's digits
// only: "99'88" is 9988, and its 5 % line joins the other 9988 line at 5 %.
TEST_F(HsnSummary, TheFileHasOneRowPerHsnUnitAndRate)
{
    const ExportResult r = exportTemplate(QStringLiteral("hsn.csv"), hsnCells(company(), June));
    ASSERT_TRUE(r.written) << r.message.toStdString();
    const ToolRecords read = readCsvAsTool(r.path);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.headings.join(QLatin1Char(',')),
              QStringLiteral("HSN,Description,UQC,Total Quantity,Total Value,Rate,Taxable "
                             "Value,Integrated Tax Amount,Central Tax Amount,State/UT Tax "
                             "Amount,Cess Amount"));
    EXPECT_EQ(read.dropped, 0);
    QVector<QStringList> rows;
    for (const auto &record : read.rows) {
        QStringList cells;
        for (const QString &h : read.headings)
            cells << record.value(h);
        rows << cells;
    }
    // The code of value 0 is left out; a code without cess writes 0.
    const QVector<QStringList> expected = {
        {"5555", "", "UNT-UNITS", "1", "118", "18", "100", "0", "9", "9", "0"},
        {"9988", "", "UNT-UNITS", "2", "315", "5", "300", "0", "7.5", "7.5", "0"},
        {"9987", "Dry cleaning", "UNT-UNITS", "1", "592.5", "18", "500", "90", "0", "0", "2.5"},
        {"9988", "", "UNT-UNITS", "1", "336", "12", "300", "0", "18", "18", "0"},
        {"9988", "", "UNT-UNITS", "1", "1180", "18", "1000", "0", "90", "90", "0"}};
    EXPECT_EQ(rows, expected);
}

// Before May 2021 the tool keys the rows by HSN, description and unit code: one row per
// HSN, its rate written where it has only one.
TEST_F(HsnSummary, BeforeMay2021TheFileHasOneRowPerHsn)
{
    const Period april{QDate(2021, 4, 1), QDate(2021, 4, 30)};
    Line low = intra(100, 5), high = intra(200, 18);
    low.hsn = high.hsn = QStringLiteral("998612");
    Doc d{401, "Sale", "B/401", QDate(2021, 4, 5), 1, {}, {}, 0, {low, high}};
    // The description in the tool's characters, at most 30 of them.
    d.lineExtra = {{"OT4", QStringLiteral("Laundry: wash, fold (per kg) \u2013 express")}};
    document(d);
    Line other = intra(50, 12);
    other.hsn = QStringLiteral("9997");
    document({402, "Sale", "B/402", QDate(2021, 4, 6), 1, {}, {}, 0, {other}});
    const QVector<QStringList> expected = {
        {"9997", "", "UNT-UNITS", "1", "56", "12", "50", "0", "3", "3", "0"},
        {"998612", "Laundry wash fold per kg expre", "UNT-UNITS", "2", "341", "", "300", "0",
         "20.5", "20.5", "0"}};
    QVector<QStringList> rows = hsnCells(company(), april);
    std::sort(rows.begin(), rows.end(),
              [](const QStringList &a, const QStringList &b) { return a[0] > b[0]; });
    EXPECT_EQ(rows, expected);
}

// Documents of June: sales (one on the last day, one in July), notes, a sale return and
// purchases from registered and unregistered dealers.
class DocumentsIssued : public ReturnsFixture
{
protected:
    void SetUp() override
    {
        ReturnsFixture::SetUp();
        insert("PurchaseType",
               {{"PurchaseTypeID", 1}, {"TransactionType", QStringLiteral("Unregistered Dealer")}});
        insert("PurchaseType",
               {{"PurchaseTypeID", 2}, {"TransactionType", QStringLiteral("Registered Dealer")}});
        for (int i = 1; i <= 4; ++i)
            document({100 + i,
                      "Sale",
                      QStringLiteral("GST/24-25/%1").arg(i, 3, 10, QChar('0')),
                      QDate(2024, 6, i == 4 ? 30 : i),
                      0,
                      {},
                      "27",
                      118,
                      {intra(100, 18)}});
        document(
            {105, "Sale", "GST/24-25/005", QDate(2024, 7, 1), 0, {}, "27", 118, {intra(100, 18)}});
        Doc d{201, "Credit.Note", "CN/1", QDate(2024, 6, 8), 0, {}, "27", 59, {intra(50, 18)}};
        document(d);
        // A note without a bill number goes by its voucher number.
        d = {202, "Debit.Note", "DN/1", QDate(2024, 6, 9), 0, {}, "27", 59, {intra(50, 18)}};
        d.voucherExtra = {{"VchNo", QStringLiteral("17")}, {"PurchaseBillNo", QVariant()}};
        document(d);
        document({203, "Sale Return", "SR 1", QDate(2024, 6, 10), 0, {}, "27", 59, {}});
        const int types[] = {2, 1, 2, 1, 2};
        for (int i = 0; i < 5; ++i) {
            d = {301 + i,
                 "Purchase",
                 QStringLiteral("P/%1").arg(i + 1),
                 QDate(2024, 6, 10 + i),
                 0,
                 {},
                 "27",
                 100,
                 {}};
            d.voucherExtra = {{"PurchaseTypeID", types[i]}};
            document(d);
        }
    }
};

TEST_F(DocumentsIssued, OneRowPerKindWithRangeAndCountOfTheSameDocuments)
{
    const SectionGrid g = documentsIssued(company(), June);
    ASSERT_EQ(g.columns.size(), 5);
    ASSERT_EQ(g.rows.size(), 5);
    const QStringList rows[] = {
        {"Credit Note", "CN1", "CN1", "1", "0"},
        {"Debit Note", "17", "17", "1", "0"},
        // Two of the five purchases are from unregistered dealers: their range and count.
        {"Invoices for inward supply from unregistered person", "P2", "P4", "2", "0"},
        {"Invoices for outward supply", "GST2425001", "GST2425004", "4", "0"},
        {"Refund Voucher", "SR1", "SR1", "1", "0"},
    };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(g.rows[i].cells, rows[i]) << i;
    // Net issued = total - cancelled holds for every row.
    for (const GridRow &row : g.rows)
        EXPECT_EQ(row.cells[3].toInt() - row.cells[4].toInt(), row.cells[3].toInt());
    EXPECT_EQ(documentsIssuedCells(g.rows).size(), 5);

    // Registered purchases alone give no purchase row.
    exec("UPDATE Voucher SET PurchaseTypeID = 2 WHERE TransactionType = 'Purchase'");
    EXPECT_EQ(documentsIssued(company(), June).rows.size(), 4);
    EXPECT_TRUE(documentsIssued(company(), {QDate(2024, 8, 1), QDate(2024, 8, 31)}).rows.isEmpty());
}

// Sale ranges run over the GST bill numbers, whatever the order numbers (VchNo) say: two
// bills undone inside the range are cancelled; numbers that start again inside the period
// (a new year's series) make a row of their own.
TEST_F(ReturnsFixture, DocumentsIssuedRunOverTheBillNumbers)
{
    const auto sale = [this](qint64 id, int number, int day) {
        Doc d{id,   "Sale", QString::number(number), QDate(2024, 6, day), 0, {},
              "27", 118,    {intra(100, 18)}};
        // The orders' numbers sort the other way round, and as text.
        d.voucherExtra = {{"VchNo", QStringLiteral("%1").arg(1000 - number)}};
        document(d);
    };
    for (int n = 1; n <= 49; ++n) {
        if (n != 17 && n != 30) // undone
            sale(n, n, 1 + n / 10);
    }
    EXPECT_EQ(documentsIssued(company(), June).rows.value(0).cells,
              (QStringList{"Invoices for outward supply", "1", "49", "49", "2"}));
    // A bill of another tax system is not of the GST numbering: it neither fills 17 nor
    // stretches the run.
    for (const int number : {17, 60}) {
        Doc d{200 + number, "Sale", QString::number(number), QDate(2024, 6, 9), 0, {},
              "27",         118,    {intra(100, 18)}};
        d.voucherExtra = {{"TaxSystem", QStringLiteral("VAT")}};
        document(d);
    }
    EXPECT_EQ(documentsIssued(company(), June).rows.value(0).cells,
              (QStringList{"Invoices for outward supply", "1", "49", "49", "2"}));
    exec("DELETE FROM VAT WHERE VoucherID > 200");
    exec("DELETE FROM Voucher WHERE VoucherID > 200");
    // The same numbers again from the 20th: a second run.
    sale(101, 1, 20);
    sale(102, 2, 21);
    sale(103, 4, 22);
    const SectionGrid g = documentsIssued(company(), June);
    ASSERT_EQ(g.rows.size(), 2);
    EXPECT_EQ(g.rows[1].cells, (QStringList{"Invoices for outward supply", "1", "4", "4", "1"}));
    EXPECT_EQ(documentsIssuedCells(g.rows).size(), 2);
}

// The run a bill's number was drawn in, as the delivery stores it: the restart date when the
// bill is dated on or after it, else none.
static QVariantMap numberedFrom(const QDate &date, const QDate &restart)
{
    return {{QStringLiteral("NumberedFrom"), date >= restart ? QVariant(restart) : QVariant()}};
}

// A number that a bill of another period of the same year carries was issued there, not
// cancelled here: a bill dated back after a later one splits June's run and July's. Numbers
// of another financial year, or from before the day the numbers started again, split nothing.
// Numbers of a series ("GST/24-25/0003") are looked up by the series and the number as plain
// ones are.
TEST_F(ReturnsFixture, DocumentsIssuedSplitRunsAtNumbersIssuedInOtherPeriods)
{
    exec("UPDATE Options SET ON11 = 1, OD1 = ?", {QDate(2024, 5, 16)});
    for (const QString &series : {QString(), QStringLiteral("GST/24-25/")}) {
        SCOPED_TRACE(series.toStdString());
        exec("DELETE FROM VAT");
        exec("DELETE FROM Voucher");
        const auto number = [&series](int n) {
            return series.isEmpty() ? QString::number(n)
                                    : series + QStringLiteral("%1").arg(n, 4, 10, QChar('0'));
        };
        const auto sale = [&](qint64 id, int n, const QDate &date) {
            Doc d{id, "Sale", number(n), date, 0, {}, "27", 118, {intra(100, 18)}};
            d.voucherExtra = numberedFrom(date, QDate(2024, 5, 16));
            document(d);
        };
        // In the order made: 7 of the year before, 7 before the restart, then 1 and 2 in June,
        // 3 on 1 July, 4 dated back to 30 June, 5, 6 and 8 in July (7 undone).
        sale(1, 7, QDate(2024, 3, 20));
        sale(2, 7, QDate(2024, 5, 10));
        sale(3, 1, QDate(2024, 6, 3));
        sale(4, 2, QDate(2024, 6, 5));
        sale(5, 3, QDate(2024, 7, 1));
        sale(6, 4, QDate(2024, 6, 30));
        sale(7, 5, QDate(2024, 7, 2));
        sale(8, 6, QDate(2024, 7, 3));
        sale(9, 8, QDate(2024, 7, 5));
        const auto rows = [this](const Period &p) {
            QVector<QStringList> out;
            for (const GridRow &r : documentsIssued(company(), p).rows)
                out << r.cells.mid(1);
            return out;
        };
        const auto shown = [&](int n) { return StripSpecialChars(number(n)); };
        EXPECT_EQ(rows(June), (QVector<QStringList>{{shown(1), shown(2), "2", "0"},
                                                    {shown(4), shown(4), "1", "0"}}));
        EXPECT_EQ(
            rows({QDate(2024, 7, 1), QDate(2024, 7, 31)}),
            (QVector<QStringList>{{shown(3), shown(3), "1", "0"}, {shown(5), shown(8), "4", "1"}}));
        // Both months at once: one run, 7 cancelled.
        EXPECT_EQ(rows({QDate(2024, 6, 1), QDate(2024, 7, 31)}),
                  (QVector<QStringList>{{shown(1), shown(8), "8", "1"}}));
    }
}

// Bill numbers started again on 16 June. A bill is in the run it was numbered in: one dated
// back to the 15th after the restart (numbered after the highest of all) goes on with the
// numbers before it, and neither run counts the other's numbers cancelled.
TEST_F(ReturnsFixture, DocumentsIssuedKeepEachSideOfARestartApart)
{
    exec("UPDATE Options SET ON11 = 1, OD1 = ?", {QDate(2024, 6, 16)});
    qint64 id = 0;
    const auto sale = [&](int number, const QDate &date) {
        Doc d{++id, "Sale", QString::number(number), date, 0, {}, "27", 118, {intra(100, 18)}};
        d.voucherExtra = numberedFrom(date, QDate(2024, 6, 16));
        document(d);
    };
    for (int n = 1; n <= 26; ++n) {
        if (n != 9 && n != 20) // undone
            sale(n, QDate(2024, 6, 1 + n / 2));
    }
    for (int n = 1; n <= 23; ++n)
        sale(n, QDate(2024, 6, 16 + n / 2));
    sale(27, QDate(2024, 6, 15));
    QVector<QStringList> rows;
    for (const GridRow &r : documentsIssued(company(), June).rows)
        rows << r.cells.mid(1);
    EXPECT_EQ(rows, (QVector<QStringList>{{"1", "27", "27", "2"}, {"1", "23", "23", "0"}}));
}

// Debit and credit notes with their vouchers, a sale return that neither section lists.
class NoteDetails : public ReturnsFixture
{
protected:
    void SetUp() override
    {
        ReturnsFixture::SetUp();
        Doc d{202,
              "Debit.Note",
              "DN-1",
              QDate(2024, 6, 10),
              0,
              {},
              "27",
              1115,
              {intra(500, 5), intra(500, 18)}};
        d.voucherExtra = {{"OriginalInvoiceNo", QStringLiteral("INV/9")},
                          {"OriginalInvoiceDate", QStringLiteral("15/05/2024")}};
        document(d);
        Line cess = inter(500, 18);
        cess.cess = 0.125; // counts as 0.12
        document({209, "Debit.Note", "DN-2", QDate(2024, 6, 30), 0, {}, "7", 590.125, {cess}});
        document({201,
                  "Credit.Note",
                  "CN/1",
                  QDate(2024, 6, 1),
                  0,
                  {},
                  "27",
                  1234.5,
                  {intra(1046.19, 18)}});
        document(
            {203, "Sale Return", "SR/1", QDate(2024, 6, 11), 0, {}, "27", 59, {intra(50, 18)}});
        document({210, "Debit.Note", "DN-3", QDate(2024, 7, 1), 0, {}, "27", 59, {intra(50, 18)}});
    }
};

TEST_F(NoteDetails, DebitNotesListEveryLineAndCountEachNoteOnce)
{
    const SectionResult r = noteDetails(company(), June, NoteSection::Debit);
    ASSERT_EQ(r.grid.columns.size(), 13);
    EXPECT_EQ(r.grid.columns[0].caption, QStringLiteral("Dr. Note No."));
    EXPECT_EQ(r.grid.columns[3].caption, QStringLiteral("Origonal Invoice Date"));
    ASSERT_EQ(r.grid.rows.size(), 3);
    EXPECT_EQ(r.grid.rows[0].cells,
              (QStringList{"DN-1", "10-06-2024", "INV/9", "15/05/2024", "1,115.00", "0", "0", "2.5",
                           "12.5", "2.5", "12.5", "0", "0"}));
    EXPECT_EQ(r.grid.rows[1].cells.mid(0, 5), r.grid.rows[0].cells.mid(0, 5));
    EXPECT_EQ(r.grid.rows[1].cells[8], QStringLiteral("45"));
    EXPECT_EQ(r.grid.rows[2].cells, (QStringList{"DN-2", "30-06-2024", "", "", "590.12", "18", "90",
                                                 "0", "0", "0", "0", "0", "0.125"}));
    EXPECT_EQ(r.grid.rows[2].tag, 209);
    ASSERT_EQ(r.totals.size(), 7);
    EXPECT_EQ(r.totals[0].caption, QStringLiteral("Total Bills Amount"));
    // 1115 once for two lines, 590.125 to the even paisa; tax = 90 + 57.5 + 57.5 + 0.12.
    EXPECT_EQ(paiseOf(r.totals), (QVector<qint64>{170512, 150000, 9000, 5750, 5750, 12, 20512}));
}

TEST_F(NoteDetails, CreditNotesAreTheirOwnSection)
{
    const SectionResult r = noteDetails(company(), June, NoteSection::Credit);
    EXPECT_EQ(r.grid.columns[0].caption, QStringLiteral("Cr. Note No."));
    ASSERT_EQ(r.grid.rows.size(), 1);
    // The note's value is that of its lines (1046.19 + 94.16 + 94.16), not its voucher's
    // stored total (1234.50).
    EXPECT_EQ(r.grid.rows[0].cells.mid(0, 5),
              (QStringList{"CN/1", "01-06-2024", "", "", "1,234.51"}));
    EXPECT_EQ(r.totals[0].paise, 123451);
    EXPECT_TRUE(noteDetails(company(), {QDate(2024, 8, 1), QDate(2024, 8, 31)}, NoteSection::Credit)
                    .grid.rows.isEmpty());
}

// Advances received by state and rate, and sales whose voucher carries a booklet number.
class Advances : public ReturnsFixture
{
protected:
    void SetUp() override
    {
        ReturnsFixture::SetUp();
        Line a = intra(1000, 18);
        a.cess = 10;
        Line b = inter(1000, 18);
        b.cess = 5;
        const Doc receipts[] = {
            {501, "Advance Receipt", "AR1", QDate(2024, 6, 3), 0, {}, "27", 1190, {a}},
            {502, "Advance Receipt", "AR2", QDate(2024, 6, 4), 0, {}, "27", 560, {intra(500, 12)}},
            {503, "Advance Receipt", "AR3", QDate(2024, 6, 5), 0, {}, "7", 2360, {inter(2000, 18)}},
            {504, "Advance Receipt", "AR4", QDate(2024, 6, 30), 0, {}, "07", 1185, {b}},
            {505, "Advance Receipt", "AR5", QDate(2024, 7, 1), 0, {}, "27", 118, {intra(100, 18)}},
            {506, "Advance Receipt", "AR6", QDate(2024, 6, 6), 0, {}, "33", 0, {intra(0, 5)}},
        };
        for (const Doc &d : receipts)
            document(d);
        Doc s{601, "Sale", "B/601", QDate(2024, 6, 15), 0, {}, "27", 1180, {intra(1000, 18)}};
        s.voucherExtra = {{"BookletNo", QStringLiteral("ADV-1")}};
        document(s);
        s = {602, "Sale", "B/602", QDate(2024, 6, 16), 0, {}, "27", 118, {intra(100, 18)}};
        s.voucherExtra = {{"BookletNo", QString()}};
        document(s);
        document({603, "Sale", "B/603", QDate(2024, 6, 17), 0, {}, "27", 118, {intra(100, 18)}});
    }
};

TEST_F(Advances, ReceiptsByPlaceOfSupplyAndExportedRate)
{
    const SectionResult r = advanceReceiptsByState(company(), June);
    ASSERT_EQ(r.grid.columns.size(), 4);
    EXPECT_EQ(r.grid.columns[2].caption, QStringLiteral("Advance Received"));
    ASSERT_EQ(r.grid.rows.size(), 4);
    // "7" and "07" are one place; intra-state advances keep their rate (CGST + SGST).
    EXPECT_EQ(r.grid.rows[0].cells, (QStringList{"07-Delhi", "18", "3000", "5"}));
    // The advance of 0 charged CGST and SGST: it is placed in the shop's own state.
    EXPECT_EQ(r.grid.rows[1].cells, (QStringList{"27-Maharashtra", "5", "0", "0"}));
    EXPECT_EQ(r.grid.rows[2].cells, (QStringList{"27-Maharashtra", "12", "500", "0"}));
    EXPECT_EQ(r.grid.rows[3].cells, (QStringList{"27-Maharashtra", "18", "1000", "10"}));
    EXPECT_EQ(paiseOf(r.totals), (QVector<qint64>{450000, 1500}));
    // The file: the advance of 0 is left out, the cess written as 0 where there is none.
    const QVector<QStringList> expected = {{"07-Delhi", "18", "3000", "5"},
                                           {"27-Maharashtra", "12", "500", "0"},
                                           {"27-Maharashtra", "18", "1000", "10"}};
    EXPECT_EQ(advanceCells(company(), June, AdvanceSection::Received), expected);
}

TEST_F(Advances, DetailShapesListEveryLine)
{
    const SectionResult r = advanceReceipts(company(), June);
    ASSERT_EQ(r.grid.rows.size(), 5);
    EXPECT_EQ(r.grid.rows[0].cells,
              (QStringList{"", "27", "9988", "1000", "0", "0", "9", "90", "9", "90", "0", "10"}));
    EXPECT_EQ(r.grid.rows[0].tag, 501);
    EXPECT_EQ(r.grid.rows[2].cells[1], QStringLiteral("7"));
    EXPECT_EQ(paiseOf(r.totals), (QVector<qint64>{450000, 54000, 12000, 12000, 1500, 79500}));

    const SectionResult paid = advanceTaxPaid(company(), June);
    ASSERT_EQ(paid.grid.rows.size(), 1);
    EXPECT_EQ(paid.grid.rows[0].cells,
              (QStringList{"B/601", "ADV-1", "0", "0", "9", "90", "9", "90", "0", "0"}));
    EXPECT_EQ(paiseOf(paid.totals), (QVector<qint64>{0, 9000, 9000, 0, 18000}));
}

TEST_F(Advances, TaxAlreadyPaidTakesSalesWithABookletNumber)
{
    const SectionGrid g = advanceTaxPaidByState(company(), June);
    ASSERT_EQ(g.rows.size(), 1);
    EXPECT_EQ(g.rows[0].cells, (QStringList{"27-Maharashtra", "18", "1000", "0"}));
    EXPECT_EQ(advanceCells(company(), June, AdvanceSection::TaxPaid),
              QVector<QStringList>{(QStringList{"27-Maharashtra", "18", "1000", "0"})});
    EXPECT_TRUE(
        advanceTaxPaidByState(company(), {QDate(2024, 7, 1), QDate(2024, 7, 31)}).rows.isEmpty());
}

TEST_F(ReturnsFixture, NilRatedAndExemptSalesByRegionAndRegistration)
{
    account(1, Registered27, QStringLiteral("27"));
    Doc d{701, "Sale", "B/701", QDate(2024, 6, 3), 0, {}, "27", 300, {intra(300, 0)}};
    d.lineExtra = {{"ZeroTaxType", QStringLiteral("Zero Rated")}};
    document(d);
    // Written as central, but the bill charged no IGST: a supply inside the state.
    d = {702, "Sale", "B/702", QDate(2024, 6, 4), 1, {}, {}, 200, {intra(200, 0)}};
    d.lineExtra = {{"ZeroTaxType", QStringLiteral("Exempt")},
                   {"Region", QStringLiteral("Central")}};
    document(d);
    d = {703, "Sale", "B/703", QDate(2024, 6, 5), 0, {}, "27", 50, {intra(50, 0)}};
    d.lineExtra = {{"ZeroTaxType", QStringLiteral("Zero Rated")}};
    document(d);
    // A sale under another tax system counts too.
    d = {705, "Sale", "V/705", QDate(2024, 6, 7), 0, {}, "27", 25, {intra(25, 0)}};
    d.lineExtra = {{"ZeroTaxType", QStringLiteral("Exempt")}, {"TaxSystem", QStringLiteral("VAT")}};
    document(d);
    // An export, zero rated, is reported with the exports only.
    insert("SaleType", {{"SaleTypeID", 6},
                        {"Region", QStringLiteral("Central")},
                        {"TypeOfCentralTransaction", QStringLiteral("Export")}});
    d = {704, "Sale", "EX/1", QDate(2024, 6, 6), 0, {}, "97", 900, {inter(900, 0)}};
    d.lineExtra = {{"ZeroTaxType", QStringLiteral("Zero Rated")},
                   {"SaleTypeID", 6},
                   {"Region", QStringLiteral("Central")}};
    document(d);
    const SectionGrid g = nilRatedSupplies(company(), June);
    EXPECT_EQ(g.rows[2].cells, (QStringList{"Interstate Supplies to Consumers", "", "", ""}));
    // The files' rows: the four kinds under the tool's descriptions, 0 for no amount.
    const QVector<QStringList> rows = nilRatedCells(g.rows);
    const QVector<QStringList> expected = {
        {"Inter-State supplies to registered persons", "0", "0", "0"},
        {"Intra-State supplies to registered persons", "0", "200", "0"},
        {"Inter-State supplies to unregistered persons", "0", "0", "0"},
        {"Intra-State supplies to unregistered persons", "350", "25", "0"}};
    EXPECT_EQ(rows, expected);
}

// A period with a document of every section, written into the complete workbook and read
// back sheet by sheet.
class CompleteWorkbook : public ReturnsFixture
{
protected:
    void SetUp() override
    {
        ReturnsFixture::SetUp();
        exec("DELETE FROM Company");
        insert("Company", {{"CompanyName", QStringLiteral("Shop")}, {"StateCode", "27"}});
        account(1, Registered27, QStringLiteral("27"));
        account(2, QString(), QStringLiteral("7"));
        account(3, QString(), QStringLiteral("27"));
        insert("SaleType", {{"SaleTypeID", 6},
                            {"Region", QStringLiteral("Central")},
                            {"TypeOfCentralTransaction", QStringLiteral("Export")}});
        insert("PurchaseType",
               {{"PurchaseTypeID", 1}, {"TransactionType", QStringLiteral("Unregistered Dealer")}});
        document({101,
                  "Sale",
                  "GST/24-25/0101",
                  QDate(2024, 6, 1),
                  1,
                  {},
                  {},
                  1390,
                  {intra(1000, 18), intra(200, 5)}});
        document({102,
                  "Sale",
                  "GST/24-25/0102",
                  QDate(2024, 6, 2),
                  2,
                  {},
                  {},
                  354000,
                  {inter(300000, 18)}});
        document(
            {103, "Sale", "GST/24-25/0103", QDate(2024, 6, 3), 3, {}, {}, 1180, {intra(1000, 18)}});
        // A consumer group of value 0 is not written.
        document({104, "Sale", "GST/24-25/0104", QDate(2024, 6, 4), 2, {}, {}, 0, {Line{}}});
        Doc d{201,
              "Credit.Note",
              "CN/5",
              QDate(2024, 6, 12),
              0,
              Registered27,
              "27",
              1162,
              {intra(1000, 5), intra(100, 12)}};
        document(d);
        d = {202, "Credit.Note", "CN/6", QDate(2024, 6, 13), 0, {}, "27", 118, {intra(100, 18)}};
        document(d);
        d = {203, "Debit.Note", "DN/7", QDate(2024, 6, 14), 0, {}, "27", 118, {intra(100, 18)}};
        d.voucherExtra = {{"OriginalInvoiceNo", QStringLiteral("INV/2")}};
        document(d);
        // To another state: the tool takes it in cdnur.
        document(
            {204, "Credit.Note", "CN/8", QDate(2024, 6, 15), 0, {}, "29", 118, {inter(100, 18)}});
        d = {301, "Sale", "EX/1", QDate(2024, 6, 20), 0, {}, "97", 1000, {inter(1000, 0)}};
        d.voucherExtra = {{"Station", QStringLiteral("INMAA1")}, {"GRRRNo", QStringLiteral("SB1")}};
        d.lineExtra = {{"SaleTypeID", 6}};
        document(d);
        document({501,
                  "Advance Receipt",
                  "AR1",
                  QDate(2024, 6, 5),
                  0,
                  {},
                  "7",
                  2360,
                  {inter(2000, 18)}});
        d = {601, "Sale", "GST/24-25/0601", QDate(2024, 6, 15), 3, {}, {}, 118, {intra(100, 18)}};
        d.voucherExtra = {{"BookletNo", QStringLiteral("ADV-1")}};
        document(d);
        d = {701, "Sale", "GST/24-25/0701", QDate(2024, 6, 16), 3, {}, {}, 300, {intra(300, 0)}};
        d.lineExtra = {{"ZeroTaxType", QStringLiteral("Zero Rated")}};
        document(d);
        d = {801, "Purchase", "P/1", QDate(2024, 6, 18), 0, {}, "27", 100, {}};
        d.voucherExtra = {{"PurchaseTypeID", 1}};
        document(d);
        // Outside the period.
        document(
            {901, "Sale", "GST/24-25/0901", QDate(2024, 7, 1), 1, {}, {}, 1180, {intra(1000, 18)}});
    }
};

TEST_F(CompleteWorkbook, EverySheetIsReadBackWithItsHeadingsAndRowsFromRow5)
{
    exec("PRAGMA cache_size = -1000"); // smaller than the file, so the build enlarges it
    const QVariant cacheBefore = company().scalar(QStringLiteral("PRAGMA cache_size"));
    const ExportResult r = writeCompleteGstr1(company(), June);
    ASSERT_TRUE(r.written) << r.message.toStdString();
    // The larger page cache of the build is given back.
    EXPECT_EQ(company().scalar(QStringLiteral("PRAGMA cache_size")), cacheBefore);
    EXPECT_EQ(QFileInfo(r.path).dir().dirName(), QStringLiteral("Temp"));
    EXPECT_TRUE(QFileInfo(r.path).fileName().startsWith(QStringLiteral("Complete_GSTR1")));
    EXPECT_TRUE(r.path.endsWith(QStringLiteral(".xlsx")));
    const WorkbookContents book = readWorkbook(r.path);
    ASSERT_TRUE(book.ok);
    EXPECT_EQ(book.names, (QStringList{"b2b", "b2cl", "b2cs", "cdnr", "cdnur", "exp", "at", "atadj",
                                       "exemp", "hsn", "docs"}));

    const struct
    {
        const char *sheet, *title, *a4;
    } headings[] = {
        {"b2b", "Summary For B2B(4)", "GSTIN/UIN of Recipient"},
        {"b2cl", "Summary For B2CL(5)", "Invoice Number"},
        {"b2cs", "Summary For B2CS(7)", "Type"},
        {"cdnr", "Summary For CDNR(9B)", "GSTIN/UIN of Recipient"},
        {"cdnur", "Summary For CDNUR(9B)", "UR Type"},
        {"exp", "Summary For EXP(6)", "Export Type"},
        {"at", "Summary For Advance Received (11B)", "Place Of Supply"},
        {"atadj", "Summary For Advance Adjusted (11B)", "Place Of Supply"},
        {"exemp", "Summary For Nil rated, exempted and non GST outward supplies (8)",
         "Description"},
        {"hsn", "Summary For HSN(12)", "HSN"},
        {"docs", "Summary of documents issued during the tax period (13)", "Nature of Document"},
    };
    for (const auto &h : headings) {
        const QString s = QString::fromLatin1(h.sheet);
        EXPECT_EQ(book.cell(s, "A1"), QString::fromLatin1(h.title)) << h.sheet;
        EXPECT_EQ(book.cell(s, "A4"), QString::fromLatin1(h.a4)) << h.sheet;
    }
    // Every sheet read back by heading, as the tool reads it: the heading line of its CSV
    // file in row 4, one row per key from row 5, amounts shown with two decimals.
    const auto records = [&](const char *sheet) {
        const ToolRecords read = readSheetAsTool(book, QString::fromLatin1(sheet));
        const TemplateLayout *layout = nullptr;
        for (const TemplateLayout &l : templateLayouts()) {
            if (l.sheet == QLatin1String(sheet))
                layout = &l;
        }
        EXPECT_TRUE(layout && read.headings == layout->headings) << sheet;
        QVector<QStringList> rows;
        for (const auto &record : read.rows) {
            QStringList cells;
            for (const QString &h : read.headings)
                cells << record.value(h);
            rows << cells;
        }
        return rows;
    };
    const QVector<QStringList> b2b = {{Registered27, "GST24250101", "01-Jun-2024", "1390.00",
                                       "27-Maharashtra", "N", "Regular", "", "5", "200.00", "0.00"},
                                      {Registered27, "GST24250101", "01-Jun-2024", "1390.00",
                                       "27-Maharashtra", "N", "Regular", "", "18", "1000.00",
                                       "0.00"}};
    EXPECT_EQ(records("b2b"), b2b);
    EXPECT_EQ(book.cell("b2b", "D3"), QStringLiteral("1390")); // the value counted once
    EXPECT_EQ(records("b2cl"),
              QVector<QStringList>{(QStringList{"GST24250102", "02-Jun-2024", "354000.00",
                                                "07-Delhi", "18", "300000.00", "0.00", ""})});
    // b2cs: the export is in exp only and the nil-rated sale in exemp only; the notes to
    // unregistered parties in the shop's state are here (the credit note taken off, the debit
    // note added); the group of value 0 is left out.
    const QVector<QStringList> b2cs = {{"OE", "27-Maharashtra", "18", "1100.00", "0.00", ""}};
    EXPECT_EQ(records("b2cs"), b2cs);
    // cdnr: both rates of CN/5 under its own number.
    const QVector<QStringList> cdnr = {{Registered27, "CN5", "12-Jun-2024", "C", "27-Maharashtra",
                                        "N", "Regular", "1162.00", "5", "1000.00", "0.00"},
                                       {Registered27, "CN5", "12-Jun-2024", "C", "27-Maharashtra",
                                        "N", "Regular", "1162.00", "12", "100.00", "0.00"}};
    EXPECT_EQ(records("cdnr"), cdnr);
    EXPECT_EQ(records("cdnur"),
              QVector<QStringList>{(QStringList{"B2CL", "CN8", "15-Jun-2024", "C", "29-Karnataka",
                                                "118.00", "18", "100.00", "0.00"})});
    EXPECT_EQ(records("exp"),
              QVector<QStringList>{(QStringList{"WOPAY", "EX1", "20-Jun-2024", "1000.00", "INMAA1",
                                                "SB1", "20-Jun-2024", "0", "1000.00", "0.00"})});
    EXPECT_EQ(records("at"),
              QVector<QStringList>{(QStringList{"07-Delhi", "18", "2000.00", "0.00"})});
    EXPECT_EQ(records("atadj"),
              QVector<QStringList>{(QStringList{"27-Maharashtra", "18", "100.00", "0.00"})});
    const QVector<QStringList> exemp = {
        {"Inter-State supplies to registered persons", "0.00", "0.00", "0.00"},
        {"Intra-State supplies to registered persons", "0.00", "0.00", "0.00"},
        {"Inter-State supplies to unregistered persons", "0.00", "0.00", "0.00"},
        {"Intra-State supplies to unregistered persons", "300.00", "0.00", "0.00"}};
    EXPECT_EQ(records("exemp"), exemp);
    const QVector<QStringList> hsn = {
        {"9988", "", "UNT-UNITS", "3", "1300.00", "0", "1300.00", "0.00", "0.00", "0.00", "0.00"},
        {"9988", "", "UNT-UNITS", "1", "210.00", "5", "200.00", "0.00", "5.00", "5.00", "0.00"},
        {"9988", "", "UNT-UNITS", "4", "356478.00", "18", "302100.00", "54000.00", "189.00",
         "189.00", "0.00"}};
    EXPECT_EQ(records("hsn"), hsn);
    // Ranges by number, one per series: the numbers of a range no document carries are the
    // cancelled ones (CN/6 or CN/7; 0102 to 0701 here are far apart).
    const QVector<QStringList> docs = {
        {"Credit Note", "CN5", "CN8", "4", "1"},
        {"Debit Note", "DN7", "DN7", "1", "0"},
        {"Invoices for inward supply from unregistered person", "P1", "P1", "1", "0"},
        {"Invoices for outward supply", "GST24250101", "GST24250701", "601", "595"},
        {"Invoices for outward supply", "EX1", "EX1", "1", "0"}};
    EXPECT_EQ(records("docs"), docs);
    EXPECT_EQ(book.cell("docs", "D3"), QStringLiteral("608"));
}

TEST_F(CompleteWorkbook, AnEmptyPeriodWritesHeadingsAndTheFixedRowsOnly)
{
    const ExportResult r = writeCompleteGstr1(company(), {QDate(2024, 9, 1), QDate(2024, 9, 30)});
    ASSERT_TRUE(r.written);
    const WorkbookContents book = readWorkbook(r.path);
    ASSERT_TRUE(book.ok);
    for (const QString &sheet : book.names) {
        if (sheet == QLatin1String("exemp"))
            continue;
        EXPECT_TRUE(book.cell(sheet, "A5").isEmpty()) << sheet.toStdString();
    }
    EXPECT_EQ(book.cell("exemp", "A8"),
              QStringLiteral("Intra-State supplies to unregistered persons"));
    EXPECT_EQ(book.shown.value("exemp").value("B8"), QStringLiteral("0.00"));
}

TEST_F(CompleteWorkbook, MissingTemplateWritesNothing)
{
    QFile::remove(app.path(QStringLiteral("gst returns/Complete_GSTR1.xlsx")));
    QDir(app.path(QStringLiteral("Temp"))).removeRecursively();
    const ExportResult r = writeCompleteGstr1(company(), June);
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.message, QStringLiteral("Complete_GSTR1.xlsx File does not exist at Path: ") +
                             QDir::toNativeSeparators(app.path(QStringLiteral("gst returns"))) +
                             QStringLiteral("\nKindly download new setup of your software"));
    EXPECT_FALSE(QFileInfo::exists(app.path(QStringLiteral("Temp"))));
}

// A section that fails after the first sheets went to the writer: the failure reaches the
// caller, the sheets written so far are dropped and no file is left in "Temp".
TEST_F(CompleteWorkbook, ADatabaseFailureMidwayLeavesNoFile)
{
    exec("DROP TABLE PurchaseType"); // read by the notes sections, after b2b, b2cl and b2cs
    const QDir temp(app.path(QStringLiteral("Temp")));
    const QStringList before = temp.entryList(QDir::Files);
    EXPECT_THROW(writeCompleteGstr1(company(), June), db::DbError);
    EXPECT_EQ(temp.entryList(QDir::Files), before);
}

TEST_F(CompleteWorkbook, TheShippedTemplateHoldsTheElevenSheetsWithHeadings)
{
    const WorkbookContents book =
        readWorkbook(app.path(QStringLiteral("gst returns/Complete_GSTR1.xlsx")));
    ASSERT_TRUE(book.ok);
    EXPECT_EQ(book.names.size(), 11);
    EXPECT_EQ(book.cell("hsn", "A1"), QStringLiteral("Summary For HSN(12)"));
    EXPECT_EQ(book.cell("exemp", "C4"),
              QStringLiteral("Exempted(other than nil rated/non GST supply)"));
    EXPECT_EQ(book.cell("docs", "E4"), QStringLiteral("Cancelled"));
    EXPECT_TRUE(book.cell("b2b", "A5").isEmpty());
}

TEST(RowByRowWorkbook, KeepsEveryCellAndRefusesARowAboveTheCurrentOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.xlsx"));
    xlsx::Workbook book(path, xlsx::Workbook::Order::RowByRow);
    xlsx::Sheet &sheet = book.addSheet(QStringLiteral("b2b"));
    sheet.setText(0, 1, QStringLiteral("साड़ी \"Silk\" 100% <b>"));
    sheet.setText(0, 0, QStringLiteral("O'Brien")); // a row's cells in any order
    sheet.setNumber(2, 0, 1162.5);
    EXPECT_THROW(sheet.setText(1, 0, QStringLiteral("late")), xlsx::Error);
    sheet.setText(3, 2, QStringLiteral(" spaced "));
    book.save();
    const WorkbookContents read = readWorkbook(path);
    ASSERT_TRUE(read.ok);
    const QMap<QString, QString> expected{
        {QStringLiteral("A1"), QStringLiteral("O'Brien")},
        {QStringLiteral("B1"), QStringLiteral("साड़ी \"Silk\" 100% <b>")},
        {QStringLiteral("A3"), QStringLiteral("1162.5")},
        {QStringLiteral("C4"), QStringLiteral(" spaced ")}};
    EXPECT_EQ(read.sheets.value(QStringLiteral("b2b")), expected);
}

// A sheet of many rows is deflated piece by piece while its later rows are written: every row
// reads back, and so does the sheet after it.
TEST(RowByRowWorkbook, ALongSheetKeepsEveryRow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.xlsx"));
    xlsx::Workbook book(path, xlsx::Workbook::Order::RowByRow);
    xlsx::Sheet &sheet = book.addSheet(QStringLiteral("b2b"));
    const int rows = 40000;
    for (int r = 0; r < rows; ++r) {
        sheet.setNumber(r, 0, r + 0.5);
        sheet.setText(r, 1, QStringLiteral("बिल %1 & <b>").arg(r));
    }
    book.addSheet(QStringLiteral("docs")).setText(0, 0, QStringLiteral("after"));
    book.save();
    const WorkbookContents read = readWorkbook(path);
    ASSERT_TRUE(read.ok);
    const QMap<QString, QString> cells = read.sheets.value(QStringLiteral("b2b"));
    EXPECT_EQ(cells.size(), 2 * rows);
    for (int r = 0; r < rows; ++r) {
        const QString row = QString::number(r + 1);
        ASSERT_EQ(cells.value(QStringLiteral("A") + row), QString::number(r + 0.5)) << r;
        ASSERT_EQ(cells.value(QStringLiteral("B") + row), QStringLiteral("बिल %1 & <b>").arg(r));
    }
    EXPECT_EQ(read.cell(QStringLiteral("docs"), QStringLiteral("A1")), QStringLiteral("after"));
}

TEST(RowByRowWorkbook, WritesNumbersTextsAndSheetNamesAsExcelReadsThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("streamed.xlsx"));
    xlsx::Workbook book(path, xlsx::Workbook::Order::RowByRow);
    xlsx::Sheet &first = book.addSheet(QStringLiteral("b2b"));
    first.setNumber(0, 0, 300000);
    first.setNumber(0, 1, 0.05);
    first.setNumber(0, 2, 1e20);
    first.setNumber(0, 3, 0.1 + 0.2); // every digit that reads back as the same number
    first.setText(1, 0,
                  QStringLiteral("a\x01"
                                 "b"));
    first.setText(1, 1, QStringLiteral("tab\tand\nline"));
    first.setText(1, 2, QStringLiteral("first"));
    first.setText(1, 2, QStringLiteral("second")); // the later value of a cell stands
    first.setText(1, 3, QStringLiteral("🙂 & <x> \"q\""));
    first.setText(2, 27, QStringLiteral("AB"));
    EXPECT_THROW(first.setNumber(3, 0, std::nan("")), xlsx::Error);
    EXPECT_THROW(first.setText(3, 0, QString(32768, QLatin1Char('x'))), xlsx::Error);
    for (const QString &refused : {QStringLiteral("B2B"), QStringLiteral("a/b"),
                                   QStringLiteral("'quoted'"), QString(32, QLatin1Char('n'))})
        EXPECT_THROW(book.addSheet(refused), xlsx::Error) << refused.toStdString();
    book.addSheet();
    book.addSheet(QStringLiteral("बिक्री & 'Q1' list")).setText(0, 0, QStringLiteral("x"));
    book.save();

    const WorkbookContents read = readWorkbook(path);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.names, (QStringList{"b2b", "Sheet2", "बिक्री & 'Q1' list"}));
    const QMap<QString, QString> expected{{"A1", "300000"},
                                          {"B1", "0.05"},
                                          {"C1", "1e+20"},
                                          {"D1", "0.30000000000000004"},
                                          {"A2", "a_x0001_b"}, // Excel's escape
                                          {"B2", "tab\tand\nline"},
                                          {"C2", "second"},
                                          {"D2", "🙂 & <x> \"q\""},
                                          {"AB3", "AB"}};
    EXPECT_EQ(read.sheets.value(QStringLiteral("b2b")), expected);
    EXPECT_EQ(read.cell(QStringLiteral("बिक्री & 'Q1' list"), QStringLiteral("A1")),
              QStringLiteral("x"));
}

TEST(RowByRowWorkbook, BoldTypeAndFittedWidths)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bold.xlsx"));
    xlsx::Workbook book(path, xlsx::Workbook::Order::RowByRow);
    xlsx::Sheet &sheet = book.addSheet(QStringLiteral("Totals"));
    sheet.setAllBold(true);
    sheet.fitColumns();
    sheet.setNumber(0, 0, 12.5);
    sheet.setNumber(1, 1, 1162.5);
    book.save();
    const SheetContents read = readFirstSheet(path);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.cells.value(QStringLiteral("B2")), QStringLiteral("1162.5"));
    EXPECT_TRUE(read.allBold);
    // Fitted widths in whole pixels as Excel keeps them; the columns beyond are bold too.
    EXPECT_TRUE(
        read.columns.contains(QStringLiteral("<col min=\"1\" max=\"1\" width=\"6.85546875\" "
                                             "style=\"1\" customWidth=\"1\"/>")))
        << read.columns.toStdString();
    EXPECT_TRUE(read.columns.contains(QStringLiteral("<col min=\"3\" max=\"16384\"")));
}
