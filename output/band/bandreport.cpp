/*
 * Builds a report from five fixed bands, groups added in order and one pipeline, either borrowed
 * or owned. bands() gives the printing order that the lookups by name walk, and those lookups also
 * descend into sub-report items. generate() and exportPdf() both run a ReportLayouter; exportPdf()
 * spools the pages in a PageSpool for PageRenderer to draw.
 */
#include "output/band/bandreport.h"

#include "data/error.h"
#include "output/band/datasetpipeline.h"
#include "output/band/pagerenderer.h"
#include "output/band/pagespool.h"
#include "output/band/reportlayouter.h"

namespace rbi::output {

// band() matches these names case-insensitively, so band("HEADER") returns the page header.
BandReport::BandReport(QObject *parent)
    : QObject(parent)
    , m_title(Band::Type::Title, QStringLiteral("title"))
    , m_pageHeader(Band::Type::PageHeader, QStringLiteral("header"))
    , m_detail(Band::Type::Detail, QStringLiteral("detail"))
    , m_pageFooter(Band::Type::PageFooter, QStringLiteral("footer"))
    , m_summary(Band::Type::Summary, QStringLiteral("summary"))
{ }

BandReport::~BandReport() = default;

void BandReport::setDataSet(rbi::data::DataSet *dataSet, const QString &pipelineName)
{
    // The report owns the new pipeline; any pipeline it owned before is destroyed.
    setPipeline(std::make_unique<DataSetPipeline>(dataSet, pipelineName));
}

void BandReport::setPipeline(Pipeline *pipeline)
{
    // Destroys a previously owned pipeline; the one given stays the caller's and must outlive its
    // use.
    m_ownedPipeline.reset();
    m_pipeline = pipeline;
}

void BandReport::setPipeline(std::unique_ptr<Pipeline> pipeline)
{
    m_ownedPipeline = std::move(pipeline);
    m_pipeline = m_ownedPipeline.get();
}

Pipeline *BandReport::pipeline() const
{
    return m_pipeline;
}

BandGroup *BandReport::addGroup(const QString &name, const QString &breakField)
{
    m_groups.push_back(std::make_unique<BandGroup>(name, breakField));
    return m_groups.back().get();
}

BandGroup *BandReport::group(const QString &name) const
{
    for (const auto &group : m_groups)
        if (group->name().compare(name, Qt::CaseInsensitive) == 0)
            return group.get();
    return nullptr;
}

QList<Band *> BandReport::bands()
{
    // Headers run outermost group first and footers innermost first, so with groups A then B the
    // order is header A, header B, detail, footer B, footer A.
    QList<Band *> list{&m_title, &m_pageHeader};
    for (const auto &group : m_groups)
        list.append(&group->header());
    list.append(&m_detail);
    for (auto it = m_groups.rbegin(); it != m_groups.rend(); ++it)
        list.append(&(*it)->footer());
    list.append(&m_pageFooter);
    list.append(&m_summary);
    return list;
}

Band *BandReport::band(const QString &name)
{
    // A band's sub-reports are searched before the next band, so a match inside an earlier band's
    // sub-report wins over a later band of this report.
    for (Band *band : bands()) {
        if (band->name().compare(name, Qt::CaseInsensitive) == 0)
            return band;
        for (const auto &item : band->items())
            if (auto *sub = dynamic_cast<SubReportItem *>(item.get()))
                if (Band *found = sub->report()->band(name))
                    return found;
    }
    return nullptr;
}

ReportItem *BandReport::item(const QString &name)
{
    for (Band *band : bands()) {
        if (ReportItem *found = band->item(name))
            return found;
        for (const auto &item : band->items())
            if (auto *sub = dynamic_cast<SubReportItem *>(item.get()))
                if (ReportItem *found = sub->report()->item(name))
                    return found;
    }
    return nullptr;
}

void BandReport::setVariable(const QString &name, const QVariant &value)
{
    // Null both when no item has the name and when the item is not a VariableField; both cases
    // raise the error.
    auto *variable = itemAs<VariableField>(name);
    if (!variable)
        throw rbi::Error(QStringLiteral("El reporte \"%1\" no tiene la variable \"%2\".").arg(objectName(), name));
    variable->setValue(value);
}

void BandReport::setPreviewFormCreate(std::function<void(BandReport &)> handler)
{
    m_previewFormCreate = std::move(handler);
}

void BandReport::previewFormCreated(QWidget *preview)
{
    // Stored before the handler runs so the handler can use previewWindow(); the QPointer reads
    // null once the widget is destroyed.
    m_preview = preview;
    if (m_previewFormCreate)
        m_previewFormCreate(*this);
}

RenderedReport BandReport::generate()
{
    ReportLayouter layouter(*this);
    return layouter.run();
}

QString BandReport::exportPdf(const QString &path)
{
    // The pages go to a temporary file as they are laid out and are drawn
    // into the PDF once their count is known: memory stays that of a few
    // pages however long the report is.
    PageSpool spool;
    ReportLayouter layouter(*this);
    const RenderedReport laidOut = layouter.run(&spool);
    return PageRenderer::writePdf(path, laidOut.pageSetup, laidOut.title, spool.pageCount(),
                                  [&spool](int page) -> const RenderedPage & { return spool.page(page); });
}

} // namespace rbi::output
