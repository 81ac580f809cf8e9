#pragma once

#include "platform/db/DbError.h"
#include "platform/db/LogAtPath.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowView.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

using Params = QVariantList;

// One open database file. Values always travel as bound parameters ("?" in the SQL);
// text that names a table or column comes from our own code only.
//
// Dates go in as QDate/QDateTime and are stored as ISO text, so they compare and sort as
// text. Every error is thrown as DbError with the number the windows show.
class Database
{
public:
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens an existing file. A missing file, a wrong password or a file that is not a
    // database throws, and nothing is written to the file.
    static std::shared_ptr<Database> open(const QString &path, const QString &password);
    // Opens an existing file as open() does, keeping to the file at its path from the start
    // (keepToFileAtPath): before it, and before each connection opened for it (openAnother(),
    // the checkpoints'), the log at the path is made sure to be the file's own (see
    // LogAtPath.h), and while it is open the file counts as held by this program. Throws
    // LogOfAnotherFile where another file's log is in use at the path.
    static std::shared_ptr<Database> openKeptToPath(const QString &path, const QString &password);
    // Creates a new file; throws when the file exists already.
    static std::shared_ptr<Database> create(const QString &path, const QString &password);
    // Opens an existing file for reading only: nothing at all is written to it. Throws as
    // open() does.
    static std::shared_ptr<Database> openForReading(const QString &path, const QString &password);
    // Opens a file no program changes (a finished copy) as it lies: no lock, nothing written,
    // no file left beside it. Its schema is read, so a file that opens holds a readable one.
    static std::shared_ptr<Database> openUnchanged(const QString &path, const QString &password);

    // A second connection to the same file with the same password, for reading on another
    // thread while this one goes on. It sees what was committed when it reads, not what an
    // open transaction of this connection has written. Released, it is kept for the next
    // call (a few at most, until this one closes), which then opens nothing.
    // Threads::OneAtATime: for work that one thread uses at a time (a search on a thread of
    // its own, which another thread may stop only through a StopSwitch): the engine takes no
    // lock of the connection's at each call into it. Such a connection is kept apart from
    // the others when handed back, and given again only to a caller that asks for one.
    enum class Threads { Any, OneAtATime };
    std::shared_ptr<Database> openAnother(Threads threads = Threads::Any) const;

    QString path() const { return m_path; }
    bool isOpen() const { return m_db != nullptr; }
    void close();

    // Runs one statement; returns the number of rows it changed.
    int execute(const QString &sql, const Params &params = {});
    // Runs one statement and keeps every row it returns (a static result).
    Recordset query(const QString &sql, const Params &params = {});
    // The first column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString &sql, const Params &params = {});
    // The first column of every row as a 64-bit integer (a null as 0), read straight into a
    // vector: for long lists of keys, where a recordset of rows would be slow.
    QVector<qint64> queryIds(const QString &sql, const Params &params = {});
    // Runs one statement and hands each row to `take` as it is stepped, keeping none: for
    // long results that our code sums or groups itself.
    void forEachRow(const QString &sql, const Params &params,
                    const std::function<void(const RowView &)> &take);
    // Runs several statements separated by ";" without parameters (schema scripts).
    void executeScript(const QString &script);

    qint64 lastInsertId() const;
    bool inTransaction() const;
    QStringList columns(const QString &table);
    bool hasTable(const QString &table);
    bool hasColumn(const QString &table, const QString &column);

    // Rebuilds the file in place, dropping free pages.
    void vacuum();
    // Writes a compacted copy of the whole database into a new file with a password.
    void exportTo(const QString &path, const QString &password);
    // Takes the file to itself from its next read until it closes: every other connection,
    // of this program or another, waits for it meanwhile. It starts no connection of its own
    // to the file (its commits copy their log into the file themselves).
    void holdExclusively();
    // "ok" when the engine finds the file sound, else its report, a line a complaint.
    QString integrityCheck();
    // The same by the engine's quick check: every page read and the structure of every
    // table and index checked, without comparing the indexes with their tables.
    QString quickCheck();

    // Copies the database page by page into the new file `path`, keyed as this file is (the
    // same key and salt: the copy opens with the password and no key is derived for it), as
    // the file stood when the copy began: a read transaction of this connection holds that
    // state while the pages go in runs, beside the other connections' work. `cancelled` is
    // asked before each run, and stops the copy with err::Cancelled. A page of this file that
    // cannot be read fails with err::CorruptDatabase. On any failure the unfinished copy is
    // removed. Not inside a transaction of this connection.
    void copyPagesTo(const QString &path, const std::function<bool()> &cancelled = {});

    // Damage met when a statement runs (a page that cannot be read) is told by `teller`, which
    // throws it in the words of the file's owner: the engine's words, and what became of the
    // work ("Nothing was saved." for a write or anything inside a transaction, else "Nothing
    // was listed."). The connections openAnother() gives from here on tell it the same way.
    // Without a teller the engine's error is thrown as it is.
    using DamageTeller = std::function<void(const QString &reason, const QString &outcome)>;
    void setDamageTeller(DamageTeller teller) { m_damageTeller = std::move(teller); }

    // From here on this connection, and those openAnother() gives, keeps only work done on
    // the file it opened while that file is still the one at its path: a commit finding it
    // moved, renamed or replaced is turned into a rollback and throws FileMoved, and so does
    // every later statement, whatever the file at the path becomes, until the connection is
    // closed. A statement outside a transaction looks at the path before it runs.
    void keepToFileAtPath();
    // Whether the file is no longer the one at the path (looked at now when this connection
    // keeps to it and has not found it moved before). False for a connection that does not
    // keep to its path.
    bool hasMoved() const;
    // When the file has moved: keeps the log at the path with the file this connection holds
    // (copied into it as far as no other program's reader needs it, and never deleted by
    // name), its spare and checkpoint connections closed. Once; cheap when the file is still
    // at its path. Called on a refused commit, at the close, and by whoever looks at the file.
    void keepLogIfMoved();

    // Empties the log into the file at a moment of the program's choosing (an epoch, see
    // LogStamp.h: the stamp written, the next token committed, the log copied and cut to
    // nothing) for a connection holding a company file that keeps a token; a plain truncating
    // checkpoint for any other. Waits for readers and writers only when `wait`. True when the
    // log is empty; else a reader or writer was in the way and a later call tries again.
    bool emptyLog(bool wait = false);
    // The token the file holds, as this connection sees it; empty for a file that keeps none.
    QByteArray fileToken();
    // The token of the file at `path` read from the file alone (never through its log); empty
    // for a file that keeps none; none when it cannot be read by itself.
    static std::optional<QByteArray> tokenOfFileAlone(const QString &path, const QString &password);

    sqlite3 *handle() const { return m_db; }

    // A read that passes once over many pages, each read once (a year's register): while it
    // lasts the page cache is kept small, so its memory is used again page after page rather
    // than taken fresh for each; the connection's own cache size comes back as it ends. Pages
    // cached before it are let go.
    class PassingRead
    {
    public:
        explicit PassingRead(Database &database);
        ~PassingRead();
        PassingRead(const PassingRead &) = delete;
        PassingRead &operator=(const PassingRead &) = delete;

    private:
        Database &m_database;
        QByteArray m_cacheSize; // the connection's own, as the engine reports it
    };

private:
    friend class Transaction;
    class Checkpointer;
    // The file's key, derived once from the password and the file's salt and shared by the
    // connections of one opening: the ones openAnother() gives, the checkpoints' own and the
    // copies' (see Database.cpp).
    struct KeyHolder;
    Database(sqlite3 *db, const QString &path);
    // Before each commit of a connection that keeps to its path: non-zero when the file moved.
    static int beforeCommit(void *database);
    // Throws FileMoved when this connection keeps to its path and its file has moved.
    void refuseIfMoved();
    // After each commit of a connection that keeps a WAL log.
    static int afterCommit(void *database, sqlite3 *db, const char *name, int frames);
    enum class OpenMode { Existing, KeptToPath, Create, Reading, Immutable };
    // openFile, with the checkpoints' thread of a file that keeps a WAL log.
    static std::shared_ptr<Database> openWritable(const QString &path, const QString &password,
                                                  OpenMode mode);
    static std::unique_ptr<Database> openFile(const QString &path, const QString &password,
                                              OpenMode mode,
                                              std::shared_ptr<KeyHolder> key = nullptr,
                                              Threads threads = Threads::Any);
    // One connection keyed by the password: with the key `key` holds or derives for the
    // file's salt when `derived` (it says on return whether one was used), else by the
    // engine's own derivation. Null when the key does not open the file.
    static std::unique_ptr<Database> connect(const QString &path, const QString &password,
                                             OpenMode mode, const std::shared_ptr<KeyHolder> &key,
                                             bool &derived, Threads threads = Threads::Any);
    sqlite3_stmt *prepare(const QString &sql);
    // Prepares `sql` with `params` bound and hands the statement to `step`, which steps it
    // and returns the engine's last code (SQLITE_DONE, or SQLITE_ROW when it stopped
    // early). The statement goes back to the cache; on an error it is finalized and the
    // error thrown.
    template <typename Step> void run(const QString &sql, const Params &params, Step &&step);
    void release(const QString &sql, sqlite3_stmt *stmt);
    void bind(sqlite3_stmt *stmt, const Params &params);
    // What became of the work a failed statement did.
    enum class Work { Reading, Writing };
    // Writing when the statement changes the file or runs inside a transaction of ours.
    Work workOf(sqlite3_stmt *stmt) const;
    [[noreturn]] void fail(int code, Work work) const;
    // Throws the error of an engine result on this connection (FileInUse where the wait for
    // the file gave up, told damage where a page of the file cannot be read).
    [[noreturn]] void throwError(int code, const QString &message, Work work) const;
    // Commits from now on without waiting for the disk (scratch), or synced through a
    // power cut (the default); the lighter way only where the file keeps a WAL log.
    void setScratchSync(bool scratch);

    // The salt of the file's key (its first 16 bytes, as hexadecimal), read through the
    // engine's own handle of the file.
    QByteArray keySaltOfFile() const;
    // An epoch at the opening, when the stamp names no token for the first save.
    void startEpochIfDue();
    // The epoch's one step under the stamp's and the writer's locks (see LogEpochs.cpp): false
    // when a save held the writer's lock and the epoch gave way (m_epochGaveWay).
    bool takeEpochStep();
    static std::optional<QByteArray> readTokenAlone(const QString &path, const QString &password,
                                                    const std::shared_ptr<KeyHolder> &key);

    sqlite3 *m_db = nullptr;
    QString m_path;
    QString m_password; // for openAnother(), whose key is derived once per run
    std::shared_ptr<KeyHolder> m_key;
    Threads m_threads = Threads::Any; // how the engine was told the connection is used
    struct SpareConnections
    {
        std::mutex mutex;
        std::vector<std::unique_ptr<Database>> idle;
    };
    std::shared_ptr<SpareConnections> m_spares;
    // Copies the log into the file on a thread of its own, for this connection and the ones
    // openAnother() gave; null on that thread's own connection.
    std::shared_ptr<Checkpointer> m_checkpointer;
    DamageTeller m_damageTeller;
    // Prepared statements not in use, by their text; m_recent lists the texts, the most
    // recently used first.
    struct CachedStatement
    {
        sqlite3_stmt *stmt;
        std::list<QString>::iterator recent;
    };
    QHash<QString, CachedStatement> m_cache;
    std::list<QString> m_recent;
    int m_savepoints = 0;
    bool m_wal = false;
    bool m_scratchSync = false;
    bool m_keepsToPath = false;
    mutable bool m_moved = false;
    bool m_logKept = false;
    // The connection a company's opening made: it empties the log as it closes.
    bool m_emptiesLogAtClose = false;
    bool m_inEpoch = false;
    bool m_epochGaveWay = false; // the last emptyLog found the writer's lock taken
    logpath::FileIdentity m_held; // the file opened, while this program counts it held
    // When the current wait for another connection's lock began.
    std::chrono::steady_clock::time_point m_waitingSince;
};

// Quotes a table or column name of our own for SQL: "[name]".
QString quoteName(const QString &name);

} // namespace db
