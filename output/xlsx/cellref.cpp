/*
 * Converts between 1-based column numbers and column letters, and between A1-style references and
 * column/row pairs or rectangular areas. parseCell accepts only a whole reference within
 * kMaxColumns and kMaxRows. parseArea builds on it and stores the corners in order. areaText turns
 * an Area back into text without `$` marks.
 */
#include "output/xlsx/cellref.h"

namespace rbi::output::xlsx {

std::string columnLetters(int column)
{
    std::string letters;
    while (column > 0) {
        // Letters count from 1, not 0. For column 28: rest = 27 % 26 = 1 gives 'B' and column
        // becomes 1. Then rest = 0 gives 'A', so the result is "AB". A column of 0 or less gives
        // an empty string.
        const int rest = (column - 1) % 26;
        letters.insert(letters.begin(), char('A' + rest));
        column = (column - 1) / 26;
    }
    return letters;
}

bool parseCell(QStringView text, int *column, int *row, bool *absColumn, bool *absRow)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool ac = false, ar = false;
    if (i < n && text[i] == u'$') {
        ac = true;
        ++i;
    }
    int col = 0;
    const qsizetype letterStart = i;
    while (i < n && text[i].isLetter() && text[i].unicode() < 128) {
        col = col * 26 + (text[i].toUpper().unicode() - 'A' + 1);
        ++i;
        // Stopping after three letters keeps col from overflowing. "XFD" (16384) is the largest
        // accepted column, and that limit is checked below.
        if (i - letterStart > 3)
            return false;
    }
    if (i == letterStart)
        return false;
    if (i < n && text[i] == u'$') {
        ar = true;
        ++i;
    }
    const qsizetype digitStart = i;
    qint64 r = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        r = r * 10 + (text[i].unicode() - '0');
        // Checking while the number grows stops a long run of digits before qint64 can overflow.
        if (r > kMaxRows)
            return false;
        ++i;
    }
    // Rejects a missing row, anything after the digits, row 0 and a column past the limit.
    if (i == digitStart || i != n || r < 1 || col > kMaxColumns)
        return false;
    *column = col;
    *row = int(r);
    if (absColumn)
        *absColumn = ac;
    if (absRow)
        *absRow = ar;
    return true;
}

bool parseArea(QStringView text, Area *area)
{
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0) {
        if (!parseCell(text, &area->column1, &area->row1))
            return false;
        area->column2 = area->column1;
        area->row2 = area->row1;
        return true;
    }
    if (!parseCell(text.left(colon), &area->column1, &area->row1)
        || !parseCell(text.mid(colon + 1), &area->column2, &area->row2))
        return false;
    // The corners are put in order, so "C9:A1" and "A1:C9" give the same Area, and contains() can
    // rely on column1 <= column2 and row1 <= row2.
    if (area->column1 > area->column2)
        std::swap(area->column1, area->column2);
    if (area->row1 > area->row2)
        std::swap(area->row1, area->row2);
    return true;
}

QString areaText(const Area &area)
{
    QString text = QString::fromLatin1(columnLetters(area.column1)) + QString::number(area.row1);
    if (area.column1 != area.column2 || area.row1 != area.row2)
        text += u':' + QString::fromLatin1(columnLetters(area.column2)) + QString::number(area.row2);
    return text;
}

} // namespace rbi::output::xlsx
