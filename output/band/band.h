#pragma once
// Band: one horizontal strip of a report (title, page header, detail, page
// footer, summary, or a group's header or footer) holding its items.
//
// A band's height is its design height; a growing band (the default) grows
// to hold a memo's wrapped lines or a sub-report, a fixed band never does
// and cuts what does not fit. The before-print handler runs each time the
// band is about to print, with the pipeline on the row the band shows; it
// may set variables and hide items or the whole band.

#include "output/band/calcfield.h"
#include "output/band/datafield.h"
#include "output/band/label.h"
#include "output/band/lineitem.h"
#include "output/band/memo.h"
#include "output/band/reportitem.h"
#include "output/band/shapeitem.h"
#include "output/band/subreportitem.h"
#include "output/band/systemfield.h"
#include "output/band/variablefield.h"

#include <functional>
#include <memory>
#include <vector>

namespace rbi::output {

class Band {
public:
    enum class Type { Title, PageHeader, Detail, PageFooter, Summary, GroupHeader, GroupFooter };
    using Handler = std::function<void(Band &)>;

    Band(Type type, const QString &name = {}, qreal heightMm = 0);
    ~Band();
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    Type type() const { return m_type; }
    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    qreal height() const { return m_height; }
    void setHeight(qreal heightMm) { m_height = heightMm; }
    bool isGrowing() const { return m_growing; }
    void setGrowing(bool growing) { m_growing = growing; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    void setBeforePrint(Handler handler) { m_beforePrint = std::move(handler); }
    const Handler &beforePrint() const { return m_beforePrint; }

    // Adds an item; the band owns it. The helpers below cover the usual ones.
    template<class T> T *add(std::unique_ptr<T> item)
    {
        T *raw = item.get();
        m_items.push_back(std::move(item));
        return raw;
    }
    Label *addLabel(const QString &caption, const QRectF &geometryMm, const QString &name = {});
    DataField *addField(const QString &field, const QRectF &geometryMm, const QString &displayFormat = {},
                        const QString &name = {});
    CalcField *addCalc(const QString &field, const QRectF &geometryMm, const QString &displayFormat = {},
                       const QString &name = {});
    VariableField *addVariable(const QString &name, const QRectF &geometryMm, const QString &displayFormat = {});
    SystemField *addSystem(SystemField::Value what, const QRectF &geometryMm, const QString &name = {});
    Memo *addMemo(const QString &name, const QRectF &geometryMm);
    LineItem *addHorizontalLine(qreal topMm, qreal leftMm, qreal widthMm, const QString &name = {});
    LineItem *addVerticalLine(qreal leftMm, qreal topMm, qreal heightMm, const QString &name = {});
    ShapeItem *addShape(const QRectF &geometryMm, ShapeItem::Shape shape = ShapeItem::Shape::Rectangle,
                        const QString &name = {});
    SubReportItem *addSubReport(const QString &name, const QRectF &geometryMm);

    const std::vector<std::unique_ptr<ReportItem>> &items() const { return m_items; }
    // The item of that name (case-insensitive), or null.
    ReportItem *item(const QString &name) const;
    template<class T> T *itemAs(const QString &name) const { return dynamic_cast<T *>(item(name)); }
    // Sets the variable of that name; a name the band has no variable of
    // (a misspelling) raises rbi::Error instead of printing a stale value.
    void setVariable(const QString &name, const QVariant &value) const;

    // The design height, raised to the lowest bottom edge of the items.
    qreal designHeight() const;

private:
    Type m_type;
    QString m_name;
    qreal m_height;
    bool m_growing = true;
    bool m_visible = true;
    Handler m_beforePrint;
    std::vector<std::unique_ptr<ReportItem>> m_items;
};

} // namespace rbi::output
