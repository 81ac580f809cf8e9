// A delivery saved at the counter while the returns are searched, in a company with a year
// of 300,000 sale tax lines (100,000 bills of three lines each) and a few purchases. Each save
// is the clerk's Done in the delivery window on the program's connection, timed from the
// click to the commit of its bill (the staging of the print and the refilled list after it
// are not waited for before the next order can be taken, and are left out); the searches run
// back to back on a connection of their own, as the returns program runs them: each search
// classes the tax lines due (those written since the search before), then lists the B2B bill-wise
// register, the self-audit list of the sales, or the GSTR-2 purchase invoices, in turn. The floor
// is the same save with no search running.
//
// Reported per benchmark, in milliseconds: the median, the 99th percentile and the largest
// save from the click to its commit; the median and the largest wait for the file (the time the
// save's "BEGIN IMMEDIATE" took, as the engine reports it); and the largest "COMMIT" of a save,
// which includes writing its pages to the log, the sync to the disk and any checkpoint the commit
// ran.
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Upgrade.h"
#include "delivery/DeliveryAmounts.h"
#include "delivery/DeliveryStore.h"
#include "delivery/frmDeliveryGST.h"
#include "gstreturns/Classification.h"
#include "gstreturns/Gstr2Sections.h"
#include "gstreturns/Registers.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>

#include <sqlite3.h>

#include "support/BenchCompany.h"
#include "support/DeliveryDone.h"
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
constexpr int PurchaseBills = 2000;
constexpr qint64 FirstPurchase = Bills + OpenOrders + 1;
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
        addGstPurchaseBills(d, PurchaseBills, FirstPurchase, 20, Customers + 1, FirstDay, 365);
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

// One save: from the click to its commit, its wait for the file and its commit, in seconds.
struct Save
{
    double time = 0, wait = 0, commit = 0;
};

// The delivery window the saves are made in, answering its boxes as the clerk does.
frmDeliveryGST &deliveryWindow()
{
    static frmDeliveryGST *w = [] {
        ui::setResponder([](const ui::Dialog &) {
            ui::Reply reply;
            reply.answer = ui::Answer::No;
            return reply;
        });
        auto *window = new frmDeliveryGST;
        window->show();
        window->chkSelectAll->setChecked(true);
        sqlite3_trace_v2(data::CompanyDb().handle(), SQLITE_TRACE_PROFILE, traceCounter, nullptr);
        return window;
    }();
    return *w;
}

// Delivers the next open order in full through the window, dated in June, 236 received.
Save saveNextDelivery(benchmark::State &state)
{
    static qint64 next = 0;
    if (++next > OpenOrders) {
        state.SkipWithError("no open order left to deliver");
        return {};
    }
    frmDeliveryGST &w = deliveryWindow();
    w.dtpDate->setDate(June.from.addDays(int(next % 30)));
    if (!fillDeliveryFrame(w, QString::number(next), QStringLiteral("236"))) {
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
        const gstreturns::ClassBoxes b2b{gstreturns::ReturnSide::Sale,
                                         {true, true, false, false, false, false}};
        const gstreturns::ClassBoxes sales{gstreturns::ReturnSide::Sale};
        try {
            do {
                switch (m_count % 3) {
                case 0:
                    gstreturns::ClassifyDueVatRows(*m_db);
                    benchmark::DoNotOptimize(gstreturns::billWiseRegister(*m_db, m_period, b2b));
                    break;
                case 1:
                    gstreturns::ClassifyDueVatRows(*m_db);
                    benchmark::DoNotOptimize(gstreturns::selfAuditList(*m_db, m_period, sales));
                    break;
                default:
                    gstreturns::ClassifyDueVatRows(*m_db);
                    benchmark::DoNotOptimize(gstreturns::gstr2Invoices(*m_db, m_period, {}));
                }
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
        m_commits.push_back(s.commit * 1000);
    }
    void report()
    {
        m_state.counters["median_ms"] = median(m_times);
        m_state.counters["p99_ms"] = quantile(m_times, 0.99);
        m_state.counters["worst_ms"] = worst(m_times);
        m_state.counters["wait_median_ms"] = median(m_waits);
        m_state.counters["wait_worst_ms"] = worst(m_waits);
        m_state.counters["commit_worst_ms"] = worst(m_commits);
        m_state.counters["saves"] = double(m_times.size());
    }

private:
    benchmark::State &m_state;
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
    company();
    SaveTimes saves(state);
    for (auto _ : state) {
        pauseBetweenSaves();
        saves.save();
    }
    saves.report();
}
BENCHMARK(BM_DeliverySaveAlone)->UseManualTime()->Iterations(250)->Unit(benchmark::kMillisecond);

// Beside back-to-back searches of June (year:0) or of the year (year:1) whose classes are
// current but for the lines of the deliveries saved meanwhile: 250 saves each.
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
    ->Iterations(250)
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    data::CloseAllDatabases();
    return 0;
}
