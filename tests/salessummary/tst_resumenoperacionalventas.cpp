// The sales operational summary window driven through its widgets on small
// suite databases: the figures of each sale kind and the general totals (read
// back from the printed PDF), the statements sent, the parameter checks, and
// a whole run of the program in automation mode on a demo database.

#include "app/cargademo.h"
#include "login/suiteprueba.h"
#include "testutil/testutil.h"

#include "common/ui/checklistbox.h"
#include "common/ui/fieldhooks.h"
#include "data/paths.h"
#include "demo/demodatabase.h"
#include "output/band/bandreport.h"
#include "output/outputservices.h"
#include "reports/sales/uresumenoperacionalventas.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using namespace rbi;

namespace {

// Company 01 "Comercial Uno": locations 01 and 02 in division D1, 03 in D2
// (the user U1 may use these three) and 04 in D2 (not the user's). Session
// location 01, so 01 and 02 start checked. Salespeople V1 and O'B.
// Document kinds: FC cash invoice, FR credit invoice (also the reference of
// refunded initials), DC/DR returns, RI income receipt, NC cash-balance
// credit note.
const char *const kMaestros
    = "insert into companias (cia_codigo, cia_descripcion, mon_codigo) values ('01','Comercial Uno','DOP');\n"
      "insert into divisiones values ('01','D1','Norte'),('01','D2','Sur');\n"
      "insert into localidades (cia_codigo, loc_codigo, loc_descripcion, div_codigo) values"
      " ('01','01','Santiago','D1'),('01','02','Moca','D1'),('01','03','Bani','D2'),('01','04','Azua','D2');\n"
      "insert into usuarios_localidades values ('01','U1','01'),('01','U1','02'),('01','U1','03');\n"
      "insert into vendedores (cia_codigo, ven_codigo, ven_nombre) values ('01','V1','Juan Ventas'),"
      " ('01','O''B','Otro Vendedor');\n"
      "insert into tipos_documentos (cia_codigo, tdo_codigo, tdo_descripcion, tdo_tipo, tdo_debito_credito,"
      " tdo_afecta_cxc, tdo_ind_cuadre_caja) values"
      " ('01','FC','Factura Contado','FT','D','N','N'), ('01','FR','Factura Credito','FT','C','S','N'),"
      " ('01','DC','Devolucion Contado','DV','C','N','N'), ('01','DR','Devolucion Credito','DV','C','S','N'),"
      " ('01','RI','Recibo de Ingreso','RI','C','N','N'), ('01','NC','Nota de Credito','NC','C','N','S');\n";

// An invoice of March 2026 (day d) with its financing.
QString factura(const char *loc, const char *tdo, int codigo, int dia, const char *ven, double neto, double costo,
                int cuotas = 0, double inicial = 0, double anticipo = 0, const char *estado = "A")
{
    // Builds two statements: the invoice and its breakdown row with the same key. Each
    // multi-argument arg() fills the lowest placeholders still left, so the chain's order must
    // follow %1..%11. The day is padded to two digits, so dia 5 gives julianday('2026-03-05').
    // Quotes in the salesperson are doubled, so "O'B" is written as 'O''B'. The estado default "A"
    // gives a counted invoice, and "R" gives the voided one of mesCompleto.
    return QStringLiteral("insert into facturas (cia_codigo, loc_codigo, tdo_codigo, fac_codigo, fac_fecha,"
                          " clt_codigo, ven_codigo, fac_estado, fac_neto, fac_costo) values"
                          " ('01','%1','%2',%3,julianday('2026-03-%4'),'C1','%5','%6',%7,%8);\n"
                          "insert into facturas_desglose (cia_codigo, loc_codigo, tdo_codigo, fac_codigo,"
                          " fac_cuotas, fac_inicial, fac_anticipo) values ('01','%1','%2',%3,%9,%10,%11);\n")
        .arg(QLatin1String(loc), QLatin1String(tdo))
        .arg(codigo)
        .arg(dia, 2, 10, QLatin1Char('0'))
        .arg(QString::fromLatin1(ven).replace(QLatin1Char('\''), QStringLiteral("''")), QLatin1String(estado))
        .arg(neto)
        .arg(costo)
        .arg(cuotas)
        .arg(inicial)
        .arg(anticipo);
}

// A sales return dated 2026-03-20 that always references cash invoice FC 1. The estado "P" gives
// the pending return that must not count.
QString devolucion(const char *loc, const char *tdo, int codigo, const char *ven, double neto, double costo,
                   const char *estado = "A")
{
    // Same placeholder order as factura: location and kind first, then the code, then salesperson
    // and state, then net and cost.
    return QStringLiteral("insert into devoluciones_ventas (cia_codigo, loc_codigo, tdo_codigo, dev_codigo,"
                          " dev_fecha, clt_codigo, ven_codigo, tdo_codigo_referencia, fac_codigo_referencia,"
                          " dev_estado, dev_neto, dev_costo) values"
                          " ('01','%1','%2',%3,julianday('2026-03-20'),'C1','%4','FC',1,'%5',%6,%7);\n")
        .arg(QLatin1String(loc), QLatin1String(tdo))
        .arg(codigo)
        .arg(QString::fromLatin1(ven).replace(QLatin1Char('\''), QStringLiteral("''")), QLatin1String(estado))
        .arg(neto)
        .arg(costo);
}

// A receivables document (receipt or credit note) of March 2026.
QString documento(const char *loc, const char *tdo, int codigo, double monto)
{
    // The date is fixed at 2026-03-15, inside every range the tests print. The currency is DOP and
    // the state is 'A', so the row always qualifies as active.
    return QStringLiteral("insert into transacciones_cxc (cia_codigo, loc_codigo, tdo_codigo, cxc_codigo,"
                          " cxc_fecha, clt_codigo, mon_codigo, cxc_monto_original, cxc_estado) values"
                          " ('01','%1','%2',%3,julianday('2026-03-15'),'C1','DOP',%4,'A');\n")
        .arg(QLatin1String(loc), QLatin1String(tdo))
        .arg(codigo)
        .arg(monto);
}

// A credit note's application to a credit invoice.
QString aplicacion(const char *loc, int nota, double monto)
{
    // Always item 1, and always applied to credit invoice FR 3. In mesCompleto that invoice is
    // location 01's 2000.00 credit sale, so the note of 25 becomes the refunded initials.
    return QStringLiteral("insert into transacciones_cxc_detalle (cia_codigo, loc_codigo, tdo_codigo, cxc_codigo,"
                          " dcc_item, tdo_codigo_referencia, cxc_codigo_referencia, dcc_monto) values"
                          " ('01','%1','NC',%2,1,'FR',3,%3);\n")
        .arg(QLatin1String(loc))
        .arg(nota)
        .arg(monto);
}

// The usual month: cash and credit sales and returns in the user's
// locations, plus what must never count (a voided invoice, an April invoice,
// a pending return) and sales of location 04, not the user's.
QString mesCompleto()
{
    // For the user's locations 01 and 02 this gives cash 1000/600 (FC 1) and credit 2000+1000 =
    // 3000 over 1200+700 = 1900. Initials are 200 plus 100 plus anticipo 50, which is 350, and
    // notes are 12+6 = 18. The April invoice is inserted directly, with no breakdown row and no
    // state column. Location 03 adds cash 500/300 for O'B and a 40.00 receipt. Location 04 adds
    // cash 400/100.
    return factura("01", "FC", 1, 5, "V1", 1000, 600) + factura("03", "FC", 2, 6, "O'B", 500, 300)
        + factura("01", "FR", 3, 7, "V1", 2000, 1200, 12, 200, 0)
        + factura("02", "FR", 4, 8, "O'B", 1000, 700, 6, 100, 50) + factura("04", "FC", 5, 9, "V1", 400, 100)
        + factura("01", "FC", 6, 10, "V1", 9999, 1, 0, 0, 0, "R")
        + QStringLiteral(
               "insert into facturas (cia_codigo, loc_codigo, tdo_codigo, fac_codigo, fac_fecha, clt_codigo,"
               " ven_codigo, fac_neto, fac_costo) values ('01','01','FC',7,julianday('2026-04-01'),'C1','V1',8888,1);\n")
        + devolucion("01", "DC", 1, "V1", 100, 60) + devolucion("02", "DR", 2, "O'B", 200, 150)
        + devolucion("01", "DC", 3, "V1", 777, 1, "P") + documento("01", "RI", 1, 300) + documento("03", "RI", 2, 40)
        + documento("01", "NC", 3, 25) + aplicacion("01", 3, 25);
}

// Runs pdftotext with -layout, which keeps columns on one line, writing to standard output ("-").
// It waits up to 30 s.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // On a timeout or a non-zero exit it returns a marker that matches no expected line, so the
    // calling checks fail and the marker appears in their message.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return rbi::test::programText(p.readAllStandardOutput());
}

// The printed lines with their runs of blanks collapsed to one ("( 40.00%)"
// read as "(40.00%)": the gap before a right-aligned percentage varies).
QStringList lineas(const QString &text)
{
    QStringList out;
    for (const QString &l : text.split(QLatin1Char('\n'))) {
        // simplified() trims the line and turns each run of whitespace into one blank. Only then
        // can "( " be replaced, because before that the gap could be several blanks.
        const QString s = l.simplified().replace(QStringLiteral("( "), QStringLiteral("("));
        // Blank lines are dropped, so the list holds only printed text. figures() searches it line
        // by line.
        if (!s.isEmpty())
            out << s;
    }
    return out;
}

// The window of one run: a suite database with the rows given, session
// company 01, user U1 at location 01, PDF output instead of the preview.
struct Corrida {
    // The suite database is created first from the master rows plus the given rows. Only then are
    // the session fields set and the window built, because creation() checks the window's location
    // list and its checks right after construction.
    explicit Corrida(const QString &filas)
        : suite(QString::fromLatin1(kMaestros) + filas)
    {
        session().CompaniaActual = QStringLiteral("01");
        session().UsuarioActual = QStringLiteral("U1");
        session().LocalidadActual = QStringLiteral("01");
        session().VerificarAcceso = false;
        // Batch mode sends output to a PDF instead of the preview. Each announced line is stored
        // in anunciados, and figures() expects exactly one per print.
        output::setBatchMode(true, [this](const QString &line) { anunciados << line; });
        ventana = std::make_unique<TFResumenOperacionalVentas>();
    }
    // The window is destroyed while batch mode is still on. Batch mode is then turned off, which
    // drops the callback that captures this before anunciados is destroyed.
    ~Corrida()
    {
        ventana.reset();
        output::setBatchMode(false);
    }

    // Looks the edit up by its object name inside the window.
    QLineEdit *campo(const char *name) const { return ventana->findChild<QLineEdit *>(QString::fromLatin1(name)); }
    ui::CheckListBox *localidades() const
    {
        return ventana->findChild<ui::CheckListBox *>(QStringLiteral("chklstlocalidad"));
    }
    // An empty list leaves nothing checked. The "no location checked" row shows that every
    // location, including 04, is then counted.
    void marcar(const QStringList &codigos) const { localidades()->setCheckedCodes(codigos); }
    // setText alone does not run the field's exit logic. runOnExit simulates leaving the field,
    // which fills editvendedor with the name, or clears it for a blank or unknown code, as
    // creation() shows.
    void vendedor(const QString &codigo) const
    {
        campo("editven_codigo")->setText(codigo);
        ui::runOnExit(campo("editven_codigo"));
    }
    // Types the March 2026 range and presses "Imprimir"; the PDF's lines.
    QStringList imprimir(const QString &inicio = QStringLiteral("01/03/2026"),
                         const QString &fin = QStringLiteral("31/03/2026"))
    {
        campo("editfechainicio")->setText(inicio);
        campo("editfechafin")->setText(fin);
        // The PDF path belongs to the window's rep1 report. It is removed before the click, so a
        // file left from an earlier print cannot pass for this one.
        const QString pdf = output::batchPdfPath(ventana->rep1());
        QFile::remove(pdf);
        ventana->findChild<QPushButton *>(QStringLiteral("btn1"))->click();
        // When the print is refused (bad dates in parameterErrors) no file appears and the result
        // is an empty list.
        return QFile::exists(pdf) ? lineas(pdfText(pdf)) : QStringList();
    }

    // Declared first, so the database exists before the window and outlives it when members are
    // destroyed.
    test::SuitePrueba suite;
    QStringList anunciados;
    std::unique_ptr<TFResumenOperacionalVentas> ventana;
};

// The statement over this table among those sent, as its lines.
QStringList sentencia(const test::SqlCapture &sql, const QString &tabla, int cual = 0)
{
    // Counts the texts containing tabla in the order they were sent and returns the match at
    // position cual. The post-increment compares before counting: with cual 1, the first match
    // compares 0 and sets n to 1, and the second compares 1 and is returned. If there are fewer
    // matches the result is an empty list.
    int n = 0;
    for (const QString &t : sql.texts()) {
        if (t.contains(tabla) && n++ == cual)
            return t.split(QLatin1Char('\n'));
    }
    return {};
}

} // namespace

class TestResumenOperacionalVentas : public QObject {
    Q_OBJECT
private slots:
    // The whole class is skipped when pdftotext is absent, since the printed figures are read back
    // through it.
    void initTestCase() { RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Pdftotext); }
    void creation();
    void figures_data();
    void figures();
    void statements();
    void parameterErrors();
    void demoRun();
};

void TestResumenOperacionalVentas::creation()
{
    // No movement rows: only the master data, enough for the lists and lookups.
    Corrida c(QString{});
    ui::CheckListBox *lista = c.localidades();
    // Location 04 is not listed, because the user U1 is linked only to 01, 02 and 03.
    QCOMPARE(lista->count(), 3);
    QCOMPARE(lista->item(0)->text(), QStringLiteral("Santiago (01)"));
    QCOMPARE(lista->item(2)->text(), QStringLiteral("Bani (03)"));
    // aSLLocalidad holds the codes in the same order as the list's entries.
    QCOMPARE(c.ventana->aSLLocalidad, (QStringList{"01", "02", "03"}));
    // The locations of the session location's division start checked.
    QCOMPARE(lista->checkedCodes(), (QStringList{"01", "02"}));
    const QDate hoy = QDate::currentDate();
    // The default range runs from the first of the current month to today, both written as
    // dd/MM/yyyy.
    QCOMPARE(c.campo("editfechainicio")->text(), QDate(hoy.year(), hoy.month(), 1).toString("dd/MM/yyyy"));
    QCOMPARE(c.campo("editfechafin")->text(), hoy.toString("dd/MM/yyyy"));
    QVERIFY(ui::hasSearchMarker(c.campo("editven_codigo")));
    QCOMPARE(c.campo("editven_codigo")->toolTip(), QStringLiteral("Código del Vendedor."));
    QCOMPARE(c.ventana->windowTitle(), QStringLiteral("Resumen Operacional de Ventas"));

    // Three lookups follow, but only "ZZ" raises a message. The blank code clears the name
    // silently, so the message list holds exactly one entry.
    c.vendedor(QStringLiteral("V1"));
    QCOMPARE(c.campo("editvendedor")->text(), QStringLiteral("Juan Ventas"));
    c.vendedor(QStringLiteral(" "));
    QCOMPARE(c.campo("editvendedor")->text(), QString());
    c.vendedor(QStringLiteral("ZZ"));
    QCOMPARE(c.campo("editvendedor")->text(), QString());
    QCOMPARE(c.suite.mensajes.messages(), QStringList{QStringLiteral("Vendedor no encontrado. Por favor verifique.")});
}

// Each row gives the rows to load, the locations to check and the salesperson, then the expected
// window totals, the lines that must print in order and the texts that must not print.
void TestResumenOperacionalVentas::figures_data()
{
    QTest::addColumn<QString>("filas");
    QTest::addColumn<QStringList>("marcadas");
    QTest::addColumn<QString>("vendedor");
    QTest::addColumn<QList<double>>(
        "totales"); // aVentas, aCostoVentas, aDevoluciones, aCostoDevoluciones, aCobrado, aInicialesDevueltos
    QTest::addColumn<QStringList>("impresas"); // printed lines, in order (blanks collapsed)
    QTest::addColumn<QStringList>("ausentes"); // texts that must not print

    // Locations 01 and 02 (the default): cash 1,000.00/600.00, credit
    // 3,000.00/1,900.00; returns cash 100/60, credit 200/150.
    QTest::newRow("default locations")
        << mesCompleto() << QStringList{"01", "02"} << QString() << QList<double>{4000, 2500, 300, 210, 300, 25}
        << QStringList{"Comercial Uno", "Resumen Operacional de Ventas", "Desde el 01/03/2026 Hasta el 31/03/2026",
                       "LOCALIDAD: (01) Santiago", "LOCALIDAD: (02) Moca", "Ventas al Contado 1,000.00",
                       "Costo Ventas al Contado 600.00", "Utilidad Bruta en Ventas al Contado 400.00 (40.00%)",
                       "Cantidad de Ventas al Contado 1", "Devoluciones al Contado 100.00",
                       "Costo Devoluciones al Contado 60.00", "Total Neto en Devoluciones al Contado 40.00",
                       "Cantidad de Devoluciones al Contado 1", "Total Neto en Ventas al Contado 900.00",
                       "Costo Neto en Ventas al Contado 540.00", "Utilidad Neta en Ventas al Contado 360.00 (40.00%)",
                       "Ventas a Credito 3,000.00", "Utilidad Bruta en Ventas a Credito 1,100.00 (36.67%)",
                       "Devoluciones a Credito 200.00", "Total Neto en Ventas a Credito 2,800.00",
                       "Utilidad Neta en Ventas a Credito 1,050.00 (37.50%)",
                       // The credit row: initials 350 (anticipo included), 18 notes, 9 on average.
                       "Iniciales 350.00", "Iniciales Devueltos 25.00 (10.83%)", "Cantidad de Pagarés 18",
                       "Cantidad Promedio de Pagarés 9.00", "Totales Generales", "Ventas 4,000.00",
                       "Costo de Ventas 2,500.00", "Utilidad Bruta de las Ventas 1,500.00 (37.50%)",
                       "Devoluciones 300.00", "Costo por Devoluciones 210.00",
                       "Utilidad Neta de las Ventas 1,410.00 (35.25%)", "Total Cobrado 300.00"}
        << QStringList{"9,999", "8,888", "777", "LOCALIDAD: (03)", "Vendedor:"};

    // No location checked: every location counts, also 04 that is not the user's.
    QTest::newRow("no location checked") << mesCompleto() << QStringList{} << QString()
                                         << QList<double>{4900, 2900, 300, 210, 340, 25}
                                         << QStringList{"Ventas al Contado 1,900.00", "Ventas a Credito 3,000.00",
                                                        "Total Cobrado 340.00"}
                                         << QStringList{"LOCALIDAD:"};

    // A salesperson restricts sales and returns, not collections nor refunded initials.
    QTest::newRow("salesperson") << mesCompleto() << QStringList{"01", "02", "03"} << QStringLiteral("O'B")
                                 << QList<double>{1500, 1000, 200, 150, 340, 25}
                                 << QStringList{"Vendedor: Otro Vendedor",
                                                "LOCALIDAD: (03) Bani",
                                                "Ventas al Contado 500.00",
                                                "Total Neto en Ventas al Contado 500.00",
                                                "Utilidad Neta en Ventas al Contado 200.00 (40.00%)",
                                                "Ventas a Credito 1,000.00",
                                                "Devoluciones a Credito 200.00",
                                                "Iniciales Devueltos 25.00 (12.50%)",
                                                "Total Cobrado 340.00"}
                                 << QStringList{"Devoluciones al Contado"};

    // Only cash sales: one group; the summary shows the cash row's initials and notes.
    QTest::newRow("only cash sales") << factura("01", "FC", 1, 5, "V1", 800, 500, 2, 80, 20) << QStringList{"01"}
                                     << QString() << QList<double>{800, 500, 0, 0, 0, 0}
                                     << QStringList{"Ventas al Contado 800.00",
                                                    "Total Neto en Ventas al Contado 800.00",
                                                    "Utilidad Neta en Ventas al Contado 300.00 (37.50%)",
                                                    "Iniciales 100.00",
                                                    "Iniciales Devueltos 0.00 (12.50%)",
                                                    "Cantidad de Pagarés 2",
                                                    "Cantidad Promedio de Pagarés 2.00",
                                                    "Utilidad Neta de las Ventas 300.00 (37.50%)"}
                                     << QStringList{"Ventas a Credito", "Devoluciones al Contado"};

    // Returns of a kind without sales: in the general totals, under no group.
    QTest::newRow("returns without sales")
        << factura("01", "FC", 1, 5, "V1", 1000, 600) + devolucion("01", "DR", 1, "V1", 300, 200) << QStringList{"01"}
        << QString() << QList<double>{1000, 600, 300, 200, 0, 0}
        << QStringList{"Total Neto en Ventas al Contado 1,000.00", "Devoluciones 300.00",
                       "Costo por Devoluciones 200.00", "Utilidad Neta de las Ventas 300.00 (30.00%)"}
        << QStringList{"Devoluciones a Credito", "Ventas a Credito"};

    // A kind whose net total is 0 prints 0 % instead of failing; so does a
    // kind whose returns add up to 0.
    QTest::newRow("net total zero") << factura("01", "FC", 1, 5, "V1", 100, 40)
            + factura("01", "FC", 2, 6, "V1", -100, -40) + factura("01", "FR", 3, 7, "V1", 500, 250)
            + devolucion("01", "DR", 1, "V1", 0, 0)
                                    << QStringList{"01"} << QString() << QList<double>{500, 250, 0, 0, 0, 0}
                                    << QStringList{"Ventas al Contado 0.00",
                                                   "Utilidad Bruta en Ventas al Contado 0.00 (0.00%)",
                                                   "Utilidad Neta en Ventas al Contado 0.00 (0.00%)",
                                                   "Ventas a Credito 500.00",
                                                   "Utilidad Bruta en Ventas a Credito 250.00 (50.00%)"}
                                    << QStringList{};

    // Nothing sold: no group; returns and collections still print, 0 % where the divisor is 0.
    QTest::newRow("no sales") << devolucion("01", "DC", 1, "V1", 50, 30) + documento("01", "RI", 1, 75)
                              << QStringList{"01"} << QString() << QList<double>{0, 0, 50, 30, 75, 0}
                              << QStringList{"Comercial Uno",
                                             "Iniciales 0.00",
                                             "Iniciales Devueltos 0.00 (0.00%)",
                                             "Ventas 0.00",
                                             "Utilidad Bruta de las Ventas 0.00 (0.00%)",
                                             "Devoluciones 50.00",
                                             "Utilidad Neta de las Ventas -20.00 (0.00%)",
                                             "Total Cobrado 75.00"}
                              << QStringList{"Ventas al Contado", "Ventas a Credito"};
}

// Checks the location marks, enters the salesperson and prints the March range. It then compares
// the window's totals and the PDF's lines.
void TestResumenOperacionalVentas::figures()
{
    QFETCH(QString, filas);
    QFETCH(QStringList, marcadas);
    QFETCH(QString, vendedor);
    QFETCH(QList<double>, totales);
    QFETCH(QStringList, impresas);
    QFETCH(QStringList, ausentes);

    Corrida c(filas);
    c.marcar(marcadas);
    c.vendedor(vendedor);
    const QStringList pdf = c.imprimir();
    // Errors are checked first, so a refused print reports its message instead of only an empty
    // PDF.
    QVERIFY2(c.suite.mensajes.errors().isEmpty(), qPrintable(c.suite.mensajes.errors().join('\n')));
    QVERIFY(!pdf.isEmpty());

    const TFResumenOperacionalVentas &v = *c.ventana;
    // The totals are compared exactly, in the order of the "totales" column. The data rows use
    // whole amounts, so no rounding is involved.
    const QList<double> calculados{v.aVentas,  v.aCostoVentas,       v.aDevoluciones, v.aCostoDevoluciones,
                                   v.aCobrado, v.aInicialesDevueltos};
    QCOMPARE(calculados, totales);

    // Each expected line prints, in this order.
    int desde = 0;
    // indexOf on a QStringList matches whole lines exactly. Searching from at+1 makes each
    // expected line appear after the one before it.
    for (const QString &linea : impresas) {
        const int at = pdf.indexOf(linea, desde);
        QVERIFY2(
            at >= 0,
            qPrintable(QStringLiteral("missing or out of order: %1\n--- printed:\n%2").arg(linea, pdf.join('\n'))));
        desde = at + 1;
    }
    const QString todo = pdf.join('\n');
    // Absent texts are searched as substrings of the whole text, so a fragment such as "9,999" is
    // caught anywhere.
    for (const QString &texto : ausentes)
        QVERIFY2(!todo.contains(texto), qPrintable(texto));
    // One page.
    QCOMPARE(c.anunciados.size(), 1);
}

void TestResumenOperacionalVentas::statements()
{
    Corrida c(mesCompleto());
    c.marcar({"01", "03"});
    c.vendedor(QStringLiteral("O'B"));
    // The capture starts after the salesperson is entered, so the texts it holds come from the
    // print.
    test::SqlCapture sql;
    QVERIFY(!c.imprimir().isEmpty());

    const QStringList ventas = sentencia(sql, QStringLiteral("from viewfacturas fac"));
    // From its eighth line on, the sales statement doubles the quote in 'O''B' and joins the
    // checked locations with or, leaving a trailing blank. It excludes voided invoices and groups
    // by tdo_afecta_cxc.
    QCOMPARE(ventas.mid(7),
             (QStringList{"where fac.cia_codigo = '01'", "and fac.ven_codigo = 'O''B'",
                          "and (fac.loc_codigo = '01' or fac.loc_codigo = '03') ",
                          "and (fac.fac_fecha >= :fechainicio and fac.fac_fecha <= :fechafin)",
                          "and fac.fac_estado <> 'R'", "and fac.loc_indicador_estadisticas = 'S'",
                          "group by fac.tdo_afecta_cxc", "order by fac.tdo_afecta_cxc asc"}));
    QCOMPARE(ventas.first(), QStringLiteral("select max(cia_descripcion) cia_descripcion,"));
    // The percentage divisors are null, not 0, for a kind whose net total is 0.
    QCOMPARE(ventas.at(3),
             QStringLiteral("((sum(fac.fac_neto)-sum(fac.fac_costo))/nullif(isnull(sum(fac.fac_neto),1),0))*100 "
                            "porciento_utilidad_ventas,count(fac.fac_codigo) cantidad_facturas,"));

    // The returns statement for the totals, then once per group with the kind.
    const QStringList devoluciones = sentencia(sql, QStringLiteral("from viewdevoluciones_ventas dev"));
    // The first returns statement carries no kind filter: it feeds the general totals.
    QCOMPARE(devoluciones.mid(4),
             (QStringList{"from viewdevoluciones_ventas dev", "where dev.cia_codigo = '01'",
                          "and (dev.loc_codigo = '01' or dev.loc_codigo = '03') ", "and dev.ven_codigo = 'O''B'",
                          "and dev.dev_fecha between :fechainicio and :fechafin", "and dev.dev_estado = 'A'",
                          "and dev.loc_indicador_estadisticas = 'S'", "group by dev.tdo_afecta_cxc"}));
    // The second returns statement is the per-group one. It binds the kind as :tdo_afecta_cxc
    // instead of writing it into the text.
    const QStringList porTipo = sentencia(sql, QStringLiteral("from viewdevoluciones_ventas dev"), 1);
    QCOMPARE(porTipo.at(9), QStringLiteral("and dev.tdo_afecta_cxc = :tdo_afecta_cxc"));

    // The collections statement has no salesperson condition, which is why the salesperson row
    // still collects 340.
    QCOMPARE(sentencia(sql, QStringLiteral("from vwtransacciones_cxc")),
             (QStringList{"select sum(cxc_monto_original) cxc_monto_original", "from vwtransacciones_cxc",
                          "where cia_codigo = '01'", "and (loc_codigo = '01' or loc_codigo = '03') ",
                          "and cxc_fecha between :fechainicio and :fechafin", "and tdo_tipo = 'RI'",
                          "and cxc_estado = 'A'"}));
    // The search text includes the two leading blanks, so it only matches a line written with that
    // indentation.
    const QStringList iniciales = sentencia(sql, QStringLiteral("  from transacciones_cxc cxc"));
    QCOMPARE(iniciales.mid(8),
             (QStringList{"where cxc.cia_codigo = '01'", "and (cxc.loc_codigo = '01' or cxc.loc_codigo = '03') ",
                          "and cxc.cxc_fecha between :fechainicio and :fechafin", "and cxc.cxc_estado = 'A'"}));

    // The per-group statement carries the kind of the group's sales row (only
    // cash sales of O'B in 01 and 03).
    QStringList tipos;
    // Gathers every value bound to tdo_afecta_cxc across all the statements sent. A single "N"
    // shows that only the cash group ran its per-group statement.
    for (const auto &s : sql.statements()) {
        for (const auto &[nombre, valor] : s.params)
            if (nombre == QStringLiteral("tdo_afecta_cxc"))
                tipos << valor.toString();
    }
    QCOMPARE(tipos, QStringList{"N"});
}

void TestResumenOperacionalVentas::parameterErrors()
{
    Corrida c(mesCompleto());
    test::SqlCapture sql;
    // 31/02/2026 is not a valid date and the second print has an empty end date. Each is refused,
    // so no PDF is written and the result is empty.
    QVERIFY(c.imprimir(QStringLiteral("31/02/2026"), QStringLiteral("31/03/2026")).isEmpty());
    QVERIFY(c.imprimir(QStringLiteral("01/03/2026"), QStringLiteral("")).isEmpty());
    // One error per refused print. The first one names the invalid date it was given.
    QCOMPARE(c.suite.mensajes.errors().size(), 2);
    QVERIFY(c.suite.mensajes.errors().first().contains(QStringLiteral("31/02/2026")));
    // No statement was sent and nothing was announced, so the checks run before any query or
    // output.
    QVERIFY(sql.texts().isEmpty());
    QVERIFY(c.anunciados.isEmpty());
}

void TestResumenOperacionalVentas::demoRun()
{
    // A temporary base holds the demo database built with 300 invoice lines. crearDemo returns 0
    // on success.
    test::TempBase base;
    QCOMPARE(rbi::crearDemo({QStringLiteral("--invoice-lines"), QStringLiteral("300")}), 0);
    const QString pdf = paths::documentsFolder() + QStringLiteral("FResumenOperacionalVentas.pdf");

    QProcess p;
    // DUVUVOD_HOME points the program at the temporary base. The offscreen platform lets it open
    // windows without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DUVUVOD_HOME"), base.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    // Logs in as admin, opens the menu item of this window and clicks btn1 in batch mode, so the
    // report is written to the documents folder as a PDF.
    p.start(test::programPath(),
            {"--batch", "--user", "admin", "--password", "admin", "--open", "mniResumenOperacionalVentas1", "--click",
             "btn1"});
    // The wait allows up to 120 s for the demo database's print.
    QVERIFY(p.waitForFinished(120000));
    const QString salida = rbi::test::programText(p.readAllStandardOutput());
    // On failure the message shows both standard output and standard error.
    QVERIFY2(p.exitCode() == 0, qPrintable(salida + rbi::test::programText(p.readAllStandardError())));
    // The program's output must announce the written PDF's path. Only then is the file read back.
    QVERIFY2(salida.contains(rbi::test::writtenLine(pdf)), qPrintable(salida));
    const QString texto = pdfText(pdf);
    QVERIFY(texto.contains(QStringLiteral("Resumen Operacional de Ventas")));
    QVERIFY(texto.contains(QStringLiteral("Totales Generales")));
}

// QTEST_MAIN supplies main() and runs the test object's slots in order.
QTEST_MAIN(TestResumenOperacionalVentas)
#include "tst_resumenoperacionalventas.moc"
