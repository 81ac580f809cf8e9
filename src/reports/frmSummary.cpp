/*
 * Sums up a period twice over: item by item in lv1, and as caption and value lines in lv2.
 * RefreshSummary checks the period and then calls FillItemSummary and FillDayFigures, which read
 * separately, so one can fail while the other still shows its figures. What they show stays in
 * m_items and m_figures; cmdPrint_Click builds the report from those two, while cmdExcel_Click
 * takes the item rows from the list.
 */
#include "reports/frmSummary.h"

#include "data/Databases.h"
#include "data/PeriodDefaults.h"
#include "platform/db/DbError.h"
#include "platform/widgets/PagedList.h"
#include "reports/OrderReports.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace reports;

namespace {

// Cell 0 is the item id, for the list's zero-width first column. List and print both use these
// cells, so a change of order here has to be followed in the columns and in cmdPrint_Click.
QStringList summaryItemCells(const ItemSummaryRow &i)
{
    return {QString::number(i.itemId), i.name,
            i.opening.toText(),        i.booked.toText(),
            i.delivered.toText(),      i.closing.toText()};
}

// The day's figures, a caption and a value a line.
QList<QStringList> summaryFigureLines(const DayFigures &f)
{
    // A money sum of nothing shows 0; any other two decimals.
    const auto cash = [](const std::optional<data::Money> &m) {
        // No value gives "0", while a sum that exists and comes to nothing gives "0.00".
        return m ? m->toFixed() : QStringLiteral("0");
    };
    const QString line = QStringLiteral("------------------");
    const QString valueLine = QStringLiteral("----------------");
    QList<QStringList> rows{{QStringLiteral("No. of Bookings"), QString::number(f.bookings)},
                            {QStringLiteral("Total Booking Qty"), f.bookedQty.toText()},
                            {QStringLiteral("Advance Recd. @ Booking"), cash(f.advance)}};
    // The line is left out, not shown as zero, when anyBooked is false; the delivered line below
    // works alike. The figures thus take 11 to 13 lines, and a line can't be found by a fixed
    // place.
    if (f.anyBooked)
        rows.append({QStringLiteral("No. of Cloths Booked"), f.clothsBooked.toText()});
    rows << QStringList{QStringLiteral("Cash Recd. @ Delivery Time"), cash(f.cashAtDelivery)}
         << QStringList{QStringLiteral("Cash Receipts"), cash(f.cashReceipts)}
         << QStringList{line, valueLine}
         << QStringList{QStringLiteral("Total Cash Received"), f.totalCash().toFixed()}
         << QStringList{line, valueLine}
         << QStringList{QStringLiteral("No. of Deliveries"), QString::number(f.ordersDue)}
         << QStringList{QStringLiteral("Total Delivery Qty"), f.dueQty.toText()};
    if (f.anyDelivered)
        rows.append({QStringLiteral("No. of Cloths Delivered"), f.clothsDelivered.toText()});
    rows << QStringList{line, valueLine};
    return rows;
}

} // namespace

frmSummary::frmSummary(QWidget *parent)
    : ReportWindow({QStringLiteral("frmSummary"),
                    QStringLiteral("Summary"),
                    QStringLiteral("SUMMARY"),
                    widgets::ReportPeriod::FromTo,
                    true,
                    {{QStringLiteral("SUMMARY"), QStringLiteral("MY SUMMARY"),
                      QStringLiteral("FULL SUMMARY")}},
                    QPoint(0, 1),
                    QSize(1011, 565)},
                   parent)
{
    auto *lists = new QHBoxLayout;
    listArea()->addLayout(lists, 1);
    auto *left = new QVBoxLayout;
    lists->addLayout(left, 3);
    itemList = addPagedList(QStringLiteral("lv1"), left);
    lv1 = itemList->list();
    itemList->setColumns({QStringLiteral("ItemID"), QStringLiteral("Item Name"),
                          QStringLiteral("Op. Balance"), QStringLiteral("Order Rec."),
                          QStringLiteral("Delivery"), QStringLiteral("Balance")},
                         {0, 200, 85, 85, 85, 85});
    itemList->setColumnKinds({xlsx::ColumnKind::Text, xlsx::ColumnKind::Number,
                              xlsx::ColumnKind::Number, xlsx::ColumnKind::Number,
                              xlsx::ColumnKind::Number});
    // An item row stands for no document: Enter and a double click open nothing.
    itemList->setSpaceOpens(false);

    cboSearch = new QComboBox(this);
    cboSearch->setObjectName(QStringLiteral("cboSearch"));
    // The order matters: FillItemSummary casts the index of the choice straight to ItemFilter, so
    // a new entry or another order has to match that enum's values.
    cboSearch->addItems(
        {QStringLiteral("Show All Items"), QStringLiteral("Only Items With Op. Stock"),
         QStringLiteral("Show Booking Items Only"), QStringLiteral("Show Delivery Items Only"),
         QStringLiteral("Closing Stock Items Only")});
    footerRow()->addWidget(cboSearch);
    txtV1 = addTotal(QStringLiteral("Op. Bal."));
    txtV2 = addTotal(QStringLiteral("Orders Received"));
    txtV3 = addTotal(QStringLiteral("Deliveries Given"));
    txtV4 = addTotal(QStringLiteral("Closing Balance"));

    lv2 = new QTreeWidget(this);
    lv2->setObjectName(QStringLiteral("lv2"));
    lv2->setRootIsDecorated(false);
    lv2->setAlternatingRowColors(true);
    lv2->setHeaderLabels({QStringLiteral("Item Name"), QStringLiteral("Value")});
    lv2->setColumnWidth(0, 200);
    lists->addWidget(lv2, 2);
    finishControls();

    onClick(cmdPrint, [this] { cmdPrint_Click(); });
    onClick(cmdExcel, [this] { cmdExcel_Click(); });
    Form_Load();
}

void frmSummary::Form_Load()
{
    openWithDefaults(false);
    cboSearch->setCurrentIndex(0);
    RefreshSummary();
}

void frmSummary::RefreshSummary()
{
    noteSearch();
    // A refused period is told once, and neither list shows figures of it.
    try {
        // Both fills would meet the same refusal, so it is told here and they drop theirs in
        // silence. They still run after it, because that is what empties the two lists.
        data::checkPeriod(dtpFromDate->date(), dtpToDate->date());
    } catch (const platform::Refusal &r) {
        showRefusal(r);
    }
    FillItemSummary();
    FillDayFigures();
}

void frmSummary::FillItemSummary()
{
    ItemSummary summary;
    try {
        // currentIndex is -1 when nothing is chosen; qMax turns that into 0, the first entry,
        // before the cast.
        summary = itemSummary(data::CompanyDb(), dtpFromDate->date(), dtpToDate->date(), book(),
                              ItemFilter(qMax(0, cboSearch->currentIndex())));
    } catch (const db::DbError &e) {
        summary = ItemSummary();
        showError(e);
    } catch (const platform::Refusal &) {
        summary = ItemSummary(); // told by RefreshSummary
    }
    QVector<QStringList> rows;
    rows.reserve(summary.items.size());
    for (const ItemSummaryRow &i : std::as_const(summary.items))
        rows << summaryItemCells(i);
    // Moved after the rows are made from it; the boxes below then read the totals from m_items,
    // which holds an empty summary after a failure.
    m_items = std::move(summary);
    // The lambda holds its own copy of rows, since the local is gone once this method returns. mid
    // clips at the end: of 45 rows, mid(40, 20) gives the last 5.
    itemList->setResult(int(rows.size()),
                        [rows](int first, int count) { return rows.mid(first, count); });
    itemList->fillWholeList();
    // The items exist only after the fill, so the alignment comes after it. Columns 2 to 5 are the
    // four quantities.
    for (int r = 0; r < lv1->topLevelItemCount(); ++r)
        for (int c = 2; c <= 5; ++c)
            lv1->topLevelItem(r)->setTextAlignment(c, Qt::AlignCenter);
    txtV1->setText(m_items.opening.toFixed());
    txtV2->setText(m_items.booked.toFixed());
    txtV3->setText(m_items.delivered.toFixed());
    txtV4->setText(m_items.closing.toFixed());
}

void frmSummary::FillDayFigures()
{
    // Both are emptied before the read, so either failure leaves lv2 blank and the print without
    // old figures.
    lv2->clear();
    m_figures.clear();
    DayFigures f;
    try {
        f = dayFigures(data::CompanyDb(), dtpFromDate->date(), dtpToDate->date(), book());
    } catch (const db::DbError &e) {
        showError(e);
        return;
    } catch (const platform::Refusal &) {
        return; // told by RefreshSummary
    }
    m_figures = summaryFigureLines(f);
    for (const QStringList &r : std::as_const(m_figures)) {
        // Created with lv2 as its parent, the item is added to the tree and owned by it.
        auto *item = new QTreeWidgetItem(lv2, r);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void frmSummary::cmdPrint_Click()
{
    if (lv1->topLevelItemCount() == 0)
        return;
    const QString title =
        periodText(QStringLiteral("SUMMARY REPORT FROM  "), QStringLiteral(" To "));
    QString names, values;
    // Names and values grow in step, one line at a time, so line n of one text belongs to line n
    // of the other: 12 bookings and a quantity of 30 start the values with "12", a carriage return
    // and "30".
    for (const QStringList &line : std::as_const(m_figures)) {
        names += line.at(0) + QLatin1Char('\r');
        values += line.at(1) + QLatin1Char('\r');
    }
    // The list shows every item of the last fill, in order.
    QList<printing::StagingRow> rows;
    for (qsizetype r = 0; r < m_items.items.size(); ++r) {
        const ItemSummaryRow &i = m_items.items.at(r);
        const QStringList cells = summaryItemCells(i);
        printing::StagingRow row;
        // Cell 0 is not printed as text: the id goes as the number N2, and N1 counts the rows from
        // 1. The day's figures and the totals repeat on each row.
        row.set(QStringLiteral("T16"), title)
            .set(QStringLiteral("T1"), cells.at(1))
            .set(QStringLiteral("T2"), cells.at(2))
            .set(QStringLiteral("T3"), cells.at(3))
            .set(QStringLiteral("T4"), cells.at(4))
            .set(QStringLiteral("T5"), cells.at(5))
            .set(QStringLiteral("N2"), i.itemId)
            .set(QStringLiteral("N1"), int(r + 1))
            .set(QStringLiteral("M1"), names)
            .set(QStringLiteral("M2"), values)
            .set(QStringLiteral("T11"), m_items.opening.toFixed())
            .set(QStringLiteral("T12"), m_items.booked.toFixed())
            .set(QStringLiteral("T13"), m_items.delivered.toFixed())
            .set(QStringLiteral("T14"), m_items.closing.toFixed());
        rows << row;
    }
    printReportFile(QStringLiteral("Summary.rpt"), rows);
}

void frmSummary::cmdExcel_Click()
{
    QVector<QStringList> rows;
    // fillWholeList put the whole result in the list, so these rows are the full summary and not
    // one page.
    for (int r = 0; r < itemList->rowCount(); ++r)
        rows << itemList->rowTexts(r);
    exportList(searched().header,
               {QStringLiteral("Order"), QStringLiteral("Summary"),
                periodText(QStringLiteral("From "), QStringLiteral(" To "))},
               itemList->headings(), rows, itemList->columnKinds());
}
