#pragma once
// PageSpool: a report's laid-out pages kept in a temporary file instead of
// in memory, for writing a long report once its page count is known ("Página
// n de m" needs it on the first page). The layout hands each finished page
// over (PageSink); the writer then reads them back one at a time, in order.
// Memory holds one page and the table of the fonts used; the file is
// removed with the spool.

#include "output/band/renderedreport.h"

#include <QDataStream>
#include <QHash>
#include <QList>
#include <QTemporaryFile>

namespace rbi::output {

class PageSpool : public PageSink {
public:
    // Raises rbi::Error when no temporary file can be created.
    PageSpool();
    ~PageSpool() override;

    void takePage(RenderedPage &&page) override;
    int pageCount() const { return m_count; }

    // Reads the pages back from the first: page(i) must be asked for in
    // order (0, 1, 2, ...); the reference holds until the next call.
    // Raises rbi::Error when the file cannot be read back.
    const RenderedPage &page(int index);

private:
    QTemporaryFile m_file;
    QDataStream m_stream;
    QList<QFont> m_fonts;
    QHash<QFont, int> m_fontIndex;
    int m_count = 0;
    bool m_reading = false;
    int m_next = 0;
    RenderedPage m_current;
};

} // namespace rbi::output
