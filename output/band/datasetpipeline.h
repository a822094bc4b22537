#pragma once
// DataSetPipeline: a band report's pipeline over one of the window's data
// sets (the data set stays the window's; the pipeline only reads it).

#include "output/band/pipeline.h"

#include <QPointer>

namespace rbi::data { class DataSet; }

namespace rbi::output {

class DataSetPipeline : public Pipeline {
public:
    explicit DataSetPipeline(rbi::data::DataSet *dataSet, const QString &name = {});

    rbi::data::DataSet *dataSet() const;

    QString name() const override;
    void first() override;
    void next() override;
    bool eof() const override;
    int recNo() const override;
    void moveTo(int row) override;
    bool hasField(const QString &field) const override;
    QVariant value(const QString &field) const override;

private:
    QPointer<rbi::data::DataSet> m_dataSet;
    QString m_name;
};

} // namespace rbi::output
