/*
 * Builds the errors the database layer throws and turns engine results into the numbers the
 * windows show. Each exception composes its description once, as it is constructed, and keeps the
 * pieces beside it for callers that reword it. errorNumberFor() looks at the engine's message
 * before its code, since the message can tell more.
 */
#include "platform/db/DbError.h"

#include <QDir>
#include <QStringList>

#include <sqlite3.h>

namespace db {

DbError::DbError(int number, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{}

namespace {

QString damagedDescription(const QString &sentence, const QString &outcome, const QString &note)
{
    // Empty parts are skipped so that no double space is left: a sentence and a note without an
    // outcome join with one space.
    QStringList parts{sentence};
    for (const QString &part : {outcome, note})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QLatin1Char(' '));
}

} // namespace

// The parts are kept apart as well as joined, so withOutcome() can rebuild the description around
// another outcome.
DamagedDatabase::DamagedDatabase(const QString &reason, const QString &sentence,
                                 const QString &outcome, const QString &note)
    : DbError(err::CorruptDatabase, damagedDescription(sentence, outcome, note)), m_reason(reason),
      m_sentence(sentence), m_outcome(outcome), m_note(note)
{}

namespace {

// Shared by the constructor and tellsFileMoved(), so the text built and the text looked for cannot
// drift apart. The spaces at both ends separate it from the words around it.
const QLatin1String kFileMovedWords(" while the company was open. Nothing was saved. ");

} // namespace

FileMoved::FileMoved(const QString &path)
    : DbError(err::DiskOrNetwork,
              QStringLiteral("The company file %1 is no longer the file this company was opened "
                             "from: it was moved, renamed or replaced%2Close the company's "
                             "windows, put its folder back where it was and open the company "
                             "again.")
                  .arg(QDir::toNativeSeparators(path), kFileMovedWords)),
      m_path(path)
{}

bool tellsFileMoved(const QString &text)
{
    // The fragment holds no path, so it matches whichever file moved.
    return text.contains(kFileMovedWords);
}

int errorNumberFor(int sqliteCode, const QString &message)
{
    // Extended codes carry the primary one in the low byte: SQLITE_IOERR_READ, 266, gives 10,
    // SQLITE_IOERR.
    const int primary = sqliteCode & 0xff;
    if (message.contains(QLatin1String("no such column"), Qt::CaseInsensitive))
        return err::TooFewParameters;
    if (message.contains(QLatin1String("no such table"), Qt::CaseInsensitive))
        return err::TableNotFound;
    if (message.contains(QLatin1String("duplicate column"), Qt::CaseInsensitive))
        return err::FieldExists;
    switch (primary) {
    case SQLITE_CONSTRAINT:
        return err::DuplicateKey;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return err::Locked;
    case SQLITE_NOTADB:
        return err::NotValidPassword;
    case SQLITE_CORRUPT:
        return err::CorruptDatabase;
    case SQLITE_FULL:
        return err::DiskFull;
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_IOERR:
        return err::CannotOpenFile;
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
        return err::InvalidArgument;
    case SQLITE_ERROR:
        // SQLite reports a statement that ends too early as "incomplete input".
        if (message.contains(QLatin1String("syntax error"), Qt::CaseInsensitive) ||
            message.contains(QLatin1String("incomplete input"), Qt::CaseInsensitive))
            return err::SyntaxError;
        return err::Generic;
    default:
        return err::Generic;
    }
}

} // namespace db
