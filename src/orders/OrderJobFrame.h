#pragma once

#include "orders/JobArithmetic.h"

#include <QObject>

class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class OrderFormWindow;
namespace widgets {
class Grid;
}
namespace platform {
class Refusal;
}

// The job frame of a garment line: the job grid (a job per row, priced as the form's policy
// prices it), the pick list of jobs with the item's rates, the line's total, Continue and
// Back.
class OrderJobFrame : public QObject
{
    Q_OBJECT
public:
    OrderJobFrame(OrderFormWindow *form, QWidget *parent);
    void wire();

    // Opens the frame: with the item's default job for a new line, else with the rows given.
    void open(const QList<orders::JobRow> &rows, bool replaceRows);
    void setRows(const QList<orders::JobRow> &rows);
    QList<orders::JobRow> rows() const;
    void clear();
    void hide();
    bool isVisible() const;
    // The grid's total as the line's amount ("0" for none).
    data::Money total() const;
    void JobGridTotals();
    // The cell being typed in left as Continue and Add leave it: its edit committed and worked
    // out, the grid re-totalled. False when the cell refused what was typed.
    bool settle();

    QFrame *fraJob;
    QLabel *lblAmount;
    QPushButton *cmdContinue, *cmdBack1;
    widgets::Grid *LynxGrid1;
    QTreeWidget *LV5;

signals:
    void continued(const data::Money &amount);
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOutGrid();
    void putRow(int row, const orders::JobRow &cells);
    void showFocus();
    void fillPickList();
    void pickFromList();
    void keyDown(int key, bool *suppress);
    void keyUp();
    // The row's last column: Enter there moves to the next row or opens a new one.
    int rowEndColumn() const;
    // Where Enter in "Qty", "Rate" or "D.%" moves on to.
    int nextEntryColumn(int column) const;
    // A job's discount within its value (checkLineDiscount) when Enter leaves its "D.%" or
    // "Disc."; otherwise the refusal is shown and the cell stays current.
    bool discountAccepted(const orders::JobRow &row);
    void refuseDuplicate(const QString &jobName, int row);
    // A typed cell left, however (Enter, Tab, a click elsewhere, Continue, Add): a figure below
    // 0 or past the amount cap is refused by the cell's caption and the cell keeps what it
    // held; else money is taken to the paisa (takeTypedCell), the row is worked out by the
    // form's rule (workOutTypedCell), `newText` becomes the cell's worked-out text and the
    // total follows.
    bool typedCellWorkedOut(int row, int column, QString *newText);
    void refuseCell(const platform::Refusal &refusal, int row, int column);
    // Commits the edit of the current cell; false when it was refused.
    bool commitCell();

    OrderFormWindow *f;
    int m_pickRow = 0;
    bool m_picking = false;     // the pick list serves the grid's "Job" cell
    bool m_cellRefused = false; // a cell's refusal waits to be shown
};
