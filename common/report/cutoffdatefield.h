#pragma once
// The cut-off date of the aging reports (`editcxc_fecha_corte`): typed as
// "dd/mm/yyyy", filled from the server's date while it is empty and reset to
// the workstation's date by "Limpiar".
//
// As a report parameter: reset() is "Limpiar", check() refuses an empty date
// (a notice, then the run stops silently) or a text that is no date, and
// activate() fills an empty date from the server.
//
// params() are the query parameters the aging statements take the date as
// (ReportWindow::openQuery binds them): the selection's "cxc_fecha" and the
// age buckets' "fecha1" to "fecha6".

#include "common/report/reportparameter.h"

#include <QDate>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QVariant>

namespace rbi::report {

class CutOffDateField : public QLineEdit, public ReportParameter {
    Q_OBJECT
public:
    explicit CutOffDateField(QWidget *parent = nullptr);

    // When the trimmed text is empty: the server's date (FechaServidor).
    // Called each time the window becomes active.
    void fillFromServerIfEmpty();
    // The workstation's current date.
    void setToLocalDate();

    // False, after moving the focus here and showing
    // "Debe especificar una fecha de corte.", when the field is empty.
    bool checkFilled();

    // The typed date; rbi::Refusal "'<texto>' no es una fecha válida." when the
    // text is not a date.
    QDate date() const;

    // The typed date as "cxc_fecha" and "fecha1".."fecha6", in that order,
    // each a QDateTime at the start of the day (bound as a datetime, which
    // the age buckets subtract the due dates from).
    QList<QPair<QString, QVariant>> params() const;

    QList<QWidget *> widgets() const override { return {const_cast<CutOffDateField *>(this)}; }
    void describeInput(int widgetIndex, QJsonObject &description) const override;
    void reset() override { setToLocalDate(); }
    void check() const override;
    void activate() override { fillFromServerIfEmpty(); }
};

} // namespace rbi::report
