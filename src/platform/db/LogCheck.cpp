#include "platform/db/LogCheck.h"

#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace db::logpath {

namespace {

// The entry naming the log's salts: the token of the file it was written on, and the token an
// epoch committed into it (the next entry), which the file holds once the log is applied.
QList<QByteArray> logCheckTokensFor(const Stamp &stamp, const LogSalts &salts)
{
    QList<QByteArray> tokens;
    for (qsizetype i = 0; i < stamp.entries.size(); ++i)
        if (stamp.entries[i].salts && *stamp.entries[i].salts == salts) {
            tokens << stamp.entries[i].token;
            if (i + 1 < stamp.entries.size())
                tokens << stamp.entries[i + 1].token;
        }
    return tokens;
}

} // namespace

bool logFitsFileCaughtMidCopy(const QString &file, const FileIdentity &id, const Stamp &stamp,
                              const LogSalts &salts, const TokenThroughLog &readThroughLog)
{
    if (stamp.state != Stamp::State::Read)
        return false;
    const QList<QByteArray> tokens = logCheckTokensFor(stamp, salts);
    if (tokens.isEmpty())
        return false;
    // The engine's own crash case: the file it was copying into, lying where it was stamped.
    const QByteArray keySalt = keySaltAt(file);
    if (!keySalt.isEmpty() && stamp.keySalt == keySalt && stamp.identity.valid &&
        stamp.identity.inode == id.inode && stamp.identity.bornSeconds == id.bornSeconds &&
        stamp.identity.bornNanoseconds == id.bornNanoseconds)
        return true;
    if (!readThroughLog)
        return false;
    // The copy is read through the log, apart from the file: a failed check leaves the file
    // and its log as they were.
    QTemporaryDir scratch(QDir::temp().filePath(QStringLiteral("lorvane-log-check-XXXXXX")));
    if (!scratch.isValid())
        return false;
    const QString copy = scratch.filePath(QStringLiteral("check.mdb"));
    if (!QFile::copy(file, copy) ||
        !QFile::copy(file + QStringLiteral("-wal"), copy + QStringLiteral("-wal")))
        return false;
    // The log copied is the one the stamp names (it may have been replaced meanwhile).
    const std::optional<LogSalts> copied = saltsOfLogFile(copy + QStringLiteral("-wal"));
    if (!copied || !(*copied == salts))
        return false;
    const std::optional<QByteArray> token = readThroughLog(copy);
    return token && !token->isEmpty() && tokens.contains(*token);
}

TokenThroughLog checkingCopiesWith(const QString &password)
{
    return [password](const QString &copy) -> std::optional<QByteArray> {
        try {
            const std::shared_ptr<Database> d = Database::openForReading(copy, password);
            if (d->integrityCheck() != QLatin1String("ok"))
                return std::nullopt;
            return d->fileToken();
        } catch (const DbError &) {
            return std::nullopt;
        }
    };
}

} // namespace db::logpath
