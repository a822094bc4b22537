#pragma once
// SystemField: page number, "Página n de m", page count, print date, time,
// or date and time. Dates use the display format when one is set
// (default dd/mm/yyyy, hh:mm:ss).

#include "output/band/textitem.h"

namespace rbi::output {

class SystemField : public TextItem {
public:
    enum class Value { PageNumber, PageNofM, PageCount, PrintDate, PrintTime, PrintDateTime };

    SystemField(const QString &name, Value what, const QRectF &geometryMm)
        : TextItem(name, geometryMm)
        , m_what(what)
    { }

    Value what() const { return m_what; }

    QVariant value(const PrintContext &context) const override;
    PageToken pageToken() const override;

    // The text of a page token once the page and page count are known.
    static QString pageText(PageToken token, int pageNumber, int pageCount);

private:
    Value m_what;
};

} // namespace rbi::output
