/*
 * Runs the popup grid in which a garment's jobs are typed or picked, priced and totalled. Rows are
 * read out of the grid as text, worked on as a copy by the placement functions or the form's
 * policy, and written back once accepted. The amount label holds the running total and total()
 * reads it from there, so the label has to be refreshed before the frame is continued. The pick
 * list serves the row remembered in m_pickRow, and m_cellRefused tells whoever commits an edit
 * that its figure was refused. wire() has to run before the grid is used, because it lays out the
 * columns and connects the keys.
 */
#include "orders/OrderJobFrame.h"

#include "data/Databases.h"
#include "data/Lookups.h"
#include "data/VoucherDispatch.h"
#include "orders/OrderFormWindow.h"
#include "orders/OrderLinesPanel.h"
#include "orders/OrderLookups.h"
#include "orders/OrderPopups.h"
#include "platform/core/Refusal.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusKeeping.h"
#include "platform/widgets/Grid.h"

#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using data::Money;
using namespace orders;

// The form owns this object, while the controls are children of the popup frame. Nothing reacts to
// a key or click until wire() has connected them.
OrderJobFrame::OrderJobFrame(OrderFormWindow *form, QWidget *parent) : QObject(form), f(form)
{
    fraJob = orderPopup(QColor(255, 255, 0), parent, "fraJob");
    lblAmount = new QLabel(fraJob);
    lblAmount->setObjectName(QStringLiteral("lblAmount"));
    cmdContinue = new QPushButton(QStringLiteral("&Continue >>"), fraJob);
    cmdContinue->setObjectName(QStringLiteral("cmdContinue"));
    cmdBack1 = new QPushButton(QStringLiteral("<< Back"), fraJob);
    cmdBack1->setObjectName(QStringLiteral("cmdBack1"));
    LynxGrid1 = new widgets::Grid(fraJob);
    LynxGrid1->setObjectName(QStringLiteral("LynxGrid1"));
    LV5 = orderListView({"ID", "Job", "S. Name", "Rate"}, fraJob, "LV5");
    // The ID is hidden but still needed: pickFromList passes all four texts of the chosen entry to
    // the placement.
    LV5->setColumnHidden(0, true);
    // Every column of the pick list, the rate last, stays in view.
    LV5->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    LV5->header()->setStretchLastSection(false);
    // No scroll bar is needed because fillPickList widens the list to the sum of its visible
    // columns each time it reads it.
    LV5->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LV5->hide();
    auto *job = new QGridLayout(fraJob);
    job->addWidget(LynxGrid1, 0, 0, 1, 3);
    job->addWidget(LV5, 0, 3);
    job->setColumnStretch(0, 1);
    job->addWidget(lblAmount, 1, 0);
    job->addWidget(cmdBack1, 1, 1);
    job->addWidget(cmdContinue, 1, 2);
    fraJob->setGeometry(20, 140, 960, 300);
}

void OrderJobFrame::wire()
{
    layOutGrid();
    // layOutGrid leaves redrawing off so that its callers can add rows first; with no rows to add,
    // it is switched on at once.
    LynxGrid1->setRedraw(true);
    connect(LynxGrid1, &widgets::Grid::keyDown, this,
            [this](int key, Qt::KeyboardModifiers, bool *suppress) { keyDown(key, suppress); });
    connect(LynxGrid1, &widgets::Grid::keyUp, this, [this] { keyUp(); });
    // A space typed in a cell means Continue, so it is replaced by a null character instead of
    // going into the text. A character typed in the job column refreshes the pick list, with the
    // row noted first because the pick is placed there later.
    connect(LynxGrid1, &widgets::Grid::editKeyPress, this, [this](int column, QChar *c) {
        if (*c == QLatin1Char(' ')) {
            *c = QChar();
            // After the key event: Continue hides the frame the editor lives in.
            QMetaObject::invokeMethod(
                cmdContinue, [this] { cmdContinue->click(); }, Qt::QueuedConnection);
            return;
        }
        if (column == ColJob) {
            m_picking = true;
            m_pickRow = LynxGrid1->currentRow();
            fillPickList();
        }
    });
    connect(LynxGrid1, &widgets::Grid::afterEdit, this,
            [this](int row, int column, QString *newText, bool *cancel) {
                *cancel = !typedCellWorkedOut(row, column, newText);
            });
    connect(LV5, &QTreeWidget::itemDoubleClicked, this, &OrderJobFrame::pickFromList);
    LV5->installEventFilter(this);
    // The open edit is settled before anything is hidden: a refused cell keeps the frame open, and
    // the amount handed over comes from the label that settle() has just refreshed.
    connect(cmdContinue, &QPushButton::clicked, this, [this] {
        if (!settle())
            return;
        fraJob->hide();
        emit continued(total());
    });
    // Back neither settles the grid nor hands over an amount; the rows stay in the grid as they
    // are.
    connect(cmdBack1, &QPushButton::clicked, this, [this] {
        fraJob->hide();
        emit closed();
    });
}

bool OrderJobFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the handled keys from the list; every other key, such as the arrows,
    // goes on to it as usual.
    if (watched == LV5 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pickFromList();
            return true;
        }
        if (key == Qt::Key_Backspace && m_picking) {
            LynxGrid1->setFocus();
            return true;
        }
        if (key == Qt::Key_F3) {
            ui::openFrom(LynxGrid1, [this] { data::OpenItemForModify(f->linesPanel()->itemId()); });
            return true;
        }
    }
    return false;
}

// Rebuilds the grid empty, with the columns the form's policy gives. Cells are read and written by
// column index elsewhere, so the policy's column order has to agree with the Col constants.
// Redrawing is left off for the caller to restore.
void OrderJobFrame::layOutGrid()
{
    LynxGrid1->setRedraw(false);
    LynxGrid1->clearAll();
    // A twip is 1/1440 inch, so 315 of them make 21 pixels at 96 dots per inch.
    LynxGrid1->setMinRowHeight(widgets::twipsToPixels(315));
    LynxGrid1->setEditMove(widgets::EditMove::Right);
    for (const JobGridColumn &c : f->policy().jobGridColumns())
        LynxGrid1->addColumn(QLatin1String(c.caption), widgets::twipsToPixels(c.twips),
                             (c.number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                             c.number ? widgets::ColumnType::Number : widgets::ColumnType::Text,
                             QLatin1String(c.format), c.shown, c.locked);
}

// With replaceRows false the grid keeps the rows it already holds and rowsGiven is ignored. The
// frame is shown before the focus is set, since a hidden widget can't take the keyboard.
void OrderJobFrame::open(const QList<JobRow> &rowsGiven, bool replaceRows)
{
    if (replaceRows)
        setRows(rowsGiven);
    showPopupInside(fraJob);
    JobGridTotals();
    showFocus();
}

void OrderJobFrame::setRows(const QList<JobRow> &given)
{
    layOutGrid();
    for (const JobRow &row : given)
        LynxGrid1->addItem(jobRowTabText(row));
    LynxGrid1->fitColumns();
    LynxGrid1->setRedraw(true);
    JobGridTotals();
}

// The result is a copy of the cell texts: changes made to it reach the grid only through putRow.
QList<JobRow> OrderJobFrame::rows() const
{
    QList<JobRow> all;
    for (int r = 0; r < LynxGrid1->rowCount(); ++r) {
        JobRow row;
        for (int c = 0; c < JobColumnCount; ++c)
            row[c] = LynxGrid1->cellText(r, c);
        all << row;
    }
    return all;
}

void OrderJobFrame::clear()
{
    LynxGrid1->clearRows();
    lblAmount->clear();
    LV5->clear();
    LV5->hide();
}

void OrderJobFrame::hide()
{
    fraJob->hide();
}

bool OrderJobFrame::isVisible() const
{
    return fraJob->isVisible();
}

// Parsed from the label, so it is only as fresh as the last JobGridTotals or accepted cell edit.
Money OrderJobFrame::total() const
{
    return Money::fromText(lblAmount->text());
}

// Touches only the cells whose text differs. The row must already exist in the grid.
void OrderJobFrame::putRow(int r, const JobRow &row)
{
    for (int c = 0; c < JobColumnCount; ++c)
        if (LynxGrid1->cellText(r, c) != row[c])
            LynxGrid1->setCellText(r, c, row[c]);
}

// Called while a cell edit closes; returning false cancels the edit. The figures are worked out on
// a copy, so a refusal at any step leaves the grid's row as it was.
bool OrderJobFrame::typedCellWorkedOut(int r, int column, QString *newText)
{
    // A job name is looked up by the placement at Enter, so here it is accepted as typed. The
    // range check also protects the all[r] access below.
    if (column == ColJob || r < 0 || r >= LynxGrid1->rowCount())
        return true;
    const QString item = f->txtItemName->text();
    QList<JobRow> all = rows();
    JobRow &row = all[r];
    try {
        takeTypedCell(row, column, *newText,
                      QStringLiteral("%1 of %2").arg(LynxGrid1->columnCaption(column), item));
        f->policy().workOutTypedCell(row, column, f->taxMode());
        // A discount past its bounds is refused at Enter and at Add in its own words; every
        // other figure the row works out to is 0 or more.
        const JobLine job = jobLineOf(row);
        // With a D.% of 120, an edit in any column but Taxable skips checkJobRow and leaves the
        // discount to discountAccepted at Enter; a D.% of exactly 100 still goes through
        // checkJobRow. An edit of Taxable has both checks made at once.
        if (column == ColTaxable)
            checkLineDiscount(job.value, job.discountPercent, job.discount);
        if (column == ColTaxable || job.discountPercent <= Money(100))
            checkJobRow(row, item);
    } catch (const platform::Refusal &refusal) {
        refuseCell(refusal, r, column);
        return false;
    }
    *newText = row[column];
    putRow(r, row);
    // Summed from the worked-out copy rather than read back from the grid, whose edit is still
    // closing.
    lblAmount->setText(jobGridTotal(all));
    return true;
}

void OrderJobFrame::refuseCell(const platform::Refusal &refusal, int r, int column)
{
    // Set at once, ahead of the queued message, so that commitCell can see the refusal as soon as
    // the commit returns.
    m_cellRefused = true;
    // After the edit has closed: a box inside it would run while the editor goes. The cell
    // keeps what it held and becomes current again.
    QMetaObject::invokeMethod(
        this,
        [this, refusal, r, column] {
            // Cleared before the box opens, because the refusal has been reported by then and the
            // next commit must start afresh.
            m_cellRefused = false;
            ui::showRefusal(refusal, f);
            // The call is queued, so the row may have been removed in the meantime.
            if (r < LynxGrid1->rowCount())
                LynxGrid1->setCurrentCell(r, column);
            LynxGrid1->setFocus();
        },
        Qt::QueuedConnection);
}

// Committing runs typedCellWorkedOut through the afterEdit signal before commitEdit returns, which
// is why the flag can be read straight afterwards.
bool OrderJobFrame::commitCell()
{
    LynxGrid1->commitEdit();
    return !m_cellRefused;
}

// The total is taken after the commit so that it includes the figure just typed. False means the
// cell was refused and the frame should stay open.
bool OrderJobFrame::settle()
{
    if (!commitCell())
        return false;
    JobGridTotals();
    return true;
}

void OrderJobFrame::JobGridTotals()
{
    lblAmount->setText(jobGridTotal(rows()));
}

void OrderJobFrame::showFocus()
{
    LynxGrid1->setFocus();
    // An empty grid is given a blank row, so there is a cell to type the first job into.
    if (LynxGrid1->rowCount() == 0)
        LynxGrid1->addItem();
    else
        LynxGrid1->setCurrentCell(1, ColJob);
    if (LynxGrid1->currentColumn() != ColJob)
        LynxGrid1->setCurrentColumn(ColJob);
}

// Shows the list in any case, but reads it afresh only while a pick is under way; m_picking and
// m_pickRow therefore have to be set before the call.
void OrderJobFrame::fillPickList()
{
    showPopupInside(fraJob);
    LV5->show();
    LV5->raise();
    if (!m_picking)
        return;
    try {
        // Read on each fill, so a changed option applies from the next one.
        const bool own = readOrderOptions(data::CompanyDb()).jobsOfItemOnly;
        LV5->clear();
        for (const QStringList &row :
             jobPickList(data::CompanyDb(), f->linesPanel()->itemId(), own))
            new QTreeWidgetItem(LV5, row);
        // The first entry is made current so that Enter in the list has something to pick.
        if (LV5->topLevelItemCount() > 0)
            LV5->setCurrentItem(LV5->topLevelItem(0));
        // Wide enough for every column it shows.
        int width = 2 * LV5->frameWidth();
        // Starts at 1 because column 0, the ID, is hidden and takes no width.
        for (int c = 1; c < LV5->columnCount(); ++c) {
            LV5->resizeColumnToContents(c);
            width += LV5->columnWidth(c);
        }
        LV5->setMinimumWidth(width);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

// Rows count from 0 inside the grid and from 1 in the message: a duplicate at index 2 is reported
// as row no. 3.
void OrderJobFrame::refuseDuplicate(const QString &jobName, int row)
{
    ui::message(QStringLiteral("Job ") + jobName + QStringLiteral(" already selected at row no. ") +
                QString::number(row + 1));
    LynxGrid1->setCurrentColumn(ColJob);
    LynxGrid1->setFocus();
}

// Places the chosen job in m_pickRow, the row the list was opened for, since the focus is in the
// list by now.
void OrderJobFrame::pickFromList()
{
    QTreeWidgetItem *item = LV5->currentItem();
    if (!m_picking || !item)
        return;
    QStringList pick;
    for (int c = 0; c < 4; ++c)
        pick << item->text(c);
    try {
        // The open editor is closed first so that rows() reads settled cells.
        LynxGrid1->commitEdit();
        QList<JobRow> all = rows();
        const JobPlacement p =
            placePickedJob(data::CompanyDb(), all, m_pickRow, pick, f->linesPanel()->quantity(),
                           f->taxMode(), f->policy());
        // The placement worked on the copy, so returning here leaves the grid's row unwritten.
        if (p.result == JobPlacement::Duplicate)
            return refuseDuplicate(p.jobName, p.duplicateRow);
        if (p.result != JobPlacement::Placed)
            return;
        putRow(m_pickRow, all.at(m_pickRow));
        LV5->hide();
        LynxGrid1->setFocus();
        LynxGrid1->setCurrentCell(m_pickRow, ColQty);
        JobGridTotals();
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

// Setting *suppress marks a key as dealt with here. Enter depends on the column: it places a job,
// recomputes a figure and moves on, or ends the row.
void OrderJobFrame::keyDown(int key, bool *suppress)
{
    const int row = LynxGrid1->currentRow();
    const int col = LynxGrid1->currentColumn();
    if (key == Qt::Key_Space) {
        *suppress = true;
        // After the key event: Continue hides the frame the grid lives in.
        QMetaObject::invokeMethod(
            cmdContinue, [this] { cmdContinue->click(); }, Qt::QueuedConnection);
        return;
    }
    if (key == Qt::Key_Down || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // Moves into the pick list only when it is showing entries; otherwise the key is left to
        // the grid.
        if (col == ColJob && LV5->isVisible() && LV5->topLevelItemCount() > 0) {
            m_pickRow = row;
            LV5->setFocus();
            *suppress = true;
        }
        return;
    }
    if (key == Qt::Key_F3 && col == ColJob) {
        ui::openFrom(LynxGrid1, [this] { data::OpenItemForModify(f->linesPanel()->itemId()); });
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    *suppress = true;
    // No row to work on: a grid emptied, or given the focus without a current cell.
    if (row < 0 || row >= LynxGrid1->rowCount())
        return;
    const JobGridKeys keys = f->policy().jobGridKeys();
    try {
        if (col == ColJob) {
            LynxGrid1->commitEdit();
            QList<JobRow> all = rows();
            const JobPlacement p =
                placeTypedJob(data::CompanyDb(), all, row, f->linesPanel()->itemId(),
                              f->linesPanel()->quantity(), f->taxMode(), f->policy());
            if (p.result == JobPlacement::Duplicate)
                return refuseDuplicate(p.jobName, p.duplicateRow);
            putRow(row, all.at(row));
            if (p.result == JobPlacement::Placed)
                LynxGrid1->setCurrentCell(row, ColQty);
            else
                LynxGrid1->commitEdit(true);
        } else if (col != keys.rowEnd && keys.recomputing.contains(col)) {
            // A refused cell stops the key here, before the row is recomputed or the current cell
            // moves.
            if (!commitCell())
                return;
            QList<JobRow> all = rows();
            f->policy().recompute(all[row], f->taxMode());
            putRow(row, all.at(row));
            // Checked before the current cell moves on, because discountAccepted judges the column
            // that is current.
            if (!discountAccepted(all.at(row)))
                return;
            LynxGrid1->setCurrentCell(row, nextEntryColumn(col));
        } else if (col == keys.rowEnd) {
            if (!commitCell())
                return;
            // Enter at the end of the last row adds a row, elsewhere it goes to the next one. With
            // three rows, index 2 adds index 3, while index 1 just moves to index 2.
            if (row == LynxGrid1->rowCount() - 1) {
                LynxGrid1->addItem();
                LynxGrid1->setCurrentCell(LynxGrid1->rowCount() - 1, ColJob);
                JobGridTotals();
                // The pick list serves the row just added.
                m_picking = true;
                m_pickRow = LynxGrid1->rowCount() - 1;
                fillPickList();
            } else {
                LynxGrid1->setCurrentCell(row + 1, ColJob);
            }
        } else if (LynxGrid1->isEditing() && !commitCell()) {
            return; // any other cell typed into ("Taxable"), refused
        }
        // The key's release may reach the cell editor rather than the grid: the total
        // follows here too.
        JobGridTotals();
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

// Only the two discount columns are checked; in any other column the row passes.
bool OrderJobFrame::discountAccepted(const JobRow &row)
{
    const int col = LynxGrid1->currentColumn();
    if (col != ColDiscountPercent && col != ColDiscount)
        return true;
    try {
        data::checkedAmount(row[col], QLatin1String(col == ColDiscount ? "Disc." : "D.%"), false);
        const JobLine job = jobLineOf(row);
        checkLineDiscount(job.value, job.discountPercent, job.discount);
        return true;
    } catch (const platform::Refusal &refusal) {
        ui::showRefusal(refusal, f);
        LynxGrid1->setFocus(); // the cell stays current for the figure to be typed again
        return false;
    }
}

// If the row ends at column 7, 4 is locked and 5 hidden, leaving column 3 leads to 6. Were 6
// locked as well, the answer would be 7, which is returned without checking that it can be typed
// into.
int OrderJobFrame::nextEntryColumn(int column) const
{
    // The next column the clerk types into, passing over the worked-out ones; the row's
    // last column at the latest.
    const int end = rowEndColumn();
    for (int c = column + 1; c < end; ++c)
        if (LynxGrid1->isColumnVisible(c) && !LynxGrid1->isColumnLocked(c))
            return c;
    return end;
}

int OrderJobFrame::rowEndColumn() const
{
    return f->policy().jobGridKeys().rowEnd;
}

// Each key released in the job column reads the pick list again. In a recomputing column the row
// is worked out again without the checks, which belong to the commit and to Enter.
void OrderJobFrame::keyUp()
{
    const int row = LynxGrid1->currentRow();
    const int col = LynxGrid1->currentColumn();
    if (col == ColJob) {
        m_picking = true;
        m_pickRow = row;
        fillPickList();
    } else if (row >= 0 && row < LynxGrid1->rowCount() &&
               f->policy().jobGridKeys().recomputing.contains(col)) {
        QList<JobRow> all = rows();
        f->policy().recompute(all[row], f->taxMode());
        putRow(row, all.at(row));
    }
    JobGridTotals();
}
