#pragma once
// The month of a report (`cbbMes`, "Mes"): a drop-down list of the month
// names "Enero" .. "Diciembre" as NombreMes gives them. Nothing is chosen
// when the window opens and after "Limpiar" (unless a default month is set).
// Where the SQL names month columns the month is required: check() stops the
// run with "STOP!!! Debe seleccionar un mes." and the focus on the list.
// The column suffix always comes from NombreMes(month()), never from the
// widget's text.

#include "common/report/reportparameter.h"

#include <QString>

class QComboBox;

namespace rbi::report {

class MonthList : public ReportParameter {
public:
    explicit MonthList(QWidget *window, bool required = true, const QString &objectName = QStringLiteral("cbbMes"));

    QComboBox *combo() const { return m_combo; }
    bool required() const { return m_required; }
    QList<QWidget *> widgets() const override;
    void describeInput(int widgetIndex, QJsonObject &description) const override;
    void reset() override;
    void check() const override;
    QString describe(const QString &label) const override
    {
        return month() ? label + QStringLiteral(": ") + name() : QString();
    }

    // 1..12, 0 when none is chosen.
    int month() const;
    void setMonth(int month);
    // NombreMes(month()): the suffix of the monthly columns ("" when none).
    QString name() const;
    // The month chosen when the window opens and after "Limpiar" (0: none).
    void setDefaultMonth(int month);

private:
    QComboBox *m_combo;
    bool m_required;
    int m_default = 0;
};

} // namespace rbi::report
