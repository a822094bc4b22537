#include "data/spanishcollation.h"

#include <QChar>
#include <QString>

#include <sqlite3.h>

namespace rbi::data {

namespace {

std::size_t withoutTrailingBlanks(const char *text, std::size_t length)
{
    while (length > 0 && text[length - 1] == ' ')
        --length;
    return length;
}

bool isAscii(const char *text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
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
    if (lower == QChar(0x00F1))   // ñ
        return {uint('n') * 2 + 1, 0};
    const QString decomposed = lower.decomposition();
    if (!decomposed.isEmpty() && lower.decompositionTag() == QChar::Canonical) {
        const QChar base = decomposed.at(0).toLower();
        const uint accent = decomposed.size() > 1 ? decomposed.at(1).unicode() : 0;
        return {uint(base.unicode()) * 2, accent};
    }
    return {uint(lower.unicode()) * 2, 0};
}

int compareUnicode(const char *a, std::size_t aLength, const char *b, std::size_t bLength)
{
    const QString left = QString::fromUtf8(a, qsizetype(aLength));
    const QString right = QString::fromUtf8(b, qsizetype(bLength));
    const qsizetype common = qMin(left.size(), right.size());
    int accents = 0;
    for (qsizetype i = 0; i < common; ++i) {
        const Weight l = weight(left.at(i));
        const Weight r = weight(right.at(i));
        if (l.primary != r.primary)
            return l.primary < r.primary ? -1 : 1;
        if (accents == 0 && l.accent != r.accent)
            accents = l.accent < r.accent ? -1 : 1;
    }
    if (left.size() != right.size())
        return left.size() < right.size() ? -1 : 1;
    return accents;
}

int collate(void *, int aLength, const void *a, int bLength, const void *b)
{
    return compareSpanish(static_cast<const char *>(a), std::size_t(aLength), static_cast<const char *>(b),
                          std::size_t(bLength));
}

} // namespace

int compareSpanish(const char *a, std::size_t aLength, const char *b, std::size_t bLength)
{
    aLength = withoutTrailingBlanks(a, aLength);
    bLength = withoutTrailingBlanks(b, bLength);
    if (!isAscii(a, aLength) || !isAscii(b, bLength))
        return compareUnicode(a, aLength, b, bLength);
    const std::size_t common = aLength < bLength ? aLength : bLength;
    for (std::size_t i = 0; i < common; ++i) {
        const int l = lowerAscii(static_cast<unsigned char>(a[i]));
        const int r = lowerAscii(static_cast<unsigned char>(b[i]));
        if (l != r)
            return l < r ? -1 : 1;
    }
    if (aLength != bLength)
        return aLength < bLength ? -1 : 1;
    return 0;
}

bool registerSpanishCollation(sqlite3 *db)
{
    return sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, collate, nullptr) == SQLITE_OK;
}

} // namespace rbi::data
