/*
 * Converts typed day/month/year text into a QDate, refusing any text that is not a real calendar
 * date, and writes dates back in the same two-digit day and month form.
 */
#include "common/report/datetext.h"

#include "data/error.h"

#include <QRegularExpression>

namespace rbi::report {

QDate parseDateText(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch match = shape.match(text.trimmed());
    QDate date;
    if (match.hasMatch())
        date = QDate(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    if (!date.isValid())
        throw Refusal(QStringLiteral("'%1' no es una fecha válida.").arg(text));
    return date;
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace rbi::report
