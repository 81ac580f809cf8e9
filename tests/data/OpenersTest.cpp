#include "data/CompanyRecord.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/Schema.h"
#include "data/SoundCopies.h"
#include "platform/core/Settings.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "support/DialogScript.h"
#include "support/SelfProcess.h"
#include "support/TestApp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace data;

class Openers : public ::testing::Test
{
protected:
    // The other program (OpenersOtherProgram.Run) on company "Data 1", closed here, ready for
    // its command.
    std::unique_ptr<test::SelfProcess> otherProgram()
    {
        const QString folder = app.createCompany(1);
        CloseCompanyDatabase();
        auto other = std::make_unique<test::SelfProcess>(
            QStringLiteral("OpenersOtherProgram.Run"),
            test::SelfProcess::companyEnvironment(app.folder(), folder));
        other->waitFor(QStringLiteral("ready"));
        return other;
    }

    test::TestApp app;
};

TEST_F(Openers, EveryDatabaseOpensWithTheSettingsPasswords)
{
    app.createCompany();
    EXPECT_TRUE(OpenCompanyListDatabase());
    EXPECT_TRUE(OpenSmsDatabase());
    EXPECT_TRUE(OpenReportDatabase());
    EXPECT_EQ(CompanyDb().scalar(QStringLiteral("SELECT count(*) FROM Options")).toInt(), 1);
    EXPECT_EQ(CompanyListDb().scalar(QStringLiteral("SELECT count(*) FROM Path")).toInt(), 1);
    EXPECT_TRUE(SmsDb().hasTable(QStringLiteral("Printing6")));
    EXPECT_TRUE(ReportConn().hasTable(QStringLiteral("Cake")));

    // The template and the report scratch database take different passwords.
    EXPECT_THROW(db::Database::open(templateFile(), platform::Settings::reportPassword()),
                 db::DbError);
    EXPECT_NO_THROW(db::Database::open(templateFile(), platform::Settings::companyPassword()));
}

TEST_F(Openers, TheCompanyHandleFollowsDataPath)
{
    const QString first = app.createCompany(1);
    ExecuteOnCompany(QStringLiteral("UPDATE Options SET OT1 = ?"), {QStringLiteral("first")});
    const QString second = app.createCompany(2);
    EXPECT_EQ(CompanyDb().path(), companyDatabaseFile());
    EXPECT_TRUE(CompanyDb().path().startsWith(second));
    EXPECT_NE(
        OpenCompanyRecordset(QStringLiteral("SELECT OT1 FROM Options")).text(QStringLiteral("OT1")),
        QStringLiteral("first"));

    DataPath = first;
    ASSERT_TRUE(OpenCompanyDatabase());
    EXPECT_EQ(
        OpenCompanyRecordset(QStringLiteral("SELECT OT1 FROM Options")).text(QStringLiteral("OT1")),
        QStringLiteral("first"));
}

TEST_F(Openers, FailuresShowTheirBoxesAndLeaveNoStaleHandle)
{
    app.createCompany(1);
    test::DialogScript dialogs;
    DataPath = app.path(QStringLiteral("Data 9"));
    EXPECT_FALSE(OpenCompanyDatabase());
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Information Message No. : 3024\n")));
    EXPECT_FALSE(isCompanyDatabaseOpen());
    EXPECT_THROW(OpenCompanyRecordset(QStringLiteral("SELECT * FROM Options")), db::DbError);

    // A wrong password in the settings fails the same way.
    platform::Settings::setValue(QStringLiteral("Databases/Password"), QStringLiteral("nope"));
    CloseCompanyListDatabase();
    EXPECT_FALSE(OpenCompanyListDatabase());
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Information Message No. : 3031\n")));

    // The report scratch opener: the description under the number as title.
    QFile::remove(reportDatabaseFile());
    QDir(app.path(QStringLiteral("Report"))).removeRecursively();
    CloseReportDatabase();
    EXPECT_FALSE(OpenReportDatabase());
    EXPECT_EQ(dialogs.shown.last().title, QStringLiteral("3024"));
    EXPECT_EQ(dialogs.shown.last().icon, ui::Icon::Exclamation);

    // The SMS opener goes through the shared error reporter.
    QFile::remove(smsDatabaseFile());
    CloseSmsDatabase();
    EXPECT_FALSE(OpenSmsDatabase());
    EXPECT_EQ(dialogs.shown.last().title, QStringLiteral("Info No. : 3024"));
}

TEST_F(Openers, PackageDatabaseIsOptional)
{
    EXPECT_FALSE(OpenPackageDatabase());
    EXPECT_FALSE(isPackageDatabaseOpen());
    EXPECT_THROW(OpenPackageRecordset(QStringLiteral("SELECT * FROM Develop")), db::DbError);

    createDatabaseFromSchema(packageDatabaseFile(), platform::Settings::packagePassword(),
                             SchemaKind::Package);
    EXPECT_TRUE(OpenPackageDatabase());
    EXPECT_TRUE(OpenPackageDatabase());
    EXPECT_EQ(OpenPackageRecordset(QStringLiteral("SELECT * FROM Develop")).recordCount(), 0);
}

TEST_F(Openers, MissingProgramDatabasesAreCreatedWithTheirShippedRows)
{
    for (const QString &f : {companyListDatabaseFile(), smsDatabaseFile(), reportDatabaseFile()})
        QFile::remove(f);
    EnsureProgramDatabases();
    ASSERT_TRUE(OpenCompanyListDatabase());
    EXPECT_EQ(CompanyListDb().scalar(QStringLiteral("SELECT count(*) FROM Path")).toInt(), 1);
    EXPECT_EQ(CompanyListDb().scalar(QStringLiteral("SELECT count(*) FROM Company")).toInt(), 0);
    EXPECT_TRUE(OpenSmsDatabase());
    EXPECT_TRUE(OpenReportDatabase());
    // A second call leaves the existing files alone.
    CompanyListDb().execute(QStringLiteral("INSERT INTO Printing4 (m1) VALUES (?)"),
                            {QStringLiteral("x")});
    EnsureProgramDatabases();
    EXPECT_EQ(CompanyListDb().scalar(QStringLiteral("SELECT count(*) FROM Printing4")).toInt(), 1);
}

TEST_F(Openers, ExecuteOnCompanyRaisesTheEngineError)
{
    app.createCompany();
    try {
        ExecuteOnCompany(QStringLiteral("DELETE FROM NoSuchTable"));
        FAIL() << "no error";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.number(), 3078);
    }
}

namespace {

// `bytes` with the bits of one byte turned over: changed whatever the byte was (the salt,
// and so every byte of the file, is drawn afresh for each template).
QByteArray openersFlipped(const QByteArray &bytes, qsizetype at)
{
    QByteArray changed = bytes;
    changed[at] = char(~changed.at(at));
    return changed;
}

} // namespace

// A company file that is empty or whose first page is damaged is refused with a message
// that says so, and nothing is written to it: the file and its folder stay as they were.
TEST_F(Openers, ACompanyFileOpensRightOrNotAtAll)
{
    const QString folder = app.createCompany(1);
    CloseCompanyDatabase();
    const QString file = companyDatabaseFile();
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray sound = original.readAll();
    original.close();
    // The file with its stamp (see platform/db/LogAtPath.h): a failed opening adds nothing.
    const QStringList beside = QDir(folder).entryList(QDir::Files);
    const struct
    {
        const char *what;
        QByteArray bytes;
        int number;
        const char *says;
    } cases[] = {
        {"an empty file", QByteArray(), 3049, "is empty"},
        {"a byte of the salt changed", openersFlipped(sound, 3), 3031,
         "The password is wrong or the file"},
        {"a byte of the first page changed", openersFlipped(sound, 900), 3031,
         "The password is wrong or the file"},
    };
    for (const auto &c : cases) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        test::DialogScript dialogs;
        EXPECT_FALSE(OpenCompanyDatabase()) << c.what;
        ASSERT_EQ(dialogs.count(), 1) << c.what;
        EXPECT_TRUE(dialogs.lastText().startsWith(
            QStringLiteral("Information Message No. : %1\n").arg(c.number)))
            << c.what << ": " << dialogs.lastText().toStdString();
        EXPECT_TRUE(dialogs.lastText().contains(QLatin1String(c.says)))
            << c.what << ": " << dialogs.lastText().toStdString();
        EXPECT_FALSE(isCompanyDatabaseOpen()) << c.what;
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes) << c.what << ": the file was written";
        f.close();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), beside) << c.what;
    }
    EXPECT_EQ(beside, QStringList({data::CompanyDatabaseName,
                                   data::CompanyDatabaseName + QStringLiteral("-stamp")}));
}

namespace {

// The rows of Login each program writes, one a round: its own run of numbers.
constexpr qint64 OpenersFirstProgram = 100000;
constexpr qint64 OpenersOtherProgram = 200000;

// Opens and closes the company `rounds` times through the program's own opener, saving one
// row each time; how many rounds failed, with the first failure's words.
QString openersOpenAndClose(int rounds, qint64 firstRow)
{
    int failed = 0;
    QString first;
    for (int i = 0; i < rounds; ++i) {
        try {
            openCompany();
            db::Transaction save(CompanyDb());
            ExecuteOnCompany(QStringLiteral("INSERT INTO Login (LoginNo, UserID) VALUES (?, 1)"),
                             {firstRow + i});
            save.commit();
        } catch (const db::DbError &e) {
            if (failed++ == 0)
                first = e.description();
        }
        CloseCompanyDatabase();
    }
    return failed == 0 ? QStringLiteral("0") : QStringLiteral("%1: %2").arg(failed).arg(first);
}

} // namespace

// The other program, on the company handed to it: "loop N" opens and closes it N times at
// once with the first program; "hold" keeps the file to itself for 1.5 s.
TEST(OpenersOtherProgram, Run)
{
    if (!test::SelfProcess::openHandedCompany())
        GTEST_SKIP() << "run by the Openers tests of two programs";
    CloseCompanyDatabase();
    test::SelfProcess::say(QStringLiteral("ready"));
    const QStringList command = test::SelfProcess::listen().split(QLatin1Char(' '));
    if (command.first() == QLatin1String("loop")) {
        test::SelfProcess::say(QStringLiteral("failed"),
                               openersOpenAndClose(command.value(1).toInt(), OpenersOtherProgram));
    } else if (command.first() == QLatin1String("hold")) {
        // As a compaction holds it: the first write takes the file's lock, kept till the close.
        openCompany();
        CompanyDb().executeScript(
            QStringLiteral("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;"));
        test::SelfProcess::say(QStringLiteral("holding"));
        QThread::msleep(1500);
        CloseCompanyDatabase();
    }
    CloseAllDatabases();
}

// Two programs open and close one company at the same moment, again and again, each saving
// as it goes: every open of either succeeds, and every row either saved is in the file.
TEST_F(Openers, TwoProgramsOpenAndCloseOneCompanyAtOnce)
{
    const auto other = otherProgram();
    constexpr int rounds = 300;
    other->send(QStringLiteral("loop %1").arg(rounds));
    EXPECT_EQ(openersOpenAndClose(rounds, OpenersFirstProgram).toStdString(), "0");
    EXPECT_EQ(other->waitFor(QStringLiteral("failed")).toStdString(), "0");
    ASSERT_TRUE(other->finish());

    auto afresh = openCompanyFile(companyDatabaseFile());
    for (const qint64 first : {OpenersFirstProgram, OpenersOtherProgram})
        EXPECT_EQ(afresh
                      ->scalar(QStringLiteral("SELECT count(*) FROM Login WHERE LoginNo >= ? AND "
                                              "LoginNo < ?"),
                               {first, first + rounds})
                      .toInt(),
                  rounds)
            << first;
}

// A company another program holds to itself (as a compaction does) opens once that program
// lets it go, as every later step waits for it, instead of failing at once.
TEST_F(Openers, AnOpenWaitsForTheProgramHoldingTheFile)
{
    const auto other = otherProgram();
    other->send(QStringLiteral("hold"));
    other->waitFor(QStringLiteral("holding"));
    QElapsedTimer waited;
    waited.start();
    test::DialogScript dialogs;
    EXPECT_TRUE(OpenCompanyDatabase()) << dialogs.lastText().toStdString();
    EXPECT_GE(waited.elapsed(), 1000);
    EXPECT_EQ(CompanyDb().scalar(QStringLiteral("SELECT count(*) FROM Options")).toInt(), 1);
    ASSERT_TRUE(other->finish());
}

// A burst of saves beside a reader on an old state of the file grows the company's log; once
// the reader has ended, the next save cuts it back to at most 4 MiB.
TEST_F(Openers, TheLogIsCutBackOnceNoReaderHoldsIt)
{
    app.createCompany();
    const QString log = companyDatabaseFile() + QStringLiteral("-wal");
    constexpr qint64 limit = 4 * 1024 * 1024;
    const QString address(1000, QLatin1Char('x'));
    const auto save = [&](int id) {
        db::Transaction tx(CompanyDb());
        ExecuteOnCompany(
            QStringLiteral(
                "INSERT INTO Account (AccountID, AccountName, Address) VALUES (?, ?, ?)"),
            {id, QStringLiteral("Customer %1").arg(id), address});
        tx.commit();
    };
    auto reader = CompanyDb().openAnother();
    // Every company connection keeps its log to the limit when it starts over.
    for (db::Database *connection : {&CompanyDb(), reader.get()})
        EXPECT_EQ(connection->scalar(QStringLiteral("PRAGMA journal_size_limit")).toLongLong(),
                  limit);
    reader->execute(QStringLiteral("BEGIN"));
    reader->scalar(QStringLiteral("SELECT count(*) FROM Account"));
    for (int id = 1; id <= 3000; ++id)
        save(id);
    const qint64 beside = QFileInfo(log).size();
    EXPECT_GT(beside, limit);
    reader->execute(QStringLiteral("COMMIT"));
    reader.reset();

    // The save asks for the log to be copied into the file, beside it.
    save(3001);
    QElapsedTimer waited;
    waited.start();
    qint64 after = QFileInfo(log).size();
    while (after > limit && waited.elapsed() < 10000) {
        QThread::msleep(10);
        after = QFileInfo(log).size();
    }
    EXPECT_LE(after, limit) << "the log beside the reader: " << beside << " bytes";
}

namespace {

QString openersNote(const QString &)
{
    return QStringLiteral("The last sound copy is C:/copy.bkp.");
}

} // namespace

// A company file whose schema cannot be read because it is damaged is named damaged with the
// last sound copy, whatever page of the schema the damage is on and however the engine finds
// it; a first page that is no database keeps its words and names the copy too. Every page of a
// small company file is damaged in turn; a page the open does not read leaves it opening.
TEST_F(Openers, EveryDamagedSchemaIsNamedDamagedWithTheLastSoundCopy)
{
    app.createCompany(1);
    // Every page of the file in turn, whatever size the engine gave its pages.
    const qint64 pageSize = CompanyDb().scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    ASSERT_GT(pageSize, 0);
    CloseCompanyDatabase();
    const QString file = companyDatabaseFile();
    const QString damaged =
        QStringLiteral("The company file %1 is damaged: ").arg(QDir::toNativeSeparators(file));
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray sound = original.readAll();
    original.close();
    const auto write = [&](const QByteArray &bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };

    struct Case
    {
        QString what;
        std::function<void()> damage;
        bool firstPage = false;
    };
    std::vector<Case> cases = {
        {QStringLiteral("a table an index names is missing"),
         [&] {
             auto db = db::Database::open(file, platform::Settings::companyPassword());
             db->executeScript(QStringLiteral("PRAGMA writable_schema = ON; DELETE FROM "
                                              "sqlite_master WHERE type = 'table' AND name = "
                                              "'Voucher';"));
         }},
        {QStringLiteral("a statement of the schema does not parse"),
         [&] {
             auto db = db::Database::open(file, platform::Settings::companyPassword());
             db->executeScript(QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master "
                                              "SET sql = replace(sql, 'CREATE TABLE', 'CREATE "
                                              "TABLE Stat Stat') WHERE name = 'Options';"));
         }},
    };
    for (qint64 page = 0; page * pageSize < sound.size(); ++page)
        cases.push_back({QStringLiteral("a byte of page %1 changed").arg(page + 1),
                         [&, page] { write(openersFlipped(sound, page * pageSize + 904)); },
                         page == 0});

    int named = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        write(sound);
        c.damage();
        test::DialogScript dialogs;
        const bool opened = OpenCompanyDatabase(&openersNote);
        CloseCompanyDatabase();
        if (opened) {
            EXPECT_EQ(dialogs.count(), 0);
            continue;
        }
        ++named;
        ASSERT_EQ(dialogs.count(), 1);
        const QString text = dialogs.lastText();
        if (c.firstPage)
            EXPECT_TRUE(text.startsWith(QStringLiteral("Information Message No. : 3031\nThe "
                                                       "password is wrong or the file")))
                << text.toStdString();
        else
            EXPECT_TRUE(
                text.startsWith(QStringLiteral("Information Message No. : 3049\n") + damaged))
                << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral(" The last sound copy is C:/copy.bkp.")))
            << text.toStdString();
    }
    // The two schemas made wrong, the first page and the schema's own pages at least.
    EXPECT_GE(named, 4);
}

// Where the wait for a file another connection holds gives up, an open and a save say what
// happened and what to do, naming the file; the error box adds no call to a vendor.
TEST_F(Openers, AFileHeldPastTheWaitSaysSoAtTheOpenAndAtTheSave)
{
    const QString held = QDir(app.createCompany(1)).filePath(data::CompanyDatabaseName);
    const QString busy = QDir(app.createCompany(2)).filePath(data::CompanyDatabaseName);
    CloseCompanyDatabase();
    const QString password = platform::Settings::companyPassword();
    // One file held to itself by a connection (as a compaction holds it), the other written.
    auto holder = db::Database::open(held, password);
    holder->holdExclusively();
    holder->executeScript(QStringLiteral("BEGIN EXCLUSIVE; COMMIT;"));
    auto saver = openCompanyFile(busy);
    auto writer = db::Database::open(busy, password);
    writer->executeScript(QStringLiteral("BEGIN IMMEDIATE;"));

    const auto said = [](const std::function<void()> &step) {
        try {
            step();
        } catch (const db::DbError &e) {
            return QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
        }
        return QString();
    };
    QString opening;
    std::thread open([&] { opening = said([&] { openCompanyFile(held); }); });
    const QString saving = said([&] {
        db::Transaction save(*saver);
        saver->execute(QStringLiteral("INSERT INTO Login (LoginNo, UserID) VALUES (1, 1)"));
        save.commit();
    });
    open.join();
    writer->executeScript(QStringLiteral("ROLLBACK;"));

    const QString inUse = QStringLiteral(
        "3218 The company file %1 is in use elsewhere (another counter, Ombrel, a compaction or a "
        "copy under way) and was not free within 10 seconds. %2 Try again in a moment.");
    EXPECT_EQ(opening, inUse.arg(QDir::toNativeSeparators(held),
                                 QStringLiteral("The company was not opened.")));
    EXPECT_EQ(saving,
              inUse.arg(QDir::toNativeSeparators(busy), QStringLiteral("Nothing was saved.")));
    EXPECT_FALSE(ui::errorBoxText(3218, saving.mid(5)).contains(QLatin1String("vendor")));
    EXPECT_EQ(saver->scalar(QStringLiteral("SELECT count(*) FROM Login WHERE LoginNo = 1")).toInt(),
              0);

    // The same wait where this program's own save holds the file: told as this program's work,
    // never as work elsewhere.
    {
        db::Transaction own(*writer);
        writer->execute(QStringLiteral("INSERT INTO Login (LoginNo, UserID) VALUES (2, 1)"));
        EXPECT_EQ(said([&] {
                      db::Transaction save(*saver);
                      saver->execute(
                          QStringLiteral("INSERT INTO Login (LoginNo, UserID) VALUES (1, 1)"));
                      save.commit();
                  }),
                  QStringLiteral("3218 The company file %1 is busy with other work of this "
                                 "program (another window's save, a copy or its log under way) "
                                 "and was not free within 10 seconds. Nothing was saved. Try "
                                 "again in a moment.")
                      .arg(QDir::toNativeSeparators(busy)));
    }
}

// A page that cannot be read, met by a statement on any connection to the company (the
// program's own, or one opened beside it for a long read), is told as damage: the file, the
// engine's words, what became of the work (a read lists nothing, a save saves nothing) and the
// last sound copy.
TEST_F(Openers, DamageMetByAStatementIsToldOnEveryConnectionOfTheCompany)
{
    const QString folder = app.createCompany(1);
    CompanyDb().execute(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Listed')"));
    const qint64 pagesBefore = CompanyDb().scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    {
        db::Transaction save(CompanyDb());
        for (int id = 1; id <= 2000; ++id)
            CompanyDb().execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName, "
                                               "Remarks) VALUES (?, ?, ?)"),
                                {id, QStringLiteral("Customer %1").arg(id), QString(200, 'x')});
        save.commit();
    }
    const qint64 pageSize = CompanyDb().scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    const qint64 pagesAfter = CompanyDb().scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    CloseCompanyDatabase();
    const QString file = companyDatabaseFile();
    // Yesterday's copy, as the day's copy leaves it.
    const QString copy = QDir(dailyBackupRoot())
                             .filePath(QStringLiteral("Listed_%1/Mon/Listed_%1_03-06.bkp")
                                           .arg(QFileInfo(folder).fileName()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).absolutePath()));
    ASSERT_TRUE(QFile::copy(file, copy));
    {
        // Pages of the customers: a run of those their rows added to the file, about its middle
        // (their long remarks fill most of them; the indexes of their fields and the list of
        // their changes take a few, which a run of eight cannot all be).
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GT(pagesAfter - pagesBefore, 50);
        const qint64 middle = pagesBefore + (pagesAfter - pagesBefore) / 2;
        for (qint64 page = middle - 4; page < middle + 4; ++page) {
            f.seek(page * pageSize + pageSize / 2);
            const char byte = f.peek(1).at(0);
            f.write(QByteArray(1, char(~byte)));
        }
    }
    const QString damaged =
        QStringLiteral("The company file %1 is damaged: ").arg(QDir::toNativeSeparators(file));
    const QString note =
        QStringLiteral("The last sound copy is %1.").arg(QDir::toNativeSeparators(copy));

    const struct
    {
        const char *what;
        std::function<void()> step;
        const char *outcome;
    } cases[] = {
        {"a search", [] { CompanyDb().query(QStringLiteral("SELECT * FROM Account")); },
         "Nothing was listed."},
        {"a save that reads first",
         [] {
             db::Transaction save(CompanyDb());
             CompanyDb().scalar(QStringLiteral("SELECT max(length(Remarks)) FROM Account"));
             CompanyDb().execute(
                 QStringLiteral("INSERT INTO Login (LoginNo, UserID) VALUES (1, 1)"));
             save.commit();
         },
         "Nothing was saved."},
        {"a connection opened beside it",
         [] { CompanyDb().openAnother()->query(QStringLiteral("SELECT * FROM Account")); },
         "Nothing was listed."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        openCompany();
        try {
            c.step();
            ADD_FAILURE() << "the damaged page was read";
        } catch (const CompanyFileDamaged &e) {
            EXPECT_EQ(e.number(), db::err::CorruptDatabase);
            EXPECT_TRUE(e.description().startsWith(damaged)) << e.description().toStdString();
            EXPECT_TRUE(e.description().endsWith(
                QStringLiteral(". %1 %2").arg(QLatin1String(c.outcome), note)))
                << e.description().toStdString();
        }
        EXPECT_EQ(CompanyDb()
                      .scalar(QStringLiteral("SELECT count(*) FROM Login WHERE LoginNo = "
                                             "1"))
                      .toInt(),
                  0);
        CloseCompanyDatabase();
    }
}

// The last page of a long value's chain damaged: the cipher refuses it, and the engine, reading
// on, says only its bare "SQL logic error": that is told as damage too.
TEST_F(Openers, APageTheCipherRefusesIsToldAsDamageWhereTheEngineGivesNoWords)
{
    app.createCompany(1);
    CompanyDb().execute(
        QStringLiteral("INSERT INTO Company (CompanyName, City) VALUES ('Listed', 'Pune')"));
    const qint64 pageSize = CompanyDb().scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    // What the shop deals in, typed at length: a chain of pages at the end of the file.
    CompanyDb().execute(QStringLiteral("UPDATE Company SET DealsIn = ?"),
                        {QString(5400, QLatin1Char('d'))});
    CloseCompanyDatabase();
    const QString file = companyDatabaseFile();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 at = f.size() - pageSize / 2;
        f.seek(at);
        const char byte = f.peek(1).at(0);
        f.write(QByteArray(1, char(~byte)));
    }
    try {
        loadCompanyRecord(*openCompanyFile(file));
        ADD_FAILURE() << "the damaged page was read";
    } catch (const CompanyFileDamaged &e) {
        EXPECT_EQ(e.description(), QStringLiteral("The company file %1 is damaged: a page of it "
                                                  "cannot be read. Nothing was listed.")
                                       .arg(QDir::toNativeSeparators(file)));
    }
}
