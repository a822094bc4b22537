#pragma once
// DataSetPipeline: a band report's pipeline over one of the window's data
// sets (the data set stays the window's; the pipeline only reads it).
//
// Over a data set that keeps its rows, the pipeline moves the data set. Over
// a one-directional data set it reads every row once and keeps a copy of the
// fields the report reads for the rows the engine may come back to (the last
// row of a group, the first row of a group kept together): memory stays flat
// however many rows there are. A handler that reads the data set itself then
// sees the row read last, not necessarily the one the engine stands on.
//
// Field names are looked up once: the engine reads values by index, and
// reads by name go through a per-pipeline table.

#include "output/band/pipeline.h"

#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <deque>
#include <map>

namespace rbi::data {
class DataSet;
}

namespace rbi::output {

class DataSetPipeline : public Pipeline {
public:
    explicit DataSetPipeline(rbi::data::DataSet *dataSet, const QString &name = {});
    ~DataSetPipeline() override;

    rbi::data::DataSet *dataSet() const;

    QString name() const override;
    void first() override;
    void next() override;
    bool eof() const override;
    int recNo() const override;
    void moveTo(int row) override;
    bool hasField(const QString &field) const override;
    QVariant value(const QString &field) const override;

    void prepare(const QStringList &fields) override;
    int fieldIndex(const QString &field) const override;
    QVariant value(int index) const override;
    void keepRows(int from, const QVector<int> &single) override;

    // Over a one-directional data set: the most rows held at once since
    // first() (for the report's memory; 0 over a data set that keeps its
    // rows).
    int peakRowsHeld() const { return m_peakRows; }

private:
    using Row = QVector<QVariant>;

    bool buffering() const;
    void forget();
    int slotOf(int column) const;
    void readColumns() const;
    void appendHead();
    const Row *rowAt(int row) const;
    [[noreturn]] void missingField(const QString &field) const;

    QPointer<rbi::data::DataSet> m_dataSet;
    QString m_name;
    QMetaObject::Connection m_reset;

    // By name: the data set's column (keeping rows) or the slot (buffering).
    mutable QHash<QString, int> m_indexOf;

    // Buffering: the data set's column of each slot, the rows kept from
    // m_base on (the last one is the data set's current row), the single
    // rows kept from before, the row the engine stands on.
    bool m_buffering = false;
    mutable QVector<int> m_columns;
    mutable std::deque<Row> m_rows;
    mutable std::map<int, Row> m_single;
    int m_base = 0;
    int m_pos = -1;
    bool m_eof = true;
    int m_peakRows = 0;
};

} // namespace rbi::output
