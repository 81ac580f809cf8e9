#pragma once

#include "data/Money.h"
#include "platform/widgets/PagedList.h"
#include "platform/widgets/ReportFrame.h"

class QCheckBox;
class QLineEdit;

// What the delivery book and the pending report share beyond the report frame: the list
// shown a page at a time or whole, and the total boxes under it, which sum the rows shown.
class DeliveryListWindow : public widgets::ReportFrame
{
    Q_OBJECT
public:
    widgets::PagedList *LV1;
    QCheckBox *chkEnableFastSearch;

    // The texts of the rows shown, from column 1 on, and the headings of those columns.
    QVector<QStringList> shownRows() const;
    QStringList shownHeadings() const;

protected:
    DeliveryListWindow(const Design &design, QWidget *parent);

    // The sum of a list column over the rows shown.
    data::Money columnSum(int column) const;
    // Shows a search's rows in the list, the first page when paged, else all of them; the
    // search is noted as the one the print and the export carry.
    void showResult(int count, widgets::PagedList::RowFetcher fetch, bool paged);
    virtual void updateTotals() = 0;
    // Opens the selected row's voucher in its own window.
    void openSelected();
    // The list's rows into a new workbook (none for an empty list), which says where it went
    // or why it could not be written.
    void exportShownRows(const QString &base, const QStringList &titles);
};
