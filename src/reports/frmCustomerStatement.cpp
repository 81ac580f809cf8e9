/*
 * Builds the search row, two side-by-side lists and nine total boxes, then shows one customer's
 * statement in them. A search runs ShowStatement, which reads a Statement and hands it to show; a
 * failed, refused or customerless search goes through show too, with an empty Statement. show
 * keeps that Statement and the customer's name in members, and cmdPrint_Click prints from these
 * members instead of reading the controls or the database again. Screen and print turn values into
 * text through the same helpers, so their figures agree, but both depend on the order of the cells
 * those helpers return.
 */
#include "reports/frmCustomerStatement.h"

#include "data/Databases.h"
#include "data/EntryWidgets.h"
#include "platform/db/DbError.h"
#include "platform/widgets/PagedList.h"
#include "reports/ReportTexts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace reports;

frmCustomerStatement::frmCustomerStatement(QWidget *parent)
    : ReportWindow({QStringLiteral("frmCustomerStatement"),
                    QStringLiteral("Customer Statement"),
                    QStringLiteral("CUSTOMER STATEMENT"),
                    widgets::ReportPeriod::FromTo,
                    false,
                    {{QStringLiteral("CUSTOMER STATEMENT"), QStringLiteral("MY CUSTOMER STATEMENT"),
                      QStringLiteral("FULL CUSTOMER STATEMENT")}},
                    QPoint(0, 1)},
                   parent)
{
    cboAccountName = new QComboBox(this);
    cboAccountName->setObjectName(QStringLiteral("cboAccountName"));
    cboAccountName->setMinimumWidth(300);
    searchRow()->addWidget(new QLabel(QStringLiteral("Account Name"), this));
    searchRow()->addWidget(cboAccountName);
    searchRow()->addStretch();

    auto *lists = new QHBoxLayout;
    listArea()->addLayout(lists, 1);
    orderList = addPagedList(QStringLiteral("lv1"), lists);
    receiptList = addPagedList(QStringLiteral("LV2"), lists);
    // Shares the width 3 to 2: the orders get about three fifths and the receipts two fifths.
    lists->setStretch(0, 3);
    lists->setStretch(1, 2);
    lv1 = orderList->list();
    LV2 = receiptList->list();
    // VoucherID and Qty have width 0 but keep their cells, so the column numbers used below and in
    // the print count them.
    orderList->setColumns({QStringLiteral("VoucherID"), QStringLiteral("Date"),
                           QStringLiteral("Vch"), QStringLiteral("Ref No."), QStringLiteral("Qty"),
                           QStringLiteral("Items"), QStringLiteral("Amount"),
                           QStringLiteral("Discount"), QStringLiteral("Net Amt"),
                           QStringLiteral("Advance"), QStringLiteral("Balance")},
                          {0, 85, 45, 50, 0, 40, 62, 58, 62, 58, 62});
    receiptList->setColumns({QStringLiteral("VoucherID"), QStringLiteral("Date"),
                             QStringLiteral("Narration"), QStringLiteral("Amount")},
                            {0, 85, 170, 70});
    for (int c : {1, 5})
        lv1->headerItem()->setTextAlignment(c, Qt::AlignHCenter);

    // The opening balance stands first on screen although its box is txtV9, the last in
    // totalTexts.
    txtV9 = addTotal(QStringLiteral("Opening Bal."));
    txtV1 = addTotal(QStringLiteral("No Of Items"));
    txtV2 = addTotal(QStringLiteral("Basic Amt"));
    txtV3 = addTotal(QStringLiteral("Discount"));
    txtV4 = addTotal(QStringLiteral("Net Amount"));
    txtV5 = addTotal(QStringLiteral("Advance"));
    txtV6 = addTotal(QStringLiteral("Total Amount"));
    txtV7 = addTotal(QStringLiteral("Receipt Amt."));
    txtV8 = addTotal(QStringLiteral("Balance Amt"));
    for (QLineEdit *box : {txtV9, txtV1, txtV2, txtV3, txtV4, txtV5, txtV6, txtV7, txtV8})
        box->setMaximumWidth(100);
    finishControls();

    onClick(cmdPrint, [this] { cmdPrint_Click(); });
    for (widgets::PagedList *list : {orderList, receiptList})
        connect(list, &widgets::PagedList::rowOpened, this,
                [](const QString &key) { openVoucher(key); });
    // Comes last because it fills cboAccountName and hides or shows fraTotals, which must exist by
    // then.
    Form_Load();
}

void frmCustomerStatement::Form_Load()
{
    openWithDefaults(true);
    // The right is asked once and kept, so the print leaves out the totals in the same cases as
    // the window does.
    m_totalsShown = totalsAllowed();
    fraTotals->setVisible(m_totalsShown);
    data::FillComboWithIds(
        cboAccountName, [] { return statementAccounts(data::CompanyDb()); }, false);
    // Starts with no customer selected, so the clerk has to choose one before there are rows to
    // show.
    cboAccountName->setCurrentIndex(-1);
}

void frmCustomerStatement::ShowStatement()
{
    const qint64 account = data::ComboSelectedId(cboAccountName);
    Statement s;
    // With no customer chosen there is nothing to state.
    if (account != 0) {
        try {
            s = customerStatement(data::CompanyDb(), account, dtpFromDate->date(),
                                  dtpToDate->date(), book());
        } catch (const db::DbError &e) {
            // Replaces the earlier statement before the error box opens, so neither the lists nor
            // a later print can still give the previous customer's figures.
            show(Statement());
            showError(e);
            return;
        } catch (const platform::Refusal &r) {
            show(Statement());
            showRefusal(r);
            return;
        }
    }
    // With no account the name is passed empty, and s is still the default Statement, so the lists
    // are emptied.
    show(s, account != 0 ? cboAccountName->currentText() : QString());
}

// Callers count on these positions: show right-aligns cells 6 to 10, and the print skips cell 0
// and takes cells 1 to 10. A cell added or moved here must be matched there and in the column
// headings.
QStringList frmCustomerStatement::orderCells(const StatementOrder &o)
{
    return {QString::number(o.voucherId),
            dayText(o.date),
            o.vchNo,
            o.refNo,
            o.qty.toText(),
            o.items.toText(),
            o.amount.toFixed(),
            o.discount.toFixed(),
            o.net.toFixed(),
            o.advance.toFixed(),
            o.balance.toFixed()};
}

QStringList frmCustomerStatement::receiptCells(const StatementReceipt &r)
{
    return {QString::number(r.voucherId), dayText(r.date), r.narration, r.amount.toFixed()};
}

// The closing balance comes before the opening one because txtV8 holds the first and txtV9 the
// second. The print numbers its staging columns by the same order.
QStringList frmCustomerStatement::totalTexts(const Statement &s)
{
    return {s.items.toFixed(),    s.amount.toFixed(),     s.discount.toFixed(),
            s.net.toFixed(),      s.advance.toFixed(),    s.balance.toFixed(),
            s.received.toFixed(), balanceText(s.closing), balanceText(s.opening)};
}

void frmCustomerStatement::show(const Statement &s, const QString &accountName)
{
    // Noted together with m_statement, so the heading and period the print takes from the search
    // belong to the rows it prints.
    noteSearch();
    m_statement = s;
    m_accountName = accountName;
    QVector<QStringList> orders;
    for (const StatementOrder &o : s.orders)
        orders << orderCells(o);
    QVector<QStringList> receipts;
    for (const StatementReceipt &r : s.receipts)
        receipts << receiptCells(r);
    // The lambda holds its own copy of the rows, because the list may call it after this method
    // has returned.
    orderList->setResult(int(orders.size()),
                         [orders](int first, int count) { return orders.mid(first, count); });
    orderList->fillWholeList();
    receiptList->setResult(int(receipts.size()),
                           [receipts](int first, int count) { return receipts.mid(first, count); });
    receiptList->fillWholeList();
    // Alignment belongs to the single items, so it has to be set after the fill has created them.
    // Columns 6 to 10 are Amount to Balance.
    for (int r = 0; r < lv1->topLevelItemCount(); ++r)
        for (int c = 6; c <= 10; ++c)
            lv1->topLevelItem(r)->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    for (int r = 0; r < LV2->topLevelItemCount(); ++r)
        LV2->topLevelItem(r)->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);

    const QStringList totals = totalTexts(s);
    QLineEdit *const boxes[] = {txtV1, txtV2, txtV3, txtV4, txtV5, txtV6, txtV7, txtV8, txtV9};
    for (int b = 0; b < 9; ++b)
        boxes[b]->setText(totals.at(b));
}

void frmCustomerStatement::cmdPrint_Click()
{
    // The lists and the boxes show the last statement: its rows and sums are printed under
    // its own customer, book and period, whatever the controls were changed to since.
    const Statement &s = m_statement;
    const qsizetype orders = s.orders.size();
    const qsizetype receipts = s.receipts.size();
    // Without an order or a receipt there is no row to carry the title and totals, so a statement
    // with only an opening balance is not printed.
    if (orders == 0 && receipts == 0)
        return;
    const QString title =
        searched().header + QStringLiteral(" of ") + m_accountName + QStringLiteral("  From : ");
    const QString period = periodText(QString(), QStringLiteral(" To "));
    // Order columns 1 to 10 and receipt columns 1 to 3 in these staging columns.
    const char *const orderColumns[] = {"T1", "T2", "T15", "T3", "T4",
                                        "T5", "T6", "T7",  "T8", "T9"};
    // The tables are offset by one from the cells because the id is not printed: c = 2 takes cell
    // 3, the Ref No., into T15, and c = 3 takes cell 4, the Qty, into T3.
    const char *const receiptColumns[] = {"T11", "T12", "T14"};
    const QStringList totals = totalTexts(s);
    QList<printing::StagingRow> rows;
    // Row i pairs the i-th order with the i-th receipt.
    for (qsizetype i = 0; i < qMax(orders, receipts); ++i) {
        printing::StagingRow row;
        row.set(QStringLiteral("T16"), title).set(QStringLiteral("T17"), period);
        if (i < orders) {
            const QStringList cells = orderCells(s.orders.at(i));
            for (int c = 0; c < 10; ++c)
                row.set(QLatin1String(orderColumns[c]), cells.at(c + 1));
        }
        if (i < receipts) {
            const QStringList cells = receiptCells(s.receipts.at(i));
            for (int c = 0; c < 3; ++c)
                row.set(QLatin1String(receiptColumns[c]), cells.at(c + 1));
        }
        // b = 0 goes to T21 and b = 8 to T29, so the closing balance lands in T28 and the opening
        // balance in T29.
        if (m_totalsShown)
            for (int b = 0; b < 9; ++b)
                row.set(QStringLiteral("T%1").arg(21 + b), totals.at(b));
        rows << row;
    }
    printDesign(610, rows);
}
