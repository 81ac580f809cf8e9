#pragma once

// The grid's rows and columns, shared by the grid's own files only.

#include "platform/widgets/Grid.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDate>
#include <QHash>
#include <QStringList>
#include <QVector>

namespace widgets {

// A total as plain number text: 1750.5, 354, 0; no exponent and no binary noise.
QString gridPlainNumber(double value);
// A cell's date in the grid's date forms ("dd-MM-yyyy", "yyyy-MM-dd" ...); invalid otherwise.
QDate gridDateOf(const QString &text);

struct GridColumnData
{
    QString caption;
    int width = 100;
    Qt::Alignment alignment;
    ColumnType type = ColumnType::Text;
    QString format;
    bool visible = true;
    bool locked = false;
    int minWidth = 0; // the widest value shown, where the grid keeps its values whole
};

struct GridRow
{
    QStringList cells;
    qint64 tag = 0;
    QHash<int, QColor> backs; // cells with a colour of their own
    bool inTotals = true;
    bool fromSource = false; // its cells are made by the rows' source when asked for
};

// The grid's rows and columns. With batching on (redraw off), changes reach the view as one
// reset when batching ends.
class GridModel : public QAbstractTableModel
{
public:
    explicit GridModel(Grid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    QVector<GridColumnData> columns;
    QVector<GridRow> rows;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(columns.size());
    }

    QString cell(int row, int column) const
    {
        if (row < 0 || row >= rows.size() || column < 0 || column >= columns.size())
            return {};
        return cellOf(rows[row], column);
    }
    QString cellOf(const GridRow &r, int column) const
    {
        if (r.fromSource)
            return source(r.tag, column);
        return column < r.cells.size() ? r.cells[column] : QString();
    }

    // Rows made by `text` as their cells are asked for, tagged 0 to count - 1, in place of
    // the rows there were.
    void setSourceRows(qsizetype count, Grid::RowSource text)
    {
        beginBigChange();
        rows.clear();
        source = std::move(text);
        rows.resize(count);
        for (qsizetype r = 0; r < count; ++r) {
            rows[r].tag = r;
            rows[r].fromSource = true;
        }
        m_totalsDirty = true;
        endBigChange();
    }
    Grid::RowSource source;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const GridColumnData &c = columns[index.column()];
        switch (role) {
        case Qt::DisplayRole: {
            const QString text = cell(index.row(), index.column());
            return c.format.isEmpty() ? text : m_grid->format(text, c.format);
        }
        case Qt::EditRole:
            return cell(index.row(), index.column());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(c.alignment);
        case Qt::BackgroundRole: {
            const QColor back = rows[index.row()].backs.value(index.column());
            return back.isValid() ? QVariant(back) : QVariant();
        }
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < columns.size())
            return columns[section].caption;
        if (orientation == Qt::Vertical && role == Qt::DisplayRole)
            return section + 1;
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (m_grid->allowEdit() && !columns[index.column()].locked)
            f |= Qt::ItemIsEditable;
        return f;
    }

    // Called before any change: opens the batch's reset, or the single change's bracket.
    bool batching() const { return m_batching; }
    bool resetOpen() const { return m_resetOpen; }
    void beginBatch() { m_batching = true; }
    void endBatch()
    {
        m_batching = false;
        if (m_resetOpen) {
            m_resetOpen = false;
            endResetModel();
        }
    }
    void beginBigChange()
    {
        if (m_resetOpen)
            return;
        beginResetModel();
        m_resetOpen = true;
    }
    void endBigChange()
    {
        if (!m_batching && m_resetOpen) {
            m_resetOpen = false;
            endResetModel();
        }
    }

    int appendRow(GridRow row)
    {
        const int at = int(rows.size());
        if (m_batching) {
            beginBigChange();
            rows.append(std::move(row));
        } else {
            beginInsertRows(QModelIndex(), at, at);
            rows.append(std::move(row));
            endInsertRows();
        }
        m_totalsDirty = true;
        return at;
    }

    void removeAt(int row)
    {
        if (m_batching) {
            beginBigChange();
            rows.removeAt(row);
        } else {
            beginRemoveRows(QModelIndex(), row, row);
            rows.removeAt(row);
            endRemoveRows();
        }
        m_totalsDirty = true;
    }

    int appendColumn(GridColumnData column)
    {
        const int at = int(columns.size());
        if (m_batching) {
            beginBigChange();
            columns.append(std::move(column));
        } else {
            beginInsertColumns(QModelIndex(), at, at);
            columns.append(std::move(column));
            endInsertColumns();
        }
        m_totalsDirty = true;
        return at;
    }

    void clear(bool columnsToo)
    {
        beginBigChange();
        rows.clear();
        source = {};
        if (columnsToo)
            columns.clear();
        m_totalsDirty = true;
        endBigChange();
    }

    void setCell(int row, int column, const QString &text)
    {
        GridRow &r = rows[row];
        // A row of the source keeps its cells itself once one of them is set.
        if (r.fromSource) {
            for (int c = 0; c < columns.size(); ++c)
                r.cells.append(source(r.tag, c));
            r.fromSource = false;
        }
        QStringList &cells = r.cells;
        while (cells.size() <= column)
            cells.append(QString());
        cells[column] = text;
        m_totalsDirty = true;
        if (!m_resetOpen) {
            const QModelIndex i = index(row, column);
            emit dataChanged(i, i);
        }
    }

    void totalsChanged() { m_totalsDirty = true; }

    void columnChanged(int column)
    {
        m_totalsDirty = true;
        if (!m_resetOpen && !rows.isEmpty())
            emit dataChanged(index(0, column), index(int(rows.size()) - 1, column));
        if (!m_resetOpen)
            emit headerDataChanged(Qt::Horizontal, column, column);
    }

    double total(int column) const
    {
        if (m_totalsDirty) {
            m_totals.fill(0, columns.size());
            for (const GridRow &r : rows)
                for (int c = 0; r.inTotals && c < columns.size() &&
                                (r.fromSource || c < r.cells.size());
                     ++c)
                    if (columns[c].type == ColumnType::Number) {
                        const QString text = cellOf(r, c);
                        if (!text.isEmpty())
                            m_totals[c] += gridNumber(text);
                    }
            m_totalsDirty = false;
        }
        return column >= 0 && column < m_totals.size() ? m_totals[column] : 0;
    }

    // Sorts the rows by the column's texts read as its type says (Grid::sortByColumnValues).
    void sortBy(int column, Qt::SortOrder sortOrder);

private:
    Grid *m_grid;
    bool m_batching = false;
    bool m_resetOpen = false;
    mutable bool m_totalsDirty = true;
    mutable QVector<double> m_totals;
};

} // namespace widgets
