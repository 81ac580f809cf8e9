#include "platform/core/AppFolder.h"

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
    overrideFolder() = QDir::cleanPath(folder);
}

QString appPath(const QString &relative)
{
    return QDir::cleanPath(QDir(appFolder()).filePath(relative));
}

} // namespace platform
