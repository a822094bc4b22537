#pragma once
// The page of the preview window: one page of the report drawn as paper on a
// grey desk at the chosen zoom.

#include "output/band/renderedreport.h"

#include <QWidget>

namespace rbi::output {

class PreviewPageView : public QWidget {
    Q_OBJECT
public:
    PreviewPageView(const RenderedReport &report, QWidget *parent = nullptr);

    void setPage(int pageIndex);
    // Screen pixels per millimetre of paper.
    void setScale(qreal pixelsPerMm);
    qreal scale() const { return m_scale; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const RenderedReport &m_report;
    int m_page = 0;
    qreal m_scale = 96 / 25.4;
};

} // namespace rbi::output
