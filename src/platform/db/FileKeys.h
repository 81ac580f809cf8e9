#pragma once

// The keys of the company files, as the connections of one run share them (see Database.cpp).
// For the engine's connections only.
#include <QByteArray>
#include <QHash>

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>

struct sqlite3;

namespace db {

// Settings the engine takes once, before its first connection.
void configureEngineOnce();

// ---- keys
//
// The engine turns a password into the file's key with a deliberately slow derivation (some
// 30-40 ms of CPU), salted by the first bytes of the file. Every connection to the same file
// with the same password needs the same key: it is derived once per run and kept, in memory
// only, by the connection (for the ones it opens) and by salt and password (for the company
// opened again), and later connections open with it as a raw key. The salt is read through
// the new connection's own handle of the file, before it is keyed: the file is never opened
// by anything but the engine.

// Named, not anonymous: a connection's key holder keeps one.
namespace cipherkey {

constexpr int kKeySaltBytes = 16;
constexpr int kRawKeyBytes = 32;
using KeyBytes = std::array<unsigned char, kRawKeyBytes>;

void wipeKeyBytes(void *bytes, size_t size);

// A file's key and what it is kept under: a digest of the file's salt and the password.
struct FileKey
{
    QByteArray id;
    QByteArray salt;
    KeyBytes key{};
    FileKey() = default;
    FileKey(const FileKey &) = default;
    FileKey &operator=(const FileKey &) = default;
    ~FileKey() { wipeKeyBytes(key.data(), key.size()); }
};

// The key as the engine takes a raw key: x'<64 hex digits>', or with the salt a new file is
// to take after it: x'<64 hex digits><32 hex digits>'.
class RawKeyText
{
public:
    explicit RawKeyText(const KeyBytes &key, const QByteArray &salt = QByteArray())
    {
        static const char digits[] = "0123456789abcdef";
        m_text.resize((kRawKeyBytes + salt.size()) * 2 + 3);
        char *out = m_text.data();
        *out++ = 'x';
        *out++ = '\'';
        const auto hex = [&](unsigned char b) {
            *out++ = digits[b >> 4];
            *out++ = digits[b & 15];
        };
        for (const unsigned char b : key)
            hex(b);
        for (const char b : salt)
            hex(static_cast<unsigned char>(b));
        *out = '\'';
    }
    ~RawKeyText() { wipeKeyBytes(m_text.data(), size_t(m_text.size())); }
    RawKeyText(const RawKeyText &) = delete;
    RawKeyText &operator=(const RawKeyText &) = delete;
    const QByteArray &bytes() const { return m_text; }

private:
    QByteArray m_text;
};

class KeptKeys
{
public:
    ~KeptKeys()
    {
        for (auto it = m_keys.begin(); it != m_keys.end(); ++it)
            wipeKeyBytes(it->data(), it->size());
    }

    bool find(const QByteArray &id, KeyBytes &key)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_keys.constFind(id);
        if (it == m_keys.constEnd())
            return false;
        key = *it;
        return true;
    }

    void keep(const FileKey &k)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_keys.insert(k.id, k.key);
    }

    // Our derivation did not give the key the engine derives from the same password: the
    // engine derives every key itself from then on.
    std::atomic<bool> derivationDiffers{false};

private:
    std::mutex m_mutex;
    QHash<QByteArray, KeyBytes> m_keys;
};

KeptKeys &keptKeys();

// The first bytes of the file a connection has open, read through the engine's own handle of
// it. A handle of ours, opened and closed beside the engine's, would drop every lock the
// engine holds on the file: POSIX locks belong to the process, and closing any handle of a
// file releases them all, so another program would take the file for unused while this one
// still works on it. Empty when the file is too short to hold a salt (an empty file is a new
// database).
QByteArray saltThroughEngine(sqlite3 *db);

// The key of a file with this salt for the password, kept or derived now. None when the
// derivation is left to the engine.
std::optional<FileKey> keyForSalt(const QByteArray &salt, const QByteArray &passphrase);

} // namespace cipherkey

} // namespace db
