#pragma once
// Pipeline: the rows a band report walks. The report engine moves through
// the rows itself and reads the current row's fields by name; it moves back
// to the last row of a group before printing the group's footer, so that the
// footer (and the window code in its before-print handler) sees that row.
//
// The engine names the rows it may still come back to (keepRows): a pipeline
// over rows read once (a one-directional data set) keeps only those, so a
// report of a million rows holds a handful of them at a time.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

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

    // The fields a run reads, before first(): a pipeline over rows read once
    // keeps only these of the rows it holds. Others may still be read; they
    // are then kept from the current row on.
    virtual void prepare(const QStringList &fields) { Q_UNUSED(fields) }
    // A field resolved once for the run: value(index) then reads it without
    // looking the name up again. -1 when the rows lack the field (value(name)
    // then raises the error).
    virtual int fieldIndex(const QString &field) const;
    virtual QVariant value(int index) const;
    // The engine comes back to no row before `from` other than those in
    // `single` (and the current one).
    virtual void keepRows(int from, const QVector<int> &single)
    {
        Q_UNUSED(from)
        Q_UNUSED(single)
    }

private:
    mutable QStringList m_indexedFields; // the default fieldIndex: names by index
};

} // namespace rbi::output
