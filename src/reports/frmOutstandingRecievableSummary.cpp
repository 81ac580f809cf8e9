/*
 * Shows for a period the opening balance, orders, receipts and closing balance of the listed
 * accounts, with four totals. fillList reads the figures, turns them into list rows and keeps the
 * whole result in m_details; cmdPrint_Click builds the report from m_details rather than from the
 * list. figureCells serves both, so screen and paper carry the same texts.
 */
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
                    {95, 85, 85, 100},
                    {xlsx::ColumnKind::Balance, xlsx::ColumnKind::Amount, xlsx::ColumnKind::Amount,
                     xlsx::ColumnKind::Balance},
                    parent)
{
    // Ten columns in the list's width, the closing balance in sight without scrolling: the
    // contact columns give up what the four figures need.
    const int contactWidths[] = {190, 80, 80, 80, 85, 85};
    // Column 0 is passed over: contactWidths[0], 190, goes to column 1 and contactWidths[5], 85,
    // to column 6. The four figure columns after them have their widths from the constructor's
    // list.
    for (int c = 0; c < 6; ++c)
        lv1->setColumnWidth(c + 1, contactWidths[c]);
    txtOpBal = addTotal(QStringLiteral("Total Op Balance"));
    txtDr = addTotal(QStringLiteral("Total Dr. (Date to Date)"));
    txtCr = addTotal(QStringLiteral("Total Cr. (Date to Date)"));
    txtBalance = addTotal(QStringLiteral("Total Closing Balance"));
    finishControls();
    onClick(cmdPrint, [this] { cmdPrint_Click(); });
    Form_Load();
}

void frmOutstandingRecievableSummary::Form_Load()
{
    openWithDefaults(true);
}

void frmOutstandingRecievableSummary::fillList()
{
    BalanceDetails details;
    // Shared by both failure paths: m_details is emptied together with the list and the boxes,
    // since the print reads it and it would otherwise still hold the previous search.
    const auto showNothing = [this] {
        m_details = BalanceDetails();
        setRows({});
        for (QLineEdit *box : {txtOpBal, txtDr, txtCr, txtBalance})
            box->setText(QStringLiteral("0.00"));
    };
    try {
        details = balanceDetails(data::CompanyDb(), txtSearch->text(), dtpFromDate->date(),
                                 dtpToDate->date(), book(), side());
    } catch (const db::DbError &e) {
        showNothing();
        showError(e);
        return;
    } catch (const platform::Refusal &r) {
        showNothing();
        showRefusal(r);
        return;
    }
    QVector<QStringList> rows;
    rows.reserve(details.rows.size());
    for (const BalanceDetailRow &r : std::as_const(details.rows))
        rows << accountCells(r.account) + figureCells(r);
    // Moved only after the loop above has read the rows; from here on details is spent, so the
    // totals are taken from m_details.
    m_details = std::move(details);
    setRows(rows);
    txtOpBal->setText(m_details.opening.toFixed());
    txtDr->setText(m_details.orders.toFixed());
    txtCr->setText(m_details.receipts.toFixed());
    txtBalance->setText(m_details.closing.toFixed());
}

// Opening and closing go through balanceText, while orders and receipts are shown as magnitudes:
// receipts of -500 come out as 500.00.
QStringList frmOutstandingRecievableSummary::figureCells(const BalanceDetailRow &r)
{
    return {balanceText(r.opening), r.orders.abs().rounded().toFixed(),
            r.receipts.abs().rounded().toFixed(), balanceText(r.closing)};
}

void frmOutstandingRecievableSummary::cmdPrint_Click()
{
    if (pagedList->rowCount() == 0)
        return;
    const QString file = QStringLiteral("Balance Details.rpt");
    // Checked before any rows are built: without the report file the user gets the message and
    // nothing is printed.
    if (!QFileInfo::exists(platform::appPath(file))) {
        ui::message(QStringLiteral("Balance Details.rpt File is missing from your Software "
                                   "Folder\nTry downloading latest version of this program or "
                                   "ask your software vendor"));
        return;
    }
    const QString title =
        periodText(QStringLiteral("BALANCE DETAILS FROM  "), QStringLiteral(" TO "));
    // The list shows every row of the last fill, in order.
    QList<printing::StagingRow> rows;
    for (const BalanceDetailRow &r : std::as_const(m_details.rows)) {
        const QStringList cells = accountCells(r.account) + figureCells(r);
        printing::StagingRow row;
        row.set(QStringLiteral("T16"), title);
        // The joined cells are those of the account followed by the four figures. Cell 0 is
        // skipped, so T1 to T6 are the account's and T7 to T10 the opening, orders, receipts and
        // closing.
        for (int c = 1; c <= 10; ++c)
            row.set(QStringLiteral("T%1").arg(c), cells.at(c));
        // The four totals are the same on each row; N2 is the row's own opening balance as a
        // number without its sign.
        row.set(QStringLiteral("T11"), m_details.opening.toFixed())
            .set(QStringLiteral("T12"), m_details.orders.toFixed())
            .set(QStringLiteral("T13"), m_details.receipts.toFixed())
            .set(QStringLiteral("T14"), m_details.closing.toFixed())
            .set(QStringLiteral("N2"), r.opening.abs().rounded().toDouble());
        rows << row;
    }
    printReportFile(file, rows);
}
