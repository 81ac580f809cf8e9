/*
 * Writes, copies, replaces and removes files so that a target holds either its old content or the
 * whole new one. New content goes to a temporary file first and takes the target's name by a
 * rename: QSaveFile does this for bytes, while copies go through unusedFileName() and
 * replaceFile(). Failures there are thrown as db::DbError; removal reports none.
 */
#include "platform/core/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextBoundaryFinder>
#include <QUuid>

#include <filesystem>
#include <system_error>

namespace platform {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The path as the system names it: Qt's file-name encoding, never the C library's locale,
// so names in any script convert.
std::filesystem::path fsPath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

const char *const SideFiles[] = {"-wal", "-shm", "-journal", "-stamp"};

} // namespace

void writeFileAtomically(const QString &file, const QByteArray &bytes)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw db::DbError(
            fileerr::PathFileAccess,
            QStringLiteral("Cannot write '%1': %2").arg(native(file), out.errorString()));
    // A short write counts as a failure too. Without a commit, QSaveFile discards its temporary
    // file when it is destroyed, and the old file stays.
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
    // `ec` takes only the rename's own errors; building the paths can still throw, and the catch
    // turns that into a DbError as well.
    try {
        std::filesystem::rename(fsPath(from), fsPath(to), ec);
    } catch (const std::exception &e) {
        throw db::DbError(fileerr::PathFileAccess,
                          QStringLiteral("Cannot rename '%1' to '%2': %3")
                              .arg(native(from), native(to), QString::fromLocal8Bit(e.what())));
    }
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
    // Made in the target's folder, since a rename cannot cross file systems.
    const QString temp = unusedFileName(QFileInfo(to).absolutePath());
    if (!QFile::copy(from, temp)) {
        QFile::remove(temp);
        throw db::DbError(
            fileerr::PathFileAccess,
            QStringLiteral("Cannot copy '%1' to '%2'.").arg(native(from), native(to)));
    }
    // QFile::copy gives the copy its source's permissions, so a read-only source would leave a
    // read-only target. Set before the rename, so the target appears with them already in place.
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
    // Results are ignored: a side file that does not exist is no error.
    QFile::remove(file);
    for (const char *side : SideFiles)
        QFile::remove(file + QLatin1String(side));
}

QString unusedFileName(const QString &folder)
{
    const QDir dir(folder);
    for (;;) {
        // Eight hex digits make the name 21 characters, 29 with "-journal". Nothing is created
        // here; that is left to the caller.
        const QString name = QStringLiteral("~lorvane.%1.tmp")
                                 .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
        if (!QFileInfo::exists(dir.filePath(name)))
            return dir.filePath(name);
    }
}

QString fileNamePart(const QString &text, int maxBytes)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control)
            kept += c;
    if (kept.toUtf8().size() <= maxBytes)
        return kept;
    // The last character boundary that keeps the bytes within the limit.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, kept);
    qsizetype cut = 0;
    // Boundaries count UTF-16 units, so each prefix is measured in UTF-8. With "a", "e" and a
    // combining acute (1, 1 and 2 bytes) and a limit of 3, the prefixes take 1 and 4 bytes: the
    // result is "a". If even the first character is too long, the result is empty.
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        if (QStringView(kept).left(at).toUtf8().size() > maxBytes)
            break;
        cut = at;
    }
    return kept.left(cut);
}

} // namespace platform
