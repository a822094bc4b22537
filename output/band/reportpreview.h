#pragma once
// ReportPreview: the print preview window of a band report. It pages through
// the laid-out report (first, previous, next, last, page number), zooms
// (whole page, page width, fixed percentages), prints through the print
// dialog (printer, page range, copies, print to file) and archives the
// report as a PDF file. Closing it prints nothing.

#include "output/band/renderedreport.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;

namespace rbi::output {

class PreviewPageView;

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(RenderedReport report, QWidget *parent = nullptr);
    ~ReportPreview() override;

    const RenderedReport &report() const { return m_report; }
    int currentPage() const { return m_page; } // 0-based
    int pageCount() const { return m_report.pageCount(); }

public slots:
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void goToPage(int pageIndex);
    // Opens the print dialog and prints when it is accepted; true when printed.
    bool printReport();
    // Asks for a file name and writes the report there as PDF; true when written.
    bool archive();
    // Writes the report as PDF to path and announces it as a written file
    // (the main window's status bar and its recent files); true when written.
    bool archiveTo(const QString &path);

signals:
    void printed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updatePage();
    void applyZoom();

    RenderedReport m_report;
    int m_page = 0;
    PreviewPageView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageOf = nullptr;
    QComboBox *m_zoom = nullptr;
};

} // namespace rbi::output
