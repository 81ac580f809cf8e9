#include "platform/xlsx/Workbook.h"

#include "platform/core/FileOps.h"

#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>

namespace xlsx {

namespace {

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
    if (row < 0 || column < 0 || row >= LXW_ROW_MAX || column >= LXW_COL_MAX)
        throw Error(QStringLiteral("Cell %1, %2 lies outside the sheet.").arg(row).arg(column));
}

// Width in Excel's character units, as a person would size the column: wide (East Asian)
// letters take two, bold type a little more.
double textWidth(QStringView text, bool bold)
{
    double longest = 0, w = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            longest = std::max(longest, w);
            w = 0;
        } else {
            w += (c.unicode() >= 0x1100 && c.script() != QChar::Script_Latin) ? 2 : 1;
        }
    }
    longest = std::max(longest, w);
    return longest * (bold ? 1.15 : 1.05) + 1.5;
}

// A number's digits are all narrow letters.
double numberWidth(double value, bool bold)
{
    char digits[32];
    const auto written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 15);
    return double(written.ptr - digits) * (bold ? 1.15 : 1.05) + 1.5;
}

} // namespace

Error::Error(const QString &message) : std::runtime_error(message.toStdString()), m_message(message)
{}

Workbook::Workbook(const QString &path, Order order) : m_path(path)
{
    // The workbook is written under a temporary name beside the file and renamed over it
    // once whole, so a failed or killed save never leaves half a workbook under its name.
    const QFileInfo target(path);
    m_temp = platform::unusedFileName(target.absolutePath());
    lxw_workbook_options options = {};
    options.constant_memory = order == Order::RowByRow ? LXW_TRUE : LXW_FALSE;
    m_book = workbook_new_opt(QFile::encodeName(m_temp).constData(), &options);
    if (!m_book)
        throw Error(QStringLiteral("The workbook %1 cannot be made.").arg(path));
}

Workbook::~Workbook()
{
    if (m_book)
        lxw_workbook_free(wb(m_book)); // never saved: nothing is written
}

Sheet &Workbook::addSheet(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    lxw_worksheet *sheet =
        workbook_add_worksheet(wb(m_book), name.isEmpty() ? nullptr : utf8.constData());
    if (!sheet)
        throw Error(QStringLiteral("The sheet \"%1\" cannot be added.").arg(name));
    m_sheets.push_back(std::unique_ptr<Sheet>(new Sheet(this, sheet)));
    return *m_sheets.back();
}

void *Workbook::boldFormat()
{
    if (!m_bold) {
        m_bold = workbook_add_format(wb(m_book));
        format_set_bold(fmt(m_bold));
    }
    return m_bold;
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
    if (!m_book)
        throw Error(QStringLiteral("The workbook %1 was saved already.").arg(m_path));
    for (auto &sheet : m_sheets)
        sheet->finish();
    const lxw_error result = workbook_close(wb(m_book)); // frees the workbook as well
    m_book = nullptr;
    if (result != LXW_NO_ERROR) {
        QFile::remove(m_temp);
        throw Error(QStringLiteral("%1 cannot be written: %2")
                        .arg(m_path, QString::fromUtf8(lxw_strerror(result))));
    }
    try {
        platform::replaceFile(m_temp, m_path);
    } catch (const db::DbError &e) {
        QFile::remove(m_temp);
        throw Error(QStringLiteral("%1 cannot be written: %2").arg(m_path, e.description()));
    }
}

void Sheet::setText(int row, int column, const QString &text)
{
    checkCell(row, column);
    if (text.isEmpty())
        return;
    const qsizetype room = m_encoder.requiredSpace(text.size()) + 1;
    if (m_utf8.size() < room)
        m_utf8.resize(room);
    m_encoder.resetState();
    *m_encoder.appendToBuffer(m_utf8.data(), text) = '\0';
    m_book->checkCell(worksheet_write_string(ws(m_sheet), lxw_row_t(row), lxw_col_t(column),
                                             m_utf8.constData(),
                                             m_bold ? fmt(m_book->boldFormat()) : nullptr),
                      row, column);
    measure(column, textWidth(text, m_bold));
}

void Sheet::setNumber(int row, int column, double value)
{
    checkCell(row, column);
    m_book->checkCell(worksheet_write_number(ws(m_sheet), lxw_row_t(row), lxw_col_t(column), value,
                                             m_bold ? fmt(m_book->boldFormat()) : nullptr),
                      row, column);
    measure(column, numberWidth(value, m_bold));
}

void Sheet::setRow(int row, int firstColumn, const QStringList &texts)
{
    for (int i = 0; i < texts.size(); ++i)
        setText(row, firstColumn + i, texts.at(i));
}

void Sheet::setAllBold(bool bold)
{
    m_bold = bold;
}

void Sheet::setColumnWidth(int column, double characters)
{
    checkCell(0, column);
    if (m_fixed.size() <= column)
        m_fixed.resize(column + 1);
    m_fixed[column] = characters;
    m_lastColumn = std::max(m_lastColumn, column);
}

void Sheet::measure(int column, double characters)
{
    if (m_widths.size() <= column)
        m_widths.resize(column + 1);
    m_widths[column] = std::max(m_widths[column], characters);
    m_lastColumn = std::max(m_lastColumn, column);
}

void Sheet::finish()
{
    lxw_format *format = m_bold ? fmt(m_book->boldFormat()) : nullptr;
    for (int c = 0; c <= m_lastColumn; ++c) {
        double width = c < m_fixed.size() ? m_fixed[c] : 0;
        if (width <= 0 && m_fit && c < m_widths.size() && m_widths[c] > 0)
            width = std::clamp(m_widths[c], 4.0, 255.0);
        if (width <= 0 && !format)
            continue;
        m_book->check(worksheet_set_column(ws(m_sheet), lxw_col_t(c), lxw_col_t(c),
                                           width > 0 ? width : LXW_DEF_COL_WIDTH, format),
                      QStringLiteral("Column %1").arg(c));
    }
    // The columns beyond carry the bold type too, so what is typed there later is bold.
    if (format && m_lastColumn + 1 < LXW_COL_MAX)
        m_book->check(worksheet_set_column(ws(m_sheet), lxw_col_t(m_lastColumn + 1),
                                           LXW_COL_MAX - 1, LXW_DEF_COL_WIDTH, format),
                      QStringLiteral("Columns"));
}

} // namespace xlsx
