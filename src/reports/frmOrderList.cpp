/*
 * Lists a period's orders by customer, voucher, order number and reference, and prints, exports or
 * opens them. A search reads the matching ids into m_ids. With fast search on, rows are then read
 * from those ids a page at a time; with it off, the search reads the rows as well and the list
 * makes their texts on demand. The totals and the print are made from m_shown, the rows last read,
 * so it must be set before the list reports itself filled. Column numbers 0 to 19 tie headings,
 * texts, lengths and staging names together.
 */
#include "reports/frmOrderList.h"

#include "data/Databases.h"
#include "platform/db/DbError.h"
#include "platform/db/StopSwitch.h"
#include "platform/widgets/PagedList.h"
#include "reports/ReportTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

using namespace reports;

frmOrderList::frmOrderList(QWidget *parent)
    : ReportWindow({QStringLiteral("frmOrderList"),
                    QStringLiteral("Order List"),
                    QStringLiteral("ORDER LIST"),
                    widgets::ReportPeriod::FromTo,
                    true,
                    {{QStringLiteral("ORDER LIST"), QStringLiteral("MY ORDER LIST"),
                      QStringLiteral("FULL ORDER LIST")}},
                    QPoint(0, 1)},
                   parent)
{
    chkEnableFastSearch = new QCheckBox(QStringLiteral("Enable &Fast Search"), this);
    chkEnableFastSearch->setObjectName(QStringLiteral("chkEnableFastSearch"));
    // Set before Form_Load, whose search reads this box: the window opens with the first page
    // rather than the whole list.
    chkEnableFastSearch->setChecked(true);

    auto *searchFrame = new QGroupBox(QStringLiteral("Search"), this);
    auto *row = new QHBoxLayout(searchFrame);
    cboSearch1 = new QComboBox(searchFrame);
    cboSearch1->setObjectName(QStringLiteral("cboSearch1"));
    cboSearch1->addItems(orderListVoucherColumns());
    txtSearch1 = new QLineEdit(searchFrame);
    txtSearch1->setObjectName(QStringLiteral("txtSearch1"));
    cboSearch = new QComboBox(searchFrame);
    cboSearch->setObjectName(QStringLiteral("cboSearch"));
    cboSearch->addItems(orderListCustomerColumns());
    txtSearch = new QLineEdit(searchFrame);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch2 = new QLineEdit(searchFrame);
    txtSearch2->setObjectName(QStringLiteral("txtSearch2"));
    txtSearch4 = new QLineEdit(searchFrame);
    txtSearch4->setObjectName(QStringLiteral("txtSearch4"));
    for (QLineEdit *t : {txtSearch1, txtSearch, txtSearch2, txtSearch4})
        t->setMaxLength(50);
    row->addWidget(cboSearch1);
    row->addWidget(txtSearch1, 1);
    row->addWidget(cboSearch);
    row->addWidget(txtSearch, 1);
    row->addWidget(new QLabel(QStringLiteral("Order No."), searchFrame));
    row->addWidget(txtSearch2);
    row->addWidget(new QLabel(QStringLiteral("Ref No."), searchFrame));
    row->addWidget(txtSearch4);
    searchRow()->addWidget(searchFrame);
    searchRow()->addWidget(chkEnableFastSearch);

    pagedList = addPagedList(QStringLiteral("lv1"));
    lv1 = pagedList->list();
    // A year's whole list goes in while the window answers.
    pagedList->setWholeListInSlices(true);
    pagedList->setColumns(
        {QStringLiteral("VoucherID"),  QStringLiteral("Date"),      QStringLiteral("Vch"),
         QStringLiteral("Customer"),   QStringLiteral("Area"),      QStringLiteral("City"),
         QStringLiteral("Mobile1"),    QStringLiteral("Mobile2"),   QStringLiteral("Qty"),
         QStringLiteral("Tags"),       QStringLiteral("Total Amt"), QStringLiteral("Discount"),
         QStringLiteral("Net Amt"),    QStringLiteral("Cash Rec."), QStringLiteral("Card Amt"),
         QStringLiteral("Wallet Amt"), QStringLiteral("Chq. Amt."), QStringLiteral("Amt Recd."),
         QStringLiteral("Bal. Amt."),  QStringLiteral("Ref No.")},
        {0, 80, 47, 133, 100, 80, 80, 80, 67, 67, 100, 100, 100, 100, 96, 96, 96, 96, 100, 67});
    {
        using K = xlsx::ColumnKind;
        // Nineteen kinds for twenty columns: the zero-width VoucherID column is left out, so the
        // first kind is that of Date and the last that of Ref No.
        pagedList->setColumnKinds({K::Date, K::Code, K::Text, K::Text, K::Text, K::Code, K::Code,
                                   K::Number, K::Number, K::Amount, K::Amount, K::Amount, K::Amount,
                                   K::Amount, K::Amount, K::Amount, K::Amount, K::Amount, K::Code});
    }
    // The mobile numbers' columns hold ten digits whole.
    const int mobileWidth =
        lv1->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) +
        2 * lv1->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, lv1->header()) + 12;
    // Only widens, never narrows. If a zero is 7 pixels wide and the header margin 4, mobileWidth
    // is 70 + 8 + 12 = 90, so a column of 80 grows to 90, while one already at 100 stays. Columns
    // 6 and 7 are Mobile1 and Mobile2.
    for (const int mobile : {6, 7})
        lv1->setColumnWidth(mobile, std::max(lv1->columnWidth(mobile), mobileWidth));
    {
        const Qt::Alignment L = Qt::AlignLeft, C = Qt::AlignHCenter, R = Qt::AlignRight;
        pagedList->setColumnAlignments(
            {L, C, L, L, L, L, R, R, R, R, R, R, R, R, R, R, R, R, R, L});
    }
    pagedList->counterFrame()->show();

    txtV7 = addTotal(QStringLiteral("Qty"));
    txtV8 = addTotal(QStringLiteral("Tags"));
    txtV2 = addTotal(QStringLiteral("Total Amt"));
    txtV3 = addTotal(QStringLiteral("Bill Discount"));
    txtV4 = addTotal(QStringLiteral("Net Amount"));
    txtV5 = addTotal(QStringLiteral("Amt. Received"));
    txtV6 = addTotal(QStringLiteral("Balance Amt"));
    finishControls();

    // Typing takes the paged way whatever chkEnableFastSearch says, so a keystroke reads ids and
    // one page instead of every row. When the search fails or is cancelled no page is shown from
    // here; search() has then already cleared the list or left it alone.
    for (QLineEdit *t : {txtSearch, txtSearch1, txtSearch2})
        connect(t, &QLineEdit::textChanged, this, [this] {
            if (search())
                ShowOrderPage(0);
        });
    onClick(cmdPrint, [this] { cmdPrint_Click(); });
    onClick(cmdExcel, [this] { cmdExcel_Click(); });
    connect(pagedList, &widgets::PagedList::rowOpened, this, [this] { lv1_DblClick(); });
    // The totals follow the list's own signal, so they are renewed for a new page as well as for a
    // new search. It is connected ahead of Form_Load, which makes the first fill.
    connect(pagedList, &widgets::PagedList::filled, this, [this] { showTotals(); });
    Form_Load();
}

// Runs last in the constructor, as it needs the controls and connections in place. The dates and
// the two column choices are settled before SearchOrders reads them, and the totals' visibility
// before the first rows arrive.
void frmOrderList::Form_Load()
{
    openWithDefaults(false);
    cboSearch->setCurrentIndex(0);
    cboSearch1->setCurrentIndex(0);
    m_totalsShown = totalsAllowed();
    fraTotals->setVisible(m_totalsShown);
    pagedList->counterFrame()->setVisible(m_totalsShown);
    SearchOrders();
}

namespace {

// Has to match the headings given in the constructor and the cases of orderListCell; a column
// added to those but not counted here would be missing from orderListCells, and so from the print.
constexpr int OrderListColumns = 20;

// The list's cell of `column` of order `r`, and the length of its text told without making
// it where that is cheap (an amount's digits, a kept text).
QString orderListCell(const OrderListRows &list, qsizetype r, int column)
{
    const OrderListRow &o = list.rows.at(r);
    switch (column) {
    case 0:
        return QString::number(o.voucherId);
    case 1:
        return dayText(o.date);
    case 2:
        return list.text(o.vchNo);
    case 3:
        return list.text(o.customer);
    case 4:
        return list.text(o.area);
    case 5:
        return list.text(o.city);
    case 6:
        return list.text(o.mobile1);
    case 7:
        return list.text(o.mobile2);
    case 8:
        return o.qty.toText();
    case 9:
        return o.tags.toText();
    case 10:
        return o.total.toFixed();
    case 11:
        return o.discount.toFixed();
    case 12:
        return o.net.toFixed();
    case 13:
        return o.cash.toFixed();
    case 14:
        return o.card.toFixed();
    case 15:
        return o.wallet.toFixed();
    case 16:
        return o.cheque.toFixed();
    case 17:
        return o.received.toFixed();
    case 18:
        return o.balance.toFixed();
    case 19:
        return list.text(o.refNo);
    default:
        return QString();
    }
}

qsizetype orderListCellLength(const OrderListRows &list, qsizetype r, int column)
{
    const OrderListRow &o = list.rows.at(r);
    // Both tables follow the column order of orderListCell and are indexed from their first
    // column: column 12 gives fixed[2], the net amount, and column 5 gives texts[3], the city. A
    // column moved in the switch must move here too.
    const data::Money *const fixed[] = {&o.total,  &o.discount, &o.net,      &o.cash,   &o.card,
                                        &o.wallet, &o.cheque,   &o.received, &o.balance};
    const TextPlace texts[] = {o.vchNo, o.customer, o.area, o.city, o.mobile1, o.mobile2};
    if (column >= 10 && column <= 18)
        return amountTextLength(*fixed[column - 10], true);
    // The flag goes with the way the cell is written: false for the quantity and tags, made with
    // toText(), true for the amounts above, made with toFixed().
    if (column == 8 || column == 9)
        return amountTextLength(column == 8 ? o.qty : o.tags, false);
    if (column == 1)
        return dayTextLength(o.date);
    if (column >= 2 && column <= 7)
        return list.texts.length(texts[column - 2]);
    if (column == 19)
        return list.texts.length(o.refNo);
    // What is left is the id in column 0, whose text is simply made and measured.
    return orderListCell(list, r, column).size();
}

// The list's cells of order `r`.
QStringList orderListCells(const OrderListRows &list, qsizetype r)
{
    QStringList cells;
    cells.reserve(OrderListColumns);
    for (int c = 0; c < OrderListColumns; ++c)
        cells << orderListCell(list, r, c);
    return cells;
}

// Makes all cells of the given rows at once; fill() hands it on for the rows it reads, while a
// whole list read by search() makes its cells singly.
QVector<QStringList> orderListTexts(const OrderListRows &list)
{
    QVector<QStringList> out;
    out.reserve(list.rows.size());
    for (qsizetype r = 0; r < list.rows.size(); ++r)
        out << orderListCells(list, r);
    return out;
}

// The totals of the rows: total, discount, net, received, balance, quantity and tags.
QStringList orderListTotalTexts(const OrderListRows &list)
{
    // Summed from the rows passed in, not asked of the database, so a page's rows give that page's
    // totals. The split into cash, card, wallet and cheque is not totalled.
    data::Money qty, tags, total, discount, net, received, balance;
    for (const OrderListRow &o : list.rows) {
        qty += o.qty;
        tags += o.tags;
        total += o.total;
        discount += o.discount;
        net += o.net;
        received += o.received;
        balance += o.balance;
    }
    return {total.toFixed(),   discount.toFixed(), net.toFixed(), received.toFixed(),
            balance.toFixed(), qty.toText(),       tags.toText()};
}

} // namespace

bool frmOrderList::search(bool whole)
{
    OrderListSearch s;
    s.from = dtpFromDate->date();
    s.to = dtpToDate->date();
    s.book = book();
    s.customer = {cboSearch->currentText(), txtSearch->text()};
    s.voucher = {cboSearch1->currentText(), txtSearch1->text()};
    s.orderNo = txtSearch2->text();
    s.refNo = txtSearch4->text();
    // Read apart from the window, the whole list's rows and texts with the orders when it
    // shows them all; Cancel leaves the list as it was.
    QVector<qint64> ids;
    OrderListRows rows;
    try {
        // The read goes into the locals ids and rows, and the members change only after it has
        // succeeded. That is what lets a cancelled search return here with the old list, totals
        // and m_ids still agreeing.
        if (!searchApart([&](db::Database &database, const db::StopSwitch &stop) {
                ids = orderList(database, s);
                // Cancel may come between the two reads; the longer one, of the rows, is then not
                // begun.
                if (whole && !stop.stopped())
                    rows = orderListRows(database, ids);
            }))
            return false;
    } catch (const db::DbError &e) {
        // With no ids, page 0 comes out empty, which clears the list before the message appears.
        // Old rows would otherwise stand under search terms that did not produce them.
        m_ids.clear();
        ShowOrderPage(0);
        showError(e);
        return false;
    } catch (const platform::Refusal &r) {
        m_ids.clear();
        ShowOrderPage(0);
        showRefusal(r);
        return false;
    }
    m_ids = std::move(ids);
    noteSearch();
    if (whole) {
        // The list makes a row's texts as it shows them.
        m_shown = std::move(rows);
        // Each function keeps its own copy of the rows, so the list can go on asking for cells
        // after m_shown has been replaced by a later page or search. The second one answers with
        // lengths alone, which spares making every text just to measure it.
        pagedList->setResult(
            m_shown.rows.size(),
            [rows = m_shown](qsizetype r, int c) { return orderListCell(rows, r, c); },
            [rows = m_shown](qsizetype r, int c) { return orderListCellLength(rows, r, c); });
        // Comes after m_shown and the result are set: the filled signal leads to showTotals, which
        // sums m_shown.
        pagedList->fillWholeList();
    }
    return true;
}

void frmOrderList::SearchOrders()
{
    const bool paged = chkEnableFastSearch->isChecked();
    // A whole list has been filled inside search() already, so only the paged way still needs its
    // first page. A failed or cancelled search gives false and stops here as well.
    if (search(!paged) && paged)
        ShowOrderPage(0);
}

void frmOrderList::fill(bool paged, int page)
{
    // Works from the ids of the last search and does not search again; text typed since then has
    // no effect on which orders appear. m_shown goes along as the place of the rows behind the
    // list, next to the reader and the maker of their texts.
    fillByIds(pagedList, m_ids, m_shown, &reports::orderListRows, orderListTexts, paged, page);
}

void frmOrderList::ShowOrderPage(int page)
{
    fill(true, page);
}

void frmOrderList::ShowAllOrders()
{
    fill(false, 0);
}

void frmOrderList::showTotals()
{
    const QStringList totals = orderListTotalTexts(m_shown);
    // In the order of orderListTotalTexts, not that of the boxes on the window: quantity and tags
    // stand first on screen but last here, as txtV7 and txtV8.
    QLineEdit *const boxes[] = {txtV2, txtV3, txtV4, txtV5, txtV6, txtV7, txtV8};
    for (int t = 0; t < 7; ++t)
        boxes[t]->setText(totals.at(t));
}

void frmOrderList::cmdPrint_Click()
{
    if (pagedList->rowCount() == 0)
        return;
    const QString title = periodText(QStringLiteral("ORDER LIST FROM "), QStringLiteral(" TO "));
    // List columns 1 to 18 in these staging columns; the reference number is not printed.
    const char *const staged[] = {"T1", "T3",  "T4",  "T5",  "T6",  "T7",  "T8",  "T14", "T15",
                                  "T9", "T10", "T11", "T12", "T13", "T17", "T18", "T19", "T20"};
    // The list shows the rows last read, in their order: the print is made from those rows.
    const QStringList totals = orderListTotalTexts(m_shown);
    // Each row made as it is staged from its order: a year's list keeps no list of its rows.
    // The rows are made from a copy of the orders (shared until the window reads again), as a
    // long fill goes on after this returns.
    const OrderListRows shown = m_shown;
    const bool withTotals = m_totalsShown;
    // The smaller of the two counts is taken, so that no row number reaches past the end of the
    // copied orders. The totals were made once above and are only repeated for each row.
    const printing::StagingSource rows{
        std::min<qsizetype>(pagedList->rowCount(), shown.rows.size()),
        [shown, totals, title, staged, withTotals](qsizetype r) {
            const QStringList cells = orderListCells(shown, r);
            printing::StagingRow row;
            row.set(QStringLiteral("T16"), title)
                .set(QStringLiteral("N1"), shown.rows.at(r).voucherId);
            // Column c takes the name at c - 1, since the id in column 0 goes to N1 instead. The
            // names do not run in step with the columns: Qty, column 8, goes to T14, and Total
            // Amt, column 10, to T9.
            for (int c = 1; c <= 18; ++c)
                row.set(QLatin1String(staged[c - 1]), cells.at(c));
            // Every row carries the same seven totals, in T21 for the total amount up to T27 for
            // the tags. Without the right to see them the fields are left unset.
            if (withTotals)
                for (int t = 0; t < 7; ++t)
                    row.set(QStringLiteral("T%1").arg(21 + t), totals.at(t));
            return row;
        }};
    printDesign(600, rows, true, true);
}

void frmOrderList::cmdExcel_Click()
{
    // The texts are taken from the list itself, so the export has the rows it holds: one page in
    // fast search, or all of them. An empty list is passed on with no rows, unlike in printing.
    QVector<QStringList> rows;
    for (int r = 0; r < pagedList->rowCount(); ++r)
        rows << pagedList->rowTexts(r);
    exportList(searched().header,
               {QStringLiteral("Order"), QStringLiteral("List"),
                periodText(QStringLiteral("From "), QStringLiteral(" To "))},
               pagedList->headings(), rows, pagedList->columnKinds());
}

void frmOrderList::lv1_DblClick()
{
    if (pagedList->rowCount() == 0)
        return;
    // The key of the selected row is the order's id, kept in the list's zero-width first column.
    openVoucher(pagedList->selectedKey());
}
