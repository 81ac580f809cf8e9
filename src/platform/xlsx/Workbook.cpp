/*
 * Writes workbooks in two ways behind one interface: through libxlsxwriter, or, for
 * Order::RowByRow, through a StreamedSheet for each sheet and a package put together here. A Sheet
 * sends each cell to whichever it was made with and notes the width its content needs. save()
 * works once: it has the sheets set their columns, writes the temporary file and puts it in place
 * of the target. shownValue() turns text as a window shows it into numbers and days, and
 * writeReport() runs the whole course for a plain table.
 */
#include "platform/xlsx/Workbook.h"

#include "platform/core/FileOps.h"
#include "platform/core/TypedText.h"
#include "platform/xlsx/StreamedSheet.h"
#include "platform/xlsx/Zip.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>

namespace xlsx {

namespace {

// The library's objects are held as void pointers; these three helpers cast them back.
lxw_worksheet *ws(void *p)
{
    return static_cast<lxw_worksheet *>(p);
}
lxw_workbook *wb(void *p)
{
    return static_cast<lxw_workbook *>(p);
}
lxw_format *fmt(void *p)
{
    return static_cast<lxw_format *>(p);
}

void checkCell(int row, int column)
{
    // Rows and columns count from 0, so the largest allowed are 1048575 and 16383.
    if (row < 0 || column < 0 || row >= LXW_ROW_MAX || column >= LXW_COL_MAX)
        throw Error(QStringLiteral("Cell %1, %2 lies outside the sheet.").arg(row).arg(column));
}

// Width in Excel's character units, as a person would size the column: wide (East Asian)
// letters take two, bold type a little more.
double textWidth(QStringView text, bool bold)
{
    // The widest line counts, not the whole text: "Name\nAddress" has lines of 4 and 7, so in
    // plain type it needs 7 * 1.05 + 1.5 = 8.85.
    double longest = 0, w = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            longest = std::max(longest, w);
            w = 0;
        } else {
            w += (c.unicode() >= 0x1100 && c.script() != QChar::Script_Latin) ? 2 : 1;
        }
    }
    // The last line has no line break after it and is compared here.
    longest = std::max(longest, w);
    return longest * (bold ? 1.15 : 1.05) + 1.5;
}

// A number's digits are all narrow letters.
double numberWidth(double value, bool bold)
{
    char digits[32];
    // Fifteen significant digits is the precision Excel shows. 1250.5 takes 6 characters, so 6 *
    // 1.05 + 1.5 = 7.8 in plain type.
    const auto written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 15);
    return double(written.ptr - digits) * (bold ? 1.15 : 1.05) + 1.5;
}

} // namespace

// Both ways of writing take their codes from here. In the balance code the first section serves
// zero and above and the second serves negative numbers, which then show no minus: -1250 reads
// "1,250.00 Cr.".
const char *numberFormatCode(NumberFormat format)
{
    switch (format) {
    case NumberFormat::TwoDecimals:
        return "0.00";
    case NumberFormat::Balance:
        return "#,##0.00 \"Dr.\";#,##0.00 \"Cr.\"";
    case NumberFormat::Date:
        return "dd-mm-yyyy";
    case NumberFormat::General:
        break;
    }
    return "General";
}

// what() carries the message as UTF-8, while the reason is kept apart so a caller can show it
// alone.
Error::Error(const QString &message, const QString &reason)
    : std::runtime_error(message.toStdString()), m_message(message), m_reason(reason)
{}

Workbook::Workbook(const QString &path, Order order) : m_path(path)
{
    // The workbook is written under a temporary name beside the file and renamed over it
    // once whole, so a failed or killed save never leaves half a workbook under its name.
    const QFileInfo target(path);
    m_temp = platform::unusedFileName(target.absolutePath());
    // Nothing is opened in this order; the file is first written in writeStreamed().
    if (order == Order::RowByRow) {
        m_streamed = true;
        return;
    }
    m_book = workbook_new_opt(QFile::encodeName(m_temp).constData(), nullptr);
    if (!m_book)
        throw Error(QStringLiteral("The workbook %1 cannot be made.").arg(path));
}

Workbook::~Workbook()
{
    // save() sets m_book to null once the library has freed it, so it is not freed twice.
    if (m_book)
        lxw_workbook_free(wb(m_book)); // never saved: nothing is written
}

namespace {

// Excel's rules for a sheet's name: at most 31 characters, none of []:*?/\, no apostrophe
// at either end, and no other sheet of the same name in any case.
bool acceptableSheetName(const QString &name, const QStringList &taken)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    if (name.isEmpty() || name.size() > 31 || name.startsWith(QLatin1Char('\'')) ||
        name.endsWith(QLatin1Char('\'')))
        return false;
    for (const QChar c : name) {
        if (forbidden.contains(c))
            return false;
    }
    // "Sales" and "SALES" clash, as Excel does not tell them apart.
    for (const QString &other : taken) {
        if (other.compare(name, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

} // namespace

Sheet &Workbook::addSheet(const QString &name)
{
    // The library checks names itself and refuses bad ones with a null sheet; a streamed workbook
    // has to do it here.
    if (m_streamed) {
        QStringList taken;
        for (const auto &sheet : m_sheets)
            taken << sheet->m_name;
        // The default name comes from the sheet's position. If an earlier sheet was given that
        // very name, the check below refuses it.
        const QString given =
            name.isEmpty() ? QStringLiteral("Sheet%1").arg(m_sheets.size() + 1) : name;
        if (m_saved || !acceptableSheetName(given, taken))
            throw Error(QStringLiteral("The sheet \"%1\" cannot be added.").arg(name));
        // Only the first sheet is made as the selected one, since the list is still empty then.
        // The sheets are held by pointer, so a reference returned earlier stays good when the list
        // grows.
        m_sheets.push_back(std::unique_ptr<Sheet>(
            new Sheet(this, nullptr, std::make_unique<StreamedSheet>(m_sheets.empty()))));
        m_sheets.back()->m_name = given;
        return *m_sheets.back();
    }
    const QByteArray utf8 = name.toUtf8();
    // A null name makes the library choose its own "Sheet1", "Sheet2" and so on.
    lxw_worksheet *sheet =
        workbook_add_worksheet(wb(m_book), name.isEmpty() ? nullptr : utf8.constData());
    if (!sheet)
        throw Error(QStringLiteral("The sheet \"%1\" cannot be added.").arg(name));
    m_sheets.push_back(std::unique_ptr<Sheet>(new Sheet(this, sheet, nullptr)));
    return *m_sheets.back();
}

void *Workbook::boldFormat()
{
    // Made on first use and shared by all bold cells and columns; the workbook owns it. It needs
    // m_book, so streamed sheets do not call it.
    if (!m_bold) {
        m_bold = workbook_add_format(wb(m_book));
        format_set_bold(fmt(m_bold));
    }
    return m_bold;
}

void *Workbook::numberFormat(NumberFormat format, bool bold)
{
    // A null format means the library's default, so plain General cells need none made.
    if (format == NumberFormat::General)
        return bold ? boldFormat() : nullptr;
    // A reference to the slot for this format and type, so filling it below also remembers it for
    // the next cell.
    void *&made = m_formats[int(format)][bold ? 1 : 0];
    if (!made) {
        made = workbook_add_format(wb(m_book));
        format_set_num_format(fmt(made), numberFormatCode(format));
        if (bold)
            format_set_bold(fmt(made));
    }
    return made;
}

void Workbook::check(int result, const QString &what)
{
    if (result != LXW_NO_ERROR)
        throw Error(what + QStringLiteral(": ") +
                    QString::fromUtf8(lxw_strerror(lxw_error(result))));
}

void Workbook::checkCell(int result, int row, int column)
{
    // The message is made only on failure: a sheet may hold a million cells.
    if (result != LXW_NO_ERROR)
        check(result, QStringLiteral("Cell %1, %2").arg(row).arg(column));
}

void Workbook::save()
{
    if (m_saved)
        throw Error(QStringLiteral("The workbook %1 was saved already.").arg(m_path));
    // Set before any work, so a save that fails cannot be tried again on the same workbook.
    m_saved = true;
    // The column widths rest on all the cells and must be set before either way of writing closes
    // the sheets.
    for (auto &sheet : m_sheets)
        sheet->finish();
    QString why;
    if (m_streamed) {
        // An empty reason means success further down, so a failure without one is given a text
        // here.
        if (!writeStreamed(&why) && why.isEmpty())
            why = QStringLiteral("the file was not written whole.");
    } else {
        const lxw_error result = workbook_close(wb(m_book)); // frees the workbook as well
        // Cleared at once, whatever the result, because the library has freed the workbook even
        // when it failed.
        m_book = nullptr;
        if (result == LXW_ERROR_CREATING_XLSX_FILE) {
            // The library only guesses why it could not create the file: the system says.
            QFile probe(m_temp);
            // Opening the file for writing repeats what the library tried and yields the system's
            // message. Should it succeed, the library's own text is used, and the file this made
            // is removed at the end.
            if (!probe.open(QIODevice::WriteOnly))
                why = probe.errorString();
            else
                probe.close();
        }
        if (result != LXW_NO_ERROR && why.isEmpty())
            why = QString::fromUtf8(lxw_strerror(result));
    }
    if (why.isEmpty()) {
        try {
            // The target is touched only here, after the temporary file was written without error.
            // An error from this step joins the others below.
            platform::replaceFile(m_temp, m_path);
            return;
        } catch (const db::DbError &e) {
            why = e.description();
        }
    }
    // Every failure that reaches this point removes the temporary file and leaves the reason both
    // in the message and on its own.
    QFile::remove(m_temp);
    throw Error(QStringLiteral("%1 cannot be written: %2").arg(m_path, why), why);
}

bool Workbook::writeStreamed(QString *why)
{
    // The parts may be collected only once each sheet's head and body are finished.
    for (auto &sheet : m_sheets)
        sheet->m_streamed->finish();
    // The parts of the package around the sheets.
    const QByteArray xmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray relations =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    QByteArray types = xmlHead +
                       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                       "content-types\"><Default Extension=\"rels\" ContentType=\"application/"
                       "vnd.openxmlformats-package.relationships+xml\"/><Default "
                       "Extension=\"xml\" ContentType=\"application/xml\"/><Override "
                       "PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                       "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                       "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
                       "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    QByteArray sheets, sheetRelations;
    // One number ties a sheet together: the second one is sheet2.xml, sheetId 2 and rId2 in all
    // three lists, which must agree or Excel cannot find it.
    for (size_t i = 1; i <= m_sheets.size(); ++i) {
        const QByteArray n = QByteArray::number(qulonglong(i));
        types += "<Override PartName=\"/xl/worksheets/sheet" + n +
                 ".xml\" ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        // The name stands in an attribute, so &, <, > and the double quote must be escaped.
        sheets += "<sheet name=\"" + m_sheets[i - 1]->m_name.toHtmlEscaped().toUtf8() +
                  "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        sheetRelations += "<Relationship Id=\"rId" + n + "\" Type=\"" + relations +
                          "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    }
    types += "</Types>";
    const QByteArray rootRelations =
        xmlHead +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
        relations + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    const QByteArray workbook = xmlHead + "<workbook xmlns=\"" + main + "\" xmlns:r=\"" +
                                relations + "\"><bookViews><workbookView/></bookViews><sheets>" +
                                sheets + "</sheets></workbook>";
    // The styles take the first relation number after the sheets: with three sheets, rId4.
    const QByteArray stylesId = QByteArray::number(qulonglong(m_sheets.size() + 1));
    const QByteArray workbookRelations =
        xmlHead +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
        sheetRelations + "<Relationship Id=\"rId" + stylesId + "\" Type=\"" + relations +
        "/styles\" Target=\"styles.xml\"/></Relationships>";
    // Eight cell formats, by NumberFormat (General, "0.00", the balance, the day) and type:
    // the plain one at 2 x format, in bold one above it. Excel's own number format 2 is "0.00";
    // the balance and the day are formats 164 and 165 of this workbook.
    QByteArray cellFormats;
    // The order must follow NumberFormat, because cells point at a format by position. The entry
    // for "164" in bold is number 5, as 2 x 2 + 1, the style StreamedSheet works out for it.
    const char *const formatIds[] = {"0", "2", "164", "165"};
    for (const char *id : formatIds)
        for (const char *font : {"0", "1"})
            cellFormats += QByteArray("<xf numFmtId=\"") + id + "\" fontId=\"" + font +
                           "\" fillId=\"0\" borderId=\"0\" xfId=\"0\"" +
                           (font[0] == '1' ? " applyFont=\"1\"" : "") +
                           (id[0] != '0' ? " applyNumberFormat=\"1\"" : "") + "/>";
    // The balance code holds double quotes and must be escaped inside its attribute. The two fills
    // are the ones Excel expects first in every list, and the counts written here must match the
    // entries.
    const QByteArray styles =
        xmlHead + "<styleSheet xmlns=\"" + main +
        "\"><numFmts count=\"2\"><numFmt numFmtId=\"164\" " + "formatCode=\"" +
        QString::fromLatin1(numberFormatCode(NumberFormat::Balance)).toHtmlEscaped().toUtf8() +
        "\"/><numFmt numFmtId=\"165\" formatCode=\"" + numberFormatCode(NumberFormat::Date) +
        "\"/></numFmts><fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family "
        "val=\"2\"/></font><font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family "
        "val=\"2\"/></font></fonts><fills count=\"2\"><fill><patternFill "
        "patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>"
        "</fills><borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/>"
        "</border></borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" "
        "fillId=\"0\" borderId=\"0\"/></cellStyleXfs><cellXfs count=\"8\">" +
        cellFormats +
        "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" "
        "xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>";

    // The members hold bare pointers to these deflaters, so they must live until writeArchive()
    // returns. Each is allocated on its own and so keeps its address when the vector grows.
    std::vector<std::unique_ptr<zip::Deflater>> small;
    std::vector<zip::Member> members;
    const auto add = [&](const char *name, const QByteArray &xml) {
        small.push_back(std::make_unique<zip::Deflater>(Z_DEFAULT_COMPRESSION));
        small.back()->add(xml);
        small.back()->finish(true);
        members.push_back({QByteArray(name), {small.back().get()}});
    };
    add("[Content_Types].xml", types);
    add("_rels/.rels", rootRelations);
    add("xl/workbook.xml", workbook);
    add("xl/_rels/workbook.xml.rels", workbookRelations);
    add("xl/styles.xml", styles);
    // A sheet is one member of the archive made of two deflated parts, the head and the body, in
    // that order.
    for (size_t i = 0; i < m_sheets.size(); ++i)
        members.push_back({"xl/worksheets/sheet" + QByteArray::number(qulonglong(i + 1)) + ".xml",
                           m_sheets[i]->m_streamed->parts()});
    return zip::writeArchive(m_temp, members, why);
}

// addSheet() gives either a library sheet or a streamed one, and the other is null; the methods
// below choose by m_streamed.
Sheet::Sheet(Workbook *book, void *sheet, std::unique_ptr<StreamedSheet> streamed)
    : m_book(book), m_sheet(sheet), m_streamed(std::move(streamed))
{}

Sheet::~Sheet() = default;

void Sheet::setText(int row, int column, const QString &text)
{
    checkCell(row, column);
    // An empty text writes no cell and does not clear a value put there before.
    if (text.isEmpty())
        return;
    // Room for the longest UTF-8 the text can become, and one byte for the closing zero the
    // library needs. The buffer only grows and is used again for the next cell.
    const qsizetype room = m_encoder.requiredSpace(text.size()) + 1;
    if (m_utf8.size() < room)
        m_utf8.resize(room);
    // Half a surrogate pair left from an earlier text must not run into this one.
    m_encoder.resetState();
    char *end = m_encoder.appendToBuffer(m_utf8.data(), text);
    *end = '\0';
    if (m_streamed) {
        // The library refuses longer texts by itself; the streamed way needs its own test. The
        // length counts UTF-16 units.
        if (text.size() > 32767)
            throw Error(QStringLiteral("Cell %1, %2: String exceeds Excel's limit of 32,767 "
                                       "characters.")
                            .arg(row)
                            .arg(column));
        m_streamed->text(row, column, m_utf8.constData(), end - m_utf8.constData(), m_bold);
        // Measured only after the cell was accepted, so a refused text does not widen the column.
        measure(column, textWidth(text, m_bold));
        return;
    }
    m_book->checkCell(worksheet_write_string(ws(m_sheet), lxw_row_t(row), lxw_col_t(column),
                                             m_utf8.constData(),
                                             m_bold ? fmt(m_book->boldFormat()) : nullptr),
                      row, column);
    measure(column, textWidth(text, m_bold));
}

void Sheet::setNumber(int row, int column, double value, NumberFormat format)
{
    checkCell(row, column);
    if (m_streamed) {
        m_streamed->number(row, column, value, m_bold, format);
    } else {
        void *style = m_book->numberFormat(format, m_bold);
        m_book->checkCell(worksheet_write_number(ws(m_sheet), lxw_row_t(row), lxw_col_t(column),
                                                 value, style ? fmt(style) : nullptr),
                          row, column);
    }
    // A day shows as "31-12-2024"; a balance its grouping and " Cr." beside its digits.
    if (format == NumberFormat::Date)
        measure(column, textWidth(u"31-12-2024", m_bold));
    else
        measure(column, numberWidth(value, m_bold) + (format == NumberFormat::Balance ? 6 : 0));
}

void Sheet::setShown(int row, int column, const QString &shown, ColumnKind kind)
{
    const std::optional<double> value = shownValue(shown, kind);
    // What cannot be read as its kind is kept as the text shown, so nothing is lost from the cell.
    if (!value) {
        setText(row, column, shown);
        return;
    }
    switch (kind) {
    case ColumnKind::Amount:
        setNumber(row, column, *value, NumberFormat::TwoDecimals);
        break;
    case ColumnKind::Balance:
        setNumber(row, column, *value, NumberFormat::Balance);
        break;
    case ColumnKind::Date:
        setNumber(row, column, *value, NumberFormat::Date);
        break;
    // Only plain numbers get here, since text and codes have no value and left above.
    default:
        setNumber(row, column, *value);
        break;
    }
}

void Sheet::setRow(int row, int firstColumn, const QStringList &texts,
                   const QList<ColumnKind> &kinds)
{
    // A column beyond the end of the kinds counts as text, so a row given without kinds, such as
    // the headings, is written as it stands.
    for (int i = 0; i < texts.size(); ++i)
        setShown(row, firstColumn + i, texts.at(i), kinds.value(i, ColumnKind::Text));
}

namespace {

// The number of an amount or count as a window shows it ("1,250.00", "-12.5", "1,00,000"),
// read by the rule of the programs' number boxes.
std::optional<double> shownNumber(QStringView shown)
{
    const std::optional<QString> plain = platform::plainNumberText(shown, true);
    // An empty field is no number, so it leaves its cell empty instead of putting 0 there.
    if (!plain || plain->isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = plain->toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

// No value means the text should be written as it is.
std::optional<double> shownValue(const QString &shown, ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Amount:
    case ColumnKind::Number:
        return shownNumber(shown);
    case ColumnKind::Balance: {
        const QString trimmed = shown.trimmed();
        const bool debit = trimmed.endsWith(QLatin1String("Dr."));
        if (!debit && !trimmed.endsWith(QLatin1String("Cr.")))
            return std::nullopt;
        // The three characters of the ending are cut off first. "1,250.00 Cr." is read as 1250 and
        // returned as -1250; the same with "Dr." stays positive.
        const std::optional<double> value = shownNumber(QStringView(trimmed).chopped(3));
        // The ending already gives the side, so a minus as well is not accepted and "-5.00 Dr."
        // stays text.
        if (!value || *value < 0)
            return std::nullopt;
        return debit ? *value : -*value;
    }
    case ColumnKind::Date: {
        // The pattern must match in full: "1-1-2024" is not read and stays text.
        const QDate day = QDate::fromString(shown.trimmed(), QStringLiteral("dd-MM-yyyy"));
        if (!day.isValid())
            return std::nullopt;
        // Counting from this day makes 31-12-2024 number 45657. It agrees with Excel from 1 March
        // 1900, day 61, because Excel counts a 29 February 1900 that did not exist.
        return double(QDate(1899, 12, 30).daysTo(day)); // Excel's serial day
    }
    case ColumnKind::Text:
    // Codes stay text so that "007" keeps its zeros.
    case ColumnKind::Code:
        break;
    }
    return std::nullopt;
}

void writeReport(const QString &path, const QStringList &titles, const QStringList &headings,
                 const QVector<QStringList> &rows, const QList<ColumnKind> &kinds)
{
    Workbook book(path);
    Sheet &sheet = book.addSheet();
    // Set before the first row, since each cell takes the type in force when it is written.
    sheet.setAllBold(true);
    sheet.fitColumns();
    // The titles stand side by side in the first row, one to a column, and count towards the
    // widths. The second row stays empty, the headings take the third, and the data starts in the
    // fourth.
    sheet.setRow(0, 0, titles);
    sheet.setRow(2, 0, headings);
    for (int r = 0; r < rows.size(); ++r)
        sheet.setRow(3 + r, 0, rows.at(r), kinds);
    book.save();
}

// Cells already written keep their type, while finish() gives the columns the type set last.
void Sheet::setAllBold(bool bold)
{
    m_bold = bold;
}

void Sheet::setColumnWidth(int column, double characters)
{
    // Only the column is in question, so row 0 stands in.
    checkCell(0, column);
    // The columns added in between get 0, which finish() reads as no fixed width.
    if (m_fixed.size() <= column)
        m_fixed.resize(column + 1);
    m_fixed[column] = characters;
    m_lastColumn = std::max(m_lastColumn, column);
}

// Keeps the widest content of each column, whether or not fitting was asked for; finish() decides
// if it is used.
void Sheet::measure(int column, double characters)
{
    if (m_widths.size() <= column)
        m_widths.resize(column + 1);
    m_widths[column] = std::max(m_widths[column], characters);
    m_lastColumn = std::max(m_lastColumn, column);
}

// A width of 0 stands for the default one in both ways of writing.
void Sheet::setColumns(int first, int last, double width, bool bold)
{
    if (m_streamed) {
        m_streamed->columns(first, last, width, bold);
        return;
    }
    m_book->check(worksheet_set_column(ws(m_sheet), lxw_col_t(first), lxw_col_t(last),
                                       width > 0 ? width : LXW_DEF_COL_WIDTH,
                                       bold ? fmt(m_book->boldFormat()) : nullptr),
                  QStringLiteral("Column %1").arg(first));
}

// Runs once from save(), going up through the columns in the order StreamedSheet::columns() needs.
// When the last used column is also the sheet's last, no range is left for the bold type beyond
// it.
void Sheet::finish()
{
    for (int c = 0; c <= m_lastColumn; ++c) {
        double width = c < m_fixed.size() ? m_fixed[c] : 0;
        // A fixed width wins over the measured one. Measured widths are kept from 4 to 255, the
        // widest Excel allows: a lone digit needs 2.55 and gets 4.
        if (width <= 0 && m_fit && c < m_widths.size() && m_widths[c] > 0)
            width = std::clamp(m_widths[c], 4.0, 255.0);
        // With neither a width nor bold type there is nothing to say about the column; in bold it
        // is still written, at the default width.
        if (width <= 0 && !m_bold)
            continue;
        setColumns(c, c, width, m_bold);
    }
    // The columns beyond carry the bold type too, so what is typed there later is bold.
    if (m_bold && m_lastColumn + 1 < LXW_COL_MAX)
        setColumns(m_lastColumn + 1, LXW_COL_MAX - 1, 0, true);
}

} // namespace xlsx
