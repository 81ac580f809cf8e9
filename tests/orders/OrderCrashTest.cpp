// A program killed in the middle of saving, updating or deleting orders leaves every order
// whole or absent, every order it had saved still there, and the file sound. The test runs
// itself as the child that saves.
#include "data/Databases.h"
#include "data/Globals.h"
#include "orders/OrderLines.h"
#include "orders/OrderStore.h"
#include "platform/core/AppFolder.h"
#include "platform/core/Refusal.h"
#include "platform/core/Settings.h"
#include "platform/db/Database.h"
#include "support/TestApp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

using namespace orders;

namespace {

// Every order has two jobs a garment line, something received and something due, so a
// whole order is easy to recognise.
OrderRecord randomOrder(QRandomGenerator &random, qint64 &nextLine)
{
    OrderRecord o;
    o.transactionType = QStringLiteral("Order Form");
    o.date = QDate(2024, 4, 1);
    o.deliveryDate = QDate(2024, 4, 3);
    o.seriesId = 1;
    o.accountId = 1;
    o.accountName = QStringLiteral("ABC TRADERS");
    o.received = data::Money(100);
    const int lines = 1 + random.bounded(5);
    for (int i = 0; i < lines; ++i) {
        GarmentLine g;
        g.transactionId = ++nextLine;
        g.qty = data::Money(2);
        g.itemId = 1;
        g.itemName = QStringLiteral("Shirt");
        g.basicAmount = g.subtotal = data::Money(150);
        g.noOfTags = data::Money(1);
        for (int j = 0; j < 2; ++j) {
            JobLine job;
            job.jobId = 1;
            job.qty = job.rate = job.value = job.netAmount = data::Money(1);
            g.jobs.append(job);
        }
        o.lines.append(g);
    }
    o.photos = {{QStringLiteral("p"), QStringLiteral("/p.jpg")}};
    return o;
}

} // namespace

namespace {

// A line the child tells its parent, at once.
void tellParent(const QByteArray &line)
{
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

} // namespace

// The child: saves, updates and deletes orders until it is killed, telling each new order
// saved ("saved <id>", once it is committed) and each order it begins to delete
// ("deleting <id>", before it begins).
TEST(OrderCrash, Child)
{
    const QString file = qEnvironmentVariable("LORVANE_CRASH_DB");
    if (file.isEmpty())
        GTEST_SKIP() << "run by OrderCrash.KilledAtRandomPoints";
    char password[256] = {};
    ASSERT_NE(std::fgets(password, sizeof password, stdin), nullptr);
    auto db = db::Database::open(file, QString::fromUtf8(password).trimmed());
    QRandomGenerator random(quint32(QCoreApplication::applicationPid()));
    qint64 nextLine = qint64(random.bounded(1000000)) * 100;
    tellParent("ready");
    for (;;) {
        const qint64 last =
            db::variantNumber(db->scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher")));
        const int op = random.bounded(4);
        if (op == 0 && last > 0) {
            const qint64 id = 1 + random.bounded(last);
            tellParent("deleting " + QByteArray::number(id));
            try {
                deleteOrder(*db, test::FullRights, id);
            } catch (const platform::Refusal &) {
                // deleted before: a delete refuses an order no longer stored
            }
        } else if (op == 1 && last > 0) {
            OrderRecord o = randomOrder(random, nextLine);
            o.voucherId = 1 + random.bounded(last);
            o.vchNo = db->scalar(QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = ?"),
                                 {o.voucherId})
                          .toString();
            try {
                saveOrder(*db, test::FullRights, discountBeforeTaxPolicy(), o);
            } catch (const db::DbError &) {
                // deleted before: nothing to update
            } catch (const platform::Refusal &) {
                // deleted before: no number to update it under
            }
        } else {
            const SaveResult saved = saveOrder(*db, test::FullRights, discountBeforeTaxPolicy(),
                                               randomOrder(random, nextLine), true);
            tellParent("saved " + QByteArray::number(saved.voucherId));
        }
    }
}

// Each child is killed at a random moment after its first order saved, however long a busy
// machine took to start it, so every run kills it among its saves; the orders it said it had
// saved, and did not begin to delete since, are all there afterwards.
TEST(OrderCrash, KilledAtRandomPointsLeavesEveryOrderWholeOrAbsent)
{
    test::TestApp app;
    app.createCompany();
    data::CompanyDb().execute(
        QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (1, 'ABC TRADERS')"));
    // The series, item and job the orders name.
    data::CompanyDb().execute(
        QStringLiteral("INSERT INTO Series (SeriesID, SeriesName) VALUES (1, 'A')"));
    data::CompanyDb().execute(
        QStringLiteral("INSERT INTO Items (ItemID, ItemName, NoOfTags) VALUES (1, 'Shirt', 1)"));
    data::CompanyDb().execute(
        QStringLiteral("INSERT INTO Job (JobID, JobName) VALUES (1, 'Wash')"));
    const QString file = data::companyDatabaseFile();
    data::CloseCompanyDatabase();
    QRandomGenerator random(20240401);
    QSet<qint64> saved, deleting;
    // Reads what the child told, up to `until` (if given); false when it is not told in time.
    const auto readTold = [&](QProcess &child, const QByteArray &until) {
        for (;;) {
            while (!child.canReadLine()) {
                if (until.isEmpty() || !child.waitForReadyRead(60000))
                    return until.isEmpty();
            }
            const QByteArray line = child.readLine().trimmed();
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 2 && parts[0] == "saved")
                saved.insert(parts[1].toLongLong());
            else if (parts.size() == 2 && parts[0] == "deleting")
                deleting.insert(parts[1].toLongLong());
            if (!until.isEmpty() && line.startsWith(until))
                return true;
        }
    };
    // Fifty kills on a quiet machine; on a busy one the test stops on its own clock, well inside
    // its time limit, once it has killed at least twenty children among their saves.
    constexpr int mostKills = 50, fewestKills = 20;
    constexpr qint64 ownClockMs = 240 * 1000;
    QElapsedTimer clock;
    clock.start();
    int kills = 0;
    while (kills < mostKills && (kills < fewestKills || clock.elapsed() < ownClockMs)) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LORVANE_CRASH_DB"), file);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=OrderCrash.Child")});
        ASSERT_TRUE(child.waitForStarted());
        child.write((platform::Settings::companyPassword() + QLatin1Char('\n')).toUtf8());
        // The test runner prints its own lines first.
        ASSERT_TRUE(readTold(child, "ready")) << child.readAllStandardError().toStdString();
        ASSERT_TRUE(readTold(child, "saved")) << child.readAllStandardOutput().toStdString()
                                              << child.readAllStandardError().toStdString();
        QThread::msleep(random.bounded(0, 120));
        // A child that ended by itself failed: its output says why.
        ASSERT_EQ(child.state(), QProcess::Running) << child.readAllStandardOutput().toStdString()
                                                    << child.readAllStandardError().toStdString();
        child.kill();
        child.waitForFinished();
        readTold(child, {});
        ++kills;
    }
    EXPECT_GE(kills, fewestKills);

    auto db = db::Database::open(file, platform::Settings::companyPassword());
    EXPECT_EQ(db->integrityCheck(), QStringLiteral("ok"));
    EXPECT_GT(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt(), 0);
    ASSERT_FALSE(saved.isEmpty());
    for (const qint64 id : std::as_const(saved)) {
        if (!deleting.contains(id)) {
            EXPECT_EQ(
                db->scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?"), {id})
                    .toInt(),
                1)
                << "order " << id << " was saved";
        }
    }
    // Whole: each voucher with all its lines, jobs, posting, bill and photo; absent: nothing.
    const auto broken = [&](const QString &sql) { return db->scalar(sql).toInt(); };
    EXPECT_EQ(broken(QStringLiteral(
                  "SELECT COUNT(*) FROM Voucher v WHERE NoOfItems <> (SELECT COUNT(*) FROM "
                  "\"Transaction\" t WHERE t.VoucherID = v.VoucherID) OR 2 * NoOfItems <> "
                  "(SELECT COUNT(*) FROM Details d WHERE d.VoucherID = v.VoucherID) OR 1 <> "
                  "(SELECT COUNT(*) FROM Tran r WHERE r.VoucherID = v.VoucherID) OR 1 <> (SELECT "
                  "COUNT(*) FROM Ref f WHERE f.VoucherID = v.VoucherID) OR 1 <> (SELECT COUNT(*) "
                  "FROM BillSundryTransaction1 b WHERE b.VoucherID = v.VoucherID)")),
              0);
    for (const char *table :
         {"\"Transaction\"", "Details", "Tran", "Ref", "BillSundryTransaction1"})
        EXPECT_EQ(broken(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE VoucherID NOT IN (SELECT "
                                        "VoucherID FROM Voucher)")
                             .arg(QLatin1String(table))),
                  0)
            << table;
    EXPECT_EQ(broken(QStringLiteral("SELECT COUNT(*) FROM (SELECT VchNo FROM Voucher GROUP BY "
                                    "VchNo HAVING COUNT(*) > 1)")),
              0);
}
