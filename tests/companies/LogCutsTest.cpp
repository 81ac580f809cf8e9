// A company's log through the cuts a shop meets: the power cut while the close's epoch, or the
// checkpoint thread's, copies the log into the file, and the close on a full disk. A counter of
// its own is cut by the test file layer ($LORVANE_TEST_VFS: killed at the k-th write to the
// company file, or its disk full from the k-th write on), then the company is opened where it
// lay or in a copy of its folder: every acknowledged save is there, the file sound. Each cell
// runs $LORVANE_LOG_TRAVELS_RUNS times (two unless told; fifty for a thorough pass) from the
// seed printed, which $LORVANE_LOG_CUTS_SEED gives again. Beside them: a file that cannot be
// read by itself whose log fails the check keeps its bytes, a file of no token never takes the
// log, a later build's stamp and a pipe or folder beside the file are refused in words.
#include "CompaniesFixture.h"

#include "platform/db/LogAtPath.h"
#include "platform/db/LogStamp.h"
#include "platform/db/TestVfs.h"
#include "platform/db/Transaction.h"
#include "support/LoopDisk.h"
#include "LogWalkRuns.h"
#include "support/SelfProcess.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include <sys/stat.h>

namespace {

int logCutsRuns()
{
    return test::logWalkRuns(2);
}

QRandomGenerator &logCutsRandom()
{
    static QRandomGenerator random =
        test::logWalkGenerator("LORVANE_LOG_CUTS_SEED", logCutsRuns(), "cell");
    return random;
}

bool logCutsCopyFolder(const QString &from, const QString &to)
{
    QProcess p;
    p.start(QStringLiteral("cp"), {QStringLiteral("-a"), from, to});
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

const QString kLogCutsHeldRows =
    QStringLiteral("SELECT AccountID FROM Account WHERE AccountName = 'Held' ORDER BY AccountID");

} // namespace

// A counter holding the company: "save <first> <count> <bytes>" saves documents one a commit
// (an account and `bytes` of padding, so the log's pages are many), saying "result saved <id>"
// as each returns, "result refused <id> <error>" when it fails, and "result stopped" at the end;
// "writes" says the writes the test layer counted; "close" closes the company, says the notes of
// its logs and stamps, then "closed <writes>", and ends.
TEST(LogCutter, Run)
{
    if (qEnvironmentVariable("LORVANE_LOG_CUTTER").isEmpty() ||
        !test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by LogCuts.*";
    test::SelfProcess::say(QStringLiteral("open"));
    for (QString command = test::SelfProcess::listen(); !command.isEmpty();
         command = test::SelfProcess::listen()) {
        const QStringList words = command.split(QLatin1Char(' '));
        if (words[0] == QLatin1String("save")) {
            const qint64 first = words.value(1).toLongLong();
            const qint64 count = words.value(2).toLongLong();
            const qint64 bytes = words.value(3).toLongLong();
            for (qint64 id = first; id < first + count; ++id) {
                try {
                    db::Database &company = data::CompanyDb();
                    db::Transaction save(company);
                    company.execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName) "
                                                   "VALUES (?, 'Held')"),
                                    {id});
                    company.execute(
                        QStringLiteral(
                            "INSERT INTO CutPadding (Id, Bytes) VALUES (?, randomblob(?))"),
                        {id, bytes});
                    save.commit();
                    test::SelfProcess::say(QStringLiteral("result"),
                                           QStringLiteral("saved %1").arg(id));
                } catch (const db::DbError &e) {
                    test::SelfProcess::say(QStringLiteral("result"),
                                           QStringLiteral("refused %1 %2").arg(id).arg(e.number()));
                }
            }
            test::SelfProcess::say(QStringLiteral("result"), QStringLiteral("stopped"));
        } else if (words[0] == QLatin1String("writes")) {
            test::SelfProcess::say(QStringLiteral("writes"),
                                   QString::number(db::testVfsWriteCount()));
        } else if (words[0] == QLatin1String("close")) {
            data::CloseAllDatabases();
            test::SelfProcess::say(
                QStringLiteral("notes"),
                db::logpath::takeSetAsideNotes().join(QLatin1Char(' ')).replace('\n', ' '));
            test::SelfProcess::say(QStringLiteral("closed"),
                                   QString::number(db::testVfsWriteCount()));
            return;
        }
    }
}

class LogCuts : public CompaniesTest
{
protected:
    QString folder, file;
    QList<qint64> acked;
    std::unique_ptr<test::SelfProcess> cutter;

    void SetUp() override
    {
        CompaniesTest::SetUp();
        folder = app.path(QStringLiteral("Data 1"));
        file = QDir(folder).filePath(data::CompanyDatabaseName);
    }

    void TearDown() override
    {
        cutter.reset();
        data::CloseAllDatabases();
        CompaniesTest::TearDown();
    }

    // A company opened and closed once by the program (its stamp written, its log empty).
    void fresh()
    {
        cutter.reset();
        data::CloseAllDatabases();
        acked.clear();
        for (const char *f : {"Data 1", "Copies"})
            QDir(app.path(QLatin1String(f))).removeRecursively();
        QDir(folder).removeRecursively();
        makeCompany(folder, QStringLiteral("Ours"), QDate(2024, 4, 1));
        db::Database::open(file, password())
            ->execute(
                QStringLiteral("CREATE TABLE CutPadding (Id INTEGER PRIMARY KEY, Bytes BLOB)"));
        const Opening o = openAt(folder);
        ASSERT_TRUE(o.opened) << o.words.toStdString();
    }

    // A counter of its own; `vfs` cuts it ("kill:<k>:<name>", "full:<k>:<name>").
    void startCutter(const QString &vfs = QString())
    {
        QMap<QString, QString> env = test::SelfProcess::companyEnvironment(app.folder(), folder);
        env.insert(QStringLiteral("LORVANE_LOG_CUTTER"), QStringLiteral("1"));
        if (!vfs.isEmpty())
            env.insert(QStringLiteral("LORVANE_TEST_VFS"), vfs);
        cutter = std::make_unique<test::SelfProcess>(QStringLiteral("LogCutter.Run"), env);
        cutter->waitFor(QStringLiteral("open"));
    }

    // `count` saves of `bytes` padding each; those acknowledged are kept.
    void save(qint64 first, int count, int bytes)
    {
        cutter->send(QStringLiteral("save %1 %2 %3").arg(first).arg(count).arg(bytes));
        for (;;) {
            const QString line = cutter->waitFor(QStringLiteral("result"));
            if (line.startsWith(QLatin1String("saved ")))
                acked << line.mid(6).toLongLong();
            else if (line.startsWith(QLatin1String("stopped")) || line.isEmpty())
                return;
        }
    }

    // The saves a counter that ended by itself acknowledged.
    void ackedFrom(const QStringList &results)
    {
        for (const QString &r : results)
            if (r.startsWith(QLatin1String("saved ")))
                acked << r.mid(6).toLongLong();
    }

    struct Opening
    {
        bool opened = false;
        QString words;
        QList<qint64> held;
        QString check;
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
            for (const qint64 id : data::CompanyDb().queryIds(kLogCutsHeldRows))
                o.held << id;
            o.check = data::CompanyDb().integrityCheck();
        } catch (const db::DbError &e) {
            o.words = e.description() + QLatin1Char(' ') +
                      db::logpath::takeSetAsideNotes().join(QLatin1Char(' '));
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

    // Where the company is opened after the cut: where it lay, or a copy of its folder made
    // elsewhere (another inode: the check of a copy decides there).
    QString openingFolder(bool copied, QTemporaryDir &elsewhere)
    {
        if (!copied)
            return folder;
        const QString target = QDir(elsewhere.path()).filePath(QStringLiteral("Data"));
        EXPECT_TRUE(logCutsCopyFolder(folder, target));
        return target;
    }
};

// Killed while the close's epoch and the checkpoint thread's copy the log into the file, and a
// close on a disk that is full before it (its last save refused) or that fills as the close
// copies the log: the next opening, where the file lay or in a copy of its folder, has every
// acknowledged save, the file sound; the full disk is told as a full disk.
TEST_F(LogCuts, ACutWhileTheLogIsCopiedInLosesNoAcknowledgedSave)
{
    enum class Cut { CloseCopyKilled, ThreadCopyKilled, FullBeforeClose, FullDuringClose };
    const auto cutName = [](Cut c) {
        switch (c) {
        case Cut::CloseCopyKilled:
            return "killed as the close copies the log";
        case Cut::ThreadCopyKilled:
            return "killed as the checkpoint thread copies the log";
        case Cut::FullBeforeClose:
            return "closed on a full disk";
        case Cut::FullDuringClose:
            return "the disk full as the close copies the log";
        }
        return "";
    };
    const QString company = data::CompanyDatabaseName;
    const QString log = company + QStringLiteral("-wal");
    constexpr int kSaves = 60, kBytes = 4000, kThreadBytes = 40000;
    // The writes each script makes uncut, counted once: the log's before the close, and the
    // company file's at the close.
    long long logWritesBeforeClose = 0, fileWritesAtClose = 0;
    {
        fresh();
        if (HasFatalFailure())
            return;
        startCutter(QStringLiteral("full:0:") + log);
        save(1000, kSaves, kBytes);
        cutter->send(QStringLiteral("writes"));
        logWritesBeforeClose = cutter->waitFor(QStringLiteral("writes")).toLongLong();
        cutter->send(QStringLiteral("close"));
        cutter->waitFor(QStringLiteral("closed"));
        cutter->finish();
        fresh();
        if (HasFatalFailure())
            return;
        startCutter(QStringLiteral("full:0:") + company);
        save(1000, kSaves, kBytes);
        cutter->send(QStringLiteral("close"));
        fileWritesAtClose = cutter->waitFor(QStringLiteral("closed")).toLongLong();
        cutter->finish();
        std::printf("Uncut: %lld writes to the log before the close, %lld to the file at it\n",
                    logWritesBeforeClose, fileWritesAtClose);
        ASSERT_GT(logWritesBeforeClose, 20);
        ASSERT_GT(fileWritesAtClose, 20);
    }
    for (int run = 0; run < logCutsRuns(); ++run)
        for (const Cut cut : {Cut::CloseCopyKilled, Cut::ThreadCopyKilled, Cut::FullBeforeClose,
                              Cut::FullDuringClose})
            for (const bool copied : {false, true}) {
                long long k = 0;
                QString vfs;
                switch (cut) {
                case Cut::CloseCopyKilled:
                    k = 1 + qint64(logCutsRandom().bounded(quint64(fileWritesAtClose)));
                    vfs = QStringLiteral("kill:%1:%2").arg(k).arg(company);
                    break;
                case Cut::ThreadCopyKilled:
                    // The thread's epoch copies thousands of pages (the log's 8,000).
                    k = 1 + qint64(logCutsRandom().bounded(2000));
                    vfs = QStringLiteral("kill:%1:%2").arg(k).arg(company);
                    break;
                case Cut::FullBeforeClose:
                    // Within the last save's writes: it is refused, the close finds no space.
                    k = logWritesBeforeClose - qint64(logCutsRandom().bounded(6));
                    vfs = QStringLiteral("full:%1:%2").arg(k).arg(log);
                    break;
                case Cut::FullDuringClose:
                    k = 1 + qint64(logCutsRandom().bounded(quint64(fileWritesAtClose)));
                    vfs = QStringLiteral("full:%1:%2").arg(k).arg(company);
                    break;
                }
                SCOPED_TRACE(QStringLiteral("run %1, %2 at write %3, opened %4")
                                 .arg(run)
                                 .arg(QLatin1String(cutName(cut)))
                                 .arg(k)
                                 .arg(copied ? "in a copy of the folder" : "where it lay")
                                 .toStdString());
                fresh();
                if (HasFatalFailure())
                    return;
                startCutter(vfs);
                if (cut == Cut::ThreadCopyKilled) {
                    cutter->send(QStringLiteral("save 1000 1000000 %1").arg(kThreadBytes));
                    QStringList said;
                    const bool ended =
                        cutter->endedByItself(300000, QStringLiteral("result"), said);
                    ackedFrom(said);
                    ASSERT_TRUE(ended) << "the counter was never cut";
                } else {
                    save(1000, kSaves, kBytes);
                    cutter->send(QStringLiteral("close"));
                    if (cut == Cut::CloseCopyKilled) {
                        QStringList said;
                        ASSERT_TRUE(cutter->endedByItself(120000, QStringLiteral("result"), said))
                            << "the counter was never cut";
                    } else {
                        const QString notes = cutter->waitFor(QStringLiteral("notes"));
                        cutter->waitFor(QStringLiteral("closed"));
                        cutter->finish();
                        EXPECT_FALSE(notes.contains(QLatin1String("unchangeable")))
                            << notes.toStdString();
                        if (cut == Cut::FullBeforeClose) {
                            EXPECT_LT(acked.size(), kSaves);
                            EXPECT_TRUE(notes.contains(QLatin1String("disk of the company file")) &&
                                        notes.contains(QLatin1String("is full")))
                                << notes.toStdString();
                        }
                    }
                }
                cutter.reset();
                ASSERT_FALSE(acked.isEmpty());
                // The space freed, the company opened.
                QTemporaryDir elsewhere(app.path(QStringLiteral("Copies-XXXXXX")));
                expectWhole(openAt(openingFolder(copied, elsewhere)));
                if (HasFatalFailure())
                    return;
            }
}

// A close on a disk of the test's own, filled to the last block while the counter holds the
// company: the saves the full disk refused are told, the close says the disk is full (not that
// the stamp cannot be changed), and once space is freed the company opens with every
// acknowledged save.
TEST_F(LogCuts, ACloseOnARealFullDiskSaysSoAndLosesNothing)
{
    test::LoopDisk disk(test::LoopDisk::Kind::Ext4, 64);
    if (!disk.ok())
        GTEST_SKIP() << disk.error().toStdString();
    folder = QDir(disk.mountPoint()).filePath(QStringLiteral("Data"));
    file = QDir(folder).filePath(data::CompanyDatabaseName);
    const auto back = qScopeGuard([this] {
        cutter.reset();
        data::CloseAllDatabases();
        QDir(folder).removeRecursively();
        folder = app.path(QStringLiteral("Data 1"));
        file = QDir(folder).filePath(data::CompanyDatabaseName);
    });
    fresh();
    ASSERT_FALSE(HasFatalFailure());
    startCutter();
    save(1000, 20 + int(logCutsRandom().bounded(20)), 4000);
    const QString filler = QDir(disk.mountPoint()).filePath(QStringLiteral("filler"));
    {
        QFile f(filler);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray block(1 << 20, 'x');
        while (f.write(block) == block.size() && f.flush()) {
        }
        // The last blocks, a few bytes at a time.
        while (f.write(block.left(512)) == 512 && f.flush()) {
        }
    }
    const qsizetype before = acked.size();
    save(2000, 5, 4000);
    EXPECT_LT(acked.size(), before + 5) << "the full disk took every save";
    cutter->send(QStringLiteral("close"));
    const QString notes = cutter->waitFor(QStringLiteral("notes"));
    cutter->waitFor(QStringLiteral("closed"));
    cutter->finish();
    cutter.reset();
    EXPECT_TRUE(notes.contains(QLatin1String("is full"))) << notes.toStdString();
    EXPECT_FALSE(notes.contains(QLatin1String("unchangeable"))) << notes.toStdString();
    ASSERT_TRUE(QFile::remove(filler));
    expectWhole(openAt(folder));
}

// A file that cannot be read by itself (its first page spoilt; the log holds that page): where it
// lay its log is applied, and in a copy of its folder the check of a copy applies it. With the
// log cut to its header, the check fails in the copied folder: the log is kept whole, told, and
// the file keeps every byte it had.
TEST_F(LogCuts, AFileThatCannotBeReadAloneTakesItsLogOnlyWhenTheCheckPasses)
{
    for (const bool copied : {false, true})
        for (const bool logCut : {false, true}) {
            if (logCut && !copied)
                continue; // where the file lay the engine's crash case holds: no check
            SCOPED_TRACE(QStringLiteral("opened %1, the log %2")
                             .arg(copied ? "in a copy of the folder" : "where it lay")
                             .arg(logCut ? "cut to its header" : "whole")
                             .toStdString());
            fresh();
            if (HasFatalFailure())
                return;
            startCutter();
            save(1000, 5 + int(logCutsRandom().bounded(10)), 4000);
            cutter->kill();
            cutter.reset();
            QTemporaryDir elsewhere(app.path(QStringLiteral("Copies-XXXXXX")));
            const QString at = openingFolder(copied, elsewhere);
            const QString atFile = QDir(at).filePath(data::CompanyDatabaseName);
            {
                // Past the key's salt, the first page is spoilt: the file alone is no database.
                QFile f(atFile);
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                ASSERT_TRUE(f.seek(100));
                ASSERT_EQ(f.write(QByteArray(800, '\x5a')), 800);
            }
            ASSERT_FALSE(db::Database::tokenOfFileAlone(atFile, password()).has_value());
            if (logCut) {
                ASSERT_TRUE(QFile::resize(atFile + QStringLiteral("-wal"), 32));
            }
            const QByteArray before = fileBytes(atFile);
            const Opening o = openAt(at);
            if (!logCut) {
                expectWhole(o);
                continue;
            }
            EXPECT_TRUE(fileBytes(atFile) == before) << "the file changed";
            ASSERT_EQ(o.setAside.size(), 1) << o.words.toStdString();
            EXPECT_EQ(QFileInfo(QDir(at).filePath(o.setAside[0])).size(), 32);
            EXPECT_TRUE(o.words.contains(QLatin1String("cannot be read by itself")))
                << o.words.toStdString();
        }
}

// A file of no token (a backup or day's copy of an earlier build) put at the path after a
// crash, where the stamp names the company's token: the log is kept, told, never applied.
TEST_F(LogCuts, AFileOfNoTokenNeverTakesALogTheStampNamesForAToken)
{
    fresh();
    ASSERT_FALSE(HasFatalFailure());
    const QString earlier = app.path(QStringLiteral("Copies/earlier.mdb"));
    QDir().mkpath(QFileInfo(earlier).absolutePath());
    ASSERT_TRUE(QFile::copy(file, earlier));
    db::Database::open(earlier, password())
        ->execute(QStringLiteral("DROP TABLE %1").arg(QLatin1String(db::logpath::kTokenTable)));
    ASSERT_EQ(db::Database::tokenOfFileAlone(earlier, password()), QByteArray());
    startCutter();
    save(1000, 5, 1000);
    cutter->kill();
    cutter.reset();
    const QByteArray log = fileBytes(file + QStringLiteral("-wal"));
    ASSERT_FALSE(log.isEmpty());
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::copy(earlier, file));
    const Opening o = openAt(folder);
    EXPECT_TRUE(o.opened) << o.words.toStdString();
    EXPECT_EQ(o.check, QStringLiteral("ok"));
    EXPECT_TRUE(o.held.isEmpty());
    ASSERT_EQ(o.setAside.size(), 1) << o.words.toStdString();
    EXPECT_TRUE(fileBytes(QDir(folder).filePath(o.setAside[0])) == log);
    EXPECT_TRUE(o.words.contains(QLatin1String("holds no token"))) << o.words.toStdString();
}

// A stamp a later build wrote (of a later kind, or holding a line of a kind this build does not
// know), beside a file with a log and beside one without: the opening is refused in words and
// nothing changes. Today's stamps are read as ever.
TEST_F(LogCuts, ALaterBuildsStampRefusesTheOpeningAndChangesNothing)
{
    const QByteArray laterKind = "log-stamp 3\nfile 1 2 3 4\nkey -\nwhatever x y\nend\n";
    fresh();
    ASSERT_FALSE(HasFatalFailure());
    const QString stamp = db::logpath::stampFile(file);
    const QByteArray today = fileBytes(stamp);
    ASSERT_TRUE(today.startsWith("log-stamp 2\n"));
    QByteArray unknownLine = today;
    unknownLine.insert(unknownLine.indexOf("\nend\n") + 1, "holders 2 3\n");
    for (const bool withLog : {false, true})
        for (const QByteArray &later : {laterKind, unknownLine}) {
            SCOPED_TRACE(QStringLiteral("%1, %2")
                             .arg(later.startsWith("log-stamp 3") ? "a later kind"
                                                                  : "a line of an unknown kind")
                             .arg(withLog ? "a log beside the file" : "no log")
                             .toStdString());
            fresh();
            ASSERT_FALSE(HasFatalFailure());
            if (withLog) {
                startCutter();
                save(1000, 3, 500);
                cutter->kill();
                cutter.reset();
            }
            const QByteArray current = fileBytes(stamp);
            {
                QFile f(stamp);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                ASSERT_EQ(f.write(later), later.size());
            }
            const QStringList before = QDir(folder).entryList(QDir::Files);
            const QByteArray fileBefore = fileBytes(file);
            const QByteArray logBefore = fileBytes(file + QStringLiteral("-wal"));
            const Opening o = openAt(folder);
            EXPECT_FALSE(o.opened);
            EXPECT_TRUE(o.words.contains(QLatin1String(
                "written by a later build of the program: bring this computer up to it")))
                << o.words.toStdString();
            EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);
            EXPECT_TRUE(fileBytes(file) == fileBefore);
            EXPECT_TRUE(fileBytes(file + QStringLiteral("-wal")) == logBefore);
            EXPECT_TRUE(fileBytes(stamp) == later);
            // Today's stamp back: the company opens with every save.
            {
                QFile f(stamp);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(current);
            }
            expectWhole(openAt(folder));
        }
}

// A pipe or a folder at the stamp's or the log's name: the opening is refused in words at once,
// nothing changed, and the company opens once it is gone.
TEST_F(LogCuts, APipeOrFolderBesideTheFileIsRefusedInWords)
{
    for (const char *beside : {"-stamp", "-wal"})
        for (const bool pipe : {true, false}) {
            SCOPED_TRACE(QStringLiteral("a %1 at %2")
                             .arg(pipe ? "pipe" : "folder")
                             .arg(QLatin1String(beside))
                             .toStdString());
            fresh();
            ASSERT_FALSE(HasFatalFailure());
            const QString special = file + QLatin1String(beside);
            QFile::remove(special);
            if (pipe)
                ASSERT_EQ(::mkfifo(QFile::encodeName(special).constData(), 0644), 0);
            else
                ASSERT_TRUE(QDir().mkdir(special));
            const QByteArray fileBefore = fileBytes(file);
            QElapsedTimer took;
            took.start();
            const Opening o = openAt(folder);
            std::printf("Refused in %lld ms\n", took.elapsed());
            EXPECT_FALSE(o.opened);
            EXPECT_TRUE(o.words.contains(QLatin1String("is not a plain file")) &&
                        o.words.contains(QDir::toNativeSeparators(special)))
                << o.words.toStdString();
            EXPECT_TRUE(fileBytes(file) == fileBefore);
            EXPECT_TRUE(o.setAside.isEmpty());
            if (pipe)
                QFile::remove(special);
            else
                QDir(special).removeRecursively();
            EXPECT_TRUE(openAt(folder).opened);
        }
}
