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
#include "platform/ui/LongWork.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/WindowShape.h"
#include "platform/widgets/Grid.h"
#include "printing/ReportViewer.h"
#include "printing/Reports.h"
#include "reports/ReportSettings.h"

#include <QCoreApplication>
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

// Each row after the company's heading: its own columns first, the heading's set over them.
printing::StagingSource withCompanyHeading(const printing::StagingSource &source)
{
    const printing::StagingRow heading = reports::companyHeading(data::CompanyDb());
    return {source.count, [rowAt = source.rowAt, heading](qsizetype i) {
                printing::StagingRow row = rowAt(i);
                for (const auto &[column, value] : heading.values())
                    row.set(column, value);
                return row;
            }};
}

// The list is held by the source: a long fill goes on after the print's call has returned.
printing::StagingSource sourceOf(const QList<printing::StagingRow> &rows)
{
    return {rows.size(), [rows](qsizetype i) { return rows.at(i); }};
}

// From this many rows a fill is felt: it runs on a thread and a connection of its own, and the
// preview shows its first pages while the rest is staged (printing::FeedStagingTable).
constexpr qsizetype LongStagingRows = 5000;

void closePreview()
{
    if (QWidget *preview = ui::openSingleWindow(QStringLiteral("frmCRViewer")))
        ui::closeWindow(preview);
}

// A preview whose long fill a new print stopped shows rows never staged: should the new print
// fail before it takes the preview's place, the preview goes.
void closePreviewOfStoppedFill(bool stopped)
{
    if (stopped)
        closePreview();
}

// Stages the rows in `database`'s Printing and reads back the columns `layout` names.
db::Recordset stageForPreview(db::Database &database, const printing::StagingSource &rows,
                              const report::Layout &layout, bool trailingBlank)
{
    if (rows.count < LongStagingRows)
        return printing::FillStagingTable(database, QStringLiteral("Printing"), rows,
                                          layout.columnsUsed());
    // A fill that fails after the preview has shown its first pages takes the preview with it:
    // its rows end short, so the pages were never staged whole.
    db::Recordset staged = printing::FeedStagingTable(
        database, QStringLiteral("Printing"), rows, layout.columnsUsed(),
        [trailingBlank](const db::DbError &error) {
            closePreview();
            ui::errorBox(error.number(), error.description(), trailingBlank);
        });
    // A layout with totals shows its first page once every row is in: meanwhile the windows are
    // painted, and keys and clicks wait.
    while (layout.hasTotals() && !staged.isWhole()) {
        staged.fetchMore(QDeadlineTimer(20));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return staged;
}

} // namespace

bool ReportWindow::printDesign(int reportNumber, const QList<printing::StagingRow> &rows,
                               bool withHeading, bool trailingBlank)
{
    return printDesign(reportNumber, sourceOf(rows), withHeading, trailingBlank);
}

bool ReportWindow::printDesign(int reportNumber, const printing::StagingSource &rows,
                               bool withHeading, bool trailingBlank)
{
    const bool stopped = printing::StopStagingFeeds();
    try {
        // Only the columns the design shows are read back.
        const db::Recordset staged =
            stageForPreview(data::CompanyDb(), withHeading ? withCompanyHeading(rows) : rows,
                            printing::LayoutOfReport(reportNumber), trailingBlank);
        data::ReportNumber = reportNumber;
        printing::ShowReportViewer(staged);
        return true;
    } catch (const report::ReportError &e) {
        closePreviewOfStoppedFill(stopped);
        ui::errorBox(e.number(), e.description(), trailingBlank);
    } catch (const db::DbError &e) {
        closePreviewOfStoppedFill(stopped);
        showError(e, trailingBlank);
    }
    return false;
}

bool ReportWindow::printReportFile(const QString &fileName, const QList<printing::StagingRow> &rows,
                                   bool trailingBlank)
{
    return printReportFile(fileName, sourceOf(rows), trailingBlank);
}

bool ReportWindow::printReportFile(const QString &fileName, const printing::StagingSource &rows,
                                   bool trailingBlank)
{
    const bool stopped = printing::StopStagingFeeds();
    try {
        const printing::StagingSource staged = withCompanyHeading(rows);
        if (!data::OpenCompanyListDatabase()) {
            closePreviewOfStoppedFill(stopped);
            return false;
        }
        const db::Recordset read = stageForPreview(
            data::CompanyListDb(), staged,
            printing::LayoutOfReport(printing::ReportFileNumber, fileName), trailingBlank);
        data::ReportFileName = fileName;
        data::ReportTableName = QStringLiteral("Printing");
        data::ReportNumber = printing::ReportFileNumber;
        printing::ShowReportViewer(read);
        return true;
    } catch (const report::ReportError &e) {
        closePreviewOfStoppedFill(stopped);
        ui::errorBox(e.number(), e.description(), trailingBlank);
    } catch (const db::DbError &e) {
        closePreviewOfStoppedFill(stopped);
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

bool ReportWindow::searchApart(
    const std::function<void(db::Database &, const db::StopSwitch &)> &read)
{
    if (m_searching)
        return false;
    m_searching = true;
    const struct SearchEnd
    {
        bool &searching;
        ~SearchEnd() { searching = false; }
    } end{m_searching};
    return ui::runStoppableWork(data::CompanyDb(), QStringLiteral("Searching..."), read);
}
