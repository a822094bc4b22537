#include "common/report/cutoffdatefield.h"

#include "common/fechas.h"
#include "common/report/datetext.h"
#include "data/error.h"
#include "data/messages.h"

#include <QJsonObject>

namespace rbi::report {

CutOffDateField::CutOffDateField(QWidget *parent)
    : QLineEdit(parent)
{
    setObjectName(QStringLiteral("editcxc_fecha_corte"));
    setMaxLength(10);
    setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
}

void CutOffDateField::fillFromServerIfEmpty()
{
    if (text().trimmed().isEmpty())
        setText(FechaServidor());
}

void CutOffDateField::setToLocalDate()
{
    setText(dateText(QDate::currentDate()));
}

bool CutOffDateField::checkFilled()
{
    if (!text().trimmed().isEmpty())
        return true;
    setFocus();
    showMessage(QStringLiteral("Debe especificar una fecha de corte."));
    return false;
}

void CutOffDateField::check() const
{
    if (!const_cast<CutOffDateField *>(this)->checkFilled())
        throw Abort();
    date();
}

QDate CutOffDateField::date() const
{
    return parseDateText(text());
}

QList<QPair<QString, QVariant>> CutOffDateField::params() const
{
    // The statements subtract the due dates from the cut-off
    // (:fecha1 - cxc_fecha_vence): T-SQL does that on two datetime values
    // only, so the date goes as the suite's columns hold it, a datetime at
    // the start of the day (a date parameter is refused, Msg 8117/402).
    const QDateTime cutOff = date().startOfDay(Qt::UTC); // 00:00 even where the clocks change then
    QList<QPair<QString, QVariant>> params{{QStringLiteral("cxc_fecha"), cutOff}};
    for (int i = 1; i <= 6; ++i)
        params.append({QStringLiteral("fecha%1").arg(i), cutOff});
    return params;
}

void CutOffDateField::describeInput(int, QJsonObject &d) const
{
    d[QStringLiteral("tipo")] = QStringLiteral("fecha");
    d[QStringLiteral("formato")] = QStringLiteral("dd/mm/aaaa");
    d[QStringLiteral("requerido")] = true;
    d[QStringLiteral("rechaza")] = QStringLiteral("vacía, o un texto que no es una fecha");
}

} // namespace rbi::report
