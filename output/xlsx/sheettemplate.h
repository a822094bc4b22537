#pragma once
// A worksheet of the template, read into rows and cells: the XML before and
// after the cell data kept as text, and every cell classified as fixed
// content, text with ${...} fields, formula, or group directive.

#include "output/xlsx/formula.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <string>

namespace rbi::output::xlsx {

// One piece of a cell text: literal text, ${name} or ${dataset.column}.
struct TextPart {
    enum Kind { Literal, Named, Field };
    Kind kind = Literal;
    QString text; // literal text, or the lower-case name
    QString dataSet; // lower-case data set name (Field)
    QString column; // column name as written (Field)
    int columnIndex = -1; // resolved before filling
};

struct TemplateCell {
    enum Kind { Fixed, Text, FormulaCell, GroupHeader, GroupFooter };
    Kind kind = Fixed;
    int column = 0;
    int style = 0;
    std::string fixedXml; // Fixed: what follows the style attribute, e.g. ` t="s"><v>3</v></c>`
    QVector<TextPart> parts; // Text; a directive's data set and column in parts[0]
    Formula formula; // FormulaCell
};

struct TemplateRow {
    int row = 0;
    std::string attributes; // the row's attributes other than r and spans, as written
    QVector<TemplateCell> cells;
};

struct SheetTemplate {
    QString name;
    QString path; // part name in the package, e.g. xl/worksheets/sheet1.xml
    QByteArray prefix; // up to and including <sheetData>, without <dimension>
    QByteArray suffix; // from </sheetData> on
    QVector<TemplateRow> rows; // ascending row numbers
};

// Throws rbi::Error when the sheet XML cannot be read.
SheetTemplate parseSheet(const QByteArray &xml, int sheetIndex, const QStringList &sheetNames,
                         const QStringList &sharedStrings);

// The texts of the shared-strings part, by index.
QStringList parseSharedStrings(const QByteArray &xml);

// Splits a cell text into literal text and ${...} fields.
QVector<TextPart> parseTextParts(const QString &text);

} // namespace rbi::output::xlsx
