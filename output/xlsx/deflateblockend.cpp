/*
 * Finds, as a bit offset, where a raw deflate stream of a single final block with dynamic codes
 * ends. Only the block header is decoded: it yields the end-of-block code, which is then matched
 * against the stream's last bits, with only zero bits allowed after it. The compressed data in
 * between is never read. Another block type, a malformed header, or more than one fitting place
 * gives no answer.
 */
#include "output/xlsx/deflateblockend.h"

#include <array>

namespace rbi::output::xlsx {

namespace {

// Deflate codes are 1 to 15 bits long; a length of 0 means the symbol has no code.
constexpr int kMaxCodeLength = 15;

class BitReader {
public:
    BitReader(const unsigned char *data, std::size_t size)
        : m_data(data)
        , m_bits(std::uint64_t(size) * 8)
    { }

    // The next bit, or -1 past the end.
    int bit()
    {
        if (m_at >= m_bits)
            return -1;
        // Bits are taken from each byte low bit first, as deflate packs them.
        const int value = (m_data[m_at >> 3] >> (m_at & 7)) & 1;
        ++m_at;
        return value;
    }

    // The next `count` bits as a number, low bit first; -1 past the end.
    int bits(int count)
    {
        int value = 0;
        for (int i = 0; i < count; ++i) {
            const int b = bit();
            if (b < 0)
                return -1;
            // Header fields are stored low bit first, unlike Huffman codes, which decode() reads
            // first bit first.
            value |= b << i;
        }
        return value;
    }

private:
    const unsigned char *m_data;
    std::uint64_t m_bits;
    std::uint64_t m_at = 0;
};

// A canonical Huffman code, decoded a bit at a time: only the block header
// is read this way, a few hundred bits.
template<std::size_t Symbols> class CanonicalCode {
public:
    explicit CanonicalCode(const std::array<unsigned char, Symbols> &lengths)
    {
        for (unsigned char length : lengths)
            ++m_count[length];
        // Symbols of length 0 have no code, so they must not take room in the table.
        m_count[0] = 0;
        std::array<int, kMaxCodeLength + 2> offset{};
        for (int length = 1; length <= kMaxCodeLength; ++length)
            offset[length + 1] = offset[length] + m_count[length];
        for (std::size_t symbol = 0; symbol < Symbols; ++symbol)
            if (lengths[symbol])
                m_symbols[std::size_t(offset[lengths[symbol]]++)] = int(symbol);
    }

    // The next symbol, or -1 on a code that is not in the table.
    int decode(BitReader &in) const
    {
        int code = 0, first = 0, index = 0;
        for (int length = 1; length <= kMaxCodeLength; ++length) {
            const int b = in.bit();
            if (b < 0)
                return -1;
            code |= b;
            const int count = m_count[length];
            // first is the first code of this length: with codes 0, 10, 110, 111, reading 10 fails
            // at length 1 (1-0 is not below 1), then gives index 1+0, symbol 0.
            if (code - first < count)
                return m_symbols[std::size_t(index + code - first)];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

private:
    std::array<int, kMaxCodeLength + 1> m_count{};
    std::array<int, Symbols> m_symbols{};
};

constexpr int kEndOfBlock = 256;

} // namespace

std::optional<std::uint64_t> singleDynamicBlockEnd(const unsigned char *stream, std::size_t size)
{
    BitReader in(stream, size);
    // A reader past the end gives -1, which matches neither test.
    if (in.bit() != 1 || in.bits(2) != 2) // final, dynamic codes
        return std::nullopt;
    const int literalCount = in.bits(5) + 257;
    const int distanceCount = in.bits(5) + 1;
    const int lengthCodeCount = in.bits(4) + 4;
    if (literalCount > 286 || distanceCount > 30)
        return std::nullopt;

    // The fixed order in which deflate stores the code-length code's lengths; entries not sent
    // stay 0.
    static constexpr std::array<int, 19> kOrder{16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    std::array<unsigned char, 19> lengthCodeLengths{};
    for (int i = 0; i < lengthCodeCount; ++i) {
        const int length = in.bits(3);
        if (length < 0)
            return std::nullopt;
        lengthCodeLengths[std::size_t(kOrder[std::size_t(i)])] = static_cast<unsigned char>(length);
    }
    const CanonicalCode<19> lengthCode(lengthCodeLengths);

    // The code lengths of literals/lengths and distances, run-length coded.
    std::array<unsigned char, 286 + 30> lengths{};
    const int total = literalCount + distanceCount;
    for (int i = 0; i < total;) {
        const int symbol = lengthCode.decode(in);
        if (symbol < 0)
            return std::nullopt;
        // 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros, 18 writes 11 to
        // 138 zeros.
        if (symbol < 16) {
            lengths[std::size_t(i++)] = static_cast<unsigned char>(symbol);
            continue;
        }
        int repeat = 0;
        unsigned char value = 0;
        if (symbol == 16) {
            if (i == 0)
                return std::nullopt;
            value = lengths[std::size_t(i - 1)];
            repeat = 3 + in.bits(2);
        } else if (symbol == 17) {
            repeat = 3 + in.bits(3);
        } else {
            repeat = 11 + in.bits(7);
        }
        // A repeat below 3 means the extra bits ran past the end (-1); a run may cross from
        // literal into distance lengths but not past both.
        if (repeat < 3 || i + repeat > total)
            return std::nullopt;
        while (repeat-- > 0)
            lengths[std::size_t(i++)] = value;
    }

    // The end-of-block code: canonical codes are numbered by length, then
    // by symbol.
    const int endLength = lengths[kEndOfBlock];
    if (endLength == 0)
        return std::nullopt;
    std::array<int, kMaxCodeLength + 1> count{};
    for (int symbol = 0; symbol < literalCount; ++symbol)
        ++count[lengths[std::size_t(symbol)]];
    count[0] = 0;
    int code = 0;
    // Canonical first code of the end code's length: if no code has 1 bit and two have 2 bits,
    // 3-bit codes start at 100.
    for (int length = 1; length <= endLength; ++length)
        code = (code + count[length - 1]) << 1;
    // Each lower symbol of the same length takes the next code, so with two such symbols the end
    // code is 110.
    for (int symbol = 0; symbol < kEndOfBlock; ++symbol)
        if (lengths[std::size_t(symbol)] == endLength)
            ++code;

    // Codes are written first bit first; only zero bits may follow the end.
    const std::uint64_t bits = std::uint64_t(size) * 8;
    const auto bitAt = [stream](std::uint64_t at) { return (stream[at >> 3] >> (at & 7)) & 1; };
    std::optional<std::uint64_t> end;
    // The stream is whole bytes, so the end lies within the last byte: up to eight candidates,
    // from the very end back, each leaving room for the code before it.
    for (std::uint64_t candidate = bits; candidate + 8 > bits && candidate >= std::uint64_t(endLength); --candidate) {
        bool fits = true;
        for (std::uint64_t at = candidate; at < bits && fits; ++at)
            fits = bitAt(at) == 0;
        // The endLength bits just before the candidate must spell the code, most significant bit
        // first.
        for (int k = 0; k < endLength && fits; ++k)
            fits = bitAt(candidate - std::uint64_t(endLength) + std::uint64_t(k))
                == ((code >> (endLength - 1 - k)) & 1);
        if (fits) {
            if (end)
                return std::nullopt; // two places: cannot tell
            end = candidate;
        }
    }
    // The offset counts bits from the low bit of the first byte; no fitting place gives nullopt.
    return end;
}

} // namespace rbi::output::xlsx
