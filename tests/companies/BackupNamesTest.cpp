/*
 * Builds backup names, then takes companies through backup, restore, compaction and the daily
 * copy, reading the stored company name back. A backup's name joins the cleaned company name, a
 * key taken from the company's folder, and the date and minute; the key separates companies whose
 * cleaned names agree. Cleaning and cutting apply to file names alone, so CompanyName in the
 * database must come through unchanged. A restore is told the kind of backup, which can be read
 * from the end of the file name.
 */
#include "CompaniesFixture.h"

#include "companies/CompanyCreation.h"
#include "companies/DailyBackup.h"
#include "companies/DataFiles.h"
#include "companies/HuffmanCoder.h"

#include <QDateTime>
#include <QFileInfo>

// The names of backups and day's copies: what tells companies apart, what fits the file
// system, and what a restore and the engine read back.
using BackupNames = CompaniesTest;

TEST_F(BackupNames, BackupFileNamesFollowTheCompanyAndTheClock)
{
    const QString folder = QStringLiteral("/backups");
    // Ampersands, brackets and control characters are dropped without a replacement, while spaces
    // and dots stay. The time is written as day, month, two-digit year, then hour and minute, with
    // leading zeros: 3 November 2024 at 9:05 becomes 031124_0905. A name made up of dropped
    // characters leaves nothing before the first underscore, and is still accepted.
    const struct
    {
        QString company;
        QDateTime when;
        QString name;
    } cases[] = {
        {QStringLiteral("A&B Wash (Main)"), QDateTime(QDate(2025, 1, 12), QTime(14, 37)),
         QStringLiteral("AB Wash Main_Data 3_120125_1437bk.bkp")},
        {QStringLiteral("Star Wash Pvt. Ltd."), QDateTime(QDate(2024, 11, 3), QTime(9, 5)),
         QStringLiteral("Star Wash Pvt. Ltd._Data 3_031124_0905bk.bkp")},
        {QStringLiteral("&&()"), QDateTime(QDate(2024, 1, 1), QTime(0, 0)),
         QStringLiteral("_Data 3_010124_0000bk.bkp")},
        {QStringLiteral("Tab\tNew\nLine\r\x7f"), QDateTime(QDate(2024, 1, 1), QTime(0, 0)),
         QStringLiteral("TabNewLine_Data 3_010124_0000bk.bkp")},
        {QStringLiteral("Nul") + QChar(0) + QStringLiteral("After"),
         QDateTime(QDate(2024, 1, 1), QTime(0, 0)),
         QStringLiteral("NulAfter_Data 3_010124_0000bk.bkp")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(companies::backupFileName(folder, c.company, QStringLiteral("Data 3"), c.when),
                  folder + QLatin1Char('/') + c.name);

    // Long names are cut in bytes at a character's end, leaving room for the engine's side
    // files; a letter keeps its vowel sign.
    const QDateTime when(QDate(2025, 1, 12), QTime(14, 37));
    // The tail takes 26 bytes, which leaves 221 of the 247 for the company. That holds 221 Ws, 73
    // letters of 3 bytes (219), 36 pairs of letter and vowel sign at 6 bytes (216), or 55 emoji at
    // 4 bytes (220). After the 36 pairs 5 bytes are free: another letter would fit, but not with
    // its sign, so it is left out.
    const QString tail = QStringLiteral("_Data 12_120125_1437bk.bkp");
    const struct
    {
        QString company;
        QString kept;
    } longNames[] = {
        {QString(300, QLatin1Char('W')), QString(247 - tail.size(), QLatin1Char('W'))},
        {QString(120, QChar(0x0915)), QString((247 - tail.size()) / 3, QChar(0x0915))},
        {QStringLiteral("\u0915\u093F").repeated(60),
         QStringLiteral("\u0915\u093F").repeated((247 - tail.size()) / 6)},
        {QStringLiteral("\U0001F600").repeated(70),
         QStringLiteral("\U0001F600").repeated((247 - tail.size()) / 4)},
    };
    for (const auto &c : longNames) {
        const QString name =
            QFileInfo(companies::backupFileName(folder, c.company, QStringLiteral("Data 12"), when))
                .fileName();
        EXPECT_EQ(name, c.kept + tail);
        EXPECT_LE(name.toUtf8().size(), 247);
    }

    // Letter case does not matter. A plain backup needs just the ending "bkp", even without a dot,
    // while a compressed one needs ".bk" with the dot; that is why "xbk" and "x.kbk" below are
    // neither.
    for (const char *plain : {"x_bk.bkp", "X_BK.BKP", "abkp"})
        EXPECT_EQ(companies::backupKindOf(QString::fromLatin1(plain)),
                  companies::BackupKind::Plain);
    for (const char *packed : {"x.bk", "X.BK"})
        EXPECT_EQ(companies::backupKindOf(QString::fromLatin1(packed)),
                  companies::BackupKind::Compressed);
    for (const char *other : {"x.kbk", "x.mbk", "x.ebk", "x.ebm", "xbk"})
        EXPECT_EQ(companies::backupKindOf(QString::fromLatin1(other)), companies::BackupKind::None);
}

TEST_F(BackupNames, NamesInAnyScriptAndOfAnyLengthAreCreatedBackedUpRestoredAndCompacted)
{
    const QString root = app.path(QStringLiteral("दुकान 数据"));
    const QString backups = app.path(QStringLiteral("बैकअप"));
    ASSERT_TRUE(QDir().mkpath(root));
    ASSERT_TRUE(QDir().mkpath(backups));
    const QString name = QStringLiteral("Café Wash");
    companies::CompanyFields fields;
    fields.CompanyName = name;
    fields.StartDate = QDate(2024, 4, 1);
    fields.EndDate = QDate(2025, 3, 31);
    const companies::CreatedCompany created =
        companies::createCompany(fields, root, QStringLiteral("1"), QStringLiteral("1"));
    ASSERT_TRUE(created.folder.startsWith(root));

    // A name of 224 bytes: cut so that the backup's name fits.
    const QDateTime when(QDate(2025, 1, 12), QTime(14, 37));
    const QString key = QFileInfo(created.folder).fileName();
    // The letter takes 2 bytes in UTF-8, so 112 of them make the 224 bytes, though a count of
    // characters would find the name short.
    const QString longest =
        companies::backupFileName(backups, QString(112, QChar(0xE4)), key, when);
    companies::backupCompanyDatabase(created.folder, longest);
    const QString plain = companies::backupFileName(backups, name, key, when);
    companies::backupCompanyDatabase(created.folder, plain);
    // Exactly two files also means that the backups left no visible side files behind. The plain
    // one sorts first, as C comes before the accented letter.
    EXPECT_EQ(QDir(backups).entryList(QDir::Files, QDir::Name),
              QStringList({QFileInfo(plain).fileName(), QFileInfo(longest).fileName()}));

    test::DialogScript dialogs;
    companies::clsHuffman coder;
    const QString packed = QDir(backups).filePath(QStringLiteral("कैफ़े 数据.bk"));
    // Packs the plain backup under a name ending in ".bk", so the loop below takes both restore
    // paths with the same company, and backupKindOf() picks the path from the name.
    coder.EncodeFile(plain, packed);
    for (const QString &file : {plain, packed}) {
        const companies::RestoredCompany restored =
            companies::RestoreBackupFile(file, root, companies::backupKindOf(file), coder);
        EXPECT_TRUE(restored.registered);
        auto copy = db::Database::open(QDir(restored.folder).filePath(data::CompanyDatabaseName),
                                       password());
        EXPECT_EQ(copy->scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(), name);
    }

    const QString database = QDir(created.folder).filePath(data::CompanyDatabaseName);
    // Compacts the file under its own path; it is opened again afterwards to show that it can
    // still be read with the same password.
    companies::CompactRepairAccessDB(database, password());
    auto compacted = db::Database::open(database, password());
    EXPECT_EQ(compacted->scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(),
              name);
}

// Two companies of one name (one a year), and names that clean to one text, backed up into
// one folder in the same minute: a file each, each restoring its own company; the same
// company twice in the minute, one file.
TEST_F(BackupNames, BackupsOfCompaniesOfOneNameInOneMinuteStayApart)
{
    // The first two differ in folder and year alone. The last two both clean to "AB", so their
    // backups become "AB_Data 3_120125_1437bk.bkp" and "AB_Data 4_120125_1437bk.bkp", apart by the
    // key.
    const struct
    {
        QString folder;
        QString name;
        QDate start;
    } shops[] = {
        {QStringLiteral("Data 1"), QStringLiteral("Star Wash"), QDate(2023, 4, 1)},
        {QStringLiteral("Data 2"), QStringLiteral("Star Wash"), QDate(2024, 4, 1)},
        {QStringLiteral("Data 3"), QStringLiteral("A&B"), QDate(2024, 4, 1)},
        {QStringLiteral("Data 4"), QStringLiteral("AB"), QDate(2024, 4, 1)},
    };
    const QString backups = app.path(QStringLiteral("Backups"));
    ASSERT_TRUE(QDir().mkpath(backups));
    const QDateTime when(QDate(2025, 1, 12), QTime(14, 37));
    QStringList files;
    for (const auto &shop : shops) {
        const QString folder = app.path(shop.folder);
        makeCompany(folder, shop.name, shop.start);
        files << companies::backupFileName(backups, shop.name, shop.folder, when);
        companies::backupCompanyDatabase(folder, files.last());
    }
    // Once more, the same minute: the file is replaced, not joined by another.
    companies::backupCompanyDatabase(app.path(QStringLiteral("Data 1")),
                                     companies::backupFileName(backups, QStringLiteral("Star Wash"),
                                                               QStringLiteral("Data 1"), when));
    // Five backups were taken, but the fifth has the same name, key and minute as the first.
    EXPECT_EQ(QDir(backups).entryList(QDir::Files).size(), 4);

    test::DialogScript dialogs;
    companies::clsHuffman coder;
    const QString root = app.path(QStringLiteral("Restored"));
    ASSERT_TRUE(QDir().mkpath(root));
    // The files were added in the order of shops, so one index serves both. The name tells "A&B"
    // from "AB", and the start date tells the two Star Wash companies apart.
    for (int i = 0; i < 4; ++i) {
        const companies::RestoredCompany restored =
            companies::RestoreBackupFile(files[i], root, companies::BackupKind::Plain, coder);
        auto copy = db::Database::open(QDir(restored.folder).filePath(data::CompanyDatabaseName),
                                       password());
        EXPECT_EQ(copy->scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(),
                  shops[i].name);
        EXPECT_EQ(copy->scalar(QStringLiteral("SELECT StartDate FROM FinancialYear")).toDate(),
                  shops[i].start);
    }
}

// Names as long as the creation box takes, in any script, or carrying control characters
// from a file: backed up, restored and copied daily, the stored name as it was.
TEST_F(BackupNames, LongNamesAndControlCharactersBackUpRestoreAndTakeTheDaysCopy)
{
    // In UTF-8 the second name takes 360 bytes, more than the first, although it has fewer
    // characters. The third holds a NUL in the middle, so code that stops at a NUL would bring
    // back just "Star".
    const QString names[] = {
        QString(255, QLatin1Char('W')),
        QString(120, QChar(0x0915)),
        QStringLiteral("Star") + QChar(0) + QStringLiteral("Wash\tPune\nEast"),
    };
    const QString backups = app.path(QStringLiteral("Backups"));
    const QString dailyRoot = app.path(QStringLiteral("Backup"));
    const QString root = app.path(QStringLiteral("Restored"));
    ASSERT_TRUE(QDir().mkpath(backups));
    ASSERT_TRUE(QDir().mkpath(root));
    test::DialogScript dialogs;
    companies::clsHuffman coder;
    int n = 0;
    for (const QString &name : names) {
        const QString key = QStringLiteral("Data %1").arg(++n);
        const QString folder = app.path(key);
        makeCompany(folder, name, QDate(2024, 4, 1));
        // The real clock does no harm here: the keys Data 1 to Data 3 keep the names apart even
        // within one minute.
        const QString file =
            companies::backupFileName(backups, name, key, QDateTime::currentDateTime());
        companies::backupCompanyDatabase(folder, file);
        ASSERT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
        const companies::RestoredCompany restored =
            companies::RestoreBackupFile(file, root, companies::BackupKind::Plain, coder);
        auto copy = db::Database::open(QDir(restored.folder).filePath(data::CompanyDatabaseName),
                                       password());
        EXPECT_EQ(copy->scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(), name);
        // The daily copies of the three companies go under one root, so the lookup below must find
        // this company's copy by its key and not simply the latest one there.
        const companies::DailyBackupResult daily = companies::runDailyBackup(
            name, folder, dailyRoot, QDate(2025, 1, 13), [] { return false; });
        EXPECT_EQ(daily.kind, companies::DailyBackupResult::Kind::Taken)
            << daily.description.toStdString();
        // Read back by the engine as the company's last sound copy.
        EXPECT_EQ(companies::lastDailyBackup(dailyRoot, key), daily.file);
        // The limit of 255 bytes holds for a single folder or file name, not for the whole path,
        // so the parts are measured one by one. The path is taken relative to the root to leave
        // out folders that the daily backup did not name.
        for (const QString &part : QDir(dailyRoot).relativeFilePath(daily.file).split('/')) {
            EXPECT_LE(part.toUtf8().size(), 255);
            for (const QChar c : part)
                EXPECT_NE(c.category(), QChar::Other_Control);
        }
        // The company's own database is read last, to show that neither the backup nor the daily
        // copy wrote a cleaned or shortened name back into it.
        auto ownFile =
            db::Database::open(QDir(folder).filePath(data::CompanyDatabaseName), password());
        EXPECT_EQ(ownFile->scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(),
                  name);
    }
}
