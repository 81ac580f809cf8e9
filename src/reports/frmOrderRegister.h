#pragma once

#include "reports/OrderReports.h"
#include "reports/ReportWindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace widgets {
class Grid;
}

// The register of garment lines: the lines of the orders of a period with their pieces
// (booked, tagged, delivered, sent to the store, brought back, ready) and amounts, narrowed
// by the pieces' state and two prefix searches; the ribbon's due, delivery, store and shop
// registers are this window with a preset header and state.
class frmOrderRegister : public ReportWindow
{
    Q_OBJECT
public:
    explicit frmOrderRegister(QWidget *parent = nullptr);

    void Form_Load();
    // Searches with the window's header, state, period and searches, and fills the grid.
    Q_INVOKABLE void DoSearch();
    void cmdPrint_Click();
    void cmdExcel_Click();
    void Grid_DblClick();

    QComboBox *cboSearch;
    QLineEdit *txtSearch;
    QComboBox *cboSearch1;
    QLineEdit *txtSearch1;
    QComboBox *cboStatus;
    widgets::Grid *Grid;
    QCheckBox *chkDelivery;
    QLineEdit *txtV1;
    QLineEdit *txtV5;
    QLineEdit *txtV2;
    QLineEdit *txtV3;
    QLineEdit *txtV4;

protected:
    void runSearch() override { DoSearch(); }

private:
    void SetGridColumns();
    void clearResult();

    bool m_totalsShown = true;
    // What the grid and the total boxes show: the print is made from it. A grid row's tag
    // is its line's place here, so the print follows the grid's sorting.
    reports::Register m_register;
};
