/*
 * Lists the orders of one book that are pending in a date range, totals them, prints them and
 * exports them. A search first reads the ids of the matching orders, then hands the base window a
 * row count and a function that fetches the rows of any range of those ids. The five total boxes
 * are filled from the list's columns, and printing copies both the shown rows and those boxes into
 * a staging table for the report viewer. Column positions tie the parts together: the headings,
 * the fetched cells and the summed columns must keep the same order.
 */
#include "delivery/frmPending.h"

#include "data/OrderSearch.h"
#include "delivery/DeliveryAmounts.h"
#include "delivery/DeliveryStore.h"
#include "delivery/ListOutput.h"
#include "delivery/PendingReport.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "data/PeriodDefaults.h"
#include "data/ShopOptions.h"
#include "platform/core/Refusal.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Dialogs.h"
#include "printing/ReportViewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace delivery;

namespace {
// The order in which these two names go to the base window matters: CurrentTransactionType takes
// book index 1 to be the second one.
const QString StandardRegister = QStringLiteral("RECEIPT REG.");
const QString SecondRegister = QStringLiteral("MY RECEIPT REG.");
} // namespace

frmPending::frmPending(QWidget *parent)
    : DeliveryListWindow({QStringLiteral("frmPending"),
                          QStringLiteral("Pending Report"),
                          QStringLiteral("PENDING REPORT"),
                          widgets::ReportPeriod::FromTo,
                          true,
                          {{StandardRegister, SecondRegister}},
                          QPoint(2, 2)}, // 25 twips from the top and left
                         parent)
{
    cboSearch = new QComboBox(this);
    cboSearch->addItems(data::orderSearchFields());
    txtSearch = new QLineEdit(this);
    txtSearch->setMaxLength(50);
    searchRow()->addWidget(cboSearch);
    searchRow()->addWidget(txtSearch, 1);
    // The ID column has width 0 but still counts as column 0, so Qty is column 5 and Bal. Amt
    // column 9. FillPending builds its rows in this order and updateTotals sums by these
    // positions, so a column added or moved here must change there too.
    LV1->setColumns({QStringLiteral("ID"), QStringLiteral("Date"), QStringLiteral("Order No."),
                     QStringLiteral("Customer"), QStringLiteral("Del Dt."), QStringLiteral("Qty"),
                     QStringLiteral("Tags"), QStringLiteral("Bill Amt"), QStringLiteral("Rect Amt"),
                     QStringLiteral("Bal. Amt")},
                    {0, 93, 96, 187, 93, 96, 96, 96, 96, 96});
    LV1->setColumnAlignments({Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft,
                              Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter});
    {
        using K = xlsx::ColumnKind;
        // Nine kinds for ten columns: the list starts at Date, and ID has no entry.
        LV1->setColumnKinds({K::Date, K::Code, K::Text, K::Date, K::Number, K::Number, K::Amount,
                             K::Amount, K::Amount});
    }
    txtD1 = addTotal(QStringLiteral("Total Qty"));
    txtD2 = addTotal(QStringLiteral("No. of Tags"));
    txtD3 = addTotal(QStringLiteral("Total Bill Amt"));
    txtD4 = addTotal(QStringLiteral("Total Receipt Amt"));
    txtD5 = addTotal(QStringLiteral("Total Balance Amt"));
    chkEnableFastSearch->setChecked(true);
    finishControls();
    // Typing searches again on each change of the text and asks for paging whatever the fast
    // search box says; cmdOK_Click follows the box.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { FillPending(true); });
    onClick(cmdPrint, [this] { cmdPrint_Click(); });
    onClick(cmdExcel, [this] { cmdExcel_Click(); });
    refreshOnActivation();
    Form_Load();
}

void frmPending::Form_Load()
{
    cboSearch->setCurrentIndex(0);
    dtpFromDate->setDate(data::DefaultToDate(dtpFromDate));
    dtpToDate->setDate(data::DefaultToDate(dtpToDate));
}

// Any book index other than 1, including none chosen, gives the standard order type.
QString frmPending::CurrentTransactionType() const
{
    return bookIndex() == 1 ? MyOrderType : OrderFormType;
}

void frmPending::cmdOK_Click()
{
    FillPending(chkEnableFastSearch->isChecked());
}

// Reads the ids once and leaves the details to be fetched by range. A database error returns
// before showResult, so the earlier list is left alone, while a refused search replaces it with an
// empty one.
void frmPending::FillPending(bool paged)
{
    QVector<qint64> ids;
    try {
        ids = pendingReportIds(data::CompanyDb(), CurrentTransactionType() == MyOrderType,
                               dtpFromDate->date(), dtpToDate->date(), cboSearch->currentText(),
                               txtSearch->text());
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return;
    } catch (const platform::Refusal &r) {
        // The list is emptied before the message appears, so no rows of an earlier search stand
        // behind the refusal.
        showResult(
            0, [](int, int) { return QVector<QStringList>(); }, paged);
        ui::showRefusal(r);
        return;
    }
    // The function holds its own copy of the ids, since it can be called after this method has
    // returned. A call with first 100 and count 50 reads the orders at positions 100 to 149, or
    // fewer where the ids run out. The balance cell is the stored totalAmount; it is not worked
    // out here from the bill and receipt cells.
    showResult(
        int(ids.size()),
        [ids](int first, int count) {
            QVector<QStringList> rows;
            try {
                for (const OrderSummary &o :
                     DeliveryStore(data::CompanyDb()).orderSummaries(ids.mid(first, count)))
                    rows << QStringList{QString::number(o.voucherId),
                                        o.date.toString(QStringLiteral("dd-MM-yyyy")),
                                        o.seriesName + o.vchNo,
                                        o.accountName,
                                        o.deliveryDate.toString(QStringLiteral("dd-MM-yyyy")),
                                        generalNumber(o.totalQty),
                                        generalNumber(o.tags),
                                        formatAmount(o.netAmount),
                                        formatAmount(o.advance),
                                        formatAmount(o.totalAmount)};
            } catch (const db::DbError &e) {
                // The error is reported here and does not reach the caller, which gets only the
                // rows gathered so far.
                ui::errorBox(e.number(), e.description());
            }
            return rows;
        },
        paged);
}

// The numbers are column positions in LV1, counted from the ID column as 0: 5 and 6 are
// quantities, 7 to 9 are money and so are formatted as amounts.
void frmPending::updateTotals()
{
    txtD1->setText(generalNumber(columnSum(5)));
    txtD2->setText(generalNumber(columnSum(6)));
    txtD3->setText(formatAmount(columnSum(7)));
    txtD4->setText(formatAmount(columnSum(8)));
    txtD5->setText(formatAmount(columnSum(9)));
}

// The switch is refused when personal accounts are disabled, and also when the options can't be
// read.
bool frmPending::bookSwitchAllowed()
{
    try {
        return !data::loadShopOptions().PersonalAccountsDisabled;
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
        return false;
    }
}

// Stages one record for each shown row, and repeats the title, totals and company columns on every
// record. An empty list prints nothing.
void frmPending::cmdPrint_Click()
{
    if (LV1->rowCount() == 0)
        return;
    try {
        const QString title =
            periodText(searched().header + QStringLiteral(" FROM "), QStringLiteral(" TO "));
        const auto shop = companyColumns();
        // Taken from the boxes as displayed, so the printed totals match the screen.
        const QStringList totals{txtD1->text(), txtD2->text(), txtD3->text(), txtD4->text(),
                                 txtD5->text()};
        QList<printing::StagingRow> staged;
        const QVector<QStringList> rows = shownRows();
        for (int k = 0; k < rows.size(); ++k) {
            printing::StagingRow row;
            // N1 numbers the rows from 1 in the order shown.
            row.set(QStringLiteral("T16"), title).set(QStringLiteral("N1"), k + 1);
            // Cells 0 to 8 go to T1 to T9, and the loop below puts totals 0 to 4 in T11 to T15;
            // T10 is not set here. A row with fewer cells gives empty text.
            for (int c = 0; c < 9; ++c)
                row.set(QStringLiteral("T%1").arg(c + 1), rows.at(k).value(c));
            for (int t = 0; t < 5; ++t)
                row.set(QStringLiteral("T%1").arg(t + 11), totals.at(t));
            for (const auto &[column, value] : shop)
                row.set(column, value);
            staged << row;
        }
        const db::Recordset printed =
            printing::FillStagingTable(data::CompanyDb(), QStringLiteral("Printing"), staged);
        // The report number is a shared global, set before the viewer is opened.
        data::ReportNumber = 612;
        printing::ShowReportViewer(printed);
    } catch (const report::ReportError &e) {
        ui::errorBox(e.number(), e.description());
    } catch (const db::DbError &e) {
        ui::errorBox(e.number(), e.description());
    }
}

void frmPending::cmdExcel_Click()
{
    exportShownRows(searched().header,
                    {searched().header, QStringLiteral("Register"),
                     periodText(QStringLiteral("From "), QStringLiteral(" To "))});
}
