#include "platform/db/KeptLogs.h"

#include "platform/db/Database.h"
#include "platform/db/FileHolders.h"
#include "platform/db/LocalDisk.h"
#include "platform/db/LogAtPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace db::logpath {

namespace {

constexpr char kRecordHeading[] = "log-set-aside 1";
const QString kKeptInfix = QStringLiteral("-wal-set-aside-");
const QString kRecordInfix = QStringLiteral("-stamp-set-aside-");
// What follows the infix in a kept log's name: its time, and a number when two fell in one
// second.
const QRegularExpression kKeptSuffix(QStringLiteral("^(\\d{8}-\\d{6})(-\\d+)?$"));
// The scratch copies a bringing back writes beside the company file; one left by a program
// killed part-way is removed by the next.
const QString kScratchPrefix = QStringLiteral("~lorvane-repair-");

QString keptNative(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Syncs a file or folder to the disk; false when it cannot be opened or synced.
bool keptSync(const QString &path, bool folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
#else
    Q_UNUSED(folder);
    QFile f(path);
    return folder || (f.open(QIODevice::ReadWrite) && f.flush());
#endif
}

struct SetAsideRecord
{
    bool valid = false;
    std::optional<QByteArray> token; // none: the file could not be read by itself
    Stamp stamp;
};

SetAsideRecord readSetAsideRecord(const QString &kept)
{
    SetAsideRecord r;
    QFile f(setAsideRecordOf(kept));
    if (!f.open(QIODevice::ReadOnly))
        return r;
    const QByteArray text = f.read(128 * 1024);
    QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 4 || lines[0] != kRecordHeading || !lines[1].startsWith("token ") ||
        !lines[2].startsWith("stamp "))
        return r;
    const QByteArray token = lines[1].mid(6);
    if (token != "?")
        r.token = token == "-" ? QByteArray() : token;
    const QByteArray state = lines[2].mid(6);
    if (state == "missing") {
        r.stamp.state = Stamp::State::Missing;
    } else if (state == "unreadable") {
        r.stamp.state = Stamp::State::Unreadable;
    } else if (state == "read") {
        const qsizetype at = lines[0].size() + lines[1].size() + lines[2].size() + 3;
        r.stamp = Stamp::fromText(text.mid(at));
        if (r.stamp.state != Stamp::State::Read)
            return r; // cut short
    } else {
        return r;
    }
    r.valid = true;
    return r;
}

// The scratch copy and its side files, gone.
void removeScratch(const QString &scratch)
{
    for (const char *side : {"", "-wal", "-shm", "-journal"})
        QFile::remove(scratch + QLatin1String(side));
}

void removeLeftScratches(const QString &folder)
{
    for (const QFileInfo &f : QDir(folder).entryInfoList({kScratchPrefix + QLatin1Char('*')},
                                                         QDir::Files | QDir::Hidden))
        QFile::remove(f.absoluteFilePath());
}

// Moves `from` onto `to` in one step, replacing it.
bool keptReplace(const QString &from, const QString &to)
{
#ifdef Q_OS_UNIX
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#else
    QFile::remove(to);
    return QFile::rename(from, to);
#endif
}

} // namespace

KeptLogNotBrought::KeptLogNotBrought(int number, const QString &file, const QString &kept,
                                     const QString &found)
    : DbError(number, QStringLiteral("The kept log %1 was not brought back into the company file "
                                     "%2: %3 Nothing was changed: the company file and the kept "
                                     "log are as they were.")
                          .arg(keptNative(kept), keptNative(file), found))
{}

QString setAsideRecordOf(const QString &kept)
{
    QString record = kept;
    const qsizetype at = record.lastIndexOf(kKeptInfix);
    if (at >= 0)
        record.replace(at, kKeptInfix.size(), kRecordInfix);
    return record;
}

bool writeSetAsideRecord(const QString &kept, const std::optional<QByteArray> &token,
                         const Stamp &stamp)
{
    QByteArray text = QByteArray(kRecordHeading) + '\n';
    text += "token " +
            (!token             ? QByteArray("?")
             : token->isEmpty() ? QByteArray("-")
                                : *token) +
            '\n';
    switch (stamp.state) {
    case Stamp::State::Missing:
        text += "stamp missing\n";
        break;
    case Stamp::State::Unreadable:
        text += "stamp unreadable\n";
        break;
    case Stamp::State::Read:
        text += "stamp read\n" + stamp.text();
        break;
    }
    const QString record = setAsideRecordOf(kept);
    const QString temp = record + QStringLiteral(".tmp");
    {
        QFile f(temp);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size() ||
            !f.flush()) {
            f.close();
            QFile::remove(temp);
            return false;
        }
    }
    if (!keptSync(temp, false) || !keptReplace(temp, record)) {
        QFile::remove(temp);
        return false;
    }
    keptSync(QFileInfo(record).absolutePath(), true);
    return true;
}

QList<KeptLog> keptLogsAt(const QString &path)
{
    localdisk::refuseCompanyInSharedFolder(path);
    const QFileInfo info(path);
    const QString prefix = info.fileName() + kKeptInfix;
    QList<KeptLog> logs;
    const QFileInfoList found =
        QDir(info.absolutePath()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &f : found) {
        if (!f.fileName().startsWith(prefix))
            continue;
        const QRegularExpressionMatch m = kKeptSuffix.match(f.fileName().mid(prefix.size()));
        if (!m.hasMatch())
            continue;
        KeptLog log;
        log.file = f.absoluteFilePath();
        log.setAside = QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMdd-hhmmss"));
        log.size = f.size();
        logs << log;
    }
    std::sort(logs.begin(), logs.end(), [](const KeptLog &a, const KeptLog &b) {
        return a.setAside != b.setAside ? a.setAside > b.setAside : a.file > b.file;
    });
    return logs;
}

void bringBackKeptLog(const QString &path, const QString &kept, const QString &password)
{
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString keptLog = QDir::cleanPath(QFileInfo(kept).absoluteFilePath());
    const QString folder = QFileInfo(file).absolutePath();
    const auto refuse = [&](int number, const QString &found) {
        throw KeptLogNotBrought(number, file, keptLog, found);
    };
    if (!QFileInfo(file).isFile())
        refuse(err::FileNotFound, QStringLiteral("the company file is not there."));
    if (!QFileInfo(keptLog).isFile())
        refuse(err::FileNotFound, QStringLiteral("the kept log is no longer there."));

    // Every opening of the company (each asks the stamp first) waits until this is over, so
    // nobody starts on the file between the look at its holders and its replacement.
    const StampLock stampLock(file);
    if (heldHere(file) || othersHoldLogIndex(file + QStringLiteral("-shm")))
        refuse(err::Locked,
               QStringLiteral("the company is open in a program (a counter, Ombrel, or a copy "
                              "under way). Close the company in every program that has it "
                              "open, then try again."));
    removeLeftScratches(folder);

    // What the kept log was written on: the file state holding the token `written`.
    const std::optional<LogSalts> salts = saltsOfLogFile(keptLog);
    if (!salts)
        refuse(err::Generic, QStringLiteral("it holds no saves (it is empty, or not a log the "
                                            "program wrote)."));
    const SetAsideRecord record = readSetAsideRecord(keptLog);
    if (!record.valid || !record.token || record.token->isEmpty())
        refuse(err::Generic,
               QStringLiteral("the program cannot tell for which state of the file it was "
                              "written (what it found as it set the log aside is not kept "
                              "beside it, or the file could not be read by itself then)."));
    const QByteArray atSetAside = *record.token;
    QByteArray written = atSetAside; // a stamp missing or spoilt names none: the file's own
    if (record.stamp.state == Stamp::State::Read) {
        written.clear();
        bool fileNamed = false;
        for (const StampEntry &e : record.stamp.entries) {
            if (e.salts && *e.salts == *salts)
                written = e.token;
            fileNamed = fileNamed || e.token == atSetAside;
        }
        if (written.isEmpty() || !fileNamed)
            refuse(err::Generic,
                   QStringLiteral("it was not written for the file at the path (%1).")
                       .arg(written.isEmpty()
                                ? QStringLiteral("the stamp kept beside the file named other "
                                                 "logs: it is another company's log, or one "
                                                 "written on a copy of this company apart from "
                                                 "this file")
                                : QStringLiteral("the file at the path is another company's "
                                                 "file, or a copy of this company written apart "
                                                 "from this log")));
        if (written != atSetAside)
            refuse(err::Generic,
                   QStringLiteral("it was written on top of saves the file at the path does not "
                                  "hold (the file is an older copy of this company); applied to "
                                  "it, it would damage it."));
    }

    // The file must still be that state: no save since, only the token its next opening took.
    const QString newWork = QStringLiteral(
        "there has been new work on the company since the log was set aside (%1); applied to "
        "the file as it is now, the older log would damage it.");
    if (logSaltsAt(file))
        refuse(err::Generic, newWork.arg(QStringLiteral("its log holds saves")));
    const std::optional<QByteArray> now = Database::tokenOfFileAlone(file, password);
    if (!now || now->isEmpty())
        refuse(err::Generic, QStringLiteral("the company file cannot be read by itself."));
    const Stamp stamp = readStamp(file);
    const bool untouched =
        *now == atSetAside && stamp.state == record.stamp.state &&
        (stamp.state != Stamp::State::Read || stamp.text() == record.stamp.text());
    const bool onlyOpened = *now != atSetAside && stamp.state == Stamp::State::Read &&
                            stamp.entries.size() == 2 && stamp.entries[0].token == atSetAside &&
                            stamp.entries[1].token == *now && !stamp.entries[1].salts;
    if (!untouched && !onlyOpened)
        refuse(err::Generic, newWork.arg(QStringLiteral("the file has moved on from the state "
                                                        "the log was written on")));

    const QString scratch = QDir(folder).filePath(kScratchPrefix + newToken().left(12));
    const QByteArray fresh = newToken();
    try {
        if (!QFile::copy(file, scratch) || !QFile::copy(keptLog, scratch + QStringLiteral("-wal")))
            throw DbError(err::CannotOpenFile,
                          QStringLiteral("Cannot write '%1'.").arg(keptNative(scratch)));
        {
            // The engine applies the kept log as it opens the copy.
            std::shared_ptr<Database> copy = Database::open(scratch, password);
            copy->holdExclusively();
            const Recordset frames = copy->query(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
            if (frames.recordCount() == 0 || frames.row(0).value(1).toLongLong() <= 0)
                refuse(err::Generic,
                       QStringLiteral("it holds no save the engine can apply to the file."));
            const QByteArray applied = copy->fileToken();
            if (applied != *now && applied != written)
                refuse(err::Generic,
                       QStringLiteral("applied, it gives the file a token it was not written "
                                      "for: it is not this company's log."));
            const QString check = copy->integrityCheck();
            if (check != QLatin1String("ok")) {
                const QStringList lines = check.split(QLatin1Char('\n'));
                refuse(err::CorruptDatabase,
                       QStringLiteral("applied to a copy of the file, it leaves the copy "
                                      "damaged (the engine's check: %1).")
                           .arg(lines.mid(0, 3).join(QStringLiteral("; "))));
            }
            // A token of its own: no log written for the file as it was applies to it.
            copy->execute(QStringLiteral("UPDATE %1 SET Token = ?").arg(QLatin1String(kTokenTable)),
                          {QString::fromLatin1(fresh)});
            if (!copy->emptyLog(true))
                throw DbError(err::Generic,
                              QStringLiteral("The log of '%1' could not be copied into it.")
                                  .arg(keptNative(scratch)));
            copy->close();
        }
        if (saltsOfLogFile(scratch + QStringLiteral("-wal")) || !keptSync(scratch, false))
            throw DbError(err::Generic,
                          QStringLiteral("Cannot write '%1'.").arg(keptNative(scratch)));
        QFile::remove(scratch + QStringLiteral("-wal"));
        QFile::remove(scratch + QStringLiteral("-shm"));
        // Nobody holds the file: its log, holding nothing, and its index go with it.
        QFile::remove(file + QStringLiteral("-wal"));
        QFile::remove(file + QStringLiteral("-shm"));
        if (!keptReplace(scratch, file))
            throw DbError(err::CannotOpenFile, QStringLiteral("Cannot rename '%1' to '%2'.")
                                                   .arg(keptNative(scratch), keptNative(file)));
        keptSync(folder, true);
    } catch (const KeptLogNotBrought &) {
        removeScratch(scratch);
        throw;
    } catch (const DbError &e) {
        // Up to the rename, nothing but the scratch copy was written.
        removeScratch(scratch);
        QString why = e.description().trimmed();
        if (why.endsWith(QLatin1Char('.')))
            why.chop(1);
        throw KeptLogNotBrought(e.number(), file, keptLog,
                                QStringLiteral("it could not be applied to a copy of the file "
                                               "and put in its place (%1).")
                                    .arg(why));
    } catch (...) {
        removeScratch(scratch);
        throw;
    }
    // The stamp names the file now at the path, its token waiting for its first log.
    Stamp placed;
    placed.state = Stamp::State::Read;
    placed.identity = identityAt(file);
    placed.keySalt = keySaltAt(file);
    placed.entries << StampEntry{fresh, std::nullopt};
    writeStampFile(file, placed);
    // Only now, the copy in place, the kept log goes.
    QFile::remove(keptLog);
    QFile::remove(setAsideRecordOf(keptLog));
    keptSync(folder, true);
}

} // namespace db::logpath
