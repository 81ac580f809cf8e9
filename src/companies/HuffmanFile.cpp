// The coder's file operations, kept apart from the buffer coder (the fuzz target needs only
// that one).
#include "companies/HuffmanCoder.h"
#include "platform/core/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace companies {

namespace {

// Codes SourceFile into DestFile block by block; DestFile appears only when the whole
// coding succeeded.
template <typename Code>
void codeFile(const QString &SourceFile, const QString &DestFile, const char *source,
              const huffman::Progress &progress, Code code)
{
    // Names the operation in the errors raised here; an error thrown inside the coder passes
    // through with its own source.
    const QString name = QString::fromLatin1(source);
    // A folder fails this test as well as a missing path, and is reported the same way.
    if (!QFileInfo(SourceFile).isFile())
        throw HuffmanError(huffman::ErrorNumber, name,
                           QStringLiteral("Source file does not exist"));
    QFile in(SourceFile);
    if (!in.open(QIODevice::ReadOnly))
        throw HuffmanError(platform::fileerr::PathFileAccess, name, in.errorString());
    // Bytes go to a temporary file until commit. Any throw before that destroys the uncommitted
    // QSaveFile, which discards them and leaves an existing DestFile as it was.
    QSaveFile out(DestFile);
    // The error is built when called, not here, so its text gives the reason of the write, open or
    // commit that just failed.
    const auto cannotWrite = [&] {
        return HuffmanError(platform::fileerr::PathFileAccess, name,
                            QStringLiteral("Cannot write '%1': %2")
                                .arg(QDir::toNativeSeparators(DestFile), out.errorString()));
    };
    if (!out.open(QIODevice::WriteOnly))
        throw cannotWrite();

    huffman::Source src;
    // Taken once, before the first read. If the file shrinks later, a read comes up short with no
    // device error, and the reader below then reports a changed file.
    src.size = in.size();
    src.read = [&](char *data, qsizetype n) {
        if (in.read(data, n) != n)
            throw HuffmanError(platform::fileerr::PathFileAccess, name,
                               in.error() != QFileDevice::NoError
                                   ? in.errorString()
                                   : QStringLiteral("The file changed while it was read."));
    };
    src.rewind = [&] {
        if (!in.seek(0))
            throw HuffmanError(platform::fileerr::PathFileAccess, name, in.errorString());
    };
    // The callbacks hold references to the locals above, so the coding must finish within this
    // call.
    code(
        src,
        [&](const char *data, qsizetype n) {
            if (out.write(data, n) != n)
                throw cannotWrite();
        },
        progress);
    if (!out.commit())
        throw cannotWrite();
}

} // namespace

void clsHuffman::encodeFile(const QString &SourceFile, const QString &DestFile)
{
    // The lambda picks the streaming overload, since an overloaded name cannot be deduced as a
    // template argument.
    codeFile(SourceFile, DestFile, "clsHuffman.EncodeFile()", Progress,
             [](const huffman::Source &in, const huffman::Sink &out,
                const huffman::Progress &progress) { huffman::encode(in, out, progress); });
}

void clsHuffman::DecodeFile(const QString &SourceFile, const QString &DestFile)
{
    codeFile(SourceFile, DestFile, "clsHuffman.DecodeFile()", Progress,
             [](const huffman::Source &in, const huffman::Sink &out,
                const huffman::Progress &progress) { huffman::decode(in, out, progress); });
}

} // namespace companies
