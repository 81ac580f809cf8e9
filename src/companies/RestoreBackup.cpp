#include "companies/DataFiles.h"

#include "companies/CompanyStore.h"
#include "companies/DailyBackup.h"
#include "companies/HuffmanCoder.h"
#include "data/CompanyRecord.h"
#include "data/Databases.h"
#include "data/Globals.h"
#include "data/RecordValues.h"
#include "data/SoundCopies.h"
#include "platform/core/AppFolder.h"
#include "platform/core/FileOps.h"
#include "platform/core/Settings.h"
#include "platform/db/LogStamp.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QUuid>

// Restoring a backup into a new company folder, and the next start's sweep of the folders of
// restores that died part-way.
namespace companies {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QVariant field(const db::Recordset &rs, const char *name)
{
    const QString n = QString::fromLatin1(name);
    return rs.isEmpty() || !rs.hasField(n) ? QVariant() : rs.value(n);
}

std::function<void(const char *)> &stepHook()
{
    static std::function<void(const char *)> hook;
    return hook;
}

void reached(const char *step)
{
    if (stepHook())
        stepHook()(step);
}

} // namespace

void setRestoreStepHook(const std::function<void(const char *)> &hook)
{
    stepHook() = hook;
}

namespace {

// Why the copy of a backup being restored could not be read, in the engine's words but never
// naming the temporary copy: the clerk chose the backup, not it.
QString restoredCopyDamage(const db::DbError &e, const QString &temp)
{
    if (e.number() == db::err::NotValidPassword)
        return QStringLiteral("it could not be opened as a database.");
    if (const auto *damaged = dynamic_cast<const db::DamagedDatabase *>(&e))
        return damaged->reason();
    QString why = e.description();
    const QString opening = QStringLiteral("Cannot open database '%1': ").arg(native(temp));
    if (why.startsWith(opening))
        why = why.mid(opening.size());
    return why.replace(native(temp), QStringLiteral("the backup"));
}

} // namespace

namespace {

// The notes of the restores under way, in the application folder: one a restore, holding its
// token and the company folder it makes, beside a lock the restoring program holds while it
// works. The folder itself carries the token in its marker from the moment it is made, so a
// note names no folder but its own restore's.
QString restoreNotesFolder()
{
    return platform::appPath(QStringLiteral("Restoring"));
}

const QString RestoreMarker = QStringLiteral("~lorvane.restoring");

QByteArray fileText(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A restore at work: its note is written before its folder is named, the folder named before
// it is made, and the marker written into it before anything else. The note and the marker go
// when the restore ends, whichever way. A program killed meanwhile leaves them, with a lock
// nobody holds.
class RestoreUnderWay
{
public:
    RestoreUnderWay()
        : m_token(QUuid::createUuid().toByteArray(QUuid::WithoutBraces)),
          m_note(QDir(restoreNotesFolder())
                     .filePath(QStringLiteral("%1-%2.txt")
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(QDateTime::currentMSecsSinceEpoch()))),
          m_lock(m_note + QStringLiteral(".lock"))
    {
        QDir().mkpath(restoreNotesFolder());
        m_lock.setStaleLockTime(0);
        m_lock.tryLock(0);
        write(QString());
    }
    ~RestoreUnderWay()
    {
        if (!m_folder.isEmpty())
            QFile::remove(QDir(m_folder).filePath(RestoreMarker));
        QFile::remove(m_note);
        m_lock.unlock();
    }
    RestoreUnderWay(const RestoreUnderWay &) = delete;
    RestoreUnderWay &operator=(const RestoreUnderWay &) = delete;

    // The folder chosen, before it is made.
    void name(const QString &folder)
    {
        write(folder);
        reached("named");
    }
    // The folder just made: marked as this restore's before anything else goes into it.
    void mark(const QString &folder)
    {
        m_folder = folder;
        reached("made");
        QFile marker(QDir(folder).filePath(RestoreMarker));
        if (!marker.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            marker.write(m_token) != m_token.size() || !marker.flush())
            throw db::DbError(
                platform::fileerr::PathFileAccess,
                QStringLiteral("Cannot write in the folder '%1'.").arg(native(folder)));
        marker.close();
        reached("marked");
    }

private:
    void write(const QString &folder)
    {
        platform::writeFileAtomically(m_note, m_token + '\n' + folder.toUtf8());
    }

    QByteArray m_token;
    QString m_note;
    QLockFile m_lock;
    QString m_folder;
};

// What the sweep does with the folder of a restore that died: a folder holding the company
// file is a restore that finished (the file takes its name last, after the company is
// listed), and programs may have opened it; a folder marked with the restore's token is
// removed with its listing; a folder the restore made and died before marking is empty (or
// holds the start of the marker). Anything else is no folder of this restore's.
void sweepFolder(db::Database &companyList, const QString &folder, const QByteArray &token)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || token.isEmpty() || info.isSymLink() || !info.isDir())
        return;
    QDir dir(folder);
    const QString marker = dir.filePath(RestoreMarker);
    const QByteArray mark = fileText(marker);
    const bool marked = mark == token;
    if (QFileInfo::exists(dir.filePath(data::CompanyDatabaseName)) ||
        QFileInfo(dir.filePath(data::CompanyDatabaseName)).isSymLink()) {
        if (marked)
            QFile::remove(marker);
        return;
    }
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    const bool bare =
        entries.isEmpty() || (entries == QStringList{RestoreMarker} && token.startsWith(mark));
    if (!marked && !bare)
        return;
    db::Transaction transaction(companyList);
    companyList.execute(QStringLiteral("DELETE FROM Company WHERE Path = ?"), {folder});
    if (!dir.removeRecursively())
        return; // kept listed: the next start tries again
    transaction.commit();
}

} // namespace

void removeRestoresThatDied(db::Database &companyList)
{
    const QFileInfoList notes =
        QDir(restoreNotesFolder()).entryInfoList({QStringLiteral("*.txt")}, QDir::Files);
    for (const QFileInfo &note : notes) {
        // A restore under way in another program holds its lock.
        QLockFile lock(note.absoluteFilePath() + QStringLiteral(".lock"));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        const QByteArray text = fileText(note.absoluteFilePath());
        const qsizetype lineEnd = text.indexOf('\n');
        // A note without its token (a hand-made one, or one cut short) names no folder.
        if (lineEnd > 0)
            sweepFolder(companyList,
                        QDir::cleanPath(QString::fromUtf8(text.mid(lineEnd + 1)).trimmed()),
                        text.left(lineEnd).trimmed());
        QFile::remove(note.absoluteFilePath());
        lock.unlock();
    }
}

RestoredCompany RestoreBackupFile(const QString &backupFile, const QString &root, BackupKind kind,
                                  clsHuffman &coder)
{
    if (kind == BackupKind::None)
        throw db::DbError(db::err::InvalidArgument,
                          QStringLiteral("'%1' is no backup file.").arg(native(backupFile)));
    if (!QFileInfo(backupFile).isFile())
        throw db::DbError(platform::fileerr::FileNotFound,
                          QStringLiteral("File not found: '%1'").arg(native(backupFile)));
    // Nothing is made where the company could not be worked on (the window says what was not
    // restored).
    checkFolderOnOwnDisk(creationRoot(root), QString());
    // A daily copy under way may be writing the very file chosen.
    cancelDailyBackup();

    // A restore killed from here on leaves its note: the next start removes the folder.
    RestoreUnderWay underWay;
    const NewCompanyFolder made = makeRestoreFolder(
        root, NextCompanyId(), [&underWay](const QString &folder) { underWay.name(folder); });
    try {
        underWay.mark(made.folder);
    } catch (...) {
        made.remove();
        throw;
    }
    RestoredCompany restored;
    restored.folder = made.folder;
    restored.companyNumber = made.companyNumber;
    const QString password = platform::Settings::companyPassword();
    const QString temp = QDir(made.folder).filePath(QStringLiteral("Revirorera12_bk.mdb"));
    try {
        if (kind == BackupKind::Compressed)
            coder.DecodeFile(backupFile, temp);
        else
            platform::copyFileAtomically(backupFile, temp);

        // A file that holds nothing, or what the engine cannot read, is named damaged: not by
        // the first table the reading missed. A daily copy names its company's last sound one.
        const auto damaged = [&backupFile](int number, const QString &why) {
            QString reason = why.trimmed();
            if (reason.endsWith(QLatin1Char('.')))
                reason.chop(1);
            QString text = QStringLiteral("The backup file %1 is damaged: %2.")
                               .arg(native(backupFile), reason);
            const QString note = data::lastSoundCopyNoteBeside(backupFile);
            if (!note.isEmpty())
                text += QLatin1Char(' ') + note;
            return db::DbError(number, text);
        };
        const auto empty = [&damaged] {
            return damaged(db::err::CorruptDatabase,
                           QStringLiteral("it is empty and holds no company"));
        };
        reached("copied");
        if (QFileInfo(temp).size() == 0)
            throw empty();
        data::CompanyRecord company;
        db::Recordset year;
        bool holdsTables = true;
        try {
            auto database = db::Database::open(temp, password);
            // A page the cipher refuses is damage, in damage's words, not the engine's.
            database->setDamageTeller([](const QString &reason, const QString &) {
                throw db::DamagedDatabase(reason, reason);
            });
            const QString result = database->integrityCheck();
            if (result != QLatin1String("ok"))
                throw db::DbError(db::err::CorruptDatabase, reportOpening(result));
            holdsTables =
                database->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).toInt() > 0;
            // The restored file is a file of its own: no log written for the backup's source,
            // or for another restore of the same backup, is ever applied to it.
            if (database->hasTable(QLatin1String(db::logpath::kTokenTable)))
                database->execute(QStringLiteral("UPDATE FileToken SET Token = ?"),
                                  {QString::fromLatin1(db::logpath::newToken())});
            if (holdsTables) {
                company = data::loadCompanyRecord(*database);
                year = database->query(QStringLiteral("SELECT * FROM FinancialYear LIMIT 1"));
            }
        } catch (const db::DbError &e) {
            throw damaged(e.number(), restoredCopyDamage(e, temp));
        }
        if (!holdsTables)
            throw empty();

        if (company.Found) {
            using data::record::textValue;
            db::Database &list = data::CompanyListDb();
            db::Transaction transaction(list);
            list.execute(
                QStringLiteral(
                    "INSERT INTO Company (CompanyID, CompanyName, DealsIn, Address, "
                    "Address2, City, phone, Mobile, email, WebSite, CSTNo, ITPAN, "
                    "TINNo, DLNo1, DLNo2, SubName, Stockist, Path, StartDate, EndDate) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {made.companyNumber,
                 textValue(company.CompanyName),
                 company.DealsIn.isNull() ? QVariant() : QVariant(company.DealsIn.left(50)),
                 textValue(company.Address),
                 textValue(company.Address2),
                 textValue(company.City),
                 textValue(company.phone),
                 textValue(company.Mobile),
                 textValue(company.email),
                 textValue(company.WebSite),
                 textValue(company.CSTNo),
                 textValue(company.ITPAN),
                 textValue(company.TINNo),
                 textValue(company.DLNo1),
                 textValue(company.DLNo2),
                 textValue(company.SubName),
                 textValue(company.Stockist),
                 made.folder,
                 field(year, "StartDate"),
                 field(year, "EndDate")});
            transaction.commit();
            restored.registered = true;
            reached("listed");
        }
        // Last, the file takes its name: a folder holding it is a company listed whole.
        platform::replaceFile(temp, QDir(made.folder).filePath(data::CompanyDatabaseName));
        reached("in place");
    } catch (...) {
        platform::removeDatabaseFile(temp);
        if (restored.registered)
            data::CompanyListDb().execute(QStringLiteral("DELETE FROM Company WHERE CompanyID = ?"),
                                          {made.companyNumber});
        made.remove();
        throw;
    }
    return restored;
}

} // namespace companies
