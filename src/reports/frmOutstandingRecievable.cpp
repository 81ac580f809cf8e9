/*
 * Lists the accounts with a balance on one date, shows their total and prints the list. fillList
 * asks balanceReport for the rows by search text, date, book and side, and keeps m_amounts in step
 * with the list: amount r belongs to list row r. cmdPrint_Click reads both by that shared
 * position, so whatever changes one has to change the other.
 */
#include "reports/frmOutstandingRecievable.h"

#include "data/Databases.h"
#include "platform/db/DbError.h"
#include "platform/widgets/PagedList.h"
#include "reports/ReportTexts.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace reports;

namespace {
const QList<QStringList> BalanceCycle{{QStringLiteral("BALANCE REPORT"),
                                       QStringLiteral("MY BALANCE REPORT"),
                                       QStringLiteral("FULL BALANCE REPORT")}};
}

frmOutstandingRecievable::frmOutstandingRecievable(QWidget *parent)
    : BalanceWindow({QStringLiteral("frmOutstandingRecievable"), QStringLiteral("Balance Report"),
                     QStringLiteral("BALANCE REPORT"), widgets::ReportPeriod::OneDay, true,
                     BalanceCycle, QPoint(2, 2)},
                    {QStringLiteral("Balance")}, {110}, {xlsx::ColumnKind::Balance}, parent)
{
    txtBalance = addTotal(QStringLiteral("Total"));
    finishControls();
    onClick(cmdPrint, [this] { cmdPrint_Click(); });
    Form_Load();
}

void frmOutstandingRecievable::Form_Load()
{
    pagedList->list()->clear();
    openWithDefaults(false);
}

void frmOutstandingRecievable::fillList()
{
    BalanceReport report;
    try {
        report =
            balanceReport(data::CompanyDb(), txtSearch->text(), dtpToDate->date(), book(), side());
    } catch (const db::DbError &e) {
        // After a failed read the amounts, the rows and the total go together, before the message,
        // so old figures can't be taken or printed as the answer to the new search.
        m_amounts.clear();
        setRows({});
        txtBalance->setText(QStringLiteral("0"));
        showError(e);
        return;
    }
    QVector<QStringList> rows;
    rows.reserve(report.rows.size());
    m_amounts.clear();
    for (const BalanceRow &r : std::as_const(report.rows)) {
        rows << accountCells(r.account) + QStringList{balanceText(r.balance)};
        // Only the magnitude is kept: a balance of -250 is stored as 250.
        m_amounts << r.balance.abs().rounded();
    }
    setRows(rows);
    txtBalance->setText(report.total.toText());
}

void frmOutstandingRecievable::cmdPrint_Click()
{
    if (pagedList->rowCount() == 0)
        return;
    const QString day = searched().to.toString(QStringLiteral("dd-MM-yyyy"));
    QList<printing::StagingRow> rows;
    for (int r = 0; r < pagedList->rowCount() && r < m_amounts.size(); ++r) {
        const QTreeWidgetItem *item = lv1->topLevelItem(r);
        printing::StagingRow row;
        row.set(QStringLiteral("T16"), QStringLiteral("BALANCE REPORT AS ON "))
            .set(QStringLiteral("T17"), day);
        // Cell 0 is left out, so columns 1 to 6 go to T1 to T6; the balance after them travels as
        // the number N2 instead.
        for (int c = 1; c <= 6; ++c)
            row.set(QStringLiteral("T%1").arg(c), item->text(c));
        row.set(QStringLiteral("N2"), m_amounts.at(r).toDouble());
        rows << row;
    }
    printDesign(13, rows);
}
