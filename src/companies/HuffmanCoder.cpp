#include "companies/HuffmanCoder.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace companies {

HuffmanError::HuffmanError(int number, const QString &source, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_source(source),
      m_description(description)
{}

namespace huffman {

namespace {

constexpr char TagCompressed = '3';
constexpr char TagStored = '0';
constexpr int HeaderSize = 11;
constexpr int MaxNodes = 512;
// Codes longer than this cannot occur for an input below 2^31 bytes (a Huffman code's
// depth grows with the Fibonacci numbers); the bit writer relies on it.
constexpr int MaxFastCodeLength = 56;

[[noreturn]] void identificationError()
{
    throw HuffmanError(ErrorNumber, QStringLiteral("HuffmanDecode()"),
                       QStringLiteral("The data either was not compressed with HE3 or is corrupt "
                                      "(identification string not found)"));
}

[[noreturn]] void checkError()
{
    throw HuffmanError(ErrorNumber, QStringLiteral("clsHuffman.Decode()"),
                       QStringLiteral("The data might be corrupted (checksum did not match "
                                      "expected value)"));
}

[[noreturn]] void overflowError()
{
    throw HuffmanError(OverflowNumber, QStringLiteral("clsHuffman"), QStringLiteral("Overflow"));
}

// Raises a percentage only when its rounded value changes; the count starts at 0, so an
// initial 0 is never raised. Rounding is to the nearest integer, halves to even.
class ProgressState
{
public:
    explicit ProgressState(const Progress &progress) : m_progress(progress) {}

    bool active() const { return bool(m_progress); }

    void report(double value)
    {
        if (!m_progress)
            return;
        const int percent = int(std::nearbyint(value));
        if (percent != m_last) {
            m_last = percent;
            m_progress(percent);
        }
    }

    // Every index i in [from, to) that is a multiple of `step` reports scale * i / total +
    // offset.
    void marks(qint64 from, qint64 to, qint64 step, qint64 total, double scale, double offset)
    {
        if (!m_progress || from >= to)
            return;
        for (qint64 i = (from + step - 1) / step * step; i < to; i += step)
            report(double(i) / double(total) * scale + offset);
    }

    void finish()
    {
        if (m_last != 100)
            report(100);
    }

private:
    const Progress &m_progress;
    int m_last = 0;
};

inline std::uint64_t load64(const std::uint8_t *p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return qFromLittleEndian(v);
}

inline void store64(std::uint8_t *p, std::uint64_t v)
{
    v = qToLittleEndian(v);
    std::memcpy(p, &v, 8);
}

std::uint8_t xorOf(const std::uint8_t *p, qsizetype n)
{
    std::uint64_t wide = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8)
        wide ^= load64(p + i);
    std::uint8_t x = 0;
    for (int s = 0; s < 64; s += 8)
        x ^= std::uint8_t(wide >> s);
    for (; i < n; ++i)
        x ^= p[i];
    return x;
}

// ------------------------------------------------------------------------------ encoding

struct Code
{
    std::uint64_t bits = 0; // first (root-side) bit in bit 0
    int length = 0;
};

// The tree exactly as the format's reference coder builds it, so containers match bit for
// bit: leaves in ascending byte value, then m - 1 merges of the two lightest unparented
// nodes, where a node only tying with a pick never displaces it.
std::array<Code, 256> buildCodes(const std::array<std::uint64_t, 256> &counts, int &symbolCount)
{
    std::array<std::int16_t, MaxNodes> parent{}, left{}, right{}, value{};
    std::array<std::uint64_t, MaxNodes> weight{};
    int nodes = 0;
    for (int v = 0; v < 256; ++v) {
        if (counts[v] == 0)
            continue;
        parent[nodes] = left[nodes] = right[nodes] = -1;
        value[nodes] = std::int16_t(v);
        weight[nodes] = counts[v];
        ++nodes;
    }
    symbolCount = nodes;
    const int leaves = nodes;
    for (int merge = 0; merge + 1 < leaves; ++merge) {
        int p1 = -1, p2 = -1;
        std::uint64_t w1 = 0, w2 = 0;
        for (int i = 0; i < nodes; ++i) {
            if (parent[i] != -1)
                continue;
            const std::uint64_t w = weight[i];
            if (p1 < 0) {
                p1 = i;
                w1 = w;
            } else if (p2 < 0) {
                p2 = i;
                w2 = w;
            } else if (w < w1 && w < w2) {
                if (w1 >= w2) {
                    p1 = i;
                    w1 = w;
                } else {
                    p2 = i;
                    w2 = w;
                }
            } else if (w < w1) {
                p1 = i;
                w1 = w;
            } else if (w < w2) {
                p2 = i;
                w2 = w;
            }
        }
        parent[nodes] = -1;
        left[nodes] = std::int16_t(p1);
        right[nodes] = std::int16_t(p2);
        value[nodes] = -1;
        weight[nodes] = w1 + w2;
        parent[p1] = parent[p2] = std::int16_t(nodes);
        ++nodes;
    }

    std::array<Code, 256> codes{};
    if (nodes == 0)
        return codes;
    // Depth-first from the root, left (0) before right (1).
    struct Item
    {
        int node;
        std::uint64_t bits;
        int depth;
    };
    std::array<Item, MaxNodes> stack{};
    int top = 0;
    stack[top++] = {nodes - 1, 0, 0};
    while (top > 0) {
        const Item it = stack[--top];
        if (value[it.node] >= 0) {
            codes[value[it.node]] = {it.bits, it.depth};
            continue;
        }
        if (it.depth >= MaxFastCodeLength)
            overflowError();
        stack[top++] = {right[it.node], it.bits | (std::uint64_t(1) << it.depth), it.depth + 1};
        stack[top++] = {left[it.node], it.bits, it.depth + 1};
    }
    return codes;
}

// Appends codes of at most MaxFastCodeLength bits; the output needs 8 bytes of slack.
class BitWriter
{
public:
    explicit BitWriter(std::uint8_t *out) : m_out(out) {}

    void put(std::uint64_t bits, int length)
    {
        m_acc |= bits << m_count;
        m_count += unsigned(length);
        flush();
    }

    void flush()
    {
        store64(m_out, m_acc);
        m_out += m_count >> 3;
        m_acc = (m_count & ~7u) == 64 ? 0 : m_acc >> (m_count & ~7u);
        m_count &= 7;
    }

    // K symbols per store: needs 7 + K * longest code <= 63.
    template <int K>
    void putBytes(const std::uint8_t *in, qsizetype n, const std::uint64_t *bits,
                  const std::uint8_t *lengths)
    {
        std::uint8_t *out = m_out;
        std::uint64_t acc = m_acc;
        unsigned count = m_count;
        qsizetype i = 0;
        for (; i + K <= n; i += K) {
            for (int k = 0; k < K; ++k) {
                const std::uint8_t b = in[i + k];
                acc |= bits[b] << count;
                count += lengths[b];
            }
            store64(out, acc);
            out += count >> 3;
            acc >>= (count & ~7u);
            count &= 7;
        }
        for (; i < n; ++i) {
            const std::uint8_t b = in[i];
            acc |= bits[b] << count;
            count += lengths[b];
            store64(out, acc);
            out += count >> 3;
            acc >>= (count & ~7u);
            count &= 7;
        }
        m_out = out;
        m_acc = acc;
        m_count = count;
    }

    // The byte that holds the pending bits; those before it are complete.
    std::uint8_t *position() const { return m_out; }
    // Goes on at `out`, which must hold the byte at position() (the pending bits).
    void moveTo(std::uint8_t *out) { m_out = out; }

    // Ends the section on a byte boundary (the pending bits are already stored, padded
    // with zeros); returns the end.
    std::uint8_t *finish()
    {
        if (m_count > 0)
            ++m_out;
        m_acc = 0;
        m_count = 0;
        return m_out;
    }

private:
    std::uint8_t *m_out;
    std::uint64_t m_acc = 0;
    unsigned m_count = 0;
};

void countBytes(const std::uint8_t *in, qsizetype n, std::array<std::uint64_t, 256> &counts)
{
    // Four tables keep runs of one value (the zero pages of a database) from stalling on
    // the same counter.
    std::array<std::array<std::uint32_t, 256>, 4> c{};
    qsizetype i = 0;
    while (i < n) {
        // Flush before a 32-bit counter could overflow.
        const qsizetype end = std::min<qsizetype>(n, i + (qsizetype(1) << 30));
        for (; i + 8 <= end; i += 8) {
            const std::uint64_t w = load64(in + i);
            ++c[0][std::uint8_t(w)];
            ++c[1][std::uint8_t(w >> 8)];
            ++c[2][std::uint8_t(w >> 16)];
            ++c[3][std::uint8_t(w >> 24)];
            ++c[0][std::uint8_t(w >> 32)];
            ++c[1][std::uint8_t(w >> 40)];
            ++c[2][std::uint8_t(w >> 48)];
            ++c[3][std::uint8_t(w >> 56)];
        }
        for (; i < end; ++i)
            ++c[0][in[i]];
        for (int v = 0; v < 256; ++v) {
            counts[v] += std::uint64_t(c[0][v]) + c[1][v] + c[2][v] + c[3][v];
            c[0][v] = c[1][v] = c[2][v] = c[3][v] = 0;
        }
    }
}

void stored(const std::uint8_t *in, qsizetype n, QByteArray &out)
{
    out.resize(4 + n);
    out[0] = 'H';
    out[1] = 'E';
    out[2] = TagStored;
    out[3] = '\r';
    if (n > 0)
        std::memcpy(out.data() + 4, in, size_t(n));
}

// ------------------------------------------------------------------------------ decoding

constexpr int TableBits = 12;
constexpr std::uint32_t TableMask = (1u << TableBits) - 1;
// Table entry: symbol in bits 0-7, code length in bits 8-15, or one of these flags with
// the tree node reached after TableBits bits in the low bits.
constexpr std::uint32_t LongCode = 1u << 16;
constexpr std::uint32_t NoCode = 1u << 17;

struct DecodeTree
{
    std::array<std::int16_t, MaxNodes> left{}, right{}, value{};
    int nodes = 0;
    int minLength = 0;
    std::array<std::uint32_t, 1u << TableBits> table{};
    // Up to three whole codes per pattern: symbols in bits 0-23, bits used in 24-27,
    // symbol count in 28-29; 0 sends the pattern to the one-symbol table.
    std::array<std::uint32_t, 1u << TableBits> multi{};
};

// Bits of a section, least significant bit of each byte first, never past `end`.
class BitReader
{
public:
    BitReader(const std::uint8_t *begin, const std::uint8_t *end) : m_p(begin), m_end(end) {}

    // Tops the buffer up to at least 56 bits where the input allows. Bits above m_count
    // are either zero or the very bits that follow, so the fast refill may OR them again.
    void refill()
    {
        if (m_end - m_p >= 8) {
            m_buf |= load64(m_p) << m_count;
            m_p += (63 - m_count) >> 3;
            m_count |= 56;
            return;
        }
        while (m_count <= 56 && m_p < m_end) {
            m_buf |= std::uint64_t(*m_p++) << m_count;
            m_count += 8;
        }
    }

    bool fast() const { return m_end - m_p >= 8; }
    unsigned available() const { return m_count; }
    std::uint64_t peek() const { return m_buf; }
    void consume(unsigned n)
    {
        m_buf >>= n;
        m_count -= n;
    }
    // Bits consumed since `begin`.
    qint64 consumed(const std::uint8_t *begin) const { return (m_p - begin) * 8 - m_count; }

    // One bit, or -1 at the end of the input.
    int bit()
    {
        if (m_count == 0)
            refill();
        if (m_count == 0)
            return -1;
        const int b = int(m_buf & 1);
        consume(1);
        return b;
    }

    std::uint64_t m_buf = 0;
    unsigned m_count = 0;
    const std::uint8_t *m_p;
    const std::uint8_t *m_end;
};

// Builds the code tree from the symbol table and the code section; throws the
// identification error for a table that is no prefix code or does not fit the container.
void buildDecodeTree(const std::uint8_t *data, qsizetype size, int n, qsizetype &dataStart,
                     DecodeTree &tree)
{
    std::array<int, 256> lengths{};
    int previous = -1;
    std::uint64_t totalBits = 0;
    int maxLength = 0;
    int minLength = 0;
    for (int i = 0; i < n; ++i) {
        const int v = data[HeaderSize + 2 * i];
        const int length = data[HeaderSize + 2 * i + 1];
        if (v <= previous) // strictly ascending: no value twice
            identificationError();
        previous = v;
        lengths[v] = length;
        totalBits += unsigned(length);
        if (length > 0) {
            maxLength = std::max(maxLength, length);
            minLength = minLength == 0 ? length : std::min(minLength, length);
        }
    }
    if (maxLength == 0)
        identificationError();
    const qsizetype codeStart = HeaderSize + 2 * qsizetype(n);
    const qsizetype codeBytes = qsizetype((totalBits + 7) / 8);
    if (codeBytes > size - codeStart)
        identificationError();
    dataStart = codeStart + codeBytes;

    tree.nodes = 1;
    tree.left[0] = tree.right[0] = tree.value[0] = -1;
    tree.minLength = minLength;
    BitReader reader(data + codeStart, data + dataStart);
    for (int v = 0; v < 256; ++v) {
        if (lengths[v] == 0)
            continue;
        int node = 0;
        for (int k = 0; k < lengths[v]; ++k) {
            const int b = reader.bit();
            if (b < 0)
                identificationError();
            if (tree.value[node] >= 0) // a shorter code is a prefix of this one
                identificationError();
            std::int16_t &child = b ? tree.right[node] : tree.left[node];
            if (child < 0) {
                if (tree.nodes >= MaxNodes)
                    identificationError();
                const int fresh = tree.nodes++;
                tree.left[fresh] = tree.right[fresh] = tree.value[fresh] = -1;
                child = std::int16_t(fresh);
            }
            node = child;
        }
        // The code must end on a fresh leaf: not on another code, not inside a longer one.
        if (tree.value[node] >= 0 || tree.left[node] >= 0 || tree.right[node] >= 0)
            identificationError();
        tree.value[node] = std::int16_t(v);
    }

    // The lookup table: every TableBits-bit pattern (first bit lowest) resolves to a
    // symbol and its length, to the inner node reached after TableBits bits, or to nothing.
    tree.table.fill(NoCode);
    struct Item
    {
        int node;
        std::uint32_t bits;
        int depth;
    };
    std::array<Item, MaxNodes> stack{};
    int top = 0;
    stack[top++] = {0, 0, 0};
    while (top > 0) {
        const Item it = stack[--top];
        if (tree.value[it.node] >= 0) {
            const std::uint32_t entry = std::uint32_t(tree.value[it.node]) | (it.depth << 8);
            for (std::uint32_t rest = 0; rest < (1u << (TableBits - it.depth)); ++rest)
                tree.table[it.bits | (rest << it.depth)] = entry;
            continue;
        }
        if (it.depth == TableBits) {
            tree.table[it.bits] = LongCode | std::uint32_t(it.node);
            continue;
        }
        if (tree.left[it.node] >= 0)
            stack[top++] = {tree.left[it.node], it.bits, it.depth + 1};
        if (tree.right[it.node] >= 0)
            stack[top++] = {tree.right[it.node], it.bits | (1u << it.depth), it.depth + 1};
    }

    for (std::uint32_t pattern = 0; pattern <= TableMask; ++pattern) {
        std::uint32_t symbols = 0, used = 0, count = 0;
        while (count < 3) {
            const std::uint32_t e = tree.table[(pattern >> used) & TableMask];
            const std::uint32_t length = (e >> 8) & 0xff;
            if (e >= LongCode || used + length > TableBits)
                break;
            symbols |= (e & 0xff) << (8 * count);
            used += length;
            ++count;
        }
        tree.multi[pattern] = count == 0 ? 0 : symbols | (used << 24) | (count << 28);
    }
}

// Walks a code longer than the table from the node the table reached.
inline std::uint8_t decodeLong(const DecodeTree &tree, BitReader &reader, int node)
{
    for (;;) {
        const int b = reader.bit();
        if (b < 0)
            checkError();
        node = b ? tree.right[node] : tree.left[node];
        if (node < 0)
            checkError();
        if (tree.value[node] >= 0)
            return std::uint8_t(tree.value[node]);
    }
}

// Decodes symbols into [out, stop); the fast loop reads whole words and never looks at
// single bits for codes that fit the table.
// Before the last block of the input, decoding stops while this many bytes are left, so
// that no code (at most 255 bits) of the 16 symbols the slow path may take runs off it.
constexpr qsizetype StreamMargin = 1024;

std::uint8_t *decodeSymbols(const DecodeTree &tree, BitReader &reader, std::uint8_t *out,
                            std::uint8_t *stop, bool last = true)
{
    const std::uint32_t *table = tree.table.data();
    const std::uint32_t *multi = tree.multi.data();
    // The reader's state lives in locals here: stores through the byte pointer could
    // otherwise alias it and force a reload on every symbol.
    std::uint64_t buf = reader.m_buf;
    unsigned count = reader.m_count;
    const std::uint8_t *p = reader.m_p;
    const qsizetype keep = last ? 8 : StreamMargin;
    // Each lookup takes at most 12 bits and writes 4 bytes of which up to 3 are symbols.
    while (reader.m_end - p >= keep && stop - out >= 16) {
        buf |= load64(p) << count;
        p += (63 - count) >> 3;
        count |= 56;
        std::uint32_t e = 0;
        for (int k = 0; k < 4; ++k) { // 4 x 12 bits fit the 56 the refill guarantees
            e = multi[buf & TableMask];
            if (e == 0)
                break;
            const std::uint32_t symbols = qToLittleEndian(e);
            std::memcpy(out, &symbols, 4);
            out += e >> 28;
            const unsigned used = (e >> 24) & 0xf;
            buf >>= used;
            count -= used;
        }
        if (e != 0)
            continue;
        // A code longer than the table, or no code at all.
        e = table[buf & TableMask];
        if (e & NoCode)
            checkError();
        buf >>= TableBits;
        count -= TableBits;
        reader.m_buf = buf;
        reader.m_count = count;
        reader.m_p = p;
        *out++ = decodeLong(tree, reader, int(e & 0xffff));
        buf = reader.m_buf;
        count = reader.m_count;
        p = reader.m_p;
    }
    reader.m_buf = buf;
    reader.m_count = count;
    reader.m_p = p;
    while (out < stop && (last || reader.m_end - reader.m_p >= StreamMargin)) {
        reader.refill();
        const unsigned have = reader.available();
        if (have == 0)
            checkError();
        const std::uint32_t e = table[reader.peek() & TableMask];
        if (e < LongCode) {
            const unsigned length = (e >> 8) & 0xff;
            if (length > have) // the code would run past the end of the data
                checkError();
            *out++ = std::uint8_t(e);
            reader.consume(length);
            continue;
        }
        if ((e & NoCode) || have < unsigned(TableBits))
            checkError();
        reader.consume(TableBits);
        *out++ = decodeLong(tree, reader, int(e & 0xffff));
    }
    return out;
}

// The header and code table of a compressed container, from its first `available` bytes
// (`size`: the whole container's); throws when they are not those of one.
struct ContainerHead
{
    std::uint8_t check = 0;
    std::int32_t length = 0;
    qsizetype dataStart = 0;
    std::unique_ptr<DecodeTree> tree;
};

ContainerHead readHead(const std::uint8_t *head, qsizetype available, qint64 size)
{
    if (head[2] != TagCompressed || size < HeaderSize)
        identificationError();
    ContainerHead h;
    h.check = head[4];
    h.length = qFromLittleEndian<std::int32_t>(head + 5);
    const int n = qFromLittleEndian<std::int16_t>(head + 9);
    // The coder never writes an empty compressed container; n runs from 1 to 256.
    if (h.length <= 0 || n < 1 || n > 256 || HeaderSize + 2 * qsizetype(n) > available)
        identificationError();
    h.tree = std::make_unique<DecodeTree>();
    buildDecodeTree(head, available, n, h.dataStart, *h.tree);
    // Every symbol takes at least minLength bits: a length the data cannot hold is a cut
    // container, found before anything is allocated for it.
    if (qint64(h.length) * h.tree->minLength > (size - h.dataStart) * 8)
        checkError();
    return h;
}

// The codes of one container and what the writers need of them: the codes by byte value,
// the longest, and the sizes of the code section and of the coded data in bits.
struct CodePlan
{
    std::array<Code, 256> codes{};
    int symbols = 0;
    std::uint64_t dataBits = 0;
    std::uint64_t codeSectionBits = 0;
    std::array<std::uint64_t, 256> bits{};
    std::array<std::uint8_t, 256> lengths{};
    int longest = 0;
};

// Throws when the coded data would pass the format's 32-bit sizes.
CodePlan planCodes(const std::array<std::uint64_t, 256> &counts)
{
    CodePlan plan;
    plan.codes = buildCodes(counts, plan.symbols);
    for (int v = 0; v < 256; ++v) {
        const Code &code = plan.codes[size_t(v)];
        plan.dataBits += counts[size_t(v)] * std::uint64_t(code.length);
        plan.codeSectionBits += std::uint64_t(code.length);
        plan.bits[size_t(v)] = code.bits;
        plan.lengths[size_t(v)] = std::uint8_t(code.length);
        plan.longest = std::max(plan.longest, code.length);
    }
    if (plan.dataBits > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
        overflowError();
    return plan;
}

// The header, the symbol table and the codes from `out`; returns where the data begins.
std::uint8_t *writeHead(std::uint8_t *out, const CodePlan &plan, std::uint8_t check,
                        std::int32_t size)
{
    out[0] = 'H';
    out[1] = 'E';
    out[2] = TagCompressed;
    out[3] = '\r';
    out[4] = check;
    qToLittleEndian<std::int32_t>(size, out + 5);
    qToLittleEndian<std::int16_t>(std::int16_t(plan.symbols), out + 9);
    std::uint8_t *p = out + HeaderSize;
    for (int v = 0; v < 256; ++v) {
        if (plan.codes[size_t(v)].length == 0)
            continue;
        *p++ = std::uint8_t(v);
        *p++ = std::uint8_t(plan.codes[size_t(v)].length);
    }
    BitWriter writer(p);
    for (int v = 0; v < 256; ++v)
        if (plan.codes[size_t(v)].length > 0)
            writer.put(plan.codes[size_t(v)].bits, plan.codes[size_t(v)].length);
    return writer.finish();
}

// The codes of `n` bytes, with the widest words the longest code allows.
void putCoded(BitWriter &writer, const std::uint8_t *in, qsizetype n, const CodePlan &plan)
{
    if (plan.longest <= 14)
        writer.putBytes<4>(in, n, plan.bits.data(), plan.lengths.data());
    else if (plan.longest <= 18)
        writer.putBytes<3>(in, n, plan.bits.data(), plan.lengths.data());
    else if (plan.longest <= 28)
        writer.putBytes<2>(in, n, plan.bits.data(), plan.lengths.data());
    else
        writer.putBytes<1>(in, n, plan.bits.data(), plan.lengths.data());
}

} // namespace

void encode(const char *data, qsizetype size, QByteArray &result, const Progress &progress)
{
    if (size < 0 || size > std::numeric_limits<std::int32_t>::max())
        overflowError();
    const auto *in = reinterpret_cast<const std::uint8_t *>(data);
    if (size == 0)
        return stored(in, 0, result);

    ProgressState state(progress);

    // Counting, in blocks so that the window's progress bar moves meanwhile.
    std::array<std::uint64_t, 256> counts{};
    constexpr qsizetype CountBlock = 1 << 20;
    for (qsizetype at = 0; at < size; at += CountBlock) {
        const qsizetype n = std::min(CountBlock, size - at);
        state.marks(at, at + n, 1000, size, 7, 0);
        countBytes(in + at, n, counts);
    }

    const CodePlan plan = planCodes(counts);
    const qsizetype dataBytes = qsizetype((plan.dataBits + 7) / 8);
    if (dataBytes > size || dataBytes == 0)
        return stored(in, size, result);

    // The check byte, then its share of the progress.
    const std::uint8_t check = xorOf(in, size);
    state.marks(0, size, 10000, size, 5, 7);

    const qsizetype codeBytes = qsizetype((plan.codeSectionBits + 7) / 8);
    const qsizetype total = HeaderSize + 2 * qsizetype(plan.symbols) + codeBytes + dataBytes;
    result.resize(total + 8); // slack for the word-wide writer
    auto *out = reinterpret_cast<std::uint8_t *>(result.data());
    std::uint8_t *p = writeHead(out, plan, check, std::int32_t(size));

    BitWriter dataWriter(p);
    constexpr qsizetype WriteBlock = 10000 * 32;
    for (qsizetype at = 0; at < size; at += WriteBlock) {
        const qsizetype n = std::min(WriteBlock, size - at);
        state.marks(at, at + n, 10000, size, 88, 12);
        putCoded(dataWriter, in + at, n, plan);
    }
    p = dataWriter.finish();
    Q_ASSERT(p - out == total);
    result.truncate(total);
    state.finish();
}

void decode(const char *data, qsizetype size, QByteArray &result, const Progress &progress)
{
    const auto *in = reinterpret_cast<const std::uint8_t *>(data);
    if (size < 4 || in[0] != 'H' || in[1] != 'E' || in[3] != '\r')
        identificationError();
    if (in[2] == TagStored) {
        result.resize(size - 4);
        if (size > 4)
            std::memcpy(result.data(), data + 4, size_t(size - 4));
        return;
    }
    const ContainerHead head = readHead(in, size, size);
    const std::uint8_t check = head.check;
    const std::int32_t length = head.length;
    const qsizetype dataStart = head.dataStart;
    const auto &tree = head.tree;

    ProgressState state(progress);
    result.resize(length);
    auto *out = reinterpret_cast<std::uint8_t *>(result.data());
    std::uint8_t *const outEnd = out + length;
    BitReader reader(in + dataStart, in + size);
    // Progress counts container positions from 1, every 10000 bytes of the data section.
    qsizetype reported = dataStart; // positions 1..reported are done
    constexpr qsizetype DecodeBlock = 1 << 18;
    while (out < outEnd) {
        std::uint8_t *stop = outEnd - out > DecodeBlock ? out + DecodeBlock : outEnd;
        out = decodeSymbols(*tree, reader, out, stop);
        const qint64 usedBits = reader.consumed(in + dataStart);
        const qsizetype lastByte = dataStart + qsizetype((usedBits + 7) / 8); // 1-based
        state.marks(reported + 1, lastByte + 1, 10000, size, 89, 0);
        reported = lastByte;
    }
    // The data section ends with the last coded bit: anything after it is damage.
    const qint64 usedBits = reader.consumed(in + dataStart);
    if (dataStart + (usedBits + 7) / 8 != size)
        checkError();

    std::uint8_t x = 0;
    constexpr qsizetype XorBlock = 10000 * 64;
    const auto *res = reinterpret_cast<const std::uint8_t *>(result.constData());
    for (qsizetype at = 0; at < length; at += XorBlock) {
        const qsizetype blockSize = std::min<qsizetype>(XorBlock, length - at);
        state.marks(at, at + blockSize, 10000, length, 11, 89);
        x ^= xorOf(res + at, blockSize);
    }
    if (x != check)
        checkError();
    state.finish();
}

namespace {

constexpr qsizetype FileBlock = qsizetype(1) << 20;

void writeBytes(const Sink &out, const void *data, qsizetype n)
{
    if (n > 0)
        out(static_cast<const char *>(data), n);
}

void copyStored(const Source &in, const Sink &out, qsizetype from, std::vector<char> &buffer)
{
    for (qint64 at = from; at < in.size; at += qsizetype(buffer.size())) {
        const qsizetype n = qsizetype(std::min<qint64>(qint64(buffer.size()), in.size - at));
        in.read(buffer.data(), n);
        writeBytes(out, buffer.data(), n);
    }
}

} // namespace

void encode(const Source &in, const Sink &out, const Progress &progress)
{
    const qint64 size = in.size;
    if (size < 0 || size > std::numeric_limits<std::int32_t>::max())
        overflowError();
    if (size == 0)
        return writeBytes(out, "HE0\r", 4);

    ProgressState state(progress);
    std::vector<char> block(size_t(std::min<qint64>(FileBlock, size)));
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(block.data());

    // First pass: counts and the check byte.
    std::array<std::uint64_t, 256> counts{};
    std::uint8_t check = 0;
    for (qint64 at = 0; at < size; at += FileBlock) {
        const qsizetype n = qsizetype(std::min<qint64>(FileBlock, size - at));
        in.read(block.data(), n);
        state.marks(at, at + n, 1000, size, 7, 0);
        countBytes(bytes, n, counts);
        check ^= xorOf(bytes, n);
    }

    const CodePlan plan = planCodes(counts);
    const qint64 dataBytes = qint64((plan.dataBits + 7) / 8);
    in.rewind();
    if (dataBytes > size || dataBytes == 0) {
        writeBytes(out, "HE0\r", 4);
        return copyStored(in, out, 0, block);
    }
    state.marks(0, size, 10000, size, 5, 7);

    // Header, symbol table and codes: at most 11 + 512 + 8160 bytes.
    std::vector<std::uint8_t> head(HeaderSize + 512 + 8192 + 8);
    std::uint8_t *h = head.data();
    std::uint8_t *p = writeHead(h, plan, check, std::int32_t(size));
    writeBytes(out, h, p - h);
    Q_ASSERT(qsizetype(plan.codeSectionBits + 7) / 8 == p - h - HeaderSize - 2 * plan.symbols);

    // Second pass: the data, in blocks of the buffer coder's progress step.
    constexpr qsizetype WriteBlock = 10000 * 32;
    std::vector<char> input(size_t(std::min<qint64>(WriteBlock, size)));
    const auto *source = reinterpret_cast<const std::uint8_t *>(input.data());
    std::vector<std::uint8_t> coded(size_t(WriteBlock * plan.longest / 8 + 16));
    BitWriter dataWriter(coded.data());
    qint64 written = 0;
    for (qint64 at = 0; at < size; at += WriteBlock) {
        const qsizetype n = qsizetype(std::min<qint64>(WriteBlock, size - at));
        in.read(input.data(), n);
        state.marks(at, at + n, 10000, size, 88, 12);
        putCoded(dataWriter, source, n, plan);
        // Complete bytes go out; the byte with the pending bits moves to the front.
        const qsizetype done = dataWriter.position() - coded.data();
        writeBytes(out, coded.data(), done);
        written += done;
        coded[0] = coded[size_t(done)];
        dataWriter.moveTo(coded.data());
    }
    const qsizetype rest = dataWriter.finish() - coded.data();
    writeBytes(out, coded.data(), rest);
    written += rest;
    Q_ASSERT(written == dataBytes);
    state.finish();
}

void decode(const Source &in, const Sink &out, const Progress &progress)
{
    const qint64 size = in.size;
    // Everything before the data fits in the first block: 11 + 512 + at most 8160 bytes.
    std::vector<char> first(size_t(std::min<qint64>(size, 64 * 1024)));
    in.read(first.data(), qsizetype(first.size()));
    const auto *head = reinterpret_cast<const std::uint8_t *>(first.data());
    const qsizetype headSize = qsizetype(first.size());
    if (size < 4 || head[0] != 'H' || head[1] != 'E' || head[3] != '\r')
        identificationError();
    if (head[2] == TagStored) {
        writeBytes(out, head + 4, headSize - 4);
        std::vector<char> buffer(static_cast<size_t>(FileBlock));
        return copyStored(in, out, headSize, buffer);
    }
    const ContainerHead parsed = readHead(head, headSize, size);
    const std::uint8_t check = parsed.check;
    const std::int32_t length = parsed.length;
    const qsizetype dataStart = parsed.dataStart;
    const auto &tree = parsed.tree;

    ProgressState state(progress);
    // The data section passes through `input`: what is left of it moves to the front
    // before the next block is read behind it.
    std::vector<std::uint8_t> input(size_t(FileBlock + StreamMargin));
    qsizetype have = headSize - dataStart;
    std::memcpy(input.data(), head + dataStart, size_t(have));
    qint64 readUpTo = headSize; // file bytes read so far
    qint64 dropped = 0;         // data-section bytes moved out of `input`
    BitReader reader(input.data(), input.data() + have);
    std::vector<std::uint8_t> output(size_t(std::min<qint64>(FileBlock, length)));
    qint64 produced = 0;
    std::uint8_t x = 0;
    qsizetype reported = dataStart;
    while (produced < length) {
        const bool last = readUpTo == size;
        if (!last && reader.m_end - reader.m_p < StreamMargin) {
            const qsizetype left = reader.m_end - reader.m_p;
            dropped += reader.m_p - input.data();
            std::memmove(input.data(), reader.m_p, size_t(left));
            const qsizetype more =
                qsizetype(std::min<qint64>(qint64(input.size()) - left, size - readUpTo));
            in.read(reinterpret_cast<char *>(input.data()) + left, more);
            readUpTo += more;
            reader.m_p = input.data();
            reader.m_end = input.data() + left + more;
            continue;
        }
        std::uint8_t *const begin = output.data();
        std::uint8_t *const stop =
            begin + qsizetype(std::min<qint64>(qint64(output.size()), length - produced));
        std::uint8_t *end = begin;
        while (end < stop) {
            std::uint8_t *const at = decodeSymbols(*tree, reader, end, stop, last);
            if (at == end) // more input first
                break;
            end = at;
        }
        x ^= xorOf(begin, end - begin);
        writeBytes(out, begin, end - begin);
        produced += end - begin;
        const qint64 usedBits = (dropped + (reader.m_p - input.data())) * 8 - reader.m_count;
        const qsizetype lastByte = dataStart + qsizetype((usedBits + 7) / 8);
        state.marks(reported + 1, lastByte + 1, 10000, size, 89, 0);
        reported = lastByte;
    }
    const qint64 usedBits = (dropped + (reader.m_p - input.data())) * 8 - reader.m_count;
    if (dataStart + (usedBits + 7) / 8 != size)
        checkError();
    state.marks(0, length, 10000, length, 11, 89);
    if (x != check)
        checkError();
    state.finish();
}

QByteArray encode(const char *data, qsizetype size, const Progress &progress)
{
    QByteArray result;
    encode(data, size, result, progress);
    return result;
}

QByteArray decode(const char *data, qsizetype size, const Progress &progress)
{
    QByteArray result;
    decode(data, size, result, progress);
    return result;
}

} // namespace huffman

void clsHuffman::EncodeByte(QByteArray &ByteArray, qsizetype ByteLen)
{
    if (ByteLen < 0 || ByteLen > ByteArray.size())
        throw HuffmanError(huffman::SubscriptNumber, QStringLiteral("clsHuffman.EncodeByte()"),
                           QStringLiteral("Subscript out of range"));
    ByteArray = huffman::encode(ByteArray.constData(), ByteLen, Progress);
}

void clsHuffman::DecodeByte(QByteArray &ByteArray, qsizetype ByteLen)
{
    if (ByteLen < 0 || ByteLen > ByteArray.size())
        throw HuffmanError(huffman::SubscriptNumber, QStringLiteral("clsHuffman.DecodeByte()"),
                           QStringLiteral("Subscript out of range"));
    ByteArray = huffman::decode(ByteArray.constData(), ByteLen, Progress);
}

QString clsHuffman::EncodeString(const QString &Text)
{
    QByteArray bytes = Text.toLatin1();
    EncodeByte(bytes, bytes.size());
    return QString::fromLatin1(bytes);
}

QString clsHuffman::DecodeString(const QString &Text)
{
    QByteArray bytes = Text.toLatin1();
    DecodeByte(bytes, bytes.size());
    return QString::fromLatin1(bytes);
}

} // namespace companies
