/*
 * Checks the path from a JSON layout and a recordset to formatted pages, and on to PDF files and
 * printers. A Report joins a parsed Layout with its rows, and format() turns them into a Document
 * whose placed items the tests inspect directly. Written PDFs are read back with pdfinfo and
 * pdftotext, which must be installed on the machine. Most page tests share one register whose
 * amounts follow a simple formula, so totals can be worked out by hand. Failed prints are judged
 * by the message boxes they raise, and one of them runs in a separate process because it lowers a
 * process-wide limit.
 */
#include "LayoutFiles.h"
#include "platform/report/Report.h"
#include "printing/Reports.h"
#include "support/DialogScript.h"
#include "support/SelfProcess.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace report;

namespace {

// Each inner list is one row, its values in the same order as `names`. An empty `values` still
// gives a recordset that knows its columns, which the test of an empty table needs.
db::Recordset rowsOf(const QStringList &names, const QList<QVariantList> &values)
{
    QVector<QVector<QVariant>> rows;
    for (const QVariantList &v : values)
        rows << QVector<QVariant>(v.begin(), v.end());
    return db::Recordset(names, rows);
}

// Gives back what the program wrote to standard output. A timeout after 30 seconds or a non-zero
// exit code marks the test as failed but does not stop it, so callers may go on with an empty or
// partial text.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the count from the "Pages:" line of pdfinfo. Without such a line it returns -1, which can
// equal no real page count, so the comparison in the caller fails.
int pdfPages(const QString &pdf)
{
    const auto m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The final "-" sends the text to standard output, where run() picks it up, and "-layout" keeps
// words of one printed line together.
QString pdfText(const QString &pdf)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// A register: page header with page numbers, a group per customer with its total, one
// line per row, a grand total and a page footer.
const char *RegisterLayout = R"({
  "page": {"width": 120, "height": 80, "margins": 5},
  "sections": [
    {"name": "RH", "kind": "reportHeader", "height": 8,
     "items": [{"type": "text", "text": "Order Register", "x": 0, "y": 0, "w": 110, "h": 6,
                "font": {"size": 12, "bold": true}}]},
    {"name": "PH", "kind": "pageHeader", "height": 6,
     "items": [{"type": "text", "text": "Page {page} of {pages}", "x": 60, "y": 0, "w": 50, "h": 5,
                "align": "right"},
               {"type": "line", "x1": 0, "y1": 5.5, "x2": 110, "y2": 5.5}]},
    {"name": "GH", "kind": "groupHeader", "group": "T2", "height": 6,
     "items": [{"type": "text", "text": "Customer {dao.T2}", "x": 0, "y": 0, "w": 110, "h": 5}]},
    {"name": "Row", "kind": "detail", "height": 5,
     "items": [{"type": "field", "field": "T1", "x": 5, "y": 0, "w": 50, "h": 5},
               {"type": "field", "field": "{dao.N1}", "format": "#,##0.00", "x": 60, "y": 0,
                "w": 30, "h": 5, "align": "right"},
               {"type": "picture", "name": "picRow", "x": 95, "y": 0, "w": 5, "h": 5}]},
    {"name": "GF", "kind": "groupFooter", "group": "T2", "height": 6,
     "items": [{"type": "field", "field": "N1", "aggregate": "sum", "format": "0.00",
                "prefix": "Customer total ", "x": 20, "y": 0, "w": 70, "h": 5, "align": "right"}]},
    {"name": "RF", "kind": "reportFooter", "height": 6,
     "items": [{"type": "field", "field": "N1", "aggregate": "sum", "format": "#,##0.00",
                "prefix": "Grand total ", "x": 20, "y": 0, "w": 70, "h": 5, "align": "right"},
               {"type": "field", "field": "T1", "aggregate": "count", "prefix": "Lines ",
                "x": 0, "y": 0, "w": 20, "h": 5}]},
    {"name": "PF", "kind": "pageFooter", "height": 5,
     "items": [{"type": "text", "text": "Lorvane", "x": 0, "y": 0, "w": 40, "h": 4}]}
  ]
})";

// Row i carries "Order 00i", the amount 1000.5 x i and a customer that changes every ten rows: (i
// - 1) / 10 + 1 gives Customer 1 for rows 1 to 10 and Customer 2 from row 11. The rows arrive
// already sorted by T2, so each customer forms one group. The expected totals in the tests rest on
// this formula.
Report registerReport(int rows)
{
    QList<QVariantList> values;
    for (int i = 1; i <= rows; ++i)
        values << QVariantList{QStringLiteral("Order %1").arg(i, 3, 10, QLatin1Char('0')),
                               QStringLiteral("Customer %1").arg((i - 1) / 10 + 1), 1000.5 * i};
    Report r(Layout::fromJson(RegisterLayout, QStringLiteral("Register.rpt")));
    r.setDataSource(rowsOf({"T1", "T2", "N1"}, values));
    return r;
}

} // namespace

TEST(ReportEngine, LayoutsThatAreNotValidSayWhy)
{
    // Each layout breaks one rule. A page 20 mm wide with margins of 10 on both sides leaves 0 mm,
    // hence "no room", and sections "A" and "a" clash because names are compared without regard to
    // case.
    const struct
    {
        const char *json;
        // Only a fragment of the description, so the rest of the wording may change freely.
        const char *why;
    } cases[] = {
        {"{", "not valid"},
        {R"({"sections": [{"kind": "detail", "heigth": 5}]})", "unknown key \"heigth\""},
        {R"({"sections": [{"kind": "middle"}]})", "no valid \"kind\""},
        {R"({"sections": [{"kind": "detail", "items": [{"type": "field", "x": 0, "y": 0, "w": 5, "h": 5}]}]})",
         "no valid \"field\""},
        {R"({"sections": [{"kind": "detail", "items": [{"type": "text", "text": "x"}]}]})",
         "needs a width and a height"},
        {R"({"page": {"size": "B7"}, "sections": []})", "page size \"B7\""},
        {R"({"page": {"width": 20, "height": 20, "margins": 10}, "sections": []})", "no room"},
        {R"({"sections": [{"kind": "groupHeader", "height": 5}]})", "no valid \"group\""},
        {R"({"sections": [{"name": "A", "kind": "detail"}, {"name": "a", "kind": "detail"}]})",
         "two sections are named"},
    };
    for (const auto &c : cases) {
        try {
            Layout::fromJson(c.json, QStringLiteral("Bad.rpt"));
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const ReportError &e) {
            EXPECT_EQ(e.number(), err::InvalidLayout);
            EXPECT_TRUE(e.description().contains(QLatin1String(c.why)))
                << e.description().toStdString();
            // The name given to fromJson has to appear in the description, so that the user learns
            // which report file is at fault.
            EXPECT_TRUE(e.description().contains(QLatin1String("Bad.rpt")));
        }
    }
    try {
        Layout::fromFile(QStringLiteral("/nonexistent/Order.rpt"));
        ADD_FAILURE() << "a missing file was accepted";
    } catch (const ReportError &e) {
        // A missing file arrives as the same ReportError type, told apart by its number.
        EXPECT_EQ(e.number(), 3024);
    }
}

TEST(ReportEngine, PagesBreakWithHeadersGroupsAndTotals)
{
    const Document doc = registerReport(30).format();
    ASSERT_GT(doc.pageCount(), 2);
    // Page height less the bottom margin and the 5 mm page footer: 80 - 5 - 5 = 70 mm from the
    // top. Nothing outside the footer may reach below that.
    const double footerTop = 80 - 5 - 5;
    QStringList rowsSeen;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const Page &page = doc.pages[p];
        // The page total appears on the first page already, so it has to be known before any
        // page's text is final.
        EXPECT_TRUE(
            page.text().contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(doc.pageCount())));
        EXPECT_EQ(page.text().contains(QLatin1String("Order Register")), p == 0);
        EXPECT_TRUE(page.text().endsWith(QLatin1String("Lorvane")));
        for (const PlacedItem &item : page.items) {
            if (item.section != QLatin1String("PF")) {
                EXPECT_LE(item.rect.bottom(), footerTop + 1e-6) << item.text.toStdString();
            }
            // The detail section also places the amount as text, so the prefix picks out the T1
            // field. The section check keeps the title "Order Register" out of the list.
            if (item.section == QLatin1String("Row") &&
                item.text.startsWith(QLatin1String("Order")))
                rowsSeen << item.text;
        }
    }
    QStringList expected;
    for (int i = 1; i <= 30; ++i)
        expected << QStringLiteral("Order %1").arg(i, 3, 10, QLatin1Char('0'));
    // Comparing the whole list shows that no row is lost, repeated or moved where a page breaks.
    EXPECT_EQ(rowsSeen, expected);

    const QString all = doc.text();
    EXPECT_EQ(all.count(QLatin1String("Customer total")), 3);
    // Customer 1: 1000.5 x (1 + ... + 10) = 55027.5; the grand total groups thousands.
    EXPECT_TRUE(all.contains(QLatin1String("Customer total 55027.50")));
    // Customer 2 holds rows 11 to 20, whose numbers add up to 155: 1000.5 x 155 = 155077.5. This
    // footer uses the format "0.00", so it shows no thousands separator, unlike the grand total of
    // 1000.5 x 465.
    EXPECT_TRUE(all.contains(QLatin1String("Customer total 155077.50")));
    EXPECT_TRUE(all.contains(QLatin1String("Grand total 465,232.50")));
    EXPECT_TRUE(all.contains(QLatin1String("Lines 30")));
    EXPECT_TRUE(all.contains(QLatin1String("20,010.00")));
}

TEST(ReportEngine, AGroupHeaderNeverEndsAPage)
{
    // Room for a second header after three lines, but not for its first line.
    const char *json = R"({"page": {"width": 100, "height": 40, "margins": 5}, "sections": [
      {"name": "GH", "kind": "groupHeader", "group": "T2", "height": 6, "items": [
        {"type": "text", "text": "Customer {T2}", "x": 0, "y": 0, "w": 80, "h": 5}]},
      {"name": "Row", "kind": "detail", "height": 5, "items": [
        {"type": "field", "field": "T1", "x": 0, "y": 0, "w": 80, "h": 5}]}]})";
    // The page leaves 40 - 5 - 5 = 30 mm. A header of 6 and three rows of 5 use 21, and of the
    // remaining 9 a second header would leave 3, too little for a row of 5. The header must
    // therefore move on with its first row.
    Report r(Layout::fromJson(json, QStringLiteral("Groups.rpt")));
    QList<QVariantList> values;
    // i / 3 gives the groups 0 to 3 with three rows each, hence the four pages expected below.
    for (int i = 0; i < 12; ++i)
        values << QVariantList{QStringLiteral("Order %1").arg(i), QString::number(i / 3)};
    r.setDataSource(rowsOf({"T1", "T2"}, values));
    const Document doc = r.format();
    ASSERT_EQ(doc.pageCount(), 4);
    for (const Page &page : doc.pages) {
        EXPECT_EQ(page.items.first().section, QStringLiteral("GH"));
        EXPECT_EQ(page.items.last().section, QStringLiteral("Row"));
    }
}

TEST(ReportEngine, AnEmptyTablePrintsTheHeadingsOnOnePage)
{
    // No rows, but the columns are still named, so the layout's fields can be resolved.
    Report r = registerReport(0);
    const Document doc = r.format();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.text().contains(QLatin1String("Order Register")));
    // A sum over no rows prints as zero, not as a blank. With no rows there is also no group, so
    // neither its header nor its footer is printed.
    EXPECT_TRUE(doc.text().contains(QLatin1String("Grand total 0.00")));
    EXPECT_FALSE(doc.text().contains(QLatin1String("Customer total")));
}

TEST(ReportEngine, TheHookRunsOncePerFormattingAndSetsThatRowsPicture)
{
    // Twelve rows do not fit on one page: margins, page header and page footer leave 80 - 10 - 6 -
    // 5 = 59 mm, and the rows alone take 60. The handler is thus also tested across a page break.
    Report r = registerReport(12);
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    QList<int> rows;
    // The section is named "Row" and the picture "picRow" in the layout; the different case here
    // and in "PICROW" checks that both names are matched without regard to it.
    r.setFormatHandler(QStringLiteral("row"), [&](SectionFormat &f) {
        rows << f.row();
        if (f.fieldValue(QStringLiteral("{dao.N1}")).toDouble() > 6000)
            f.setFormattedPicture(QStringLiteral("PICROW"), red);
    });
    const Document doc = r.format();
    // f.row() counts from 0. An index that came twice would mean that a row was formatted again,
    // for instance after moving to a new page, and a handler with side effects would then count it
    // double.
    EXPECT_EQ(rows, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    int shown = 0, row = 0;
    for (const Page &page : doc.pages)
        for (const PlacedItem *picture : page.objects(QStringLiteral("picRow"))) {
            ++row;
            // Here `row` counts from 1. Row 5 has 5002.5 and row 6 has 6003, so the limit of 6000
            // is first passed at row 6, and rows 6 to 12 show 7 pictures. The earlier rows must
            // keep an empty one.
            EXPECT_EQ(!picture->picture.isNull(), row > 5) << "row " << row;
            shown += picture->picture.isNull() ? 0 : 1;
        }
    EXPECT_EQ(shown, 7);
}

TEST(ReportEngine, GrowingTextPushesTheNextLineDown)
{
    const char *json = R"({"page": {"size": "A5"}, "sections": [
      {"name": "D", "kind": "detail", "height": 5, "items": [
        {"type": "field", "field": "M1", "x": 0, "y": 0, "w": 40, "h": 5, "canGrow": true}]}]})";
    Report r(Layout::fromJson(json, QStringLiteral("Notes.rpt")));
    const QString longText = QStringLiteral("Silk saree with zari border, dry clean only, "
                                            "handle with care, no steam on the border");
    r.setDataSource(rowsOf({"M1"}, {{longText}, {QStringLiteral("short")}}));
    const Document doc = r.format();
    ASSERT_EQ(doc.pageCount(), 1);
    const QList<PlacedItem> &items = doc.pages[0].items;
    ASSERT_EQ(items.size(), 2);
    // The box is designed 5 mm high, so more than 9 means that the text was wrapped and the box
    // grew. The layout asks only for "canGrow", not for "wrap".
    EXPECT_GT(items[0].rect.height(), 9.0);
    // The second row starts exactly where the grown first one ends, without overlap or gap; the
    // tolerance only covers rounding of doubles.
    EXPECT_NEAR(items[1].rect.top(), items[0].rect.bottom(), 1e-6);
}

// Staged texts of several lines end each line with a carriage return alone (the GSTR-3B
// print's table columns); each line prints on its own line.
TEST(ReportEngine, CarriageReturnsBreakTheLines)
{
    const char *json = R"({"page": {"size": "A5"}, "sections": [
      {"name": "D", "kind": "detail", "height": 5, "items": [
        {"type": "field", "field": "M1", "x": 0, "y": 0, "w": 120, "h": 5, "wrap": true,
         "canGrow": true}]}]})";
    Report r(Layout::fromJson(json, QStringLiteral("Lines.rpt")));
    r.setDataSource(rowsOf(
        {"M1"},
        {{QStringLiteral("07\r29\r\r")}, {QStringLiteral("one\r\ntwo")}, {QStringLiteral("07")}}));
    const Document doc = r.format();
    const QList<PlacedItem> &items = doc.pages[0].items;
    ASSERT_EQ(items.size(), 3);
    // Every lone carriage return becomes a line feed, the trailing ones included, so empty lines
    // at the end are kept.
    EXPECT_EQ(items[0].text, QStringLiteral("07\n29\n\n"));
    // A carriage return followed by a line feed is one break. Handled as two, the pair would put
    // an empty line between the words.
    EXPECT_EQ(items[1].text, QStringLiteral("one\ntwo"));
    // The third row is a single line and serves as the measure: a text whose breaks were not
    // honoured would be as low as that.
    EXPECT_GT(items[0].rect.height(), 1.5 * items[2].rect.height());
}

TEST(ReportEngine, ALayoutNamingAMissingColumnIsRefused)
{
    Report r(Layout::fromJson(RegisterLayout, QStringLiteral("Register.rpt")));
    // T2 is left out although the group sections depend on it. Parsing the layout cannot notice
    // this, as it sees no data; the refusal is expected from format().
    r.setDataSource(rowsOf({"T1", "N1"}, {{QStringLiteral("a"), 1}}));
    try {
        r.format();
        ADD_FAILURE() << "formatted without T2";
    } catch (const ReportError &e) {
        EXPECT_EQ(e.number(), 3265);
        EXPECT_TRUE(e.description().contains(QLatin1String("T2")));
    }
}

TEST(ReportEngine, ValuesShowInTheirFormats)
{
    // Number formats also apply to text that reads as a number ("450" gives "450.00"), while other
    // text passes unchanged. A value that rounds to zero loses its minus sign, so -0.001 shows as
    // "0.00". ISO date text is reformatted like a real date, an empty format drops needless
    // decimals, and a null value shows as nothing.
    const struct
    {
        QVariant value;
        const char *format;
        // Turns a zero into an empty text, where "0.00" would otherwise be shown.
        bool blankWhenZero;
        const char *shown;
    } cases[] = {
        {1250.5, "0.00", false, "1250.50"},
        {1234567.891, "#,##0.00", false, "1,234,567.89"},
        {-1234.5, "#,##0.00", false, "-1,234.50"},
        {-0.001, "0.00", false, "0.00"},
        {3.0, "", false, "3"},
        {12.25, "", false, "12.25"},
        {0.0, "0.00", true, ""},
        {QStringLiteral("450"), "0.00", false, "450.00"},
        {QStringLiteral("Shirt"), "0.00", false, "Shirt"},
        {QStringLiteral("2024-03-05"), "dd-MM-yyyy", false, "05-03-2024"},
        {QDate(2024, 3, 5), "dd-MM-yyyy", false, "05-03-2024"},
        {QStringLiteral("05-03-2024"), "", false, "05-03-2024"},
        {QVariant(), "0.00", false, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatValue(c.value, QLatin1String(c.format), c.blankWhenZero),
                  QLatin1String(c.shown))
            << c.value.toString().toStdString() << " as " << c.format;
}

TEST(ReportEngine, APdfFileHoldsEveryPageAndText)
{
    QTemporaryDir dir;
    const Document doc = registerReport(30).format();
    const QString pdf = dir.filePath(QStringLiteral("register.pdf"));
    ASSERT_TRUE(doc.exportPdf(pdf));
    EXPECT_EQ(pdfPages(pdf), doc.pageCount());
    const QString text = pdfText(pdf);
    for (const char *expected : {"Order Register", "Order 001", "Order 030", "Customer 3",
                                 "Grand total 465,232.50", "20,010.00"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
    // arg() replaces both %1 with the same number, so this looks for the last page, such as "Page
    // 4 of 4" in a document of four.
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(doc.pageCount())));

    // The page is the layout's own size: 120 x 80 mm.
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const auto size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    // Millimetres to points, 72 to the inch: 120 mm is about 340.2 and 80 mm about 226.8. One
    // point of slack allows for rounding of the page size.
    EXPECT_NEAR(size.captured(1).toDouble(), 120 / 25.4 * 72, 1);
    EXPECT_NEAR(size.captured(2).toDouble(), 80 / 25.4 * 72, 1);

    // A file that cannot be written says so and leaves nothing behind.
    EXPECT_FALSE(doc.exportPdf(dir.filePath(QStringLiteral("no/such/folder/x.pdf"))));
}

TEST(ReportEngine, APrinterPrintsTheRangeItIsGiven)
{
    QTemporaryDir dir;
    // The same report is formatted here and then printed twice, so it must stay usable after each
    // run.
    Report r = registerReport(30);
    const int pages = r.format().pageCount();
    QPrinter printer(QPrinter::HighResolution);
    // With the PDF format QPrinter writes to a file, so the test needs no printer on the machine.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("all.pdf")));
    EXPECT_TRUE(printing::PrintReport(r, {QStringLiteral("register"), false, {}}, printer));
    EXPECT_EQ(pdfPages(dir.filePath(QStringLiteral("all.pdf"))), pages);

    QPrinter some(QPrinter::HighResolution);
    some.setOutputFormat(QPrinter::PdfFormat);
    some.setOutputFileName(dir.filePath(QStringLiteral("some.pdf")));
    // Both calls belong together: the range mode says that a range applies, and setFromTo gives
    // its first and last page, both included, so 2 to 3 makes two pages.
    some.setPrintRange(QPrinter::PageRange);
    some.setFromTo(2, 3);
    EXPECT_TRUE(printing::PrintReport(r, {QStringLiteral("register"), false, {}}, some));
    EXPECT_EQ(pdfPages(dir.filePath(QStringLiteral("some.pdf"))), 2);
    const QString text = pdfText(dir.filePath(QStringLiteral("some.pdf")));
    // The pages keep their numbers and the total of the whole report, not of the printed range.
    // The title stands on page 1 only, so its absence shows that this page was left out.
    EXPECT_TRUE(text.contains(QStringLiteral("Page 2 of %1").arg(pages)));
    EXPECT_FALSE(text.contains(QLatin1String("Order Register")));
}

// A print to a PDF file that cannot be written (the print dialog's "Print to File") is told,
// naming the file, and counts as not printed.
TEST(ReportEngine, APrintToAFileThatCannotBeWrittenIsTold)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = dir.filePath(QStringLiteral("no/such/folder/register.pdf"));
    printer.setOutputFileName(path);
    // Set up before the print starts, so that the error box raised during it is recorded.
    test::DialogScript dialogs;
    EXPECT_FALSE(printing::PrintReport(
        registerReport(3),
        {QStringLiteral("register"), false, QStringLiteral("Print it again to another file.")},
        printer));
    // Comparing with a list of one text also checks that exactly one box appeared. The advice
    // passed to PrintReport forms the end of the message.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error No. : 482\nThe register was not "
                                                          "printed: the file %1 could not be "
                                                          "written. Print it again to another "
                                                          "file.")
                                               .arg(QDir::toNativeSeparators(path))});
}

namespace {

// What the one print-error box says of a print to `file` that could not be written.
QString fileNotWritten(const QString &file)
{
    // The words "register" and "Print it again to another file." come from the arguments that
    // printRegisterToFile passes on, so the two functions have to be changed together.
    return QStringLiteral("Error No. : 482\nThe register was not printed: the file %1 could not "
                          "be written. Print it again to another file.")
        .arg(QDir::toNativeSeparators(file));
}

// The register printed to `file` as the print dialog's "Print to File" leaves the printer; what
// the clerk was told.
QStringList printRegisterToFile(const QString &file, bool *printed = nullptr)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    test::DialogScript dialogs;
    const bool done = printing::PrintReport(
        registerReport(30),
        {QStringLiteral("register"), false, QStringLiteral("Print it again to another file.")},
        printer);
    // The result is optional: a caller interested only in the boxes passes no pointer.
    if (printed)
        *printed = done;
    return dialogs.texts();
}

} // namespace

// A print to a file the disk refuses part-way, on a device that is full or past the file size
// limit of the process (set in a process of the test's own, its signal ignored), is told in the
// one print-error box and counts as not printed; a file of that name printed before stays whole,
// and nothing is left beside it.
TEST(ReportEngine, APrintToAFileTheDiskRefusesPartWayIsToldAndTheFileBeforeStaysWhole)
{
    // Starts as true, so the false expected below can only come from the print itself.
    bool printed = true;
    // On Linux /dev/full can be opened, but every write to it fails for lack of space, so the
    // failure comes while writing and not on opening.
    EXPECT_EQ(printRegisterToFile(QStringLiteral("/dev/full"), &printed),
              QStringList{fileNotWritten(QStringLiteral("/dev/full"))});
    EXPECT_FALSE(printed);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("register.pdf"));
    // Not a real PDF, only bytes that the new register would not produce; they are compared one by
    // one afterwards.
    const QByteArray before = QByteArrayLiteral("%PDF-1.4 the register printed this morning");
    {
        // The inner block closes the file, and so flushes it, before the other process tries to
        // print over it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(before), before.size());
    }
    // Runs the test named here in a process of its own, with the path handed over in an
    // environment variable. The answers are awaited in the order in which that test says them.
    test::SelfProcess limited(QStringLiteral("ReportEngineUnderAFileSizeLimit.Run"),
                              {{QStringLiteral("LORVANE_TEST_PRINT_FILE"), file}});
    EXPECT_EQ(limited.waitFor(QStringLiteral("printed")), QStringLiteral("no"));
    // The other process turns line breaks into spaces before it reports the text, so the expected
    // text gets the same treatment.
    EXPECT_EQ(limited.waitFor(QStringLiteral("told")),
              fileNotWritten(file).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    EXPECT_TRUE(limited.finish());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // Hidden files are listed too, so a temporary file left under a dotted name would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("register.pdf")});

    // Room enough, the file is the register whole.
    EXPECT_EQ(printRegisterToFile(file, &printed), QStringList());
    EXPECT_TRUE(printed);
    EXPECT_EQ(pdfPages(file), registerReport(30).format().pageCount());
}

// The print to a file of the test above, in a process whose files may not grow past 512 bytes.
TEST(ReportEngineUnderAFileSizeLimit, Run)
{
    // In an ordinary run of the whole suite the variable is not set and the test is skipped, which
    // keeps the limit below away from the other tests.
    const QString file = qEnvironmentVariable("LORVANE_TEST_PRINT_FILE");
    if (file.isEmpty())
        GTEST_SKIP() << "run by ReportEngine";
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error instead, which the print can then report.
    std::signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limit are both 512 bytes. An ordinary process cannot raise its hard limit
    // again, so this must not happen in the process that runs the remaining tests.
    const rlimit limit{512, 512};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    bool printed = true;
    const QStringList told = printRegisterToFile(file, &printed);
    test::SelfProcess::say(QStringLiteral("printed"),
                           printed ? QStringLiteral("yes") : QStringLiteral("no"));
    // Several boxes would be joined by " / ", and the comparison in the waiting test would then
    // fail, so it also checks that there was just one.
    test::SelfProcess::say(
        QStringLiteral("told"),
        told.join(QStringLiteral(" / ")).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

// Totals are added up as the rows go by: a page footer shows the whole register's total on
// every page, and a group that runs over several pages totals all of its rows.
TEST(ReportEngine, TotalsHoldAcrossPageBreaks)
{
    const char *layout = R"({
      "page": {"width": 100, "height": 60, "margins": 5},
      "sections": [
        {"name": "GH", "kind": "groupHeader", "group": "T2", "height": 5,
         "items": [{"type": "text", "text": "{T2}", "x": 0, "y": 0, "w": 50, "h": 5}]},
        {"name": "Row", "kind": "detail", "height": 5,
         "items": [{"type": "field", "field": "T1", "x": 0, "y": 0, "w": 40, "h": 5}]},
        {"name": "GF", "kind": "groupFooter", "group": "T2", "height": 5,
         "items": [{"type": "field", "field": "N1", "aggregate": "sum", "format": "0.00",
                    "prefix": "Group ", "x": 0, "y": 0, "w": 80, "h": 5},
                   {"type": "field", "field": "N1", "aggregate": "count", "prefix": "Rows ",
                    "x": 50, "y": 0, "w": 40, "h": 5}]},
        {"name": "PF", "kind": "pageFooter", "height": 5,
         "items": [{"type": "field", "field": "N1", "aggregate": "sum", "format": "0.00",
                    "prefix": "All ", "x": 0, "y": 0, "w": 80, "h": 5}]}
      ]
    })";
    // Customer A: 25 rows of 0.10 .. 2.50 (32.50) over several pages, one Null amount that
    // counts nowhere; customer B: 3 rows of 100.
    QList<QVariantList> values;
    // 0.10 to 2.50 in steps of 0.10 adds up to 325 / 10 = 32.50. Summed as doubles the value may
    // be slightly off, which the format "0.00" rounds away.
    for (int i = 1; i <= 25; ++i)
        values << QVariantList{QStringLiteral("A%1").arg(i), QStringLiteral("A"), i / 10.0};
    values << QVariantList{QStringLiteral("A-none"), QStringLiteral("A"), QVariant()};
    for (int i = 1; i <= 3; ++i)
        values << QVariantList{QStringLiteral("B%1").arg(i), QStringLiteral("B"), 100.0};
    Report r(Layout::fromJson(layout, QStringLiteral("Totals.rpt")));
    r.setDataSource(rowsOf({"T1", "T2", "N1"}, values));
    const Document doc = r.format();
    // Margins and footer leave 60 - 10 - 5 = 45 mm, or nine sections of 5 mm a page. The 29 rows
    // with two group headers and two group footers make 33 sections, so at least four pages.
    ASSERT_GT(doc.pageCount(), 3);
    for (int p = 0; p < doc.pageCount(); ++p) {
        SCOPED_TRACE(p);
        // 32.50 + 300 = 332.50 is already due on the first page, although most of its rows come
        // later.
        EXPECT_TRUE(doc.pages[p].text().endsWith(QLatin1String("All 332.50")));
    }
    const QString all = doc.text();
    EXPECT_TRUE(all.contains(QLatin1String("Group 32.50")));
    // Customer A has 26 rows, but the one with the null amount is not counted. Customer B's 300.00
    // and 3 show that the totals start afresh with each group.
    EXPECT_TRUE(all.contains(QLatin1String("Rows 25")));
    EXPECT_TRUE(all.contains(QLatin1String("Group 300.00")));
    EXPECT_TRUE(all.contains(QLatin1String("Rows 3")));
}

// An amount wider than its column is set smaller and cut at the column: it never runs into
// the column on its left, as the slip's Value did into its Rate.
TEST(ReportEngine, ALineWiderThanItsBoxStaysInsideIt)
{
    // The page is put together by hand, without layout or report, so only the drawing is tested.
    Page page;
    PlacedItem amount;
    amount.kind = ItemKind::Field;
    // The box runs from 20 to 28.4 mm. At 8 points the text needs nearly 12 mm in this font, and
    // being right-aligned it would spill over the left edge.
    amount.rect = QRectF(20, 5, 8.4, 4);
    amount.text = QStringLiteral("12345.00");
    amount.font = QFont(QStringLiteral("Liberation Sans"), 8);
    amount.align = Qt::AlignRight | Qt::AlignTop;
    page.items << amount;
    Document doc;
    doc.pages << page;

    // 300 dots to the inch, about 11.8 to the millimetre; the image is 40 x 12 mm at that scale
    // and leaves white space on both sides of the box.
    const double dotsPerMm = 300 / 25.4;
    QImage image(int(40 * dotsPerMm), int(12 * dotsPerMm), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter has to be finished before the pixels are read, hence the inner block.
        QPainter painter(&image);
        doc.renderPage(painter, 0, dotsPerMm);
    }
    // The start values lie outside what drawing can give, so an empty image leaves inkRight at -1
    // and is caught below.
    int inkLeft = image.width(), inkRight = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    ASSERT_GE(inkRight, 0); // the amount is drawn
    // In dots the box runs from 236 to 335, with one more allowed on the right for rounding.
    EXPECT_GE(inkLeft, int(20 * dotsPerMm));
    EXPECT_LE(inkRight, int(28.4 * dotsPerMm) + 1);
}

TEST(ReportEngine, NoShippedLayoutPrintsOneTextOverAnother)
{
    // Every report file of the application folder and every built-in design: within a
    // section, no two printed texts or fields share paper (a wrapped amount in words once ran
    // into the notes below it). Edges may touch to a twentieth of a millimetre.
    const QStringList files = test::everyLayoutFile();
    // Without any file the loops below would check nothing and the test would pass.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &file : std::as_const(files)) {
        const Layout layout = Layout::fromFile(file);
        for (const Section &s : layout.sections()) {
            // The pointers refer to the items of `s` and are used only within this round of the
            // loop.
            QList<const Item *> printed;
            for (const Item &i : s.items)
                if ((i.kind == ItemKind::Text || i.kind == ItemKind::Field) && !i.suppress)
                    printed << &i;
            // b starts after a, so each pair is compared once and no item with itself.
            for (int a = 0; a < printed.size(); ++a)
                for (int b = a + 1; b < printed.size(); ++b) {
                    const QRectF ra(printed[a]->x, printed[a]->y, printed[a]->w, printed[a]->h);
                    const QRectF rb(printed[b]->x, printed[b]->y, printed[b]->w, printed[b]->h);
                    const QRectF common = ra.intersected(rb);
                    // Both measures must exceed 0.05 mm. Boxes that share an edge have a common
                    // width or height of 0 and pass, as do neighbours in a row that overlap by
                    // 0.04 mm; an overlap of 0.1 mm in both directions fails.
                    EXPECT_FALSE(common.width() > 0.05 && common.height() > 0.05)
                        << file.toStdString() << " " << s.name.toStdString() << ": "
                        << (printed[a]->column + printed[a]->text).toStdString() << " over "
                        << (printed[b]->column + printed[b]->text).toStdString();
                }
        }
    }
}

TEST(ReportEngine, NamesInEveryScriptPrintAsLettersNotBoxes)
{
    // A letter that no font of the machine holds prints as an empty box: a customer's name in
    // Devanagari or Tamil, or a note with an emoji, needs a font that has it (the printer's
    // text falls back to any font that does).
    for (const char32_t letter : {U'क', U'ம', U'\U0001F600', U'ë'}) {
        // One family with the letter is enough, whichever it is, because the text falls back to
        // it. The result depends on the fonts installed where the test runs.
        bool held = false;
        for (const QString &family : QFontDatabase::families())
            held = held || QRawFont::fromFont(QFont(family)).supportsCharacter(letter);
        // The letters are held as char32_t because the emoji lies beyond 16 bits; fromUcs4 turns
        // it into the two units a QString needs.
        EXPECT_TRUE(held) << QString::fromUcs4(&letter, 1).toStdString();
    }
}
