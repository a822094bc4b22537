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

    RenderedReport run();

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace rbi::output
