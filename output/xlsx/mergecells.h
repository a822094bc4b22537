#pragma once
// The merged cells of a worksheet: its <mergeCells> element.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace rbi::output::xlsx {

class MergeCellsPart {
public:
    // The areas of a <mergeCells> element as written ("A1:C2"), whatever
    // the form of each <mergeCell>.
    static QStringList areas(QStringView block);
    // The element for these areas; empty when there are none (an empty
    // <mergeCells> is not valid).
    static QString element(const QStringList &areas);
};

} // namespace rbi::output::xlsx
