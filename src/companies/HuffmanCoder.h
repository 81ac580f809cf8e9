#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <stdexcept>

// The compressed backup container: a whole buffer coded with one static Huffman code.
//
//   "HE3" 0D, check byte (xor of the data), length (int32 LE), n (int16 LE),
//   n pairs (byte value, code length) in ascending byte value, the codes themselves, then
//   the coded data; bits fill each byte from its least significant bit up.
//   "HE0" 0D followed by the data unchanged, when coding would not make it smaller.
//
// The decoder reads files a user picks, so it checks every field before it relies on it
// and rejects a container that is not exactly well formed.
namespace companies {

class HuffmanError : public std::runtime_error
{
public:
    HuffmanError(int number, const QString &source, const QString &description);

    int number() const { return m_number; }
    QString source() const { return m_source; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_source;
    QString m_description;
};

namespace huffman {

// The coder's own errors carry the base of object-defined error numbers (&H80040000).
constexpr int ErrorNumber = -2147221504;
constexpr int OverflowNumber = 6;
constexpr int SubscriptNumber = 9;

// Called with each new percentage (1 to 100) while a buffer is coded.
using Progress = std::function<void(int)>;

QByteArray encode(const char *data, qsizetype size, const Progress &progress = {});
QByteArray decode(const char *data, qsizetype size, const Progress &progress = {});
// The same into `out`, whose storage is reused when it is large enough; `out` must not
// share memory with the input. On a failure its content is unspecified.
void encode(const char *data, qsizetype size, QByteArray &out, const Progress &progress = {});
void decode(const char *data, qsizetype size, QByteArray &out, const Progress &progress = {});

// Whole files of any size, through fixed-size blocks, so memory stays small however large
// the file. The containers are the same, bit for bit, as the buffer functions write.
// `read` fills exactly the bytes asked for (from the start again after `rewind`) or throws;
// `write` takes every byte or throws. The encoder reads its input twice.
struct Source
{
    qint64 size = 0;
    std::function<void(char *, qsizetype)> read;
    std::function<void()> rewind;
};
using Sink = std::function<void(const char *, qsizetype)>;
void encode(const Source &in, const Sink &out, const Progress &progress = {});
void decode(const Source &in, const Sink &out, const Progress &progress = {});

} // namespace huffman

class clsHuffman
{
public:
    // The Progress event: percentages as the coding goes on.
    std::function<void(int Procent)> Progress;

    // Replace the buffer by the container of its first ByteLen bytes, and back.
    void EncodeByte(QByteArray &ByteArray, qsizetype ByteLen);
    void DecodeByte(QByteArray &ByteArray, qsizetype ByteLen);

    // Whole files. Each writes DestFile only after the coding succeeded, through a
    // temporary file, so a failure leaves every file as it was.
#ifndef LORVANE_CORE
    // encodeFile, then the box that says the backup is saved.
    void EncodeFile(const QString &SourceFile, const QString &DestFile);
#endif
    void encodeFile(const QString &SourceFile, const QString &DestFile);
    void DecodeFile(const QString &SourceFile, const QString &DestFile);

    // One byte per character (Latin-1).
    QString EncodeString(const QString &Text);
    QString DecodeString(const QString &Text);
};

} // namespace companies
