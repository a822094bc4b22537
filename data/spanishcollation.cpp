#include "data/spanishcollation.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include <sqlite3.h>

namespace rbi::data {

namespace {

std::size_t withoutTrailingBlanks(const char *text, std::size_t length)
{
    while (length > 0 && text[length - 1] == ' ')
        --length;
    return length;
}

int lowerAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// The letter's place in Spanish order (case folded, accents removed; ñ after
// n) and its accent (0 when none).
struct Weight {
    uint primary;
    uint accent;
};

Weight weight(QChar c)
{
    const QChar lower = c.toLower();
    if (lower == QChar(0x00F1)) // ñ
        return {uint('n') * 2 + 1, 0};
    const QString decomposed = lower.decomposition();
    if (!decomposed.isEmpty() && lower.decompositionTag() == QChar::Canonical) {
        const QChar base = decomposed.at(0).toLower();
        const uint accent = decomposed.size() > 1 ? decomposed.at(1).unicode() : 0;
        return {uint(base.unicode()) * 2, accent};
    }
    return {uint(lower.unicode()) * 2, 0};
}

// Weights of the letters most texts use beyond ASCII (accented Latin
// letters), worked out once.
constexpr char32_t kTableEnd = 0x250;

Weight weightOf(char32_t c)
{
    if (c < 0x80) {
        const int lower = lowerAscii(static_cast<unsigned char>(c));
        return {uint(lower) * 2, 0};
    }
    if (c < kTableEnd) {
        static const auto table = [] {
            std::array<Weight, kTableEnd> weights{};
            for (char32_t i = 0; i < kTableEnd; ++i)
                weights[i] = weight(QChar(char16_t(i)));
            return weights;
        }();
        return table[c];
    }
    if (c <= 0xFFFF)
        return weight(QChar(char16_t(c)));
    return {uint(c) * 2, 0};
}

// The code point at text[*at] (UTF-8), moving *at past it; a byte that does
// not start a valid sequence stands for itself.
char32_t nextCodePoint(const unsigned char *text, std::size_t length, std::size_t *at)
{
    const std::size_t i = *at;
    const unsigned char lead = text[i];
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t c = extra == 3 ? lead & 0x07 : extra == 2 ? lead & 0x0F : extra == 1 ? lead & 0x1F : lead;
    if (extra > 0 && i + std::size_t(extra) >= length) {
        *at = i + 1; // cut short
        return lead;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = text[i + std::size_t(k)];
        if ((next & 0xC0) != 0x80) {
            *at = i + 1;
            return lead;
        }
        c = (c << 6) | (next & 0x3F);
    }
    *at = i + 1 + std::size_t(extra);
    return c;
}

// The letter-by-letter comparison from i on (the bytes before it equal in
// both), both lengths already without trailing blanks.
int compareFrom(const unsigned char *left, std::size_t aLength, const unsigned char *right, std::size_t bLength,
                std::size_t i)
{
    // Letter by letter: case and accents count only where nothing else
    // differs (the first accent difference decides then), ñ after n. ASCII
    // letters, most of any text, are compared without decoding anything.
    std::size_t j = i;
    int accents = 0;
    while (i < aLength && j < bLength) {
        if (left[i] < 0x80 && right[j] < 0x80) {
            const int l = lowerAscii(left[i++]);
            const int r = lowerAscii(right[j++]);
            if (l != r)
                return l < r ? -1 : 1;
            continue;
        }
        const Weight l = weightOf(nextCodePoint(left, aLength, &i));
        const Weight r = weightOf(nextCodePoint(right, bLength, &j));
        if (l.primary != r.primary)
            return l.primary < r.primary ? -1 : 1;
        if (accents == 0 && l.accent != r.accent)
            accents = l.accent < r.accent ? -1 : 1;
    }
    if (i < aLength || j < bLength)
        return i < aLength ? 1 : -1;
    return accents;
}

// The collation orders every sort and every index seek on a text column,
// tens of times per row of a report: the usual cases (equal codes, codes
// that differ in an ASCII letter or digit) are settled in one pass over the
// bytes, without trimming or decoding.
inline int compare(const char *a, std::size_t aLength, const char *b, std::size_t bLength)
{
    const auto *left = reinterpret_cast<const unsigned char *>(a);
    const auto *right = reinterpret_cast<const unsigned char *>(b);
    const std::size_t common = aLength < bLength ? aLength : bLength;
    std::size_t i = 0;
    // Equal ASCII bytes eight at a time; in the word where that ends,
    // straight to the first differing or non-ASCII byte (the lowest set bit:
    // bytes are in memory order on little-endian).
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
        while (i + 8 <= common) {
            std::uint64_t x, y;
            std::memcpy(&x, left + i, 8);
            std::memcpy(&y, right + i, 8);
            const std::uint64_t stop = (x ^ y) | (x & kHighBits);
            if (stop != 0) {
                i += std::size_t(std::countr_zero(stop) / 8);
                break;
            }
            i += 8;
        }
    }
    while (i < common && left[i] == right[i] && left[i] < 0x80)
        ++i;
    if (i == common) {
        // One is the other's start: equal when the rest is blanks.
        const unsigned char *longer = aLength > bLength ? left : right;
        const std::size_t longerLength = aLength > bLength ? aLength : bLength;
        for (std::size_t k = i; k < longerLength; ++k) {
            if (longer[k] != ' ')
                return aLength > bLength ? 1 : -1;
        }
        return 0;
    }
    // Two different ASCII letters or digits decide at once; a blank may be
    // trailing and a non-ASCII byte starts a letter to decode.
    const unsigned char l = left[i], r = right[i];
    if (l < 0x80 && r < 0x80 && l != ' ' && r != ' ') {
        const int lowerL = lowerAscii(l), lowerR = lowerAscii(r);
        if (lowerL != lowerR)
            return lowerL < lowerR ? -1 : 1;
    }
    // Equal bytes beyond ASCII (the same name with its accents).
    if (aLength == bLength && std::memcmp(left + i, right + i, aLength - i) == 0)
        return 0;
    aLength = withoutTrailingBlanks(a, aLength);
    bLength = withoutTrailingBlanks(b, bLength);
    // The bytes before i are equal in both: a text trimmed below i ends
    // within them.
    i = std::min({i, aLength, bLength});
    return compareFrom(left, aLength, right, bLength, i);
}

int collate(void *, int aLength, const void *a, int bLength, const void *b)
{
    return compare(static_cast<const char *>(a), std::size_t(aLength), static_cast<const char *>(b),
                   std::size_t(bLength));
}

} // namespace

int compareSpanish(const char *a, std::size_t aLength, const char *b, std::size_t bLength)
{
    return compare(a, aLength, b, bLength);
}

bool registerSpanishCollation(sqlite3 *db)
{
    return sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, collate, nullptr) == SQLITE_OK;
}

} // namespace rbi::data
