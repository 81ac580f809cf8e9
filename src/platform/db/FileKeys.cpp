#define SQLITE_HAS_CODEC 1
#include "platform/db/FileKeys.h"
#include "platform/db/TestVfs.h"

#include <QCryptographicHash>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sqlite3.h>

namespace db {

// The engine counts every allocation under one process-wide lock unless told not to: the
// returns read a year on several connections at once, and each page they read is an
// allocation, so the threads queued on that lock. Nothing here reads the counts. Set once,
// before the engine's first connection, in-memory ones included (later the engine refuses
// it, harmlessly).
void configureEngineOnce()
{
    static std::once_flag done;
    std::call_once(done, [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        installTestVfsIfAsked();
    });
}

namespace cipherkey {

void wipeKeyBytes(void *bytes, size_t size)
{
    OPENSSL_cleanse(bytes, size);
}

namespace {

// The engine's derivation, as its defaults set it: PBKDF2 with this many rounds of this hash.
struct KdfSettings
{
    int iterations = 0;
    const EVP_MD *hash = nullptr;
};

std::optional<KdfSettings> readEngineKdfSettings()
{
    configureEngineOnce();
    sqlite3 *memory = nullptr;
    if (sqlite3_open(":memory:", &memory) != SQLITE_OK) {
        sqlite3_close(memory);
        return std::nullopt;
    }
    const auto text = [memory](const char *pragma) {
        QByteArray value;
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(memory, pragma, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            value = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return value;
    };
    KdfSettings settings;
    settings.iterations = text("PRAGMA cipher_default_kdf_iter").toInt();
    // Engines that name no algorithm derive with SHA-1.
    const QByteArray algorithm = text("PRAGMA cipher_default_kdf_algorithm").toUpper();
    if (algorithm.isEmpty() || algorithm == "PBKDF2_HMAC_SHA1")
        settings.hash = EVP_sha1();
    else if (algorithm == "PBKDF2_HMAC_SHA256")
        settings.hash = EVP_sha256();
    else if (algorithm == "PBKDF2_HMAC_SHA512")
        settings.hash = EVP_sha512();
    sqlite3_close(memory);
    if (settings.iterations <= 0 || !settings.hash)
        return std::nullopt;
    return settings;
}

} // namespace

KeptKeys &keptKeys()
{
    static KeptKeys store;
    return store;
}

// The first bytes of the file a connection has open, read through the engine's own handle of
// it. A handle of ours, opened and closed beside the engine's, would drop every lock the
// engine holds on the file: POSIX locks belong to the process, and closing any handle of a
// file releases them all, so another program would take the file for unused while this one
// still works on it. Empty when the file is too short to hold a salt (an empty file is a new
// database).
QByteArray saltThroughEngine(sqlite3 *db)
{
    sqlite3_mutex *mutex = sqlite3_db_mutex(db);
    sqlite3_mutex_enter(mutex);
    QByteArray salt(kKeySaltBytes, '\0');
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods || file->pMethods->xRead(file, salt.data(), kKeySaltBytes, 0) != SQLITE_OK)
        salt.clear();
    sqlite3_mutex_leave(mutex);
    return salt;
}

// The key of a file with this salt for the password, kept or derived now. None when the
// derivation is left to the engine.
std::optional<FileKey> keyForSalt(const QByteArray &salt, const QByteArray &passphrase)
{
    KeptKeys &store = keptKeys();
    if (store.derivationDiffers || salt.size() != kKeySaltBytes)
        return std::nullopt;
    FileKey k;
    k.salt = salt;
    QCryptographicHash id(QCryptographicHash::Sha256);
    id.addData(salt);
    id.addData(passphrase);
    k.id = id.result();
    if (store.find(k.id, k.key))
        return k;
    // The engine's present settings (a program may change them), read in far less time than
    // the derivation takes.
    const std::optional<KdfSettings> settings = readEngineKdfSettings();
    if (!settings ||
        PKCS5_PBKDF2_HMAC(passphrase.constData(), int(passphrase.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), kKeySaltBytes,
                          settings->iterations, settings->hash, kRawKeyBytes, k.key.data()) != 1)
        return std::nullopt;
    return k;
}

} // namespace cipherkey

} // namespace db
