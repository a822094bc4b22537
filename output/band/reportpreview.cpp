/*
 * Shows a laid-out report in a window. PreviewPageView paints one page as paper on a grey desk.
 * ReportPreview puts that view in a scroll area under a toolbar for paging, zoom, printing and PDF
 * export. Every page change goes through goToPage, which clamps the index and then calls
 * updatePage to bring the spin box and the view in line. Every zoom change goes through applyZoom,
 * which turns the chosen mode into pixels per millimetre. The view keeps a reference to the
 * window's m_report, and both printing and archiving render through PageRenderer inside
 * rbi::guarded.
 */
#include "output/band/reportpreview.h"

#include "data/messages.h"
#include "data/paths.h"
#include "output/band/pagerenderer.h"
#include "output/band/reportpreview_p.h"
#include "output/outputservices.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

namespace rbi::output {

namespace {
// Desk on each side of the sheet: sizeHint adds it twice per axis, and paintEvent never places the
// sheet closer than this to the edge.
constexpr int kDeskMargin = 16; // px of grey around the paper
}

// --- PreviewPageView --------------------------------------------------------------

PreviewPageView::PreviewPageView(const RenderedReport &report, QWidget *parent)
    : QWidget(parent)
    , m_report(report)
{
    // paintEvent fills the whole rect grey itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewPageView::setPage(int pageIndex)
{
    m_page = pageIndex;
    update();
}

void PreviewPageView::setScale(qreal pixelsPerMm)
{
    // The floor of 0.2 px/mm keeps a tiny or negative fitting room in applyZoom from shrinking the
    // paper to nothing.
    m_scale = qMax<qreal>(pixelsPerMm, 0.2);
    // The view sits in a QScrollArea that is not widget-resizable, so it must resize itself to the
    // new hint.
    resize(sizeHint());
    updateGeometry();
    update();
}

QSize PreviewPageView::sizeHint() const
{
    const QSizeF paper = m_report.pageSetup.pageSize() * m_scale;
    // Example: a 210×297 mm page at 96/25.4≈3.78 px/mm gives 794×1123 px after qCeil, plus 32 px
    // of desk each way: 826×1155.
    return QSize(qCeil(paper.width()) + 2 * kDeskMargin, qCeil(paper.height()) + 2 * kDeskMargin);
}

void PreviewPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));
    const QSizeF paper = m_report.pageSetup.pageSize() * m_scale;
    // Centres the sheet horizontally when the view is wider than the paper; vertically it always
    // starts at the margin.
    const QRectF sheet(QPointF(qMax<qreal>(kDeskMargin, (width() - paper.width()) / 2), kDeskMargin), paper);
    // Shadow offset 3 px down and right, drawn before the white sheet so that only its edge shows.
    painter.fillRect(sheet.translated(3, 3), QColor(0x40, 0x40, 0x40));
    painter.fillRect(sheet, Qt::white);
    // Moving the origin to the sheet corner lets PageRenderer draw from 0,0 in page coordinates,
    // scaled by m_scale.
    painter.translate(sheet.topLeft());
    PageRenderer(m_report).paintPage(painter, m_page, m_scale);
}

// --- ReportPreview ----------------------------------------------------------------

ReportPreview::ReportPreview(RenderedReport report, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_report(std::move(report))
{
    setObjectName(QStringLiteral("ppPrintPreview"));
    // The Close button, Escape and the window's own close all free the window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_report.title.isEmpty() ? QStringLiteral("Vista Previa")
                                            : QStringLiteral("Vista Previa - %1").arg(m_report.title));

    auto *bar = new QHBoxLayout;
    // Creates a button, appends it to bar and returns it for connecting, so the order of the calls
    // below is the order of the toolbar.
    const auto button = [&](const QString &name, const QString &text, QStyle::StandardPixmap icon, const QString &tip) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(tip);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bar->addWidget(b);
        return b;
    };
    connect(button(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"), QStyle::SP_DialogSaveButton,
                   QStringLiteral("Imprimir el reporte")),
            &QToolButton::clicked, this, &ReportPreview::printReport);
    connect(button(QStringLiteral("btnArchivar"), QStringLiteral("Archivar"), QStyle::SP_DriveHDIcon,
                   QStringLiteral("Guardar el reporte como PDF")),
            &QToolButton::clicked, this, &ReportPreview::archive);
    bar->addSpacing(12);
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("cbZoom"));
    // The item data is the mode that applyZoom reads: 0 fits the whole page, -1 fits the width,
    // and a positive value is a percentage.
    m_zoom->addItem(QStringLiteral("Página completa"), 0);
    m_zoom->addItem(QStringLiteral("Ancho de página"), -1);
    for (int percent : {50, 75, 100, 125, 150, 200})
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent);
    // Starts in page-width mode.
    m_zoom->setCurrentIndex(1);
    bar->addWidget(m_zoom);
    bar->addSpacing(12);
    connect(
        button(QStringLiteral("btnPrimera"), QString(), QStyle::SP_MediaSkipBackward, QStringLiteral("Primera página")),
        &QToolButton::clicked, this, &ReportPreview::firstPage);
    connect(button(QStringLiteral("btnAnterior"), QString(), QStyle::SP_MediaSeekBackward,
                   QStringLiteral("Página anterior")),
            &QToolButton::clicked, this, &ReportPreview::previousPage);
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("edtPagina"));
    // A report with no pages still gets the range 1..1.
    m_pageBox->setRange(1, qMax(1, pageCount()));
    bar->addWidget(m_pageBox);
    // Set once, because m_report is only assigned in the constructor.
    m_pageOf = new QLabel(QStringLiteral("de %1").arg(pageCount()), this);
    bar->addWidget(m_pageOf);
    connect(button(QStringLiteral("btnSiguiente"), QString(), QStyle::SP_MediaSeekForward,
                   QStringLiteral("Página siguiente")),
            &QToolButton::clicked, this, &ReportPreview::nextPage);
    connect(
        button(QStringLiteral("btnUltima"), QString(), QStyle::SP_MediaSkipForward, QStringLiteral("Última página")),
        &QToolButton::clicked, this, &ReportPreview::lastPage);
    bar->addStretch();
    connect(button(QStringLiteral("btnCerrar"), QStringLiteral("Cerrar"), QStyle::SP_DialogCloseButton,
                   QStringLiteral("Cerrar la vista previa")),
            &QToolButton::clicked, this, &QWidget::close);

    m_view = new PreviewPageView(m_report, this);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    // The spin box is 1-based and page indexes are 0-based.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int value) { goToPage(value - 1); });
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] { applyZoom(); });
    // Viewport resizes reach eventFilter, so the fitting zooms follow the space.
    m_scroll->viewport()->installEventFilter(this);
    resize(900, 700);
    applyZoom();
    updatePage();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::firstPage()
{
    goToPage(0);
}
void ReportPreview::previousPage()
{
    goToPage(m_page - 1);
}
void ReportPreview::nextPage()
{
    goToPage(m_page + 1);
}
void ReportPreview::lastPage()
{
    goToPage(pageCount() - 1);
}

void ReportPreview::goToPage(int pageIndex)
{
    // Clamps to 0..pageCount-1, or 0 when the report is empty. Example: nextPage on the last of 5
    // pages asks for 5, which clamps to 4, equal to m_page, so nothing happens.
    const int page = qBound(0, pageIndex, qMax(0, pageCount() - 1));
    // The spin box check still lets a box that is out of step be brought back in line.
    if (page == m_page && m_pageBox->value() == page + 1)
        return;
    m_page = page;
    updatePage();
}

void ReportPreview::updatePage()
{
    // Blocks valueChanged so that setting the box does not re-enter goToPage.
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setValue(m_page + 1);
    m_view->setPage(m_page);
    // Each page change shows the top of the new sheet.
    m_scroll->verticalScrollBar()->setValue(0);
}

void ReportPreview::applyZoom()
{
    const int mode = m_zoom->currentData().toInt();
    const QSizeF paper = m_report.pageSetup.pageSize();
    // The room leaves out the desk margin on both sides.
    const QSize room = m_scroll->viewport()->size() - QSize(2 * kDeskMargin, 2 * kDeskMargin);
    qreal scale;
    if (mode == 0)
        scale = qMin(room.width() / paper.width(), room.height() / paper.height());
    else if (mode < 0)
        scale = room.width() / paper.width();
    else
        scale = logicalDpiX() / 25.4 * mode / 100.0;
    m_view->setScale(scale);
}

bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    // The fitting zooms follow the room the scroll area really has.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_zoom->currentData().toInt() <= 0)
        applyZoom();
    return QWidget::eventFilter(watched, event);
}

void ReportPreview::keyPressEvent(QKeyEvent *event)
{
    // Page Up and Page Down step one page, and Ctrl+Home and Ctrl+End jump to the ends; Home and
    // End without Ctrl fall through to the base class.
    switch (event->key()) {
    case Qt::Key_PageDown:
        nextPage();
        return;
    case Qt::Key_PageUp:
        previousPage();
        return;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            firstPage();
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            lastPage();
            return;
        }
        break;
    case Qt::Key_Escape:
        close();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

bool ReportPreview::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_report.pageSetup.pageLayout());
    printer.setDocName(m_report.title);
    // By default the range covers every page, and it is at least 1..1 for an empty report.
    printer.setFromTo(1, qMax(1, pageCount()));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    dialog.setMinMax(1, qMax(1, pageCount()));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile
                      | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const bool ok = rbi::guarded([&] { PageRenderer(m_report).print(printer); });
    // printed is emitted only when guarded reports that printing succeeded.
    if (ok)
        emit printed();
    return ok;
}

bool ReportPreview::archive()
{
    QString name = m_report.title.isEmpty() ? QStringLiteral("reporte") : m_report.title;
    // Replaces backslash, slash, colon, asterisk, question mark, quote, angle brackets and pipe
    // with underscores so the title can be used as a file name.
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    const QString suggested = rbi::paths::documentsFolder() + name + QStringLiteral(".pdf");
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Archivar"), suggested,
                                                QStringLiteral("Documentos PDF (*.pdf)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return false;
    // Adds the extension when the name lacks it; the case-insensitive check keeps ".PDF".
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    return archiveTo(path);
}

bool ReportPreview::archiveTo(const QString &path)
{
    // The file is announced only after the write succeeds.
    if (!rbi::guarded([&] { PageRenderer(m_report).writePdf(path); }))
        return false;
    announceWrittenFile(path);
    return true;
}

} // namespace rbi::output
