// Search-as-you-type in a large shop: 100,000 customers searched by the start of the name,
// and the first page of the address book filled from the result; the address book's empty
// box at 100,000 and 1,000,000 customers.
#include "data/Databases.h"
#include "data/Globals.h"
#include "masters/ListSearch.h"
#include "masters/frmAddressBook.h"
#include "platform/core/AppFolder.h"
#include "platform/db/Transaction.h"
#include "platform/widgets/PagedList.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "support/BenchCompany.h"
#include "support/WidgetBenchMain.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Customers = 100000;

// One company with 100,000 customers (or as many as asked), made once for every benchmark.
struct Company : BenchCompany
{
    explicit Company(int customers) : customers(customers)
    {
        data::OpenCompanyDatabase();

        static const char *first[] = {"RAJESH", "SUNITA", "AMIT",  "PRIYA", "MOHAN",  "KAVITA",
                                      "SANJAY", "ANITA",  "VIJAY", "REKHA", "ARUN",   "MEERA",
                                      "SURESH", "NEHA",   "RAVI",  "POOJA", "DEEPAK", "SEEMA",
                                      "ANIL",   "GEETA",  "MANOJ", "LATA",  "KIRAN",  "USHA"};
        static const char *last[] = {"SHARMA", "VERMA", "GUPTA",  "PATEL", "SINGH", "KUMAR",
                                     "JOSHI",  "MEHTA", "NAIR",   "RAO",   "IYER",  "DAS",
                                     "REDDY",  "SHAH",  "KAPOOR", "BOSE",  "DUTTA", "PILLAI"};
        QRandomGenerator random(42);
        db::Database &db = data::CompanyDb();
        db::Transaction t(db);
        for (int i = 1; i <= customers; ++i) {
            const QString name = QStringLiteral("%1 %2 %3")
                                     .arg(QLatin1String(first[random.bounded(24)]),
                                          QLatin1String(last[random.bounded(18)]))
                                     .arg(random.bounded(1000));
            db.execute(
                QStringLiteral("INSERT INTO Account (AccountID, AccountName, Address, Area, "
                               "City, Mobile1, DC, Tag) VALUES (?, ?, ?, ?, ?, ?, 'D', 'Y')"),
                {i, name, QStringLiteral("%1").arg(random.bounded(500)),
                 QStringLiteral("SECTOR %1").arg(random.bounded(60)), QStringLiteral("PUNE"),
                 QStringLiteral("98%1").arg(random.bounded(100000000), 8, 10, QLatin1Char('0'))});
        }
        t.commit();
    }

    const int customers;
};

Company &company(int customers = Customers)
{
    static std::unique_ptr<Company> made;
    if (!made || made->customers != customers) {
        made.reset(); // one application folder at a time
        made = std::make_unique<Company>(customers);
    }
    return *made;
}

const char *const Prefixes[] = {"", "S", "SU", "SUN", "SUNITA G"};

// The data side: the search and the first page's rows.
void BM_SearchByNamePrefix(benchmark::State &state)
{
    company();
    const QString prefix = QString::fromLatin1(Prefixes[state.range(0)]);
    qint64 found = 0;
    for (auto _ : state) {
        const QVector<qint64> keys = masters::searchAccounts(
            QStringLiteral("Customer Name"), prefix, masters::DateFilter::ShowAll, 1);
        const QVector<QStringList> page = masters::accountRows(keys.mid(0, 20));
        benchmark::DoNotOptimize(page.size());
        found = keys.size();
    }
    state.SetLabel(QStringLiteral("\"%1\": %2 found").arg(prefix).arg(found).toStdString());
}
BENCHMARK(BM_SearchByNamePrefix)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The whole of what a person waits for: the address book's search filling its first page.
void BM_AddressBookFirstPage(benchmark::State &state)
{
    company();
    frmAddressBook window;
    const QString prefix = QString::fromLatin1(Prefixes[state.range(0)]);
    window.txtSearch->setText(prefix);
    for (auto _ : state) {
        window.cmdOK_Click();
        benchmark::DoNotOptimize(window.pagedList->rowCount());
    }
    state.SetLabel(QStringLiteral("\"%1\": %2 found")
                       .arg(prefix)
                       .arg(window.pagedList->recordCount())
                       .toStdString());
}
BENCHMARK(BM_AddressBookFirstPage)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The opening list (every customer) with the engine's default page cache of 2 MB, as
// connections had it before: each page is decrypted again on every read.
void BM_AddressBookOpeningListDefaultCache(benchmark::State &state)
{
    company();
    frmAddressBook window;
    data::CompanyDb().executeScript(QStringLiteral("PRAGMA cache_size=-2000;"));
    window.txtSearch->setText(QString());
    for (auto _ : state) {
        window.cmdOK_Click();
        benchmark::DoNotOptimize(window.pagedList->rowCount());
    }
    data::CompanyDb().executeScript(QStringLiteral("PRAGMA cache_size=-65536;"));
}
BENCHMARK(BM_AddressBookOpeningListDefaultCache)->Unit(benchmark::kMillisecond);

// The address book's empty box, as the window opens with it and as OK shows it again: the
// count of the named customers and the first page (Arg: customers). "bare ms" is the floor
// in the same iterations: the first page's 20 rows read straight from the index of names.
void BM_AddressBookEmptyBox(benchmark::State &state)
{
    company(int(state.range(0)));
    frmAddressBook window;
    window.txtSearch->clear();
    db::Database &d = data::CompanyDb();
    const QString bare = QStringLiteral(
        "SELECT AccountID, AccountName, Address, Area, City, Phone, Mobile1, Mobile2, DOB, DOA "
        "FROM Account WHERE AccountName IS NOT NULL ORDER BY AccountName COLLATE NOCASE, "
        "AccountID LIMIT 20");
    double bareSeconds = 0, boxSeconds = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        benchmark::DoNotOptimize(d.query(bare).recordCount());
        const double b = double(timer.nsecsElapsed()) / 1e9;
        timer.start();
        window.cmdOK_Click();
        const double box = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(box);
        bareSeconds += b;
        boxSeconds += box;
    }
    if (window.pagedList->rowCount() != 20)
        state.SkipWithError("the first page is not full");
    state.counters["bare ms"] = 1e3 * bareSeconds / double(state.iterations());
    state.counters["x bare"] = boxSeconds / bareSeconds;
    state.SetLabel(QStringLiteral("%1 found").arg(window.pagedList->recordCount()).toStdString());
}
BENCHMARK(BM_AddressBookEmptyBox)
    ->ArgName("customers")
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
