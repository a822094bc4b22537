#pragma once
// VariableField: a value the window's code sets, usually in a band's
// before-print handler (net figures, percentages).

#include "output/band/textitem.h"

namespace rbi::output {

class VariableField : public TextItem {
public:
    VariableField(const QString &name, const QRectF &geometryMm, const QString &displayFormat = {})
        : TextItem(name, geometryMm)
    {
        setDisplayFormat(displayFormat);
    }

    QVariant currentValue() const { return m_value; }
    void setValue(const QVariant &value) { m_value = value; }
    double asDouble() const { return m_value.toDouble(); }

    QVariant value(const PrintContext &) const override { return m_value; }

private:
    QVariant m_value = 0.0;
};

} // namespace rbi::output
