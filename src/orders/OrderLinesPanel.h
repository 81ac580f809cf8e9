#pragma once

#include "orders/OrderLines.h"

#include <QObject>

#include <optional>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class OrderFormWindow;
class OrderSearchList;

// The garment lines: the entry of one line (pieces, item, colour, remarks, its amount from
// the job frame) and the lists of the lines added, by garment or by job. A line taken back
// for a change sits in the entry until it is added again.
class OrderLinesPanel : public QObject
{
    Q_OBJECT
public:
    OrderLinesPanel(OrderFormWindow *form, QWidget *parent, OrderSearchList *search);

    // Lays the entry out in rows 3 and 4 of the grid and the lists in row 5.
    void layOut(QGridLayout *grid);
    void wire();

    const orders::OrderLines &lines() const { return m_lines; }
    void setLines(const QList<orders::GarmentLine> &lines);
    void clear();
    void clearEntry();
    void refreshLists();
    void showJobLines(bool jobs);

    // Add Item; false when the line was refused (its message shown) and stays in the entry.
    bool addItem();
    // The line in the entry, taken back from the lists, must go back before a save.
    bool editingLine() const { return m_editingLine; }

    // The line in the entry: its item, its id and its amounts after the job frame.
    qint64 itemId() const { return m_itemId; }
    void forgetItem() { m_itemId = 0; }
    qint64 transactionId() const { return m_transactionId; }
    // The line's id, a fresh one when it has none yet.
    qint64 ensureTransactionId();
    data::Money subtotal() const;
    data::Money quantity() const;
    // The job frame's total taken as the line's amount, less the line's discount.
    void takeAmount(const data::Money &amount);

    void itemSearch();
    void pick(const QString &key);

    QLineEdit *txtQty, *txtItemName, *txtBasicAmount;
    // The line's discount and its amount after it; shown where the form discounts the line.
    QLineEdit *txtDiscountRate, *txtDiscountAmt, *txtSubtotal;
    QComboBox *cboColour, *cboRemarks;
    QPushButton *cmdAddItem;
    QTreeWidget *LV1, *LV3;

signals:
    void linesChanged();
    // Enter in the remarks box: the job frame for the line; with jobs when taken back.
    void jobFrameAsked(bool withOwnJobs);
    void jobsShown(const QList<orders::JobRow> &jobs);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool itemEnter();
    void takeBack(const orders::TakenLine &line);
    void lineListKey(QTreeWidget *list, int key);
    // Whether a garment line of the saved order on screen may become `changed` (null:
    // deleted); shows the refusal when what was delivered of it would be taken back.
    bool deliveredLineKept(qint64 transactionId, const orders::GarmentLine *changed);
    void lineDiscount();
    void discountAmtTyped();
    // The line's discount within its percentage and its amount (checkLineDiscount); otherwise
    // the refusal is shown and `box` keeps the focus.
    bool discountAccepted(QLineEdit *box);
    void fitLineColumns(int room);
    // The grid's rows but those the line taken back carried with the same job at the same tax
    // rates.
    QList<orders::JobRow> jobsPlacedAnew(const QList<orders::JobRow> &jobs) const;

    OrderFormWindow *f;
    OrderSearchList *m_search;
    orders::OrderLines m_lines;
    qint64 m_itemId = 0;
    qint64 m_transactionId = 0;
    // The line taken back into the entry, as it was in the lists.
    std::optional<orders::TakenLine> m_taken;
    bool m_editingLine = false;
};
