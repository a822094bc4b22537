#pragma once
// The year of a year-based report (`editano`, "Año"): four digits, the
// workstation's current year when the window opens and after "Limpiar".
// An empty year stops the run with "STOP!!! Debe digiar un año." and the
// focus back on it; a year that is not four digits stops it with
// "El año debe ser un número de cuatro dígitos." before any SQL. spliced()
// is the only way the year enters SQL (through sql::year).

#include "common/report/reportparameter.h"

class QLineEdit;

namespace rbi::report {

class YearField : public ReportParameter {
public:
    explicit YearField(QWidget *window, const QString &objectName = QStringLiteral("editano"));

    QLineEdit *edit() const { return m_edit; }
    QList<QWidget *> widgets() const override;
    void describeInput(int widgetIndex, QJsonObject &description) const override;
    void reset() override;
    void check() const override;
    QString describe(const QString &label) const override { return label + QStringLiteral(": ") + text().trimmed(); }

    // The checked year for splicing, e.g. "2026".
    QString spliced() const;
    int value() const;
    QString text() const;

private:
    QLineEdit *m_edit;
};

} // namespace rbi::report
