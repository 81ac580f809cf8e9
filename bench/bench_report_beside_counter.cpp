// A year's reports beside a second counter, at 100,000 and 1,000,000 orders of history
// (support/HistoryCompany.h, a copy of its own): a second program on the same company saves an
// order and a receipt every 200 ms, staging each order's bill as the counter does, while this
// one previews, exports and prints the year's order register (the built-in design and the
// shop's report file "Order Register.rpt", which stages in the company list) and the year's
// order list, prints a one-page receipt register right after, and saves beside its own
// previews every 200 ms as well. Reported, for the second counter and for this program:
//
//   saves            saves made while the reports ran
//   refused          saves refused (the file not free within the wait)
//   wait p99 ms      the 99th percentile of each save's wait for the file, as the engine
//                    reports the time of its "BEGIN IMMEDIATE" (a profile hook, no stopwatch)
//   wait max ms      the longest of those waits
//
// and the same for each action, from its search to its preview's closing (a save counted in
// the action it began in): "register" (the built-in design), "register file", "order list"
// and "receipts" (the short print after them, repeated for 2 s), as "<action> counter p99 ms",
// "<action> own refused", "<action> counter waits" (the transactions begun) and so on; "<action> s"
// is the action's length. The engine times a statement to the millisecond.
//
// Choose sizes with --benchmark_filter, e.g. "orders:100000/".
#include "data/Databases.h"
#include "data/Globals.h"
#include "platform/db/Transaction.h"
#include "platform/report/ViewerWidget.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "printing/StagingTables.h"
#include "printing/Windows.h"
#include "reports/Windows.h"
#include "reports/frmOrderList.h"
#include "reports/frmOrderRegister.h"
#include "reports/frmReceiptRegister.h"
#include "support/BenchRun.h"
#include "support/HistoryCompany.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iostream>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const QDate BesideYearFrom(2024, 4, 1);
const QDate BesideYearTo(2025, 3, 31);
constexpr int BesideSaveEveryMs = 200;

// ---- the saves, in either program

// The engine's own time of each "BEGIN IMMEDIATE" on a connection: its wait for the file.
// Each wait is kept with the time it began (ms since the epoch, the same clock in both
// programs), so that it can be told against the action under way.
struct SaveWaits
{
    struct Wait
    {
        qint64 began;
        double ms;
    };
    std::mutex mutex;
    std::vector<Wait> waits;
    std::vector<qint64> refusals;
    int saves = 0;
    int refused = 0;

    static int profile(unsigned, void *waits, void *statement, void *nanoseconds)
    {
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
        if (sql && std::strncmp(sql, "BEGIN IMMEDIATE", 15) == 0) {
            auto *w = static_cast<SaveWaits *>(waits);
            const double ms = double(*static_cast<qint64 *>(nanoseconds)) / 1e6;
            const std::lock_guard lock(w->mutex);
            w->waits.push_back({QDateTime::currentMSecsSinceEpoch() - qint64(ms), ms});
        }
        return 0;
    }
    void watch(db::Database &database)
    {
        sqlite3_trace_v2(database.handle(), SQLITE_TRACE_PROFILE, &SaveWaits::profile, this);
    }
    void refuse()
    {
        const std::lock_guard lock(mutex);
        ++refused;
        refusals.push_back(QDateTime::currentMSecsSinceEpoch());
    }
    // The waits that began within [from, to).
    double percentile(double p, qint64 from = 0, qint64 to = std::numeric_limits<qint64>::max())
    {
        const std::lock_guard lock(mutex);
        std::vector<double> sorted;
        for (const Wait &w : waits)
            if (w.began >= from && w.began < to)
                sorted.push_back(w.ms);
        if (sorted.empty())
            return 0;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5))];
    }
    int waitsWithin(qint64 from, qint64 to)
    {
        const std::lock_guard lock(mutex);
        return int(std::count_if(waits.begin(), waits.end(),
                                 [&](const Wait &w) { return w.began >= from && w.began < to; }));
    }
    int refusedWithin(qint64 from, qint64 to)
    {
        const std::lock_guard lock(mutex);
        return int(std::count_if(refusals.begin(), refusals.end(),
                                 [&](qint64 t) { return t >= from && t < to; }));
    }
};

// An order and a receipt saved as the counter saves them, each one transaction, the order's
// bill staged in the company list after it.
void besideSaveOrderAndReceipt(SaveWaits &waits)
{
    db::Database &d = data::CompanyDb();
    for (const bool receipt : {false, true}) {
        try {
            db::Transaction save(d);
            const qint64 id =
                d.scalar(QStringLiteral("SELECT ifnull(max(VoucherID), 0) + 1 FROM Voucher"))
                    .toLongLong();
            const QString type = receipt ? QStringLiteral("Receipt") : QStringLiteral("Order Form");
            d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Date, "
                                     "AccountID, TotalAmount) VALUES (?, ?, ?, 1, 150)"),
                      {id, type, BesideYearTo});
            d.execute(
                QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, "
                               "Amount, DC) VALUES (?, ?, ?, 1, 150, ?)"),
                {id, BesideYearTo, type, receipt ? QStringLiteral("C") : QStringLiteral("D")});
            save.commit();
            if (!receipt)
                printing::FillStagingTable(data::CompanyListDb(), QStringLiteral("Printing2"),
                                           {printing::StagingRow().set(QStringLiteral("N1"), id)});
            ++waits.saves;
        } catch (const db::DbError &) {
            waits.refuse();
        }
    }
}

// ---- the second counter, a program of its own

// Saves every 200 ms until its input ends; prints its figures.
int besideCounter(const QString &appFolder, const QString &dataFolder)
{
    platform::setAppFolder(appFolder);
    data::DataPath = dataFolder;
    data::openCompany();
    data::openCompanyList();
    SaveWaits waits;
    waits.watch(data::CompanyDb());
    std::atomic<bool> stop{false};
    std::thread listening([&stop] {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        stop = true;
    });
    std::printf("ready\n");
    std::fflush(stdout);
    while (!stop) {
        besideSaveOrderAndReceipt(waits);
        std::this_thread::sleep_for(std::chrono::milliseconds(BesideSaveEveryMs));
    }
    listening.join();
    std::printf("saves %d\nrefused %d\n", waits.saves, waits.refused);
    for (const SaveWaits::Wait &w : waits.waits)
        std::printf("wait %lld %f\n", w.began, w.ms);
    for (const qint64 t : waits.refusals)
        std::printf("refusal %lld\n", t);
    return 0;
}

class BesideCounterProgram
{
public:
    BesideCounterProgram()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--counter"), platform::appFolder(), data::DataPath});
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(600000))
                return;
        m_ready = m_process.readLine().trimmed() == "ready";
    }
    bool ready() const { return m_ready; }
    // Ends its input and reads its figures into `figures`.
    void stop(SaveWaits &figures)
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished(-1);
        while (m_process.canReadLine()) {
            const QList<QByteArray> words = m_process.readLine().trimmed().split(' ');
            if (words.size() == 3 && words.at(0) == "wait")
                figures.waits.push_back({words.at(1).toLongLong(), words.at(2).toDouble()});
            else if (words.size() == 2 && words.at(0) == "refusal")
                figures.refusals.push_back(words.at(1).toLongLong());
            else if (words.size() == 2 && words.at(0) == "saves")
                figures.saves = words.at(1).toInt();
            else if (words.size() == 2 && words.at(0) == "refused")
                figures.refused = words.at(1).toInt();
        }
    }

private:
    QProcess m_process;
    bool m_ready = false;
};

// ---- this program

void besideRunEventsUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The preview the click opened followed to its last page, exported and printed to a file, and
// closed.
bool besidePreviewExportPrint(const std::function<void()> &clickPrint)
{
    clickPrint();
    QWidget *window = ui::openSingleWindow(QStringLiteral("frmCRViewer"));
    auto *viewer = window ? window->findChild<report::ViewerWidget *>() : nullptr;
    if (!viewer)
        return false;
    besideRunEventsUntil([viewer] { return !viewer->isFormatting(); });
    const QString pdf = QDir::temp().filePath(QStringLiteral("lorvane-bench-beside.pdf"));
    viewer->exportInSlices(pdf);
    besideRunEventsUntil([viewer] { return !viewer->work(); });
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    viewer->printTo(printer);
    QFile::remove(pdf);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

void BM_ReportsBesideACounter(benchmark::State &state)
{
    HistoryCompany company(int(state.range(0)), HistoryCompany::Opened::OwnCopy);
    data::OpenCompanyListDatabase();
    data::CurrentUserPosition = QStringLiteral("Clerk");
    ui::setResponder([](const ui::Dialog &) { return ui::Reply(); });
    const QString reportFile = platform::appPath(QStringLiteral("Order Register.rpt"));
    for (auto _ : state) {
        BesideCounterProgram counter;
        if (!counter.ready()) {
            state.SkipWithError("the second counter did not start");
            return;
        }
        SaveWaits own;
        own.watch(data::CompanyDb());
        QTimer saving;
        QObject::connect(&saving, &QTimer::timeout, [&own] { besideSaveOrderAndReceipt(own); });
        saving.start(BesideSaveEveryMs);
        struct Action
        {
            std::string name;
            qint64 from;
            qint64 to;
        };
        std::vector<Action> actions;
        const auto begin = [&actions](const char *name) {
            actions.push_back({name, QDateTime::currentMSecsSinceEpoch(), 0});
        };
        const auto end = [&actions] { actions.back().to = QDateTime::currentMSecsSinceEpoch(); };
        bool shown = true;
        for (const bool withFile : {false, true}) {
            QFile::remove(reportFile);
            if (withFile) {
                QFile file(reportFile);
                if (file.open(QIODevice::WriteOnly))
                    file.write(R"({"table": "dao", "sections": [{"kind": "detail", "height": 5,
                        "items": [{"type": "field", "field": "T7", "x": 0, "y": 0, "w": 50,
                        "h": 5}]}]})");
            }
            begin(withFile ? "register file" : "register");
            frmOrderRegister reg;
            reg.dtpFromDate->setDate(BesideYearFrom);
            reg.dtpToDate->setDate(BesideYearTo);
            reg.DoSearch();
            shown = besidePreviewExportPrint([&reg] { reg.cmdPrint_Click(); }) && shown;
            end();
        }
        QFile::remove(reportFile);
        begin("order list");
        frmOrderList list;
        list.dtpFromDate->setDate(BesideYearFrom);
        list.dtpToDate->setDate(BesideYearTo);
        list.chkEnableFastSearch->setChecked(false);
        list.SearchOrders();
        shown = besidePreviewExportPrint([&list] { list.cmdPrint_Click(); }) && shown;
        end();
        // A short print right after the long ones, printed again and again for a few of the
        // saves' turns, so that saves of both programs fall within it.
        begin("receipts");
        QElapsedTimer shortPrints;
        shortPrints.start();
        do {
            frmReceiptRegister receipts;
            receipts.dtpFromDate->setDate(BesideYearTo);
            receipts.dtpToDate->setDate(BesideYearTo);
            receipts.cmdOK_Click();
            shown = besidePreviewExportPrint([&receipts] { receipts.cmdPrint_Click(); }) && shown;
            // This program's own saves come between the prints.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        } while (shortPrints.elapsed() < 10 * BesideSaveEveryMs);
        end();
        saving.stop();
        SaveWaits other;
        counter.stop(other);
        if (!shown)
            state.SkipWithError("a preview did not open");
        for (const Action &a : actions)
            state.counters[a.name + " s"] = double(a.to - a.from) / 1000;
        for (const auto &[who, waits] : {std::pair<std::string, SaveWaits *>{"counter", &other},
                                         std::pair<std::string, SaveWaits *>{"own", &own}}) {
            state.counters[who + " saves"] = waits->saves;
            state.counters[who + " refused"] = waits->refused;
            state.counters[who + " wait p99 ms"] = waits->percentile(0.99);
            state.counters[who + " wait max ms"] = waits->percentile(1.0);
            for (const Action &a : actions) {
                state.counters[a.name + " " + who + " waits"] = waits->waitsWithin(a.from, a.to);
                state.counters[a.name + " " + who + " refused"] =
                    waits->refusedWithin(a.from, a.to);
                state.counters[a.name + " " + who + " p99 ms"] =
                    waits->percentile(0.99, a.from, a.to);
            }
        }
        sqlite3_trace_v2(data::CompanyDb().handle(), 0, nullptr, nullptr);
    }
    ui::setResponder({});
}
BENCHMARK(BM_ReportsBesideACounter)
    ->ArgName("orders")
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--counter") == 0) {
        QCoreApplication app(argc, argv);
        try {
            return besideCounter(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        } catch (const db::DbError &e) {
            std::printf("error %s\n", qPrintable(e.description()));
            return 1;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerPrintingWindows();
    registerReportsWindows();
    benchmark::Initialize(&argc, argv);
    return runBenchmarks();
}
