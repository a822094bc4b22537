#include "reports/receivables/urepantiguedaddeloscobros.h"

#include "common/datamodulo.h"
#include "common/mayusculas.h"
#include "common/report/where.h"
#include "common/ui/lookupcombo.h"
#include "common/ui/radiogroup.h"
#include "common/validadores.h"
#include "data/messages.h"
#include "output/band/bandlayout.h"
#include "output/band/bandreport.h"
#include "output/band/calcfield.h"
#include "output/band/memo.h"
#include "output/outputservices.h"
#include "reports/receivables/agingsql.h"

#include <QCheckBox>
#include <QLineEdit>

// Band lines and cells are written with designated initializers: the members
// left out keep their defaults, which GCC 12 reports as missing initializers.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace rbi {

namespace {

// The net amount of an application: applied without late charges, less
// what is to be deducted.
const QString kNeto = QStringLiteral("dcc_monto_sinmora-isnull(monto_debito,0)");
const QString kEdad = QStringLiteral("cxc_fecha - fecha_vence_pagare");

// The band captions of the six buckets, in column order.
const QStringList &captions()
{
    static const QStringList c{QStringLiteral("AL DIA"),      QStringLiteral("01-30 DIAS"),
                               QStringLiteral("31-60 DIAS"),  QStringLiteral("61-90 DIAS"),
                               QStringLiteral("91-120 DIAS"), QStringLiteral("MAS 120 DIAS")};
    return c;
}

// The amount columns of a line: the six buckets, then the net total.
QStringList amountColumns()
{
    QStringList columns;
    for (const report::AgingBucket &bucket : report::agingBuckets())
        columns << bucket.column;
    columns << QStringLiteral("dcc_monto_neto");
    return columns;
}

// The column of the customer and of the first amount in a line.
constexpr int kColCliente = 5;
constexpr int kColMontos = 6;
constexpr qreal kFila = 4.6;

} // namespace

ui::WindowIdentity TFRepAntiguedaddeloscobros::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("mniAntiguedaddelosCobros1"), QStringLiteral("TFRepAntiguedaddeloscobros"),
                              QStringLiteral("FRepAntiguedaddeloscobros"), QStringLiteral("Antiguedad de los Cobros"))
        .inMenu(QStringLiteral("mniIngresos1"), 20, QStringLiteral("Antiguedad de los Cobros"))
        .writes({ui::workbook(QStringLiteral("t_antiguedad_cobros_detalle.xls"),
                              QStringLiteral("antiguedad de los cobros detallado.xls"),
                              {QStringLiteral("rgtipo=Detallado"), QStringLiteral("cbExcel=S")}),
                 ui::workbook(QStringLiteral("t_antiguedad_cobros_resumido.xls"),
                              QStringLiteral("antiguedad de los cobros resumido.xls"),
                              {QStringLiteral("rgtipo=Resumido"), QStringLiteral("cbExcel=S")}),
                 ui::bandReport({QStringLiteral("rgtipo=Resumido"), QStringLiteral("cbExcel=N")}),
                 ui::bandReport({QStringLiteral("rgtipo=Detallado"), QStringLiteral("cbExcel=N")})});
}

TFRepAntiguedaddeloscobros::TFRepAntiguedaddeloscobros(QWidget *parent)
    : report::ReportWindow(windowIdentity(), parent)
    , chain(this, report::LookupChain::Company | report::LookupChain::Division | report::LookupChain::Location)
    , cobrador(this, QStringLiteral("cob_codigo"), QStringLiteral("editcobrador"),
               [](const QString &code) { return ValidarCobrador(code); })
    , moneda(this, QStringLiteral("mon_codigo"), QStringLiteral("editmoneda"),
             [](const QString &code) { return ValidarMoneda(code); })
    , documento(this, QStringLiteral("tdo_codigo"), QStringLiteral("editDocumento"),
                [this](const QString &) { return ValidarTipoDocumento(documento.edit()); })
    , fechas(this, QStringLiteral("editcxc_fechad"), QStringLiteral("editcxc_fechah"))
    , rgtipo(
          new ui::RadioGroup(QStringLiteral("Tipo"), {QStringLiteral("Resumido"), QStringLiteral("Detallado")}, this))
    , cbExcel(new QCheckBox(QStringLiteral("Exportar a Excel"), this))
    , qryTransacciones(QStringLiteral("qryTransacciones"), &dm().vizEziraruvav, this)
    , qryDatos(QStringLiteral("qryDatos"), &dm().vizEziraruvav, this)
{
    // The output reads the rows once: only the current row is kept.
    qryTransacciones.setUniDirectional(true);
    qryDatos.setUniDirectional(true);
    convertirAMayusculas(documento.edit());
    fechas.fromEdit()->setMaximumWidth(110);
    fechas.toEdit()->setMaximumWidth(110);
    fechas.setDates({}, {});
    rgtipo->setObjectName(QStringLiteral("rgtipo"));
    rgtipo->setColumns(2);
    rgtipo->setItemIndex(0);
    cbExcel->setObjectName(QStringLiteral("cbExcel"));
    cbExcel->setChecked(true);

    layoutParameters(
        {
            row(QStringLiteral("Compañía"), chain.dblcompania),
            row(QStringLiteral("División"), chain.dbldivision),
            row(QStringLiteral("Localidad"), chain.dbllocalidades),
            also(chain),
            row(QStringLiteral("Cobrador"), cobrador),
            row(QStringLiteral("Moneda"), moneda),
            row(QStringLiteral("Tipo Documento"), documento),
            row(QStringLiteral("Desde Fecha"), fechas.fromEdit()),
            row(QStringLiteral("Hasta Fecha"), fechas.toEdit()),
            also(fechas),
        },
        {rgtipo, cbExcel});

    crearReporte();
}

TFRepAntiguedaddeloscobros::~TFRepAntiguedaddeloscobros() = default;

bool TFRepAntiguedaddeloscobros::detallado() const
{
    return rgtipo->itemIndex() == 1;
}

double TFRepAntiguedaddeloscobros::share(double amount, double total)
{
    return total == 0 ? 0.0 : amount / total * 100;
}

QStringList TFRepAntiguedaddeloscobros::selectionLines()
{
    QStringList filtros;
    report::Where where;
    where.raw(QStringLiteral("where cxc_fecha between :dfecha and :hfecha"))
        .raw(chain.filterLines(report::LookupChain::Company | report::LookupChain::Division
                               | report::LookupChain::Location))
        .raw(QStringLiteral("   and cxc_estado <> 'R'"))
        .equals(QStringLiteral("tdo_codigo"), documento, report::Where::Spaced)
        .equals(QStringLiteral("cob_codigo_cxc"), cobrador, report::Where::Spaced)
        .equals(QStringLiteral("mon_codigo"), moneda, report::Where::Spaced)
        .raw(QStringLiteral("   and tdo_tipo = 'RI'"));
    if (documento.isFilled())
        filtros << QStringLiteral("TIPO DOCMTO: ") + documento.text();
    if (cobrador.isFilled())
        filtros << QStringLiteral("COBRADOR: (") + cobrador.text() + QStringLiteral(") ")
                + cobrador.description()->text();
    if (moneda.isFilled())
        filtros << QStringLiteral("MONEDA: ") + moneda.text();
    if (mmoFiltro)
        mmoFiltro->setLines(filtros);
    return where.lines();
}

QStringList TFRepAntiguedaddeloscobros::bandLines()
{
    QStringList lines{QStringLiteral("select *,") + kNeto + QStringLiteral(" dcc_monto_neto,")};
    lines << report::agingBucketLines(kEdad, kNeto, report::BucketSum::No, false);
    lines << QStringLiteral("  from viewtransaccion_cxc_detalle");
    lines << selectionLines();
    // The currency first: each currency is a block of its own, closed by its
    // own general total.
    lines << QStringLiteral("order by mon_codigo,cia_codigo,div_codigo,loc_codigo,cxc_fecha,tdo_codigo,cxc_codigo");
    return lines;
}

QStringList TFRepAntiguedaddeloscobros::excelLines()
{
    QStringList lines{
        // The currency is a key of every row: a location's receipts in pesos
        // and in dollars are two rows, never one sum.
        detallado() ? QStringLiteral("select cia_codigo,div_codigo,loc_codigo,tdo_codigo,cxc_codigo,mon_codigo,")
                    : QStringLiteral("select cia_codigo,div_codigo,loc_codigo,mon_codigo,"),
        QStringLiteral(
            "max(cia_descripcion) cia_descripcion,max(div_descripcion) div_descripcion,max(loc_descripcion) loc_descripcion,"),
        QStringLiteral("max(cgr_codigo) cgr_codigo,max(cgr_descripcion) cgr_descripcion,max(cob_codigo) cob_codigo,"),
        QStringLiteral(
            "max(cob_nombre) cob_nombre,max(clt_codigo) clt_codigo,max(clt_nombre_completo) clt_nombre_completo,"),
        QStringLiteral("max(cxc_fecha) cxc_fecha,sum(") + kNeto
            + QStringLiteral(") dcc_monto_neto,sum(dcc_cargo) dcc_cargo,"),
    };
    lines << report::agingBucketLines(kEdad, kNeto, report::BucketSum::Yes, false);
    lines << QStringLiteral("  from viewtransaccion_cxc_detalle");
    lines << selectionLines();
    if (detallado())
        lines << QStringLiteral("group by cia_codigo,div_codigo,loc_codigo,tdo_codigo,cxc_codigo,mon_codigo")
              << QStringLiteral("order by cia_codigo,div_codigo,loc_codigo,cxc_fecha,tdo_codigo,cxc_codigo");
    else
        lines << QStringLiteral("group by cia_codigo,div_codigo,loc_codigo,mon_codigo")
              << QStringLiteral("order by cia_codigo,div_codigo,loc_codigo,mon_codigo");
    return lines;
}

void TFRepAntiguedaddeloscobros::run()
{
    if (mmoFiltro)
        mmoFiltro->clear();
    if (cbExcel->isChecked())
        exportExcel();
    else
        imprimirReporte();
}

void TFRepAntiguedaddeloscobros::exportExcel()
{
    if (!openQuery(qryDatos, excelLines(), fechas.params(QStringLiteral("dfecha"), QStringLiteral("hfecha")),
                   QStringLiteral("No hay registros con el criterio especificado.")))
        return;
    output::SpreadsheetOutput hoja;
    if (detallado()) {
        hoja.templateName = identity().outputs.at(0).templateName;
        hoja.fileName = identity().outputs.at(0).fileName;
    } else {
        hoja.templateName = identity().outputs.at(1).templateName;
        hoja.fileName = identity().outputs.at(1).fileName;
    }
    hoja.dataSets = {{QStringLiteral("qryDatos"), &qryDatos}};
    hoja.namedValues = {{QStringLiteral("fechainicio"), fechas.fromEdit()->text()},
                        {QStringLiteral("fechafin"), fechas.toEdit()->text()}};
    // The sheets group by currency above company: the rows of each currency
    // are written together, under their own general total.
    hoja.leadingColumns = {{QStringLiteral("qryDatos"), QStringLiteral("mon_codigo")}};
    writeSpreadsheet(hoja);
}

void TFRepAntiguedaddeloscobros::imprimirReporte()
{
    if (!openQuery(qryTransacciones, bandLines(), fechas.params(QStringLiteral("dfecha"), QStringLiteral("hfecha")),
                   QStringLiteral("No se encontraron registros:1")))
        return;
    ppReport1->group(QStringLiteral("pgrp2"))->footer().setVisible(detallado());
    lblfecha->setCaption(QStringLiteral("Desde el ") + fechas.fromEdit()->text() + QStringLiteral(" Hasta el ")
                         + fechas.toEdit()->text());
    printBand(*ppReport1);
}

void TFRepAntiguedaddeloscobros::crearReporte()
{
    using output::BandCell;
    ppReport1 = new output::BandReport(this);
    ppReport1->setObjectName(QStringLiteral("ppReport1"));
    ppReport1->setDataSet(&qryTransacciones, QStringLiteral("plTransacciones"));
    ppReport1->setPageSetup(output::PageSetup::customLandscape({215.9, 279.4}));
    ppReport1->setDocumentTitle(QStringLiteral("Antiguedad de los Cobros"));
    ppReport1->setPreviewFormCreate([](output::BandReport &rep) { MaximizarVistaPrevia(rep); });
    const qreal ancho = ppReport1->contentWidth();
    const QStringList montos = amountColumns();

    // The columns of every line: date, "[" type number "]", customer, the six
    // buckets and the total; the customer takes what the amounts leave.
    QList<output::BandColumn> columnas{
        {.width = 20, .gap = 1},  {.width = 2, .gap = 0.5},
        {.width = 8, .gap = 0},   {.width = 16, .align = Qt::AlignRight, .gap = 0.5},
        {.width = 2, .gap = 1.5}, {.width = 0, .gap = 1},
    };
    const qreal anchoMonto = 20.5;
    for (int i = 0; i < montos.size(); ++i)
        columnas << output::BandColumn{.width = anchoMonto,
                                       .align = Qt::AlignRight,
                                       .format = output::kAmountFormat,
                                       .gap = i + 1 < montos.size() ? 1.0 : 0.0};
    qreal ocupado = 0;
    for (const output::BandColumn &c : columnas)
        ocupado += c.width + c.gap;
    columnas[kColCliente].width = ancho - ocupado;

    // Page header: filters at the left, date and pages at the right, the
    // company of the page, the title, the range and the column captions.
    output::Band &cabecera = ppReport1->pageHeader();
    cabecera.setName(QStringLiteral("ppHeaderBand1"));
    const output::PageHeadingItems encabezado = output::standardPageHeading(
        *ppReport1,
        {.company = "cia_descripcion",
         .title = "Antiguedad de los Cobros",
         .range = "lblfecha",
         .filters = "mmoFiltro",
         .filtersAt = output::PageHeading::FiltersAt::Left,
         .filtersSize = 7,
         .stamp = output::PageHeading::Stamp::DateAndPages,
         .stampSize = 7,
         .side = 70});
    mmoFiltro = encabezado.filters;
    lblfecha = encabezado.range;
    output::BandCursor h(cabecera, columnas, encabezado.bottom + 2);
    h.setBandWidth(ancho);
    h.setFontSize(7.5);
    h.rule();
    QList<BandCell> titulos{BandCell::label(QStringLiteral("FECHA")), BandCell::label(QStringLiteral("[")),
                            BandCell::label(QStringLiteral("NUMERO")).withSpan(2), BandCell::label(QStringLiteral("]")),
                            BandCell::label(QStringLiteral("CLIENTE"))};
    for (const QString &caption : captions())
        titulos << BandCell::label(caption);
    titulos << BandCell::label(QStringLiteral("TOTAL"));
    for (BandCell &cell : titulos)
        cell = cell.inBold();
    h.row(titulos, kFila);
    h.rule();
    h.fit(0.5);

    // The rows of a block of sums: the amounts, then each bucket's share of
    // the total followed by "%".
    const auto sumas = [&](output::Band &band, const QString &prefijo, const QString &grupo, const QString &texto) {
        output::BandCursor c(band, columnas, 0.5);
        c.setBandWidth(ancho);
        c.setFontSize(8);
        c.rule({}, c.columnLeft(kColMontos), ancho - c.columnLeft(kColMontos));
        // The currency of the sums at the left of their caption.
        QList<BandCell> fila{BandCell::field(QStringLiteral("mon_codigo")).withSpan(5).inBold(),
                             BandCell::label(texto).inBold()};
        QList<BandCell> porcientos{{}, {}, {}, {}, {}, {}};
        for (const QString &column : montos) {
            fila << BandCell::sum(column, grupo)
                        .withName(QStringLiteral("c") + prefijo + QLatin1Char('_') + column)
                        .inBold();
            porcientos << BandCell::variable(QStringLiteral("v") + prefijo + QLatin1Char('_') + column)
                              .withSuffix(QStringLiteral("%"));
        }
        c.row(fila, kFila);
        c.row(porcientos, kFila);
        c.fit(2);
    };
    // Shares are computed as the band prints: bucket sum over the net total.
    const auto porcentajes = [this, montos](output::Band &band, const QString &prefijo) {
        const auto calc = [&](const QString &column) {
            return band.itemAs<output::CalcField>(QStringLiteral("c") + prefijo + QLatin1Char('_') + column);
        };
        const double total = calc(QStringLiteral("dcc_monto_neto"))->currentValue();
        for (const QString &column : montos) {
            const double valor = column == QLatin1String("dcc_monto_neto") ? 100.0
                                                                           : share(calc(column)->currentValue(), total);
            band.setVariable(QStringLiteral("v") + prefijo + QLatin1Char('_') + column, valor);
        }
    };

    // The detail band is empty: single applications never print.
    ppReport1->detail().setHeight(0);

    // The currency is the outermost group: amounts in pesos and in dollars
    // are never added, each currency closes with its own general total.
    output::BandGroup *grupoMoneda = ppReport1->addGroup(QStringLiteral("pgrpMoneda"), QStringLiteral("mon_codigo"));
    output::Band &mh = grupoMoneda->header();
    mh.setName(QStringLiteral("pgrphdrbndMoneda"));
    output::BandCursor mc(mh, {{.width = 20, .gap = 1}, {.width = 40}}, 2);
    mc.row(
        {BandCell::label(QStringLiteral("MONEDA:")).inBold(), BandCell::field(QStringLiteral("mon_codigo")).inBold()});
    mc.fit(0.5);

    // Companies are an invisible outer group, so that equal location codes of
    // two companies make two blocks.
    output::BandGroup *cia = ppReport1->addGroup(QStringLiteral("pgrpCompania"), QStringLiteral("cia_codigo"));
    for (output::Band *band : {&cia->header(), &cia->footer()}) {
        band->setHeight(0);
        band->setVisible(false);
    }

    output::BandGroup *loc = ppReport1->addGroup(QStringLiteral("pgrp1"), QStringLiteral("loc_codigo"));
    loc->setKeepTogether(true);
    output::Band &gh = loc->header();
    gh.setName(QStringLiteral("pgrphdrbnd1"));
    output::BandCursor lh(gh,
                          {{.width = 2, .gap = 0},
                           {.width = 12, .align = Qt::AlignHCenter, .gap = 0},
                           {.width = 2, .gap = 2},
                           {.width = 120}},
                          1.5);
    lh.row({BandCell::label(QStringLiteral("(")).inBold(), BandCell::field(QStringLiteral("loc_codigo")).inBold(),
            BandCell::label(QStringLiteral(")")).inBold(),
            BandCell::field(QStringLiteral("loc_descripcion")).inBold()});
    lh.fit(0.5);

    // The receipt's identity is its type and number within the location.
    output::BandGroup *tdo = ppReport1->addGroup(QStringLiteral("pgrpTipo"), QStringLiteral("tdo_codigo"));
    for (output::Band *band : {&tdo->header(), &tdo->footer()}) {
        band->setHeight(0);
        band->setVisible(false);
    }

    output::BandGroup *recibo = ppReport1->addGroup(QStringLiteral("pgrp2"), QStringLiteral("cxc_codigo"));
    recibo->setKeepTogether(true);
    recibo->header().setHeight(0);
    recibo->header().setVisible(false);
    output::Band &rf = recibo->footer();
    rf.setName(QStringLiteral("pgrpftrbnd2"));
    output::BandCursor r(rf, columnas);
    r.setFontSize(8);
    QList<BandCell> linea{
        BandCell::field(QStringLiteral("cxc_fecha")),  BandCell::label(QStringLiteral("[")),
        BandCell::field(QStringLiteral("tdo_codigo")), BandCell::field(QStringLiteral("cxc_codigo")),
        BandCell::label(QStringLiteral("]")),          BandCell::field(QStringLiteral("clt_nombre_completo"))};
    for (const QString &column : montos)
        linea << BandCell::sum(column, QStringLiteral("pgrp2")).withName(QStringLiteral("cRecibo_") + column);
    r.row(linea, kFila);
    r.fit(0);

    output::Band &gf = loc->footer();
    gf.setName(QStringLiteral("pgrpftrbnd1"));
    sumas(gf, QStringLiteral("Localidad"), QStringLiteral("pgrp1"), QStringLiteral("TOTAL LOCALIDAD"));
    gf.setBeforePrint([porcentajes](output::Band &band) { porcentajes(band, QStringLiteral("Localidad")); });

    // The general total of each currency closes its block; the report's
    // summary would add every currency and prints nothing.
    output::Band &mf = grupoMoneda->footer();
    mf.setName(QStringLiteral("pgrpftrbndMoneda"));
    sumas(mf, QStringLiteral("Total"), QStringLiteral("pgrpMoneda"), QStringLiteral("TOTAL GENERAL"));
    mf.setBeforePrint([porcentajes](output::Band &band) { porcentajes(band, QStringLiteral("Total")); });
    output::Band &sm = ppReport1->summary();
    sm.setName(QStringLiteral("psmrybnd1"));
    sm.setHeight(0);
    sm.setVisible(false);
}

} // namespace rbi
