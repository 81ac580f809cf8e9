#include "platform/db/KeptLogs.h"

#include "platform/core/Progress.h"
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
#include <sys/file.h>
#include <sys/stat.h>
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

// The scratch copies a bringing back killed part-way left; one another program's bringing back
// still makes (flock'd, see ScratchHold) stays.
void removeLeftScratches(const QString &folder)
{
    for (const QFileInfo &f : QDir(folder).entryInfoList({kScratchPrefix + QLatin1Char('*')},
                                                         QDir::Files | QDir::Hidden)) {
        const QString name = f.absoluteFilePath();
        if (name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm")) ||
            name.endsWith(QLatin1String("-journal")))
            continue;
#ifdef Q_OS_UNIX
        const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
        const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!free)
            continue;
#endif
        removeScratch(name);
    }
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

namespace {

// What a bringing back found under the folder's lock: the file state the log was written on,
// the tokens the file may hold once the log is applied to it, and the file, the stamp and the
// kept log as they stood, compared again under the lock before the copy takes the file's
// place.
struct KeptLogLook
{
    QByteArray written;
    QList<QByteArray> through;
    std::optional<QByteArray> now;
    QByteArray stampText;
    FileIdentity file;
    qint64 fileSize = 0;
    qint64 fileModified = 0;
    FileIdentity kept;
    qint64 keptSize = 0;
};

qint64 keptModifiedNs(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#else
    return QFileInfo(path).lastModified().toMSecsSinceEpoch();
#endif
}

QByteArray keptStampText(const Stamp &stamp)
{
    switch (stamp.state) {
    case Stamp::State::Missing:
        return "missing";
    case Stamp::State::Unreadable:
        return "unreadable";
    case Stamp::State::Read:
        break;
    }
    return stamp.text();
}

const QString kKeptLogHeld = QStringLiteral(
    "the company is open in a program (a counter, Ombrel, or a copy under way). Close the "
    "company in every program that has it open, then try again.");

// Refuses while any program holds the company (the caller holds the folder's lock).
void refuseWhileHeld(const QString &file, const QString &keptLog)
{
    if (heldHere(file) || othersHoldLogIndex(file + QStringLiteral("-shm")))
        throw KeptLogNotBrought(err::Locked, file, keptLog, kKeptLogHeld);
}

// Under the folder's lock: whether the kept log may be brought back into the file as it is now,
// and on what; a refusal in words naming what was found otherwise. A log is brought back when
// the stamp kept with it names its salts (the file state it was written on) and the file at the
// path is that state, or that state with nothing since but the epoch of an opening that saved
// nothing (a first opening, a sign-in cancelled), whatever was put at the path in between.
// Where that stamp is not the file's (missing, cut short, or another's copied beside the file: a
// wrong stamp is not a wrong file), the log is taken as written on the file then at the path,
// and the check on a copy decides.
KeptLogLook lookAtKeptLog(const QString &file, const QString &keptLog, const QString &password)
{
    const auto refuse = [&](int number, const QString &found) {
        throw KeptLogNotBrought(number, file, keptLog, found);
    };
    refuseWhileHeld(file, keptLog);
    const std::optional<LogSalts> salts = saltsOfLogFile(keptLog);
    if (!salts)
        refuse(err::Generic, QStringLiteral("it holds no saves (it is empty, or not a log the "
                                            "program wrote)."));
    const SetAsideRecord record = readSetAsideRecord(keptLog);
    if (!record.valid)
        refuse(err::Generic,
               QStringLiteral("the program cannot tell for which state of the file it was "
                              "written (what it found as it set the log aside is not kept "
                              "beside it)."));
    const QString newWork = QStringLiteral(
        "there has been new work on the company since the log was set aside (%1); applied to "
        "the file as it is now, the older log would damage it.");
    if (logSaltsAt(file))
        refuse(err::Generic, newWork.arg(QStringLiteral("its log holds saves")));

    KeptLogLook look;
    look.now = Database::tokenOfFileAlone(file, password);
    const Stamp stamp = readStamp(file);
    look.stampText = keptStampText(stamp);
    const QList<StampEntry> recorded =
        record.stamp.state == Stamp::State::Read ? record.stamp.entries : QList<StampEntry>();
    qsizetype named = -1;
    bool fileNamed = false;
    for (qsizetype i = 0; i < recorded.size(); ++i) {
        if (recorded[i].salts && *recorded[i].salts == *salts)
            named = i;
        fileNamed = fileNamed || (record.token && recorded[i].token == *record.token);
    }
    if (named >= 0) {
        look.written = recorded[named].token;
        look.through << look.written;
        // The log may end with its epoch's next token committed, not yet emptied.
        if (named + 1 < recorded.size())
            look.through << recorded[named + 1].token;
    } else if (fileNamed) {
        refuse(err::Generic,
               QStringLiteral("it was not written for this company's file: the stamp kept "
                              "beside the file as the log was set aside names the file and every "
                              "log written for it, and not this one. It is another company's "
                              "log, or one written on a copy of this company apart from this "
                              "file."));
    } else if (!record.token || record.token->isEmpty()) {
        refuse(err::Generic,
               QStringLiteral("the program cannot tell for which state of the file it was "
                              "written (no stamp of the file named it, and the file could not "
                              "be read by itself as the log was set aside)."));
    } else {
        look.written = *record.token;
        look.through << look.written;
    }

    // The file must be that state: nothing saved on it since, but an opening's epoch.
    const bool asWritten = look.now && *look.now == look.written;
    const bool onlyOpened = look.now && !look.now->isEmpty() && !asWritten &&
                            stamp.state == Stamp::State::Read && stamp.entries.size() == 2 &&
                            stamp.entries[0].token == look.written &&
                            stamp.entries[1].token == *look.now && !stamp.entries[1].salts;
    // A file caught mid-copy is read only with its log: nothing can have been saved on it.
    const bool unreadableAsRecorded =
        !look.now && !record.token && named >= 0 && look.stampText == keptStampText(record.stamp);
    if (onlyOpened)
        look.through << *look.now;
    if (!asWritten && !onlyOpened && !unreadableAsRecorded) {
        const QByteArray keySalt = keySaltAt(file);
        if (!look.now)
            refuse(err::Generic, QStringLiteral("the company file cannot be read by itself, and "
                                                "it has changed since the log was set aside."));
        if (named >= 0 && !record.stamp.keySalt.isEmpty() && record.stamp.keySalt != keySalt)
            refuse(err::Generic,
                   QStringLiteral("it was not written for the file at the path: the file at the "
                                  "path is another company's file. Put the company's own file "
                                  "back at the path, then try again."));
        // The file at the path as the log was set aside: what it was told apart by.
        for (qsizetype i = 0; i < named; ++i)
            if (record.token && recorded[i].token == *record.token)
                refuse(err::Generic,
                       QStringLiteral("it was written on top of saves the file at the path does "
                                      "not hold (the file is an older copy of this company); "
                                      "applied to it, it would damage it."));
        if (named >= 0 && !(record.token && *record.token == look.written))
            refuse(err::Generic,
                   QStringLiteral("it was not written for the file at the path: the file at the "
                                  "path is a copy of this company written apart from this log (a "
                                  "backup, the day's copy, a restored or compacted copy), or "
                                  "another company's file. Put the company's own file back at "
                                  "the path, then try again."));
        refuse(err::Generic,
               newWork.arg(QStringLiteral("the file has moved on from the state the log was "
                                          "written on")));
    }
    look.file = identityAt(file);
    look.fileSize = QFileInfo(file).size();
    look.fileModified = keptModifiedNs(file);
    look.kept = identityAt(keptLog);
    look.keptSize = QFileInfo(keptLog).size();
    return look;
}

// Whether the file, its stamp and log, and the kept log are still as `look` found them.
bool stillAsLooked(const KeptLogLook &look, const QString &file, const QString &keptLog,
                   const QString &password)
{
    return identityAt(file) == look.file && QFileInfo(file).size() == look.fileSize &&
           keptModifiedNs(file) == look.fileModified && !logSaltsAt(file) &&
           keptStampText(readStamp(file)) == look.stampText && identityAt(keptLog) == look.kept &&
           QFileInfo(keptLog).size() == look.keptSize &&
           Database::tokenOfFileAlone(file, password) == look.now;
}

// A scratch copy held by the bringing back that makes it: flock'd for as long as it lives, so
// another program's bringing back removes only copies nobody makes any more.
class ScratchHold
{
public:
    explicit ScratchHold(const QString &scratch)
    {
#ifdef Q_OS_UNIX
        m_fd = ::open(QFile::encodeName(scratch).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
#else
        Q_UNUSED(scratch);
#endif
    }
    ~ScratchHold()
    {
#ifdef Q_OS_UNIX
        if (m_fd >= 0)
            ::close(m_fd);
#endif
    }
    ScratchHold(const ScratchHold &) = delete;
    ScratchHold &operator=(const ScratchHold &) = delete;

private:
    int m_fd = -1;
};

// Copies `from` to `to` a piece at a time, telling the bytes copied on top of `before`.
bool keptCopy(const QString &from, const QString &to, platform::Progress *progress, qint64 before)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    constexpr qint64 piece = 4 * 1024 * 1024;
    QByteArray buffer(piece, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        const qint64 n = in.read(buffer.data(), piece);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n)
            return false;
        done += n;
        if (progress)
            progress->advance(before + done);
    }
    return out.flush();
}

} // namespace

void bringBackKeptLog(const QString &path, const QString &kept, const QString &password,
                      platform::Progress *progress)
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

    // What the file, its stamp and the kept log are, looked at under the folder's lock; the
    // long copy and check run without it, so no other program waits on them.
    KeptLogLook look;
    {
        const StampLock stampLock(file);
        look = lookAtKeptLog(file, keptLog, password);
        removeLeftScratches(folder);
    }

    const QString scratch = QDir(folder).filePath(kScratchPrefix + newToken().left(12));
    const QByteArray fresh = newToken();
    try {
        const ScratchHold hold(scratch);
        const qint64 total = look.fileSize + look.keptSize;
        if (progress)
            progress->start(QStringLiteral("Bringing the kept log back into the company..."),
                            total);
        if (!keptCopy(file, scratch, progress, 0) ||
            !keptCopy(keptLog, scratch + QStringLiteral("-wal"), progress, look.fileSize))
            throw DbError(err::CannotOpenFile,
                          QStringLiteral("Cannot write '%1'.").arg(keptNative(scratch)));
        if (progress)
            progress->busy();
        {
            // The engine applies the kept log as it opens the copy.
            std::shared_ptr<Database> copy = Database::open(scratch, password);
            copy->holdExclusively();
            const Recordset frames = copy->query(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
            if (frames.recordCount() == 0 || frames.row(0).value(1).toLongLong() <= 0)
                refuse(err::Generic,
                       QStringLiteral("it holds no save the engine can apply to the file."));
            const QByteArray applied = copy->fileToken();
            if (!look.through.contains(applied))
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

        // The lock again, and the file, its stamp and the kept log as they were looked at: a
        // program that opened the company meanwhile leaves the file as it is.
        const StampLock stampLock(file);
        refuseWhileHeld(file, keptLog);
        if (!stillAsLooked(look, file, keptLog, password))
            refuse(err::Locked,
                   QStringLiteral("the company was opened, or its file or kept log changed, while "
                                  "the log was being applied to a copy of the file. Close the "
                                  "company in every program, then try again."));
        // Nobody holds the file: its log, holding nothing, and its index go with it.
        QFile::remove(file + QStringLiteral("-wal"));
        QFile::remove(file + QStringLiteral("-shm"));
        if (!keptReplace(scratch, file))
            throw DbError(err::CannotOpenFile, QStringLiteral("Cannot rename '%1' to '%2'.")
                                                   .arg(keptNative(scratch), keptNative(file)));
        keptSync(folder, true);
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
}

} // namespace db::logpath
