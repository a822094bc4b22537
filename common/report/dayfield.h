#pragma once
// "Hasta el día" (`editdia`): a day of the month, today's when the window
// opens and after "Limpiar". An empty day is filled with today's before the
// run; anything but a whole number 1..31 is refused before any SQL, as is a
// day the chosen month does not have (checkWithin). spliced() is the only
// way the day enters SQL.

#include "common/report/reportparameter.h"

class QLineEdit;

namespace rbi::report {

class DayField : public ReportParameter {
public:
    explicit DayField(QWidget *window);
    QLineEdit *edit() const { return m_edit; }
    QList<QWidget *> widgets() const override;
    void reset() override;
    // Fills an empty day with today's, then refuses anything but a whole
    // number 1..31 (focus back on the field).
    void check() const override;
    // Refuses a day the month does not have (31 in November, 29 in February
    // of a common year), focus back on the field.
    void checkWithin(int year, int month) const;
    // The checked day for splicing: the typed digits ("07"), or the number.
    QString spliced() const;
    QString describe(const QString &label) const override;

private:
    QLineEdit *m_edit;
};

} // namespace rbi::report
