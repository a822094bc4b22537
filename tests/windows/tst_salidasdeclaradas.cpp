// Every file a report window declares is the file its run writes: each
// declared output, chosen by its own --set steps in the automation mode on
// the demo, writes exactly that file (".xls" names as ".xlsx", a band report
// as the window's PDF). The steps are what --list, --describe and the
// benchmark tell a scheduler, so a declaration whose steps choose another
// file, or a run that names its file by hand, fails here.

#include "testutil/testutil.h"

#include "app/windowregistry.h"

#include <QDate>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

using namespace rbi;

class TestSalidasDeclaradas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyDeclaredOutputIsWhatItsRunWrites_data();
    void everyDeclaredOutputIsWhatItsRunWrites();

private:
    QString ejecutar(const QStringList &args, int *codigo = nullptr);
    std::unique_ptr<test::TempBase> m_base;
};

QString TestSalidasDeclaradas::ejecutar(const QStringList &args, int *codigo)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DUVUVOD_HOME"), m_base->path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(test::programPath(), args);
    if (!p.waitForFinished(300000))
        p.kill();
    p.waitForFinished();
    if (codigo)
        *codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    // The answer alone (what is said on the way goes to the error output).
    return test::programText(p.readAllStandardOutput());
}

void TestSalidasDeclaradas::initTestCase()
{
    m_base = std::make_unique<test::TempBase>();
    QVERIFY(m_base->isValid());
    int codigo = -1;
    const QString salida = ejecutar(
        {QStringLiteral("--make-demo"), QStringLiteral("--invoice-lines"), QStringLiteral("300")}, &codigo);
    QVERIFY2(codigo == 0, qPrintable(salida));
    registerAllWindows();
}

void TestSalidasDeclaradas::everyDeclaredOutputIsWhatItsRunWrites_data()
{
    QTest::addColumn<QString>("menuItem");
    for (const WindowKind &k : WindowRegistry::all())
        if (k.report)
            QTest::newRow(qPrintable(k.menuItem)) << k.menuItem;
}

void TestSalidasDeclaradas::everyDeclaredOutputIsWhatItsRunWrites()
{
    QFETCH(QString, menuItem);
    const WindowKind *kind = WindowRegistry::find(menuItem);
    QVERIFY(kind && !kind->outputs.isEmpty());
    const QStringList usuario{QStringLiteral("--user"), QStringLiteral("ADMIN"), QStringLiteral("--password"),
                              QStringLiteral("ADMIN")};

    // Values that make the window write on the demo: every date range wide
    // open, last year, January, today for a required date.
    const QJsonObject descripcion = QJsonDocument::fromJson(ejecutar(QStringList{QStringLiteral("--describe"), menuItem,
                                                                                 QStringLiteral("--json")}
                                                                     + usuario)
                                                                .toUtf8())
                                        .object();
    QStringList valores;
    QString boton;
    for (const QJsonValue v : descripcion.value(QStringLiteral("parametros")).toArray()) {
        const QJsonObject p = v.toObject();
        const QString tipo = p.value(QStringLiteral("tipo")).toString();
        QString valor;
        if (tipo == QLatin1String("rango de fechas"))
            valor = p.value(QStringLiteral("extremo")).toString() == QLatin1String("desde")
                ? QStringLiteral("01/01/2000")
                : QStringLiteral("31/12/2099");
        else if (tipo == QLatin1String("año"))
            valor = QString::number(QDate::currentDate().year() - 1);
        else if (tipo == QLatin1String("mes"))
            valor = QStringLiteral("Enero");
        else if (tipo == QLatin1String("fecha") && p.value(QStringLiteral("requerido")).toBool())
            valor = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        if (!valor.isEmpty())
            valores << QStringLiteral("--set") << p.value(QStringLiteral("nombre")).toString() + u'=' + valor;
    }
    for (const QJsonValue v : descripcion.value(QStringLiteral("botones")).toArray())
        if (v.toObject().value(QStringLiteral("salida")).toBool())
            boton = v.toObject().value(QStringLiteral("nombre")).toString();
    QVERIFY2(!boton.isEmpty(), qPrintable(menuItem));

    // One process, one --open group per declared output, each written once.
    QStringList args{QStringLiteral("--batch")};
    args << usuario << QStringLiteral("--documents") << m_base->path(QStringLiteral("salidas"));
    QStringList esperados;
    for (const ui::WindowOutput &o : kind->outputs) {
        args << QStringLiteral("--open") << menuItem << valores;
        for (const QString &paso : o.settings)
            args << QStringLiteral("--set") << paso;
        args << QStringLiteral("--click") << boton;
        QString archivo = o.band() ? kind->objectName + QStringLiteral(".pdf") : o.fileName;
        if (archivo.endsWith(QLatin1String(".xls")))
            archivo += u'x';
        esperados << archivo;
    }
    int codigo = -1;
    const QString salida = ejecutar(args, &codigo);
    QVERIFY2(codigo == 0, qPrintable(salida));
    QStringList escritos;
    static const QRegularExpression linea(QStringLiteral("(?m)^archivo: (.*)$"));
    for (auto it = linea.globalMatch(salida); it.hasNext();)
        escritos << QFileInfo(it.next().captured(1).trimmed()).fileName();
    QCOMPARE(escritos, esperados);
}

QTEST_MAIN(TestSalidasDeclaradas)
#include "tst_salidasdeclaradas.moc"
