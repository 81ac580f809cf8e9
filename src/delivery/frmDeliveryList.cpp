/*
 * Runs the delivery book window: it searches the delivered bills of a period, lists them, totals
 * them, and prints or exports them. The constructor builds the controls and ends in Form_Load,
 * which sets the dates, applies the user's right to see totals and makes the first search. A
 * search keeps its result in m_rows and hands the list a callback that turns rows into text as
 * they are asked for. Totals and the printed report start from the rows standing in the list and
 * not from all of m_rows, so they match what the user sees. The right read at loading also decides
 * whether the printout carries totals.
 */
#include "delivery/frmDeliveryList.h"

#include "delivery/DeliveryAmounts.h"
#include "delivery/ListOutput.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "data/PeriodDefaults.h"
#include "data/TextHelpers.h"
#include "platform/core/Refusal.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Dialogs.h"
#include "printing/ReportViewer.h"
#include "printing/Reports.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace delivery;

frmDeliveryList::frmDeliveryList(QWidget *parent)
    : DeliveryListWindow({QStringLiteral("frmDeliveryList"),
                          QStringLiteral("Delivery Book"),
                          QStringLiteral("DELIVERY BOOK"),
                          widgets::ReportPeriod::FromTo,
                          true,
                          {},
                          QPoint(0, 1)}, // 12 twips from the top at the left edge
                         parent)
{
    cboSearch1 = new QComboBox(this);
    cboSearch = new QComboBox(this);
    for (QComboBox *c : {cboSearch1, cboSearch})
        c->addItems(deliveryBookSearchColumns());
    txtSearch1 = new QLineEdit(this);
    txtSearch = new QLineEdit(this);
    txtSearch2 = new QLineEdit(this);
    for (QLineEdit *t : {txtSearch1, txtSearch, txtSearch2}) {
        t->setMaxLength(50);
        // Typing searches at once and passes paged as true, whatever chkEnableFastSearch says. The
        // two column boxes have no such connection here, so a newly picked column counts from the
        // next search on.
        connect(t, &QLineEdit::textChanged, this, [this] { SearchDeliveryBook(true); });
    }
    searchRow()->addWidget(new QLabel(QStringLiteral("Search"), this));
    searchRow()->addWidget(cboSearch1);
    searchRow()->addWidget(txtSearch1);
    searchRow()->addWidget(cboSearch);
    searchRow()->addWidget(txtSearch);
    searchRow()->addWidget(new QLabel(QStringLiteral("Order No."), this));
    searchRow()->addWidget(txtSearch2);
    // The first column holds the voucher id at width 0: shownTotals reads it back from there to
    // find the bill, so it must stay at index 0. The last two columns also have width 0 and get
    // empty text from SearchDeliveryBook, which must supply twelve values a row in this order.
    LV1->setColumns(
        {QStringLiteral("VoucherID"), QStringLiteral("Date"), QStringLiteral("Bill No."),
         QStringLiteral("Order No."), QStringLiteral("Customer"), QStringLiteral("Delivered To"),
         QStringLiteral("Mobile No."), QStringLiteral("Remarks"), QStringLiteral("Amt. Recd."),
         QStringLiteral("Discount"), QStringLiteral("Items Value"), QStringLiteral("Tax Amt")},
        {0, 87, 67, 67, 167, 100, 100, 80, 80, 80, 0, 0});
    {
        const Qt::Alignment L = Qt::AlignLeft, R = Qt::AlignRight;
        LV1->setColumnAlignments({L, Qt::AlignHCenter, L, L, L, L, L, R, R, R, R, R});
    }
    {
        using K = xlsx::ColumnKind;
        // Eleven kinds for twelve columns: they start at Date, leaving out the voucher id.
        LV1->setColumnKinds({K::Date, K::Code, K::Code, K::Text, K::Text, K::Code, K::Text,
                             K::Amount, K::Amount, K::Amount, K::Amount});
    }
    txtTotalReceived = addTotal(QStringLiteral("Total Amount Received"));
    txtTotalDiscount = addTotal(QStringLiteral("Total Discount Given"));
    finishControls();
    onClick(cmdPrint, [this] { cmdPrint_Click(); });
    onClick(cmdExcel, [this] { cmdExcel_Click(); });
    // Comes last because it reads and fills the controls made above and runs a search into the
    // list.
    Form_Load();
}

void frmDeliveryList::Form_Load()
{
    dtpFromDate->setDate(data::DefaultToDate(dtpFromDate));
    dtpToDate->setDate(data::DefaultToDate(dtpToDate));
    try {
        // Kept for the life of the window, as cmdPrint_Click uses it later to leave the totals off
        // paper too.
        m_totalsShown = data::isAllowed(data::CurrentUserPosition, QStringLiteral("Order Totals"),
                                        QStringLiteral("View"));
        if (!m_totalsShown) {
            chkEnableFastSearch->hide();
            LV1->counterFrame()->hide();
            fraTotals->hide();
        }
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
    // The check box still supplies its state here even when it has just been hidden.
    SearchDeliveryBook(chkEnableFastSearch->isChecked());
}

void frmDeliveryList::runSearch()
{
    SearchDeliveryBook(chkEnableFastSearch->isChecked());
}

void frmDeliveryList::SearchDeliveryBook(bool paged)
{
    DeliveryBookSearch s;
    s.from = dtpFromDate->date();
    s.to = dtpToDate->date();
    s.column1 = cboSearch1->currentText();
    s.text1 = txtSearch1->text();
    s.column2 = cboSearch->currentText();
    s.text2 = txtSearch->text();
    s.orderNo = txtSearch2->text();
    try {
        // When the call throws, m_rows is not assigned. After a database error the previous result
        // therefore stays, both here and in the list, and the two still agree.
        m_rows = deliveryBook(data::CompanyDb(), s);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return;
    } catch (const platform::Refusal &r) {
        // A refused search empties the rows and the list together before the message shows, so no
        // bills of an earlier search remain behind it.
        m_rows.clear();
        showResult(
            0, [](int, int) { return QVector<QStringList>(); }, paged);
        ui::showRefusal(r);
        return;
    }
    // The callback holds its own copy, so pages asked for later come from this search's result
    // even if m_rows has changed since. The copy is cheap, as Qt shares the data until one side is
    // written to.
    const QVector<DeliveryBookRow> rows = m_rows;
    showResult(
        int(rows.size()),
        [rows](int first, int count) {
            // mid() stops at the end of the rows: with 120 found, a request for 50 from row 100
            // gives 20.
            QVector<QStringList> out;
            for (const DeliveryBookRow &r : rows.mid(first, count))
                out << QStringList{QString::number(r.voucherId),
                                   r.date.toString(QStringLiteral("dd-MM-yyyy")),
                                   r.billNo,
                                   r.orderNo,
                                   r.customer,
                                   r.deliveredTo,
                                   r.mobile,
                                   r.remarks,
                                   formatAmount(r.received),
                                   formatAmount(r.discount),
                                   QString(),
                                   QString()};
            return out;
        },
        paged);
}

frmDeliveryList::ShownTotals frmDeliveryList::shownTotals() const
{
    // Points into m_rows, so the table is good only while m_rows stays unchanged; it is built
    // afresh on each call and dropped at the end.
    QHash<qint64, const DeliveryBookRow *> bills;
    for (const DeliveryBookRow &r : m_rows)
        bills.insert(r.voucherId, &r);
    ShownTotals totals;
    // Only bills in the list count. If m_rows holds three bills with 500, 300 and 200 received and
    // the list has the first two, the total is 800. A row whose id is not in m_rows yields a null
    // pointer and is skipped.
    for (int i = 0; i < LV1->rowCount(); ++i)
        if (const DeliveryBookRow *r =
                bills.value(qint64(data::NumOrZero(LV1->list()->topLevelItem(i)->text(0))))) {
            totals.received += r->received;
            totals.discount += r->discount;
        }
    return totals;
}

void frmDeliveryList::updateTotals()
{
    const ShownTotals totals = shownTotals();
    txtTotalReceived->setText(formatAmount(totals.received));
    txtTotalDiscount->setText(formatAmount(totals.discount));
}

void frmDeliveryList::cmdPrint_Click()
{
    if (LV1->rowCount() == 0)
        return;
    try {
        const QString title =
            periodText(QStringLiteral("DELIVERY BOOK FROM "), QStringLiteral(" TO "));
        const auto shop = companyColumns();
        const ShownTotals totals = shownTotals();
        QList<printing::StagingRow> staged;
        const QVector<QStringList> rows = shownRows();
        for (int k = 0; k < rows.size(); ++k) {
            printing::StagingRow row;
            // The title, like the totals and the shop's columns below, is repeated on every staged
            // row; N1 numbers the rows from 1.
            row.set(QStringLiteral("T16"), title).set(QStringLiteral("N1"), k + 1);
            // Fills T1 to T11 from values 0 to 10. value() gives an empty string where a row is
            // shorter, so a missing column does not stop the printing.
            for (int c = 0; c < 11; ++c)
                row.set(QStringLiteral("T%1").arg(c + 1), rows.at(k).value(c));
            // A user denied the totals sees none on the screen, and none on paper.
            if (m_totalsShown)
                row.set(QStringLiteral("T21"), formatAmount(totals.received))
                    .set(QStringLiteral("T22"), formatAmount(totals.discount))
                    .set(QStringLiteral("T23"), QStringLiteral("0.00"))
                    .set(QStringLiteral("T24"), QStringLiteral("0.00"));
            for (const auto &[column, value] : shop)
                row.set(column, value);
            staged << row;
        }
        data::OpenCompanyListDatabase();
        // Staging comes before the report globals are set: if it throws, they keep their former
        // values and no viewer opens.
        const db::Recordset printed =
            printing::FillStagingTable(data::CompanyListDb(), QStringLiteral("Printing"), staged);
        data::ReportFileName = QStringLiteral("Delivery Book.rpt");
        data::ReportTableName = QStringLiteral("Printing");
        data::ReportNumber = printing::ReportFileNumber;
        printing::ShowReportViewer(printed);
    } catch (const report::ReportError &e) {
        ui::errorBox(e.number(), e.description(), true);
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description(), true);
    }
}

void frmDeliveryList::cmdExcel_Click()
{
    // No totals are passed from here, so m_totalsShown is not consulted.
    exportShownRows(QStringLiteral("DELIVERY BOOK"),
                    {QStringLiteral("Delivery"), QStringLiteral("Book"),
                     periodText(QStringLiteral("From "), QStringLiteral(" To "))});
}
