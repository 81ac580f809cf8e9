// A long report in the preview, at 10,000 and 100,000 orders of history (support/HistoryCompany.h):
// the year's order register and the order list of the year, each opened by its window's Print
// as a clerk clicks it, beside the bare read of the rows it stands on; and the tax report's
// search alone (the search figures). Reported:
//
//   first page ms      from the click to the first page painted in the preview
//   all pages ms       from the click to the last page formatted
//   longest gap ms     the longest a timer of 10 ms on the program's thread went without a tick,
//                      from the click to the last page
//   gap formatting ms  the same from the first page shown to the last page formatted
//   cancel ms          from Cancel clicked on an export under way to its end (no file left)
//   heap first page MB heap in use once the first page shows (the report's rows, read back
//                      from its staging table), above that before the click
//   heap open MB       heap in use while the preview is open, all pages formatted, above that
//                      before the click (mallinfo2 after malloc_trim)
//   heap kept MB       the same once the preview is closed
//   floor ms           the bare indexed read of the report's rows
//   search ms          the window's own search before the click (not in the figures above)
//   search cpu ms      the same in the process's CPU time (its reading thread included)
//   search gap ms      the longest a timer of 10 ms on the program's thread went without a
//                      tick during the search (the order list's: until its year's list is in
//                      the window's list)
//   search again gap ms  the same for the order list searched again, its year's list in the list
//                      already (the old rows go as the new ones come)
//   floor cpu ms       the bare read's CPU time
//
// And each window's search (the register, the order list whole, the order details and the tax
// report: BM_*SearchCpu) as the clerk runs it, to the list painted, against its own statements
// (caught as the search ran them, values written in) stepped to the end with no column read on
// a connection of their own, nine times each, interleaved: see measureSearchAgainstSql.
//
// The companies are made once and kept; point LORVANE_BENCH_CACHE at a folder of your own.
// Choose sizes with --benchmark_filter, e.g. "orders:10000$".
#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/db/Database.h"
#include "platform/report/PagesWork.h"
#include "platform/report/ViewerWidget.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongWork.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/PagedList.h"
#include "reports/frmOrderDetails.h"
#include "reports/frmOrderList.h"
#include "reports/frmOrderRegister.h"
#include "reports/frmTaxReport.h"
#include "support/HistoryCompany.h"
#include "support/WidgetBenchMain.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsView>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <malloc.h>
#include <string>

namespace {

const QDate YearFrom(2024, 4, 1);
const QDate YearTo(2025, 3, 31);

HistoryCompany &companyOf(int orders)
{
    static std::unique_ptr<HistoryCompany> company;
    static int open = 0;
    if (open != orders) {
        company.reset();
        company = std::make_unique<HistoryCompany>(orders);
        data::OpenCompanyListDatabase();
        data::CurrentUserPosition = QStringLiteral("Clerk");
        open = orders;
    }
    return *company;
}

double heapInUseMb()
{
    malloc_trim(0);
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

class PreviewTicks
{
public:
    PreviewTicks()
    {
        m_since.start();
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_since.restart()); });
        m_timer.start();
    }
    qint64 longestMs() const { return std::max(m_longest, m_since.elapsed()); }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

void runEventsUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The window's Print clicked, the preview followed to its last page, an export cancelled part
// way, and the preview closed.
void measurePreview(benchmark::State &state, const std::function<void()> &clickPrint)
{
    const double before = heapInUseMb();
    double firstPage = 0, allPages = 0, gap = 0, cancel = 0, open = 0, kept = 0, pages = 0;
    double atFirstPage = 0, gapAfterFirst = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        PreviewTicks ticks;
        clock.start();
        clickPrint();
        QWidget *window = ui::openSingleWindow(QStringLiteral("frmCRViewer"));
        auto *viewer = window ? window->findChild<report::ViewerWidget *>() : nullptr;
        if (!viewer) {
            state.SkipWithError("no preview");
            return;
        }
        viewer->preview()->view()->viewport()->repaint();
        firstPage = double(clock.elapsed());
        atFirstPage = heapInUseMb() - before;
        gap = double(ticks.longestMs());
        PreviewTicks formatting;
        runEventsUntil([viewer] { return !viewer->isFormatting(); });
        allPages = double(clock.elapsed());
        gap = std::max(gap, double(ticks.longestMs()));
        gapAfterFirst = double(formatting.longestMs());
        pages = viewer->pageCount();
        open = heapInUseMb() - before;

        const QString pdf = QDir::temp().filePath(QStringLiteral("lorvane-bench-preview.pdf"));
        viewer->exportInSlices(pdf);
        runEventsUntil([viewer] {
            return !viewer->work() || (viewer->work()->box() && viewer->work()->box()->isVisible());
        });
        if (viewer->work()) {
            QElapsedTimer stopping;
            stopping.start();
            auto *button =
                viewer->work()->box()->findChild<QPushButton *>(QStringLiteral("cmdCancel"));
            QTimer::singleShot(0, button, &QPushButton::click);
            runEventsUntil([viewer] { return !viewer->work(); });
            cancel = double(stopping.elapsed());
        }
        if (QFile::exists(pdf))
            state.SkipWithError("a cancelled export left its file");

        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        kept = heapInUseMb() - before;
    }
    state.counters["first page ms"] = firstPage;
    state.counters["all pages ms"] = allPages;
    state.counters["longest gap ms"] = gap;
    state.counters["gap formatting ms"] = gapAfterFirst;
    state.counters["cancel ms"] = cancel;
    state.counters["heap first page MB"] = atFirstPage;
    state.counters["heap open MB"] = open;
    state.counters["heap kept MB"] = kept;
    state.counters["pages"] = pages;
}

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// The window's search, timed in wall and CPU time, with the longest gap of the window's timer.
void measureSearch(benchmark::State &state, const std::function<void()> &search,
                   const std::string &name = "search")
{
    QElapsedTimer clock;
    PreviewTicks ticks;
    const double cpu = processCpuMs();
    clock.start();
    search();
    state.counters[name + " ms"] = double(clock.elapsed());
    state.counters[name + " cpu ms"] = processCpuMs() - cpu;
    state.counters[name + " gap ms"] = double(ticks.longestMs());
}

double floorMs(benchmark::State &state, const QString &sql)
{
    QElapsedTimer clock;
    const double cpu = processCpuMs();
    clock.start();
    int rows = 0;
    data::CompanyDb().forEachRow(sql, {YearFrom, YearTo.addDays(1)},
                                 [&rows](const db::RowView &) { ++rows; });
    benchmark::DoNotOptimize(rows);
    state.counters["floor cpu ms"] = processCpuMs() - cpu;
    return double(clock.elapsed());
}

void BM_OrderRegisterPreview(benchmark::State &state)
{
    companyOf(int(state.range(0)));
    ui::setResponder([](const ui::Dialog &) { return ui::Reply(); });
    frmOrderRegister w;
    w.dtpFromDate->setDate(YearFrom);
    w.dtpToDate->setDate(YearTo);
    measureSearch(state, [&w] { w.DoSearch(); });
    state.counters["floor ms"] = floorMs(
        state, QStringLiteral("SELECT VoucherID, ItemName, Qty, Subtotal FROM [Transaction] "
                              "WHERE TransactionType = 'Order Form' AND Date >= ? AND Date < ?"));
    measurePreview(state, [&w] { w.cmdPrint_Click(); });
    ui::setResponder({});
}

void BM_OrderListPreview(benchmark::State &state)
{
    companyOf(int(state.range(0)));
    ui::setResponder([](const ui::Dialog &) { return ui::Reply(); });
    frmOrderList w;
    w.dtpFromDate->setDate(YearFrom);
    w.dtpToDate->setDate(YearTo);
    w.chkEnableFastSearch->setChecked(false);
    // The search and the whole list put into the window's list.
    const auto searchOrders = [&w] {
        w.SearchOrders();
        runEventsUntil([&w] { return !w.pagedList->filling(); });
    };
    measureSearch(state, searchOrders);
    measureSearch(state, searchOrders, "search again");
    state.counters["floor ms"] = floorMs(
        state, QStringLiteral("SELECT VoucherID, VchNo, AccountID, NetAmount FROM Voucher "
                              "WHERE TransactionType = 'Order Form' AND Date >= ? AND Date < ?"));
    measurePreview(state, [&w] { w.cmdPrint_Click(); });
    ui::setResponder({});
}

// The tax report's search alone, its year's rows put into the window's list, twice.
void BM_TaxReportSearch(benchmark::State &state)
{
    companyOf(int(state.range(0)));
    ui::setResponder([](const ui::Dialog &) { return ui::Reply(); });
    frmTaxReport w;
    w.dtpFromDate->setDate(YearFrom);
    w.dtpToDate->setDate(YearTo);
    const auto search = [&w] {
        w.cmdOK_Click();
        runEventsUntil([&w] { return !w.pagedList->filling(); });
    };
    for (auto _ : state) {
        measureSearch(state, search);
        measureSearch(state, search, "search again");
    }
    ui::setResponder({});
}

// ---- a search's CPU time against its own SQL ---------------------------------------------

// The statements a window's search ran on its own connection, each with its values written in,
// in the order they ran.
class SearchStatements
{
public:
    SearchStatements()
    {
        ui::setStoppableWorkHook([this](const char *step, db::Database &on) {
            timespec now{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            const double cpu = double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
            if (std::string(step) == "begun") {
                m_begun = cpu;
                sqlite3_trace_v2(on.handle(), SQLITE_TRACE_STMT, &SearchStatements::traced, this);
            } else if (std::string(step) == "done") {
                m_readingMs = cpu - m_begun;
            }
        });
    }
    ~SearchStatements() { ui::setStoppableWorkHook({}); }
    // The CPU time of the last search's reading, on its own thread.
    double readingMs() const { return m_readingMs; }
    QList<QByteArray> take()
    {
        QList<QByteArray> sql;
        sql.swap(m_sql);
        return sql;
    }

private:
    static int traced(unsigned, void *self, void *stmt, void *)
    {
        char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(stmt));
        if (sql)
            static_cast<SearchStatements *>(self)->m_sql << QByteArray(sql);
        sqlite3_free(sql);
        return 0;
    }
    QList<QByteArray> m_sql;
    double m_begun = 0, m_readingMs = 0;
};

// The CPU time of the statements run again on a connection of their own to the company file
// (opened as the search's), each stepped to its end with no column read; the connection's opening
// is not counted.
double sqlSteppedCpuMs(const QList<QByteArray> &statements, qint64 *rows)
{
    const std::shared_ptr<db::Database> own =
        data::CompanyDb().openAnother(db::Database::Threads::OneAtATime);
    // It may be the search's own connection again, from the spare ones: no tracing here.
    sqlite3_trace_v2(own->handle(), 0, nullptr, nullptr);
    // (LORVANE_BENCH_SHOW_SQL: the statements told, to check what is stepped.)
    if (qEnvironmentVariableIsSet("LORVANE_BENCH_SHOW_SQL"))
        for (const QByteArray &sql : statements)
            fprintf(stderr, "SQL %s\n", sql.left(300).constData());
    const double cpu = processCpuMs();
    *rows = 0;
    for (const QByteArray &sql : statements) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(own->handle(), sql.constData(), int(sql.size()), &stmt, nullptr) !=
            SQLITE_OK)
            continue;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            ++*rows;
        sqlite3_finalize(stmt);
    }
    return processCpuMs() - cpu;
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A window's search as the clerk runs it (the window on screen; until its rows are in the list,
// painted, and no event waits), then its own SQL stepped to the end, interleaved nine times:
//   search cpu ms   the search's CPU time (the process's: its reading thread included), median
//   sql cpu ms      its statements stepped to the end, median
//   ratio           the one over the other
//   least ratio     the least search over the least SQL: the CPU time of one and the same
//                   statements swings by half between rounds on a shared machine, and the
//                   least of each is the one least disturbed
//   search gap ms   the longest a timer of 10 ms went without a tick during a search
//   window cpu ms   the part of the search's CPU time on the window's thread, median
//   reading cpu ms  the part on the reading's own thread, median
//   rows            rows listed;  sql rows  rows the statements stepped
// `view` is the list on screen once the search is done.
void measureSearchAgainstSql(benchmark::State &state, QWidget &window,
                             const std::function<void()> &search,
                             const std::function<int()> &listed,
                             const std::function<QAbstractItemView *()> &view)
{
    window.resize(1200, 700);
    window.show();
    QCoreApplication::processEvents();
    SearchStatements statements;
    std::vector<double> searches, sqls, windows, readings;
    double gap = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        for (int round = 0; round < 9; ++round) {
            PreviewTicks ticks;
            const double cpu = processCpuMs(), window = threadCpuMs();
            search();
            QCoreApplication::processEvents();
            view()->viewport()->repaint();
            QCoreApplication::processEvents();
            searches.push_back(processCpuMs() - cpu);
            windows.push_back(threadCpuMs() - window);
            readings.push_back(statements.readingMs());
            gap = std::max(gap, double(ticks.longestMs()));
            // (LORVANE_BENCH_SEARCH_ONLY: the searches alone, for a profile of them.)
            if (!qEnvironmentVariableIsSet("LORVANE_BENCH_SEARCH_ONLY"))
                sqls.push_back(sqlSteppedCpuMs(statements.take(), &rows));
        }
    }
    const double s = medianOf(searches), q = medianOf(sqls);
    state.counters["search cpu ms"] = s;
    state.counters["sql cpu ms"] = q;
    state.counters["ratio"] = q > 0 ? s / q : 0;
    if (!sqls.empty() && *std::min_element(sqls.begin(), sqls.end()) > 0)
        state.counters["least ratio"] = *std::min_element(searches.begin(), searches.end()) /
                                        *std::min_element(sqls.begin(), sqls.end());
    state.counters["search gap ms"] = gap;
    state.counters["window cpu ms"] = medianOf(windows);
    state.counters["reading cpu ms"] = medianOf(readings);
    state.counters["rows"] = listed();
    state.counters["sql rows"] = double(rows);
}

void BM_RegisterSearchCpu(benchmark::State &state)
{
    companyOf(int(state.range(0)));
    ui::setResponder([](const ui::Dialog &) { return ui::Reply(); });
    frmOrderRegister w;
    w.dtpFromDate->setDate(YearFrom);
    w.dtpToDate->setDate(YearTo);
    measureSearchAgainstSql(
        state, w, [&w] { w.DoSearch(); }, [&w] { return w.Grid->rowCount(); },
        [&w]() -> QAbstractItemView * { return w.Grid; });
    ui::setResponder({});
}

void BM_OrderListSearchCpu(benchmark::State &state)
{
    companyOf(int(state.range(0)));
    ui::setResponder([](const ui::Dialog &) { return ui::Reply(); });
    frmOrderList w;
    w.dtpFromDate->setDate(YearFrom);
    w.dtpToDate->setDate(YearTo);
    w.chkEnableFastSearch->setChecked(false);
    measureSearchAgainstSql(
        state, w,
        [&w] {
            w.SearchOrders();
            runEventsUntil([&w] { return !w.pagedList->filling(); });
        },
        [&w] { return w.pagedList->rowCount(); },
        [&w]() -> QAbstractItemView * { return w.pagedList->view(); });
    ui::setResponder({});
}

template <class Window> void jobSearchCpu(benchmark::State &state)
{
    companyOf(int(state.range(0)));
    ui::setResponder([](const ui::Dialog &) { return ui::Reply(); });
    Window w;
    w.dtpFromDate->setDate(YearFrom);
    w.dtpToDate->setDate(YearTo);
    measureSearchAgainstSql(
        state, w,
        [&w] {
            w.cmdOK_Click();
            runEventsUntil([&w] { return !w.pagedList->filling(); });
        },
        [&w] { return w.pagedList->rowCount(); },
        [&w]() -> QAbstractItemView * { return w.pagedList->view(); });
    ui::setResponder({});
}

void BM_TaxReportSearchCpu(benchmark::State &state)
{
    jobSearchCpu<frmTaxReport>(state);
}

void BM_OrderDetailsSearchCpu(benchmark::State &state)
{
    jobSearchCpu<frmOrderDetails>(state);
}

void previewSizes(benchmark::internal::Benchmark *b)
{
    b->ArgName("orders")->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_OrderRegisterPreview)->Apply(previewSizes);
BENCHMARK(BM_OrderListPreview)->Apply(previewSizes);
BENCHMARK(BM_TaxReportSearch)->Apply(previewSizes);
BENCHMARK(BM_RegisterSearchCpu)->Apply(previewSizes);
BENCHMARK(BM_OrderListSearchCpu)->Apply(previewSizes);
BENCHMARK(BM_TaxReportSearchCpu)->Apply(previewSizes);
BENCHMARK(BM_OrderDetailsSearchCpu)->Apply(previewSizes);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
