#pragma once

#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Upgrade.h"
#include "gstreturns/Classification.h"
#include "platform/core/AppFolder.h"
#include "platform/core/Settings.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include "support/HistoryDays.h"
#include "support/TestApp.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

// A company with years of history at the counter, 300 orders a day up to LastDay (see
// HistoryDays.h): the first day booked through the stores, the others copied, and every tax
// line classed, as after the returns of earlier months; only the documents written since the
// last month's search are marked for classing, as in a shop's file. A shop in town has one customer
// in eight from another state, a shop near a state border a third; one bill in fifty is on a
// booklet. The GST bill numbers start again at 1 each April, some years after a prefix
// ("GST/23-24/0042"), and the shop's option restarts them from the last April. Making the
// largest takes
// half an hour, so each is kept between runs in the benchmarks' cache folder, outside the
// source tree: $LORVANE_BENCH_CACHE, else $XDG_CACHE_HOME/lorvane-bench, else
// ~/.cache/lorvane-bench. A company made from another template's tables and triggers, other
// settings or another version of the days is made afresh and the old one removed; an index
// the template gained since is built by the upgrade when the company is opened, as in a
// shop's older file. It is opened in place (DataPath points into the cache), so
// a benchmark leaves it as it found it: what it saves, it saves unchanged. A benchmark that
// books new documents opens a copy of its own instead, made in its application folder and
// gone with it.
class HistoryCompany
{
public:
    static inline const QDate LastDay{2025, 3, 31};
    static constexpr int OrdersPerDay = 300;
    // Raise when the days or the way they are copied change: the kept companies go.
    static constexpr int DaysVersion = 8;

    enum class Opened { InPlace, OwnCopy };
    enum class Shop { InTown, NearBorder };

    // About `orders` orders, in whole days. Opens the company (data::CompanyDb()).
    explicit HistoryCompany(int orders, Opened opened = Opened::InPlace, Shop shop = Shop::InTown)
        : days(std::max(1, (orders + OrdersPerDay / 2) / OrdersPerDay)),
          firstDay(LastDay.addDays(1 - days)), shape{OrdersPerDay, 60,
                                                     shop == Shop::NearBorder
                                                         ? history::BorderShopOutOfStatePercent
                                                         : history::Shape().outOfStatePercent},
          m_shop(shop)
    {
        QString folder = cacheFolder(orders);
        if (!QFileInfo::exists(QDir(folder).filePath(CompleteMark)))
            make(folder);
        if (opened == Opened::OwnCopy)
            folder = ownCopy(folder);
        data::DataPath = folder;
        if (!data::OpenCompanyDatabase())
            test::TestApp::onFailure(QStringLiteral("cannot open %1").arg(folder));
        data::UpgradeCompanyDatabase();
    }
    ~HistoryCompany() { data::CloseAllDatabases(); }
    HistoryCompany(const HistoryCompany &) = delete;
    HistoryCompany &operator=(const HistoryCompany &) = delete;

    int orders() const { return days * OrdersPerDay; }

    const int days;
    const QDate firstDay;
    const history::Shape shape;

    static QString cacheRoot()
    {
        QString root = qEnvironmentVariable("LORVANE_BENCH_CACHE");
        if (root.isEmpty() && !qEnvironmentVariable("XDG_CACHE_HOME").isEmpty())
            root = qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/lorvane-bench");
        if (root.isEmpty())
            root = QDir::homePath() + QStringLiteral("/.cache/lorvane-bench");
        return root;
    }

private:
    static inline const QString CompleteMark = QStringLiteral("complete");

    // What the company is made from: the template's tables and triggers, the settings (its
    // password), the shape and the days. The template's schema as the engine reads it, not its
    // bytes: each build encrypts the template afresh, which would make the companies again
    // after every build. Its indexes are left out: the upgrade builds those at opening.
    QString key() const
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        const QString settings = platform::appPath(QStringLiteral("Settings.ini"));
        QFile f(settings);
        if (!f.open(QIODevice::ReadOnly))
            test::TestApp::onFailure(QStringLiteral("cannot read %1").arg(settings));
        hash.addData(&f);
        const auto schema =
            db::Database::openForReading(data::templateFile(),
                                         platform::Settings::companyPassword())
                ->scalar(QStringLiteral(
                    "SELECT group_concat(entry, char(10)) FROM (SELECT type || ' ' || name || ' ' "
                    "|| ifnull(sql, '') AS entry FROM sqlite_master WHERE type <> 'index' ORDER "
                    "BY type, name)"));
        hash.addData(schema.toString().toUtf8());
        hash.addData(QByteArray::number(DaysVersion));
        for (const int n : {shape.ordersPerDay, shape.customerDays, shape.outOfStatePercent})
            hash.addData(QByteArray::number(n) + ' ');
        return QString::fromLatin1(hash.result().toHex().left(12));
    }

    QString cacheFolder(int orders) const
    {
        return cacheRoot() +
               QStringLiteral("/history-%1%2-%3")
                   .arg(orders)
                   .arg(m_shop == Shop::NearBorder ? QStringLiteral("-border") : QString())
                   .arg(key());
    }

    void make(const QString &folder)
    {
        // A company of the same size and shop made from something else, or a making cut short,
        // goes.
        QDir root(cacheRoot());
        root.mkpath(QStringLiteral("."));
        const QString prefix = QFileInfo(folder).fileName().section(QLatin1Char('-'), 0, -2);
        for (const QString &old : root.entryList({prefix + QStringLiteral("-????????????"),
                                                  prefix + QStringLiteral("-????????????.partial")},
                                                 QDir::Dirs))
            QDir(root.filePath(old)).removeRecursively();
        const QString partial = folder + QStringLiteral(".partial");
        QElapsedTimer timer;
        timer.start();
        std::fprintf(stderr, "Making a company of %d days of history in %s\n", days,
                     qPrintable(folder));
        m_app.copyTemplateTo(partial);
        data::DataPath = partial;
        if (!data::OpenCompanyDatabase())
            test::TestApp::onFailure(QStringLiteral("cannot open %1").arg(partial));
        data::UpgradeCompanyDatabase();
        db::Database &d = data::CompanyDb();
        history::setUpShop(shape);
        {
            db::Transaction tx(d);
            history::bookDay(d, shape, firstDay, 0);
            tx.commit();
        }
        constexpr int DaysAtOnce = 30;
        for (int from = 1; from < days; from += DaysAtOnce) {
            // On a busy disk the log's own epoch, copying the last chunk back into the file,
            // can hold the file past the wait: the chunk, rolled back whole, is written again.
            for (int tries = 1;; ++tries) {
                try {
                    history::copyDays(d, shape, firstDay, from, std::min(days, from + DaysAtOnce));
                    break;
                } catch (const db::FileInUse &e) {
                    if (tries == 5)
                        throw;
                    std::fprintf(stderr, "\n  %s: writing the days again\n",
                                 qPrintable(e.description()));
                }
            }
            std::fprintf(stderr, "\r  %d of %d days, %.0f s", std::min(days, from + DaysAtOnce),
                         days, double(timer.elapsed()) / 1000);
        }
        numberBillsByYear(d);
        gstreturns::ClassifyVatRows(d);
        keepMarksSinceLastSearch(d);
        d.executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
        data::CloseAllDatabases();
        QDir(folder).removeRecursively();
        if (!QDir().rename(partial, folder))
            test::TestApp::onFailure(QStringLiteral("cannot rename %1").arg(partial));
        QFile mark(QDir(folder).filePath(CompleteMark));
        if (!mark.open(QIODevice::WriteOnly))
            test::TestApp::onFailure(QStringLiteral("cannot write %1").arg(mark.fileName()));
        std::fprintf(stderr, "\n  made in %.0f s, %.0f MiB\n", double(timer.elapsed()) / 1000,
                     double(QFileInfo(QDir(folder).filePath(data::CompanyDatabaseName)).size()) /
                         (1 << 20));
    }

    // The GST bills numbered afresh from 1 each April (1 April to 31 March), in date order;
    // the years beginning in an odd year before the last with a prefix of their own, as a shop
    // that changed its numbering now and then writes them. The option restarts the numbers
    // from the last April.
    static void numberBillsByYear(db::Database &d)
    {
        const QDate lastApril(LastDay.month() >= 4 ? LastDay.year() : LastDay.year() - 1, 4, 1);
        db::Transaction tx(d);
        d.executeScript(QStringLiteral(
            "CREATE TEMP TABLE BillOrder (Seq INTEGER PRIMARY KEY, ID INTEGER, Year INTEGER);"
            "CREATE TEMP TABLE BillNo (ID INTEGER PRIMARY KEY, No TEXT);"));
        d.execute(QStringLiteral("INSERT INTO BillOrder (ID, Year) SELECT VoucherID, "
                                 "CAST(strftime('%Y', Date, '-3 months') AS INTEGER) AS y FROM "
                                 "Voucher WHERE TransactionType = 'Sale' AND TaxSystem = 'GST' "
                                 "ORDER BY y, Date, VoucherID"));
        d.execute(QStringLiteral(
                      "INSERT INTO BillNo (ID, No) SELECT b.ID, CASE WHEN b.Year % 2 = 1 AND "
                      "b.Year < ? THEN printf('GST/%02d-%02d/%04d', b.Year % 100, (b.Year + 1) "
                      "% 100, b.Seq - f.First + 1) ELSE CAST(b.Seq - f.First + 1 AS TEXT) END "
                      "FROM BillOrder b JOIN (SELECT Year, min(Seq) AS First FROM BillOrder "
                      "GROUP BY Year) f ON f.Year = b.Year"),
                  {lastApril.year()});
        d.execute(QStringLiteral("UPDATE Voucher SET PurchaseBillNo = (SELECT No FROM BillNo WHERE "
                                 "ID = Voucher.VoucherID) WHERE VoucherID IN (SELECT ID FROM "
                                 "BillNo)"));
        d.execute(QStringLiteral("UPDATE VAT SET PurchaseBillNo = (SELECT No FROM BillNo WHERE ID "
                                 "= VAT.VoucherID) WHERE TransactionType = 'Sale' AND VoucherID "
                                 "IN (SELECT ID FROM BillNo)"));
        d.executeScript(QStringLiteral("DROP TABLE BillOrder; DROP TABLE BillNo;"));
        data::ShopOptions options = data::loadShopOptions(d);
        options.ResetBillNumbers = true;
        options.ResetBillNumbersFrom = lastApril;
        data::saveShopOptions(d, options);
        tx.commit();
    }

    // Classing every line marked every document again. A shop searches its returns month by
    // month, so its file holds marks only for the documents written since its last search: that
    // of the month before the last, made on the first of the last month.
    static void keepMarksSinceLastSearch(db::Database &d)
    {
        const QDate lastSearch(LastDay.year(), LastDay.month(), 1);
        db::Transaction tx(d);
        d.execute(QStringLiteral("DELETE FROM VatClassDue WHERE VoucherID NOT IN (SELECT "
                                 "VoucherID FROM Voucher WHERE Date >= ?)"),
                  {lastSearch});
        tx.commit();
    }

    // The kept company copied page by page, as it stands even while another benchmark has it
    // open, into "Data 1" of the application folder; returns that folder.
    QString ownCopy(const QString &kept) const
    {
        const QString folder = m_app.path(QStringLiteral("Data 1"));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        db::Database::openForReading(QDir(kept).filePath(data::CompanyDatabaseName),
                                     platform::Settings::companyPassword())
            ->copyPagesTo(QDir(folder).filePath(data::CompanyDatabaseName));
        return folder;
    }

    const Shop m_shop;
    test::TestApp m_app;
};
