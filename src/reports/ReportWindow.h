#pragma once

#include "data/Databases.h"
#include "platform/core/Refusal.h"
#include "platform/db/DbError.h"
#include "platform/widgets/PagedList.h"
#include "platform/widgets/ReportFrame.h"
#include "printing/StagingTables.h"
#include "reports/Books.h"

#include <QList>
#include <QVector>

#include <functional>

namespace db {
class StopSwitch;
}

// The report frame as the account reports and order registers use it: the company's
// database, its default dates and the signed-in user's rights, the options' book switch,
// the error box, the prints through the staging tables and the opening of a listed voucher.
class ReportWindow : public widgets::ReportFrame
{
    Q_OBJECT
public:
    // The book the header's caption names.
    reports::Book book() const;

protected:
    using widgets::ReportFrame::ReportFrame;

    // The common opening steps: the company database, then the pickers' default dates
    // (the "from" picker by `fromFirstDocument` the first document's date, else the working
    // day; the "to" picker the working day).
    void openWithDefaults(bool fromFirstDocument);
    // The "Order Totals" view right of the signed-in user: false hides the totals.
    bool totalsAllowed() const;
    bool bookSwitchAllowed() override;

    // The error box of a failed read, fill or print.
    static void showError(const db::DbError &error, bool trailingBlank = false);
    // The box of a search the core refused (a period whose From is after its To).
    static void showRefusal(const platform::Refusal &refusal);

    // Stages the rows, each after the company's heading, in the company database's Printing
    // and shows the built-in design of `reportNumber`; false after showing an error. Only the
    // columns the design names are read back for the preview.
    bool printDesign(int reportNumber, const QList<printing::StagingRow> &rows,
                     bool withHeading = true, bool trailingBlank = false);
    // The same with the rows made one at a time as they are staged (a long register); a long
    // fill goes on after the call has returned, so `rows` may hold nothing of the window's.
    bool printDesign(int reportNumber, const printing::StagingSource &rows, bool withHeading = true,
                     bool trailingBlank = false);
    // The same through a report file of the application folder over the company list's
    // Printing.
    bool printReportFile(const QString &fileName, const QList<printing::StagingRow> &rows,
                         bool trailingBlank = false);
    bool printReportFile(const QString &fileName, const printing::StagingSource &rows,
                         bool trailingBlank = false);
    // The list's rows into a new workbook (none for an empty list), each cell as `kinds` says
    // of its column, which says where it went or why it could not be written.
    void exportList(const QString &base, const QStringList &titles, const QStringList &headings,
                    const QVector<QStringList> &rows, const QList<xlsx::ColumnKind> &kinds);

    // Fills `list` with the rows of the search's `ids`, a page (`paged`) or all of them: each
    // page reads its own ids through `read(database, ids)` into `shown`, so paging runs no
    // search again; a failed read empties `shown` and shows its box.
    template <class Rows, class Read, class Texts>
    void fillByIds(widgets::PagedList *list, const QVector<qint64> &ids, Rows &shown, Read read,
                   Texts texts, bool paged, int page)
    {
        shown = Rows();
        list->setResult(int(ids.size()), [ids, &shown, read, texts](int first, int count) {
            try {
                shown = read(data::CompanyDb(), ids.mid(first, count));
            } catch (const db::DbError &e) {
                shown = Rows();
                showError(e);
            }
            return texts(shown);
        });
        if (paged)
            list->fillListPage(page);
        else
            list->fillWholeList();
    }

    // Opens a listed voucher in its own window.
    static void openVoucher(const QString &key);

    // A search's reading (its rows and their texts) on a connection of its own to the company
    // file, while the window answers: its timers and painting go on, keys and clicks wait, and
    // after a moment a box says it is searching, with Cancel (ui::runStoppableWork). False when
    // the clerk cancelled it (the rows on screen then stay those of the search before), or when
    // a search of this window is under way already; what the reading throws is thrown here.
    bool searchApart(const std::function<void(db::Database &, const db::StopSwitch &)> &read);

private:
    bool m_searching = false;
};
