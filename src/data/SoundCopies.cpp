#include "data/SoundCopies.h"

#include "data/Upgrade.h"
#include "platform/core/AppFolder.h"
#include "platform/core/Settings.h"
#include "platform/db/Database.h"

#include <QDateTime>
#include <QDir>
#include <QSet>

#include <algorithm>

namespace data {

namespace {

QString soundCopyNoteText(const QFileInfo &copy)
{
    if (copy.filePath().isEmpty())
        return QString();
    return QStringLiteral("The last sound copy is %1.")
        .arg(QDir::toNativeSeparators(copy.absoluteFilePath()));
}

} // namespace

QString dailyBackupRoot()
{
    return platform::appPath(QStringLiteral("Backup"));
}

void dailyCopiesIn(const QString &companyFolder, QFileInfoList &copies)
{
    const QString unfinished = QString::fromLatin1(UnfinishedCopyPrefix);
    const QFileInfoList weekdays =
        QDir(companyFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &weekday : weekdays)
        for (const QFileInfo &f :
             QDir(weekday.absoluteFilePath()).entryInfoList({QStringLiteral("*.bkp")}, QDir::Files))
            if (!f.fileName().startsWith(unfinished))
                copies << f;
}

bool isSoundCopy(const QString &file)
{
    try {
        // Read as it lies, a few pages whatever its size: a check of every page of a week of
        // copies takes too long here.
        const auto copy = db::Database::openUnchanged(file, platform::Settings::companyPassword());
        // A copy cut short or added to after it was written: the engine would read the pages
        // that are there as they come, or take the missing ones for free ones.
        const qint64 pages = copy->scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
        const qint64 pageSize = copy->scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        if (pages <= 0 || pages * pageSize != QFileInfo(file).size())
            return false;
        // Every table of the company, but for those an upgrade adds: a copy taken before an
        // upgrade is the company as it stood.
        QSet<QString> held;
        db::Recordset names =
            copy->query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        for (; !names.eof(); names.moveNext())
            held.insert(names.text(QStringLiteral("name")).toLower());
        const QStringList tables = companyTablesOfEveryFile();
        for (const QString &table : tables)
            if (!held.contains(table.toLower()))
                return false;
        // The company's own row, read whole.
        return !copy->query(QStringLiteral("SELECT * FROM Company LIMIT 1")).isEmpty();
    } catch (const db::DbError &) {
        return false;
    }
}

QFileInfo newestSoundCopy(QFileInfoList copies)
{
    std::stable_sort(copies.begin(), copies.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() > b.lastModified();
    });
    for (const QFileInfo &copy : std::as_const(copies))
        if (isSoundCopy(copy.absoluteFilePath()))
            return copy;
    return QFileInfo();
}

void dailyCopiesOfCompany(const QString &backupRoot, const QString &companyKey,
                          QFileInfoList &copies)
{
    if (companyKey.isEmpty())
        return;
    const QString ending = QLatin1Char('_') + companyKey;
    const QFileInfoList companies =
        QDir(backupRoot).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &company : companies)
        if (company.fileName().endsWith(ending))
            dailyCopiesIn(company.absoluteFilePath(), copies);
}

QString lastSoundCopyNote(const QString &dataFolder)
{
    QFileInfoList copies;
    dailyCopiesOfCompany(dailyBackupRoot(), QFileInfo(dataFolder).fileName(), copies);
    return soundCopyNoteText(newestSoundCopy(copies));
}

QString lastSoundCopyNoteBeside(const QString &copyFile)
{
    const QFileInfo chosen(copyFile);
    QDir company = chosen.absoluteDir();
    if (!company.cdUp())
        return QString();
    QDir root = company;
    if (!root.cdUp())
        return QString();
    const QString daily = QFileInfo(dailyBackupRoot()).canonicalFilePath();
    if (daily.isEmpty() || QFileInfo(root.absolutePath()).canonicalFilePath() != daily)
        return QString();
    QFileInfoList copies;
    dailyCopiesIn(company.absolutePath(), copies);
    copies.removeIf(
        [&](const QFileInfo &f) { return f.canonicalFilePath() == chosen.canonicalFilePath(); });
    return soundCopyNoteText(newestSoundCopy(copies));
}

QString withLastSoundCopy(const QString &sentence, const QString &dataFolder)
{
    const QString note = lastSoundCopyNote(dataFolder);
    return note.isEmpty() ? sentence : sentence + QLatin1Char(' ') + note;
}

} // namespace data
