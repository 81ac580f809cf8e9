#include "gstreturns/HandOver.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/SoundCopies.h"
#include "support/DialogScript.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace gstreturns;

namespace {

class HandOver : public ::testing::Test
{
protected:
    void handOver(const QVariant &folder)
    {
        ASSERT_TRUE(data::OpenCompanyListDatabase());
        data::CompanyListDb().execute(QStringLiteral("INSERT INTO Printing4 (m1) VALUES (?)"),
                                      {folder});
    }
    static void list(const QString &folder)
    {
        ASSERT_TRUE(data::OpenCompanyListDatabase());
        data::CompanyListDb().execute(
            QStringLiteral("INSERT INTO Company (CompanyName, Path) VALUES ('Listed', ?)"),
            {folder});
    }
    int rowsLeft()
    {
        return data::CompanyListDb()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Printing4"))
            .toInt();
    }
    test::TestApp app;
};

} // namespace

TEST_F(HandOver, OpensTheHandedOverCompanyOnceAndTitlesTheWindow)
{
    const QString folder = app.createCompany();
    data::CompanyDb().execute(QStringLiteral("INSERT INTO Company (CompanyName) VALUES (?)"),
                              {QStringLiteral("Śrī Dhobi \"Ghat\" 100%")});
    data::CloseCompanyDatabase();
    data::DataPath.clear();
    list(folder + QLatin1Char('/')); // the list's spelling of the same folder
    handOver(folder);
    handOver(QStringLiteral("/elsewhere")); // only the first row counts

    const StartUpResult r = takeHandOver();
    EXPECT_TRUE(r.opened);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(r.title, QStringLiteral("Company = Śrī Dhobi \"Ghat\" 100% @ ") +
                           QDir::toNativeSeparators(folder));
    EXPECT_EQ(data::DataPath, folder);
    EXPECT_TRUE(data::isCompanyDatabaseOpen());
    EXPECT_EQ(rowsLeft(), 0);

    // Started again by itself: nothing is handed over any more.
    const StartUpResult again = takeHandOver();
    EXPECT_FALSE(again.opened);
    EXPECT_EQ(again.message, DatabasePathNotFound);
}

TEST_F(HandOver, NoUsableFolderOpensNothing)
{
    // A readable company file outside the company list is not opened either.
    const QString unlisted = app.createCompany(7);
    data::CloseCompanyDatabase();
    data::DataPath.clear();
    const QVariant folders[] = {QVariant(), QString(), app.path(QStringLiteral("Data 9")),
                                unlisted};
    for (const QVariant &f : folders) {
        handOver(f);
        const StartUpResult r = takeHandOver();
        EXPECT_FALSE(r.opened);
        EXPECT_EQ(r.message,
                  QStringLiteral("Database Path is not found. Run this exe file from ERP "
                                 "software itself. "));
        EXPECT_TRUE(data::DataPath.isEmpty());
        EXPECT_EQ(rowsLeft(), 0);
    }
}

TEST_F(HandOver, ACompanyWithoutANameKeepsTheTitlesShape)
{
    const QString folder = app.createCompany();
    data::CompanyDb().execute(QStringLiteral("DELETE FROM Company"));
    data::CompanyDb().execute(QStringLiteral("INSERT INTO Company (CompanyName) VALUES (NULL)"));
    list(folder);
    handOver(folder);
    EXPECT_EQ(takeHandOver().title,
              QStringLiteral("Company =  @ ") + QDir::toNativeSeparators(folder));
    data::CompanyDb().execute(QStringLiteral("DELETE FROM Company"));
    EXPECT_EQ(companyTitle(), QString());
}

// A handed company whose file the engine cannot read is named damaged, in the engine's words,
// and nothing is opened.
TEST_F(HandOver, ADamagedCompanyFileIsNamedAndNotOpened)
{
    const QString folder = app.createCompany();
    data::CompanyDb().execute(
        QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Listed')"));
    const QString file = QDir(folder).filePath(data::CompanyDatabaseName);
    // Lorvane's day's copy of the company, taken while it was sound, in the Backup folder of the
    // application folder both programs stand in.
    data::CloseCompanyDatabase();
    const QString copy = QDir(data::dailyBackupRoot())
                             .filePath(QStringLiteral("Listed_%1/Mon/Listed_%1_03-06.bkp")
                                           .arg(QFileInfo(folder).fileName()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).absolutePath()));
    ASSERT_TRUE(QFile::copy(file, copy));
    data::openCompanyFile(file)->executeScript(
        QStringLiteral("PRAGMA writable_schema = ON; DELETE FROM sqlite_master WHERE type = "
                       "'table' AND name = 'Voucher';"));
    data::DataPath.clear();
    list(folder);
    handOver(folder);
    test::DialogScript dialogs;
    const StartUpResult r = takeHandOver();
    EXPECT_FALSE(r.opened);
    EXPECT_TRUE(data::DataPath.isEmpty());
    ASSERT_EQ(dialogs.count(), 1);
    // The engine names the first index it finds on the table lost.
    using E = QRegularExpression;
    const E expected(E::anchoredPattern(
        E::escape(QStringLiteral("Information Message No. : 3049\nThe company file ") +
                  QDir::toNativeSeparators(QDir(folder).filePath(data::CompanyDatabaseName)) +
                  QStringLiteral(" is damaged: malformed database schema (")) +
        QStringLiteral("ix_Voucher_\\w+") +
        E::escape(QStringLiteral(") - no such table: main.Voucher. The company was not opened. "
                                 "The last sound copy is ") +
                  QDir::toNativeSeparators(copy) + QLatin1Char('.'))));
    EXPECT_TRUE(expected.match(dialogs.lastText()).hasMatch()) << dialogs.lastText().toStdString();
}

// A company file the upgrade has not seen yet (here it lacks an index the returns read) is
// not opened: the clerk is told to open it in Lorvane first.
TEST_F(HandOver, ACompanyFileNotUpgradedIsNotOpened)
{
    const QString folder = app.createCompany();
    data::CompanyDb().execute(QStringLiteral("DROP INDEX ix_Voucher_Booklet_EntryDate"));
    data::CloseCompanyDatabase();
    data::DataPath.clear();
    list(folder);
    handOver(folder);
    const StartUpResult r = takeHandOver();
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.message,
              QStringLiteral("Open this company in Lorvane once, then start Ombrel from there."));
    EXPECT_TRUE(data::DataPath.isEmpty());
    EXPECT_FALSE(data::isCompanyDatabaseOpen());
}
