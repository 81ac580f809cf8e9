/*
 * Writes the GST return's template files, empty or filled with a section's rows, as CSV and as
 * workbooks. One table of layouts drives both forms: it names the files, tells amounts from other
 * numbers and says what the summary adds up. An export finds its layout by file name, checks that
 * the template exists, then writes a new file from the layout and the rows; the template's own
 * content is not read. Both writeTemplates and exportTemplate hand a failure back as text, whether
 * it began as a false return or an xlsx::Error.
 */
#include "gstreturns/Templates.h"

#include "data/Money.h"
#include "gstreturns/Amounts.h"
#include "gstreturns/ExactSums.h"
#include "gstreturns/Gstr1Workbook.h"
#include "platform/core/AppFolder.h"
#include "platform/xlsx/Workbook.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <cmath>
#include <future>
#include <limits>
#include <vector>

namespace gstreturns {

namespace {

using S = SummaryItem;

// Cuts at every comma and knows no quotes, so a heading can't hold a comma itself.
QStringList split(const char *line)
{
    return QString::fromUtf8(line).split(QLatin1Char(','));
}

// Column numbers count from 0 along the headings: in b2b, 3, 9 and 10 are the amounts (Invoice
// Value, Taxable Value, Cess Amount) and 8 is the Rate. A heading put in or taken out therefore
// shifts both lists, the summary columns and their keys. A summary item's last list is the key
// that tells documents apart: recipient and number together in b2b, the number alone in b2cl. A
// DistinctSum needs a key, since without one all rows would pass for a single document.
QVector<TemplateLayout> makeLayouts()
{
    return {
        {QStringLiteral("b2b.csv"),
         QStringLiteral("b2b.xlsx"),
         QStringLiteral("b2b"),
         QStringLiteral("Summary For B2B(4)"),
         split("GSTIN/UIN of Recipient,Invoice Number,Invoice date,Invoice Value,Place Of "
               "Supply,Reverse Charge,Invoice Type,E-Commerce GSTIN,Rate,Taxable Value,Cess "
               "Amount"),
         {3, 9, 10},
         {8},
         {{QStringLiteral("No. of Recipients"), 0, S::DistinctCount},
          {QStringLiteral("No. of Invoices"), 1, S::DistinctCount, {0, 1}},
          {QStringLiteral("Total Invoice Value"), 3, S::DistinctSum, {0, 1}},
          {QStringLiteral("Total Taxable Value"), 9, S::Sum},
          {QStringLiteral("Total Cess"), 10, S::Sum}}},
        {QStringLiteral("b2cl.csv"),
         QStringLiteral("b2cl.xlsx"),
         QStringLiteral("b2cl"),
         QStringLiteral("Summary For B2CL(5)"),
         split("Invoice Number,Invoice date,Invoice Value,Place Of Supply,Rate,Taxable "
               "Value,Cess Amount,E-Commerce GSTIN"),
         {2, 5, 6},
         {4},
         {{QStringLiteral("No. of Invoices"), 0, S::DistinctCount},
          {QStringLiteral("Total Invoice Value"), 2, S::DistinctSum, {0}},
          {QStringLiteral("Total Taxable Value"), 5, S::Sum},
          {QStringLiteral("Total Cess"), 6, S::Sum}}},
        {QStringLiteral("b2cs.csv"),
         QStringLiteral("b2cs.xlsx"),
         QStringLiteral("b2cs"),
         QStringLiteral("Summary For B2CS(7)"),
         split("Type,Place Of Supply,Rate,Taxable Value,Cess Amount,E-Commerce GSTIN"),
         {3, 4},
         {2},
         {{QStringLiteral("Total Taxable Value"), 3, S::Sum},
          {QStringLiteral("Total Cess"), 4, S::Sum}}},
        {QStringLiteral("cdnr.csv"),
         QStringLiteral("cdnr.xlsx"),
         QStringLiteral("cdnr"),
         QStringLiteral("Summary For CDNR(9B)"),
         split("GSTIN/UIN of Recipient,Note Number,Note Date,Note Type,Place Of Supply,Reverse "
               "Charge,Note Supply Type,Note Value,Rate,Taxable Value,Cess Amount"),
         {7, 9, 10},
         {8},
         {{QStringLiteral("No. of Recipients"), 0, S::DistinctCount},
          {QStringLiteral("No. of Notes"), 1, S::DistinctCount, {0, 1}},
          {QStringLiteral("Total Note Value"), 7, S::DistinctSum, {0, 1}},
          {QStringLiteral("Total Taxable Value"), 9, S::Sum},
          {QStringLiteral("Total Cess"), 10, S::Sum}}},
        {QStringLiteral("cdnur.csv"),
         QStringLiteral("cdnur.xlsx"),
         QStringLiteral("cdnur"),
         QStringLiteral("Summary For CDNUR(9B)"),
         split("UR Type,Note Number,Note Date,Note Type,Place Of Supply,Note Value,Rate,Taxable "
               "Value,Cess Amount"),
         {5, 7, 8},
         {6},
         {{QStringLiteral("No. of Notes"), 1, S::DistinctCount},
          {QStringLiteral("Total Note Value"), 5, S::DistinctSum, {1}},
          {QStringLiteral("Total Taxable Value"), 7, S::Sum},
          {QStringLiteral("Total Cess"), 8, S::Sum}}},
        {QStringLiteral("exp.csv"),
         QStringLiteral("export.xlsx"),
         QStringLiteral("exp"),
         QStringLiteral("Summary For EXP(6)"),
         split("Export Type,Invoice Number,Invoice date,Invoice Value,Port Code,Shipping Bill "
               "Number,Shipping Bill Date,Rate,Taxable Value,Cess Amount"),
         {3, 8, 9},
         {7},
         {{QStringLiteral("No. of Invoices"), 1, S::DistinctCount},
          {QStringLiteral("Total Invoice Value"), 3, S::DistinctSum, {1}},
          {QStringLiteral("No. of Shipping Bill"), 5, S::DistinctCount},
          {QStringLiteral("Total Taxable Value"), 8, S::Sum},
          {QStringLiteral("Total Cess"), 9, S::Sum}}},
        {QStringLiteral("at.csv"),
         QStringLiteral("at.xlsx"),
         QStringLiteral("at"),
         QStringLiteral("Summary For Advance Received (11B)"),
         split("Place Of Supply,Rate,Gross Advance Received,Cess Amount"),
         {2, 3},
         {1},
         {{QStringLiteral("Total Advance Received"), 2, S::Sum},
          {QStringLiteral("Total Cess"), 3, S::Sum}}},
        {QStringLiteral("atadj.csv"),
         QStringLiteral("atadj.xlsx"),
         QStringLiteral("atadj"),
         QStringLiteral("Summary For Advance Adjusted (11B)"),
         split("Place Of Supply,Rate,Gross Advance Adjusted,Cess Amount"),
         {2, 3},
         {1},
         {{QStringLiteral("Total Advance Adjusted"), 2, S::Sum},
          {QStringLiteral("Total Cess"), 3, S::Sum}}},
        {QStringLiteral("hsn.csv"),
         QStringLiteral("hsn.xlsx"),
         QStringLiteral("hsn"),
         QStringLiteral("Summary For HSN(12)"),
         split("HSN,Description,UQC,Total Quantity,Total Value,Rate,Taxable Value,Integrated Tax "
               "Amount,Central Tax Amount,State/UT Tax Amount,Cess Amount"),
         {4, 6, 7, 8, 9, 10},
         {3, 5},
         {{QStringLiteral("No. of HSN"), 0, S::DistinctCount},
          {QStringLiteral("Total Value"), 4, S::Sum},
          {QStringLiteral("Total Taxable Value"), 6, S::Sum},
          {QStringLiteral("Total Integrated Tax"), 7, S::Sum},
          {QStringLiteral("Total Central Tax"), 8, S::Sum},
          {QStringLiteral("Total State/UT Tax"), 9, S::Sum},
          {QStringLiteral("Total Cess"), 10, S::Sum}}},
        {QStringLiteral("docs.csv"),
         QStringLiteral("doc_issue.xlsx"),
         QStringLiteral("docs"),
         QStringLiteral("Summary of documents issued during the tax period (13)"),
         split("Nature of Document,Sr. No. From,Sr. No. To,Total Number,Cancelled"),
         {},
         {3, 4},
         {{QStringLiteral("Total Number"), 3, S::Sum},
          {QStringLiteral("Total Cancelled"), 4, S::Sum}}},
        {QStringLiteral("nill.csv"),
         QStringLiteral("nill.xlsx"),
         QStringLiteral("exemp"),
         QStringLiteral("Summary For Nil rated, exempted and non GST outward supplies (8)"),
         split("Description,Nil Rated Supplies,Exempted(other than nil rated/non GST "
               "supply),Non-GST Supplies"),
         {1, 2, 3},
         {},
         {{QStringLiteral("Total Nil Rated Supplies"), 1, S::Sum},
          {QStringLiteral("Total Exempted Supplies"), 2, S::Sum},
          {QStringLiteral("Total Non-GST Supplies"), 3, S::Sum}}},
    };
}

// Quotes a field only where a comma, quote or line break would break up the line, and doubles the
// quotes inside: 5" pipe, steel becomes "5"" pipe, steel".
QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvLine(const QStringList &cells)
{
    QStringList out;
    for (const QString &c : cells)
        out << csvField(c);
    return out.join(QLatin1Char(','));
}

// With no rows only the heading line is written, which makes the empty template. error must point
// to a string, as a failure is stored straight into it.
bool writeCsv(const QString &path, const QString &heading, const QVector<QStringList> &rows,
              QString *error)
{
    // The bytes go to a temporary file that takes the name at commit, so a failure part way leaves
    // an earlier file of that name as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // The tool drops a line with more or fewer fields than the heading line.
    const qsizetype fields = heading.count(QLatin1Char(',')) + 1;
    QByteArray bytes = heading.toUtf8() + "\r\n";
    for (QStringList row : rows) {
        // row is a copy, so the caller's list keeps its length. With b2b's 11 headings, a row of 9
        // cells gains two empty fields and one of 13 loses its last two.
        row.resize(fields);
        bytes += csvLine(row).toUtf8() + "\r\n";
    }
    // QSaveFile remembers a failed write and makes commit return false, so the check below covers
    // both.
    file.write(bytes);
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// Null rows give an empty template. An xlsx::Error passes through to the caller, which turns it
// into text.
void writeWorkbook(const QString &path, const TemplateLayout &layout,
                   const QVector<QStringList> *rows)
{
    xlsx::Workbook book(path);
    writeTemplateSheet(book.addSheet(layout.sheet), layout, rows);
    book.save();
}

} // namespace

QString templatesFolder()
{
    return platform::appPath(QStringLiteral("gst returns"));
}

// The copy's name: never the name of an earlier copy.
QString freshCopyName(const QString &folder, const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString base = info.completeBaseName() +
                         QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyyhhmmss"));
    const QString ext = QLatin1Char('.') + info.suffix();
    QDir dir(folder);
    QString name = base + ext;
    // Two exports within one second get the same digits, so the second takes -2 before the
    // extension, the next -3, until a name is free.
    for (int n = 2; QFileInfo::exists(dir.filePath(name)); ++n)
        name = base + QLatin1Char('-') + QString::number(n) + ext;
    return dir.filePath(name);
}

// Returns one value per summary item, in the order of layout.summary; writeTemplateSheet matches
// them by index. In b2b, an invoice worth 1180 on two rows with taxable values 600 and 400 counts
// as one invoice, adds 1180 once to the invoice value and 1000 to the taxable value.
QVector<data::Money> templateSummary(const TemplateLayout &layout, const QVector<QStringList> &rows)
{
    QVector<data::Money> values;
    for (const SummaryItem &item : layout.summary) {
        QSet<QString> seen;
        ExactSum sum;
        for (const QStringList &row : rows) {
            const QString cell = row.value(item.column);
            // The document's key: the texts of the key columns, each set apart.
            QString key;
            // Without the separator the cell pairs A1, 2 and A, 12 would both make A12 and count
            // as one document.
            for (const int c : item.key)
                key += row.value(c) + QChar(u'\x1f');
            switch (item.kind) {
            case SummaryItem::DistinctCount:
                // A row whose own cell is empty is not counted, even if its key has text. With no
                // key the cell itself is compared, as for b2b's recipients.
                if (!cell.isEmpty())
                    seen.insert(item.key.isEmpty() ? cell : key);
                break;
            case SummaryItem::DistinctSum:
                // The first row of a document gives its value; later rows with the same key are
                // passed over even if their cells differ.
                if (seen.contains(key))
                    break;
                seen.insert(key);
                [[fallthrough]];
            case SummaryItem::Sum: {
                // The cells are plain numbers of at most 15 digits: a double holds them.
                double v = 0;
                if (readsAsNumber(cell.trimmed(), &v))
                    sum.addNumber(v);
                break;
            }
            }
        }
        values << (item.kind == SummaryItem::DistinctCount ? data::Money(qint64(seen.size()))
                                                           : sum.value());
    }
    return values;
}

// Fills the sheet from the top: title in row 0, summary labels in row 1, their values in row 2,
// headings in row 3, data from row 4. A label and its value stand in the column they sum up. Null
// rows leave row 2 blank, while an empty list still gets its summary values.
void writeTemplateSheet(xlsx::Sheet &sheet, const TemplateLayout &layout,
                        const QVector<QStringList> *rows)
{
    sheet.setText(0, 0, layout.title);
    for (const SummaryItem &item : layout.summary)
        sheet.setText(1, item.column, item.label);
    const qsizetype columns = layout.headings.size();
    // Amounts show two decimals (the tool reads the shown text, and "General" keeps only
    // about ten digits); rates and counts show as they are; numbers of bills, codes and dates
    // keep their text.
    enum CellKind : char { Text, Amount, Count };
    std::vector<char> kinds(size_t(columns), Text);
    for (const int c : layout.numberColumns) {
        if (c >= 0 && c < columns)
            kinds[size_t(c)] = Count;
    }
    // Comes after the counts, so a column in both lists is shown as an amount.
    for (const int c : layout.amountColumns) {
        if (c >= 0 && c < columns)
            kinds[size_t(c)] = Amount;
    }
    // The cells of amounts and counts that read as numbers, with their values (NaN: written
    // as text). A long sheet reads them in runs side by side, the summary beside them.
    const qsizetype count = rows ? rows->size() : 0;
    // One flat array: cell c of row r is at r * columns + c. It is sized before the runs start and
    // each run fills only its own rows, so they need no lock.
    std::vector<double> numbers(size_t(count * columns), std::numeric_limits<double>::quiet_NaN());
    const auto readNumbers = [&](qsizetype from, qsizetype to) {
        for (qsizetype r = from; r < to; ++r) {
            const QStringList &cells = rows->at(r);
            for (qsizetype c = 0; c < cells.size() && c < columns; ++c) {
                double v = 0;
                // Text columns are not tried as numbers, so a bill number such as 0012 keeps its
                // zeros.
                if (kinds[size_t(c)] != Text && !cells[c].isEmpty() &&
                    readsAsNumber(cells[c].trimmed(), &v))
                    numbers[size_t(r * columns + c)] = v;
            }
        }
    };
    QVector<data::Money> values;
    constexpr qsizetype RowsPerRun = 8192;
    // 16383 rows give 1 run and stay on this thread, 20000 give 2, and 32768 or more give 4.
    const qsizetype runs = std::min<qsizetype>(4, count / RowsPerRun);
    if (runs > 1) {
        std::vector<std::future<void>> later;
        later.push_back(
            std::async(std::launch::async, [&] { values = templateSummary(layout, *rows); }));
        // Multiplying before dividing leaves no row out: 20001 rows in 2 runs split into 0 to
        // 10000, read on this thread, and 10000 to 20001, upper ends not included.
        for (qsizetype i = 1; i < runs; ++i)
            later.push_back(std::async(std::launch::async, readNumbers, count * i / runs,
                                       count * (i + 1) / runs));
        readNumbers(0, count / runs);
        // get waits for the task and rethrows here what it threw; values and numbers may be read
        // only after this.
        for (std::future<void> &f : later)
            f.get();
    } else if (rows) {
        values = templateSummary(layout, *rows);
        readNumbers(0, count);
    }
    if (rows) {
        // Counts take the General format, so 3 invoices show as 3 and not 3.00.
        for (int i = 0; i < layout.summary.size(); ++i)
            sheet.setNumber(2, layout.summary[i].column, values[i].toDouble(),
                            layout.summary[i].kind == SummaryItem::DistinctCount
                                ? xlsx::NumberFormat::General
                                : xlsx::NumberFormat::TwoDecimals);
    }
    sheet.setRow(3, 0, layout.headings);
    for (qsizetype r = 0; r < count; ++r) {
        const QStringList &cells = rows->at(r);
        for (qsizetype c = 0; c < cells.size() && c < columns; ++c) {
            if (cells[c].isEmpty())
                continue;
            const double v = numbers[size_t(r * columns + c)];
            // NaN stands for a text column as well as for an amount or count that did not read as
            // a number; both keep their text.
            if (!std::isnan(v))
                sheet.setNumber(4 + int(r), int(c), v,
                                kinds[size_t(c)] == Amount ? xlsx::NumberFormat::TwoDecimals
                                                           : xlsx::NumberFormat::General);
            else
                sheet.setText(4 + int(r), int(c), cells[c]);
        }
    }
    sheet.fitColumns();
}

const QVector<TemplateLayout> &templateLayouts()
{
    // Built on the first call and kept until the program ends, so the pointers templateLayout
    // returns stay valid.
    static const QVector<TemplateLayout> layouts = makeLayouts();
    return layouts;
}

// Either name finds the same layout, as exp.csv and export.xlsx do. Case matters, and an unknown
// name gives null.
const TemplateLayout *templateLayout(const QString &fileName)
{
    for (const TemplateLayout &l : templateLayouts()) {
        if (l.csvName == fileName || (!l.xlsxName.isEmpty() && l.xlsxName == fileName))
            return &l;
    }
    return nullptr;
}

// Stops at the first failure and leaves the files written before it in place. An empty why means
// success, and the complete workbook is tried only while it is empty. error may be null.
bool writeTemplates(const QString &folder, QString *error)
{
    QString why;
    QDir().mkpath(folder);
    const QDir dir(folder);
    try {
        for (const TemplateLayout &l : templateLayouts()) {
            if (!writeCsv(dir.filePath(l.csvName), l.headings.join(QLatin1Char(',')), {}, &why))
                break;
            if (!l.xlsxName.isEmpty())
                writeWorkbook(dir.filePath(l.xlsxName), l, nullptr);
        }
        if (why.isEmpty())
            writeCompleteTemplate(dir.filePath(CompleteWorkbookTemplate));
    } catch (const xlsx::Error &e) {
        why = e.message();
    }
    if (error)
        *error = why;
    return why.isEmpty();
}

QString missingTemplateMessage(const QString &fileName)
{
    return fileName + QStringLiteral(" File does not exist at Path: ") +
           QDir::toNativeSeparators(templatesFolder()) +
           QStringLiteral("\nKindly download new setup of your software");
}

// Has three outcomes: an unknown name or absent template sets only the message, a failed write
// sets writeFailed as well, and success sets written and the path of the new copy.
ExportResult exportTemplate(const QString &fileName, const QVector<QStringList> &rows)
{
    ExportResult result;
    const QString source = QDir(templatesFolder()).filePath(fileName);
    const TemplateLayout *layout = templateLayout(fileName);
    if (!QFileInfo::exists(source) || !layout) {
        result.message = missingTemplateMessage(fileName);
        return result;
    }
    const QString temp = platform::appPath(QStringLiteral("Temp"));
    QDir().mkpath(temp);
    const QString target = freshCopyName(temp, fileName);
    QString why;
    if (fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) {
        // The heading line the tool reads today, even over an older template's.
        if (!writeCsv(target, layout->headings.join(QLatin1Char(',')), rows, &why)) {
            result.message = exportFailedMessage(target, why);
            result.writeFailed = true;
            return result;
        }
    } else {
        try {
            writeWorkbook(target, *layout, &rows);
        } catch (const xlsx::Error &e) {
            result.message = exportFailedMessage(target, e.reason());
            result.writeFailed = true;
            return result;
        }
    }
    result.written = true;
    result.path = target;
    return result;
}

} // namespace gstreturns
