#pragma once
// BandReport: a report described in code as bands over a pipeline.
//
//   BandReport rep(window);                  // objectName "rep1"
//   rep.setDataSet(qryVentas);
//   rep.pageHeader().setHeight(30);
//   rep.pageHeader().addField("cia_descripcion", {0, 0, 195.9, 6});
//   BandGroup *g = rep.addGroup("pgrp1", "tdo_afecta_cxc");
//   g->footer().addCalc("fac_neto", {150, 0, 45, 5}, "#,0.00")->setResetGroup("pgrp1");
//   RenderedReport pages = rep.generate();   // then preview, print or PDF
//
// Order of printing: the page header at the top of every page, the title on
// the first page below it, then per row the headers of the groups that
// begin, the detail band, and the footers of the groups that end; the
// summary after the last row; the page footer at the bottom of every page.
// Without a pipeline the detail band prints once. The summary and the page
// footer see the pipeline on its last row.

#include "output/band/band.h"
#include "output/band/bandgroup.h"
#include "output/band/pagesetup.h"
#include "output/band/pipeline.h"
#include "output/band/renderedreport.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace rbi::data {
class DataSet;
}

namespace rbi::output {

class BandReport : public QObject {
    Q_OBJECT
public:
    explicit BandReport(QObject *parent = nullptr);
    ~BandReport() override;

    // --- data ------------------------------------------------------------
    // Reads the window's data set (not owned).
    void setDataSet(rbi::data::DataSet *dataSet, const QString &pipelineName = {});
    void setPipeline(Pipeline *pipeline); // not owned
    void setPipeline(std::unique_ptr<Pipeline> pipeline); // owned
    Pipeline *pipeline() const;

    // --- page ---------------------------------------------------------------
    PageSetup &pageSetup() { return m_pageSetup; }
    const PageSetup &pageSetup() const { return m_pageSetup; }
    void setPageSetup(const PageSetup &setup) { m_pageSetup = setup; }
    // Width between the margins, for placing items.
    qreal contentWidth() const { return m_pageSetup.contentRect().width(); }

    // The title of the preview window and of the PDF document.
    QString documentTitle() const { return m_documentTitle; }
    void setDocumentTitle(const QString &title) { m_documentTitle = title; }

    // --- bands ---------------------------------------------------------------
    Band &title() { return m_title; }
    Band &pageHeader() { return m_pageHeader; }
    Band &detail() { return m_detail; }
    Band &pageFooter() { return m_pageFooter; }
    Band &summary() { return m_summary; }

    BandGroup *addGroup(const QString &name, const QString &breakField);
    const std::vector<std::unique_ptr<BandGroup>> &groups() const { return m_groups; }
    BandGroup *group(const QString &name) const;

    // A band or item by name (case-insensitive), also inside sub-reports.
    Band *band(const QString &name);
    ReportItem *item(const QString &name);
    template<class T> T *itemAs(const QString &name) { return dynamic_cast<T *>(item(name)); }
    // Sets the variable of that name in any band (also of sub-reports). A
    // name the report has no variable of (a misspelling) raises rbi::Error:
    // the report would otherwise print the variable's previous value.
    void setVariable(const QString &name, const QVariant &value);
    // Every band, in printing order (title, page header, group headers,
    // detail, group footers, page footer, summary); not those of sub-reports.
    QList<Band *> bands();

    // --- preview ----------------------------------------------------------------
    // Runs when a preview window for this report is created (the windows
    // maximise it there with MaximizarVistaPrevia).
    void setPreviewFormCreate(std::function<void(BandReport &)> handler);
    void previewFormCreated(QWidget *preview);
    QWidget *previewWindow() const { return m_preview; }

    // --- output ---------------------------------------------------------------------
    // Lays the report out into pages: walks the pipeline and runs the band
    // handlers. Raises rbi::Error when a field is missing.
    RenderedReport generate();
    // Lays the report out and writes it as a PDF, page by page (the laid-out
    // pages wait in a temporary file, not in memory, until their count is
    // known); the file is replaced whole or not at all. Returns the path
    // written (see data::AtomicFile).
    QString exportPdf(const QString &path);

private:
    std::unique_ptr<Pipeline> m_ownedPipeline;
    Pipeline *m_pipeline = nullptr;
    PageSetup m_pageSetup;
    QString m_documentTitle;
    Band m_title;
    Band m_pageHeader;
    Band m_detail;
    Band m_pageFooter;
    Band m_summary;
    std::vector<std::unique_ptr<BandGroup>> m_groups;
    std::function<void(BandReport &)> m_previewFormCreate;
    QPointer<QWidget> m_preview;
};

} // namespace rbi::output
