/*
 * Resolves the program's folder and the paths under it: appFolder() prefers a folder set earlier
 * over the one Qt reports, and the other functions build on its answer.
 */
#include "platform/core/AppFolder.h"

#include "platform/db/LocalDisk.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

namespace {
QString &overrideFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString appFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    return QCoreApplication::applicationDirPath();
}

void setAppFolder(const QString &folder)
{
    // cleanPath leaves an empty text empty, so an empty `folder` brings back the program's own.
    overrideFolder() = QDir::cleanPath(folder);
}

QString appPath(const QString &relative)
{
    // An absolute path comes through filePath without the folder in front.
    return QDir::cleanPath(QDir(appFolder()).filePath(relative));
}

QString appFolderInSharedFolder()
{
    const QString folder = appFolder();
    if (!db::localdisk::liesInSharedFolder(folder))
        return QString();
    return QStringLiteral("The program was started from %1, which lies in a shared network "
                          "folder. %2 Nothing was started.")
        .arg(QDir::toNativeSeparators(folder), db::localdisk::sharedFolderReason());
}

} // namespace platform
