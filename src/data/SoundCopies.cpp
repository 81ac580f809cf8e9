#include "data/SoundCopies.h"

#include "platform/core/AppFolder.h"
#include "platform/core/Settings.h"
#include "platform/db/Database.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>

namespace data {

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
        // Read as it lies: a full check of a large copy takes too long here.
        const auto copy = db::Database::openUnchanged(file, platform::Settings::companyPassword());
        return copy->scalar(
                       QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                      "name IN ('Voucher', 'Account', 'Options')"))
                   .toInt() == 3;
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

QString lastSoundCopyNote(const QString &dataFolder)
{
    // The company's folders are named by its name, "_" and its key.
    const QString key = QFileInfo(dataFolder).fileName();
    if (key.isEmpty())
        return QString();
    const QString ending = QLatin1Char('_') + key;
    QFileInfoList copies;
    const QFileInfoList companies =
        QDir(dailyBackupRoot()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &company : companies)
        if (company.fileName().endsWith(ending))
            dailyCopiesIn(company.absoluteFilePath(), copies);
    const QFileInfo newest = newestSoundCopy(copies);
    if (newest.filePath().isEmpty())
        return QString();
    return QStringLiteral("The last sound copy is %1.")
        .arg(QDir::toNativeSeparators(newest.absoluteFilePath()));
}

QString withLastSoundCopy(const QString &sentence, const QString &dataFolder)
{
    const QString note = lastSoundCopyNote(dataFolder);
    return note.isEmpty() ? sentence : sentence + QLatin1Char(' ') + note;
}

} // namespace data
