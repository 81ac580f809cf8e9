#pragma once

#include "platform/xlsx/Workbook.h"
#include "platform/xlsx/Zip.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace xlsx {

// The XML of one sheet written row by row and deflated as it goes: the cells of a row are
// kept until a later row begins, then written in the order of their columns. The start of
// the sheet (its extent and column widths) is made last and put before the rest.
class StreamedSheet
{
public:
    explicit StreamedSheet(bool selected);
    ~StreamedSheet();
    StreamedSheet(const StreamedSheet &) = delete;
    StreamedSheet &operator=(const StreamedSheet &) = delete;

    // A cell of the current row or a later one; throws Error for a row above the current one.
    // A second value for one cell replaces the first.
    void text(int row, int column, const char *utf8, qsizetype size, bool bold);
    void number(int row, int column, double value, bool bold,
                NumberFormat format = NumberFormat::General);
    // Columns first..last `width` characters wide (0: Excel's own width), in bold type when
    // `bold`. Given in the order of the columns, after the last cell.
    void columns(int first, int last, double width, bool bold);
    void finish();

    // The sheet's bytes, deflated: the start, then the rows and the end.
    std::vector<const zip::Deflater *> parts() const { return {&m_head, &m_body}; }

private:
    struct Cell
    {
        int column;
        bool isNumber;
        quint8 style; // 2 x the NumberFormat, 1 more in bold (the workbook's cell formats)
        double value;
        size_t at, size; // the text in m_texts
    };
    void begin(int row, int column);
    void writeRow();
    void drain(bool always);
    void appendCell(std::string &out, int row, int column);

    bool m_selected;
    int m_row = -1;
    std::vector<Cell> m_cells; // of m_row
    std::string m_texts;
    std::string m_xml; // written, not yet deflated
    std::string m_cols;
    std::vector<std::string> m_names; // of the columns written, "A" on
    int m_minRow = -1, m_maxRow = -1, m_minColumn = -1, m_maxColumn = -1;
    zip::Deflater m_head;
    zip::Deflater m_body;
    // A long sheet's rows are deflated on a thread of their own while the next are written.
    struct Deflating;
    std::unique_ptr<Deflating> m_deflating;
};

} // namespace xlsx
