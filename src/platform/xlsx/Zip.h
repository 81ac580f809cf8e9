#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <vector>

// The zip container of a workbook we write ourselves: members deflated as their bytes come,
// then laid one after another with the central directory at the end.
namespace xlsx::zip {

// One deflate stream whose output is kept in memory. A stream ended with finish(false)
// stops on a byte boundary without a last block, so another stream's output may follow it
// as the rest of the same member.
class Deflater
{
public:
    explicit Deflater(int level);
    ~Deflater();
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    void add(const char *data, size_t size);
    void add(const QByteArray &data) { add(data.constData(), size_t(data.size())); }
    void finish(bool last);

    const QByteArray &output() const { return m_out; }
    quint32 crc() const { return m_crc; }
    quint64 size() const { return m_size; } // bytes taken in

private:
    void run(int flush);

    struct Stream;
    std::unique_ptr<Stream> m_stream;
    QByteArray m_out;
    qsizetype m_used = 0; // bytes of m_out written
    quint32 m_crc = 0;
    quint64 m_size = 0;
};

// A member's deflated bytes, made of the parts of one or more streams in order.
struct Member
{
    QByteArray name;
    std::vector<const Deflater *> parts;
};

// Writes `members` as a zip file at `path`; false with `error` said when it cannot.
bool writeArchive(const QString &path, const std::vector<Member> &members, QString *error);

} // namespace xlsx::zip
