#pragma once

#include "reports/ReportWindow.h"

class QComboBox;
class QLineEdit;
class QTreeWidget;

namespace widgets {
class PagedList;
}

// The day-end summary: item by item the garments pending from before the period, booked
// and delivered in it and pending at its end, and the period's bookings, cash and
// deliveries; printed through "Summary.rpt".
class frmSummary : public ReportWindow
{
    Q_OBJECT
public:
    explicit frmSummary(QWidget *parent = nullptr);

    void Form_Load();
    void cmdOK_Click() { RefreshSummary(); }
    void RefreshSummary();
    void FillItemSummary();
    void FillDayFigures();
    void cmdPrint_Click();
    void cmdExcel_Click();

    widgets::PagedList *itemList;
    QTreeWidget *lv1;
    QComboBox *cboSearch;
    QLineEdit *txtV1;
    QLineEdit *txtV2;
    QLineEdit *txtV3;
    QLineEdit *txtV4;
    QTreeWidget *lv2;

protected:
    void runSearch() override { cmdOK_Click(); }
};
