#pragma once

#include "movement/StockCheck.h"

#include <QSet>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QKeyEvent;
class QTimer;

namespace ui {
class EntryForm;
}
namespace widgets {
class Grid;
}

// Tag checking: the orders of the book view with the tags each should carry; every scanned
// or typed order number credits one tag to its order and flashes the VERIFIED stamp. The list
// can be saved and brought back, and exported. Every opening is a new window.
class frmStockChecking : public QWidget
{
    Q_OBJECT
public:
    explicit frmStockChecking(QWidget *parent = nullptr);
    ~frmStockChecking() override;

    void Form_Load();
    void SetupStockCheckGrid();
    void FillStockCheckGrid();
    // One scan or typed number, from txtOrderNo.
    void VerifyScannedOrder();
    void ShowStockCheckTotals();
    void cmdSaveTemporarily_Click();
    void cmdPrint_Click();
    void cmdClose_Click();
    void switchBookView();
    void Timer1_Timer();

    // The list's row as its cells hold it.
    movement::StockCheckRow listRow(int row) const;

    QLabel *lblHeader;
    QLineEdit *txtOrderNo;
    QPushButton *cmdPrint;
    QPushButton *cmdClose;
    widgets::Grid *Grid;
    QComboBox *cboSearch2;
    QPushButton *cmdOK;
    QPushButton *cmdSaveTemporarily;
    QLineEdit *txtV1;
    QLineEdit *txtV2;
    QLineEdit *txtV3;
    QLineEdit *txtV4;
    QFrame *fraVerified;
    QLabel *Image1;
    QTimer *Timer1;

    enum Column {
        ColDate,
        ColID,
        ColNo,
        ColCustomer,
        ColItems,
        ColTotalQty,
        ColTags,
        ColVerified,
        ColDifference
    };

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void addListRow(const movement::StockCheckRow &row);

    ui::EntryForm *m_form;
    movement::StockCheckTotals m_totals;
    QSet<qint64> m_listed; // the orders the list holds
    QString m_creditedScan;
};
