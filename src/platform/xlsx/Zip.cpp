/*
 * Compresses bytes into raw deflate streams held in memory and lays the results out as a zip file.
 * A Deflater takes input through add(), keeping a running checksum and length, and is ended once
 * with finish(), which makes its output ready to use. writeArchive() joins the finished parts of
 * each member behind a header, then ends the file with a directory repeating those headers with
 * their offsets. Compression failures are thrown as Error, while file failures come back as false
 * with a text.
 */
#include "platform/xlsx/Zip.h"

#include "platform/xlsx/Workbook.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace xlsx::zip {

struct Deflater::Stream
{
    z_stream z{};
    bool open = false;
};

// Negative window bits give raw deflate without zlib's own header and trailer, the form a zip
// member holds.
Deflater::Deflater(int level) : m_stream(new Stream)
{
    m_stream->open =
        deflateInit2(&m_stream->z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    if (!m_stream->open)
        throw Error(QStringLiteral("The workbook cannot be compressed."));
}

// Covers a Deflater dropped before finish(), which otherwise has already ended the stream.
Deflater::~Deflater()
{
    if (m_stream->open)
        deflateEnd(&m_stream->z);
}

void Deflater::add(const char *data, size_t size)
{
    z_stream &z = m_stream->z;
    while (size > 0) {
        // zlib counts input in a uInt, so larger data goes in by pieces of at most 1 GiB; 2.5 GiB
        // takes three turns.
        const uInt chunk = uInt(std::min<size_t>(size, 1u << 30));
        m_crc = quint32(crc32(m_crc, reinterpret_cast<const Bytef *>(data), chunk));
        m_size += chunk;
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        z.avail_in = chunk;
        run(Z_NO_FLUSH);
        data += chunk;
        size -= chunk;
    }
}

void Deflater::finish(bool last)
{
    run(last ? Z_FINISH : Z_SYNC_FLUSH);
    // run() keeps spare room behind the written bytes, and until this cut output() would include
    // it.
    m_out.truncate(m_used);
    deflateEnd(&m_stream->z);
    m_stream->open = false;
}

// Calls deflate() until it has nothing more to give, appending at m_used. The buffer grows by
// half, so small additions do not each reallocate it. Z_BUF_ERROR is no failure here: it comes
// when the call before filled the buffer exactly and nothing remained, and the room left over then
// ends the loop.
void Deflater::run(int flush)
{
    z_stream &z = m_stream->z;
    for (;;) {
        const qsizetype room = 64 * 1024;
        if (m_out.size() - m_used < room)
            m_out.resize(std::max(m_used + room, m_out.size() * 3 / 2));
        z.next_out = reinterpret_cast<Bytef *>(m_out.data() + m_used);
        z.avail_out = uInt(m_out.size() - m_used);
        const int rc = deflate(&z, flush);
        m_used = m_out.size() - qsizetype(z.avail_out);
        if (rc == Z_STREAM_ERROR)
            throw Error(QStringLiteral("The workbook cannot be compressed."));
        // Room left over means all was taken in (and flushed, when asked).
        if (flush == Z_FINISH ? rc == Z_STREAM_END : z.avail_out != 0)
            return;
    }
}

namespace {

void put16(QByteArray &out, quint32 v)
{
    out.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
}

void put32(QByteArray &out, quint32 v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// Every member is dated 1 January 1980 (the first day a zip file can name), so the same
// workbook gives the same bytes.
constexpr quint32 DosTime = 0;
// The day sits in bits 0 to 4, the month in bits 5 to 8 and the years since 1980 above them, so
// this is 32 + 1 = 33.
constexpr quint32 DosDate = (1 << 5) | 1;

struct Written
{
    quint32 crc = 0;
    quint64 packed = 0;
    quint64 size = 0;
    quint64 offset = 0;
};

// Sizes and checksum must be known beforehand, which is why the flags stay 0 and no descriptor
// follows the data.
void header(QByteArray &out, bool central, const QByteArray &name, const Written &w)
{
    put32(out, central ? 0x02014b50 : 0x04034b50);
    if (central)
        put16(out, 20); // made by
    put16(out, 20);     // needed to extract: deflate
    put16(out, 0);      // flags
    put16(out, 8);      // deflated
    put16(out, DosTime);
    put16(out, DosDate);
    put32(out, w.crc);
    put32(out, quint32(w.packed));
    put32(out, quint32(w.size));
    put16(out, quint32(name.size()));
    put16(out, 0); // extra field
    if (central) {
        put16(out, 0); // comment
        put16(out, 0); // disk
        put16(out, 0); // internal attributes
        put32(out, 0); // external attributes
        put32(out, quint32(w.offset));
    }
    out.append(name);
}

} // namespace

bool writeArchive(const QString &path, const std::vector<Member> &members, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // The format reserves the largest 32-bit value as its Zip64 marker, hence >= in the checks.
    constexpr quint64 Limit = std::numeric_limits<quint32>::max();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(file.errorString());
    std::vector<Written> written;
    quint64 offset = 0;
    for (const Member &m : members) {
        Written w;
        w.offset = offset;
        for (const Deflater *part : m.parts) {
            // Joins the checksums without rereading the data, which needs the length of the part
            // being appended. While the parts so far were empty, this part's checksum is the
            // whole.
            w.crc = w.size == 0 ? part->crc()
                                : quint32(crc32_combine(w.crc, part->crc(), z_off_t(part->size())));
            w.size += part->size();
            w.packed += quint64(part->output().size());
        }
        if (w.size >= Limit || w.packed >= Limit || offset >= Limit)
            return fail(QStringLiteral("The workbook is too large to be written."));
        QByteArray head;
        header(head, false, m.name, w);
        if (file.write(head) != head.size())
            return fail(file.errorString());
        for (const Deflater *part : m.parts) {
            if (file.write(part->output()) != part->output().size())
                return fail(file.errorString());
        }
        offset += quint64(head.size()) + w.packed;
        written.push_back(w);
    }
    QByteArray directory;
    for (size_t i = 0; i < members.size(); ++i)
        header(directory, true, members[i].name, written[i]);
    if (offset >= Limit || members.size() >= 0xffff)
        return fail(QStringLiteral("The workbook is too large to be written."));
    QByteArray end;
    put32(end, 0x06054b50);
    put16(end, 0); // this disk
    put16(end, 0); // the disk the directory starts on
    put16(end, quint32(members.size()));
    put16(end, quint32(members.size()));
    put32(end, quint32(directory.size()));
    put32(end, quint32(offset));
    put16(end, 0); // comment
    if (file.write(directory) != directory.size() || file.write(end) != end.size() || !file.flush())
        return fail(file.errorString());
    file.close();
    // Closing can still bring up a write error, so success is reported only after it.
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    return true;
}

} // namespace xlsx::zip
