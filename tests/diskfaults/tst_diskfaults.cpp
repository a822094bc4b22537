// A written file is whole or the run fails, whatever the disk does.
//
// Every registered report window, in each of its output kinds, is run once
// in the automation mode to count the file operations it makes (creations,
// writes, the final flush, syncs, closes, renames: data::FileFaults), then
// once more per operation with that one operation failing as a full disk,
// a broken disk or a refused permission would make it fail (ENOSPC, EIO,
// EACCES in turn). The output kinds are the distinct sets of files the
// window writes as each of its option groups and check boxes is changed in
// turn. Every such run ends with exit status 1 and exactly one
// Spanish message, announces no file, leaves the earlier file byte for byte
// as it was and leaves no temporary file behind. The windows and their
// output kinds come from the registry and the windows' option groups, so a
// new window is covered as soon as it is registered. A run with thousands of
// operations is sampled: the first ones, some between and always the last.
//
// Beside it: the file mechanism itself (every operation, a target held open
// by another program, the system errors' texts by code).

#include "app/cargademo.h"
#include "testutil/testutil.h"

#include "app/automation.h"
#include "app/descubrimiento.h"
#include "app/menuprincipal.h"
#include "app/password.h"
#include "app/useleccionarcompania.h"
#include "app/ventanashijas.h"
#include "app/windowregistry.h"
#include "common/datamodulo.h"
#include "common/report/reportwindow.h"
#include "common/session.h"
#include "common/ui/radiogroup.h"
#include "data/atomicfile.h"
#include "data/error.h"
#include "data/fileio.h"
#include "data/scratchfile.h"
#include "data/systemerrors.h"
#include "demo/demodatabase.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <cerrno>
#include <memory>

using namespace rbi;

namespace {

struct Run {
    int code = -1;
    QStringList lines; // standard output
    QStringList usage; // standard error
    QStringList files() const
    {
        QStringList out;
        for (const QString &l : lines)
            if (l.startsWith(QLatin1String("archivo: ")))
                out << QFileInfo(l.mid(9)).fileName();
        out.sort();
        return out;
    }
    QStringList messages() const
    {
        QStringList out;
        for (const QString &l : lines)
            if (l.startsWith(QLatin1String("mensaje: ")) || l.startsWith(QLatin1String("error: ")))
                out << l;
        return out;
    }
    QString all() const
    {
        return QStringLiteral("exit %1\n%2\n%3").arg(code).arg(lines.join(u'\n'), usage.join(u'\n'));
    }
};

// One output kind of a window: the steps that make it.
struct OutputKind {
    QString menuItem;
    QStringList steps;
    QStringList files;
};

// The errors the n-th failing operation gets, in turn, and what their
// message says.
struct Fault {
    int code;
    const char *says;
};
const Fault kFaults[] = {
    {ENOSPC, "No hay espacio en el disco"}, {EIO, "error de lectura o escritura"}, {EACCES, "no tiene permiso"}};

// Which of count operations are made to fail: all of a short run; of a long
// one the first few, some evenly between and always the last ones.
QList<int> sampled(int count)
{
    constexpr int kAll = 24;
    if (count <= kAll) {
        QList<int> all;
        for (int n = 1; n <= count; ++n)
            all << n;
        return all;
    }
    QList<int> chosen{1, 2, 3};
    for (int i = 1; i <= 8; ++i)
        chosen << 3 + i * (count - 12) / 9;
    for (int n = count - 8; n <= count; ++n)
        chosen << n;
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    return chosen;
}

// The main window, shown, with ADMIN logged in (the data module must exist).
std::unique_ptr<TFMenuPrincipal> entrar()
{
    auto principal = std::make_unique<TFMenuPrincipal>();
    TFMenuPrincipal::Ejecutores ejecutores;
    ejecutores.login = [](TFPassWord &dlg) {
        dlg.userName()->setText(QStringLiteral("ADMIN"));
        dlg.UserNameExit();
        dlg.password()->setText(QStringLiteral("ADMIN"));
        guarded([&] { dlg.btnOKClick(); });
        return dlg.result();
    };
    ejecutores.seleccion = [](TFSeleccionarCompania &s) {
        guarded([&] { s.btnAceptarClick(); });
        return s.result();
    };
    principal->setEjecutores(ejecutores);
    principal->show();
    principal->FormCreate();
    return principal;
}

QMap<QString, QByteArray> contents(const QString &folder)
{
    QMap<QString, QByteArray> out;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            out.insert(name, f.readAll());
    }
    return out;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestDiskFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    // The mechanism.
    void everyOperationFails_data();
    void everyOperationFails();
    void lastBufferedPieceIsChecked();
    void targetHeldOpen();
    void scratchFileFailuresSurface();

    // Every window.
    void everyWindow_data();
    void everyWindow();
    void heldOpenReportKeptBeside();

private:
    Run run(const QStringList &steps);
    QString documents() const { return m_base->path(QStringLiteral("documentos")); }

    std::unique_ptr<test::TempBase> m_base;
    QTemporaryDir m_temp; // the temporary folder of the runs
    QByteArray m_previousTmp;
    QList<OutputKind> m_kinds;
    QElapsedTimer m_clock;
    int m_runs = 0;
};

void TestDiskFaults::initTestCase()
{
    m_clock.start();
    m_previousTmp = qgetenv("TMPDIR");
    QVERIFY(m_temp.isValid());
    qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    m_base = std::make_unique<test::TempBase>();
    QVERIFY(m_base->isValid());
    QCOMPARE(rbi::crearDemo({QStringLiteral("--invoice-lines"), QStringLiteral("200")}), 0);

    // The option groups of every report window, as a logged-in user sees them.
    registerAllWindows();
    QMap<QString, QList<QStringList>> variants; // window -> the steps of each variant
    QMap<QString, QString> buttons;
    {
        RecordingMessageSink avisos;
        setMessageSink(&avisos);
        TFDataModulo modulo(false);
        modulo.DataModuleCreate();
        std::unique_ptr<TFMenuPrincipal> principal = entrar();
        QVERIFY2(!session().CompaniaActual.isEmpty(), qPrintable(avisos.texts().join(u'\n')));
        for (const WindowKind &kind : WindowRegistry::all()) {
            if (!kind.report)
                continue;
            QPointer<QWidget> ventana = AbrirVentana(kind.menuItem);
            QCoreApplication::processEvents();
            auto *informe = qobject_cast<report::ReportWindow *>(ventana.data());
            QVERIFY2(informe, qPrintable(kind.menuItem));
            buttons[kind.menuItem] = informe->btnImprimir->objectName();
            QList<QStringList> &list = variants[kind.menuItem];
            // Values that make the window write something on the demo: every
            // date range wide open, a year and a month the demo has sales in.
            QStringList values;
            const QJsonArray inputs = describirVentana(ventana, kind).value(QStringLiteral("parametros")).toArray();
            for (const auto &v : inputs) {
                const QJsonObject input = v.toObject();
                const QString type = input.value(QStringLiteral("tipo")).toString();
                QString value;
                if (type == QLatin1String("rango de fechas"))
                    value = input.value(QStringLiteral("extremo")).toString() == QLatin1String("desde")
                        ? QStringLiteral("01/01/2020")
                        : QStringLiteral("31/12/2030");
                else if (type == QLatin1String("fecha") && input.value(QStringLiteral("requerido")).toBool())
                    value = QStringLiteral("31/12/2030");
                else if (type == QLatin1String("año"))
                    value = QStringLiteral("2025");
                else if (type == QLatin1String("mes"))
                    value = QStringLiteral("Junio");
                if (!value.isEmpty())
                    values << QStringLiteral("--set")
                           << input.value(QStringLiteral("nombre")).toString() + u'=' + value;
            }
            list << values;
            for (ui::RadioGroup *rg : informe->findChildren<ui::RadioGroup *>()) {
                if (rg->objectName().isEmpty() || !rg->isEnabled())
                    continue;
                for (int i = 0; i < rg->count(); ++i)
                    if (i != rg->itemIndex() && rg->button(i)->isEnabled())
                        list << values
                                + QStringList{QStringLiteral("--set"), rg->objectName() + u'=' + QString::number(i)};
            }
            // A check box may choose the output too (a PDF instead of a workbook).
            for (QCheckBox *box : informe->findChildren<QCheckBox *>())
                if (!box->objectName().isEmpty() && box->isEnabled())
                    list << values
                            + QStringList{QStringLiteral("--set"),
                                          box->objectName()
                                              + (box->isChecked() ? QStringLiteral("=N") : QStringLiteral("=S"))};
            if (ventana)
                ventana->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        principal->hide();
        setMessageSink(nullptr);
    }

    // Each variant run once: the distinct sets of files written are the
    // window's output kinds.
    for (auto it = variants.cbegin(); it != variants.cend(); ++it) {
        QSet<QString> seen;
        for (const QStringList &variant : it.value()) {
            const QStringList steps = QStringList{QStringLiteral("--open"), it.key()} + variant
                + QStringList{QStringLiteral("--click"), buttons.value(it.key())};
            const Run r = run(steps);
            const QStringList files = r.files();
            if (r.code != 0 || files.isEmpty())
                continue; // nothing written with these values (no rows in the demo)
            const QString key = files.join(u'|');
            if (seen.contains(key))
                continue;
            seen.insert(key);
            m_kinds << OutputKind{it.key(), steps, files};
        }
    }
    QStringList silent;
    for (auto it = variants.cbegin(); it != variants.cend(); ++it)
        if (std::none_of(m_kinds.cbegin(), m_kinds.cend(), [&](const OutputKind &k) { return k.menuItem == it.key(); }))
            silent << it.key();
    QVERIFY2(silent.isEmpty(), qPrintable(QStringLiteral("windows that wrote nothing: ") + silent.join(u' ')));
}

void TestDiskFaults::cleanupTestCase()
{
    data::FileFaults::stop();
    setSalidaAutomatizacion({});
    m_base.reset();
    if (m_previousTmp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_previousTmp);
    qInfo().noquote() << QStringLiteral("%1 output kinds, %2 runs, %3 s")
                             .arg(m_kinds.size())
                             .arg(m_runs)
                             .arg(m_clock.elapsed() / 1000.0);
}

void TestDiskFaults::cleanup()
{
    data::FileFaults::stop();
    data::FileFaults::setBusyWaitMs(2000);
}

Run TestDiskFaults::run(const QStringList &steps)
{
    Run r;
    setSalidaAutomatizacion([&r](const QString &line, bool err) { (err ? r.usage : r.lines) << line; });
    r.code = ejecutarAutomatizacion(QStringList{QStringLiteral("--batch"), QStringLiteral("--user"),
                                                QStringLiteral("ADMIN"), QStringLiteral("--password"),
                                                QStringLiteral("ADMIN")}
                                    + steps);
    setSalidaAutomatizacion({});
    ++m_runs;
    return r;
}

// --- the mechanism -------------------------------------------------------------

void TestDiskFaults::everyOperationFails_data()
{
    QTest::addColumn<int>("failAt");
    QTest::addColumn<int>("code");
    // create, write (one whole piece), flush (the rest), sync, close, rename
    for (int n = 1; n <= 6; ++n)
        for (const Fault &f : kFaults)
            QTest::addRow("operation %d, errno %d", n, f.code) << n << f.code;
}

void TestDiskFaults::everyOperationFails()
{
    QFETCH(int, failAt);
    QFETCH(int, code);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("informe.xlsx"));
    writeFile(path, "el informe anterior");
    const QByteArray nuevo(100 * 1024, 'x');

    data::FileFaults::start(0);
    {
        data::AtomicFile f(path);
        f.write(nuevo);
        QCOMPARE(f.commit(), path);
    }
    const QList<data::FileOperation> ops = data::FileFaults::operations();
    QCOMPARE(ops,
             (QList<data::FileOperation>{data::FileOperation::Create, data::FileOperation::Write,
                                         data::FileOperation::Flush, data::FileOperation::Sync,
                                         data::FileOperation::Close, data::FileOperation::Rename}));
    QCOMPARE(readFile(path), nuevo);
    writeFile(path, "el informe anterior");

    data::FileFaults::start(failAt, code);
    try {
        data::AtomicFile f(path);
        f.write(QByteArray(100 * 1024, 'y'));
        f.commit();
        QFAIL("the failure was not raised");
    } catch (const Error &e) {
        const QString &m = e.message();
        for (const Fault &fault : kFaults)
            if (fault.code == code)
                QVERIFY2(m.contains(QString::fromUtf8(fault.says)), qPrintable(m));
        QVERIFY2(m.contains(QStringLiteral("\"informe.xlsx\"")), qPrintable(m));
        QVERIFY2(m.contains(QDir::toNativeSeparators(dir.path())), qPrintable(m));
        QVERIFY2(m.endsWith(QStringLiteral("El archivo anterior quedó como estaba.")), qPrintable(m));
    }
    QCOMPARE(readFile(path), QByteArray("el informe anterior"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("informe.xlsx")});
}

void TestDiskFaults::lastBufferedPieceIsChecked()
{
    // A small file is all in the last piece: its failure is the one a save
    // file let through, and the rename then went ahead.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("resumen.pdf"));
    writeFile(path, "anterior");
    data::FileFaults::start(2, ENOSPC); // create, then the flush fails
    try {
        data::AtomicFile f(path);
        QIODevice *device = f.device();
        QCOMPARE(device->write("%PDF-1.4 corto"), qint64(14));
        f.commit();
        QFAIL("the failure was not raised");
    } catch (const Error &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("No hay espacio en el disco para escribir \"resumen.pdf\" en ")),
                 qPrintable(e.message()));
    }
    QCOMPARE(data::FileFaults::operations(),
             (QList<data::FileOperation>{data::FileOperation::Create, data::FileOperation::Flush}));
    QCOMPARE(readFile(path), QByteArray("anterior"));

    // A file that did not exist is not left behind either, and says so.
    const QString nuevo = dir.filePath(QStringLiteral("nuevo.pdf"));
    data::FileFaults::start(2, EIO);
    QVERIFY_THROWS_EXCEPTION(Error, [&] {
        data::AtomicFile f(nuevo);
        f.write("x", 1);
        f.commit();
    }());
    QVERIFY(!QFileInfo::exists(nuevo));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("resumen.pdf")});
}

void TestDiskFaults::targetHeldOpen()
{
    test::MessageCapture messages;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Reporte de stock.xlsx"));
    writeFile(path, "abierto en Excel");
    writeFile(dir.filePath(QStringLiteral("Reporte de stock (2).xlsx")), "otro");
    data::FileFaults::setBusyWaitMs(300);

    // Held open for a moment: replaced once it is free.
    data::FileFaults::setTargetBusy(path, 2);
    {
        data::AtomicFile f(path);
        f.write("primero", 7);
        QCOMPARE(f.commit(), path);
    }
    QCOMPARE(readFile(path), QByteArray("primero"));
    QVERIFY(messages.sink.texts().isEmpty());

    // Held open all the time: kept beside it under a free name, and said.
    data::FileFaults::setTargetBusy(path, -1);
    data::AtomicFile f(path);
    f.write("segundo", 7);
    const QString other = dir.filePath(QStringLiteral("Reporte de stock (3).xlsx"));
    QCOMPARE(f.commit(), other);
    QCOMPARE(readFile(path), QByteArray("primero"));
    QCOMPARE(readFile(other), QByteArray("segundo"));
    QCOMPARE(messages.sink.messages().size(), 1);
    QVERIFY2(messages.sink.messages().constFirst().contains(
                 QStringLiteral("\"Reporte de stock.xlsx\" está abierto en otro programa")),
             qPrintable(messages.sink.messages().constFirst()));
    QVERIFY(messages.sink.messages().constFirst().contains(QStringLiteral("\"Reporte de stock (3).xlsx\"")));
}

void TestDiskFaults::scratchFileFailuresSurface()
{
    // A temporary file read back shorter than it was written would make a
    // truncated report: every failure of its writes is raised.
    for (int failAt = 1; failAt <= 3; ++failAt) {
        data::FileFaults::start(failAt, ENOSPC);
        try {
            data::ScratchFile f(QStringLiteral("el archivo temporal de prueba"));
            const QByteArray piece(48 * 1024, 'p');
            f.append(piece.constData(), piece.size()); // kept back
            f.append(piece.constData(), piece.size()); // the first piece written
            f.append(piece.constData(), piece.size());
            QByteArray back(piece.size(), Qt::Uninitialized);
            f.readAt(2 * piece.size(), back.data(), back.size()); // what was kept back, written first
            QFAIL(qPrintable(QStringLiteral("operation %1 did not fail").arg(failAt)));
        } catch (const Error &e) {
            QVERIFY2(e.message().startsWith(
                         QStringLiteral("No hay espacio en el disco para escribir el archivo temporal de prueba en ")),
                     qPrintable(e.message()));
        }
        QCOMPARE(QDir(m_temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// --- every window ------------------------------------------------------------

void TestDiskFaults::everyWindow_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < m_kinds.size(); ++i)
        QTest::addRow("%s %s", qPrintable(m_kinds.at(i).menuItem), qPrintable(m_kinds.at(i).files.join(u','))) << i;
}

void TestDiskFaults::everyWindow()
{
    QFETCH(int, index);
    const OutputKind &kind = m_kinds.at(index);

    // A run without faults, counting: the earlier file of every later run.
    data::FileFaults::start(0);
    const Run counted = run(kind.steps);
    const QList<data::FileOperation> ops = data::FileFaults::operations();
    data::FileFaults::stop();
    QVERIFY2(counted.code == 0 && counted.files() == kind.files, qPrintable(counted.all()));
    QVERIFY(!ops.isEmpty());
    QCOMPARE(ops.constLast(), data::FileOperation::Rename);
    const QMap<QString, QByteArray> earlier = contents(documents());

    int k = 0;
    for (const int n : sampled(int(ops.size()))) {
        const Fault &fault = kFaults[k++ % 3];
        data::FileFaults::start(n, fault.code);
        const Run r = run(kind.steps);
        data::FileFaults::stop();
        const QString what = QStringLiteral("%1 (%2 of %3) failing with errno %4:\n%5")
                                 .arg(data::fileOperationName(ops.at(n - 1)))
                                 .arg(n)
                                 .arg(ops.size())
                                 .arg(fault.code)
                                 .arg(r.all());
        QVERIFY2(r.code == 1, qPrintable(what));
        QVERIFY2(r.files().isEmpty(), qPrintable(what));
        const QStringList said = r.messages();
        QVERIFY2(said.size() == 1 && said.constFirst().startsWith(QLatin1String("error: ")), qPrintable(what));
        QVERIFY2(said.constFirst().contains(QString::fromUtf8(fault.says)), qPrintable(what));
        QVERIFY2(contents(documents()) == earlier, qPrintable(QStringLiteral("the earlier files changed: ") + what));
        QVERIFY2(QDir(m_temp.path()).entryList(QDir::Files | QDir::Hidden).isEmpty(),
                 qPrintable(QStringLiteral("a temporary file was left: ") + what));
    }
}

void TestDiskFaults::heldOpenReportKeptBeside()
{
    // The first output kind of the first window, its file held open by
    // another program for longer than the run waits.
    QVERIFY(!m_kinds.isEmpty());
    const OutputKind &kind = m_kinds.constFirst();
    const QString held = QDir(documents()).filePath(kind.files.constFirst());
    const QString beside = QFileInfo(held).absoluteDir().filePath(QFileInfo(held).completeBaseName()
                                                                  + QStringLiteral(" (2).") + QFileInfo(held).suffix());
    QFile::remove(beside);
    writeFile(held, "abierto en Excel");
    data::FileFaults::setBusyWaitMs(200);
    data::FileFaults::setTargetBusy(held, -1);
    const Run r = run(kind.steps);
    QVERIFY2(r.code == 0, qPrintable(r.all()));
    QVERIFY2(r.lines.contains(QStringLiteral("archivo: ") + QDir::toNativeSeparators(beside)), qPrintable(r.all()));
    QVERIFY2(r.messages().size() == 1 && r.messages().constFirst().contains(QStringLiteral("abierto en otro programa")),
             qPrintable(r.all()));
    QCOMPARE(readFile(held), QByteArray("abierto en Excel"));
    QVERIFY(QFileInfo(beside).size() > 0);
    QFile::remove(beside);
}

QTEST_MAIN(TestDiskFaults)
#include "tst_diskfaults.moc"
