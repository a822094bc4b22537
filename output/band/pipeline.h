#pragma once
// Pipeline: the rows a band report walks. The report engine moves through
// the rows itself and reads the current row's fields by name; it moves back
// to the last row of a group before printing the group's footer, so that the
// footer (and the window code in its before-print handler) sees that row.

#include <QString>
#include <QVariant>

namespace rbi::output {

class Pipeline {
public:
    virtual ~Pipeline() = default;

    // A name for messages ("plVentas").
    virtual QString name() const = 0;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // 0-based index of the current row.
    virtual int recNo() const = 0;
    virtual void moveTo(int row) = 0;

    // Field names are case-insensitive. A field the rows lack raises
    // rbi::Error naming the field and the pipeline.
    virtual bool hasField(const QString &field) const = 0;
    virtual QVariant value(const QString &field) const = 0;
};

} // namespace rbi::output
