#pragma once
// PageSpool: a report's laid-out pages on their way to the PDF writer, which
// needs the page count before it draws the first page ("Página n de m").
// The layout hands each finished page over (PageSink); the writer reads them
// back one at a time, in order. A short report's pages stay in memory; past
// a few hundred thousand printed items they go to a temporary file (removed
// with the spool), so a report of any length takes about the same memory.

#include "data/scratchfile.h"
#include "output/band/renderedreport.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace rbi::output {

class PageSpool : public PageSink {
public:
    // elementsInMemory: how many page elements are kept before the pages
    // move to a temporary file.
    explicit PageSpool(qsizetype elementsInMemory = kElementsInMemory);
    ~PageSpool() override;

    void takePage(RenderedPage &&page) override;
    int pageCount() const { return m_count; }
    // Whether the pages went to a temporary file.
    bool spilled() const { return m_file != nullptr; }

    // Reads the pages back from the first: page(i) must be asked for in
    // order (0, 1, 2, ...); the reference holds until the next call.
    // Raises rbi::Error when the temporary file fails.
    const RenderedPage &page(int index);

    // About 15 MB of page elements.
    static constexpr qsizetype kElementsInMemory = 100000;

private:
    void spill();
    void write(const RenderedPage &page);
    qint32 fontIndex(const QFont &font);

    qsizetype m_budget;
    qsizetype m_heldElements = 0;
    std::deque<RenderedPage> m_held;
    std::unique_ptr<rbi::data::ScratchFile> m_file;
    qint64 m_readAt = 0;
    QByteArray m_buffer;
    QList<QFont> m_fonts;
    QHash<QFont, qint32> m_fontIndex;
    // Fonts written lately, each with its index in m_fonts.
    static constexpr size_t kRecentFonts = 16;
    std::vector<std::pair<QFont, qint32>> m_recentFonts;
    int m_count = 0;
    int m_next = 0;
    RenderedPage m_current;
};

} // namespace rbi::output
