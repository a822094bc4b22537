#pragma once
// MemoryPipeline: rows held in memory (column names and one value list per
// row). For reports over figures the window computes itself, and for tests.

#include "output/band/pipeline.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

namespace rbi::output {

class MemoryPipeline : public Pipeline {
public:
    MemoryPipeline(const QString &name, const QStringList &columns);

    void addRow(const QVariantList &values); // one value per column
    void clear();
    int rowCount() const;

    QString name() const override;
    void first() override;
    void next() override;
    bool eof() const override;
    int recNo() const override;
    void moveTo(int row) override;
    bool hasField(const QString &field) const override;
    QVariant value(const QString &field) const override;

private:
    int column(const QString &field) const;

    QString m_name;
    QStringList m_columns;
    QList<QVariantList> m_rows;
    int m_row = 0;
};

} // namespace rbi::output
