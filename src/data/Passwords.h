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

// Checks the password of the `Users` row `userId` and, when the row still holds plain
// text, replaces it by its hash. Throws DbError.
bool checkUserPassword(db::Database &database, qint64 userId, const QString &typed);

} // namespace data
