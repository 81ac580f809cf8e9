#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>
#include <stdexcept>

// A workbook written to one file, its sheets, and cells filled one by one or a row at a time.
// Nothing is written to disk before save(). Sheets filled in any order go through
// libxlsxwriter; sheets filled row by row through our own streamed writer.
namespace xlsx {

class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message, const QString &reason = QString());
    QString message() const { return m_message; }
    // Why the file could not be written, as the system said it, without the file's name
    // (the message where there is no more to say).
    QString reason() const { return m_reason.isEmpty() ? m_message : m_reason; }

private:
    QString m_message;
    QString m_reason;
};

class Workbook;
class StreamedSheet;

// How a number cell shows its value: Excel's general format, two decimals ("0.00", which a
// reader of the displayed text takes in full, where "General" keeps about ten digits), a
// balance (#,##0.00 "Dr." for 0 and more, #,##0.00 "Cr." below 0) or a day (dd-mm-yyyy, the
// value Excel's serial day).
enum class NumberFormat { General, TwoDecimals, Balance, Date };
// Excel's format code of a number format ("0.00").
const char *numberFormatCode(NumberFormat format);

// What a column of a report holds, and so how a text shown in it is written into a cell:
// - Text and Code: the text as it stands, always a text cell (a name, a mobile, an order or
//   bill number, a GSTIN, an HSN or PIN code keeps its leading zeros, "+" and "=" alike);
// - Amount: the number shown ("1,250.00", "-12.5"), two decimals;
// - Number: a quantity or count shown ("3", "2.5"), as Excel shows numbers;
// - Balance: "250.00 Dr." or "1,250.00 Cr.", a signed number, Dr. 0 and more, Cr. below 0;
// - Date: a day shown dd-MM-yyyy, a date cell.
// A shown text the kind does not read (a blank, a dash, words) is written as text.
enum class ColumnKind { Text, Code, Amount, Number, Balance, Date };

class Sheet
{
public:
    ~Sheet();

    // Rows and columns count from 0 (A1 is 0, 0).
    void setText(int row, int column, const QString &text);
    void setNumber(int row, int column, double value, NumberFormat format = NumberFormat::General);
    // A text as a column of `kind` shows it, written as that kind's cell (see ColumnKind).
    void setShown(int row, int column, const QString &shown, ColumnKind kind);
    // One cell per entry from `firstColumn` on; an empty text leaves its cell empty. A text
    // under a kind of `kinds` (by its place in `texts`) is written as that kind's cell; text
    // beyond the kinds given stays text.
    void setRow(int row, int firstColumn, const QStringList &texts,
                const QList<ColumnKind> &kinds = {});
    // Every cell, empty ones included, in bold type.
    void setAllBold(bool bold);
    // Widths fitted to the longest text written into each column (at save).
    void fitColumns(bool fit = true) { m_fit = fit; }
    void setColumnWidth(int column, double characters);

private:
    friend class Workbook;
    Sheet(Workbook *book, void *sheet, std::unique_ptr<StreamedSheet> streamed);
    void measure(int column, double characters);
    void setColumns(int first, int last, double width, bool bold);
    void finish();

    Workbook *m_book;
    void *m_sheet;                             // libxlsxwriter's, or
    std::unique_ptr<StreamedSheet> m_streamed; // our own, row by row
    QString m_name;
    bool m_bold = false;
    bool m_fit = false;
    int m_lastColumn = -1;
    QVector<double> m_widths; // fitted widths, 0 = nothing written
    QVector<double> m_fixed;  // widths set by the caller, 0 = none
    // The UTF-8 of the text being written, in a buffer kept from cell to cell.
    QStringEncoder m_encoder{QStringEncoder::Utf8};
    QByteArray m_utf8;
};

class Workbook
{
public:
    // How the cells are filled. RowByRow: every row after the ones before it (cells of one
    // row in any order); each row is written out and compressed as soon as the next begins,
    // its texts stored in the cells, which takes a fraction of the time and memory of a
    // large sheet. A cell of an earlier row is then refused (Error).
    enum class Order { Any, RowByRow };

    // Prepares a workbook for `path`; the file is written by save().
    explicit Workbook(const QString &path, Order order = Order::Any);
    ~Workbook();
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    QString path() const { return m_path; }
    // Adds a sheet; an empty name gives Excel's "Sheet1", "Sheet2"...
    Sheet &addSheet(const QString &name = QString());
    // Writes the file. Throws Error when it cannot be written (no file is left behind).
    void save();

private:
    friend class Sheet;
    void *boldFormat();
    void *numberFormat(NumberFormat format, bool bold);
    void check(int result, const QString &what);
    void checkCell(int result, int row, int column);
    // Writes the sheets filled row by row into m_temp; false with `why` said when it cannot.
    bool writeStreamed(QString *why);

    QString m_path;
    QString m_temp;         // the file written, renamed to m_path by save()
    void *m_book = nullptr; // libxlsxwriter's workbook, for Order::Any
    bool m_streamed = false;
    bool m_saved = false;
    void *m_bold = nullptr;
    void *m_formats[4][2] = {}; // by NumberFormat (General unused), plain and bold
    std::vector<std::unique_ptr<Sheet>> m_sheets;
    bool m_failed = false;
};

// The number a column of `kind` shows in `shown` (an Amount, Number or Balance; the serial day
// of a Date); nothing for a text the kind does not read, and for Text and Code.
std::optional<double> shownValue(const QString &shown, ColumnKind kind);

// A report's rows in a new workbook at `path`, every cell bold: the titles from A1 on, the
// headings in row 3 and the rows from row 4, each cell as its column's kind says, columns
// fitted to their contents. Throws Error when it cannot be written (no file is left).
void writeReport(const QString &path, const QStringList &titles, const QStringList &headings,
                 const QVector<QStringList> &rows, const QList<ColumnKind> &kinds);

} // namespace xlsx
