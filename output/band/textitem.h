#pragma once
// TextItem: the base of every item that prints text: font, alignment,
// colour, display format and blank-when-zero. Nothing spills over its
// neighbours: a number wider than its item prints in a smaller font (a cut
// number would be a wrong number); a text is made a little smaller and then
// cut with "…".

#include "output/band/printcontext.h"
#include "output/band/reportitem.h"

#include <QColor>
#include <QFont>

namespace rbi::output {

class TextItem : public ReportItem {
public:
    // Page numbers are only known when the whole report is laid out; items
    // that print them carry a token the renderer replaces.
    enum class PageToken { None, PageNumber, PageCount, PageNofM };

    TextItem(const QString &name, const QRectF &geometryMm);

    Kind kind() const override { return Kind::Text; }

    // The raw value to print (before the display format).
    virtual QVariant value(const PrintContext &context) const = 0;
    virtual PageToken pageToken() const { return PageToken::None; }
    // Memos wrap their text over several lines.
    virtual bool wordWrap() const { return false; }
    // The text after the display format.
    QString text(const PrintContext &context) const;

    QFont font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }
    void setFontSize(qreal points) { m_font.setPointSizeF(points); }
    void setBold(bool bold) { m_font.setBold(bold); }

    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }

    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }

    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }

    bool blankWhenZero() const { return m_blankWhenZero; }
    void setBlankWhenZero(bool blank) { m_blankWhenZero = blank; }

    // The report's default font: Arial 10 pt.
    static QFont defaultFont();

private:
    QFont m_font;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    QColor m_color = Qt::black;
    QString m_displayFormat;
    bool m_blankWhenZero = false;
};

} // namespace rbi::output
