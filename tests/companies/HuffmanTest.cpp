#include "companies/HuffmanCoder.h"
#include "platform/db/Database.h"
#include "support/QtPrint.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace companies;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

QByteArray encode(const QByteArray &in, QList<int> *events = nullptr)
{
    huffman::Progress progress;
    if (events)
        progress = [events](int p) { events->append(p); };
    return huffman::encode(in.constData(), in.size(), progress);
}

QByteArray decode(const QByteArray &in, QList<int> *events = nullptr)
{
    huffman::Progress progress;
    if (events)
        progress = [events](int p) { events->append(p); };
    return huffman::decode(in.constData(), in.size(), progress);
}

// The description of the error a decode raises, or "" when it succeeds.
QString decodeError(const QByteArray &in)
{
    try {
        decode(in);
        return QString();
    } catch (const HuffmanError &e) {
        EXPECT_EQ(e.number(), huffman::ErrorNumber);
        return e.description();
    }
}

const QString Identification = QStringLiteral(
    "The data either was not compressed with HE3 or is corrupt (identification string not found)");
const QString Checksum =
    QStringLiteral("The data might be corrupted (checksum did not match expected value)");

QByteArray randomBytes(qsizetype n, quint32 seed, int alphabet = 256)
{
    QRandomGenerator rng(seed);
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char(rng.bounded(alphabet));
    return b;
}

// Byte frequencies along the Fibonacci numbers give codes far longer than the decoder's
// lookup table.
QByteArray fibonacciBytes(int symbols, quint32 seed)
{
    QByteArray b;
    qint64 a = 1, c = 1;
    for (int s = 0; s < symbols; ++s) {
        b.append(QByteArray(int(a), char(s * 7)));
        const qint64 next = a + c;
        a = c;
        c = next;
    }
    // Shuffle so that long and short codes interleave.
    QRandomGenerator rng(seed);
    for (qsizetype i = b.size() - 1; i > 0; --i)
        std::swap(b[i], b[rng.bounded(qint64(i + 1))]);
    return b;
}

// Pages of a real, unencrypted database: what a company file holds before encryption.
QByteArray databaseBytes()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plain.db"));
    {
        auto db = db::Database::create(file, QString());
        db->executeScript(QStringLiteral(
            "CREATE TABLE Account (AccountID INTEGER PRIMARY KEY, AccountName TEXT, Mobile TEXT, "
            "Balance REAL, Opened TEXT); PRAGMA journal_mode=DELETE;"));
        QRandomGenerator rng(7);
        db->execute(QStringLiteral("BEGIN"));
        for (int i = 1; i <= 3000; ++i)
            db->execute(QStringLiteral("INSERT INTO Account VALUES (?, ?, ?, ?, ?)"),
                        {i, QStringLiteral("Customer %1 Wash").arg(i),
                         QStringLiteral("98%1").arg(rng.bounded(10000000, 99999999)),
                         rng.bounded(100000) / 100.0,
                         QStringLiteral("2024-04-%1").arg(1 + i % 28)});
        db->execute(QStringLiteral("COMMIT"));
    }
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

} // namespace

TEST(HuffmanFormat, TheWorkedExamplesEncodeBitForBit)
{
    const struct
    {
        const char *input;
        const char *container;
    } cases[] = {
        {"616263", "4845330D600300000003006102620263010D0D"},
        {"6161626263", "4845330D630500000003006101620263020E7C"},
        {"61616161", "4845300D61616161"},
        {"", "4845300D"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(encode(hex(c.input)).toHex(), QByteArray(c.container).toLower());
        EXPECT_EQ(decode(hex(c.container)), hex(c.input));
    }

    // Two letters: compressed although the container is longer than the input.
    const QByteArray ab = encode("ab");
    EXPECT_EQ(ab.size(), 17);
    EXPECT_TRUE(ab.startsWith("HE3\r"));
    EXPECT_EQ(decode(ab), QByteArray("ab"));

    // Every byte value once: n = 256 is written 00 01.
    QByteArray all;
    for (int v = 0; v < 256; ++v)
        all.append(char(v));
    const QByteArray encoded = encode(all + all);
    EXPECT_EQ(encoded.mid(9, 2), hex("0001"));
    EXPECT_EQ(decode(encoded), all + all);
}

TEST(HuffmanFormat, ProgressEventsFollowTheirShares)
{
    QList<int> events;
    encode("abc", &events);
    EXPECT_EQ(events, (QList<int>{7, 12, 100}));
    events.clear();
    decode(hex("4845330D600300000003006102620263010D0D"), &events);
    EXPECT_EQ(events, (QList<int>{89, 100}));

    // Stored forms raise nothing.
    events.clear();
    encode("aaaa", &events);
    decode(hex("4845300D61"), &events);
    EXPECT_TRUE(events.isEmpty());

    // A large run: rising, within each phase's share, ending at 100.
    const QByteArray big = randomBytes(300000, 3, 40);
    for (bool encoding : {true, false}) {
        events.clear();
        if (encoding)
            encode(big, &events);
        else
            decode(encode(big), &events);
        ASSERT_FALSE(events.isEmpty());
        EXPECT_EQ(events.last(), 100);
        EXPECT_TRUE(std::is_sorted(events.begin(), events.end()));
        EXPECT_GT(events.size(), 20);
    }
}

TEST(HuffmanFormat, RoundTripsRandomAndDatabaseBuffers)
{
    QList<QByteArray> inputs = {
        QByteArray("ab"),
        randomBytes(1, 1),
        randomBytes(7, 2, 3),
        randomBytes(1000, 3, 2),
        randomBytes(70000, 4),       // nearly incompressible: stored
        randomBytes(123457, 5, 17),  // short codes through the word-wide paths
        randomBytes(200000, 6, 200), // codes around eight bits
        fibonacciBytes(24, 7),       // codes longer than the lookup table
        databaseBytes(),
    };
    for (const QByteArray &in : inputs) {
        SCOPED_TRACE(in.size());
        const QByteArray c = encode(in);
        EXPECT_EQ(decode(c), in);
    }
    // The database pages do compress.
    const QByteArray pages = inputs.last();
    EXPECT_LT(encode(pages).size(), pages.size() * 3 / 4);
}

TEST(HuffmanFormat, IdentificationAndChecksumErrors)
{
    EXPECT_EQ(decodeError(hex("4845310D00")), Identification);
    EXPECT_EQ(decodeError(hex("5859330D00")), Identification);
    EXPECT_EQ(decodeError(hex("484533")), Identification);
    EXPECT_EQ(decodeError(QByteArray()), Identification);

    // One bit changed in the data section of abc changes the decoded letters.
    QByteArray abc = hex("4845330D600300000003006102620263010D0D");
    abc[18] = char(abc[18] ^ 0x02);
    EXPECT_EQ(decodeError(abc), Checksum);

    // A wrong check byte.
    QByteArray wrong = encode(randomBytes(5000, 9, 30));
    wrong[4] = char(wrong[4] ^ 0x55);
    EXPECT_EQ(decodeError(wrong), Checksum);
}

TEST(HuffmanFormat, MalformedContainersFailCleanly)
{
    // Header fields: abc's container with one field replaced.
    const QByteArray abc = hex("4845330D600300000003006102620263010D0D");
    auto with = [&](int offset, const char *bytes, int offset2 = -1, const char *bytes2 = "") {
        QByteArray c = abc;
        const QByteArray b = hex(bytes);
        c.replace(offset, b.size(), b);
        if (offset2 >= 0)
            c.replace(offset2, hex(bytes2).size(), hex(bytes2));
        return c;
    };
    const struct
    {
        const char *what;
        QByteArray container;
        QString error;
    } cases[] = {
        {"length zero", with(5, "00000000"), Identification},
        {"negative length", with(5, "FFFFFFFF"), Identification},
        {"length the data cannot hold", with(5, "FFFFFF7F"), Checksum},
        {"length one more", with(5, "04000000"), Checksum},
        {"no symbols", with(9, "0000"), Identification},
        {"257 symbols", with(9, "0101"), Identification},
        {"negative count", with(9, "FFFF"), Identification},
        {"table past the end", with(9, "FF00"), Identification},
        {"values out of order", with(11, "62026102"), Identification},
        {"a value twice", with(11, "61026102"), Identification},
        {"all lengths zero", with(11, "610062006300"), Identification},
        {"code section past the end", with(11, "61FF62FF63FF"), Identification},
        {"same code twice", with(17, "05"), Identification},              // a=10 b=10 c=0
        {"a code ending inside another", with(17, "1D"), Identification}, // a=10 b=11 c=1
        {"a code running through another", with(11, "610162026301", 17, "03"),
         Identification}, // a=1 b=10 c=0
        {"a byte after the data", abc + hex("00"), Checksum},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decodeError(c.container), c.error);
    }

    // Codes walking beyond 512 nodes: three codes of 255 bits that part at the root.
    QByteArray deep = hex("4845330D00010000000300");
    deep += hex("00FF01FF02FF");
    // The first code is all zeros, the second 1 then zeros, the third 1 1 then zeros.
    QByteArray codeBits((3 * 255 + 7) / 8, '\0');
    for (int bit : {255, 510, 511})
        codeBits[bit / 8] = char(codeBits[bit / 8] | (1 << (bit % 8)));
    deep += codeBits + hex("00");
    EXPECT_EQ(decodeError(deep), Identification);

    // An incomplete code: data that walks off the tree.
    QByteArray incomplete = hex("4845330D61000000000100");
    incomplete += hex("6102"); // a = two bits
    incomplete += hex("00");   // a = 00
    incomplete += hex("FF");   // data bits 11: no such code
    incomplete[5] = 1;
    EXPECT_EQ(decodeError(incomplete), Checksum);

    // Every cut of a real container fails, and never reads past its end.
    const QByteArray in = fibonacciBytes(20, 11) + randomBytes(3000, 12, 90);
    const QByteArray full = encode(in);
    for (qsizetype cut = 0; cut < full.size(); cut += (cut < 600 ? 1 : 97)) {
        SCOPED_TRACE(cut);
        const QByteArray part(full.constData(), cut); // a fresh buffer of exactly `cut` bytes
        EXPECT_FALSE(decodeError(part).isEmpty());
    }
}

TEST(HuffmanFormat, ByteAndStringInterfaces)
{
    clsHuffman coder;
    QList<int> events;
    coder.Progress = [&](int p) { events.append(p); };
    QByteArray buffer = QByteArray("abc") + QByteArray("ignored");
    coder.EncodeByte(buffer, 3);
    EXPECT_EQ(buffer, hex("4845330D600300000003006102620263010D0D"));
    EXPECT_EQ(events.last(), 100);
    coder.DecodeByte(buffer, buffer.size());
    EXPECT_EQ(buffer, QByteArray("abc"));
    EXPECT_THROW(coder.EncodeByte(buffer, 4), HuffmanError);

    const QString text = QStringLiteral("Saree dry clean, Rs. 250 \u00e9");
    EXPECT_EQ(coder.DecodeString(coder.EncodeString(text)), text);
}

namespace {

// The block coders over a buffer standing in for a file.
huffman::Source sourceOf(const QByteArray &bytes, qsizetype &at)
{
    huffman::Source s;
    s.size = bytes.size();
    s.read = [&bytes, &at](char *data, qsizetype n) {
        ASSERT_LE(at + n, bytes.size());
        std::memcpy(data, bytes.constData() + at, size_t(n));
        at += n;
    };
    s.rewind = [&at] { at = 0; };
    return s;
}

QByteArray blockCode(bool encoding, const QByteArray &in, QList<int> *events = nullptr)
{
    qsizetype at = 0;
    QByteArray out;
    huffman::Progress progress;
    if (events)
        progress = [events](int p) { events->append(p); };
    const auto sink = [&out](const char *data, qsizetype n) { out.append(data, n); };
    if (encoding)
        huffman::encode(sourceOf(in, at), sink, progress);
    else
        huffman::decode(sourceOf(in, at), sink, progress);
    return out;
}

} // namespace

// Files go through the coder in blocks: the containers are the buffer coder's, bit for
// bit, containers written before read back, and progress runs the same.
TEST(HuffmanFormat, BlockCodingMatchesTheBufferCoder)
{
    QByteArray longCodes = fibonacciBytes(30, 21); // codes far longer than the table
    longCodes.truncate(3 << 20);
    const QList<QByteArray> inputs = {
        QByteArray(),
        QByteArray("abc"),
        randomBytes(70000, 4),                     // stored
        randomBytes(3 * (1 << 20) + 12345, 5, 17), // several blocks, short codes
        longCodes,
        databaseBytes().repeated(4),
        QByteArray(5 << 20, 'x') + QByteArray("y"), // one-bit codes
    };
    for (const QByteArray &in : inputs) {
        SCOPED_TRACE(in.size());
        QList<int> bufferEvents, blockEvents;
        const QByteArray container = encode(in, &bufferEvents);
        EXPECT_EQ(blockCode(true, in, &blockEvents), container);
        EXPECT_EQ(blockEvents, bufferEvents);
        bufferEvents.clear();
        blockEvents.clear();
        const QByteArray back = decode(container, &bufferEvents);
        EXPECT_EQ(blockCode(false, container, &blockEvents), back);
        EXPECT_EQ(back, in);
        EXPECT_EQ(blockEvents, bufferEvents);
    }

    // Damage anywhere, near block ends too, fails as the buffer decoder fails.
    const QByteArray container = encode(inputs[3]);
    ASSERT_GT(container.size(), (1 << 20) + 1000);
    for (const qsizetype at :
         {qsizetype(20000), qsizetype(1 << 20), container.size() / 2, container.size() - 3}) {
        SCOPED_TRACE(at);
        QByteArray damaged = container;
        damaged[at] = char(damaged[at] ^ 0x10);
        QString bufferError, blockError;
        try {
            decode(damaged);
        } catch (const HuffmanError &e) {
            bufferError = e.description();
        }
        try {
            blockCode(false, damaged);
        } catch (const HuffmanError &e) {
            blockError = e.description();
        }
        EXPECT_FALSE(blockError.isEmpty());
        EXPECT_EQ(blockError, bufferError);
        const QByteArray cut = container.left(at);
        try {
            blockCode(false, cut);
            ADD_FAILURE() << "a cut container decoded";
        } catch (const HuffmanError &e) {
            EXPECT_EQ(e.description(), decodeError(cut));
        }
    }
}
