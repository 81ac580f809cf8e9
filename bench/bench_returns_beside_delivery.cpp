// A delivery saved at the counter while the returns are searched, in a company with a year
// of 300,000 tax lines (100,000 sale bills of three lines each). Each save is the counter's
// own (DeliveryStore::save on the program's connection), timed from the call to its
// return; the searches run back to back on a connection of their own, as the returns
// program runs them: the classes of the period's tax lines, then the bill-wise register of
// the B2B bills. The floor is the same save with no search running.
//
// Reported per benchmark, in milliseconds: the median and the worst save, and the median and
// the worst wait for the file (the time the save's "BEGIN IMMEDIATE" took, as the engine
// reports it to the millisecond). The rest of a save above the floor is the disk shared
// with the searches.
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Upgrade.h"
#include "delivery/DeliveryAmounts.h"
#include "delivery/DeliveryStore.h"
#include "gstreturns/Classification.h"
#include "gstreturns/Registers.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include "support/BenchCompany.h"
#include "support/GstSaleBills.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <thread>

namespace {

constexpr int Bills = 100000;
constexpr int Customers = 500;
constexpr int OpenOrders = 4000; // each save delivers the next one
const QDate FirstDay(2024, 4, 1);
const gstreturns::Period Year{FirstDay, FirstDay.addYears(1).addDays(-1)};
const gstreturns::Period June{QDate(2024, 6, 1), QDate(2024, 6, 30)};

struct Company : BenchCompany
{
    Company()
    {
        data::OpenCompanyDatabase();
        data::UpgradeCompanyDatabase();
        fill();
    }

    void fill()
    {
        db::Database &d = data::CompanyDb();
        db::Transaction tx(d);
        addGstCustomers(d, Customers);
        addGstSaleBills(d, Bills, Customers, FirstDay, 365);
        // The open orders the counter delivers: two shirts each, washed at 18 %.
        qint64 line = 0;
        for (int o = 1; o <= OpenOrders; ++o) {
            const qint64 id = Bills + o;
            const qint64 customer = o % Customers + 1;
            d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, "
                                     "Date, AccountID, AccountName, NetAmount, TotalAmount, "
                                     "TotalQty) VALUES (?, 'Order Form', ?, ?, ?, ?, 236, 236, 2)"),
                      {id, QString::number(o), June.from, customer,
                       QStringLiteral("Customer %1").arg(customer)});
            for (int l = 0; l < 2; ++l) {
                ++line;
                d.execute(QStringLiteral("INSERT INTO [Transaction] (VoucherID, TransactionID, "
                                         "Date, TransactionType, AccountID, ItemName, Qty, ON15, "
                                         "Subtotal) VALUES (?, ?, ?, 'Order Form', ?, 'Shirt', 1, "
                                         "0, 118)"),
                          {id, line, June.from, customer});
                d.execute(QStringLiteral("INSERT INTO Details (VoucherID, TransactionID, JobName, "
                                         "OT3, Amount, ON12, ON13, ON3, ON4, ON5, ON6, ON1, ON2) "
                                         "VALUES (?, ?, 'Wash', '9997', 100, 0, 100, 9, 9, 9, 9, "
                                         "18, 118)"),
                          {id, line});
            }
        }
        d.execute(QStringLiteral("UPDATE Options SET ON8 = 1")); // bills with their tax lines
        tx.commit();
        // Every line classed once, as after the first searches of the year.
        gstreturns::ClassifyVatRows(d);
    }
};

Company &company()
{
    static Company c;
    return c;
}

// The time the counter's last "BEGIN IMMEDIATE" took: its wait for the file.
std::atomic<qint64> lastBeginNs{0};

int traceBegin(unsigned, void *, void *statement, void *nanoseconds)
{
    const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
    if (sql && std::strncmp(sql, "BEGIN", 5) == 0)
        lastBeginNs = *static_cast<qint64 *>(nanoseconds);
    return 0;
}

// One save: its whole time and its wait for the file, in seconds.
struct Save
{
    double time = 0, wait = 0;
};

// Delivers the next open order in full, dated in June.
Save saveNextDelivery(benchmark::State &state)
{
    static qint64 next = Bills;
    if (++next > Bills + OpenOrders) {
        state.SkipWithError("no open order left to deliver");
        return {};
    }
    db::Database &counter = data::CompanyDb();
    [[maybe_unused]] static const bool traced = [&counter] {
        sqlite3_trace_v2(counter.handle(), SQLITE_TRACE_PROFILE, traceBegin, nullptr);
        return true;
    }();
    delivery::DeliveryStore store(counter);
    delivery::DeliveryInput in;
    in.orderId = next;
    in.details.date = June.from.addDays(int(next % 30));
    in.details.deliveredTo = QStringLiteral("Customer");
    in.details.amountReceived = QStringLiteral("236");
    for (const delivery::OrderLine &l : store.deliverableLines(next))
        in.lines << delivery::LineDelivery{l.transactionId, delivery::generalNumber(l.balance)};
    lastBeginNs = 0;
    const auto start = std::chrono::steady_clock::now();
    try {
        store.save(in);
    } catch (const db::DbError &e) {
        state.SkipWithError(e.description().toUtf8().constData());
    }
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            double(lastBeginNs) / 1e9};
}

// Searches of one period back to back on a connection of their own, until stopped, or
// just one.
class Searches
{
public:
    Searches(const gstreturns::Period &period, bool once)
        : m_db(data::CompanyDb().openAnother()), m_period(period), m_once(once),
          m_thread([this] { run(); })
    {}
    ~Searches() { stop(); }
    // Stops after the search under way and waits for it.
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    bool running() const { return !m_done; }
    int count() const { return m_count; }
    // Once stopped or done: the error that ended the searches, if any.
    const QString &error() const { return m_error; }

private:
    void run()
    {
        gstreturns::ClassBoxes b2b{gstreturns::ReturnSide::Sale,
                                   {true, true, false, false, false, false}};
        try {
            do {
                gstreturns::ClassifyVatRows(*m_db, m_period);
                benchmark::DoNotOptimize(gstreturns::billWiseRegister(*m_db, m_period, b2b));
                ++m_count;
            } while (!m_once && !m_stop);
        } catch (const db::DbError &e) {
            m_error = e.description();
        }
        m_done = true;
    }

    std::shared_ptr<db::Database> m_db;
    gstreturns::Period m_period;
    bool m_once;
    std::atomic<bool> m_stop{false}, m_done{false};
    std::atomic<int> m_count{0};
    QString m_error;
    std::thread m_thread;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double worst(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// Times each save of the benchmark's loop and reports the median and worst save and wait.
class SaveTimes
{
public:
    explicit SaveTimes(benchmark::State &state) : m_state(state) {}
    void save()
    {
        const Save s = saveNextDelivery(m_state);
        m_state.SetIterationTime(s.time);
        m_times.push_back(s.time * 1000);
        m_waits.push_back(s.wait * 1000);
    }
    void report()
    {
        m_state.counters["median_ms"] = median(m_times);
        m_state.counters["worst_ms"] = worst(m_times);
        m_state.counters["wait_median_ms"] = median(m_waits);
        m_state.counters["wait_worst_ms"] = worst(m_waits);
    }

private:
    benchmark::State &m_state;
    std::vector<double> m_times, m_waits;
};

// The saves land at random moments of the searches.
void pauseBetweenSaves()
{
    static std::mt19937 random(7);
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 80));
}

// The floor: the same save with no search running.
void BM_DeliverySaveAlone(benchmark::State &state)
{
    company();
    SaveTimes saves(state);
    for (auto _ : state)
        saves.save();
    saves.report();
}
BENCHMARK(BM_DeliverySaveAlone)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

// Beside back-to-back searches of June (year:0) or of the year (year:1) whose classes are
// current but for the lines of the deliveries saved meanwhile.
void BM_DeliverySaveBesideRegisterSearches(benchmark::State &state)
{
    company();
    SaveTimes saves(state);
    Searches searches(state.range(0) ? Year : June, false);
    for (auto _ : state) {
        pauseBetweenSaves();
        saves.save();
    }
    searches.stop();
    saves.report();
    state.counters["searches"] = searches.count();
    if (!searches.error().isEmpty())
        state.SkipWithError(searches.error().toUtf8().constData());
}
BENCHMARK(BM_DeliverySaveBesideRegisterSearches)
    ->ArgName("year")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(150)
    ->Unit(benchmark::kMillisecond);

// Beside the first search of the year after every class was cleared (a company file
// brought up to date, or lines written by another program): 300,000 lines to class. A new
// round clears the classes again when the search is done.
void BM_DeliverySaveBesideFirstSearchOfTheYear(benchmark::State &state)
{
    company();
    SaveTimes saves(state);
    std::unique_ptr<Searches> search;
    std::chrono::steady_clock::time_point started;
    double longest = 0; // the longest first search, in seconds
    auto finish = [&] {
        search->stop();
        longest = std::max(
            longest,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        if (!search->error().isEmpty())
            state.SkipWithError(search->error().toUtf8().constData());
        search.reset();
    };
    for (auto _ : state) {
        if (!search || !search->running()) {
            state.PauseTiming();
            if (search)
                finish();
            data::CompanyDb().execute(QStringLiteral("UPDATE VAT SET OT11 = NULL, OT12 = NULL"));
            started = std::chrono::steady_clock::now();
            search = std::make_unique<Searches>(Year, true);
            state.ResumeTiming();
        }
        pauseBetweenSaves();
        saves.save();
    }
    finish();
    saves.report();
    state.counters["first_search_s"] = longest;
}
BENCHMARK(BM_DeliverySaveBesideFirstSearchOfTheYear)
    ->UseManualTime()
    ->Iterations(150)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    data::CloseAllDatabases();
    return 0;
}
