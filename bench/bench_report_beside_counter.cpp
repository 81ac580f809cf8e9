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
// Choose sizes with --benchmark_filter, e.g. "orders:100000$".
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
#include <mutex>
#include <thread>
#include <vector>

namespace {

const QDate BesideYearFrom(2024, 4, 1);
const QDate BesideYearTo(2025, 3, 31);
constexpr int BesideSaveEveryMs = 200;

// ---- the saves, in either program

// The engine's own time of each "BEGIN IMMEDIATE" on a connection: its wait for the file.
struct SaveWaits
{
    std::mutex mutex;
    std::vector<double> ms;
    int saves = 0;
    int refused = 0;

    static int profile(unsigned, void *waits, void *statement, void *nanoseconds)
    {
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
        if (sql && std::strncmp(sql, "BEGIN IMMEDIATE", 15) == 0) {
            auto *w = static_cast<SaveWaits *>(waits);
            const std::lock_guard lock(w->mutex);
            w->ms.push_back(double(*static_cast<qint64 *>(nanoseconds)) / 1e6);
        }
        return 0;
    }
    void watch(db::Database &database)
    {
        sqlite3_trace_v2(database.handle(), SQLITE_TRACE_PROFILE, &SaveWaits::profile, this);
    }
    double percentile(double p)
    {
        const std::lock_guard lock(mutex);
        if (ms.empty())
            return 0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5))];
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
            ++waits.refused;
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
    std::printf("saves %d\nrefused %d\np99 %f\nmax %f\n", waits.saves, waits.refused,
                waits.percentile(0.99), waits.percentile(1.0));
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
    // Ends its input and reads its figures.
    QHash<QString, double> stop()
    {
        QHash<QString, double> figures;
        m_process.closeWriteChannel();
        m_process.waitForFinished(-1);
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine().trimmed());
            figures.insert(line.section(QLatin1Char(' '), 0, 0),
                           line.section(QLatin1Char(' '), 1).toDouble());
        }
        return figures;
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
            frmOrderRegister reg;
            reg.dtpFromDate->setDate(BesideYearFrom);
            reg.dtpToDate->setDate(BesideYearTo);
            reg.DoSearch();
            shown = besidePreviewExportPrint([&reg] { reg.cmdPrint_Click(); }) && shown;
        }
        QFile::remove(reportFile);
        frmOrderList list;
        list.dtpFromDate->setDate(BesideYearFrom);
        list.dtpToDate->setDate(BesideYearTo);
        list.chkEnableFastSearch->setChecked(false);
        list.SearchOrders();
        shown = besidePreviewExportPrint([&list] { list.cmdPrint_Click(); }) && shown;
        // A short print right after the long ones.
        frmReceiptRegister receipts;
        receipts.dtpFromDate->setDate(BesideYearTo);
        receipts.dtpToDate->setDate(BesideYearTo);
        receipts.cmdOK_Click();
        shown = besidePreviewExportPrint([&receipts] { receipts.cmdPrint_Click(); }) && shown;
        saving.stop();
        const QHash<QString, double> other = counter.stop();
        if (!shown)
            state.SkipWithError("a preview did not open");
        state.counters["counter saves"] = other.value(QStringLiteral("saves"));
        state.counters["counter refused"] = other.value(QStringLiteral("refused"));
        state.counters["counter wait p99 ms"] = other.value(QStringLiteral("p99"));
        state.counters["counter wait max ms"] = other.value(QStringLiteral("max"));
        state.counters["own saves"] = own.saves;
        state.counters["own refused"] = own.refused;
        state.counters["own wait p99 ms"] = own.percentile(0.99);
        state.counters["own wait max ms"] = own.percentile(1.0);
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
