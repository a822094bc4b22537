#pragma once
// Label: fixed text (its caption may be changed by the window before printing,
// e.g. the date range of a report header).

#include "output/band/textitem.h"

namespace rbi::output {

class Label : public TextItem {
public:
    Label(const QString &name, const QString &caption, const QRectF &geometryMm)
        : TextItem(name, geometryMm)
        , m_caption(caption)
    { }

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }

    QVariant value(const PrintContext &) const override { return m_caption; }

private:
    QString m_caption;
};

} // namespace rbi::output
