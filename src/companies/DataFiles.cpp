#include "companies/DataFiles.h"

#include "companies/DailyBackup.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/SoundCopies.h"
#include "data/TextHelpers.h"
#include "platform/core/AppFolder.h"
#include "platform/core/FileOps.h"
#include "platform/core/Settings.h"
#include "platform/db/KeptLogs.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>

#include <algorithm>

#include <sqlite3.h>

namespace companies {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString reportOpening(const QString &report)
{
    QStringList lines;
    for (const QString &line : report.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
        if (lines.size() == 3)
            break;
    }
    return lines.join(QStringLiteral("; "));
}

namespace {

const QString CompactionLeftFile =
    QStringLiteral("It was not compacted: the file was left as it was.");

void compactLockedCompanyFile(const QString &databaseFile, const QString &password)
{
    const QFileInfo info(databaseFile);
    if (!info.isFile())
        throw db::DbError(db::err::FileNotFound,
                          QStringLiteral("Could not find file '%1'.").arg(native(databaseFile)));

    // The open company's file gone from the path: the path holds another file now.
    if (data::companyFileHasMoved(databaseFile))
        throw db::FileMoved(databaseFile);
    // Nothing of ours may hold the file while it is compacted: not a daily copy under way.
    cancelDailyBackup();
    data::CloseCompanyDatabase();
    // A file found damaged before any work is left as it was.
    const auto untouched = [&](const data::CompanyFileDamaged &e) {
        return e.withOutcome(CompactionLeftFile);
    };
    std::shared_ptr<db::Database> database;
    try {
        database = data::openCompanyFile(databaseFile, password);
    } catch (const data::CompanyFileDamaged &e) {
        throw untouched(e);
    } catch (const db::LogOfAnotherFile &e) {
        throw e.withOutcome(CompactionLeftFile);
    }
    // The first write takes the file's exclusive lock and keeps it until the connection
    // closes. Another program that has read the file holds a shared lock, so ours is refused
    // at once instead of waiting.
    database->holdExclusively();
    sqlite3_busy_timeout(database->handle(), 0);
    try {
        database->executeScript(QStringLiteral("BEGIN EXCLUSIVE; COMMIT;"));
    } catch (const db::DbError &) {
        throw db::DbError(db::err::Locked,
                          QStringLiteral("The company file '%1' is in use by another program. %2")
                              .arg(native(databaseFile), CompactionLeftFile));
    }
    // A copy left by an earlier compaction that was cut short: with the file locked, no
    // compaction can be writing it now.
    const QString leftover = info.dir().filePath(QStringLiteral("tmp") + info.fileName());
    if (QFileInfo::exists(leftover))
        platform::removeDatabaseFile(leftover);

    // Compacted in place, as one transaction: on failure the file stays as it was, and a
    // program that opened the file earlier keeps working on the same file afterwards.
    const auto damaged = [&](const QString &why) {
        throw untouched(data::companyFileDamaged(databaseFile, why));
    };
    try {
        database->vacuum();
    } catch (const db::DbError &e) {
        if (e.number() != db::err::CorruptDatabase)
            throw;
        QString report;
        try {
            report = database->integrityCheck();
        } catch (const db::DbError &) {
        }
        const auto *told = dynamic_cast<const db::DamagedDatabase *>(&e);
        damaged(report.isEmpty() || report == QLatin1String("ok")
                    ? (told ? told->reason() : e.description())
                    : reportOpening(report));
    }
    // The compacted file's pages go from the log into the file as an epoch of the log (a new
    // token first), so that no copy taken before the compaction ever takes a log written after.
    database->emptyLog(true);
    const QString result = database->integrityCheck();
    if (result != QLatin1String("ok"))
        throw data::companyFileDamaged(databaseFile, reportOpening(result));
}

} // namespace

void CompactRepairAccessDB(const QString &databaseFile, const QString &password)
{
    const QString folder = QFileInfo(databaseFile).absolutePath();
    try {
        compactLockedCompanyFile(databaseFile, password);
    } catch (const db::FileInUse &e) {
        // Another program held the file past the wait: the compaction did nothing.
        throw e.withOutcome(CompactionLeftFile + QStringLiteral(" Try again in a moment."));
    } catch (const data::CompanyFileDamaged &e) {
        throw e.withLastSoundCopy();
    } catch (const db::DbError &e) {
        // A first page that is no database (the program's own key is the company's).
        if (e.number() != db::err::NotValidPassword)
            throw;
        throw db::DbError(e.number(), data::withLastSoundCopy(e.description(), folder));
    }
}

void BringBackKeptLog(const QString &databaseFile, const QString &keptLog, const QString &password,
                      const LongWorkRunner &runLong)
{
    // The open company's file gone from the path: the path holds another file now.
    if (data::companyFileHasMoved(databaseFile))
        throw db::FileMoved(databaseFile);
    cancelDailyBackup();
    data::CloseCompanyDatabase();
    const auto work = [&](platform::Progress *progress) {
        db::logpath::bringBackKeptLog(databaseFile, keptLog, password, progress);
    };
    if (runLong)
        runLong(work);
    else
        work(nullptr);
}

namespace {

// `namePart` followed by `rest`, control characters left out and the name part cut so that
// the whole stays within `limitBytes`.
QString fittedFileName(const QString &namePart, const QString &rest, int limitBytes)
{
    const QString tail = platform::fileNamePart(rest, limitBytes);
    return platform::fileNamePart(namePart, limitBytes - int(tail.toUtf8().size())) + tail;
}

} // namespace

QString backupFileName(const QString &folder, const QString &companyName, const QString &companyKey,
                       const QDateTime &when)
{
    const QString rest = QLatin1Char('_') + companyKey + QLatin1Char('_') +
                         when.toString(QStringLiteral("ddMMyy")) + QLatin1Char('_') +
                         when.toString(QStringLiteral("hhmm")) + QStringLiteral("bk.bkp");
    return QDir(folder).filePath(fittedFileName(data::StripAllSpecials(companyName), rest,
                                                platform::DatabaseNameLimitBytes));
}

void backupCompanyDatabase(const QString &sourceFolder, const QString &backupFile,
                           const std::function<bool()> &cancelled)
{
    const QString source = QDir(sourceFolder).filePath(data::CompanyDatabaseName);
    if (!QFileInfo(source).isFile())
        throw db::DbError(platform::fileerr::FileNotFound,
                          QStringLiteral("File not found: '%1'").arg(native(source)));
    const QFileInfo target(backupFile);
    if (!target.dir().exists())
        throw db::DbError(
            platform::fileerr::PathNotFound,
            QStringLiteral("Path not found: '%1'").arg(native(target.absolutePath())));

    const QString password = platform::Settings::companyPassword();
    const QString temp = platform::unusedFileName(target.absolutePath());
    try {
        // A connection of our own reads one consistent state, even while the company is open
        // and saving. Never of a file put at the path while a program holds the company's own.
        std::shared_ptr<db::Database> database;
        try {
            database = data::openCompanyFile(source);
        } catch (const db::LogOfAnotherFile &e) {
            throw e.withOutcome(QStringLiteral("No copy was written."));
        }
        try {
            database->copyPagesTo(temp, cancelled);
        } catch (const db::DbError &e) {
            if (e.number() == db::err::CorruptDatabase)
                throw data::companyFileDamaged(source,
                                               QStringLiteral("a page of it cannot be read"));
            throw;
        }
        QString result = db::Database::openForReading(temp, password)->quickCheck();
        if (result != QLatin1String("ok")) {
            // The copy holds the file's own pages: the file is asked the same.
            const QString own = database->quickCheck();
            if (own != QLatin1String("ok"))
                throw data::companyFileDamaged(source, own);
            throw db::DbError(db::err::CorruptDatabase,
                              QStringLiteral("The backup copy is damaged: %1").arg(result));
        }
        database.reset();
        platform::replaceFile(temp, backupFile);
    } catch (...) {
        platform::removeDatabaseFile(temp);
        throw;
    }
}

namespace {

// The engine opens a file by its whole path, at most 512 bytes on some systems, with room
// for its side files' endings; it reads the day's copies back (data::isSoundCopy).
constexpr int EnginePathLimitBytes = 512 - 8;

// The bytes the company's name may take in each name of a day's copy's path, which holds it
// twice: in its company's folder and in its own.
int dailyNameRoom(const QString &backupRoot, const QString &companyKey)
{
    const int fixed =
        int(QFileInfo(backupRoot).absoluteFilePath().toUtf8().size() +
            QStringLiteral("/_/Mon/__dd-MM.bkp").size() + 2 * companyKey.toUtf8().size());
    return std::max(0, (EnginePathLimitBytes - fixed) / 2);
}

// The company's name without `removed` and control characters, cut to its room in the path,
// followed by `rest`; the name cut further so that the whole stays within `limitBytes`.
QString dailyBackupName(QString name, const QString &removed, const QString &backupRoot,
                        const QString &companyKey, const QString &rest, int limitBytes)
{
    for (const QChar c : removed)
        name.remove(c);
    name = platform::fileNamePart(name, platform::NameLimitBytes).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Company");
    return fittedFileName(platform::fileNamePart(name, dailyNameRoom(backupRoot, companyKey)), rest,
                          limitBytes);
}

// What the folder's name leaves out; the file's name leaves out these and more.
const QString DailyFolderRemoved = QStringLiteral("/\\',.:*?\"<>|");
const QString DailyFileRemoved = DailyFolderRemoved + QStringLiteral("`~!#&[]");

QString dailyWeekdayFolder(const QString &backupRoot, const QString &companyName,
                           const QString &companyKey, const QDate &day)
{
    const QString company =
        dailyBackupName(companyName, DailyFolderRemoved, backupRoot, companyKey,
                        QLatin1Char('_') + companyKey, platform::NameLimitBytes);
    // The weekday's name in English whatever the computer's language, so a folder is found
    // again after the language changes.
    return QDir(QDir(backupRoot).filePath(company))
        .filePath(QLocale::c().toString(day, QStringLiteral("ddd")));
}

// The temporary files our copies write (see platform::unusedFileName) with the engine's side
// files; a copy killed part-way leaves them behind.
const QString LeftoverPrefix = QString::fromLatin1(data::UnfinishedCopyPrefix);

void removeLeftoverCopies(const QString &companyFolder)
{
    const QFileInfoList weekdays =
        QDir(companyFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &weekday : weekdays)
        for (const QFileInfo &f : QDir(weekday.absoluteFilePath())
                                      .entryInfoList({LeftoverPrefix + QLatin1Char('*')},
                                                     QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(f.absoluteFilePath());
}

} // namespace

QString dailyBackupFile(const QString &backupRoot, const QString &companyName,
                        const QString &companyKey, const QDate &day)
{
    const QString file =
        dailyBackupName(companyName, DailyFileRemoved, backupRoot, companyKey,
                        QLatin1Char('_') + companyKey + QLatin1Char('_') +
                            day.toString(QStringLiteral("dd-MM")) + QStringLiteral(".bkp"),
                        platform::DatabaseNameLimitBytes);
    return QDir(dailyWeekdayFolder(backupRoot, companyName, companyKey, day)).filePath(file);
}

QString takeDailyBackup(const QString &sourceFolder, const QString &backupRoot,
                        const QString &companyName, const QString &companyKey, const QDate &day,
                        const std::function<bool()> &cancelled, bool *heldElsewhere)
{
    if (heldElsewhere)
        *heldElsewhere = false;
    const QString file = dailyBackupFile(backupRoot, companyName, companyKey, day);
    const QString folder = QFileInfo(file).absolutePath();
    const QString companyFolder = QFileInfo(folder).absolutePath();
    if (!QDir().mkpath(folder))
        throw db::DbError(platform::fileerr::PathNotFound,
                          QStringLiteral("Path not found: '%1'").arg(native(folder)));
    // Held while we work; freed at once if this program dies, so a lock is never left over.
    QLockFile lock(QDir(companyFolder).filePath(QStringLiteral("~lorvane.lock")));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        // Another program is copying this company now.
        if (heldElsewhere)
            *heldElsewhere = true;
        return QString();
    }
    removeLeftoverCopies(companyFolder);
    if (QFileInfo::exists(file))
        return QString();
    backupCompanyDatabase(sourceFolder, file, cancelled);
    // The weekday keeps only its latest copy.
    const QFileInfoList older =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &f : older)
        if (f.absoluteFilePath() != QFileInfo(file).absoluteFilePath())
            QFile::remove(f.absoluteFilePath());
    return file;
}

QString lastDailyBackup(const QString &backupRoot, const QString &companyKey, QDateTime *written)
{
    QFileInfoList copies;
    data::dailyCopiesOfCompany(backupRoot, companyKey, copies);
    const QFileInfo newest = data::newestSoundCopy(copies);
    if (newest.filePath().isEmpty())
        return QString();
    if (written)
        *written = newest.lastModified();
    return newest.absoluteFilePath();
}

BackupKind backupKindOf(const QString &file)
{
    if (file.endsWith(QLatin1String("bkp"), Qt::CaseInsensitive))
        return BackupKind::Plain;
    if (file.endsWith(QLatin1String(".bk"), Qt::CaseInsensitive))
        return BackupKind::Compressed;
    return BackupKind::None;
}

} // namespace companies
