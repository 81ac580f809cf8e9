/*
 * Turns cells into the XML of one worksheet and deflates it in pieces, so a long sheet's plain XML
 * is not held whole. text() and number() go through begin(), which writes out the finished row
 * when a later one starts; writeRow() adds it to m_xml, and drain() passes that on once it has
 * grown enough. finish() comes last: it closes the rows, then makes the head from the extent
 * begin() gathered and the widths given to columns(). Once a worker thread exists, it alone
 * touches m_body until drain(true) has joined it.
 */
#include "platform/xlsx/StreamedSheet.h"

#include "platform/xlsx/Workbook.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace xlsx {

namespace {

constexpr double DefaultWidth = 8.43;
constexpr size_t DrainAt = 256 * 1024;

void appendInt(std::string &out, long long value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// The shortest digits that read back as the same double, without an exponent for the
// amounts of everyday life ("300000", "0.05").
void appendDouble(std::string &out, double value)
{
    char digits[64];
    const double size = std::fabs(value);
    // Inside these limits fixed notation stays short: 1e15 gives 16 digits, while 1e16 becomes
    // "1e+16". Zero needs its own test because it lies below the lower limit.
    const bool plain = value == 0 || (size >= 1e-5 && size < 1e16);
    const auto end = std::to_chars(digits, digits + sizeof digits, value,
                                   plain ? std::chars_format::fixed : std::chars_format::general)
                         .ptr;
    out.append(digits, end);
}

// Text as XML character data. Control characters, which XML cannot carry, go in Excel's
// own escape "_xHHHH_".
void appendEscaped(std::string &out, const char *text, size_t size)
{
    static const char hex[] = "0123456789ABCDEF";
    // Start of the run not yet copied. For "a&b" the loop copies "a" and the entity at index 1,
    // moves this to 2, and the last append brings "b".
    size_t plain = 0;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const char *entity = nullptr;
        switch (c) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        default:
            if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r')
                continue;
        }
        out.append(text + plain, i - plain);
        plain = i + 1;
        if (entity) {
            out.append(entity);
        } else {
            // Byte 0x1F becomes "_x001F_". Bytes from 0x80 up never get here, so UTF-8 sequences
            // pass unchanged.
            const char escaped[] = {'_', 'x', '0', '0', hex[c >> 4], hex[c & 15], '_'};
            out.append(escaped, sizeof escaped);
        }
    }
    out.append(text + plain, size - plain);
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A width in characters as Excel stores it: whole pixels of a 7-pixel digit with 5 pixels
// of margin, in 256ths of a character.
double storedWidth(double characters)
{
    if (characters < 1)
        return std::floor(int(characters * 12 + 0.5) / 12.0 * 256) / 256;
    // For 8.43: 59 pixels and 5 of margin make 64, 64 / 7 * 256 is 2340.57, and 2340 / 256 gives
    // 9.140625.
    return std::floor((int(characters * 7 + 0.5) + 5) / 7.0 * 256) / 256;
}

// "A", "B" ... "XFD" for columns 0, 1 ... 16383.
std::string columnName(int column)
{
    std::string name;
    // There is no zero digit, hence the c - 1. Column 27 starts at 28: "B" first, then c is 1 and
    // "A" goes in front, giving "AB".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.insert(name.begin(), char('A' + (c - 1) % 26));
    return name;
}

} // namespace

// Takes the sheet's XML in the order written and deflates it into the body on a thread of its
// own; the body gets exactly the pieces it would get without it, so its bytes are the same.
struct StreamedSheet::Deflating
{
    explicit Deflating(zip::Deflater &body) : body(body), thread([this] { run(); }) {}
    ~Deflating()
    {
        // A thread still joinable when destroyed would end the program, so close() has to run here
        // too, and its error may not leave a destructor.
        try {
            close();
        } catch (...) {
            // Abandoned with the sheet: nothing of it is written.
        }
    }

    void add(std::string &&xml)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // A few pieces ahead at most, so a long sheet is not held whole in memory.
        changed.wait(lock, [this] { return pending.size() < 4; });
        pending.push_back(std::move(xml));
        // The writer and the worker wait on the same condition variable, so each change wakes both
        // and each tests its own condition.
        changed.notify_all();
    }

    // Waits until every piece is deflated; throws the deflater's error.
    void close()
    {
        // Lets close() be called twice: drain() calls it, and the destructor calls it again.
        if (thread.joinable()) {
            {
                const std::lock_guard<std::mutex> lock(mutex);
                closing = true;
            }
            changed.notify_all();
            thread.join();
        }
        if (error) {
            // Cleared before the throw, so the destructor's own close() does not raise it a second
            // time.
            const std::exception_ptr e = error;
            error = nullptr;
            std::rethrow_exception(e);
        }
    }

    void run()
    {
        for (;;) {
            std::string xml;
            {
                std::unique_lock<std::mutex> lock(mutex);
                // Closing alone does not end the loop: the pieces still queued are taken first,
                // and it returns only on an empty queue.
                changed.wait(lock, [this] { return closing || !pending.empty(); });
                if (pending.empty())
                    return;
                xml = std::move(pending.front());
                pending.pop_front();
                changed.notify_all();
            }
            // Pieces are still taken off the queue after a failure; otherwise add() would wait for
            // ever once four were pending.
            if (error)
                continue; // the first failure is the one reported
            try {
                body.add(xml.data(), xml.size());
            } catch (...) {
                error = std::current_exception();
            }
        }
    }

    zip::Deflater &body;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> pending;
    bool closing = false;
    std::exception_ptr error; // read only after the thread ends
    std::thread thread;       // last: starts once the members above exist
};

// The body carries the rows and takes zlib's fastest level; the short head takes the default one.
StreamedSheet::StreamedSheet(bool selected)
    : m_selected(selected), m_head(Z_DEFAULT_COMPRESSION), m_body(Z_BEST_SPEED)
{}

// Defined here, where Deflating is a complete type. m_deflating is declared after m_body and so
// goes first, joining the thread before the deflater it uses is gone.
StreamedSheet::~StreamedSheet() = default;

// Column names are made once and kept, since the same few come back on every row. Row 0, column 0
// gives "A1".
void StreamedSheet::appendCell(std::string &out, int row, int column)
{
    while (int(m_names.size()) <= column)
        m_names.push_back(columnName(int(m_names.size())));
    out += m_names[size_t(column)];
    appendInt(out, row + 1);
}

void StreamedSheet::begin(int row, int column)
{
    if (row < m_row)
        throw Error(QStringLiteral("Cell %1, %2: the rows above it are written already.")
                        .arg(row)
                        .arg(column));
    // Rows left out between the two are not written at all. On the first cell m_row is -1 and
    // writeRow() finds nothing to do.
    if (row > m_row) {
        writeRow();
        m_row = row;
    }
    // Rows only go down the sheet, so the first one is the smallest and the current one the
    // largest; columns may come in any order and need a real minimum and maximum.
    if (m_minRow < 0)
        m_minRow = row;
    m_maxRow = row;
    m_minColumn = m_minColumn < 0 ? column : std::min(m_minColumn, column);
    m_maxColumn = std::max(m_maxColumn, column);
}

void StreamedSheet::text(int row, int column, const char *utf8, qsizetype size, bool bold)
{
    begin(row, column);
    // The cell keeps an offset into m_texts, not a pointer, because the buffer may move as it
    // grows.
    m_cells.push_back({column, false, quint8(bold ? 1 : 0), 0, m_texts.size(), size_t(size)});
    m_texts.append(utf8, size_t(size));
}

void StreamedSheet::number(int row, int column, double value, bool bold, NumberFormat format)
{
    // Tested before begin(), so a refused number neither closes the current row nor widens the
    // extent.
    if (!std::isfinite(value))
        throw Error(
            QStringLiteral("Cell %1, %2: a number Excel cannot hold.").arg(row).arg(column));
    begin(row, column);
    m_cells.push_back({column, true, quint8((bold ? 1 : 0) + 2 * int(format)), value, 0, 0});
}

void StreamedSheet::writeRow()
{
    if (m_cells.empty())
        return;
    // The sort must be stable: cells of one column stay in the order given, so the last of them is
    // the newest, and that is the one written below.
    std::stable_sort(m_cells.begin(), m_cells.end(),
                     [](const Cell &a, const Cell &b) { return a.column < b.column; });
    m_xml += "<row r=\"";
    appendInt(m_xml, m_row + 1);
    m_xml += "\">";
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const Cell &c = m_cells[i];
        if (i + 1 < m_cells.size() && m_cells[i + 1].column == c.column)
            continue; // written again later
        m_xml += "<c r=\"";
        appendCell(m_xml, m_row, c.column);
        // Style 0 is the default and is left out. The others must stay a single digit for the
        // character arithmetic; 2 x format + bold gives at most 7 for four formats.
        if (c.style != 0) {
            m_xml += "\" s=\"";
            m_xml += char('0' + c.style);
        }
        m_xml += '"';
        if (c.isNumber) {
            m_xml += "><v>";
            appendDouble(m_xml, c.value);
            m_xml += "</v></c>";
            continue;
        }
        const char *text = m_texts.data() + c.at;
        m_xml += " t=\"inlineStr\"><is><t";
        // Without this attribute a reader may drop blanks at the ends of the text.
        if (c.size > 0 && (isSpace(text[0]) || isSpace(text[c.size - 1])))
            m_xml += " xml:space=\"preserve\"";
        m_xml += '>';
        appendEscaped(m_xml, text, c.size);
        m_xml += "</t></is></c>";
    }
    m_xml += "</row>";
    m_cells.clear();
    m_texts.clear();
    drain(false);
}

void StreamedSheet::drain(bool always)
{
    if (!always && m_xml.size() < DrainAt)
        return;
    if (!always) {
        if (!m_deflating)
            m_deflating = std::make_unique<Deflating>(m_body);
        m_deflating->add(std::move(m_xml));
        // A moved-from string has no promised content, so a fresh one is put in its place. The
        // extra quarter leaves room for the row that crosses the limit.
        m_xml = std::string();
        m_xml.reserve(DrainAt + DrainAt / 4);
        return;
    }
    if (m_deflating) {
        // The last piece goes through the same queue to keep the order, and close() must return
        // before finish() may use m_body. A sheet that never reached DrainAt has no thread and is
        // deflated here.
        m_deflating->add(std::move(m_xml));
        m_deflating->close();
        m_deflating.reset();
    } else {
        m_body.add(m_xml.data(), m_xml.size());
    }
    m_xml.clear();
}

void StreamedSheet::columns(int first, int last, double width, bool bold)
{
    // A width of 0 becomes 8.43, and customWidth is then left out below. Columns are 0-based here
    // and 1-based in the file.
    const double characters = width > 0 ? width : DefaultWidth;
    m_cols += "<col min=\"";
    appendInt(m_cols, first + 1);
    m_cols += "\" max=\"";
    appendInt(m_cols, last + 1);
    m_cols += "\" width=\"";
    appendDouble(m_cols, storedWidth(characters));
    m_cols += '"';
    if (bold)
        m_cols += " style=\"1\"";
    if (characters != DefaultWidth)
        m_cols += " customWidth=\"1\"";
    m_cols += "/>";
}

void StreamedSheet::finish()
{
    // The last row has no later row to push it out.
    writeRow();
    m_xml += "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
             "header=\"0.3\" footer=\"0.3\"/></worksheet>";
    drain(true);
    m_body.finish(true);

    std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                       "main\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                       "relationships\"><dimension ref=\"";
    // A sheet without cells still needs an extent and gets "A1"; a single cell gives its own name,
    // and more give a range such as "B2:D9".
    if (m_minRow < 0) {
        head += "A1";
    } else {
        appendCell(head, m_minRow, m_minColumn);
        if (m_minRow != m_maxRow || m_minColumn != m_maxColumn) {
            head += ':';
            appendCell(head, m_maxRow, m_maxColumn);
        }
    }
    head += "\"/><sheetViews><sheetView ";
    if (m_selected)
        head += "tabSelected=\"1\" ";
    head += "workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
    // The format allows no empty cols element, and it wants cols before sheetData.
    if (!m_cols.empty())
        head += "<cols>" + m_cols + "</cols>";
    head += "<sheetData>";
    m_head.add(head.data(), head.size());
    // The body follows the head in parts(), so only the body is finished with true.
    m_head.finish(false);
}

} // namespace xlsx
