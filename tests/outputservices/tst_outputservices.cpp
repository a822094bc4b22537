// The report output services: template lookup order, spreadsheet output
// (written into the documents folder, replaced on a second run, old file
// kept on failure, opened or announced), grid exports (the same folder
// handling, announced, never opened), AbrirEnExcel without a spreadsheet
// application, band reports previewed maximised or written as PDF in
// automation mode.

#include "data/connection.h"
#include "data/dataset.h"
#include "data/error.h"
#include "data/messages.h"
#include "data/paths.h"
#include "output/band/bandreport.h"
#include "output/band/reportpreview.h"
#include "output/gridexport.h"
#include "output/outputservices.h"
#include "testutil/testutil.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

using namespace rbi::output;

namespace {

// The shipped sample template (fields ${compania}, ${fechadecorte} and the
// columns of qrydatos).
const QString kTemplate = QStringLiteral("/template/t_ejemplo.xls");

// shippedTemplate builds the source-tree path from the RBI_SOURCE_TEMPLATES_DIR compile-time
// definition; it names the .xlsx file, while kTemplate still names .xls, and templatePath resolves
// one to the other.
QString shippedTemplate()
{
    return QStringLiteral(RBI_SOURCE_TEMPLATES_DIR "/t_ejemplo.xlsx");
}

// All cell texts of a workbook's first sheet and shared strings, for checks
// of what was written (values are matched as text).
QString workbookText(const QString &path)
{
    // python3 opens the workbook as a zip and prints the worksheet XML and the shared strings
    // concatenated, so the checks match raw XML text, markup included.
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys,zipfile\nz=zipfile.ZipFile(sys.argv[1])\n"
                            "print(''.join(z.read(n).decode('utf-8') for n in z.namelist()"
                            " if n.startswith('xl/worksheets/') or n=='xl/sharedStrings.xml'))"),
             path});
    // The wait is capped at 30 seconds; if the process fails or times out, the output read is what
    // came out, possibly empty, and the contains() checks then fail.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString &path)
{
    QProcess p;
    // pdftotext writes the extracted text to standard output ("-"), and -layout keeps each row's
    // fields on one line.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestOutputServices : public QObject {
    Q_OBJECT
private slots:
    // The whole test case is skipped when python3 or pdftotext is missing, since workbookText and
    // pdfText depend on them.
    void initTestCase() { RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Python, rbi::test::Tool::Pdftotext); }
    void init();
    void cleanup();
    void templateLookupOrder();
    void missingTemplateNamesIt();
    void spreadsheetWrittenReplacedAndOpened();
    void failureKeepsOldFileAndOpensNothing();
    void batchModeAnnouncesInsteadOfOpening();
    void noSpreadsheetApplicationSaysWhereFileIs();
    void noRecordsFound();
    void gridExportWrittenAndAnnounced();
    void gridExportFolderRefusedOrFileKept();
    void previewOpensMaximisedAndPrintsNothingOnClose();
    void batchModeWritesBandReportAsPdf();

private:
    // m_home is a new temporary folder for each test; m_launched records the paths handed to the
    // spreadsheet launcher, and m_lines the lines written in batch mode.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<rbi::data::Connection> m_db;
    std::unique_ptr<rbi::data::DataSet> m_qrydatos;
    rbi::RecordingMessageSink m_messages;
    QStringList m_launched;
    QStringList m_lines;
};

void TestOutputServices::init()
{
    // Every test gets an empty home folder through DUVUVOD_HOME, which is why
    // gridExportWrittenAndAnnounced can expect the documents folder to be absent at first.
    m_home = std::make_unique<QTemporaryDir>();
    qputenv("DUVUVOD_HOME", m_home->path().toUtf8());
    m_messages.clear();
    rbi::setMessageSink(&m_messages);
    m_launched.clear();
    m_lines.clear();
    // The launcher is replaced by a recorder that reports success, so nothing is really opened and
    // each launch can be counted.
    setSpreadsheetLauncher([this](const QString &path) {
        m_launched << path;
        return true;
    });
    setBatchMode(false);

    // A SQLite database inside the temporary home holds the datos table; qrydatos is ordered by
    // codigo, so Cliente Alfa (A1) comes before Cliente Beta (A2).
    m_db = std::make_unique<rbi::data::Connection>(QStringLiteral("puntoventa"));
    m_db->open(QStringLiteral("Provider=SQLite;Data Source=") + m_home->filePath(QStringLiteral("suite.db")));
    m_db->execute(QStringLiteral("create table datos (cia_codigo text, codigo text, nombre text, fecha date,"
                                 " cantidad integer, monto float)"));
    m_db->execute(QStringLiteral("insert into datos values ('01', 'A1', 'Cliente Alfa', '2024-03-05', 2, 1500.5),"
                                 " ('01', 'A2', 'Cliente Beta', '2024-03-06', 1, 99.25)"));
    m_qrydatos = std::make_unique<rbi::data::DataSet>(QStringLiteral("qrydatos"), m_db.get());
    m_qrydatos->addSql(QStringLiteral("select * from datos order by codigo"));
    m_qrydatos->open();
}

void TestOutputServices::cleanup()
{
    // The data set is released before the connection it was built on, and the launcher, batch mode
    // and message sink are reset so that no test inherits another's hooks.
    m_qrydatos.reset();
    m_db.reset();
    setSpreadsheetLauncher({});
    setBatchMode(false);
    rbi::setMessageSink(nullptr);
    qunsetenv("DUVUVOD_HOME");
}

void TestOutputServices::templateLookupOrder()
{
    // Shipped with the program (the source tree's folder in a build tree).
    QCOMPARE(templatePath(kTemplate), QFileInfo(shippedTemplate()).absoluteFilePath());
    // Beside the executable wins over the source tree.
    const QString besideExe = QCoreApplication::applicationDirPath() + QStringLiteral("/templates/");
    // madeBeside records whether the folder was absent, so only a folder this test created is
    // removed afterwards.
    const bool madeBeside = !QDir(besideExe).exists();
    QVERIFY(QDir().mkpath(besideExe));
    QVERIFY(QFile::copy(shippedTemplate(), besideExe + QStringLiteral("t_solo_aqui.xlsx")));
    QCOMPARE(templatePath(QStringLiteral("/template/t_solo_aqui.xls")),
             QFileInfo(besideExe + QStringLiteral("t_solo_aqui.xlsx")).absoluteFilePath());
    // A restyled copy in the base folder's template folder wins over both.
    QVERIFY(QDir().mkpath(rbi::paths::baseFolder() + QStringLiteral("template")));
    const QString userCopy = rbi::paths::baseFolder() + QStringLiteral("template/t_ejemplo.xlsx");
    QVERIFY(QFile::copy(shippedTemplate(), userCopy));
    // The copy in the base folder's template folder now wins over the shipped one, and a path
    // written with backslashes resolves to that same file.
    QCOMPARE(templatePath(kTemplate), QFileInfo(userCopy).absoluteFilePath());
    QCOMPARE(templatePath(QStringLiteral("\\template\\t_ejemplo.xls")), QFileInfo(userCopy).absoluteFilePath());
    QFile::remove(besideExe + QStringLiteral("t_solo_aqui.xlsx"));
    if (madeBeside)
        QDir(besideExe).removeRecursively();
    // documentPath puts the name in the documents folder and turns .xls into .xlsx, even when the
    // file does not exist.
    QCOMPARE(documentPath(QStringLiteral("antiguedad_saldos_cxc_resumen.xls")),
             rbi::paths::documentsFolder() + QStringLiteral("antiguedad_saldos_cxc_resumen.xlsx"));
}

void TestOutputServices::missingTemplateNamesIt()
{
    try {
        templatePath(QStringLiteral("/template/t_no_existe.xls"));
        QFAIL("no error raised");
    } catch (const rbi::Error &e) {
        // The error names the file with its .xlsx extension and the base folder's template folder
        // in native separators, so the user can see where a copy belongs.
        QVERIFY2(e.message().contains(QStringLiteral("No se encontró la plantilla \"t_no_existe.xlsx\"")),
                 qPrintable(e.message()));
        QVERIFY(e.message().contains(QDir::toNativeSeparators(rbi::paths::baseFolder() + QStringLiteral("template/"))));
    }
}

void TestOutputServices::spreadsheetWrittenReplacedAndOpened()
{
    SpreadsheetOutput out;
    out.templateName = kTemplate;
    out.fileName = QStringLiteral("ejemplo.xls");
    out.dataSets = {{QStringLiteral("qrydatos"), m_qrydatos.get()}};
    out.namedValues = {{QStringLiteral("compania"), QStringLiteral("Compania Primera")},
                       {QStringLiteral("fechadecorte"), QDate(2024, 3, 31)}};
    QString aReportName;
    const QString path = writeSpreadsheet(out, &aReportName);
    const QString expected = rbi::paths::documentsFolder() + QStringLiteral("ejemplo.xlsx");
    QCOMPARE(path, expected);
    QCOMPARE(aReportName, expected);
    // The written path is returned, stored through the second argument and handed to the launcher
    // once.
    QCOMPARE(m_launched, QStringList{expected});
    QString text = workbookText(path);
    QVERIFY2(text.contains(QStringLiteral("Compania Primera")) && text.contains(QStringLiteral("Cliente Beta")),
             qPrintable(text.left(2000)));

    // A second run replaces the file and opens it again.
    m_db->execute(QStringLiteral("update datos set nombre = 'Cliente Gamma' where codigo = 'A2'"));
    m_qrydatos->close();
    m_qrydatos->open();
    // namedValues[0] is the compania entry, so the second run changes that field.
    out.namedValues[0].second = QStringLiteral("Compania Segunda");
    writeSpreadsheet(out, &aReportName);
    text = workbookText(path);
    QVERIFY(text.contains(QStringLiteral("Compania Segunda")));
    QVERIFY(text.contains(QStringLiteral("Cliente Gamma")));
    QVERIFY(!text.contains(QStringLiteral("Cliente Beta")));
    QCOMPARE(m_launched.size(), 2);
    // The second run replaced the file in place and left no other file in the folder.
    QCOMPARE(QDir(rbi::paths::documentsFolder()).entryList(QDir::Files), QStringList{QStringLiteral("ejemplo.xlsx")});
}

void TestOutputServices::failureKeepsOldFileAndOpensNothing()
{
    SpreadsheetOutput out;
    out.templateName = kTemplate;
    out.fileName = QStringLiteral("ejemplo.xls");
    out.dataSets = {{QStringLiteral("qrydatos"), m_qrydatos.get()}};
    out.namedValues = {{QStringLiteral("compania"), QStringLiteral("Compania Buena")}};
    QString aReportName;
    // A good run first writes the file that the failing runs must leave untouched.
    const QString path = writeSpreadsheet(out, &aReportName);
    m_launched.clear();
    aReportName.clear();

    // A missing template, then a data set the template needs but is not given.
    SpreadsheetOutput missingTemplate = out;
    missingTemplate.templateName = QStringLiteral("/template/t_no_existe.xls");
    SpreadsheetOutput missingData = out;
    missingData.dataSets.clear();
    missingData.namedValues = {{QStringLiteral("compania"), QStringLiteral("Compania Mala")}};
    // Neither failure may touch the earlier file, set the report name or launch anything.
    for (const SpreadsheetOutput &bad : {missingTemplate, missingData}) {
        QVERIFY_THROWS_EXCEPTION(rbi::Error, writeSpreadsheet(bad, &aReportName));
        QVERIFY(workbookText(path).contains(QStringLiteral("Compania Buena")));
        QVERIFY(aReportName.isEmpty());
        QVERIFY(m_launched.isEmpty());
    }
    QCOMPARE(QDir(rbi::paths::documentsFolder()).entryList(QDir::Files), QStringList{QStringLiteral("ejemplo.xlsx")});
}

void TestOutputServices::batchModeAnnouncesInsteadOfOpening()
{
    setBatchMode(true, [this](const QString &line) { m_lines << line; });
    SpreadsheetOutput out;
    out.templateName = kTemplate;
    out.fileName = QStringLiteral("ejemplo.xls");
    out.dataSets = {{QStringLiteral("qrydatos"), m_qrydatos.get()}};
    // This writeSpreadsheet call passes no report-name pointer; in batch mode the file is
    // announced as "archivo: " plus its native path instead of being opened.
    const QString path = writeSpreadsheet(out);
    QVERIFY(QFileInfo(path).isFile());
    QCOMPARE(m_lines, QStringList{QStringLiteral("archivo: ") + QDir::toNativeSeparators(path)});
    QVERIFY(m_launched.isEmpty());
}

void TestOutputServices::noSpreadsheetApplicationSaysWhereFileIs()
{
    // A launcher that reports failure makes AbrirEnExcel show a single message containing the
    // file's native path, and the file is left where it is.
    setSpreadsheetLauncher([](const QString &) { return false; });
    const QString path = m_home->filePath(QStringLiteral("hoja.xlsx"));
    QVERIFY(QFile::copy(shippedTemplate(), path));
    rbi::AbrirEnExcel(path);
    QCOMPARE(m_messages.messages().size(), 1);
    QVERIFY2(m_messages.messages().first().contains(QDir::toNativeSeparators(path)),
             qPrintable(m_messages.messages().first()));
    QVERIFY(QFileInfo(path).isFile());
    // A file that is not there is an error, not a launch.
    QVERIFY_THROWS_EXCEPTION(rbi::Error, rbi::AbrirEnExcel(m_home->filePath(QStringLiteral("nada.xlsx"))));
}

void TestOutputServices::gridExportWrittenAndAnnounced()
{
    ExportGrid grid;
    // Each pair gives a data set field and the header written for its column.
    grid.setDataSet(
        m_qrydatos.get(),
        {{QStringLiteral("codigo"), QStringLiteral("CODIGO")}, {QStringLiteral("nombre"), QStringLiteral("NOMBRE")}});
    QStringList notified;
    setWrittenFileNotifier([&notified](const QString &path) { notified << path; });

    // The documents folder does not exist yet: it is created.
    QVERIFY(!QFileInfo::exists(rbi::paths::documentsFolder()));
    QString aReportName;
    const QString path = exportGrid(grid, QStringLiteral("rejilla.xls"), &aReportName);
    const QString expected = rbi::paths::documentsFolder() + QStringLiteral("rejilla.xlsx");
    QCOMPARE(path, expected);
    QCOMPARE(aReportName, expected);
    QVERIFY(workbookText(path).contains(QStringLiteral("Cliente Beta")));
    // Told like every written file, never opened.
    QCOMPARE(notified, QStringList{QDir::toNativeSeparators(expected)});
    QVERIFY(m_launched.isEmpty());
    QVERIFY(m_messages.entries.isEmpty());

    setBatchMode(true, [this](const QString &line) { m_lines << line; });
    // In batch mode the same export writes the same file again and adds the "archivo: " line.
    exportGrid(grid, QStringLiteral("rejilla.xls"));
    QCOMPARE(m_lines, QStringList{QStringLiteral("archivo: ") + QDir::toNativeSeparators(expected)});
    QCOMPARE(QDir(rbi::paths::documentsFolder()).entryList(QDir::Files), QStringList{QStringLiteral("rejilla.xlsx")});
    setWrittenFileNotifier({});
}

void TestOutputServices::gridExportFolderRefusedOrFileKept()
{
    ExportGrid grid;
    grid.setDataSet(m_qrydatos.get(), {{QStringLiteral("codigo"), QStringLiteral("CODIGO")}});
    setBatchMode(true, [this](const QString &line) { m_lines << line; });

    // A file where the documents folder should be: the folder cannot be
    // created, and the error names it.
    const QString folder = rbi::paths::documentsFolder();
    {
        // documentsFolder() ends with a separator, as the concatenations above show; cleanPath
        // removes it so that a plain file takes the folder's name and blocks its creation.
        QFile blocker(QDir::cleanPath(folder));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    QString aReportName;
    try {
        exportGrid(grid, QStringLiteral("rejilla.xls"), &aReportName);
        QFAIL("exported into a folder that could not be created");
    } catch (const rbi::Error &e) {
        QCOMPARE(
            e.message(),
            QStringLiteral("No se pudo crear la carpeta de documentos \"%1\".").arg(QDir::toNativeSeparators(folder)));
    }
    QVERIFY(aReportName.isEmpty());
    QVERIFY(m_lines.isEmpty());
    // Removing the blocker lets the next export create the folder.
    QVERIFY(QFile::remove(QDir::cleanPath(folder)));

    // A failed export leaves the previous file as it was and announces nothing.
    const QString path = exportGrid(grid, QStringLiteral("rejilla.xls"), &aReportName);
    const QByteArray before = [&path] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    m_lines.clear();
    aReportName.clear();
    ExportGrid broken;
    // A grid column naming a field that qrydatos lacks makes the export fail, after a good file
    // already exists.
    broken.setDataSet(m_qrydatos.get(), {{QStringLiteral("no_existe"), QStringLiteral("NADA")}});
    QVERIFY_THROWS_EXCEPTION(rbi::Error, exportGrid(broken, QStringLiteral("rejilla.xls"), &aReportName));
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
    QVERIFY(aReportName.isEmpty());
    QVERIFY(m_lines.isEmpty());
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("rejilla.xlsx")});
}

void TestOutputServices::noRecordsFound()
{
    // For a data set with rows, noRecordsFound returns false and says nothing.
    QVERIFY(!rbi::output::noRecordsFound(*m_qrydatos));
    QVERIFY(m_messages.entries.isEmpty());
    rbi::data::DataSet empty(QStringLiteral("qryvacio"), m_db.get());
    empty.addSql(QStringLiteral("select * from datos where 1 = 0"));
    empty.open();
    // For an empty data set, it returns true and shows one message.
    QVERIFY(rbi::output::noRecordsFound(empty));
    QCOMPARE(m_messages.messages(), QStringList{QStringLiteral("No se encontraron registros.")});
}

void TestOutputServices::previewOpensMaximisedAndPrintsNothingOnClose()
{
    QWidget window;
    window.setObjectName(QStringLiteral("FResumenOperacionalVentas"));
    // The report is created with new and owned by window, so it is destroyed together with window.
    auto *rep = new BandReport(&window);
    rep->setObjectName(QStringLiteral("rep1"));
    rep->setDataSet(m_qrydatos.get());
    rep->detail().setHeight(5);
    rep->detail().addField(QStringLiteral("nombre"), {0, 0, 60, 5});
    int created = 0;
    // The preview-creation hook runs once per preview and maximises the preview through
    // MaximizarVistaPrevia.
    rep->setPreviewFormCreate([&](BandReport &r) {
        ++created;
        rbi::MaximizarVistaPrevia(r);
    });
    imprimir(*rep);
    QCOMPARE(created, 1);
    QPointer<QWidget> preview = rep->previewWindow();
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    QVERIFY(preview->windowState() & Qt::WindowMaximized);
    auto *rp = qobject_cast<ReportPreview *>(preview.data());
    QVERIFY(rp);
    QCOMPARE(rp->pageCount(), 1);
    QSignalSpy printed(rp, &ReportPreview::printed);
    preview->close();
    // Closing the preview destroys it, possibly later, so the QPointer is polled until it becomes
    // null.
    QTRY_VERIFY(preview.isNull());
    QCOMPARE(printed.count(), 0);
    // A preview that is closed without printing writes no file and announces nothing.
    QVERIFY(QDir(rbi::paths::documentsFolder()).entryList(QDir::Files).isEmpty());
    QVERIFY(m_lines.isEmpty());
}

void TestOutputServices::batchModeWritesBandReportAsPdf()
{
    setBatchMode(true, [this](const QString &line) { m_lines << line; });
    QWidget window;
    window.setObjectName(QStringLiteral("FResumenOperacionalVentas"));
    BandReport rep(&window);
    rep.setObjectName(QStringLiteral("rep1"));
    rep.setDataSet(m_qrydatos.get());
    rep.detail().setHeight(5);
    rep.detail().addField(QStringLiteral("nombre"), {0, 0, 60, 5});
    // The "#,0.00" format renders 1500.5 as "1,500.50", which is what the PDF check looks for.
    rep.detail().addField(QStringLiteral("monto"), {60, 0, 40, 5}, QStringLiteral("#,0.00"));
    bool previewCreated = false;
    rep.setPreviewFormCreate([&](BandReport &) { previewCreated = true; });
    imprimir(rep);
    // In batch mode the PDF is named after the report's window, FResumenOperacionalVentas, not
    // after the report's own objectName, and no preview is created.
    const QString path = rbi::paths::documentsFolder() + QStringLiteral("FResumenOperacionalVentas.pdf");
    QCOMPARE(batchPdfPath(rep), path);
    QCOMPARE(m_lines, QStringList{QStringLiteral("archivo: ") + QDir::toNativeSeparators(path)});
    QVERIFY(!previewCreated);
    QVERIFY(!rep.previewWindow());
    const QString text = pdfText(path);
    QVERIFY2(text.contains(QStringLiteral("Cliente Alfa")) && text.contains(QStringLiteral("1,500.50")),
             qPrintable(text));

    // A report that fails leaves the PDF of the previous run.
    rep.detail().addField(QStringLiteral("no_existe"), {100, 0, 20, 5});
    // The added field no_existe makes the run throw; the earlier PDF survives and no second line
    // is announced.
    QVERIFY_THROWS_EXCEPTION(rbi::Error, imprimir(rep));
    QVERIFY(pdfText(path).contains(QStringLiteral("Cliente Alfa")));
    QCOMPARE(m_lines.size(), 1);

    // A report window inside the main window's MDI area names its own PDF.
    QMainWindow mainWindow;
    mainWindow.setObjectName(QStringLiteral("FMenuPrincipal"));
    // The MDI area is owned by mainWindow, the sub-window takes child, and inner belongs to child.
    auto *area = new QMdiArea(&mainWindow);
    mainWindow.setCentralWidget(area);
    auto *child = new QWidget;
    child->setObjectName(QStringLiteral("FRepTransaccionesCxC"));
    area->addSubWindow(child);
    auto *inner = new QWidget(child);
    // mdiReport is declared after mainWindow, so it is destroyed first and leaves inner before the
    // widget tree is torn down.
    BandReport mdiReport(inner);
    mdiReport.setObjectName(QStringLiteral("ppReport1"));
    // Inside an MDI area the name comes from the sub-window's widget, FRepTransaccionesCxC, rather
    // than from the main window or from ppReport1.
    QCOMPARE(batchPdfPath(mdiReport), rbi::paths::documentsFolder() + QStringLiteral("FRepTransaccionesCxC.pdf"));
}

QTEST_MAIN(TestOutputServices)
#include "tst_outputservices.moc"
