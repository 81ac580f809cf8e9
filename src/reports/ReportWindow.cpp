#include "reports/ReportWindow.h"

#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Lookups.h"
#include "data/PeriodDefaults.h"
#include "data/TextHelpers.h"
#include "data/VoucherDispatch.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Dialogs.h"
#include "platform/widgets/Grid.h"
#include "printing/ReportViewer.h"
#include "printing/Reports.h"
#include "reports/ReportSettings.h"

#include <QDateEdit>

reports::Book ReportWindow::book() const
{
    switch (bookIndex()) {
    case 1:
        return reports::Book::Second;
    case 2:
        return reports::Book::Both;
    default:
        return reports::Book::Standard;
    }
}

void ReportWindow::openWithDefaults(bool fromFirstDocument)
{
    data::OpenCompanyDatabase();
    if (dtpFromDate) {
        const QDate from = fromFirstDocument ? data::DefaultFromDate(dtpFromDate)
                                             : data::DefaultToDate(dtpFromDate);
        if (from.isValid())
            dtpFromDate->setDate(from);
    }
    if (dtpToDate) {
        const QDate to = data::DefaultToDate(dtpToDate);
        if (to.isValid())
            dtpToDate->setDate(to);
    }
}

bool ReportWindow::totalsAllowed() const
{
    try {
        return data::isAllowed(data::CurrentUserPosition, QStringLiteral("Order Totals"),
                               QStringLiteral("View"));
    } catch (const db::DbError &e) {
        showError(e);
        return true;
    }
}

bool ReportWindow::bookSwitchAllowed()
{
    try {
        return reports::bookSwitchAllowed(data::CompanyDb());
    } catch (const db::DbError &e) {
        showError(e);
        return false;
    }
}

void ReportWindow::showError(const db::DbError &error, bool trailingBlank)
{
    ui::errorBox(error.number(), error.description(), trailingBlank);
}

void ReportWindow::showRefusal(const platform::Refusal &refusal)
{
    ui::showRefusal(refusal);
}

namespace {

QList<printing::StagingRow> withCompanyHeading(const QList<printing::StagingRow> &rows)
{
    const printing::StagingRow heading = reports::companyHeading(data::CompanyDb());
    QList<printing::StagingRow> out = rows;
    for (printing::StagingRow &row : out)
        for (const auto &[column, value] : heading.values())
            row.set(column, value);
    return out;
}

} // namespace

bool ReportWindow::printDesign(int reportNumber, const QList<printing::StagingRow> &rows,
                               bool withHeading, bool trailingBlank)
{
    try {
        const db::Recordset staged =
            printing::FillStagingTable(data::CompanyDb(), QStringLiteral("Printing"),
                                       withHeading ? withCompanyHeading(rows) : rows);
        data::ReportNumber = reportNumber;
        printing::ShowReportViewer(staged);
        return true;
    } catch (const report::ReportError &e) {
        ui::errorBox(e.number(), e.description(), trailingBlank);
    } catch (const db::DbError &e) {
        showError(e, trailingBlank);
    }
    return false;
}

bool ReportWindow::printReportFile(const QString &fileName, const QList<printing::StagingRow> &rows,
                                   bool trailingBlank)
{
    try {
        const QList<printing::StagingRow> staged = withCompanyHeading(rows);
        if (!data::OpenCompanyListDatabase())
            return false;
        const db::Recordset read =
            printing::FillStagingTable(data::CompanyListDb(), QStringLiteral("Printing"), staged);
        data::ReportFileName = fileName;
        data::ReportTableName = QStringLiteral("Printing");
        data::ReportNumber = printing::ReportFileNumber;
        printing::ShowReportViewer(read);
        return true;
    } catch (const report::ReportError &e) {
        ui::errorBox(e.number(), e.description(), trailingBlank);
    } catch (const db::DbError &e) {
        showError(e, trailingBlank);
    }
    return false;
}

void ReportWindow::exportList(const QString &base, const QStringList &titles,
                              const QStringList &headings, const QVector<QStringList> &rows,
                              const QList<xlsx::ColumnKind> &kinds)
{
    if (rows.isEmpty()) {
        widgets::Grid::tellNoRowsToExport(this);
        return;
    }
    exportWorkbook(base, titles, headings, rows, kinds);
}

void ReportWindow::openVoucher(const QString &key)
{
    if (!key.isEmpty())
        data::OpenVoucherForModify(qint64(data::NumOrZero(key)));
}
