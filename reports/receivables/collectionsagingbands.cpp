#include "reports/receivables/collectionsagingbands.h"

#include "output/band/bandlayout.h"
#include "output/band/bandreport.h"
#include "output/band/calcfield.h"
#include "output/band/memo.h"
#include "output/outputservices.h"
#include "reports/receivables/agingsql.h"

// Band lines and cells are written with designated initializers: the members
// left out keep their defaults, which GCC 12 reports as missing initializers.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace rbi::report {

namespace {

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
    for (const AgingBucket &bucket : agingBuckets())
        columns << bucket.column;
    columns << QStringLiteral("dcc_monto_neto");
    return columns;
}

// The column of the customer and of the first amount in a line.
constexpr int kColCliente = 5;
constexpr int kColMontos = 6;
constexpr qreal kFila = 4.6;

} // namespace

double CollectionsAgingBands::share(double amount, double total)
{
    return total == 0 ? 0.0 : amount / total * 100;
}

void CollectionsAgingBands::prepare(bool detailed, const QString &range, const QStringList &filters)
{
    m_report->group(QStringLiteral("pgrp2"))->footer().setVisible(detailed);
    m_range->setCaption(range);
    m_filters->setLines(filters);
}

CollectionsAgingBands::CollectionsAgingBands(QObject *owner, data::DataSet *rows)
{

    using output::BandCell;
    m_report = new output::BandReport(owner);
    m_report->setObjectName(QStringLiteral("m_report"));
    m_report->setDataSet(rows, QStringLiteral("plTransacciones"));
    m_report->setPageSetup(output::PageSetup::customLandscape({215.9, 279.4}));
    m_report->setDocumentTitle(QStringLiteral("Antiguedad de los Cobros"));
    m_report->setPreviewFormCreate([](output::BandReport &rep) { MaximizarVistaPrevia(rep); });
    const qreal ancho = m_report->contentWidth();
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
    output::Band &cabecera = m_report->pageHeader();
    cabecera.setName(QStringLiteral("ppHeaderBand1"));
    const output::PageHeadingItems encabezado = output::standardPageHeading(
        *m_report,
        {.company = "cia_descripcion",
         .title = "Antiguedad de los Cobros",
         .range = "lblfecha",
         .filters = "mmoFiltro",
         .filtersAt = output::PageHeading::FiltersAt::Left,
         .filtersSize = 7,
         .stamp = output::PageHeading::Stamp::DateAndPages,
         .stampSize = 7,
         .side = 70});
    m_filters = encabezado.filters;
    m_range = encabezado.range;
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
    const auto porcentajes = [montos](output::Band &band, const QString &prefijo) {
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
    m_report->detail().setHeight(0);

    // The currency is the outermost group: amounts in pesos and in dollars
    // are never added, each currency closes with its own general total.
    output::BandGroup *grupoMoneda = m_report->addGroup(QStringLiteral("pgrpMoneda"), QStringLiteral("mon_codigo"));
    output::Band &mh = grupoMoneda->header();
    mh.setName(QStringLiteral("pgrphdrbndMoneda"));
    output::BandCursor mc(mh, {{.width = 20, .gap = 1}, {.width = 40}}, 2);
    mc.row(
        {BandCell::label(QStringLiteral("MONEDA:")).inBold(), BandCell::field(QStringLiteral("mon_codigo")).inBold()});
    mc.fit(0.5);

    // Companies are an invisible outer group, so that equal location codes of
    // two companies make two blocks.
    output::BandGroup *cia = m_report->addGroup(QStringLiteral("pgrpCompania"), QStringLiteral("cia_codigo"));
    for (output::Band *band : {&cia->header(), &cia->footer()}) {
        band->setHeight(0);
        band->setVisible(false);
    }

    output::BandGroup *loc = m_report->addGroup(QStringLiteral("pgrp1"), QStringLiteral("loc_codigo"));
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
    output::BandGroup *tdo = m_report->addGroup(QStringLiteral("pgrpTipo"), QStringLiteral("tdo_codigo"));
    for (output::Band *band : {&tdo->header(), &tdo->footer()}) {
        band->setHeight(0);
        band->setVisible(false);
    }

    output::BandGroup *recibo = m_report->addGroup(QStringLiteral("pgrp2"), QStringLiteral("cxc_codigo"));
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
    output::Band &sm = m_report->summary();
    sm.setName(QStringLiteral("psmrybnd1"));
    sm.setHeight(0);
    sm.setVisible(false);
}

} // namespace rbi::report
