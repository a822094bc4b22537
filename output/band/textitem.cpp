/*
 * Builds text items with the report's default font, and turns each item's raw value into printed
 * text through DisplayFormat, using the item's display format and blank-when-zero flag.
 */
#include "output/band/textitem.h"

#include "output/band/displayformat.h"

namespace rbi::output {

TextItem::TextItem(const QString &name, const QRectF &geometryMm)
    : ReportItem(name, geometryMm)
    , m_font(defaultFont())
{ }

QString TextItem::text(const PrintContext &context) const
{
    return DisplayFormat::apply(value(context), m_displayFormat, m_blankWhenZero);
}

QFont TextItem::defaultFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace rbi::output
