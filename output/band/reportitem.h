#pragma once
// ReportItem: something printed in a band, placed in millimetres relative to
// the band's top-left corner. Items are owned by their band.

#include <QRectF>
#include <QString>

namespace rbi::output {

class ReportItem {
public:
    enum class Kind { Text, Line, Shape, SubReport };

    ReportItem(const QString &name, const QRectF &geometryMm)
        : m_name(name)
        , m_geometry(geometryMm)
    { }
    virtual ~ReportItem() = default;
    ReportItem(const ReportItem &) = delete;
    ReportItem &operator=(const ReportItem &) = delete;

    virtual Kind kind() const = 0;

    const QString &name() const { return m_name; }
    QRectF geometry() const { return m_geometry; }
    void setGeometry(const QRectF &geometryMm) { m_geometry = geometryMm; }

    // Hidden items print nothing and take no room; before-print handlers
    // switch them.
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

private:
    QString m_name;
    QRectF m_geometry;
    bool m_visible = true;
};

} // namespace rbi::output
