/*
 * Shows rows of text in typed columns, with editing in the cell, sorting and an optional totals
 * line. Grid keeps columns and rows in its GridModel and mirrors them to the QTableView; while a
 * model reset is open it leaves the view alone, and the modelReset handler applies columns and
 * current cell afterwards. GridDelegate hands the editor's opening, closing, keys and text back to
 * Grid, which checks the text, asks afterEdit and then stores it. m_row and m_column remember the
 * current cell across resets, and m_reportedKey keeps one key press from being announced twice.
 */
#include "platform/widgets/Grid.h"
#include "platform/widgets/GridModel.h"

#include "platform/core/TypedText.h"
#include "platform/ui/Dialogs.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <vector>

namespace widgets {

// ---------------------------------------------------------------------------------------

void GridModel::sortBy(int column, Qt::SortOrder sortOrder)
{
    if (column < 0 || column >= columns.size())
        return;
    const ColumnType type = columns[column].type;
    // Each row's key is read once (a row of a source makes its text once), then the rows
    // are put in the keys' order.
    struct Key
    {
        double number = 0;
        QDate date;
        QString text;
    };
    // Keys stay at their row's old index, since the sorts below move only row numbers; the rows
    // themselves are moved once, at the end.
    std::vector<Key> keys(size_t(rows.size()));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        Key &k = keys[size_t(r)];
        const QString text = cellOf(rows[r], column);
        if (type == ColumnType::Number)
            k.number = gridNumber(text);
        else if (type == ColumnType::Date)
            k.date = gridDateOf(text);
        else
            k.text = text;
    }
    auto less = [&](qsizetype a, qsizetype b) {
        const Key &x = keys[size_t(a)], &y = keys[size_t(b)];
        switch (type) {
        case ColumnType::Number:
            return x.number < y.number;
        case ColumnType::Date:
            // A cell without a valid date counts as earlier than any date, so such rows come first
            // ascending and last descending; two of them compare as equal.
            if (x.date.isValid() != y.date.isValid())
                return !x.date.isValid();
            return x.date < y.date;
        case ColumnType::Text:
            break;
        }
        return QString::compare(x.text, y.text, Qt::CaseInsensitive) < 0;
    };
    std::vector<qsizetype> order(size_t(rows.size()));
    for (qsizetype r = 0; r < rows.size(); ++r)
        order[size_t(r)] = r;
    // Descending swaps the arguments instead of reversing the result, so equal rows keep their
    // earlier order either way: the numbers 3, 1, 3 give rows 1, 0, 2 ascending and 0, 2, 1
    // descending, where a reversal would give 2, 0, 1.
    if (sortOrder == Qt::AscendingOrder)
        std::stable_sort(order.begin(), order.end(), less);
    else
        std::stable_sort(order.begin(), order.end(),
                         [&](qsizetype a, qsizetype b) { return less(b, a); });
    // The order names each row exactly once, so rows can be moved out instead of copied.
    QVector<GridRow> sorted;
    sorted.reserve(rows.size());
    for (const qsizetype r : order)
        sorted.append(std::move(rows[r]));
    beginBigChange();
    rows = std::move(sorted);
    endBigChange();
}

// Opens a line editor aligned as its column, tells the grid when it opens and closes, and
// sees the editor's keys before the editor does.
class GridDelegate : public QStyledItemDelegate
{
public:
    explicit GridDelegate(Grid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setAlignment(m_grid->columnAlignment(index.column()));
        // The grid learns of the editor before the view sends it a key, so editorKeyPress can
        // match it with m_editor from the first key on.
        m_grid->editorOpened(editor, index);
        return editor;
    }

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        // The grid lets go of the editor before the base class disposes of it, so m_editor is not
        // left pointing at it.
        m_grid->editorClosed(editor);
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    // Passes the model by: the text goes to Grid::storeEdit, where it can be checked, changed or
    // refused before it reaches a cell.
    void setModelData(QWidget *editor, QAbstractItemModel *,
                      const QModelIndex &index) const override
    {
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            m_grid->storeEdit(index, line->text());
    }

protected:
    // The grid sees a key first, and returning true ends its way: neither the editor nor the base
    // class's own handling of Tab, Enter and Escape gets it.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        switch (event->type()) {
        case QEvent::KeyPress:
            if (editor && m_grid->editorKeyPress(editor, static_cast<QKeyEvent *>(event)))
                return true;
            break;
        case QEvent::KeyRelease:
        case QEvent::FocusIn:
            // The reported key is known by its address alone, and a later event may be built at
            // the same address; forgetting it here keeps a new key from passing as the old one.
            m_grid->m_reportedKey = nullptr;
            break;
        default:
            break;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    Grid *m_grid;
};

// The totals line under the rows: each shown number column's total, placed as its column.
class GridTotalsLine : public QWidget
{
public:
    explicit GridTotalsLine(Grid *grid) : QWidget(grid), m_grid(grid)
    {
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::AlternateBase);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().color(QPalette::Text));
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        // The header's positions are relative to the viewport, and updateGeometries gives this
        // line the viewport's left edge and width, so the same x values serve here and follow
        // sideways scrolling.
        const QHeaderView *header = m_grid->horizontalHeader();
        for (int c = 0; c < m_grid->columnCount(); ++c) {
            if (header->isSectionHidden(c) || m_grid->columnType(c) != ColumnType::Number)
                continue;
            const QRect cell(header->sectionViewportPosition(c), 0, header->sectionSize(c),
                             height());
            if (cell.right() < 0 || cell.left() > width() || cell.width() <= 0)
                continue;
            // Keeps 3 pixels free at each side, so a column 100 pixels wide leaves 94 for its
            // total.
            p.drawText(cell.adjusted(3, 0, -3, 0),
                       int(m_grid->columnAlignment(c) & Qt::AlignHorizontal_Mask) |
                           Qt::AlignVCenter,
                       m_grid->totalDisplayText(c));
        }
    }

private:
    Grid *m_grid;
};

// ---------------------------------------------------------------------------------------

Grid::Grid(QWidget *parent)
    : QTableView(parent), m_model(new GridModel(this)), m_delegate(new GridDelegate(this)),
      m_totalsLine(new GridTotalsLine(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Only the edit key or typing opens an editor; a double click is reported through
    // cellDoubleClicked instead.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Without a minimum of 0 the header would widen narrow columns to the style's own minimum, and
    // a width of 0 from atLeastHeading would not hold.
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setHighlightSections(false);
    m_totalsLine->hide();

    // Connected after setModel, so it runs once the view and its headers have handled the reset
    // themselves; they would otherwise undo the widths, hidden columns and current cell put back
    // here.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        restoreCurrent();
        updateTotalsLine();
    });
    // The totals are painted at the header's present positions, so resizing a column or scrolling
    // sideways must repaint them.
    connect(horizontalHeader(), &QHeaderView::sectionResized, m_totalsLine,
            qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_totalsLine,
            qOverload<>(&QWidget::update));
}

Grid::~Grid() = default;

// An installed formatter answers alone; standardFormat is used only when there is none, not when
// the formatter returns an empty text.
QString Grid::format(const QString &text, const QString &format) const
{
    return m_formatter ? m_formatter(text, format) : standardFormat(text, format);
}

void Grid::setFormatter(Formatter formatter)
{
    m_formatter = std::move(formatter);
    viewport()->update();
    m_totalsLine->update();
}

// --- columns ---------------------------------------------------------------------------

int Grid::addColumn(const QString &caption, int width, Qt::Alignment alignment, ColumnType type,
                    const QString &format, bool visible, bool locked)
{
    GridColumnData c;
    c.caption = caption;
    c.width = std::max(0, width);
    c.alignment = alignment;
    c.type = type;
    c.format = format;
    c.visible = visible;
    c.locked = locked;
    const int at = m_model->appendColumn(std::move(c));
    // During an open reset nothing is set on the view; applyColumns does the hiding and the widths
    // when the reset ends.
    if (!m_model->resetOpen()) {
        QTableView::setColumnHidden(at, !visible);
        QTableView::setColumnWidth(at, atLeastHeading(at, width));
        if (m_fit)
            applyFit();
    }
    return at;
}

int Grid::columnCount() const
{
    return int(m_model->columns.size());
}

QString Grid::columnCaption(int column) const
{
    return column >= 0 && column < columnCount() ? m_model->columns[column].caption : QString();
}

Qt::Alignment Grid::columnAlignment(int column) const
{
    return column >= 0 && column < columnCount() ? m_model->columns[column].alignment
                                                 : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
}

ColumnType Grid::columnType(int column) const
{
    return column >= 0 && column < columnCount() ? m_model->columns[column].type : ColumnType::Text;
}

// The type decides what a cell accepts, how the column sorts and whether it has a total, so the
// totals line is refreshed too.
void Grid::setColumnType(int column, ColumnType type)
{
    if (column < 0 || column >= columnCount())
        return;
    m_model->columns[column].type = type;
    m_model->columnChanged(column);
    updateTotalsLine();
}

QString Grid::columnFormat(int column) const
{
    return column >= 0 && column < columnCount() ? m_model->columns[column].format : QString();
}

void Grid::setColumnFormat(int column, const QString &format)
{
    if (column < 0 || column >= columnCount())
        return;
    m_model->columns[column].format = format;
    m_model->columnChanged(column);
    m_totalsLine->update();
}

bool Grid::isColumnLocked(int column) const
{
    return column >= 0 && column < columnCount() && m_model->columns[column].locked;
}

// An edit already open in the column stays open; moveAfterEdit reads the flag when it looks for
// the next cell.
void Grid::setColumnLocked(int column, bool locked)
{
    if (column >= 0 && column < columnCount())
        m_model->columns[column].locked = locked;
}

bool Grid::isColumnVisible(int column) const
{
    return column >= 0 && column < columnCount() && m_model->columns[column].visible;
}

// The model's flag is the one that counts: the view's hidden state is set from it here and again
// by applyColumns. A fitted grid shares its width anew, since hidden columns take no part in the
// fit.
void Grid::setColumnVisible(int column, bool visible)
{
    if (column < 0 || column >= columnCount())
        return;
    m_model->columns[column].visible = visible;
    if (!m_model->resetOpen()) {
        QTableView::setColumnHidden(column, !visible);
        if (m_fit)
            applyFit();
    }
}

// The fit is a lasting mode, repeated when a column is added, shown or hidden and when the
// viewport changes, until clearAll switches it off.
void Grid::fitColumns()
{
    m_fit = true;
    if (!m_model->resetOpen())
        applyFit();
}

// Each column gets its declared width first; where applyFit finds nothing to share, these widths
// stand.
void Grid::applyColumns()
{
    for (int c = 0; c < columnCount(); ++c) {
        QTableView::setColumnHidden(c, !m_model->columns[c].visible);
        QTableView::setColumnWidth(c, atLeastHeading(c, m_model->columns[c].width));
    }
    if (m_fit)
        applyFit();
}

// Shares the viewport's width among the visible columns in proportion to their declared widths,
// not their present ones, so repeated fits do not drift. Widths of 100 and 300 in 800 pixels
// become 200 and 600. A column that atLeastHeading widens takes nothing from the others, so the
// sum can exceed the viewport.
void Grid::applyFit()
{
    const int available = viewport()->width();
    qint64 sum = 0;
    for (const GridColumnData &c : std::as_const(m_model->columns))
        if (c.visible)
            sum += c.width;
    if (sum <= 0 || available <= 0)
        return;
    for (int c = 0; c < columnCount(); ++c) {
        const GridColumnData &col = m_model->columns[c];
        if (col.visible)
            QTableView::setColumnWidth(c,
                                       atLeastHeading(c, int(qint64(col.width) * available / sum)));
    }
}

// Sets each column's least width from the shown texts of the first `rows` rows; later rows are not
// measured. A new call replaces the old value, with 0 where no text is found.
void Grid::widenToValues(int rows)
{
    const QFontMetrics metrics(font());
    // The focus margin counts on both sides, plus 6 pixels: with a margin of 3, a text of 50
    // pixels needs 62.
    const int margin = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 6;
    const int last = std::min(rows, rowCount());
    for (int c = 0; c < columnCount(); ++c) {
        int widest = 0;
        for (int r = 0; r < last; ++r) {
            const QString shown = m_model->data(m_model->index(r, c), Qt::DisplayRole).toString();
            if (!shown.isEmpty())
                widest = std::max(widest, metrics.horizontalAdvance(shown) + margin);
        }
        m_model->columns[c].minWidth = widest;
    }
    if (!m_model->resetOpen())
        applyColumns();
}

// Widens a column until its measured values and its heading fit, but returns a width of 0 or less
// unchanged, so a column declared without width stays shut. With a width of 40, a least width of
// 55, a longest caption line of 60 and a header margin of 4, the result is 60 + 8 + 2 = 70.
int Grid::atLeastHeading(int column, int width) const
{
    if (width <= 0 || column < 0 || column >= columnCount())
        return width;
    width = std::max(width, m_model->columns[column].minWidth);
    const QString caption = m_model->columns[column].caption.trimmed();
    if (caption.isEmpty())
        return width;
    const QHeaderView *header = horizontalHeader();
    int widest = 0;
    for (const QString &line : caption.split(QLatin1Char('\n')))
        widest = std::max(widest, header->fontMetrics().horizontalAdvance(line));
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return std::max(width, widest + 2 * margin + 2);
}

// --- rows and cells --------------------------------------------------------------------

int Grid::addItem(const QString &tabText, qint64 tag)
{
    // An empty text gives a row without cells, where splitting it would give one empty cell. Empty
    // parts between tabs are kept, so two tabs in a row leave an empty cell between them.
    return addItem(tabText.isEmpty() ? QStringList() : tabText.split(QLatin1Char('\t')), tag);
}

int Grid::addItem(const QStringList &cells, qint64 tag)
{
    GridRow row;
    row.cells = cells;
    row.tag = tag;
    const int at = m_model->appendRow(std::move(row));
    // In a batch the modelReset handler does both once at the end, not once for each row.
    if (!m_model->resetOpen()) {
        ensureCurrent();
        updateTotalsLine();
    }
    return at;
}

void Grid::setSourceRows(qsizetype count, RowSource text)
{
    // Given totals described the rows now being replaced, so they go and the model's sums count
    // again.
    m_givenTotals.reset();
    m_model->setSourceRows(count, std::move(text));
    if (!m_model->resetOpen()) {
        ensureCurrent();
        updateTotalsLine();
    }
}

int Grid::rowCount() const
{
    return int(m_model->rows.size());
}

void Grid::removeRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // Must come before the row goes: the edit is dropped unsaved, and afterEdit is not emitted for
    // a cell that is about to vanish.
    if (m_editor && m_editIndex.row() == row)
        closeEditor(m_editor, QAbstractItemDelegate::RevertModelCache);
    m_model->removeAt(row);
    if (!m_model->resetOpen()) {
        // If m_row is still 4 after the last of 5 rows went, row 3 becomes current; an empty grid
        // has no current row.
        if (rowCount() == 0)
            m_row = -1;
        else if (m_row >= rowCount())
            setCurrentRow(rowCount() - 1);
        updateTotalsLine();
    }
}

void Grid::clearRows()
{
    m_givenTotals.reset();
    m_model->clear(false);
}

// The fit and the remembered column belong to the old columns, so they go too; fitColumns must be
// called again for the new ones.
void Grid::clearAll()
{
    m_fit = false;
    m_column = -1;
    m_givenTotals.reset();
    m_model->clear(true);
}

qint64 Grid::rowTag(int row) const
{
    return row >= 0 && row < rowCount() ? m_model->rows[row].tag : 0;
}

void Grid::setRowTag(int row, qint64 tag)
{
    if (row >= 0 && row < rowCount())
        m_model->rows[row].tag = tag;
}

bool Grid::isRowInTotals(int row) const
{
    return row >= 0 && row < rowCount() && m_model->rows[row].inTotals;
}

void Grid::setRowInTotals(int row, bool counted)
{
    if (row < 0 || row >= rowCount() || m_model->rows[row].inTotals == counted)
        return;
    m_model->rows[row].inTotals = counted;
    // The flag was written straight into the row, past the model, so the model must be told that
    // its totals have changed.
    m_model->totalsChanged();
    updateTotalsLine();
}

QString Grid::cellText(int row, int column) const
{
    return m_model->cell(row, column);
}

void Grid::setCellText(int row, int column, const QString &text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    m_model->setCell(row, column, text);
    if (m_totalsShown)
        m_totalsLine->update();
}

QColor Grid::cellBackColor(int row, int column) const
{
    return row >= 0 && row < rowCount() ? m_model->rows[row].backs.value(column) : QColor();
}

void Grid::setCellBackColor(int row, int column, const QColor &colour)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    // An invalid colour removes the entry, and cellBackColor then answers an invalid colour again.
    if (colour.isValid())
        m_model->rows[row].backs.insert(column, colour);
    else
        m_model->rows[row].backs.remove(column);
    if (!m_model->resetOpen()) {
        const QModelIndex i = m_model->index(row, column);
        emit m_model->dataChanged(i, i, {Qt::BackgroundRole});
    }
}

QString Grid::displayText(int row, int column) const
{
    const QString text = cellText(row, column);
    const QString f = columnFormat(column);
    return f.isEmpty() ? text : format(text, f);
}

// --- current cell ----------------------------------------------------------------------

int Grid::currentRow() const
{
    // m_row can outlast the rows it was set for, so it is capped: 7 remembered with 5 rows left
    // answers 4.
    return rowCount() == 0 ? -1 : std::min(m_row, rowCount() - 1);
}

int Grid::currentColumn() const
{
    return columnCount() == 0 ? -1 : std::min(m_column, columnCount() - 1);
}

void Grid::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    setCurrentCell(row, m_column);
}

void Grid::setCurrentColumn(int column)
{
    if (column < 0 || column >= columnCount())
        return;
    // Without a current row there is no cell to select; the column is only remembered, and
    // restoreCurrent uses it once there are rows.
    if (m_row < 0 || m_row >= rowCount()) {
        m_column = column;
        return;
    }
    setCurrentCell(m_row, column);
}

void Grid::setCurrentCell(int row, int column)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    // Stored before the view is asked: during an open reset the view is left alone, and these two
    // are what restoreCurrent goes by afterwards.
    m_row = row;
    m_column = column;
    if (!m_model->resetOpen())
        setCurrentIndex(m_model->index(row, column));
}

void Grid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // An invalid index is not taken over, so the remembered position survives until restoreCurrent
    // needs it.
    if (current.isValid()) {
        m_row = current.row();
        m_column = current.column();
    }
}

void Grid::ensureCurrent()
{
    // Acts only when no cell is current, so adding rows does not move the user's cell, while the
    // first row of an empty grid becomes current.
    if (rowCount() == 0 || (m_row >= 0 && currentIndex().isValid()))
        return;
    restoreCurrent();
}

void Grid::restoreCurrent()
{
    // m_column is kept while the grid is empty, so new rows start in the same column as before.
    if (rowCount() == 0 || columnCount() == 0) {
        m_row = -1;
        return;
    }
    int column = m_column;
    // With no usable column remembered, the first visible one is taken, or column 0 when all are
    // hidden.
    if (column < 0 || column >= columnCount()) {
        column = 0;
        for (int c = 0; c < columnCount(); ++c) {
            if (m_model->columns[c].visible) {
                column = c;
                break;
            }
        }
    }
    // A remembered row of -1 becomes the first row, and one past the end becomes the last.
    setCurrentCell(std::clamp(m_row, 0, rowCount() - 1), column);
}

// --- redraw ----------------------------------------------------------------------------

void Grid::setRedraw(bool on)
{
    // Calls are not counted: however often redraw was switched off, switching it on once ends the
    // batch.
    if (on == m_redraw)
        return;
    m_redraw = on;
    if (!on) {
        // The edit is stored before the batch opens, because a reset would take the editor away
        // together with its text.
        commitEdit();
        setUpdatesEnabled(false);
        m_model->beginBatch();
        return;
    }
    // Read before endBatch closes the reset. If none was open, no modelReset handler runs, so a
    // fitted grid is fitted here instead.
    const bool changed = m_model->resetOpen();
    m_model->endBatch(); // the reset re-applies columns, fit and current cell
    if (!changed && m_fit)
        applyFit();
    setUpdatesEnabled(true);
    updateTotalsLine();
    viewport()->update();
}

// --- editing ---------------------------------------------------------------------------

void Grid::setAllowEdit(bool allow)
{
    // Withdrawing the permission drops an open edit unsaved, without afterEdit.
    m_allowEdit = allow;
    if (!allow && m_editor)
        closeEditor(m_editor, QAbstractItemDelegate::RevertModelCache);
}

void Grid::editorOpened(QWidget *editor, const QModelIndex &index)
{
    m_editor = editor;
    // The persistent index follows its cell when rows above it are added or removed, which a plain
    // row number would not.
    m_editIndex = index;
}

void Grid::editorClosed(QWidget *editor)
{
    // Only the editor on record may clear the record, so a late close of an earlier editor leaves
    // a newer one in place.
    if (m_editor == editor) {
        m_editor = nullptr;
        m_editIndex = QPersistentModelIndex();
    }
}

void Grid::storeEdit(const QModelIndex &index, const QString &text)
{
    if (!index.isValid())
        return;
    QString newText = text;
    // A number column reads what was typed or pasted as every amount box does; a text that
    // is no number is refused and the cell keeps what it held.
    if (columnType(index.column()) == ColumnType::Number) {
        const std::optional<QString> number = platform::plainNumberText(text, true);
        if (!number) {
            // Counts as cancelled, so commitEdit does not move on from the refused cell.
            m_editCancelled = true;
            const QString refusal =
                QStringLiteral("%1 must be a number.").arg(columnCaption(index.column()));
            // After the edit has closed: a box inside it would run while the editor goes.
            QMetaObject::invokeMethod(
                this,
                [this, refusal] {
                    ui::message(refusal, ui::Buttons::Ok, ui::Icon::Exclamation, QString(), this);
                },
                Qt::QueuedConnection);
            return;
        }
        newText = *number;
    }
    bool cancel = false;
    // Emitted before the text is stored, so cellText still answers the old value. The handler may
    // rewrite the text, which is then stored without a second number check, or set the cancel
    // flag.
    emit afterEdit(index.row(), index.column(), &newText, &cancel);
    m_editCancelled = cancel;
    // The handler may also have removed rows, so the row is checked again before the cell is
    // written.
    if (!cancel && index.row() < rowCount())
        setCellText(index.row(), index.column(), newText);
}

// Ends the open edit: commitData leads through GridDelegate::setModelData to storeEdit, which sets
// m_editCancelled, and closeEditor then removes the editor. The result says that an edit was open,
// not that its text was accepted.
bool Grid::commitEdit(bool allowMove)
{
    if (!m_editor)
        return false;
    QWidget *editor = m_editor;
    // Noted now, because closing the editor clears m_editIndex.
    const int row = m_editIndex.row(), column = m_editIndex.column();
    m_editCancelled = false;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (allowMove && !m_editCancelled && m_editMove == EditMove::Right)
        moveAfterEdit(row, column);
    return true;
}

// Looks to the right for the next visible, unlocked column and wraps round within the same row:
// from column 3 of 4 it tries 0, 1, 2 and at last 3 itself. If none qualifies, the current cell
// stays.
void Grid::moveAfterEdit(int row, int column)
{
    const int n = columnCount();
    for (int step = 1; step <= n; ++step) {
        const int c = (column + step) % n;
        if (m_model->columns[c].visible && !m_model->columns[c].locked) {
            setCurrentCell(row, c);
            return;
        }
    }
}

void Grid::setMinRowHeight(int pixels)
{
    m_minRowHeight = std::max(0, pixels);
    verticalHeader()->setMinimumSectionSize(m_minRowHeight);
    // Rows keep room for the font whatever minimum is asked: with a font 16 pixels high, a minimum
    // of 10 gives rows of 22 pixels and one of 30 gives 30.
    verticalHeader()->setDefaultSectionSize(std::max(m_minRowHeight, fontMetrics().height() + 6));
    updateTotalsLine();
}

// --- keys and mouse --------------------------------------------------------------------

bool Grid::emitKeyDown(QKeyEvent *event)
{
    bool suppress = false;
    emit keyDown(event->key(), event->modifiers(), &suppress);
    return suppress;
}

// Reporting keys here and not in keyPressEvent includes Tab, which QWidget::event handles itself
// before it would call keyPressEvent. A suppressed key is accepted, so it does not travel on to
// the parent.
bool Grid::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A key the cell editor passed on has been reported already.
        const bool reported = key == m_reportedKey;
        m_reportedKey = nullptr;
        if (!reported && emitKeyDown(key)) {
            key->accept();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        m_reportedKey = nullptr;
    }
    return QTableView::event(event);
}

static bool isTypedCharacter(const QKeyEvent *event)
{
    // Enter, Tab and Backspace carry a text too, but an unprintable one, so they do not count as
    // typing; a space does. Shift is allowed, as capitals need it.
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// Judges a single character, not its place: "1-2" passes here key by key, and storeEdit judges the
// whole text when the edit ends.
bool Grid::columnTakes(int column, QChar character) const
{
    return columnType(column) != ColumnType::Number ||
           QStringView(u"1234567890.-,").contains(character);
}

void Grid::keyPressEvent(QKeyEvent *event)
{
    if (isTypedCharacter(event)) {
        // Typing starts an edit of an editable cell; it never searches the rows.
        event->accept();
        const QModelIndex current = currentIndex();
        if (!(editTriggers() & AnyKeyPressed) || !current.isValid() ||
            !(m_model->flags(current) & Qt::ItemIsEditable) || m_editor)
            return;
        QChar character = event->text().at(0);
        // The handler may put another character in place of the typed one, or a null one to refuse
        // it. It may also hide the grid or move the current cell, so both are checked before the
        // edit starts.
        emit editKeyPress(current.column(), &character);
        if (character.isNull() || !columnTakes(current.column(), character) || !isVisible() ||
            currentIndex() != current)
            return;
        // The view passes this event on to the editor it opens, so the editor gets the character
        // the handler chose. While m_startingEdit is set, editorKeyPress lets it through without
        // reporting it again.
        QKeyEvent start(QEvent::KeyPress, event->key(), event->modifiers(), QString(character));
        m_startingEdit = true;
        edit(current, AnyKeyPressed, &start);
        m_startingEdit = false;
        return;
    }
    QTableView::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept(); // Enter stays in the grid
}

// Returning true keeps the key from the editor, false lets it in. m_editor is compared again after
// each signal, since a handler may have ended the edit.
bool Grid::editorKeyPress(QWidget *editor, QKeyEvent *event)
{
    if (m_startingEdit)
        return false; // the key that opened the edit, reported by the grid already
    m_reportedKey = nullptr;
    if (emitKeyDown(event) || m_editor != editor)
        return true; // suppressed, or the handler ended the edit
    if (isTypedCharacter(event)) {
        const QChar typed = event->text().at(0);
        QChar character = typed;
        emit editKeyPress(m_editIndex.column(), &character);
        if (m_editor != editor || character.isNull() ||
            !columnTakes(m_editIndex.column(), character))
            return true;
        // A different character needs an event of its own. That event comes through this method
        // again, where m_startingEdit lets it pass unreported, and the original key is swallowed.
        if (character != typed) {
            QKeyEvent instead(QEvent::KeyPress, Qt::Key_unknown, event->modifiers(),
                              QString(character));
            m_startingEdit = true;
            QCoreApplication::sendEvent(editor, &instead);
            m_startingEdit = false;
            return true;
        }
        m_reportedKey = event; // reported once, even if the editor passes it on
        return false;
    }
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        // Tab commits and moves on, without opening the next cell.
        const bool back =
            event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        // Committed before the move is worked out, so moveCursor starts from wherever an afterEdit
        // handler left the current cell.
        commitEdit();
        const QModelIndex next = moveCursor(back ? MovePrevious : MoveNext, event->modifiers());
        if (next.isValid())
            setCurrentIndex(next);
        return true;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commitEdit(); // at once: the key-up that follows sees the stored text
        return true;
    }
    // Escape drops the typed text: nothing reaches storeEdit, so afterEdit is not emitted.
    if (event->key() == Qt::Key_Escape) {
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        return true;
    }
    m_reportedKey = event; // keys the editor leaves (Up, Down) reach the grid once more
    return false;
}

void Grid::keyReleaseEvent(QKeyEvent *event)
{
    m_reportedKey = nullptr;
    // A release passed up from an open editor finds the focus there and is not reported. After an
    // Enter that closed the editor, the grid has the focus back and reports the release.
    if (hasFocus())
        emit keyUp(event->key(), event->modifiers());
    QTableView::keyReleaseEvent(event);
}

void Grid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // A double click on the empty space beside or below the cells has no valid index and is not
    // reported.
    if (index.isValid())
        emit cellDoubleClicked(index.row(), index.column());
}

// --- layout, totals, tooltips ----------------------------------------------------------

void Grid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    if (m_fit && !m_model->resetOpen())
        applyFit();
}

bool Grid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // A cell whose shown text does not fit shows it whole.
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString text =
            index.isValid() && !m_editor ? displayText(index.row(), index.column()) : QString();
        const QRect rect = visualRect(index);
        // A text counts as cut off when its width plus 6 pixels exceeds the cell: in a cell of 100
        // pixels, 95 pixels of text bring up the tip and 94 do not. While an editor is open there
        // is no tip.
        if (!text.isEmpty() && viewport()->fontMetrics().horizontalAdvance(text) + 6 > rect.width())
            QToolTip::showText(help->globalPos(), text, viewport(), rect);
        else
            QToolTip::hideText();
        return true;
    }
    // The viewport can change its width while the grid keeps its own, as when the vertical scroll
    // bar appears, and the fitted widths depend on the viewport.
    if (event->type() == QEvent::Resize && m_fit && !m_model->resetOpen()) {
        const bool result = QTableView::viewportEvent(event);
        applyFit();
        return result;
    }
    return QTableView::viewportEvent(event);
}

void Grid::updateGeometries()
{
    // The base class sets the margins for its headers, so the room for the totals line has to be
    // added after it, on every call.
    QTableView::updateGeometries();
    const bool show = m_totalsShown && rowCount() > 0 && !m_model->resetOpen();
    const int height = show ? verticalHeader()->defaultSectionSize() : 0;
    const QMargins margins = viewportMargins();
    // Margins that are already right are left alone, which spares another round of layout.
    if (margins.bottom() != height)
        setViewportMargins(margins.left(), margins.top(), margins.right(), height);
    if (show) {
        const QRect v = viewport()->geometry();
        // QRect::bottom() is the last row of pixels inside, hence the 1: a viewport at 24 with a
        // height of 200 ends at 223, and the line starts at 224.
        m_totalsLine->setGeometry(v.left(), v.bottom() + 1, v.width(), height);
        m_totalsLine->show();
        m_totalsLine->update();
    } else {
        m_totalsLine->hide();
    }
}

void Grid::updateTotalsLine()
{
    // Nothing is lost by returning: setRedraw and the modelReset handler call this again when the
    // batch ends.
    if (!m_redraw || m_model->resetOpen())
        return;
    const bool show = m_totalsShown && rowCount() > 0;
    if (show != m_totalsLine->isVisible())
        updateGeometries(); // makes room for the line, or gives it back
    else if (show)
        m_totalsLine->update();
}

void Grid::setTotalsLineShown(bool shown)
{
    m_totalsShown = shown;
    updateTotalsLine();
}

// Given totals replace the model's sums for all columns; a column beyond the end of their list
// counts as an empty text and does not fall back to the model.
double Grid::columnTotal(int column) const
{
    return m_givenTotals ? gridNumber(m_givenTotals->value(column)) : m_model->total(column);
}

QString Grid::plainTotal(int column) const
{
    return m_givenTotals ? m_givenTotals->value(column) : gridPlainNumber(m_model->total(column));
}

QString Grid::totalDisplayText(int column) const
{
    if (columnType(column) != ColumnType::Number)
        return {};
    const QString plain = plainTotal(column);
    // A missing total stays blank and is not sent through the column's format.
    if (plain.isEmpty())
        return {};
    const QString f = columnFormat(column);
    return f.isEmpty() ? plain : format(plain, f);
}

// These totals hold until setSourceRows, clearRows or clearAll drops them; adding rows or changing
// cells does not alter them.
void Grid::setGivenTotals(const QStringList &plainTotals)
{
    m_givenTotals = plainTotals;
    updateTotalsLine();
}

// --- sorting ---------------------------------------------------------------------------

void Grid::setColumnSortAllowed(bool allowed)
{
    QHeaderView *header = horizontalHeader();
    header->setSectionsClickable(allowed);
    header->setSortIndicatorShown(allowed);
    // Without this, each further call that allows sorting would add a connection, and one click
    // would sort several times.
    disconnect(header, &QHeaderView::sortIndicatorChanged, this, nullptr);
    if (allowed)
        connect(header, &QHeaderView::sortIndicatorChanged, this,
                [this](int column, Qt::SortOrder order) { sortByColumnValues(column, order); });
}

void Grid::sortByColumnValues(int column, Qt::SortOrder order)
{
    // The typed text must be in its row before the sort reads the keys, and no editor may stay
    // open over a cell whose row moves away.
    commitEdit();
    m_model->sortBy(column, order);
}

} // namespace widgets
