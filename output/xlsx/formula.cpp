/*
 * Splits a formula's text into literal runs and recognised references, so that references can be
 * rewritten later while literals are copied as already XML-escaped bytes. compile walks the text
 * once from left to right and appends pieces in order. Literal text builds up in a buffer and
 * becomes one piece just before each reference and at the end. shifted copies the compiled form
 * and moves only the relative coordinates, clamped to the sheet's limits. write replays the pieces
 * and hands each reference to a RefWriter, which can call appendRef to print it with the rows it
 * chooses.
 */
#include "output/xlsx/formula.h"

#include "output/xlsx/cellref.h"
#include "output/xlsx/xmlbuffer.h"

namespace rbi::output::xlsx {

namespace {

bool isNameChar(QChar c)
{
    // '$' counts as a name character so that "$B$5" is one run for parseCell, and '.' and the
    // others keep a longer name such as "A1.x" from being read as the cell A1 followed by text.
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$' || c == u'\\' || c == u'?';
}

// "$5" or "5" as a row number.
bool parseRowNumber(QStringView text, int *row, bool *absolute)
{
    *absolute = text.startsWith(u'$');
    if (*absolute)
        text = text.mid(1);
    // The length cap comes before toInt, so a long run of digits cannot overflow; the range check
    // below makes the final decision.
    if (text.isEmpty() || text.size() > 7)
        return false;
    for (QChar c : text)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    *row = text.toInt();
    return *row >= 1 && *row <= kMaxRows;
}

// The run of name characters starting at i.
qsizetype wordEnd(QStringView text, qsizetype i)
{
    while (i < text.size() && isNameChar(text[i]))
        ++i;
    return i;
}

int findSheet(const QStringList &sheetNames, const QString &name)
{
    // The match ignores case and the first match wins; -1 means no sheet has the name, and compile
    // then copies the reference unchanged.
    for (int i = 0; i < sheetNames.size(); ++i)
        if (sheetNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

Formula Formula::compile(QStringView text, int ownSheet, const QStringList &sheetNames)
{
    Formula formula;
    std::string literal;
    // Consecutive literal text ends up in a single piece, and no stored literal piece is empty.
    const auto flushLiteral = [&] {
        if (!literal.empty()) {
            formula.m_pieces.append(Piece{std::move(literal), -1});
            literal.clear();
        }
    };
    const auto addLiteral = [&](QStringView piece) { literal += escapeXml(piece); };

    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        // Inside a quoted text, "" is an escaped quote, so a pair is skipped: in "a""b" the scan
        // stops at the last quote. An unterminated text runs to the end.
        if (c == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (text[j] == u'"') {
                    if (j + 1 < n && text[j + 1] == u'"') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // j + 1 takes in the closing quote; qMin keeps it within the text when the quote is
            // missing.
            j = qMin(j + 1, n);
            addLiteral(text.mid(i, j - i));
            i = j;
            continue;
        }
        if (c == u'[') {
            // Structured references and external workbook indexes: kept as written.
            int depth = 0;
            qsizetype j = i;
            for (; j < n; ++j) {
                if (text[j] == u'[')
                    ++depth;
                else if (text[j] == u']' && --depth == 0)
                    break;
            }
            j = qMin(j + 1, n);
            addLiteral(text.mid(i, j - i));
            i = j;
            continue;
        }
        // A reference can only start where the previous character is not a name character;
        // otherwise the tail of a longer word would be read as a cell. Every other character is
        // copied one at a time.
        const bool boundary = i == 0 || !isNameChar(text[i - 1]);
        if (!boundary || !(isNameChar(c) || c == u'\'')) {
            addLiteral(text.mid(i, 1));
            ++i;
            continue;
        }

        // A possible reference, perhaps after a sheet name.
        qsizetype start = i;
        QString sheetName;
        bool hasSheet = false;
        qsizetype refStart = i;
        // In a quoted sheet name, '' stands for one quote. The text counts as a sheet name only if
        // '!' follows the closing quote; otherwise it is copied as literal.
        if (c == u'\'') {
            qsizetype j = i + 1;
            QString name;
            while (j < n) {
                if (text[j] == u'\'') {
                    if (j + 1 < n && text[j + 1] == u'\'') {
                        name += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                name += text[j++];
            }
            if (j + 1 < n && text[j + 1] == u'!') {
                sheetName = name;
                hasSheet = true;
                refStart = j + 2;
            } else {
                addLiteral(text.mid(i, qMin(j + 1, n) - i));
                i = qMin(j + 1, n);
                continue;
            }
        } else {
            // Unquoted form: in "Hoja1!B5" the sheet name is "Hoja1" and refStart points at B.
            const qsizetype end = wordEnd(text, i);
            if (end < n && text[end] == u'!') {
                sheetName = text.mid(i, end - i).toString();
                hasSheet = true;
                refStart = end + 1;
            }
        }

        const qsizetype firstEnd = wordEnd(text, refStart);
        const QStringView first = text.mid(refStart, firstEnd - refStart);
        FormulaRef ref;
        qsizetype refEnd = -1;
        // A word followed by '(' is a function call, so no reference is tried.
        if (!(firstEnd < n && text[firstEnd] == u'(')) {
            if (parseCell(first, &ref.column1, &ref.row1, &ref.absColumn1, &ref.absRow1)) {
                ref.kind = FormulaRef::Cell;
                refEnd = firstEnd;
                // If the part after ':' does not parse, the reference stays a Cell and ends before
                // the colon.
                if (firstEnd < n && text[firstEnd] == u':') {
                    const qsizetype secondEnd = wordEnd(text, firstEnd + 1);
                    if (parseCell(text.mid(firstEnd + 1, secondEnd - firstEnd - 1), &ref.column2, &ref.row2,
                                  &ref.absColumn2, &ref.absRow2)) {
                        ref.kind = FormulaRef::Area;
                        refEnd = secondEnd;
                    }
                }
                // A single cell gets a second corner equal to its first, so shifted and appendRef
                // treat every kind the same way.
                if (ref.kind == FormulaRef::Cell) {
                    ref.column2 = ref.column1;
                    ref.row2 = ref.row1;
                    ref.absColumn2 = ref.absColumn1;
                    ref.absRow2 = ref.absRow1;
                }
            } else if (parseRowNumber(first, &ref.row1, &ref.absRow1) && firstEnd < n && text[firstEnd] == u':') {
                const qsizetype secondEnd = wordEnd(text, firstEnd + 1);
                if (parseRowNumber(text.mid(firstEnd + 1, secondEnd - firstEnd - 1), &ref.row2, &ref.absRow2)) {
                    ref.kind = FormulaRef::Rows;
                    refEnd = secondEnd;
                }
            }
        }
        // A name character right after the reference means it was a longer name.
        if (refEnd < 0 || (refEnd < n && (isNameChar(text[refEnd]) || text[refEnd] == u'('))) {
            const qsizetype end = hasSheet ? refStart : wordEnd(text, i);
            addLiteral(text.mid(start, qMax(end, i + 1) - start));
            i = qMax(end, i + 1);
            continue;
        }
        // An unknown sheet name gives -1.
        ref.sheet = hasSheet ? findSheet(sheetNames, sheetName) : ownSheet;
        if (ref.sheet < 0) {
            // A sheet of another workbook or one that does not exist: nothing to move.
            addLiteral(text.mid(start, refEnd - start));
            i = refEnd;
            continue;
        }
        // The prefix is kept as written, quotes included, so the output matches the source.
        if (hasSheet)
            ref.prefix = escapeXml(text.mid(start, refStart - start));
        flushLiteral();
        formula.m_refs.append(ref);
        // The piece holds the index of the reference in m_refs.
        formula.m_pieces.append(Piece{{}, int(formula.m_refs.size() - 1)});
        i = refEnd;
    }
    flushLiteral();
    return formula;
}

Formula Formula::shifted(int rows, int columns) const
{
    Formula copy = *this;
    for (FormulaRef &ref : copy.m_refs) {
        // Relative rows move and are clamped to [1, kMaxRows]: row 2 moved by -5 gives -3, which
        // becomes 1.
        if (!ref.absRow1)
            ref.row1 = qBound(1, ref.row1 + rows, kMaxRows);
        if (!ref.absRow2)
            ref.row2 = qBound(1, ref.row2 + rows, kMaxRows);
        // Whole-row references have no columns.
        if (ref.kind != FormulaRef::Rows) {
            if (!ref.absColumn1)
                ref.column1 = qBound(1, ref.column1 + columns, kMaxColumns);
            if (!ref.absColumn2)
                ref.column2 = qBound(1, ref.column2 + columns, kMaxColumns);
        }
    }
    return copy;
}

void Formula::write(XmlBuffer &out, RefWriter &writer) const
{
    for (const Piece &piece : m_pieces) {
        if (piece.ref < 0)
            out.append(piece.literal);
        else
            writer.writeRef(out, m_refs[piece.ref]);
    }
}

// row1 and row2 replace the reference's own rows; the columns, the absolute flags and the prefix
// come from ref.
void appendRef(XmlBuffer &out, const FormulaRef &ref, int row1, int row2, bool asArea)
{
    out.append(ref.prefix);
    // The whole-row form prints only the rows, as in "$5:9".
    if (ref.kind == FormulaRef::Rows) {
        if (ref.absRow1)
            out.append('$');
        out.appendInt(row1);
        out.append(':');
        if (ref.absRow2)
            out.append('$');
        out.appendInt(row2);
        return;
    }
    if (ref.absColumn1)
        out.append('$');
    out.append(columnLetters(ref.column1));
    if (ref.absRow1)
        out.append('$');
    out.appendInt(row1);
    // With asArea, a Cell reuses the column2 that compile copied from column1: B5 written with
    // rows 5 and 9 gives B5:B9.
    if (ref.kind == FormulaRef::Area || asArea) {
        out.append(':');
        if (ref.absColumn2)
            out.append('$');
        out.append(columnLetters(ref.column2));
        if (ref.absRow2)
            out.append('$');
        out.appendInt(row2);
    }
}

} // namespace rbi::output::xlsx
