/*
 * Gives system fields their values. Print date, time and date-time come from the print context's
 * time: as fixed text when no display format is set, otherwise as a date or date-time value for
 * the display format to render. Page fields return no value here. They carry a token instead, and
 * pageText turns that token into text once the renderer knows the page number and the page count.
 */
#include "output/band/systemfield.h"

namespace rbi::output {

QVariant SystemField::value(const PrintContext &context) const
{
    const QDateTime now = context.printDateTime();
    switch (m_what) {
    case Value::PrintDate:
        return displayFormat().isEmpty() ? QVariant(now.date().toString(QStringLiteral("dd/MM/yyyy")))
                                         : QVariant(now.date());
    case Value::PrintTime:
        return displayFormat().isEmpty() ? QVariant(now.time().toString(QStringLiteral("HH:mm:ss"))) : QVariant(now);
    case Value::PrintDateTime:
        return displayFormat().isEmpty() ? QVariant(now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
                                         : QVariant(now);
    default:
        return {}; // page values come from the renderer
    }
}

TextItem::PageToken SystemField::pageToken() const
{
    switch (m_what) {
    case Value::PageNumber:
        return PageToken::PageNumber;
    case Value::PageNofM:
        return PageToken::PageNofM;
    case Value::PageCount:
        return PageToken::PageCount;
    default:
        return PageToken::None;
    }
}

// Example: PageNofM with page 3 of 12 gives "Página 3 de 12", PageCount gives "12", and None gives
// an empty string.
QString SystemField::pageText(PageToken token, int pageNumber, int pageCount)
{
    switch (token) {
    case PageToken::PageNumber:
        return QString::number(pageNumber);
    case PageToken::PageCount:
        return QString::number(pageCount);
    case PageToken::PageNofM:
        return QStringLiteral("Página %1 de %2").arg(pageNumber).arg(pageCount);
    case PageToken::None:
        break;
    }
    return {};
}

} // namespace rbi::output
