/*
 * Builds the "Proyeccion de Ventas" window around one division level, offered under two captions,
 * whose fragments join the monthly division sales view to the division budget view. On run, the
 * level, year, month name and lookup filter produce the statement, and the business days of the
 * month are fetched before it. The result is then opened, and the workbook for the chosen format
 * is written with the rows and the day counts the template projects with.
 */
#include "reports/sales/urepproyeccionventas.h"

#include "common/datamodulo.h"
#include "common/fechas.h"
#include "common/ui/lookupcombo.h"
#include "common/ui/radiogroup.h"
#include "output/outputservices.h"
#include "reports/sales/salesprojectionsql.h"

#include <QPushButton>

namespace rbi {

namespace {

// The report is always per division; the hidden "Agrupado Por" keeps both
// items of the form, and either runs the division statement.
QList<report::ReportLevel> proyeccionLevels()
{
    // With the left join, every division that has sales appears, and its budget columns are null
    // when no budget row shares its company, division and year.
    const report::ReportLevel division{
        QStringLiteral("División"),
        report::LookupChain::Company | report::LookupChain::Division,
        QStringLiteral("order by f.cia_codigo,f.div_codigo"),
        {QStringLiteral(" from viewfactura_resumen_mes_division f left join "),
         QStringLiteral("viewpresupuesto_venta_division p on "),
         QStringLiteral("f.cia_codigo = p.cia_codigo and f.div_codigo = p.div_codigo and f.ano = p.ano")},
        report::declaredOutputs(TfRepProyeccionVentas::windowIdentity().outputs, QStringLiteral("División"))};
    // The copy keeps the filters, order line, fragments and outputs; only the caption changes. The
    // constructor's index 1 starts at "División".
    report::ReportLevel compania = division;
    compania.caption = QStringLiteral("Compañía");
    return {compania, division};
}

} // namespace

ui::WindowIdentity TfRepProyeccionVentas::windowIdentity()
{
    // The two workbooks are conditioned on the format alone.
    return ui::WindowIdentity(QStringLiteral("mniProyecciondeVentas1"), QStringLiteral("TfRepProyeccionVentas"),
                              QStringLiteral("fRepProyeccionVentas"), QStringLiteral("Reporte de Proyeccion de Ventas"))
        .inMenu(QStringLiteral("mniFacturacin1"), 70, QStringLiteral("Proyeccion de Ventas"))
        .writes({ui::workbook(QStringLiteral("t_proyeccion_ventas_division.xls"),
                              QStringLiteral("Proyeccion de ventas por division Incluyendo Itbis.xls"),
                              {QStringLiteral("rgtipo=Con Itbis")}),
                 ui::workbook(QStringLiteral("t_proyeccion_ventas_division_sinitbis.xls"),
                              QStringLiteral("Proyeccion de ventas por division SIN Itbis.xls"),
                              {QStringLiteral("rgtipo=Sin Itbis")})});
}

TfRepProyeccionVentas::TfRepProyeccionVentas(QWidget *parent)
    : report::ReportWindow(windowIdentity(), parent)
    , ano(this)
    , lookups(this, report::LookupChain::Company | report::LookupChain::Division)
    , mes(this)
    , niveles(this, proyeccionLevels(), 1)
    , rgtipo(report::itbisFormatGroup(this))
    , qryDatos(QStringLiteral("qryDatos"), &dm().vizEziraruvav, this)
{
    // The output reads the rows once: only the current row is kept.
    qryDatos.setUniDirectional(true);
    btnImprimir->setObjectName(QStringLiteral("btn1"));
    btnLimpiar->setObjectName(QStringLiteral("btn2"));
    // Two columns put the two formats side by side; the level radio is hidden and is not passed to
    // the layout.
    rgtipo->setColumns(2);
    niveles.radio()->setVisible(false);

    layoutParameters({row(QStringLiteral("Año"), ano), Row{QStringLiteral("Compañía"), {lookups.dblcompania}, &lookups},
                      row(QStringLiteral("Mes"), mes), row(QStringLiteral("División"), lookups.dbldivision)},
                     {rgtipo});
}

TfRepProyeccionVentas::~TfRepProyeccionVentas() = default;

// An invalid month such as 13 gives 0. On the 12th day of the current month the result is 12. For
// an earlier 30-day month, first < today holds and 30 is returned; a later month gives 0.
int TfRepProyeccionVentas::diasTranscurridos(int year, int month, const QDate &today)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return 0;
    if (year == today.year() && month == today.month())
        return today.day();
    return first < today ? first.daysInMonth() : 0;
}

void TfRepProyeccionVentas::limpiar()
{
    lookups.reset();
}

void TfRepProyeccionVentas::run()
{
    ReporteDivision();
}

void TfRepProyeccionVentas::ReporteDivision()
{
    const report::ReportLevel &nivel = niveles.current();
    const QString year = ano.spliced();
    const QString m = mes.name();

    const QStringList lines = report::salesProjectionLines({nivel, year, m, niveles.filter(lookups)});
    // The business days are read first: the result below is streamed to the
    // file, and its connection runs nothing else until it is read.
    const int month = mes.month();
    // Only the month number goes in, as text: month 3 becomes "3".
    const double diasHabiles = DiasHabilesMes(QString::number(month));
    // An empty result is written all the same (the template shows no rows).
    openQuery(qryDatos, lines, {}, QString());

    const QDate today = QDate::currentDate();
    const QDate first(ano.value(), month, 1);
    const report::LevelOutput &salida = niveles.output(rgtipo->itemIndex());
    // "diastrabajados" is text with a leading zero, e.g. "07", while the other counts are numbers.
    // "diascalendario" comes from the first day built from `ano.value()` and the chosen month.
    writeSpreadsheet({salida.templateName,
                      salida.fileName,
                      {{QStringLiteral("qryDatos"), &qryDatos}},
                      {{QStringLiteral("ano"), year},
                       {QStringLiteral("mes"), m},
                       {QStringLiteral("diastrabajados"), today.toString(QStringLiteral("dd"))},
                       {QStringLiteral("diashabiles"), diasHabiles},
                       {QStringLiteral("diastranscurridos"), diasTranscurridos(ano.value(), month, today)},
                       {QStringLiteral("diascalendario"), first.daysInMonth()}}});
}

} // namespace rbi
