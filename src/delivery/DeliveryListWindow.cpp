/*
 * Fills a paged list with the rows of a search and ties totals, export and opening of vouchers to
 * the rows the list holds at that moment. showResult hands the list a row fetcher; the list's
 * filled signal then calls the subclass's updateTotals, which can add up a column with columnSum.
 * Sums and exports therefore cover the page shown, not the whole result.
 */
#include "delivery/DeliveryListWindow.h"

#include "data/Money.h"
#include "data/TextHelpers.h"
#include "data/VoucherDispatch.h"
#include "platform/widgets/Grid.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QTreeWidget>

// The list may not be filled before the subclass is fully constructed: the filled signal calls
// updateTotals, which is pure virtual here.
DeliveryListWindow::DeliveryListWindow(const Design &design, QWidget *parent)
    : widgets::ReportFrame(design, parent)
{
    LV1 = addPagedList(QStringLiteral("LV1"));
    LV1->setPageCaption(QStringLiteral("Page No. : "));
    chkEnableFastSearch = new QCheckBox(QStringLiteral("Enable &Fast Search"), this);
    chkEnableFastSearch->setObjectName(QStringLiteral("chkEnableFastSearch"));
    footerRow()->addWidget(chkEnableFastSearch);

    connect(LV1, &widgets::PagedList::rowOpened, this, [this] { openSelected(); });
    // A page link refills the list: its totals follow.
    connect(LV1, &widgets::PagedList::filled, this, [this] { updateTotals(); });
}

data::Money DeliveryListWindow::columnSum(int column) const
{
    data::Money sum;
    for (int r = 0; r < LV1->rowCount(); ++r)
        sum += data::Money::fromText(LV1->list()->topLevelItem(r)->text(column));
    return sum;
}

// The fetcher has to be set before either fill asks for rows.
void DeliveryListWindow::showResult(int count, widgets::PagedList::RowFetcher fetch, bool paged)
{
    noteSearch();
    LV1->setResult(count, std::move(fetch));
    LV1->counterFrame()->setVisible(paged);
    if (paged)
        LV1->fillListPage(0);
    else
        LV1->fillWholeList();
}

QVector<QStringList> DeliveryListWindow::shownRows() const
{
    QVector<QStringList> rows;
    for (int r = 0; r < LV1->rowCount(); ++r)
        rows << LV1->rowTexts(r);
    return rows;
}

QStringList DeliveryListWindow::shownHeadings() const
{
    return LV1->headings();
}

// An empty list or a row without a key opens nothing.
void DeliveryListWindow::openSelected()
{
    const QString key = LV1->selectedKey();
    if (LV1->rowCount() == 0 || key.isEmpty())
        return;
    data::OpenVoucherForModify(qint64(data::NumOrZero(key)));
}

void DeliveryListWindow::exportShownRows(const QString &base, const QStringList &titles)
{
    if (LV1->rowCount() == 0) {
        widgets::Grid::tellNoRowsToExport(this);
        return;
    }
    exportWorkbook(base, titles, shownHeadings(), shownRows(), LV1->columnKinds());
}
