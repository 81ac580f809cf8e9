// Deliveries saved at the counter while Ombrel searches the returns of the same company file,
// in companies with years of history (support/HistoryCompany.h: 10,000, 100,000 and 1,000,000
// orders up to 31 March 2025, each benchmark on a copy of its own). Each save is the clerk's
// Done in the delivery window on the program's connection, delivering in full one of the
// orders booked on the last day (through the order store, untimed, before the first save),
// timed from the click to the commit of its bill (the staging of the print and the refilled
// list after it are not waited for before the next order can be taken, and are left out). The
// searches run back to back in a second program, as Ombrel runs them: this benchmark started
// again on the same file, with its own connection, its own locks on the file and its own
// checkpoints (a thread of this process would share the locks and hide what a second program
// meets). Each search classes the tax lines due (those written since the search before), then
// lists the B2B bill-wise register, the self-audit list of the sales, or the GSTR-2 purchase
// invoices, in turn. The floor is the same saves at the same pace with no search running.
//
// Reported per benchmark, in milliseconds: the median, the 99th percentile and the largest
// save from the click to its commit; the median and the largest wait for the file (the time the
// save's "BEGIN IMMEDIATE" took, as the engine reports it); the largest "COMMIT" of a save,
// which includes writing its pages to the log and the sync to the disk; and beside them the
// median and the largest save of the floor in the same company ("alone ms", "alone worst ms").
//
// Sizes are chosen with --benchmark_filter, e.g. "orders:100000/". The second program is
//   bench_returns_beside_delivery --searches <application folder> <data folder> <from> <to>
//                                 loop|once
// which searches the period until its input ends (loop) or once, and prints how many searches
// it made and how long they took.
#include "data/Balances.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "delivery/frmDeliveryGST.h"
#include "gstreturns/Classification.h"
#include "gstreturns/Gstr2Sections.h"
#include "gstreturns/Registers.h"
#include "orders/OrderFormPolicy.h"
#include "platform/core/AppFolder.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>

#include <sqlite3.h>

#include "support/BenchRun.h"
#include "support/DeliveryDone.h"
#include "support/HistoryCompany.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>

namespace {

// Enough for every save of the four benchmarks of one size.
constexpr int OpenOrders = 1000;
constexpr qint64 FirstOpenOrderNo = 2000001;
const QDate DeliveryDay = HistoryCompany::LastDay;
const gstreturns::Period Month{QDate(2025, 3, 1), QDate(2025, 3, 31)};
const gstreturns::Period Year{QDate(2024, 4, 1), QDate(2025, 3, 31)};

// ---- the second program: Ombrel's searches

// Searches `period` on the company of `dataFolder` until the input ends, or once; prints
// "searches <n>", "seconds <s>" and, when one failed, "error <text>".
int searchAsOmbrel(const QString &appFolder, const QString &dataFolder,
                   const gstreturns::Period &period, bool once)
{
    platform::setAppFolder(appFolder);
    data::DataPath = dataFolder;
    data::openCompany();
    db::Database &d = data::CompanyDb();
    std::atomic<bool> stop{false};
    std::thread listening;
    if (!once)
        listening = std::thread([&stop] {
            std::string line;
            while (std::getline(std::cin, line)) {
            }
            stop = true;
        });
    std::printf("ready\n");
    std::fflush(stdout);
    const gstreturns::ClassBoxes b2b{gstreturns::ReturnSide::Sale,
                                     {true, true, false, false, false, false}};
    const gstreturns::ClassBoxes sales{gstreturns::ReturnSide::Sale};
    int count = 0;
    QString error;
    QElapsedTimer timer;
    timer.start();
    try {
        do {
            gstreturns::ClassifyDueVatRows(d);
            switch (count % 3) {
            case 0:
                benchmark::DoNotOptimize(gstreturns::billWiseRegister(d, period, b2b));
                break;
            case 1:
                benchmark::DoNotOptimize(gstreturns::selfAuditList(d, period, sales));
                break;
            default:
                benchmark::DoNotOptimize(gstreturns::gstr2Invoices(d, period, {}));
            }
            ++count;
        } while (!once && !stop);
    } catch (const db::DbError &e) {
        error = e.description();
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (listening.joinable())
        listening.join();
    std::printf("searches %d\nseconds %f\n", count, seconds);
    if (!error.isEmpty())
        std::printf("error %s\n", qPrintable(error));
    return error.isEmpty() ? 0 : 1;
}

// The second program, started on the open company and searching from the moment it returns.
class OmbrelSearches
{
public:
    OmbrelSearches(const gstreturns::Period &period, bool once)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--searches"), platform::appFolder(), data::DataPath,
                         period.from.toString(Qt::ISODate), period.to.toString(Qt::ISODate),
                         once ? QStringLiteral("once") : QStringLiteral("loop")});
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(600000)) {
                m_error = QStringLiteral("the searching program did not start");
                return;
            }
        }
        if (m_process.readLine().trimmed() != "ready")
            m_error = QStringLiteral("the searching program did not open the company");
    }
    ~OmbrelSearches() { stop(); }
    OmbrelSearches(const OmbrelSearches &) = delete;
    OmbrelSearches &operator=(const OmbrelSearches &) = delete;

    bool running()
    {
        m_process.waitForFinished(0);
        return m_process.state() != QProcess::NotRunning;
    }
    // Ends its input, so it stops after the search under way, and waits for its report.
    void stop()
    {
        if (m_stopped)
            return;
        m_stopped = true;
        m_process.closeWriteChannel();
        if ((m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(-1)) ||
            m_process.exitStatus() != QProcess::NormalExit) {
            m_error = QStringLiteral("the searching program failed");
            return;
        }
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine().trimmed());
            const QString word = line.section(QLatin1Char(' '), 0, 0),
                          rest = line.section(QLatin1Char(' '), 1);
            if (word == QLatin1String("searches"))
                m_count = rest.toInt();
            else if (word == QLatin1String("seconds"))
                m_seconds = rest.toDouble();
            else if (word == QLatin1String("error"))
                m_error = rest;
        }
        if (m_error.isEmpty() && m_process.exitCode() != 0)
            m_error = QStringLiteral("the searching program failed");
    }
    // Once stopped: how many searches, how long they took, the error that ended them.
    int count() const { return m_count; }
    double seconds() const { return m_seconds; }
    const QString &error() const { return m_error; }

private:
    QProcess m_process;
    bool m_stopped = false;
    int m_count = 0;
    double m_seconds = 0;
    QString m_error;
};

// ---- the counter

// What the engine reports of the counter's statements: how long its last "BEGIN IMMEDIATE"
// (the wait for the file) and its last "COMMIT" took, and when that commit ended.
std::atomic<qint64> lastBeginNs{0}, lastCommitNs{0};
std::atomic<std::chrono::steady_clock::rep> lastCommitEnd{0};

int traceCounter(unsigned, void *, void *statement, void *nanoseconds)
{
    const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
    if (!sql)
        return 0;
    if (std::strncmp(sql, "BEGIN", 5) == 0) {
        lastBeginNs = *static_cast<qint64 *>(nanoseconds);
    } else if (std::strncmp(sql, "COMMIT", 6) == 0) {
        lastCommitNs = *static_cast<qint64 *>(nanoseconds);
        lastCommitEnd = std::chrono::steady_clock::now().time_since_epoch().count();
    }
    return 0;
}

QString openOrderNo(int i)
{
    return QString::number(FirstOpenOrderNo + i);
}

// The orders the saves deliver, booked on the last day through the order store as the form
// books them: a garment at its default job and another pressed besides.
void bookOpenOrders(const HistoryCompany &company)
{
    using namespace orders;
    db::Database &d = data::CompanyDb();
    const OrderFormPolicy &policy = discountBeforeTaxPolicy();
    const int items = int(history::historyItems().size());
    db::Transaction tx(d);
    for (int i = 0; i < OpenOrders; ++i) {
        const qint64 customer =
            history::historyCustomer(company.shape, DeliveryDay, i % company.shape.ordersPerDay);
        OrderRecord o;
        o.transactionType = QStringLiteral("Order Form");
        o.date = DeliveryDay;
        o.deliveryDate = DeliveryDay.addDays(2);
        o.vchNo = openOrderNo(i);
        o.accountId = customer;
        o.accountName = history::historyCustomerName(customer);
        o.lines << history::historyGarment(d, i % items, 2, {})
                << history::historyGarment(d, (i + 5) % items, 1, {history::HistoryPressJob});
        policy.save(d, QString(), o, false);
    }
    tx.commit();
}

// A company of one size, its open orders booked, and the delivery window the saves are made
// in, answering its boxes as the clerk does.
struct Shop
{
    explicit Shop(int orders) : company(orders, HistoryCompany::Opened::OwnCopy)
    {
        bookOpenOrders(company);
        // No document due for its classes, as after the searches of earlier months: the kept
        // companies have every line classed but still mark every document due.
        gstreturns::ClassifyDueVatRows(data::CompanyDb());
        ui::setResponder([](const ui::Dialog &) {
            ui::Reply reply;
            reply.answer = ui::Answer::No;
            return reply;
        });
        window = std::make_unique<frmDeliveryGST>();
        window->show();
        window->chkSelectAll->setChecked(true);
        sqlite3_trace_v2(data::CompanyDb().handle(), SQLITE_TRACE_PROFILE, traceCounter, nullptr);
    }
    ~Shop()
    {
        window.reset();
        ui::setResponder({});
    }

    HistoryCompany company;
    std::unique_ptr<frmDeliveryGST> window;
    int delivered = 0;
};

// One company open at a time: the benchmarks run size by size. Its window goes before the
// application object.
std::unique_ptr<Shop> g_shop;

Shop &shopOf(int orders)
{
    static int open = 0;
    if (open != orders) {
        g_shop.reset();
        g_shop = std::make_unique<Shop>(orders);
        open = orders;
    }
    return *g_shop;
}

// One save: from the click to its commit, its wait for the file and its commit, in seconds.
struct Save
{
    double time = 0, wait = 0, commit = 0;
};

// Delivers the next open order in full through the window, the balance received.
Save saveNextDelivery(benchmark::State &state, Shop &shop)
{
    if (shop.delivered >= OpenOrders) {
        state.SkipWithError("no open order left to deliver");
        return {};
    }
    frmDeliveryGST &w = *shop.window;
    const QString orderNo = openOrderNo(shop.delivered++);
    w.dtpDate->setDate(DeliveryDay);
    const qint64 order =
        data::CompanyDb()
            .scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = 'Order "
                                   "Form' AND VchNo = ?"),
                    {orderNo})
            .toLongLong();
    const QString balance = data::CustomerBalances(data::CompanyDb()).billBalance(order).toText();
    if (!fillDeliveryFrame(w, orderNo, balance)) {
        state.SkipWithError("the order to deliver is not listed alone");
        return {};
    }
    lastBeginNs = lastCommitNs = lastCommitEnd = 0;
    const auto click = std::chrono::steady_clock::now();
    w.cmdDone_Click();
    if (lastCommitEnd == 0 || !w.txtSearch->text().isEmpty()) {
        state.SkipWithError("the delivery was not saved");
        return {};
    }
    const auto committed =
        std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(lastCommitEnd));
    return {std::chrono::duration<double>(committed - click).count(), double(lastBeginNs) / 1e9,
            double(lastCommitNs) / 1e9};
}

// The value that this share of the values do not pass.
double quantile(std::vector<double> v, double share)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(share * double(v.size())))];
}

double median(const std::vector<double> &v)
{
    return quantile(v, 0.5);
}

double worst(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// The floor's median and largest save, by company size, as its last run found them.
struct Alone
{
    double median = 0, worst = 0;
};
std::map<int, Alone> &aloneBySize()
{
    static std::map<int, Alone> alone;
    return alone;
}

// Times each save of the benchmark's loop and reports the median and worst save and wait.
class SaveTimes
{
public:
    explicit SaveTimes(benchmark::State &state)
        : m_state(state), m_orders(int(state.range(0))), m_shop(shopOf(m_orders))
    {}
    void save()
    {
        const Save s = saveNextDelivery(m_state, m_shop);
        m_state.SetIterationTime(s.time);
        m_times.push_back(s.time * 1000);
        m_waits.push_back(s.wait * 1000);
        m_commits.push_back(s.commit * 1000);
    }
    void report(bool isFloor)
    {
        m_state.counters["median_ms"] = median(m_times);
        m_state.counters["p99_ms"] = quantile(m_times, 0.99);
        m_state.counters["worst_ms"] = worst(m_times);
        m_state.counters["wait_median_ms"] = median(m_waits);
        m_state.counters["wait_worst_ms"] = worst(m_waits);
        m_state.counters["commit_worst_ms"] = worst(m_commits);
        m_state.counters["saves"] = double(m_times.size());
        if (isFloor)
            aloneBySize()[m_orders] = {median(m_times), worst(m_times)};
        const auto alone = aloneBySize().find(m_orders);
        if (alone != aloneBySize().end()) {
            m_state.counters["alone ms"] = alone->second.median;
            m_state.counters["alone worst ms"] = alone->second.worst;
        }
    }

private:
    benchmark::State &m_state;
    int m_orders;
    Shop &m_shop;
    std::vector<double> m_times, m_waits, m_commits;
};

// The saves land at random moments of the searches.
void pauseBetweenSaves()
{
    static std::mt19937 random(7);
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 80));
}

// The floor: the same saves at the same pace with no search running, so that the largest
// save of each meets the same moments of the disk.
void BM_DeliverySaveAlone(benchmark::State &state)
{
    SaveTimes saves(state);
    for (auto _ : state) {
        pauseBetweenSaves();
        saves.save();
    }
    saves.report(true);
}

// Beside back-to-back searches of March 2025 (year:0) or of the year to it (year:1) whose
// classes are current but for the lines of the deliveries saved meanwhile.
void BM_DeliverySaveBesideOmbrelSearches(benchmark::State &state)
{
    SaveTimes saves(state);
    OmbrelSearches searches(state.range(1) ? Year : Month, false);
    for (auto _ : state) {
        pauseBetweenSaves();
        saves.save();
    }
    searches.stop();
    saves.report(false);
    state.counters["searches"] = searches.count();
    if (!searches.error().isEmpty())
        state.SkipWithError(searches.error().toUtf8().constData());
}

// Beside the first search of the year after its classes were cleared (a company file
// brought up to date, or lines written by another program): every tax line of the year to
// class. A new round clears the classes again when the search is done.
void BM_DeliverySaveBesideOmbrelsFirstSearchOfTheYear(benchmark::State &state)
{
    SaveTimes saves(state);
    std::unique_ptr<OmbrelSearches> search;
    double longest = 0; // the longest first search, in seconds
    int rounds = 0;
    auto finish = [&] {
        search->stop();
        longest = std::max(longest, search->seconds());
        ++rounds;
        if (!search->error().isEmpty())
            state.SkipWithError(search->error().toUtf8().constData());
        search.reset();
    };
    for (auto _ : state) {
        if (!search || !search->running()) {
            state.PauseTiming();
            if (search)
                finish();
            db::Transaction tx(data::CompanyDb());
            data::CompanyDb().execute(QStringLiteral("UPDATE VAT SET OT11 = NULL, OT12 = NULL "
                                                     "WHERE EntryDate >= ? AND EntryDate < ?"),
                                      {Year.from, Year.to.addDays(1)});
            tx.commit();
            search = std::make_unique<OmbrelSearches>(Year, true);
            state.ResumeTiming();
        }
        pauseBetweenSaves();
        saves.save();
    }
    finish();
    saves.report(false);
    state.counters["first_search_s"] = longest;
    state.counters["searches"] = rounds;
}

void registerAll()
{
    for (const int orders : {10000, 100000, 1000000}) {
        benchmark::RegisterBenchmark("BM_DeliverySaveAlone", BM_DeliverySaveAlone)
            ->ArgNames({"orders"})
            ->Args({orders})
            ->UseManualTime()
            ->Iterations(250)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_DeliverySaveBesideOmbrelSearches",
                                     BM_DeliverySaveBesideOmbrelSearches)
            ->ArgNames({"orders", "year"})
            ->Args({orders, 0})
            ->Args({orders, 1})
            ->UseManualTime()
            ->Iterations(250)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_DeliverySaveBesideOmbrelsFirstSearchOfTheYear",
                                     BM_DeliverySaveBesideOmbrelsFirstSearchOfTheYear)
            ->ArgNames({"orders"})
            ->Args({orders})
            ->UseManualTime()
            ->Iterations(200)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 7 && std::strcmp(argv[1], "--searches") == 0) {
        QCoreApplication app(argc, argv);
        try {
            return searchAsOmbrel(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                  {QDate::fromString(QString::fromLatin1(argv[4]), Qt::ISODate),
                                   QDate::fromString(QString::fromLatin1(argv[5]), Qt::ISODate)},
                                  std::strcmp(argv[6], "once") == 0);
        } catch (const db::DbError &e) {
            std::printf("error %s\n", qPrintable(e.description()));
            return 1;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    const int result = runBenchmarks();
    g_shop.reset();
    return result;
}
