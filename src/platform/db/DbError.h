#pragma once

#include <QString>

#include <stdexcept>

namespace db {

// Error numbers the windows test and show, in the numbering the shop's staff know from
// the error boxes.
namespace err {
constexpr int InvalidUseOfNull = 94;
constexpr int Generic = 3000;
constexpr int InvalidArgument = 3001;
constexpr int DiskFull = 3026;
constexpr int FileNotFound = 3024;
constexpr int NotValidPassword = 3031;
constexpr int InvalidPath = 3044;
constexpr int DiskOrNetwork = 3043; // the file is no longer the one at its path
constexpr int CorruptDatabase = 3049;
constexpr int CannotOpenFile = 3051;
constexpr int Cancelled = 3059;
constexpr int TooFewParameters = 3061; // a SELECT names a column the table lacks
constexpr int SyntaxError = 3075;
constexpr int TableNotFound = 3078;
constexpr int DuplicateKey = 3022;
constexpr int Locked = 3218;
constexpr int ItemNotFound = 3265; // a field name the recordset lacks
constexpr int FieldExists = 3380;
constexpr int NoCurrentRecord = 3021;
} // namespace err

class DbError : public std::runtime_error
{
public:
    DbError(int number, const QString &description);

    int number() const { return m_number; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

// A damaged file. At the open, the schema could not be read: the description is the engine's
// and reason() holds its own words ("malformed database schema (...) - no such table:
// main.Voucher"). Told by the file's owner (see Database::setDamageTeller), the description is
// the sentence that names the file damaged, what became of the work (`outcome`: "Nothing was
// saved.") and `note` (where a sound copy of the file is), each where there is one; a caller
// that knows its work better tells it with its own outcome.
class DamagedDatabase : public DbError
{
public:
    DamagedDatabase(const QString &description, const QString &reason)
        : DbError(err::CorruptDatabase, description), m_reason(reason), m_sentence(description)
    {}
    DamagedDatabase(const QString &reason, const QString &sentence, const QString &outcome,
                    const QString &note);
    QString reason() const { return m_reason; }
    QString sentence() const { return m_sentence; }
    QString outcome() const { return m_outcome; }
    QString note() const { return m_note; }
    // The same damage with another outcome (a whole sentence or more), the note kept.
    DamagedDatabase withOutcome(const QString &outcome) const
    {
        return DamagedDatabase(m_reason, m_sentence, outcome, m_note);
    }

private:
    QString m_reason, m_sentence, m_outcome, m_note;
};

// The wait for a file another connection holds gave up. The description says so, naming the
// file, with what became of the work (`outcome`: "The company was not opened.", "Nothing was
// saved.") and what to do; a caller that knows its work better says it with its own outcome.
class FileInUse : public DbError
{
public:
    // `ownWork`: this program itself held the file when the wait gave up (ownwork), which the
    // words say in place of work elsewhere.
    FileInUse(const QString &path, const QString &outcome, bool ownWork = false);
    QString path() const { return m_path; }
    bool ownWork() const { return m_ownWork; }
    // The same wait, told with another outcome (a whole sentence or more).
    FileInUse withOutcome(const QString &outcome) const
    {
        return FileInUse(m_path, outcome, m_ownWork);
    }

private:
    QString m_path;
    bool m_ownWork = false;
};

// The file a connection works on is no longer the file at its path: moved, renamed, or replaced
// by another while the connection kept its own open. Nothing of the work was kept, and the
// connection refuses every later statement with the same words until it is opened again.
class FileMoved : public DbError
{
public:
    explicit FileMoved(const QString &path);
    QString path() const { return m_path; }

private:
    QString m_path;
};
// Whether a box's text carries the words of FileMoved: what every later key or click would
// meet again, so each key or click tells it once.
bool tellsFileMoved(const QString &text);

// Maps an engine result code and message to our error number.
int errorNumberFor(int sqliteCode, const QString &message);

} // namespace db
