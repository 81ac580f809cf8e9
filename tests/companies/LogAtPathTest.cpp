// A company file moved, renamed or replaced by rename while programs of their own hold it, then
// its path opened by a second counter, by the returns program handed the company, by the same
// program again, by the backup, the day's copy and compaction: the file at the path never takes the
// moved file's log, and the moved file keeps every save acknowledged before the move (or, all its
// holders killed, the log set aside keeps them and the box names it).
#include "CompaniesFixture.h"
#include "CompanyRowsDump.h"
#include "platform/core/AppFolder.h"

#include "companies/DailyBackup.h"
#include "companies/DataFiles.h"
#include "data/ReportsHandOver.h"
#include "gstreturns/HandOver.h"
#include "platform/core/AppFolder.h"
#include "platform/db/LogAtPath.h"
#include "support/DialogScript.h"
#include "support/LoopDisk.h"
#include "support/SelfProcess.h"

#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <cstdio>

#include <memory>
#include <vector>

namespace {

// The runs of each shape: $LORVANE_LOG_AT_PATH_RUNS, else one (fifty for a thorough pass).
int runsPerShape()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("LORVANE_LOG_AT_PATH_RUNS", &ok);
    return ok && n > 0 ? n : 1;
}

QString dumpOf(const QString &file)
{
    auto d = db::Database::open(file, platform::Settings::companyPassword());
    return test::companyRowsDump(*d);
}

QList<qint64> heldIds(const QString &file)
{
    auto d = db::Database::open(file, platform::Settings::companyPassword());
    QList<qint64> ids;
    for (const qint64 id : d->queryIds(QStringLiteral(
             "SELECT AccountID FROM Account WHERE AccountName = 'Held' ORDER BY AccountID")))
        ids << id;
    return ids;
}

void saveHeld(qint64 id)
{
    data::CompanyDb().execute(
        QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (?, 'Held')"), {id});
}

} // namespace

// A program holding the company: "save <first> <count>" saves rows one a commit ("saved <id>"
// each, "stopped <last saved>" at the end or at the first refusal); "look" looks at the file
// once, as the second's timer does; "close" closes the company and ends.
TEST(LogHolder, Run)
{
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by LogAtPath.*";
    test::SelfProcess::say(QStringLiteral("open"));
    for (QString command = test::SelfProcess::listen(); !command.isEmpty();
         command = test::SelfProcess::listen()) {
        const QStringList words = command.split(QLatin1Char(' '));
        if (words[0] == QLatin1String("save")) {
            const qint64 first = words.value(1).toLongLong();
            qint64 last = first - 1;
            try {
                for (qint64 id = first; id < first + words.value(2).toLongLong(); ++id) {
                    saveHeld(id);
                    last = id;
                }
            } catch (const db::DbError &) {
                // refused: the file moved
            }
            test::SelfProcess::say(QStringLiteral("stopped"), QString::number(last));
        } else if (words[0] == QLatin1String("look")) {
            data::CompanyDb().keepLogIfMoved();
            test::SelfProcess::say(QStringLiteral("looked"));
        } else if (words[0] == QLatin1String("close")) {
            data::CloseAllDatabases();
            test::SelfProcess::say(QStringLiteral("closed"));
            return;
        }
    }
}

// A second counter (or Ombrel: both open the company as openCompany does) opening the company:
// saves one row and says "result opened <the notes of logs set aside>", or says "result refused
// <the words>".
TEST(LogOpener, Run)
{
    if (qEnvironmentVariable("LORVANE_ROLE_COMPANY").isEmpty())
        GTEST_SKIP() << "run by LogAtPath.*";
    try {
        test::SelfProcess::openHandedCompany();
        data::CompanyDb().execute(QStringLiteral(
            "INSERT INTO Account (AccountID, AccountName) VALUES (99999, 'Through')"));
        test::SelfProcess::say(QStringLiteral("result"),
                               QStringLiteral("opened ") +
                                   db::logpath::takeSetAsideNotes().join(QLatin1Char(' ')));
    } catch (const db::DbError &e) {
        // With the logs set aside, as the opener's boxes name them.
        test::SelfProcess::say(QStringLiteral("result"),
                               (QStringList{QStringLiteral("refused"), e.description()} +
                                db::logpath::takeSetAsideNotes())
                                   .join(QLatin1Char(' ')));
    }
    data::CloseAllDatabases();
}

// The returns program started on the company handed over, as Lorvane's "Ombrel" starts it: opened,
// it saves one row and says "result opened <the boxes it showed>"; else "result refused <its
// message and the boxes it showed>".
TEST(LogReturns, Run)
{
    const QString appFolder = qEnvironmentVariable("LORVANE_LOG_RETURNS_APP");
    if (appFolder.isEmpty())
        GTEST_SKIP() << "run by LogAtPath.*";
    platform::setAppFolder(appFolder);
    test::DialogScript boxes;
    QStringList said;
    try {
        const gstreturns::StartUpResult started = gstreturns::takeHandOver();
        if (started.opened)
            data::CompanyDb().execute(QStringLiteral(
                "INSERT INTO Account (AccountID, AccountName) VALUES (99999, 'Through')"));
        said << QLatin1String(started.opened ? "opened" : "refused") << started.message;
    } catch (const db::DbError &e) {
        said << QStringLiteral("refused") << e.description();
    }
    // One line: a box's number and its words stand on lines of their own.
    test::SelfProcess::say(
        QStringLiteral("result"),
        (said + boxes.texts()).join(QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    data::CloseAllDatabases();
}

namespace {

enum class Put { Renamed, AnotherCompany, OlderRawCopy, OlderBackup, Garbage };
enum class Fate { Look, Close, Killed, KilledMidSave };
enum class Opener { SecondCounter, Returns, SameProgram, Backup, DaysCopy, Compaction };

const char *name(Put p)
{
    const char *names[] = {"renamed", "another company's file", "an older copy (its file alone)",
                           "an older copy (a backup)", "garbage"};
    return names[int(p)];
}
const char *name(Fate f)
{
    const char *names[] = {"holders look, then close", "holders close", "holders killed",
                           "one holder killed mid-save, then the others"};
    return names[int(f)];
}
const char *name(Opener o)
{
    const char *names[] = {"a second counter", "the returns program", "the same program again",
                           "the backup",       "the day's copy",      "compaction"};
    return names[int(o)];
}

} // namespace

class LogAtPath : public CompaniesTest
{
protected:
    QString folder, file, moved;

    void SetUp() override
    {
        CompaniesTest::SetUp();
        folder = app.path(QStringLiteral("Data 1"));
        file = QDir(folder).filePath(data::CompanyDatabaseName);
        moved = QDir(folder).filePath(QStringLiteral("moved.mdb"));
    }

    // What the opener does to the path; true when it worked. `words` gets its refusal or the
    // notes of logs it set aside; `written` the file it wrote, if any.
    bool openThePath(Opener opener, QString &words, QString &written)
    {
        words.clear();
        written.clear();
        db::logpath::takeSetAsideNotes();
        try {
            switch (opener) {
            case Opener::SecondCounter: {
                test::SelfProcess counter(
                    QStringLiteral("LogOpener.Run"),
                    test::SelfProcess::companyEnvironment(app.folder(), folder));
                const QString result = counter.waitFor(QStringLiteral("result"));
                counter.finish();
                words = result.section(QLatin1Char(' '), 1);
                return result.startsWith(QLatin1String("opened"));
            }
            case Opener::Returns: {
                // Handed over from the company list, as the "Ombrel" button hands it.
                data::openCompanyList();
                data::CompanyListDb().execute(
                    QStringLiteral("INSERT INTO Company (CompanyName, Path) SELECT 'Ours', ? "
                                   "WHERE NOT EXISTS (SELECT 1 FROM Company WHERE Path = ?)"),
                    {folder, folder});
                data::writeReportsHandOver(folder);
                test::SelfProcess returns(
                    QStringLiteral("LogReturns.Run"),
                    {{QStringLiteral("LORVANE_LOG_RETURNS_APP"), app.folder()}});
                const QString result = returns.waitFor(QStringLiteral("result"));
                returns.finish();
                words = result.section(QLatin1Char(' '), 1);
                return result.startsWith(QLatin1String("opened"));
            }
            case Opener::SameProgram:
                data::releaseMovedCompany();
                data::DataPath = folder;
                data::openCompany();
                data::CloseCompanyDatabase();
                break;
            case Opener::Backup:
                written = app.path(QStringLiteral("backup.bkp"));
                companies::backupCompanyDatabase(folder, written);
                break;
            case Opener::DaysCopy: {
                const companies::DailyBackupResult r = companies::runDailyBackup(
                    QStringLiteral("Ours"), folder, app.path(QStringLiteral("Backup")),
                    QDate::currentDate(), [] { return false; });
                if (r.kind != companies::DailyBackupResult::Kind::Taken) {
                    words = r.description;
                    return false;
                }
                written = r.file;
                break;
            }
            case Opener::Compaction:
                companies::CompactRepairAccessDB(file, password());
                break;
            }
        } catch (const db::DbError &e) {
            words = (QStringList{e.description()} + db::logpath::takeSetAsideNotes())
                        .join(QLatin1Char(' '));
            return false;
        }
        words = db::logpath::takeSetAsideNotes().join(QLatin1Char(' '));
        return true;
    }

    // One run: `holders` programs of their own hold the company and save, one of them saving as
    // the file moves; the file is moved and `put` put at the path; the opener refuses while
    // they live; then they meet their fate, and the opener works on the file at the path.
    void runShape(Put put, Fate fate, int holders, Opener opener)
    {
        makeCompany(folder, QStringLiteral("Ours"), QDate(2024, 4, 1));
        const QString replacement = app.path(QStringLiteral("Other/") + data::CompanyDatabaseName);
        QString expected;
        if (put == Put::AnotherCompany) {
            makeCompany(app.path(QStringLiteral("Other")), QStringLiteral("Theirs"),
                        QDate(2023, 4, 1));
            expected = dumpOf(replacement);
        }
        QList<qint64> acked;
        const bool sameProgram = opener == Opener::SameProgram;
        if (sameProgram) {
            data::DataPath = folder;
            data::openCompany();
            saveHeld(500);
            acked << 500;
        }
        std::vector<std::unique_ptr<test::SelfProcess>> programs;
        for (int i = 0; i < holders; ++i) {
            programs.push_back(std::make_unique<test::SelfProcess>(
                QStringLiteral("LogHolder.Run"),
                test::SelfProcess::companyEnvironment(app.folder(), folder)));
            programs.back()->waitFor(QStringLiteral("open"));
        }
        const auto save = [&](int i, qint64 first, int count) {
            programs[i]->send(QStringLiteral("save %1 %2").arg(first).arg(count));
        };
        const auto stopped = [&](int i, qint64 first) {
            const qint64 last = programs[i]->waitFor(QStringLiteral("stopped")).toLongLong();
            for (qint64 id = first; id <= last; ++id)
                acked << id;
        };
        for (int i = 0; i < holders; ++i) {
            save(i, 1000 * (i + 1), 3);
            stopped(i, 1000 * (i + 1));
        }
        ASSERT_EQ(acked.size(), 3 * holders + (sameProgram ? 1 : 0));
        if (put == Put::OlderRawCopy || put == Put::OlderBackup) {
            QDir().mkpath(QFileInfo(replacement).absolutePath());
            if (put == Put::OlderRawCopy)
                ASSERT_TRUE(QFile::copy(file, replacement)); // the saves are in the log
            else
                companies::backupCompanyDatabase(folder, replacement);
            expected = dumpOf(replacement);
        } else if (put == Put::Garbage) {
            QDir().mkpath(QFileInfo(replacement).absolutePath());
            QFile g(replacement);
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            for (int i = 0; i < 8192 / 4; ++i) {
                const quint32 word = QRandomGenerator::global()->generate();
                g.write(reinterpret_cast<const char *>(&word), 4);
            }
        }
        const QByteArray garbage = put == Put::Garbage ? fileBytes(replacement) : QByteArray();
        // What the file put there holds once a second counter has saved through it.
        QString expectedThrough;
        if (!expected.isEmpty()) {
            const QString copy = app.path(QStringLiteral("through.mdb"));
            ASSERT_TRUE(QFile::copy(replacement, copy));
            auto d = db::Database::open(copy, password());
            d->execute(QStringLiteral(
                "INSERT INTO Account (AccountID, AccountName) VALUES (99999, 'Through')"));
            expectedThrough = test::companyRowsDump(*d);
        }

        // The file moves while the first holder saves, and that holder finds it by its refused
        // commit; or the holders are idle, or the saving one is killed mid-save first.
        if (fate != Fate::Killed)
            save(0, 5000, 1000000);
        QThread::msleep(QRandomGenerator::global()->bounded(30));
        if (fate == Fate::KilledMidSave)
            programs.front()->kill();
        ASSERT_TRUE(QFile::rename(file, moved));
        if (put != Put::Renamed) {
            ASSERT_TRUE(QFile::rename(replacement, file));
        }
        if (fate == Fate::Look || fate == Fate::Close)
            stopped(0, 5000);

        // While the holders live: refused in words, nothing written, the file left alone.
        QString words, written;
        if (fate != Fate::KilledMidSave || holders > 1) {
            EXPECT_FALSE(openThePath(opener, words, written));
            if (put != Put::Renamed) {
                EXPECT_TRUE(words.contains(QLatin1String("was moved, renamed or replaced")))
                    << words.toStdString();
            }
            EXPECT_TRUE(written.isEmpty() || !QFileInfo::exists(written));
            if (put == Put::Garbage) {
                EXPECT_EQ(fileBytes(file), garbage);
            }
        }

        for (auto &program : programs) {
            if (fate == Fate::Killed || fate == Fate::KilledMidSave) {
                program->kill();
                continue;
            }
            if (fate == Fate::Look) {
                program->send(QStringLiteral("look"));
                program->waitFor(QStringLiteral("looked"));
            }
            program->send(QStringLiteral("close"));
            program->waitFor(QStringLiteral("closed"));
            program->finish();
        }
        programs.clear();
        data::CloseCompanyDatabase();
        const bool allKilled =
            (fate == Fate::Killed || fate == Fate::KilledMidSave) && !sameProgram;

        // Nobody holds the moved file now: the opener works on the file at the path alone.
        const bool worked = openThePath(opener, words, written);
        const QStringList setAside =
            QDir(folder).entryList({QStringLiteral("*-wal-set-aside-*")}, QDir::Files);
        // A copy of the file alone taken while its log was written, with no epoch since (the
        // log never started over): the log at the path is this copy's own, and brings it
        // forward whole.
        const bool broughtForward = put == Put::OlderRawCopy && allKilled;
        if (broughtForward) {
            EXPECT_TRUE(worked) << words.toStdString();
            EXPECT_TRUE(setAside.isEmpty()) << setAside.join(' ').toStdString();
            EXPECT_TRUE(words.isEmpty()) << words.toStdString();
            const QList<qint64> held = heldIds(file);
            for (const qint64 id : std::as_const(acked))
                EXPECT_TRUE(held.contains(id)) << "save " << id << " not brought forward";
            auto d = db::Database::open(file, password());
            EXPECT_EQ(d->integrityCheck(), QStringLiteral("ok"));
            return;
        }
        if (put == Put::Renamed || put == Put::Garbage) {
            EXPECT_FALSE(worked);
            if (put == Put::Garbage) {
                EXPECT_EQ(fileBytes(file), garbage);
            }
        } else {
            EXPECT_TRUE(worked) << words.toStdString();
            if (opener == Opener::SecondCounter || opener == Opener::Returns) {
                // Its save is there, and nothing else changed.
                EXPECT_EQ(dumpOf(file), expectedThrough);
            } else {
                EXPECT_EQ(dumpOf(file), expected);
            }
            if (!written.isEmpty()) {
                EXPECT_EQ(dumpOf(written), expected);
            }
        }

        // The moved file keeps every acknowledged save; its holders all killed, the log set
        // aside does, and the box named it.
        QList<qint64> held;
        if (!allKilled) {
            EXPECT_TRUE(setAside.isEmpty()) << setAside.join(' ').toStdString();
            held = heldIds(moved);
        } else if (put == Put::Renamed) {
            // The log stayed at the path: the file put back takes it.
            EXPECT_TRUE(setAside.isEmpty());
            ASSERT_TRUE(QFile::rename(moved, file));
            held = heldIds(file);
        } else if (put == Put::OlderBackup &&
                   (fate == Fate::Killed || fate == Fate::KilledMidSave) && setAside.isEmpty()) {
            // The backup's connection emptied the log into the file as it closed, and the
            // holders logged nothing since (the one killed mid-save killed before its save
            // reached the log): the moved file holds every save itself.
            EXPECT_EQ(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
            held = heldIds(moved);
        } else {
            ASSERT_EQ(setAside.size(), 1);
            EXPECT_TRUE(
                words.contains(QDir::toNativeSeparators(QDir(folder).filePath(setAside[0]))))
                << words.toStdString() << " " << setAside[0].toStdString();
            const QString recovered = app.path(QStringLiteral("recovered.mdb"));
            ASSERT_TRUE(QFile::copy(moved, recovered));
            ASSERT_TRUE(QFile::copy(QDir(folder).filePath(setAside[0]),
                                    recovered + QStringLiteral("-wal")));
            held = heldIds(recovered);
        }
        for (const qint64 id : std::as_const(acked))
            EXPECT_TRUE(held.contains(id)) << "save " << id << " acknowledged before the move";
    }

    void clear()
    {
        data::CloseAllDatabases();
        for (const char *f : {"Data 1", "Other", "Backup"})
            QDir(app.path(QLatin1String(f))).removeRecursively();
        for (const char *f : {"backup.bkp", "recovered.mdb", "recovered.mdb-wal", "through.mdb"})
            QFile::remove(app.path(QLatin1String(f)));
    }
};

// One test for each file put at the path, so that each keeps within its time on a busy
// machine; every fate and run of it as before.
class LogAtPathWalk : public LogAtPath, public ::testing::WithParamInterface<Put>
{};

TEST_P(LogAtPathWalk, AFileMovedOrReplacedUnderItsHoldersNeverTakesAnotherFilesLog)
{
    const int runs = runsPerShape();
    bool given = false;
    const quint32 seed = quint32(qEnvironmentVariableIntValue("LORVANE_LOG_AT_PATH_SEED", &given));
    QRandomGenerator random(given ? seed : QRandomGenerator::global()->generate());
    const quint32 used = given ? seed : random.generate();
    random.seed(used);
    std::printf("LORVANE_LOG_AT_PATH_SEED=%u, %d runs a shape\n", used, runs);
    const Put put = GetParam();
    for (const Fate fate : {Fate::Look, Fate::Close, Fate::Killed, Fate::KilledMidSave})
        for (int run = 0; run < runs; ++run) {
            const int holders = 1 + int(random.bounded(3));
            const Opener opener = Opener(random.bounded(6));
            SCOPED_TRACE(QStringLiteral("seed %1, run %2: %3 holders, %4, %5, then %6")
                             .arg(used)
                             .arg(run)
                             .arg(holders)
                             .arg(QLatin1String(name(put)), QLatin1String(name(fate)),
                                  QLatin1String(name(opener)))
                             .toStdString());
            clear();
            runShape(put, fate, holders, opener);
            if (HasFatalFailure())
                return;
        }
    clear();
}

static std::string logAtPathWalkName(const ::testing::TestParamInfo<Put> &info)
{
    const char *names[] = {"Renamed", "AnotherCompany", "OlderRawCopy", "OlderBackup", "Garbage"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EachFilePut, LogAtPathWalk,
                         ::testing::Values(Put::Renamed, Put::AnotherCompany, Put::OlderRawCopy,
                                           Put::OlderBackup, Put::Garbage),
                         logAtPathWalkName);

// The program's own look once a second, with no save to refuse: the moved file gets its log
// while the company stays open, nothing of ours opens the path meanwhile, and once the company
// is closed the file at the path opens as it was put there.
TEST_F(LogAtPath, TheLookOnceASecondKeepsTheLogWithTheMovedFile)
{
    makeCompany(folder, QStringLiteral("Ours"), QDate(2024, 4, 1));
    const QString other = app.path(QStringLiteral("Other/") + data::CompanyDatabaseName);
    makeCompany(app.path(QStringLiteral("Other")), QStringLiteral("Theirs"), QDate(2023, 4, 1));
    const QString theirs = dumpOf(other);
    data::DataPath = folder;
    data::openCompany();
    for (qint64 id = 1; id <= 3; ++id)
        saveHeld(id);
    const QString log = file + QStringLiteral("-wal");
    ASSERT_GT(QFileInfo(log).size(), 0);

    ASSERT_TRUE(QFile::rename(file, moved));
    ASSERT_TRUE(QFile::rename(other, file));
    QTest::qWait(1500);
    // Copied into the moved file and emptied, with the company still open.
    EXPECT_EQ(QFileInfo(log).size(), 0);
    const QString copy = app.path(QStringLiteral("recovered.mdb"));
    ASSERT_TRUE(QFile::copy(moved, copy));
    EXPECT_EQ(heldIds(copy), (QList<qint64>{1, 2, 3}));
    // Backup and day's copy of the moved company write nothing, and say so.
    QString words, written;
    for (const Opener opener : {Opener::Backup, Opener::DaysCopy, Opener::Compaction}) {
        EXPECT_FALSE(openThePath(opener, words, written)) << name(opener);
        EXPECT_TRUE(words.contains(QLatin1String("was moved, renamed or replaced")))
            << name(opener) << ": " << words.toStdString();
        EXPECT_TRUE(written.isEmpty() || !QFileInfo::exists(written)) << name(opener);
    }

    data::releaseMovedCompany();
    EXPECT_TRUE(openThePath(Opener::SameProgram, words, written)) << words.toStdString();
    EXPECT_TRUE(words.isEmpty()) << words.toStdString(); // no log set aside
    EXPECT_EQ(dumpOf(file), theirs);
    EXPECT_EQ(heldIds(moved), (QList<qint64>{1, 2, 3}));
    clear();
}

// Another counter's hold is seen whatever file system the company lies on: on btrfs the system's
// list of locks names the file system by a number of its own, not the one a file reports. With
// the company replaced under a counter that holds it, the backup, the day's copy and a second
// counter are refused in words and write nothing, nothing of the counter's log is set aside, and
// its saves stay with the file it holds.
TEST_F(LogAtPath, AnotherCountersHoldIsSeenOnEveryFileSystem)
{
    const struct
    {
        test::LoopDisk::Kind kind;
        const char *name;
    } disks[] = {{test::LoopDisk::Kind::Ext4, "ext4"}, {test::LoopDisk::Kind::Btrfs, "btrfs"}};
    for (const auto &d : disks) {
        SCOPED_TRACE(d.name);
        test::LoopDisk disk(d.kind);
        if (!disk.ok())
            GTEST_SKIP() << disk.error().toStdString();
        folder = disk.mountPoint() + QStringLiteral("/Data 1");
        file = QDir(folder).filePath(data::CompanyDatabaseName);
        moved = QDir(folder).filePath(QStringLiteral("moved.mdb"));
        const QString otherFolder = disk.mountPoint() + QStringLiteral("/Other");
        makeCompany(folder, QStringLiteral("Ours"), QDate(2024, 4, 1));
        makeCompany(otherFolder, QStringLiteral("Theirs"), QDate(2023, 4, 1));
        const QString other = QDir(otherFolder).filePath(data::CompanyDatabaseName);
        const QString theirs = dumpOf(other);

        {
            test::SelfProcess counter(QStringLiteral("LogHolder.Run"),
                                      test::SelfProcess::companyEnvironment(app.folder(), folder));
            counter.waitFor(QStringLiteral("open"));
            counter.send(QStringLiteral("save 1 3"));
            ASSERT_EQ(counter.waitFor(QStringLiteral("stopped")), QStringLiteral("3"));
            ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
            ASSERT_TRUE(QFile::rename(file, moved));
            ASSERT_TRUE(QFile::rename(other, file));

            for (const Opener opener : {Opener::Backup, Opener::DaysCopy, Opener::SecondCounter}) {
                QString words, written;
                EXPECT_FALSE(openThePath(opener, words, written)) << name(opener);
                EXPECT_TRUE(words.contains(QLatin1String("was moved, renamed or replaced")))
                    << name(opener) << ": " << words.toStdString();
                EXPECT_TRUE(written.isEmpty() || !QFileInfo::exists(written)) << name(opener);
            }
            EXPECT_TRUE(QDir(folder)
                            .entryList({QStringLiteral("*-wal-set-aside-*")}, QDir::Files)
                            .isEmpty());
            // The counter goes on saving into the file it holds.
            counter.send(QStringLiteral("look"));
            counter.waitFor(QStringLiteral("looked"));
            counter.send(QStringLiteral("close"));
            counter.waitFor(QStringLiteral("closed"));
            EXPECT_TRUE(counter.finish());
        }
        EXPECT_EQ(heldIds(moved), (QList<qint64>{1, 2, 3}));
        EXPECT_EQ(dumpOf(file), theirs);
        clear(); // every file on the disk closed before it goes
    }
}
