// Search-as-you-type in a large shop: 100,000 customers searched by the start of the name,
// and the first page of the address book filled from the result.
#include "data/Databases.h"
#include "data/Globals.h"
#include "masters/ListSearch.h"
#include "masters/frmAddressBook.h"
#include "platform/core/AppFolder.h"
#include "platform/db/Transaction.h"
#include "platform/widgets/PagedList.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "support/BenchCompany.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Customers = 100000;

// One company with 100,000 customers, made once for every benchmark.
struct Company : BenchCompany
{
    Company()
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
        for (int i = 1; i <= Customers; ++i) {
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
};

Company &company()
{
    static Company c;
    return c;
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

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
