// The backup of a company as a shop's files grow (Arg: orders; 22,000 orders make some
// 28 MiB, 220,000 some 290 MiB): the whole backup ("Create Backup" and the day's copy: the
// engine's page copy, read back with its quick check, moved into place), beside, in the same
// iterations, its floors: the engine's own page copy of the same file, in one step with the
// engine's default settings, from a connection opened beforehand into a new file keyed with
// the password ("engine copy ms"); the same page copy as the backup makes it, before its
// check ("page copy ms": the stricter floor, with no key to derive and the copy's own
// settings; the goal is the backup within 1.5 times it); and a plain copy of the file
// ("plain copy ms"). And what the sign-in waits
// for the day's copy, which runs beside it ("sign-in waits ms", with the copy's own time).
//
// Caches: the company file is read warm (every timing after the first finds it in the
// operating system's cache), and the quick check reads the copy just written, mostly from
// that cache too; every copy is written to the disk and synced except the plain copy, and
// before each timing the disk is given what earlier copies left to write.
#define SQLITE_HAS_CODEC 1

#include "companies/DailyBackup.h"
#include "companies/DataFiles.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Upgrade.h"
#include "platform/core/AppFolder.h"
#include "platform/core/Settings.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "support/BenchCompany.h"
#include "support/BenchRun.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>

#include <unistd.h>

namespace {

// Customers and orders of 1 to 5 garment lines each, as the counter books them.
void fillOrders(db::Database &d, int orders)
{
    QRandomGenerator rng(2024);
    const char *items[] = {"Shirt",   "Saree", "Trouser", "Blazer",    "Bedsheet",
                           "Curtain", "Kurta", "Jacket",  "Suit 2 Pc", "Blanket"};
    const char *colours[] = {"White", "Blue", "Black", "Red", "Green", "Cream", "Grey"};
    db::Transaction t(d);
    const int customers = qMax(1000, orders / 10);
    for (int a = 1; a <= customers; ++a)
        d.execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName, Mobile1, Address, "
                                 "City, OpBal) VALUES (?, ?, ?, ?, ?, 0)"),
                  {a, QStringLiteral("Customer %1").arg(a),
                   QStringLiteral("9%1").arg(rng.bounded(100000000, 999999999)),
                   QStringLiteral("%1, Sector %2").arg(rng.bounded(1, 999)).arg(a % 60),
                   QStringLiteral("New Delhi")});
    qint64 line = 1;
    for (int v = 1; v <= orders; ++v) {
        const int account = rng.bounded(1, customers + 1);
        const QDate date = QDate(2020, 4, 1).addDays(v * 2000 / orders);
        const int lines = rng.bounded(1, 6);
        double total = 0;
        for (int l = 0; l < lines; ++l, ++line) {
            const double amount = rng.bounded(30, 900);
            total += amount;
            d.execute(QStringLiteral("INSERT INTO [Transaction] (TransactionID, VoucherID, Date, "
                                     "VchNo, TransactionType, AccountID, AccountName, Qty, ItemID, "
                                     "ItemName, Colour, Remarks, BasicAmount, Subtotal, NoOfTags) "
                                     "VALUES (?, ?, ?, ?, 'Order Form', ?, ?, ?, ?, ?, ?, ?, ?, "
                                     "?, 1)"),
                      {line, v, date, QString::number(v), account,
                       QStringLiteral("Customer %1").arg(account), rng.bounded(1, 4), l + 1,
                       QLatin1String(items[rng.bounded(10)]),
                       QLatin1String(colours[rng.bounded(7)]),
                       rng.bounded(4) == 0 ? QStringLiteral("Stain on collar") : QString(), amount,
                       amount});
        }
        d.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, "
                                 "DeliveryDate, AccountID, AccountName, TotalQty, NetAmount, "
                                 "TotalAmount) VALUES (?, 'Order Form', ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {v, QString::number(v), date, date.addDays(3), account,
                   QStringLiteral("Customer %1").arg(account), lines, total, total});
    }
    t.commit();
}

// One company at a time, made for the number of orders asked and left open, as at sign-in
// (its key derived once).
struct SizedCompany
{
    explicit SizedCompany(int orders) : orders(orders)
    {
        data::OpenCompanyDatabase();
        data::UpgradeCompanyDatabase();
        fillOrders(data::CompanyDb(), orders);
        data::CompanyDb().executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
        target = platform::appPath(QStringLiteral("BackupBench"));
        QDir().mkpath(target);
    }
    ~SizedCompany() { data::CloseAllDatabases(); }

    QString file() const { return QDir(data::DataPath).filePath(data::CompanyDatabaseName); }
    QString out(const char *name) const { return QDir(target).filePath(QLatin1String(name)); }
    double mib() const { return double(QFileInfo(file()).size()) / double(1 << 20); }

    BenchCompany app;
    int orders;
    QString target;
};

SizedCompany &company(int orders)
{
    static std::unique_ptr<SizedCompany> made;
    if (!made || made->orders != orders) {
        made.reset(); // one application folder, and its files, at a time
        made = std::make_unique<SizedCompany>(orders);
    }
    return *made;
}

double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// A connection to the company file with the engine's own settings (its default cache), its
// key derived from the password and proved before any timing.
sqlite3 *engineConnection(const QString &file)
{
    sqlite3 *source = nullptr;
    const QByteArray key = platform::Settings::companyPassword().toUtf8();
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &source, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK ||
        sqlite3_key(source, key.constData(), int(key.size())) != SQLITE_OK ||
        sqlite3_exec(source, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
        throw std::runtime_error("cannot open the company file");
    return source;
}

// The engine's page copy as its own tools make it: one step, default settings, the new file
// keyed with the password.
void engineCopy(sqlite3 *source, const QString &to)
{
    sqlite3 *copy = nullptr;
    const QByteArray key = platform::Settings::companyPassword().toUtf8();
    if (sqlite3_open_v2(QFile::encodeName(to).constData(), &copy,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        sqlite3_key(copy, key.constData(), int(key.size())) != SQLITE_OK)
        throw std::runtime_error("cannot open the engine's copy");
    sqlite3_backup *b = sqlite3_backup_init(copy, "main", source, "main");
    const int rc = b ? sqlite3_backup_step(b, -1) : SQLITE_ERROR;
    sqlite3_backup_finish(b);
    sqlite3_close_v2(copy);
    if (rc != SQLITE_DONE)
        throw std::runtime_error("the engine's copy failed");
}

// Untimed, before each timed copy: what the copies before it left to write reaches the disk
// first, so no copy pays for another's writing.
void settleDisk()
{
    ::sync();
}

void removeCopy(const QString &file)
{
    for (const char *side : {"", "-journal", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(side));
}

void BM_Backup(benchmark::State &state)
{
    SizedCompany &c = company(int(state.range(0)));
    const QString backup = c.out("backup.bkp"), engine = c.out("engine.db"),
                  pages = c.out("pages.db"), plain = c.out("plain.db");
    double backupS = 0, engineS = 0, pagesS = 0, plainS = 0;
    QElapsedTimer t;
    // Once untimed: the file just written settles on the disk and in the cache, and every
    // timing then finds it as the others do.
    sqlite3 *source = engineConnection(c.file());
    companies::backupCompanyDatabase(data::DataPath, backup);
    engineCopy(source, engine);
    for (auto _ : state) {
        for (const QString &f : {backup, engine, pages, plain})
            removeCopy(f);
        settleDisk();
        t.start();
        companies::backupCompanyDatabase(data::DataPath, backup);
        const double b = seconds(t);
        settleDisk();
        t.start();
        engineCopy(source, engine);
        const double e = seconds(t);
        settleDisk();
        t.start();
        data::openCompanyFile(c.file())->copyPagesTo(pages);
        const double p = seconds(t);
        settleDisk();
        t.start();
        if (!QFile::copy(c.file(), plain)) {
            state.SkipWithError("cannot copy the company file");
            return;
        }
        const double f = seconds(t);
        state.SetIterationTime(b);
        backupS += b;
        engineS += e;
        pagesS += p;
        plainS += f;
    }
    const double n = double(state.iterations());
    state.SetLabel(QStringLiteral("%1 MiB").arg(c.mib(), 0, 'f', 1).toStdString());
    state.counters["engine copy ms"] = 1e3 * engineS / n;
    state.counters["page copy ms"] = 1e3 * pagesS / n;
    state.counters["plain copy ms"] = 1e3 * plainS / n;
    state.counters["x engine copy"] = backupS / engineS;
    state.counters["x page copy"] = backupS / pagesS;
    sqlite3_close_v2(source);
    for (const QString &f : {backup, engine, pages, plain})
        removeCopy(f);
}
BENCHMARK(BM_Backup)
    ->ArgName("orders")
    ->Arg(22000)
    ->Arg(220000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The sign-in's part of the day's copy: starting it. "copy ms" is the copy beside it, to its
// end; each run is a new day, so each takes a copy.
void BM_SignInWaitsForTheDailyCopy(benchmark::State &state)
{
    SizedCompany &c = company(int(state.range(0)));
    const QString root = c.out("Daily");
    QDate day(2024, 6, 3);
    double copyS = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        day = day.addDays(1);
        settleDisk();
        t.start();
        companies::startDailyBackup(QStringLiteral("Bench Wash"), data::DataPath, root, day, {});
        const double started = seconds(t);
        companies::waitForDailyBackup();
        copyS += seconds(t);
        state.SetIterationTime(started);
    }
    state.SetLabel(QStringLiteral("%1 MiB").arg(c.mib(), 0, 'f', 1).toStdString());
    state.counters["copy ms"] = 1e3 * copyS / double(state.iterations());
    QDir(root).removeRecursively();
}
BENCHMARK(BM_SignInWaitsForTheDailyCopy)
    ->ArgName("orders")
    ->Arg(22000)
    ->Arg(220000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    return runBenchmarks();
}
