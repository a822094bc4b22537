#pragma once
// A1-style cell references: column letters, row numbers and the text of a
// reference. Columns and rows are 1-based, as in the spreadsheet.

#include <QString>
#include <string>

namespace rbi::output::xlsx {

// Largest row and column a worksheet holds.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

// "A", "Z", "AA", ... for 1, 26, 27, ...
std::string columnLetters(int column);

// Parses "B12" or "$B$12" (case-insensitive). Returns false when text is not
// exactly one cell reference inside the sheet's limits.
bool parseCell(QStringView text, int *column, int *row, bool *absColumn = nullptr, bool *absRow = nullptr);

// A rectangular area: "A1", "A1:C9" (no sheet name).
struct Area {
    int column1 = 0, row1 = 0, column2 = 0, row2 = 0;
    bool contains(int column, int row) const
    {
        return column >= column1 && column <= column2 && row >= row1 && row <= row2;
    }
};
bool parseArea(QStringView text, Area *area);
QString areaText(const Area &area);

} // namespace rbi::output::xlsx
