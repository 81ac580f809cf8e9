// The coder's file operations, kept apart from the buffer coder (the fuzz target needs only
// that one).
#include "companies/HuffmanCoder.h"
#include "platform/core/FileOps.h"

#include <QFile>
#include <QFileInfo>

namespace companies {

namespace {

QByteArray readSource(const QString &file, const char *source)
{
    if (!QFileInfo(file).isFile())
        throw HuffmanError(huffman::ErrorNumber, QString::fromLatin1(source),
                           QStringLiteral("Source file does not exist"));
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw HuffmanError(platform::fileerr::PathFileAccess, QString::fromLatin1(source),
                           in.errorString());
    QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        throw HuffmanError(platform::fileerr::PathFileAccess, QString::fromLatin1(source),
                           in.errorString());
    return bytes;
}

void writeWhole(const QString &file, const QByteArray &bytes, const char *source)
{
    try {
        platform::writeFileAtomically(file, bytes);
    } catch (const db::DbError &e) {
        throw HuffmanError(e.number(), QString::fromLatin1(source), e.description());
    }
}

} // namespace

void clsHuffman::encodeFile(const QString &SourceFile, const QString &DestFile)
{
    QByteArray bytes = readSource(SourceFile, "clsHuffman.EncodeFile()");
    EncodeByte(bytes, bytes.size());
    writeWhole(DestFile, bytes, "clsHuffman.EncodeFile()");
}

void clsHuffman::DecodeFile(const QString &SourceFile, const QString &DestFile)
{
    QByteArray bytes = readSource(SourceFile, "clsHuffman.DecodeFile()");
    DecodeByte(bytes, bytes.size());
    writeWhole(DestFile, bytes, "clsHuffman.DecodeFile()");
}

} // namespace companies
