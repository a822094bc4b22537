#pragma once
// ReportLayouter: walks a band report's pipeline and lays its bands out into
// pages (see BandReport for the printing order). Page numbers and "n of m"
// are left as tokens that the renderer fills once the page count is known.

#include "output/band/renderedreport.h"

#include <memory>

namespace rbi::output {

class BandReport;

class ReportLayouter {
public:
    explicit ReportLayouter(BandReport &report);
    ~ReportLayouter();

    // Lays the whole report out. With a sink, each page goes to the sink as
    // soon as nothing can change it any more (in order), and the report
    // returned holds only the page count: a report of any length takes the
    // memory of the few pages a group kept together may still move.
    RenderedReport run(PageSink *sink = nullptr);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace rbi::output
