#pragma once

#include <QString>

namespace db {
class Database;
}

// The one way users' passwords are stored and checked: a salted PBKDF2-SHA256 hash,
// compared in constant time. Passwords match regardless of letter case, as users are
// used to, so the text is folded to upper case before hashing.
namespace data {

QString hashPassword(const QString &password);
bool isPasswordHash(const QString &stored);
// True when `typed` matches `stored`, a hash or (from an older company file) plain text.
bool verifyPassword(const QString &typed, const QString &stored);

// Runs the same password check against a hash no password gives, for a user name that
// matches no row: the answer then takes as long as for a known name with a wrong password,
// so its time does not tell which names exist. Always false.
bool verifyAgainstDummy(const QString &typed);

// How many password keys this process has derived (each check of a hash derives one).
quint64 passwordDerivations();

// Checks the password of the `Users` row `userId` and, when the row still holds plain
// text, replaces it by its hash. Throws DbError.
bool checkUserPassword(db::Database &database, qint64 userId, const QString &typed);

} // namespace data
