// A company's log goes with its file wherever the file goes, and to no other file: writers of
// their own killed mid-save, then the folder copied whole, the stamp lost or spoilt, another
// file put at the path, an older or a later copy of the company's own put back, a kill at each
// step of the stamp's and the epoch's sequence, and a stamp the program cannot write. Each
// shape runs $LORVANE_LOG_TRAVELS_RUNS times (two unless told; fifty for a thorough pass) from
// the seed printed, which $LORVANE_LOG_TRAVELS_SEED gives again.
#include "CompaniesFixture.h"
#include "CompanyRowsDump.h"

#include "companies/DataFiles.h"
#include "platform/db/KeptLogs.h"
#include "platform/db/LogAtPath.h"
#include "platform/db/LogStamp.h"
#include "support/LoopDisk.h"
#include "LogWalkRuns.h"
#include "support/SelfProcess.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

#include <memory>

namespace {

int logTravelsRuns()
{
    return test::logWalkRuns(2);
}

QRandomGenerator &logTravelsRandom()
{
    static QRandomGenerator random =
        test::logWalkGenerator("LORVANE_LOG_TRAVELS_SEED", logTravelsRuns(), "shape");
    return random;
}

bool runTool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit &&
           p.exitCode() == 0;
}

} // namespace

// A counter holding the company: "save <first> <count>" saves rows one a commit, saying "saved
// <id>" as each save returns and "stopped <last>" at the end; "epoch" empties the log as the
// program's own moments do ("emptied 1" or "emptied 0"); "pause <step>" holds it at the step the
// next time it comes there ("armed"; an epoch that never reached it says "paused none");
// "notes" says the notes of the logs and stamps it met;
// "close" closes the company and ends. $LORVANE_LOG_KILL_AT may end it at a step, and
// $LORVANE_LOG_PAUSE_AT hold its opening at one.
TEST(LogWriter, Run)
{
    if (qEnvironmentVariable("LORVANE_LOG_WRITER").isEmpty() ||
        !test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by LogTravels.* and LogRaces.*";
    test::SelfProcess::say(QStringLiteral("open"));
    for (QString command = test::SelfProcess::listen(); !command.isEmpty();
         command = test::SelfProcess::listen()) {
        const QStringList words = command.split(QLatin1Char(' '));
        if (words[0] == QLatin1String("save")) {
            const qint64 first = words.value(1).toLongLong();
            qint64 last = first - 1;
            for (qint64 id = first; id < first + words.value(2).toLongLong(); ++id) {
                data::CompanyDb().execute(
                    QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (?, "
                                   "'Held')"),
                    {id});
                last = id;
                test::SelfProcess::say(QStringLiteral("saved"), QString::number(id));
            }
            test::SelfProcess::say(QStringLiteral("stopped"), QString::number(last));
        } else if (words[0] == QLatin1String("epoch")) {
            const bool emptied = data::CompanyDb().emptyLog(true);
            // An epoch another program (or this one's own moments) began before, with nothing
            // saved since, is only emptied: the step armed was never reached.
            if (qEnvironmentVariableIsSet("LORVANE_LOG_PAUSE_AT")) {
                qunsetenv("LORVANE_LOG_PAUSE_AT");
                test::SelfProcess::say(QStringLiteral("paused"), QStringLiteral("none"));
            }
            test::SelfProcess::say(QStringLiteral("emptied"), QString::number(emptied ? 1 : 0));
        } else if (words[0] == QLatin1String("pause")) {
            qputenv("LORVANE_LOG_PAUSE_AT", words.value(1).toLatin1());
            test::SelfProcess::say(QStringLiteral("armed"));
        } else if (words[0] == QLatin1String("notes")) {
            test::SelfProcess::say(
                QStringLiteral("notes"),
                db::logpath::takeSetAsideNotes().join(QLatin1Char(' ')).replace('\n', ' '));
        } else if (words[0] == QLatin1String("close")) {
            data::CloseAllDatabases();
            test::SelfProcess::say(QStringLiteral("closed"));
            return;
        }
    }
}

class LogTravels : public CompaniesTest
{
protected:
    QString folder, file;
    QList<qint64> acked;
    std::unique_ptr<test::SelfProcess> writer;

    void SetUp() override
    {
        CompaniesTest::SetUp();
        folder = app.path(QStringLiteral("Data 1"));
        file = QDir(folder).filePath(data::CompanyDatabaseName);
    }

    void TearDown() override
    {
        writer.reset();
        data::CloseAllDatabases();
        CompaniesTest::TearDown();
    }

    void fresh()
    {
        writer.reset();
        data::CloseAllDatabases();
        acked.clear();
        for (const char *f : {"Data 1", "Data 2", "Other", "Copies"})
            QDir(app.path(QLatin1String(f))).removeRecursively();
        makeCompany(folder, QStringLiteral("Ours"), QDate(2024, 4, 1));
    }

    void startWriter(const QString &killAt = QString())
    {
        QMap<QString, QString> env = test::SelfProcess::companyEnvironment(app.folder(), folder);
        env.insert(QStringLiteral("LORVANE_LOG_WRITER"), QStringLiteral("1"));
        if (!killAt.isEmpty())
            env.insert(QStringLiteral("LORVANE_LOG_KILL_AT"), killAt);
        writer = std::make_unique<test::SelfProcess>(QStringLiteral("LogWriter.Run"), env);
    }

    // `count` saves, each acknowledged.
    void save(qint64 first, int count)
    {
        writer->send(QStringLiteral("save %1 %2").arg(first).arg(count));
        for (int i = 0; i < count; ++i)
            acked << writer->waitFor(QStringLiteral("saved")).toLongLong();
        writer->waitFor(QStringLiteral("stopped"));
    }

    // Saves on and on, killed after a few of them returned (mid-save, as the next one goes).
    void killMidSave(qint64 first)
    {
        writer->send(QStringLiteral("save %1 1000000").arg(first));
        const int seen = 1 + int(logTravelsRandom().bounded(40));
        for (int i = 0; i < seen; ++i)
            acked << writer->waitFor(QStringLiteral("saved")).toLongLong();
        writer->kill();
        writer.reset();
    }

    void epoch()
    {
        writer->send(QStringLiteral("epoch"));
        EXPECT_EQ(writer->waitFor(QStringLiteral("emptied")), QStringLiteral("1"));
    }

    struct Opening
    {
        bool opened = false;
        QString words;
        QList<qint64> held;
        QString check;
        QString dump;
        QStringList setAside;
    };

    // The company at `companyFolder` opened as the program opens it.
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
            o.dump = test::companyRowsDump(data::CompanyDb());
        } catch (const db::DbError &e) {
            o.words = e.description();
        }
        data::CloseAllDatabases();
        o.setAside =
            QDir(companyFolder).entryList({QStringLiteral("*-wal-set-aside-*")}, QDir::Files);
        return o;
    }

    // Every acknowledged save there, the file sound, nothing set aside, nothing told.
    void expectWhole(const Opening &o)
    {
        EXPECT_TRUE(o.opened) << o.words.toStdString();
        EXPECT_EQ(o.check, QStringLiteral("ok"));
        for (const qint64 id : std::as_const(acked))
            EXPECT_TRUE(o.held.contains(id)) << "acknowledged save " << id << " missing";
        EXPECT_TRUE(o.setAside.isEmpty()) << o.setAside.join(' ').toStdString();
        EXPECT_TRUE(o.words.isEmpty()) << o.words.toStdString();
    }

    // The file opens as it was put there (`asPut`), its log kept whole beside it and named in
    // the box with `found`; the log kept brings every acknowledged save to `original`.
    void expectKept(const Opening &o, const QString &asPut, const QString &found,
                    const QString &companyFolder, const QString &original)
    {
        EXPECT_TRUE(o.opened) << o.words.toStdString();
        EXPECT_EQ(o.check, QStringLiteral("ok"));
        EXPECT_EQ(o.dump, asPut);
        ASSERT_EQ(o.setAside.size(), 1) << o.words.toStdString();
        const QString kept = QDir(companyFolder).filePath(o.setAside[0]);
        EXPECT_TRUE(o.words.contains(QDir::toNativeSeparators(kept))) << o.words.toStdString();
        EXPECT_TRUE(o.words.contains(found)) << o.words.toStdString();
        if (original.isEmpty())
            return;
        // What the log holds is the company's own: applied to the file it was written for.
        const QString recovered = app.path(QStringLiteral("Copies/recovered.mdb"));
        QDir().mkpath(QFileInfo(recovered).absolutePath());
        QFile::remove(recovered);
        ASSERT_TRUE(QFile::copy(original, recovered));
        ASSERT_TRUE(QFile::copy(kept, recovered + QStringLiteral("-wal")));
        auto d = db::Database::open(recovered, password());
        const QVector<qint64> ids = d->queryIds(
            QStringLiteral("SELECT AccountID FROM Account WHERE AccountName = 'Held'"));
        for (const qint64 id : std::as_const(acked))
            EXPECT_TRUE(ids.contains(id)) << "acknowledged save " << id << " not in the log";
        EXPECT_EQ(d->integrityCheck(), QStringLiteral("ok"));
        d.reset();
        QFile::remove(recovered);
        QFile::remove(recovered + QStringLiteral("-wal"));
        QFile::remove(recovered + QStringLiteral("-shm"));
    }

    // The log kept beside the company's file: brought back by Repair (true), or refused in
    // words naming `found`, the file and the kept log as they were.
    bool repair(const QString &companyFolder, const QString &found = QString())
    {
        const QString companyFile = QDir(companyFolder).filePath(data::CompanyDatabaseName);
        const QList<db::logpath::KeptLog> kept = db::logpath::keptLogsAt(companyFile);
        EXPECT_EQ(kept.size(), 1);
        if (kept.isEmpty())
            return false;
        const QByteArray fileBefore = fileBytes(companyFile);
        const QByteArray keptBefore = fileBytes(kept[0].file);
        QString words;
        try {
            companies::BringBackKeptLog(companyFile, kept[0].file, password());
        } catch (const db::logpath::KeptLogNotBrought &e) {
            words = e.description();
        }
        if (found.isEmpty()) {
            EXPECT_TRUE(words.isEmpty()) << words.toStdString();
            return words.isEmpty();
        }
        EXPECT_TRUE(words.contains(found)) << words.toStdString();
        EXPECT_TRUE(fileBytes(companyFile) == fileBefore);
        EXPECT_TRUE(fileBytes(kept[0].file) == keptBefore);
        return false;
    }

    QString dumpFile(const QString &f)
    {
        auto d = db::Database::openForReading(f, password());
        return test::companyRowsDump(*d);
    }

    // Writers (one or two) save, then each is killed mid-save.
    void writersKilled(qint64 first)
    {
        const int writers = 1 + int(logTravelsRandom().bounded(2));
        std::unique_ptr<test::SelfProcess> second;
        if (writers == 2) {
            startWriter();
            writer->waitFor(QStringLiteral("open"));
            save(first + 500000, 3);
            second = std::move(writer);
        }
        startWriter();
        writer->waitFor(QStringLiteral("open"));
        save(first, 5);
        killMidSave(first + 5);
        if (second)
            second->kill();
    }
};

// The folder copied whole (file, log, index and stamp) to another folder and to another file
// system, as a shop moving to a new computer copies it: the log goes with the file.
TEST_F(LogTravels, AFolderCopiedWholeKeepsEveryAcknowledgedSave)
{
    const QString shm = QStringLiteral("/dev/shm");
    const bool tmpfs = QFileInfo(shm).isDir() && QFileInfo(shm).isWritable();
    if (!tmpfs)
        std::printf("No /dev/shm: the copy to another file system is not tried.\n");
    for (int run = 0; run < logTravelsRuns(); ++run)
        for (const bool toTmpfs : {false, true}) {
            if (toTmpfs && !tmpfs)
                continue;
            SCOPED_TRACE(QStringLiteral("run %1, %2").arg(run).arg(toTmpfs ? "tmpfs" : "folder")
                             .toStdString());
            fresh();
            writersKilled(1000);
            QTemporaryDir elsewhere(toTmpfs ? shm + QStringLiteral("/lorvane-XXXXXX")
                                            : app.path(QStringLiteral("Copies-XXXXXX")));
            ASSERT_TRUE(elsewhere.isValid());
            const QString target = QDir(elsewhere.path()).filePath(QStringLiteral("Data"));
            ASSERT_TRUE(runTool(QStringLiteral("cp"), {QStringLiteral("-a"), folder, target}));
            expectWhole(openAt(target));
            if (HasFatalFailure())
                return;
        }
}

// The stamp removed, cut short or emptied beside a file that carries a token, its writers
// killed: the log is never applied for want of a stamp; it is kept whole, the box says the
// program cannot tell, and Repair brings every acknowledged save back into the file.
TEST_F(LogTravels, AStampLostOrSpoiltKeepsTheLogAndSaysSo)
{
    enum class Spoil { Removed, CutShort, Emptied, Garbage };
    for (int run = 0; run < logTravelsRuns(); ++run)
        for (const Spoil spoil : {Spoil::Removed, Spoil::CutShort, Spoil::Emptied, Spoil::Garbage}) {
            SCOPED_TRACE(QStringLiteral("run %1, spoil %2").arg(run).arg(int(spoil)).toStdString());
            fresh();
            writersKilled(1000);
            const QString original = app.path(QStringLiteral("Copies/original.mdb"));
            QDir().mkpath(QFileInfo(original).absolutePath());
            ASSERT_TRUE(QFile::copy(file, original));
            const QString asPut = dumpFile(original);
            const QString stamp = db::logpath::stampFile(file);
            const QByteArray text = fileBytes(stamp);
            ASSERT_FALSE(text.isEmpty());
            if (spoil == Spoil::Removed) {
                ASSERT_TRUE(QFile::remove(stamp));
            } else {
                QFile f(stamp);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                if (spoil == Spoil::CutShort)
                    f.write(text.left(text.size() / 2));
                else if (spoil == Spoil::Garbage)
                    f.write(QByteArray("\x01\x02 not a stamp \xff\n"));
            }
            expectKept(openAt(folder), asPut, QStringLiteral("cannot tell"), folder, original);
            // Brought back by Repair, every acknowledged save is in the file.
            if (repair(folder))
                expectWhole(openAt(folder));
            if (HasFatalFailure())
                return;
        }
}

// Another company's file, and a backup or day's copy of this company, put at the path after a
// crash, by delete and copy (the inode may come back) and by a copy in place (the same inode):
// the file opens as it was put there, and the log is kept, never applied, not even by Repair.
TEST_F(LogTravels, AnotherFilePutAtThePathNeverTakesTheLog)
{
    enum class What { AnotherCompany, Backup };
    for (int run = 0; run < logTravelsRuns(); ++run)
        for (const What what : {What::AnotherCompany, What::Backup})
            for (const bool inPlace : {false, true}) {
                SCOPED_TRACE(QStringLiteral("run %1, %2, %3")
                                 .arg(run)
                                 .arg(what == What::Backup ? "a backup" : "another company")
                                 .arg(inPlace ? "copied in place" : "deleted and copied")
                                 .toStdString());
                fresh();
                const QString other = app.path(QStringLiteral("Other/") + data::CompanyDatabaseName);
                if (what == What::AnotherCompany) {
                    makeCompany(app.path(QStringLiteral("Other")), QStringLiteral("Theirs"),
                                QDate(2023, 4, 1));
                    // Opened by a program once, as any company in use has been.
                    openAt(app.path(QStringLiteral("Other")));
                }
                startWriter();
                writer->waitFor(QStringLiteral("open"));
                save(1000, 4);
                if (what == What::Backup) {
                    QDir().mkpath(app.path(QStringLiteral("Other")));
                    companies::backupCompanyDatabase(folder, other);
                }
                save(2000, 3);
                killMidSave(3000);
                const QString original = app.path(QStringLiteral("Copies/original.mdb"));
                QDir().mkpath(QFileInfo(original).absolutePath());
                ASSERT_TRUE(QFile::copy(file, original));
                const QString asPut = dumpFile(other);
                if (inPlace) {
                    QFile f(file);
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                    f.write(fileBytes(other));
                } else {
                    ASSERT_TRUE(QFile::remove(file));
                    ASSERT_TRUE(QFile::copy(other, file));
                }
                expectKept(openAt(folder), asPut,
                           what == What::AnotherCompany
                               ? QStringLiteral("another company's file")
                               : QStringLiteral("a copy of this company"),
                           folder, original);
                // Applied to the file put there, the log would damage it: Repair refuses.
                repair(folder, QStringLiteral("not written for the file at the path"));
                if (HasFatalFailure())
                    return;
            }
}

// A copy of the company's own file: taken before the log last started over, it opens as it
// was put there and the log is kept (Repair refuses it); taken after (the same log), it is
// brought forward whole.
TEST_F(LogTravels, AnOlderCopyOfItsOwnIsToldFromALaterOne)
{
    for (int run = 0; run < logTravelsRuns(); ++run)
        for (const bool beforeTheLogStartedOver : {true, false}) {
            SCOPED_TRACE(QStringLiteral("run %1, copy taken %2 the log started over")
                             .arg(run)
                             .arg(beforeTheLogStartedOver ? "before" : "after")
                             .toStdString());
            fresh();
            startWriter();
            writer->waitFor(QStringLiteral("open"));
            save(1000, 4);
            const QString copy = app.path(QStringLiteral("Copies/copy.mdb"));
            QDir().mkpath(QFileInfo(copy).absolutePath());
            if (beforeTheLogStartedOver) {
                ASSERT_TRUE(QFile::copy(file, copy));
            }
            epoch();
            save(2000, 3);
            if (!beforeTheLogStartedOver) {
                ASSERT_TRUE(QFile::copy(file, copy));
            }
            killMidSave(3000);
            const QString original = app.path(QStringLiteral("Copies/original.mdb"));
            ASSERT_TRUE(QFile::copy(file, original));
            const QString asPut = dumpFile(copy);
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_TRUE(QFile::copy(copy, file));
            const Opening o = openAt(folder);
            if (beforeTheLogStartedOver) {
                // Only the saves since the log started over are in it.
                acked.erase(std::remove_if(acked.begin(), acked.end(),
                                           [](qint64 id) { return id < 2000; }),
                            acked.end());
                expectKept(o, asPut, QStringLiteral("an older copy of this company"), folder,
                           original);
                repair(folder, QStringLiteral("older copy"));
            } else {
                expectWhole(o);
            }
            if (HasFatalFailure())
                return;
        }
}

// A writer that ends itself at each step of the stamp's and the epoch's sequence (the epoch at
// the program's moment, at the close, and at the opening of a file with no stamp), and at the
// first save on a fresh log: every acknowledged save is there at the next opening, the file
// sound, nothing set aside.
enum class LogTravelsWhen { Epoch, Close, Opening };

// One test for each moment of the epoch, so that each keeps within its time on a busy machine;
// every step and run of it as before.
class LogTravelsKill : public LogTravels, public ::testing::WithParamInterface<LogTravelsWhen>
{};

TEST_P(LogTravelsKill, AKillAtEachStepOfTheEpochLosesNothing)
{
    const QStringList steps = {QStringLiteral("stamp-temp-written"), QStringLiteral("stamp-written"),
                               QStringLiteral("token-committed"), QStringLiteral("log-copied"),
                               QStringLiteral("log-emptied"), QStringLiteral("salts-noted")};
    using When = LogTravelsWhen;
    const When when = GetParam();
    for (int run = 0; run < logTravelsRuns(); ++run)
        for (const QString &step : steps) {
                if (step == QLatin1String("salts-noted") && when != When::Epoch)
                    continue;
                SCOPED_TRACE(QStringLiteral("run %1, killed at %2 (%3)")
                                 .arg(run)
                                 .arg(step)
                                 .arg(int(when))
                                 .toStdString());
                fresh();
                if (when != When::Opening) {
                    startWriter();
                    writer->waitFor(QStringLiteral("open"));
                    save(1000, 3 + int(logTravelsRandom().bounded(5)));
                    writer->send(QStringLiteral("close"));
                    writer->waitFor(QStringLiteral("closed"));
                    writer->finish();
                    // Saves on a fresh log, then the epoch or the close: the writer ends itself
                    // at the first time it reaches the step.
                    startWriter(step);
                    writer->send(QStringLiteral("save 2000 %1")
                                     .arg(3 + int(logTravelsRandom().bounded(5))));
                    writer->send(when == When::Epoch ? QStringLiteral("epoch") : QStringLiteral("close"));
                    writer->send(QStringLiteral("save 3000 10"));
                    writer->send(QStringLiteral("close"));
                } else {
                    // A file with no stamp beside it begins an epoch as it opens.
                    startWriter(step);
                }
                QStringList said;
                const bool ended = writer->endedByItself(60000, QStringLiteral("saved"), said);
                for (const QString &id : std::as_const(said))
                    acked << id.toLongLong();
                EXPECT_TRUE(ended) << "the writer never reached " << step.toStdString();
                writer.reset();
                expectWhole(openAt(folder));
                if (HasFatalFailure())
                    return;
            }
}

static std::string logTravelsKillName(const ::testing::TestParamInfo<LogTravelsWhen> &info)
{
    const char *names[] = {"Epoch", "Close", "Opening"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EachMoment, LogTravelsKill,
                         ::testing::Values(LogTravelsWhen::Epoch, LogTravelsWhen::Close,
                                           LogTravelsWhen::Opening),
                         logTravelsKillName);

// A stamp the program cannot write (marked unchangeable): told once in words, and the log is
// applied at the next opening as before stamps were kept.
TEST_F(LogTravels, AStampThatCannotBeWrittenIsToldOnceAndTheLogApplied)
{
    fresh();
    startWriter();
    writer->waitFor(QStringLiteral("open"));
    save(1000, 3);
    const QString stamp = db::logpath::stampFile(file);
    if (!runTool(QStringLiteral("chattr"), {QStringLiteral("+i"), stamp}))
        GTEST_SKIP() << "This file system (or user) cannot mark a file unchangeable (chattr +i): "
                        "the unwritable stamp is not tried.";
    struct Unmark
    {
        QString stamp;
        ~Unmark() { runTool(QStringLiteral("chattr"), {QStringLiteral("-i"), stamp}); }
    } unmark{stamp};
    epoch();
    save(2000, 3);
    epoch();
    writer->send(QStringLiteral("notes"));
    const QString notes = writer->waitFor(QStringLiteral("notes"));
    EXPECT_EQ(notes.count(QLatin1String("cannot be written")), 1) << notes.toStdString();
    save(3000, 3);
    killMidSave(4000);
    const Opening o = openAt(folder);
    EXPECT_TRUE(o.opened) << o.words.toStdString();
    EXPECT_EQ(o.check, QStringLiteral("ok"));
    for (const qint64 id : std::as_const(acked))
        EXPECT_TRUE(o.held.contains(id)) << "acknowledged save " << id << " missing";
    EXPECT_TRUE(o.setAside.isEmpty());
}

// A disk of the test's own: the drive attached again under another device number after its
// writers were killed (the file's own log applied), and ext2, which keeps no birth times (the
// file's own log applied; another company's file put at the path, taking the inode back, never
// takes it).
TEST_F(LogTravels, OnADriveAttachedAgainAndOnExt2TheLogStaysTheFilesOwn)
{
    for (const test::LoopDisk::Kind kind : {test::LoopDisk::Kind::Ext4, test::LoopDisk::Kind::Ext2}) {
        const bool ext2 = kind == test::LoopDisk::Kind::Ext2;
        test::LoopDisk disk(kind, 64);
        if (!disk.ok()) {
            std::printf("No disk of the test's own (%s): %s\n", ext2 ? "ext2" : "ext4",
                        qPrintable(disk.error()));
            continue;
        }
        const QString onDisk = QDir(disk.mountPoint()).filePath(QStringLiteral("Data"));
        for (int run = 0; run < logTravelsRuns(); ++run)
            for (const bool anotherCompany : {false, true}) {
                if (anotherCompany && !ext2)
                    continue;
                SCOPED_TRACE(QStringLiteral("run %1, %2, %3")
                                 .arg(run)
                                 .arg(ext2 ? "ext2" : "ext4")
                                 .arg(anotherCompany ? "another company's file put at the path"
                                                     : "attached again")
                                 .toStdString());
                fresh();
                QDir(onDisk).removeRecursively();
                folder = onDisk;
                file = QDir(folder).filePath(data::CompanyDatabaseName);
                makeCompany(folder, QStringLiteral("Ours"), QDate(2024, 4, 1));
                const QString other =
                    app.path(QStringLiteral("Other/") + data::CompanyDatabaseName);
                if (anotherCompany) {
                    makeCompany(app.path(QStringLiteral("Other")), QStringLiteral("Theirs"),
                                QDate(2023, 4, 1));
                    openAt(app.path(QStringLiteral("Other")));
                }
                writersKilled(1000);
                const dev_t before = disk.deviceNumber();
                ASSERT_TRUE(disk.reattach()) << disk.error().toStdString();
                EXPECT_NE(disk.deviceNumber(), before);
                if (!anotherCompany) {
                    expectWhole(openAt(folder));
                } else {
                    const QString original = app.path(QStringLiteral("Copies/original.mdb"));
                    QDir().mkpath(QFileInfo(original).absolutePath());
                    QFile::remove(original);
                    ASSERT_TRUE(QFile::copy(file, original));
                    const QString asPut = dumpFile(other);
                    ASSERT_TRUE(QFile::remove(file));
                    ASSERT_TRUE(QFile::copy(other, file));
                    expectKept(openAt(folder), asPut, QStringLiteral("another company's file"),
                               folder, original);
                }
                data::CloseAllDatabases();
                QDir(onDisk).removeRecursively();
                if (HasFatalFailure())
                    return;
            }
        folder = app.path(QStringLiteral("Data 1"));
        file = QDir(folder).filePath(data::CompanyDatabaseName);
    }
}
