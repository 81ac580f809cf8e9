#pragma once

#include "data/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// What a return section hands to its window's grid: the columns, and the rows as the texts
// each cell stores (formats apply only when a cell is drawn) with the row tag, the voucher
// id of a row that stands for one document, or 0.
namespace gstreturns {

enum class Align { Left, Centre, Right };

struct GridColumn
{
    QString caption;
    int width = 1500; // twips, before the columns are fitted to the grid
    Align align = Align::Left;
    bool numeric = false; // sorted and summed as numbers
    QString format;       // picture of FormatValue used for drawing, or empty
    bool visible = true;
    bool wrap = true;
};

struct GridRow
{
    QStringList cells;
    qint64 tag = 0;
    bool inTotals = true; // whether the grid's totals line adds this row
};

struct SectionGrid
{
    QVector<GridColumn> columns;
    QVector<GridRow> rows;
    // The totals line of a section whose rows do not simply add up (a document's value on each
    // of its rows, rates): a total for each column, none where the line shows nothing. Empty:
    // the line adds up the number columns.
    QVector<std::optional<data::Money>> totals;
};

// A box under a grid: its caption and its sum in paise, shown as "#,##0.00".
struct TotalBox
{
    QString caption;
    qint64 paise = 0;
};

// The report period, both days included.
struct Period
{
    QDate from, to;
};

} // namespace gstreturns
