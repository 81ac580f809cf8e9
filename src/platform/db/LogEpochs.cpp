#define SQLITE_HAS_CODEC 1
// The epochs of a company file's log: the only moments the file changes apart from its log
// (see LogStamp.h), and the token that tells the file by what it holds.
#include "platform/db/Checkpointer.h"
#include "platform/db/LogStamp.h"
#include "platform/db/OwnWork.h"

#include <sqlite3.h>

namespace db {

namespace {

const QString kSelectFileToken =
    QStringLiteral("SELECT Token FROM %1 LIMIT 1").arg(QLatin1String(logpath::kTokenTable));

bool epochsHaveTokenTable(Database &d)
{
    return d.hasTable(QLatin1String(logpath::kTokenTable));
}

} // namespace

QByteArray Database::fileToken()
{
    if (!epochsHaveTokenTable(*this))
        return {};
    return scalar(kSelectFileToken).toString().toLatin1();
}

std::optional<QByteArray> Database::readTokenAlone(const QString &path, const QString &password,
                                                   const std::shared_ptr<KeyHolder> &key)
{
    // An immutable opening reads the file as it lies, without its log, taking no lock.
    try {
        bool derived = key != nullptr;
        std::unique_ptr<Database> alone = connect(path, password, OpenMode::Immutable, key, derived);
        if (!alone && derived) {
            derived = false;
            alone = connect(path, password, OpenMode::Immutable, key, derived);
        }
        if (!alone)
            return std::nullopt;
        return alone->fileToken();
    } catch (const DbError &) {
        return std::nullopt;
    }
}

std::optional<QByteArray> Database::tokenOfFileAlone(const QString &path, const QString &password)
{
    return readTokenAlone(path, password, nullptr);
}

QByteArray Database::keySaltOfFile() const
{
    sqlite3_file *f = nullptr;
    if (!m_db || sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK ||
        !f || !f->pMethods)
        return {};
    char salt[16];
    if (f->pMethods->xRead(f, salt, int(sizeof salt), 0) != SQLITE_OK)
        return {};
    return QByteArray(salt, int(sizeof salt)).toHex();
}

bool Database::takeEpochStep()
{
    // The stamp's lock first, while this connection holds no lock of the engine's: a save of
    // another program notes its log in the stamp only after its commit let the writer's lock
    // go, so the two are never taken in the other order.
    const logpath::StampLock stampLock(m_path);
    if (!stampLock.held()) {
        // Told; without the lock nothing is written to the stamp, and the log is emptied as
        // it was before stamps were kept.
        logpath::noteStampUnlocked(m_path);
        return true;
    }
    logpath::reachedStep("stamp-locked");
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        m_epochGaveWay = true; // a save is under way: the epoch waits for a later call
        return false;
    }
    logpath::reachedStep("writer-locked");
    try {
        // Read again under both locks: another program's epoch may have moved it on.
        const QByteArray current = fileToken();
        const QByteArray next = current.isEmpty()
                                    ? QByteArray()
                                    : logpath::beginEpoch(m_path, current, keySaltOfFile());
        if (!next.isEmpty())
            execute(
                QStringLiteral("UPDATE %1 SET Token = ?").arg(QLatin1String(logpath::kTokenTable)),
                {QString::fromLatin1(next)});
        executeScript(QStringLiteral("COMMIT;"));
        if (!next.isEmpty()) {
            logpath::epochCommitted(m_path, current);
            logpath::reachedStep("token-committed");
        }
    } catch (const DbError &) {
        if (inTransaction())
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return true;
}

bool Database::emptyLog(bool wait)
{
    if (!m_db || !m_wal || inTransaction() || m_inEpoch)
        return false;
    if (m_held.valid && hasMoved())
        return false;
    m_inEpoch = true;
    m_epochGaveWay = false;
    if (!wait)
        sqlite3_busy_handler(m_db, nullptr, nullptr);
    bool emptied = false;
    try {
        // The stamp and the next token are one step; the log is copied and emptied with
        // neither lock held.
        if (!m_held.valid || takeEpochStep()) {
            logpath::reachedStep("epoch-unlocked");
            // What no reader needs is copied first with no lock held; the cut then copies the
            // rest holding the writer's lock, and starts the log over from nothing.
            sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            logpath::reachedStep("log-copied");
            {
                const ownwork::Hold cut(m_path, this);
                emptied = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                                    nullptr, nullptr) == SQLITE_OK;
            }
            if (emptied)
                logpath::reachedStep("log-emptied");
        }
    } catch (const DbError &) {
        // Another connection was writing: the next call tries again.
    }
    sqlite3_busy_handler(m_db, waitForFile, &m_waitingSince);
    m_inEpoch = false;
    return emptied;
}

void Database::startEpochIfDue()
{
    if (!m_held.valid || !m_wal)
        return;
    try {
        const QByteArray current = fileToken();
        if (!current.isEmpty() && logpath::epochDueAtOpening(m_path, current))
            emptyLog();
    } catch (const DbError &) {
        // The first save's checkpoint begins one.
    }
}

} // namespace db
