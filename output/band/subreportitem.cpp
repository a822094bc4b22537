/*
 * Gives each sub-report item its own empty child BandReport, owned by the item and named after it.
 */
#include "output/band/subreportitem.h"

#include "output/band/bandreport.h"

namespace rbi::output {

SubReportItem::SubReportItem(const QString &name, const QRectF &geometryMm)
    : ReportItem(name, geometryMm)
    , m_report(std::make_unique<BandReport>())
{
    m_report->setObjectName(name);
}

SubReportItem::~SubReportItem() = default;

} // namespace rbi::output
