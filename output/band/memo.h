#pragma once
// Memo: text over several lines, fixed (lines set by the window, like the
// filter lines of a report header) or from a data field. Lines wrap at word
// boundaries to the memo's width; in a growing band the memo grows with its
// text and pushes the items below it down.

#include "output/band/textitem.h"

#include <QStringList>

namespace rbi::output {

class Memo : public TextItem {
public:
    Memo(const QString &name, const QRectF &geometryMm)
        : TextItem(name, geometryMm)
    { }

    QStringList lines() const { return m_lines; }
    void setLines(const QStringList &lines) { m_lines = lines; }
    void addLine(const QString &line) { m_lines.append(line); }
    void clear() { m_lines.clear(); }

    // A data memo prints this field of the band's pipeline instead of lines.
    QString field() const { return m_field; }
    void setField(const QString &field) { m_field = field; }

    bool wordWrap() const override { return true; }

    QVariant value(const PrintContext &context) const override
    {
        if (!m_field.isEmpty())
            return context.fieldValue(m_field, nullptr);
        return m_lines.join(u'\n');
    }

private:
    QStringList m_lines;
    QString m_field;
};

} // namespace rbi::output
