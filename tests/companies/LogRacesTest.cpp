// Programs of their own racing on one company's log: counters opening together on a file whose
// stamp lacks its token, two counters emptying the log at once, two programs opening together a
// company whose dead log is set aside. Made firm by holding one program at each named step of
// the epoch and of the setting aside (a pipe the test writes to lets it go) while the others go
// on; every program is then killed mid-save. Each cell runs $LORVANE_LOG_TRAVELS_RUNS times (one
// unless told; fifty for a thorough pass) from the seed printed, which
// $LORVANE_LOG_TRAVELS_SEED gives again.
#include "CompaniesFixture.h"
#include "CompanyRowsDump.h"

#include "platform/db/LogAtPath.h"
#include "platform/db/LogStamp.h"
#include "LogWalkRuns.h"
#include "support/SelfProcess.h"

#include <QRandomGenerator>

#include <cstdio>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int logRacesRuns()
{
    return test::logWalkRuns(1);
}

QRandomGenerator &logRacesRandom()
{
    static QRandomGenerator random =
        test::logWalkGenerator("LORVANE_LOG_TRAVELS_SEED", logRacesRuns(), "cell");
    return random;
}

int logRacesUpTo(int n)
{
    return 1 + int(logRacesRandom().bounded(n));
}

} // namespace

class LogRaces : public CompaniesTest
{
protected:
    // One counter and the pipe that lets it go on from the step it is held at.
    struct Racer
    {
        std::unique_ptr<test::SelfProcess> process;
        QString pipe;
    };

    QString folder, file;
    QList<qint64> acked;
    std::vector<Racer> racers;

    void SetUp() override
    {
        CompaniesTest::SetUp();
        folder = app.path(QStringLiteral("Data 1"));
        file = QDir(folder).filePath(data::CompanyDatabaseName);
        QDir().mkpath(app.path(QStringLiteral("Pipes")));
    }

    void TearDown() override
    {
        racers.clear();
        data::CloseAllDatabases();
        CompaniesTest::TearDown();
    }

    void fresh()
    {
        racers.clear();
        data::CloseAllDatabases();
        acked.clear();
        for (const char *f : {"Data 1", "Other", "Copies"})
            QDir(app.path(QLatin1String(f))).removeRecursively();
        makeCompany(folder, QStringLiteral("Ours"), QDate(2024, 4, 1));
    }

    // A counter started on the company (the next of `racers`), held at `pauseAt` (none when
    // empty) as it gets there.
    void start(const QString &pauseAt = QString())
    {
        Racer r;
        r.pipe = app.path(QStringLiteral("Pipes/racer-%1").arg(racers.size()));
        QFile::remove(r.pipe);
        EXPECT_EQ(::mkfifo(QFile::encodeName(r.pipe).constData(), 0600), 0);
        QMap<QString, QString> env = test::SelfProcess::companyEnvironment(app.folder(), folder);
        env.insert(QStringLiteral("LORVANE_LOG_WRITER"), QStringLiteral("1"));
        env.insert(QStringLiteral("LORVANE_LOG_PAUSE_PIPE"), r.pipe);
        if (!pauseAt.isEmpty())
            env.insert(QStringLiteral("LORVANE_LOG_PAUSE_AT"), pauseAt);
        r.process = std::make_unique<test::SelfProcess>(QStringLiteral("LogWriter.Run"), env);
        racers.push_back(std::move(r));
    }

    // Lets a held counter go on (it opened the pipe before it said it was held).
    static void release(const Racer &r)
    {
        const int fd = ::open(QFile::encodeName(r.pipe).constData(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(fd, 0) << "nobody is held at " << r.pipe.toStdString();
        EXPECT_EQ(::write(fd, "g", 1), 1);
        ::close(fd);
    }

    static void sendCommand(const Racer &r, const QString &line) { r.process->send(line); }

    void collectSaves(const Racer &r, int count)
    {
        for (int i = 0; i < count; ++i)
            acked << r.process->waitFor(QStringLiteral("saved")).toLongLong();
        r.process->waitFor(QStringLiteral("stopped"));
    }

    void save(const Racer &r, qint64 first, int count)
    {
        sendCommand(r, QStringLiteral("save %1 %2").arg(first).arg(count));
        collectSaves(r, count);
    }

    // Every counter saves on and on; each is killed after a few of its saves returned.
    void saveOnAndKillAll(qint64 first)
    {
        for (size_t i = 0; i < racers.size(); ++i)
            sendCommand(racers[i],
                        QStringLiteral("save %1 1000000").arg(first + qint64(i) * 100000));
        for (Racer &r : racers) {
            const int seen = logRacesUpTo(30);
            for (int i = 0; i < seen; ++i)
                acked << r.process->waitFor(QStringLiteral("saved")).toLongLong();
            r.process->kill();
        }
        racers.clear();
    }

    struct Opening
    {
        bool opened = false;
        QString words;
        QList<qint64> held;
        QString check;
        QString companyName;
        QStringList setAside;
    };

    Opening openAt(const QString &companyFolder)
    {
        Opening o;
        data::CloseAllDatabases();
        db::logpath::takeSetAsideNotes();
        data::DataPath = companyFolder;
        try {
            data::openCompany();
            o.opened = true;
            o.words = db::logpath::takeSetAsideNotes().join(QLatin1Char(' '));
            for (const qint64 id : data::CompanyDb().queryIds(
                     QStringLiteral("SELECT AccountID FROM Account WHERE AccountName = 'Held' "
                                    "ORDER BY AccountID")))
                o.held << id;
            o.check = data::CompanyDb().integrityCheck();
            o.companyName = data::CompanyDb()
                                .scalar(QStringLiteral("SELECT CompanyName FROM Company"))
                                .toString();
        } catch (const db::DbError &e) {
            o.words = e.description();
        }
        data::CloseAllDatabases();
        o.setAside =
            QDir(companyFolder).entryList({QStringLiteral("*-wal-set-aside-*")}, QDir::Files);
        return o;
    }

    // Every acknowledged save there, the file sound.
    void expectEverySave(const Opening &o)
    {
        EXPECT_TRUE(o.opened) << o.words.toStdString();
        EXPECT_EQ(o.check, QStringLiteral("ok"));
        for (const qint64 id : std::as_const(acked))
            EXPECT_TRUE(o.held.contains(id)) << "acknowledged save " << id << " missing";
    }

    // The rows of the company file `f` but the counters' saves and what the saves' triggers
    // keep of them (the accounts changed, their count, the last key).
    QString rowsBesideSaves(const QString &f)
    {
        const QString copy = app.path(QStringLiteral("Copies/rows.mdb"));
        QFile::remove(copy);
        if (!QFile::copy(f, copy))
            return QStringLiteral("cannot copy");
        auto d = db::Database::open(copy, password());
        d->executeScript(QStringLiteral(
            "DELETE FROM Account WHERE AccountName = 'Held'; DELETE FROM ListChangedAccounts; "
            "DELETE FROM ListChanges; DELETE FROM KeyMarks;"));
        const QString rows = test::companyRowsDump(*d);
        d.reset();
        for (const char *end : {"", "-wal", "-shm"})
            QFile::remove(copy + QLatin1String(end));
        return rows;
    }

    // The log kept at `kept`, applied to `original` (the file it was written for, as it lay
    // alone), holds every one of `saves`, the file sound.
    void expectLogHolds(const QString &kept, const QString &original, const QList<qint64> &saves)
    {
        const QString applied = app.path(QStringLiteral("Copies/applied.mdb"));
        ASSERT_TRUE(QFile::copy(original, applied));
        ASSERT_TRUE(QFile::copy(kept, applied + QStringLiteral("-wal")));
        auto d = db::Database::open(applied, password());
        const QVector<qint64> ids =
            d->queryIds(QStringLiteral("SELECT AccountID FROM Account WHERE AccountName = 'Held'"));
        for (const qint64 id : saves)
            EXPECT_TRUE(ids.contains(id)) << "acknowledged save " << id << " not in the kept log";
        EXPECT_EQ(d->integrityCheck(), QStringLiteral("ok"));
    }
};

namespace {

const QStringList kLogRacesEpochSteps = {
    QStringLiteral("stamp-locked"),   QStringLiteral("writer-locked"),
    QStringLiteral("stamp-written"),  QStringLiteral("token-committed"),
    QStringLiteral("epoch-unlocked"), QStringLiteral("log-copied"),
    QStringLiteral("log-emptied")};

// The steps an epoch holds no lock at: another program's work goes on to its end meanwhile.
bool logRacesUnlockedStep(const QString &step)
{
    return step == QLatin1String("epoch-unlocked") || step == QLatin1String("log-copied") ||
           step == QLatin1String("log-emptied");
}

} // namespace

// Two and three counters open together a file whose stamp names no token of it (the first day
// on this build, a file restored or copied without its stamp): each opening's epoch is one step,
// so the file always holds a token the stamp names. One counter is held at each step of its
// epoch while the others open; all save, and are killed mid-save.
TEST_F(LogRaces, CountersOpeningTogetherOnAFileWhoseStampLacksItsTokenLoseNothing)
{
    for (int run = 0; run < logRacesRuns(); ++run)
        for (const int counters : {2, 3})
            for (const QString &step : kLogRacesEpochSteps) {
                SCOPED_TRACE(QStringLiteral("run %1, %2 counters, the first held at %3")
                                 .arg(run)
                                 .arg(counters)
                                 .arg(step)
                                 .toStdString());
                fresh();
                QFile::remove(db::logpath::stampFile(file));
                start(step);
                racers[0].process->waitFor(QStringLiteral("paused"));
                for (int i = 1; i < counters; ++i)
                    start();
                // Where the held one holds no lock the others open, epoch and all, and save;
                // elsewhere they wait for it.
                const bool othersFirst = logRacesUnlockedStep(step);
                for (size_t i = 1; othersFirst && i < racers.size(); ++i) {
                    racers[i].process->waitFor(QStringLiteral("open"));
                    save(racers[i], 1000 + qint64(i) * 1000, logRacesUpTo(5));
                }
                release(racers[0]);
                for (size_t i = 0; i < racers.size(); ++i) {
                    if (i > 0 && othersFirst)
                        continue;
                    racers[i].process->waitFor(QStringLiteral("open"));
                    save(racers[i], 1000 + qint64(i) * 1000, logRacesUpTo(5));
                }
                save(racers[0], 5000, logRacesUpTo(5));
                saveOnAndKillAll(10000);
                const Opening o = openAt(folder);
                expectEverySave(o);
                EXPECT_TRUE(o.setAside.isEmpty()) << o.words.toStdString();
                if (HasFatalFailure())
                    return;
            }
}

// Two counters emptying the log at once: one is held at each step of its epoch while the other
// saves and empties the log (to its end where the held one holds no lock); both then save and
// are killed mid-save.
TEST_F(LogRaces, TwoCountersEmptyingTheLogTogetherLoseNothing)
{
    for (int run = 0; run < logRacesRuns(); ++run)
        for (const QString &step : kLogRacesEpochSteps) {
            SCOPED_TRACE(
                QStringLiteral("run %1, the first held at %2").arg(run).arg(step).toStdString());
            fresh();
            start();
            start();
            for (const Racer &r : racers)
                r.process->waitFor(QStringLiteral("open"));
            save(racers[0], 1000, logRacesUpTo(5));
            save(racers[1], 2000, logRacesUpTo(5));
            // An epoch begun before with nothing saved since (the other's opening's, say) is
            // only emptied, reaching no step of its own: one more save, and the epoch again.
            for (int tries = 0;; ++tries) {
                sendCommand(racers[0], QStringLiteral("pause ") + step);
                racers[0].process->waitFor(QStringLiteral("armed"));
                sendCommand(racers[0], QStringLiteral("epoch"));
                if (racers[0].process->waitFor(QStringLiteral("paused")) != QLatin1String("none"))
                    break;
                racers[0].process->waitFor(QStringLiteral("emptied"));
                ASSERT_LT(tries, 5) << "the epoch never reached " << step.toStdString();
                save(racers[0], 1500 + tries * 10, 1);
            }
            const int more = logRacesUpTo(5);
            sendCommand(racers[1], QStringLiteral("save 3000 %1").arg(more));
            sendCommand(racers[1], QStringLiteral("epoch"));
            if (logRacesUnlockedStep(step)) {
                collectSaves(racers[1], more);
                EXPECT_EQ(racers[1].process->waitFor(QStringLiteral("emptied")),
                          QStringLiteral("1"));
                release(racers[0]);
            } else {
                // The other waits for the held one's locks: it goes on once that one does.
                release(racers[0]);
                collectSaves(racers[1], more);
                racers[1].process->waitFor(QStringLiteral("emptied"));
            }
            racers[0].process->waitFor(QStringLiteral("emptied"));
            save(racers[0], 4000, logRacesUpTo(5));
            saveOnAndKillAll(10000);
            const Opening o = openAt(folder);
            expectEverySave(o);
            EXPECT_TRUE(o.setAside.isEmpty()) << o.words.toStdString();
            if (HasFatalFailure())
                return;
        }
}

// Two programs open at the same moment a company whose dead log is set aside (its stamp removed,
// or another company's file put at the path): the log is set aside once, by one of them, and
// never the live log the other began; the index is left to the engine. Both save and are
// killed: every save since is there, the file opens as it was put there, and the one kept log
// holds every save of ours.
TEST_F(LogRaces, TwoOpeningTogetherSetTheDeadLogAsideOnce)
{
    const QStringList steps = {QStringLiteral("aside-decided"), QStringLiteral("aside-locked"),
                               QStringLiteral("aside-recorded"), QStringLiteral("aside-renamed")};
    for (int run = 0; run < logRacesRuns(); ++run)
        for (const bool anotherCompany : {false, true})
            for (const QString &step : steps) {
                SCOPED_TRACE(QStringLiteral("run %1, %2, the first held at %3")
                                 .arg(run)
                                 .arg(anotherCompany ? "another company's file at the path"
                                                     : "the stamp removed")
                                 .arg(step)
                                 .toStdString());
                fresh();
                const QString other =
                    app.path(QStringLiteral("Other/") + data::CompanyDatabaseName);
                if (anotherCompany) {
                    makeCompany(app.path(QStringLiteral("Other")), QStringLiteral("Theirs"),
                                QDate(2023, 4, 1));
                    openAt(app.path(QStringLiteral("Other")));
                }
                // A counter saves and is killed: its log is left beside the file.
                start();
                racers[0].process->waitFor(QStringLiteral("open"));
                save(racers[0], 1000, logRacesUpTo(5));
                saveOnAndKillAll(2000);
                const QList<qint64> ours = std::exchange(acked, {});
                const QString original = app.path(QStringLiteral("Copies/original.mdb"));
                QDir().mkpath(QFileInfo(original).absolutePath());
                ASSERT_TRUE(QFile::copy(file, original));
                QString asPut;
                if (anotherCompany) {
                    asPut = rowsBesideSaves(other);
                    ASSERT_TRUE(QFile::remove(file));
                    ASSERT_TRUE(QFile::copy(other, file));
                } else {
                    ASSERT_TRUE(QFile::remove(db::logpath::stampFile(file)));
                }
                // The first is held at the step; the second, where it looks before the first
                // sets the log aside, is held once it has decided the same.
                const bool bothDecide = step == QLatin1String("aside-decided");
                start(step);
                racers[0].process->waitFor(QStringLiteral("paused"));
                start(bothDecide ? step : QString());
                if (bothDecide)
                    racers[1].process->waitFor(QStringLiteral("paused"));
                release(racers[0]);
                racers[0].process->waitFor(QStringLiteral("open"));
                save(racers[0], 3000, logRacesUpTo(5));
                if (bothDecide)
                    release(racers[1]);
                racers[1].process->waitFor(QStringLiteral("open"));
                save(racers[1], 4000, logRacesUpTo(5));
                save(racers[0], 5000, logRacesUpTo(5));
                saveOnAndKillAll(10000);
                const Opening o = openAt(folder);
                expectEverySave(o);
                EXPECT_EQ(o.companyName,
                          anotherCompany ? QStringLiteral("Theirs") : QStringLiteral("Ours"));
                ASSERT_EQ(o.setAside.size(), 1) << o.setAside.join(' ').toStdString();
                // What the file holds but the saves since: the other company's file as put.
                if (anotherCompany) {
                    EXPECT_EQ(rowsBesideSaves(file), asPut);
                }
                expectLogHolds(QDir(folder).filePath(o.setAside[0]), original, ours);
                if (HasFatalFailure())
                    return;
            }
}
