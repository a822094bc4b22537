/*
 * Draws a column's cells through output::DisplayFormat when a format was given, and falls back to
 * Qt's own text otherwise. initStyleOption sets the text from the edit-role value, because the
 * display role already arrives as text. It also right-aligns formatted cells and paints the button
 * colour when asked.
 */
#include "common/ui/formatdelegate.h"

#include "output/band/displayformat.h"

#include <QApplication>
#include <QPalette>

namespace rbi::ui {

FormatDelegate::FormatDelegate(const QString &displayFormat, bool readOnlyColour, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_format(displayFormat)
    , m_readOnlyColour(readOnlyColour)
{ }

QString FormatDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    // An empty format leaves the default delegate text unchanged and keeps the style's own
    // alignment.
    if (m_format.isEmpty())
        return QStyledItemDelegate::displayText(value, locale);
    return output::DisplayFormat::apply(value, m_format);
}

void FormatDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The model hands the display role already as text; format the raw value.
    if (!m_format.isEmpty())
        option->text = displayText(index.data(Qt::EditRole), option->locale);
    if (!m_format.isEmpty())
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    if (m_readOnlyColour)
        option->backgroundBrush = QApplication::palette().color(QPalette::Button);
}

} // namespace rbi::ui
