#pragma once
// DataField: a field of the current row of a pipeline (the band's own
// pipeline unless another one is given).

#include "output/band/textitem.h"

namespace rbi::output {

class DataField : public TextItem {
public:
    DataField(const QString &name, const QString &field, const QRectF &geometryMm, const QString &displayFormat = {})
        : TextItem(name, geometryMm)
        , m_field(field)
    {
        setDisplayFormat(displayFormat);
    }

    QString field() const { return m_field; }
    Pipeline *pipeline() const { return m_pipeline; }
    void setPipeline(Pipeline *pipeline) { m_pipeline = pipeline; }

    QVariant value(const PrintContext &context) const override { return context.fieldValue(m_field, m_pipeline); }

private:
    QString m_field;
    Pipeline *m_pipeline = nullptr;
};

} // namespace rbi::output
