#pragma once
// A table part (xl/tables/tableN.xml): its areas follow the rows the table
// covers once filled.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>

namespace rbi::output::xlsx {

class TablePart {
public:
    // xml with every "ref" area (the table's, its filter's, its sort's)
    // passed through translate.
    static QByteArray withAreas(const QByteArray &xml, const std::function<QString(QStringView)> &translate);
};

} // namespace rbi::output::xlsx
