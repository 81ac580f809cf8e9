#pragma once

#include <QColor>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <optional>

namespace widgets {

class GridModel;
class GridDelegate;
class GridTotalsLine;

// What a grid column holds. Only number columns show a total on the totals line; date
// columns sort by date.
enum class ColumnType { Text = 0, Number = 1, Date = 2 };

// Where the current cell goes after an edit committed with the move allowed.
enum class EditMove { None = 0, Right = 1 };

// The number reading of a cell's text: its leading number ("12.5kg" gives 12.5, "1,250"
// gives 1, blanks inside the digits are skipped, anything else gives 0).
double gridNumber(const QString &text);

// The grid's own formatting of a stored text by a column's format: a number picture such as
// "0", "0.00", "#,##0.00" or "0.##" rounds half away from zero; any other format applies to
// ISO dates ("yyyy-MM-dd") as a QDate picture. A text that is not a number (or date) is
// returned unchanged, and so is any text under an empty format.
QString standardFormat(const QString &text, const QString &format);

// A twips width or height of the forms' layouts in pixels at 96 dots per inch.
constexpr int twipsToPixels(int twips)
{
    return (twips + 7) / 15;
}

// The editable grid of the order forms and the report windows.
//
// Every cell stores text exactly as it was given; a column's format only changes how a
// cell (and its total) is shown. Rows and columns count from 0. Rows are added from one
// tab-separated text with a numeric tag. Fill big grids with redraw off: the rows then
// reach the view in one go when redraw comes back on.
//
// Events are signals whose pointer arguments a slot may change; they must be connected
// directly (the default within one thread).
class Grid : public QTableView
{
    Q_OBJECT
public:
    // Formats a stored text (or a total's plain number text) by a column's format name.
    using Formatter = std::function<QString(const QString &text, const QString &format)>;

    explicit Grid(QWidget *parent = nullptr);
    ~Grid() override;

    // Columns. Width in pixels; alignment of the cells and the totals.
    int addColumn(const QString &caption, int width = 100,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
                  ColumnType type = ColumnType::Text, const QString &format = QString(),
                  bool visible = true, bool locked = false);
    int columnCount() const;
    QString columnCaption(int column) const;
    Qt::Alignment columnAlignment(int column) const;
    ColumnType columnType(int column) const;
    void setColumnType(int column, ColumnType type);
    QString columnFormat(int column) const;
    void setColumnFormat(int column, const QString &format);
    bool isColumnLocked(int column) const;
    void setColumnLocked(int column, bool locked);
    bool isColumnVisible(int column) const;
    void setColumnVisible(int column, bool visible);
    // Scales the shown columns' widths so that they fill the grid's width, now and
    // whenever the grid is resized, until the columns change.
    void fitColumns();
    // Keeps each shown column at least as wide as the widest value of its first `rows` rows
    // as shown (a GST number, a date), also when the columns are fitted to the width: the
    // grid then scrolls rather than cut a value.
    void widenToValues(int rows = 1000);

    // Rows. `tabText` holds the cells separated by tabs; fewer pieces than columns leave
    // the other cells empty. Returns the new row's index.
    int addItem(const QString &tabText = QString(), qint64 tag = 0);
    // The same from the cells themselves (a cell may then hold a tab).
    int addItem(const QStringList &cells, qint64 tag);
    // In place of the rows, `count` rows whose cells `text(tag, column)` makes from what the
    // caller keeps, each when it is asked for (shown, exported, sorted or totalled): a long
    // list then costs no text until it is shown. The rows are tagged 0 to count - 1 and sort
    // with their tags; a cell set afterwards is kept by its row. Cleared with the rows.
    using RowSource = std::function<QString(qint64 tag, int column)>;
    void setSourceRows(qsizetype count, RowSource text);
    int rowCount() const;
    void removeRow(int row);
    // Removes every row; the columns stay.
    void clearRows();
    // Removes every row and column.
    void clearAll();
    // A row's numeric tag; 0 for a row that does not exist.
    qint64 rowTag(int row) const;
    void setRowTag(int row, qint64 tag);
    // Whether the totals line adds the row's cells (every row does unless told otherwise; a
    // sort carries the setting with its row).
    bool isRowInTotals(int row) const;
    void setRowInTotals(int row, bool counted);

    // The stored text; empty for a cell that does not exist.
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);
    // A cell's own background colour; an invalid colour (the default) shows the row's.
    // The colour moves with its row when the rows are sorted.
    QColor cellBackColor(int row, int column) const;
    void setCellBackColor(int row, int column, const QColor &colour);
    // The text as the cell shows it (through the column's format).
    QString displayText(int row, int column) const;

    // The current cell; -1 when there is none. Setting a row or column that does not exist
    // changes nothing.
    int currentRow() const;
    int currentColumn() const;
    void setCurrentRow(int row);
    void setCurrentColumn(int column);
    void setCurrentCell(int row, int column);

    // The drawing switch: while off, rows and cells change without any repaint or layout.
    bool redraw() const { return m_redraw; }
    void setRedraw(bool on);

    // Editing. Locked columns never edit; with editing not allowed no cell does. Which user
    // actions start an edit are the view's edit triggers (AnyKeyPressed: a typed character
    // replaces the cell's text). While a cell is edited Enter commits and Esc abandons.
    bool allowEdit() const { return m_allowEdit; }
    void setAllowEdit(bool allow);
    EditMove editMove() const { return m_editMove; }
    void setEditMove(EditMove move) { m_editMove = move; }
    bool isEditing() const { return m_editor != nullptr; }
    // Commits the edit in progress (does nothing when none); with `allowMove` the current
    // cell then moves as editMove() says. Returns whether an edit was in progress.
    bool commitEdit(bool allowMove = false);
    // The row height in pixels, at least.
    void setMinRowHeight(int pixels);
    // A click on a column heading sorts the rows by that column's stored texts, read by the
    // column's type.
    void setColumnSortAllowed(bool allowed);
    void sortByColumnValues(int column, Qt::SortOrder order);

    // The totals line under the rows: the sum of every number column's cell readings.
    bool isTotalsLineShown() const { return m_totalsShown; }
    void setTotalsLineShown(bool shown);
    double columnTotal(int column) const;
    QString totalDisplayText(int column) const;
    // The totals of a window whose rows do not simply add up (a document's value on each of
    // its rows), in place of the sums of the cells: a plain number text per column, an empty
    // one where the line shows no total. They stand until the rows are cleared.
    void setGivenTotals(const QStringList &plainTotals);

    // The display formatter; an empty one restores standardFormat.
    void setFormatter(Formatter formatter);

    // Writes the shown columns as comma-separated text (UTF-8): a heading line, one line
    // per row with the stored texts, then the totals line when it is shown; every field is
    // followed by a comma and quoted when it holds a comma, quote or line break; lines end
    // with CR LF. A cell beginning with "=", "+", "-", "@", a tab or a carriage return is
    // written after a single quote, so that a spreadsheet opens it as text and never runs
    // it, unless it is a number of a number column ("-250.00"). Written through a temporary file,
    // so a failure leaves an old file intact.
    bool exportCsv(const QString &filePath, QString *error = nullptr, int *errorNumber = nullptr,
                   bool withTotals = true) const;
    // The report windows' export: `name`.csv in `folder` (the desktop when empty), without
    // the totals line, with the windows' messages: none when the grid is empty, "Unknown
    // error" when the folder does not exist (nothing is written), the question whether to
    // open the file, and the error box. Returns whether a file was written.
    bool exportToFolder(const QString &name, const QString &folder = QString());
    // What an export says when there are no rows to write: "No grid rows to export.".
    static void tellNoRowsToExport(QWidget *parent);

signals:
    // A key went down while the grid or its cell editor has the focus, before the grid acts
    // on it; setting `*suppress` keeps the grid from acting on it.
    void keyDown(int key, Qt::KeyboardModifiers modifiers, bool *suppress);
    // A key was released while the grid itself (not a cell editor) has the focus.
    void keyUp(int key, Qt::KeyboardModifiers modifiers);
    // A character typed into a cell, the one that starts an edit included. Changing
    // `*character` types that one instead; a null character drops it. A number column then
    // takes only "1234567890.-,": any other character is dropped (and starts no edit).
    void editKeyPress(int column, QChar *character);
    // An edit is being committed, before its text is stored; `*newText` may be changed,
    // and `*cancel` refuses the edit (the cell keeps its old text).
    void afterEdit(int row, int column, QString *newText, bool *cancel);
    // A cell was double-clicked.
    void cellDoubleClicked(int row, int column);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void updateGeometries() override;
    bool viewportEvent(QEvent *event) override;

private:
    friend class GridDelegate;
    friend class GridModel;
    friend class GridTotalsLine;

    bool editorKeyPress(QWidget *editor, QKeyEvent *event);
    // Whether typing may put the character into a cell of the column.
    bool columnTakes(int column, QChar character) const;
    void storeEdit(const QModelIndex &index, const QString &text);
    void editorOpened(QWidget *editor, const QModelIndex &index);
    void editorClosed(QWidget *editor);
    void moveAfterEdit(int row, int column);
    void applyColumns();
    void applyFit();
    // A shown column is never narrower than its heading; one kept at 0 stays out of sight.
    int atLeastHeading(int column, int width) const;
    void restoreCurrent();
    void ensureCurrent();
    void updateTotalsLine();
    // A number column's total as plain number text: the given one, else the cells' sum.
    QString plainTotal(int column) const;
    bool emitKeyDown(QKeyEvent *event);
    QString format(const QString &text, const QString &format) const;

    GridModel *m_model;
    GridDelegate *m_delegate;
    GridTotalsLine *m_totalsLine;
    Formatter m_formatter;
    std::optional<QStringList> m_givenTotals;
    QPointer<QWidget> m_editor;
    QPersistentModelIndex m_editIndex;
    const QEvent *m_reportedKey = nullptr;
    int m_row = -1;
    int m_column = -1;
    int m_minRowHeight = 0;
    EditMove m_editMove = EditMove::None;
    bool m_redraw = true;
    bool m_allowEdit = true;
    bool m_totalsShown = false;
    bool m_fit = false;
    bool m_startingEdit = false;
    bool m_editCancelled = false;
};

} // namespace widgets
