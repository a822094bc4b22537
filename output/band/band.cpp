/*
 * Band holds report items and offers one add method per item kind. Each builds the item from
 * millimetre geometry, passes it to add, and returns the typed pointer that add gives back. Items
 * are found by name with case ignored. setVariable uses that lookup to set a VariableField's
 * value, and designHeight grows the band's declared height to reach its lowest item.
 */
#include "output/band/band.h"

#include "data/error.h"

namespace rbi::output {

Band::Band(Type type, const QString &name, qreal heightMm)
    : m_type(type)
    , m_name(name)
    , m_height(heightMm)
{ }

Band::~Band() = default;

Label *Band::addLabel(const QString &caption, const QRectF &geometryMm, const QString &name)
{
    return add(std::make_unique<Label>(name, caption, geometryMm));
}

DataField *Band::addField(const QString &field, const QRectF &geometryMm, const QString &displayFormat,
                          const QString &name)
{
    // An unnamed data field takes its field name, so item() can find it. Other kinds keep whatever
    // name is passed, and an empty one is never matched.
    return add(std::make_unique<DataField>(name.isEmpty() ? field : name, field, geometryMm, displayFormat));
}

CalcField *Band::addCalc(const QString &field, const QRectF &geometryMm, const QString &displayFormat,
                         const QString &name)
{
    return add(std::make_unique<CalcField>(name, field, geometryMm, displayFormat));
}

VariableField *Band::addVariable(const QString &name, const QRectF &geometryMm, const QString &displayFormat)
{
    return add(std::make_unique<VariableField>(name, geometryMm, displayFormat));
}

SystemField *Band::addSystem(SystemField::Value what, const QRectF &geometryMm, const QString &name)
{
    return add(std::make_unique<SystemField>(name, what, geometryMm));
}

Memo *Band::addMemo(const QString &name, const QRectF &geometryMm)
{
    return add(std::make_unique<Memo>(name, geometryMm));
}

LineItem *Band::addHorizontalLine(qreal topMm, qreal leftMm, qreal widthMm, const QString &name)
{
    // Takes top before left, while addVerticalLine takes left before top. Arguments (10, 5, 80)
    // give a line at left 5 and top 10 that is 80 wide with zero height.
    return add(std::make_unique<LineItem>(name, LineItem::Orientation::Horizontal, QRectF(leftMm, topMm, widthMm, 0)));
}

LineItem *Band::addVerticalLine(qreal leftMm, qreal topMm, qreal heightMm, const QString &name)
{
    return add(std::make_unique<LineItem>(name, LineItem::Orientation::Vertical, QRectF(leftMm, topMm, 0, heightMm)));
}

ShapeItem *Band::addShape(const QRectF &geometryMm, ShapeItem::Shape shape, const QString &name)
{
    return add(std::make_unique<ShapeItem>(name, geometryMm, shape));
}

SubReportItem *Band::addSubReport(const QString &name, const QRectF &geometryMm)
{
    return add(std::make_unique<SubReportItem>(name, geometryMm));
}

ReportItem *Band::item(const QString &name) const
{
    // An empty query returns null at once, so unnamed items are never matched.
    if (name.isEmpty())
        return nullptr;
    // When names repeat, the first match in insertion order wins.
    for (const auto &item : m_items)
        if (item->name().compare(name, Qt::CaseInsensitive) == 0)
            return item.get();
    return nullptr;
}

void Band::setVariable(const QString &name, const QVariant &value) const
{
    auto *variable = itemAs<VariableField>(name);
    // Throws rbi::Error naming the band and the variable when itemAs finds no VariableField by
    // that name.
    if (!variable)
        throw rbi::Error(QStringLiteral("La banda \"%1\" no tiene la variable \"%2\".").arg(m_name, name));
    variable->setValue(value);
}

qreal Band::designHeight() const
{
    qreal h = m_height;
    // Items only ever raise the height. A band of 20 with an item whose bottom edge is at 25
    // reports 25, and one whose items end above 20 keeps 20.
    for (const auto &item : m_items)
        h = qMax(h, item->geometry().bottom());
    return h;
}

} // namespace rbi::output
