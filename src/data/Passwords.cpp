/*
 * Turns a password into a text of four parts joined by '$' (scheme, iteration count, salt and key,
 * the last two in Base64) and checks typed text against it. Hashing and checking both go through
 * derive, so the same folding and key length apply on both sides. The count and salt are read back
 * from the stored text, so a hash made with another count still verifies. checkUserPassword
 * applies this to a Users row.
 */
#include "data/Passwords.h"

#include "platform/db/Database.h"

#include <QRandomGenerator>
#include <QStringList>

#include <atomic>

#include <openssl/evp.h>

namespace data {

namespace {

constexpr int kIterations = 100000;
constexpr int kKeyLength = 32;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

// Shared by the whole process and atomic, so derivations on several threads are all counted.
std::atomic<quint64> derivations{0};

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    ++derivations;
    // "Abc" and "ABC" give one key. A change to this folding or to the encoding would leave
    // existing hashes that no longer match.
    const QByteArray text = password.toUpper().toUtf8();
    QByteArray key(kKeyLength, Qt::Uninitialized);
    // A failure gives an empty array, which cannot equal a stored key of the full 32 bytes.
    if (iterations <= 0
        || PKCS5_PBKDF2_HMAC(text.constData(), int(text.size()),
                             reinterpret_cast<const unsigned char *>(salt.constData()),
                             int(salt.size()), iterations, EVP_sha256(), kKeyLength,
                             reinterpret_cast<unsigned char *>(key.data()))
               != 1)
        return QByteArray();
    return key;
}

bool constantTimeEqual(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Differences are gathered over all the bytes, so the time does not tell where the first one
    // lies.
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QString hashPassword(const QString &password)
{
    QByteArray salt(16, Qt::Uninitialized);
    // Four 32-bit values fill the 16 bytes exactly; the two sizes must change together.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), 4);
    return QStringList{kScheme, QString::number(kIterations),
                       QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(derive(password, salt, kIterations).toBase64())}
        .join(QLatin1Char('$'));
}

bool isPasswordHash(const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    // toInt gives 0 for text that is no number, so such a count is not taken for a hash.
    return parts.size() == 4 && parts[0] == kScheme && parts[1].toInt() > 0;
}

bool verifyPassword(const QString &typed, const QString &stored)
{
    if (!isPasswordHash(stored))
        return typed.compare(stored, Qt::CaseInsensitive) == 0;
    const QStringList parts = stored.split(QLatin1Char('$'));
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    return constantTimeEqual(derive(typed, salt, parts[1].toInt()), expected);
}

bool verifyAgainstDummy(const QString &typed)
{
    // The iterations of every stored hash; the key is all zeros, which no password derives.
    static const QString dummy =
        QStringList{kScheme, QString::number(kIterations),
                    QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA=="),
                    QString::fromLatin1(QByteArray(kKeyLength, 0).toBase64())}
            .join(QLatin1Char('$'));
    verifyPassword(typed, dummy);
    return false;
}

quint64 passwordDerivations()
{
    return derivations.load();
}

bool checkUserPassword(db::Database &database, qint64 userId, const QString &typed)
{
    const QString stored = database
                               .scalar(QStringLiteral("SELECT Password FROM Users WHERE UserID = ?"),
                                       {userId})
                               .toString();
    if (!verifyPassword(typed, stored))
        return false;
    // Reached only after a match, so a wrong password never replaces the row's text.
    if (!isPasswordHash(stored))
        database.execute(QStringLiteral("UPDATE Users SET Password = ? WHERE UserID = ?"),
                         {hashPassword(typed), userId});
    return true;
}

} // namespace data
