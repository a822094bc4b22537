#pragma once
// CalcField: a running calculation over a field of the report's rows: the sum
// of the field (default) or the count of rows. It starts again at zero when
// its reset group begins a new value, or runs over the whole report when no
// group is named. The engine adds every row before the detail band prints,
// so a footer shows the total of the rows above it.

#include "output/band/textitem.h"

namespace rbi::output {

class CalcField : public TextItem {
public:
    enum class Function { Sum, Count };

    CalcField(const QString &name, const QString &field, const QRectF &geometryMm, const QString &displayFormat = {})
        : TextItem(name, geometryMm)
        , m_field(field)
    {
        setDisplayFormat(displayFormat);
    }

    QString field() const { return m_field; }
    Function function() const { return m_function; }
    void setFunction(Function function) { m_function = function; }
    // The name of the group whose break resets the value; empty: whole report.
    QString resetGroup() const { return m_resetGroup; }
    void setResetGroup(const QString &group) { m_resetGroup = group; }

    double currentValue() const { return m_value; }
    void reset() { m_value = 0; }
    void restore(double value) { m_value = value; }
    void accumulate(const QVariant &fieldValue);

    QVariant value(const PrintContext &) const override { return m_value; }

private:
    QString m_field;
    Function m_function = Function::Sum;
    QString m_resetGroup;
    double m_value = 0;
};

} // namespace rbi::output
