#pragma once
// SubReportItem: a child band report over its own pipeline, placed in a band
// of its parent. The child prints its title, groups, detail rows and summary
// inside the item's column, flowing over pages like the parent's rows; the
// parent's items below the sub-report move down by the child's length. The
// child's page header and footer are not used.
//
// The child's pipeline is read when the band prints, after the band's
// before-print handler, so the handler may reopen the child's query for the
// parent's current row.

#include "output/band/reportitem.h"

#include <memory>

namespace rbi::output {

class BandReport;

class SubReportItem : public ReportItem {
public:
    SubReportItem(const QString &name, const QRectF &geometryMm);
    ~SubReportItem() override;

    Kind kind() const override { return Kind::SubReport; }

    BandReport *report() const { return m_report.get(); }

private:
    std::unique_ptr<BandReport> m_report;
};

} // namespace rbi::output
