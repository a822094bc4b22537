#pragma once
// A cursor reads the rows of one statement, in order, from a backend.
// Connection::select() returns one; DataSet keeps the rows it needs.

#include "data/columntype.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <utility>

namespace rbi::data {

// Named parameter values, in the order they were given.
using SqlParams = QVector<std::pair<QString, QVariant>>;

struct CursorColumn {
    QString name;
    ColumnType type = ColumnType::Text;
};

class Cursor {
public:
    virtual ~Cursor() = default;
    // The result's columns; known once the statement has run.
    virtual const QVector<CursorColumn> &columns() const = 0;
    // Reads the next row into row (resized to the column count); false at the
    // end. Throws rbi::DatabaseError on an engine error.
    virtual bool fetch(QVector<QVariant> &row) = 0;
    // Only the columns marked true are converted from the next row on; the
    // others are left as row holds them. Empty: every column. A backend that
    // reads whole rows anyway may ignore it.
    virtual void setColumnsWanted(const QVector<bool> &wanted) { Q_UNUSED(wanted); }
};

} // namespace rbi::data
