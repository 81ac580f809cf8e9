#include "platform/core/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <filesystem>
#include <system_error>

namespace platform {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdWString());
}

const char *const SideFiles[] = {"-wal", "-shm", "-journal"};

} // namespace

void writeFileAtomically(const QString &file, const QByteArray &bytes)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw db::DbError(
            fileerr::PathFileAccess,
            QStringLiteral("Cannot write '%1': %2").arg(native(file), out.errorString()));
    if (out.write(bytes) != bytes.size() || !out.commit())
        throw db::DbError(
            fileerr::PathFileAccess,
            QStringLiteral("Cannot write '%1': %2").arg(native(file), out.errorString()));
}

void replaceFile(const QString &from, const QString &to)
{
    // std::filesystem::rename replaces the target in one step on every platform we build
    // for; QFile::rename refuses an existing target.
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (ec)
        throw db::DbError(
            fileerr::PathFileAccess,
            QStringLiteral("Cannot rename '%1' to '%2': %3")
                .arg(native(from), native(to), QString::fromLocal8Bit(ec.message().c_str())));
}

void copyFileAtomically(const QString &from, const QString &to)
{
    if (!QFileInfo(from).isFile())
        throw db::DbError(fileerr::FileNotFound,
                          QStringLiteral("File not found: '%1'").arg(native(from)));
    const QFileInfo target(to);
    const QString temp = unusedFileName(target.absolutePath(), target.fileName());
    if (!QFile::copy(from, temp)) {
        QFile::remove(temp);
        throw db::DbError(
            fileerr::PathFileAccess,
            QStringLiteral("Cannot copy '%1' to '%2'.").arg(native(from), native(to)));
    }
    QFile(temp).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    try {
        replaceFile(temp, to);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
}

void removeDatabaseFile(const QString &file)
{
    QFile::remove(file);
    for (const char *side : SideFiles)
        QFile::remove(file + QLatin1String(side));
}

bool hasDatabaseSideFiles(const QString &file)
{
    for (const char *side : SideFiles)
        if (QFileInfo::exists(file + QLatin1String(side)))
            return true;
    return false;
}

QString unusedFileName(const QString &folder, const QString &stem)
{
    const QDir dir(folder);
    for (;;) {
        const QString name = QStringLiteral("~%1.%2.tmp")
                                 .arg(stem, QUuid::createUuid().toString(QUuid::Id128).left(8));
        if (!QFileInfo::exists(dir.filePath(name)))
            return dir.filePath(name);
    }
}

} // namespace platform
