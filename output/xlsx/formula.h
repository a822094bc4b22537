#pragma once
// A spreadsheet formula compiled into literal text and cell references, so
// that it can be written again with its rows moved: once per filled row for
// formulas inside a repeated band, once for everything else.
//
// Recognised references: B5, $B$5, B5:D9, 5:9 (whole rows), each optionally
// after a sheet name (Hoja1! or 'Hoja 1'!). Column ranges (A:C), names,
// function names, texts in quotes and structured table references are kept
// as they are.

#include <QString>
#include <QStringList>
#include <QVector>
#include <string>

namespace rbi::output::xlsx {

class XmlBuffer;

struct FormulaRef {
    enum Kind { Cell, Area, Rows };
    Kind kind = Cell;
    int sheet = -1; // index of the referenced sheet
    std::string prefix; // sheet name as written, with the '!', XML-escaped; empty for the own sheet
    int column1 = 0, row1 = 0, column2 = 0, row2 = 0;
    bool absColumn1 = false, absRow1 = false, absColumn2 = false, absRow2 = false;
};

// Decides where the rows of each reference land in the output.
class RefWriter {
public:
    virtual ~RefWriter() = default;
    virtual void writeRef(XmlBuffer &out, const FormulaRef &ref) = 0;
};

// Writes ref with the given output rows; asArea turns a single cell into an
// area (a reference to a repeated row that now covers every filled row).
void appendRef(XmlBuffer &out, const FormulaRef &ref, int row1, int row2, bool asArea);

class Formula {
public:
    // text: the formula without '=', unescaped. ownSheet: the sheet it lives
    // on; sheetNames: the workbook's sheets, to resolve "Name!" prefixes.
    static Formula compile(QStringView text, int ownSheet, const QStringList &sheetNames);

    // The same formula moved by rows/columns, as a shared formula is copied
    // to a neighbouring cell (absolute parts stay).
    Formula shifted(int rows, int columns) const;

    bool isEmpty() const { return m_pieces.isEmpty(); }
    const QVector<FormulaRef> &refs() const { return m_refs; }
    // Writes the formula, XML-escaped, asking writer for every reference.
    void write(XmlBuffer &out, RefWriter &writer) const;

private:
    struct Piece {
        std::string literal; // XML-escaped
        int ref = -1; // index into m_refs, or -1 for a literal
    };
    QVector<Piece> m_pieces;
    QVector<FormulaRef> m_refs;
};

} // namespace rbi::output::xlsx
