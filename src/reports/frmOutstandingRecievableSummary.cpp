#include "reports/frmOutstandingRecievableSummary.h"

#include "data/Databases.h"
#include "platform/core/AppFolder.h"
#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/PagedList.h"
#include "reports/ReportTexts.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace reports;

frmOutstandingRecievableSummary::frmOutstandingRecievableSummary(QWidget *parent)
    : BalanceWindow({QStringLiteral("frmOutstandingRecievableSummary"),
                     QStringLiteral("Balance Details"),
                     QStringLiteral("BALANCE DETAILS"),
                     widgets::ReportPeriod::FromTo,
                     true,
                     {{QStringLiteral("BALANCE REPORT"), QStringLiteral("MY BALANCE REPORT"),
                       QStringLiteral("FULL BALANCE REPORT")}},
                     QPoint(2, 2)},
                    {QStringLiteral("Op Bal."), QStringLiteral("Total Dr. "),
                     QStringLiteral("Total Cr."), QStringLiteral("Balance")},
                    {100, 90, 90, 100}, parent)
{
    txtOpBal = addTotal(QStringLiteral("Total Op Balance"));
    txtDr = addTotal(QStringLiteral("Total Dr. (Date to Date)"));
    txtCr = addTotal(QStringLiteral("Total Cr. (Date to Date)"));
    txtBalance = addTotal(QStringLiteral("Total Closing Balance"));
    finishControls();
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    Form_Load();
}

void frmOutstandingRecievableSummary::Form_Load()
{
    openWithDefaults(true);
}

void frmOutstandingRecievableSummary::fillList()
{
    BalanceDetails details;
    try {
        details = balanceDetails(data::CompanyDb(), txtSearch->text(), dtpFromDate->date(),
                                 dtpToDate->date(), book(), side());
    } catch (const db::DbError &e) {
        m_openings.clear();
        setRows({});
        for (QLineEdit *box : {txtOpBal, txtDr, txtCr, txtBalance})
            box->setText(QStringLiteral("0.00"));
        showError(e);
        return;
    }
    QVector<QStringList> rows;
    rows.reserve(details.rows.size());
    m_openings.clear();
    for (const BalanceDetailRow &r : std::as_const(details.rows)) {
        rows << accountCells(r.account) +
                    QStringList{balanceText(r.opening), r.orders.abs().rounded().toFixed(),
                                r.receipts.abs().rounded().toFixed(), balanceText(r.closing)};
        m_openings << r.opening.abs().rounded();
    }
    setRows(rows);
    txtOpBal->setText(details.opening.toFixed());
    txtDr->setText(details.orders.toFixed());
    txtCr->setText(details.receipts.toFixed());
    txtBalance->setText(details.closing.toFixed());
}

void frmOutstandingRecievableSummary::cmdPrint_Click()
{
    if (pagedList->rowCount() == 0)
        return;
    const QString file = QStringLiteral("Balance Details.rpt");
    if (!QFileInfo::exists(platform::appPath(file))) {
        ui::message(QStringLiteral("Balance Details.rpt File is missing from your Software "
                                   "Folder\nTry downloading latest version of this program or "
                                   "ask your software vendor"));
        return;
    }
    const QString title =
        periodText(QStringLiteral("BALANCE DETAILS FROM  "), QStringLiteral(" TO "));
    QList<printing::StagingRow> rows;
    for (int r = 0; r < pagedList->rowCount() && r < m_openings.size(); ++r) {
        const QTreeWidgetItem *item = lv1->topLevelItem(r);
        printing::StagingRow row;
        row.set(QStringLiteral("T16"), title);
        for (int c = 1; c <= 10; ++c)
            row.set(QStringLiteral("T%1").arg(c), item->text(c));
        row.set(QStringLiteral("T11"), txtOpBal->text())
            .set(QStringLiteral("T12"), txtDr->text())
            .set(QStringLiteral("T13"), txtCr->text())
            .set(QStringLiteral("T14"), txtBalance->text())
            .set(QStringLiteral("N2"), m_openings.at(r).toDouble());
        rows << row;
    }
    printReportFile(file, rows);
}
