#pragma once

#include "movement/PieceTransfer.h"

#include <QSet>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace ui {
class EntryForm;
}
namespace widgets {
class PagedList;
}

// The send-to-store window: the orders of the book with pieces still to send, the open lines
// of the chosen order with the pieces to move, and the move. frmShop, its twin, brings pieces
// back to the shop. Every opening is a new window.
class frmStore : public QWidget
{
    Q_OBJECT
public:
    explicit frmStore(QWidget *parent = nullptr);
    ~frmStore() override;

    void Form_Load();
    void FillOrderPickList(int page);
    void ShowSearchCaption();
    QString CurrentOrderType() const;
    void FillOrderLinesList(qint64 orderId);
    // Moves the ticked lines' pieces ("To Be"), then lists the orders and the lines afresh.
    void MoveLinesToStore();
    // Asks for the pieces to move of the selected line.
    void LV2_DblClick();
    void switchBook();
    void cmdClose_Click();

    movement::Direction direction() const { return m_direction; }

    QLabel *lblHeader;
    QComboBox *cboSearch;
    QLabel *lblSearch;
    QLineEdit *txtSearch;
    widgets::PagedList *LV1;
    QTreeWidget *LV2;
    QCheckBox *chkSelectAll;
    QPushButton *cmdUpdate;
    QPushButton *cmdClose;

    // Columns of the lines list.
    enum LineColumn {
        ColItem,
        ColVoucherID,
        ColTransactionID,
        ColQty,
        ColRemarks,
        ColColour,
        ColJob,
        ColBasic,
        ColDiscountRate,
        ColDiscountAmt,
        ColNet,
        ColMoved,
        ColBalance,
        ColToBe
    };

protected:
    frmStore(movement::Direction direction, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void moveTickedLines();

private:
    bool secondBook() const;
    // The order's open lines, ticked by "&Select All" except those in `leftUnticked`.
    void fillLines(qint64 orderId, const QSet<qint64> &leftUnticked = {});
    void quickScan();

    movement::Direction m_direction;
    ui::EntryForm *m_form;
    qint64 m_linesOrder = 0; // the order whose lines LV2 shows
};
