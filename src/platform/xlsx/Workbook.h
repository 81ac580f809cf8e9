#pragma once

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <QVector>

#include <memory>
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

// How a number cell shows its value: Excel's general format, or two decimals ("0.00", which a
// reader of the displayed text takes in full, where "General" keeps about ten digits).
enum class NumberFormat { General, TwoDecimals };

class Sheet
{
public:
    ~Sheet();

    // Rows and columns count from 0 (A1 is 0, 0).
    void setText(int row, int column, const QString &text);
    void setNumber(int row, int column, double value, NumberFormat format = NumberFormat::General);
    // One cell per entry from `firstColumn` on; an empty text leaves its cell empty.
    void setRow(int row, int firstColumn, const QStringList &texts);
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
    void *decimalFormat(bool bold);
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
    void *m_decimals[2] = {nullptr, nullptr}; // "0.00", plain and bold
    std::vector<std::unique_ptr<Sheet>> m_sheets;
    bool m_failed = false;
};

} // namespace xlsx
