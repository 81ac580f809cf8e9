// The backup decoder reads files a user picks: any bytes must either decode or fail with
// the coder's error, never read or write out of bounds. Every input also round-trips
// through the encoder.
#include "companies/HuffmanCoder.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto *bytes = reinterpret_cast<const char *>(data);
    const auto n = qsizetype(size);
    try {
        const QByteArray decoded = companies::huffman::decode(bytes, n);
        // Whatever decodes must have come from a container of that exact length.
        if (decoded.size() > n * 8)
            std::abort();
    } catch (const companies::HuffmanError &) {
    }

    const QByteArray encoded = companies::huffman::encode(bytes, n);
    const QByteArray back = companies::huffman::decode(encoded.constData(), encoded.size());
    if (back.size() != n || (n > 0 && std::memcmp(back.constData(), bytes, size) != 0))
        std::abort();
    return 0;
}
