/*
 * Routes report output to files and to the user: template spreadsheets through XlsxTemplate, grid
 * exports through ExportGrid, and band reports to a preview window or a PDF. Process-wide state
 * lives in function-local statics: automation mode with its line printer, the written-file
 * notifier and the spreadsheet launcher, each replaced by its setter. In automation mode every
 * written file is announced as an "archivo: PATH" line, and nothing is opened or previewed.
 * Otherwise the notifier hears of each written file and AbrirEnExcel launches spreadsheets. The
 * documents folder is created before each write.
 */
#include "output/outputservices.h"

#include "data/dataset.h"
#include "data/error.h"
#include "data/messages.h"
#include "data/paths.h"
#include "output/band/bandreport.h"
#include "output/band/reportpreview.h"
#include "output/gridexport.h"
#include "output/xlsx/xlsxtemplate.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <cstdio>

namespace rbi::output {

namespace {

// Automation-mode switch and the receiver of the announce lines; an empty printLine sends them to
// stdout.
struct BatchState {
    bool on = false;
    std::function<void(const QString &)> printLine;
};

BatchState &batch()
{
    // A function-local static is constructed on first use, so callers in other translation units
    // never see it uninitialised.
    static BatchState state;
    return state;
}

std::function<void(const QString &)> &writtenFileNotifier()
{
    static std::function<void(const QString &)> notifier;
    return notifier;
}

void notifyWritten(const QString &path)
{
    // Skipped while no notifier is set; the notifier always receives native separators.
    if (writtenFileNotifier())
        writtenFileNotifier()(QDir::toNativeSeparators(path));
}

SpreadsheetLauncher &launcher()
{
    // Empty by default, which makes AbrirEnExcel fall back to defaultLaunch.
    static SpreadsheetLauncher l;
    return l;
}

void announce(const QString &path)
{
    const QString line = QStringLiteral("archivo: ") + QDir::toNativeSeparators(path);
    // A printLine given to setBatchMode takes the line instead of stdout.
    if (batch().printLine) {
        batch().printLine(line);
    } else {
        // The line is written with its newline and flushed at once, so a process reading stdout
        // sees each file as soon as it is written.
        std::fputs(line.toUtf8().constData(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

// "x.xls" -> "x.xlsx"; other names unchanged.
QString withXlsxExtension(const QString &name)
{
    // Case-insensitive and only for a trailing ".xls": "A.XLS" gives "A.XLSx", and "a.xlsx" is
    // left as it is.
    if (name.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        return name + u'x';
    return name;
}

// The documents folder, created when it is missing (first run on a new
// workstation), so that the report writes its file instead of failing.
QString documentsFolderReady()
{
    const QString folder = rbi::paths::documentsFolder();
    // mkpath also succeeds when the folder already exists, so this throws only when the folder
    // cannot be created.
    if (!QDir().mkpath(folder))
        throw rbi::Error(
            QStringLiteral("No se pudo crear la carpeta de documentos \"%1\".").arg(QDir::toNativeSeparators(folder)));
    return folder;
}

bool defaultLaunch(const QString &path)
{
#ifndef Q_OS_WIN
    // Outside Windows, LibreOffice is tried in Calc mode under either executable name. The desktop
    // handler is used only when neither is found or starts; on Windows the desktop handler is the
    // only launcher.
    for (const QString &program : {QStringLiteral("libreoffice"), QStringLiteral("soffice")}) {
        const QString exe = QStandardPaths::findExecutable(program);
        if (!exe.isEmpty() && QProcess::startDetached(exe, {QStringLiteral("--calc"), path}))
            return true;
    }
#endif
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// The report window that owns a report: its nearest widget ancestor's
// window, where an MDI child counts as a window of its own.
QWidget *ownerWindow(const BandReport &report)
{
    QWidget *widget = nullptr;
    // Walks up from the report's QObject parent, skipping non-widget ancestors, and stops at the
    // first widget.
    for (QObject *o = report.parent(); o && !widget; o = o->parent())
        widget = qobject_cast<QWidget *>(o);
    // Climbs until it reaches a top-level window or a widget placed directly in a QMdiSubWindow.
    // Inside an MDI area this yields the report's own child window rather than the main window.
    while (widget && !widget->isWindow() && !qobject_cast<QMdiSubWindow *>(widget->parentWidget()))
        widget = widget->parentWidget();
    return widget;
}

// The name of the batch PDF: the owning window's object name, else the
// report's own name.
QString ownerName(const BandReport &report)
{
    if (QWidget *window = ownerWindow(report); window && !window->objectName().isEmpty())
        return window->objectName();
    // When neither the window nor the report has a name, the PDF is called "reporte".
    return report.objectName().isEmpty() ? QStringLiteral("reporte") : report.objectName();
}

} // namespace

QString documentPath(const QString &fileName)
{
    // Only the file-name part is kept and appended to documentsFolder(), so any folder in fileName
    // is dropped: "/x/y.xls" becomes documentsFolder() + "y.xlsx".
    return rbi::paths::documentsFolder() + withXlsxExtension(QFileInfo(fileName).fileName());
}

QStringList templateFolders()
{
    QStringList folders{rbi::paths::baseFolder() + QStringLiteral("template/")};
    // The program's folder is known only once a QCoreApplication exists. Without one, only the
    // base folder is searched, plus the source folder when it is compiled in.
    if (QCoreApplication::instance()) {
        folders << QCoreApplication::applicationDirPath() + QStringLiteral("/templates/");
        // An installed program keeps its templates in its share folder.
        folders << QCoreApplication::applicationDirPath() + QStringLiteral("/../share/reporteria-bi/templates/");
    }
#ifdef RBI_SOURCE_TEMPLATES_DIR
    folders << QStringLiteral(RBI_SOURCE_TEMPLATES_DIR "/");
#endif
    return folders;
}

QString templatePath(const QString &templateName)
{
    QString name = templateName;
    // Backslashes are normalised first, so "\template\t_x.xls" and "/template/t_x.xls" both reduce
    // to "t_x.xlsx". A name ending in a separator reduces to empty and raises.
    name.replace(u'\\', u'/');
    name = withXlsxExtension(name.mid(name.lastIndexOf(u'/') + 1));
    if (name.isEmpty())
        throw rbi::Error(QStringLiteral("El reporte no indica su plantilla."));
    const QStringList folders = templateFolders();
    // The first folder that holds the file wins, so a template in the base folder takes precedence
    // over the program's own copy.
    for (const QString &folder : folders) {
        const QFileInfo candidate(folder + name);
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    }
    // The error lists every folder searched, in search order.
    QStringList shown;
    for (const QString &folder : folders)
        shown << QDir::toNativeSeparators(folder);
    throw rbi::Error(
        QStringLiteral("No se encontró la plantilla \"%1\".\nSe buscó en:\n%2").arg(name, shown.join(u'\n')));
}

bool noRecordsFound(rbi::data::DataSet &dataSet, const QString &message)
{
    // An inactive data set counts as empty. The message appears only in the empty case, and true
    // tells the caller to stop.
    if (dataSet.isActive() && !dataSet.isEmpty())
        return false;
    rbi::showMessage(message);
    return true;
}

QString writeSpreadsheet(XlsxTemplate &engine, const QString &templateName, const QString &fileName,
                         QString *reportPath)
{
    // The template is resolved before the documents folder is created, so a missing template
    // raises before the folder is touched.
    engine.setTemplateFile(templatePath(templateName));
    documentsFolderReady();
    // The path returned by fill is the one stored, announced and opened.
    const QString path = engine.fill(documentPath(fileName));
    if (reportPath)
        *reportPath = path;
    // The several-sheets message is shown before the file is opened.
    announceSheetSpan(engine.sheetSpan(), engine.rowLimit());
    rbi::AbrirEnExcel(path);
    return path;
}

QString writeSpreadsheet(const SpreadsheetOutput &output, QString *reportPath)
{
    XlsxTemplate engine;
    for (const auto &[name, value] : output.namedValues)
        engine.setNamedValue(name, value);
    for (const auto &[name, dataSet] : output.dataSets) {
        QString leading;
        // When several entries match the data set's name case-insensitively, the last one wins.
        for (const auto &[set, column] : output.leadingColumns)
            if (set.compare(name, Qt::CaseInsensitive) == 0)
                leading = column;
        engine.addDataSet(name, dataSet, leading);
    }
    return writeSpreadsheet(engine, output.templateName, output.fileName, reportPath);
}

QString exportGrid(ExportGrid &grid, const QString &fileName, QString *reportPath)
{
    documentsFolderReady();
    // exportToXlsx returns the path it actually wrote, which may be a free name beside the target.
    // That path, not the requested one, is stored and announced.
    const QString path = grid.exportToXlsx(documentPath(fileName));
    if (reportPath)
        *reportPath = path;
    // Grid exports are only announced, never opened.
    announceWrittenFile(path);
    announceSheetSpan(grid.sheetCount(), grid.rowLimit());
    return path;
}

QString batchPdfPath(const BandReport &report)
{
    return rbi::paths::documentsFolder() + ownerName(report) + QStringLiteral(".pdf");
}

void imprimir(BandReport &report)
{
    if (batch().on) {
        documentsFolderReady();
        // The announced path is the one exportPdf returns.
        announce(report.exportPdf(batchPdfPath(report)));
        return;
    }
    QWidget *owner = ownerWindow(report);
    // The preview's parent is the owner's top-level window, or none when the report has no widget
    // ancestor.
    auto *preview = new ReportPreview(report.generate(), owner ? owner->window() : nullptr);
    // The handler may already show the preview (for example through MaximizarVistaPrevia); it is
    // shown maximised only when it is still hidden.
    report.previewFormCreated(preview);
    if (!preview->isVisible())
        preview->showMaximized();
}

void setBatchMode(bool on, std::function<void(const QString &)> printLine)
{
    batch().on = on;
    // Each call replaces printLine as well, so calling without one sends the lines back to stdout.
    batch().printLine = std::move(printLine);
}

bool batchMode()
{
    return batch().on;
}

void announceWrittenFile(const QString &path)
{
    if (batch().on) {
        announce(path);
        return;
    }
    notifyWritten(path);
}

void announceSheetSpan(int sheets, int rowLimit)
{
    // Zero or one sheet says nothing. %L2 prints the limit with the locale's digit grouping.
    if (sheets > 1)
        rbi::showMessage(
            QStringLiteral("El reporte ocupa %1 hojas del libro: una hoja de cálculo no admite más de %L2 filas.")
                .arg(sheets)
                .arg(rowLimit));
}

void setWrittenFileNotifier(std::function<void(const QString &)> notifier)
{
    // An empty function means no one is told.
    writtenFileNotifier() = std::move(notifier);
}

void setSpreadsheetLauncher(SpreadsheetLauncher l)
{
    // An empty function makes AbrirEnExcel use defaultLaunch again.
    launcher() = std::move(l);
}

} // namespace rbi::output

namespace rbi {

void AbrirEnExcel(const QString &path)
{
    using namespace rbi::output;
    // Existence is checked in both modes, so a missing file raises even in automation mode.
    if (!QFileInfo(path).isFile())
        throw rbi::Error(QStringLiteral("No existe el archivo \"%1\".").arg(QDir::toNativeSeparators(path)));
    if (batch().on) {
        announce(path);
        return;
    }
    notifyWritten(path);
    const bool opened = launcher() ? launcher()(path) : defaultLaunch(path);
    // A failed launch is only a warning; the file stays where it was written.
    if (!opened)
        rbi::showMessage(QStringLiteral("No se encontró una aplicación de hojas de cálculo para abrir el archivo.\n"
                                        "El archivo quedó guardado en:\n%1")
                             .arg(QDir::toNativeSeparators(path)),
                         MessageKind::Warning);
}

void MaximizarVistaPrevia(output::BandReport &report)
{
    // Does nothing while the report has no preview window.
    if (QWidget *preview = report.previewWindow()) {
        preview->showMaximized();
        preview->raise();
        preview->activateWindow();
    }
}

} // namespace rbi
