#include "reports/ledger/ledgerdetailbands.h"

#include "data/dataset.h"
#include "output/band/bandlayout.h"
#include "output/band/bandreport.h"
#include "output/outputservices.h"

// Band lines and cells are written with designated initializers: the members
// left out keep their defaults, which GCC 12 reports as missing initializers.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace rbi::report {

namespace {

const QString kMonto = QStringLiteral("#,0.00");
const QString kFecha = QStringLiteral("dd/mm/yyyy");

} // namespace

// Movements under their account: date, type, number, debit, credit, bank,
// bank account, location and document type; the account's debit and credit
// sums below them.
LedgerDetailBand layoutLedgerMovements(QObject *owner, data::DataSet &rows)
{
    using output::BandCell;
    auto *rep = new output::BandReport(owner);
    rep->setObjectName(QStringLiteral("rDetalleCuenta"));
    rep->setDataSet(&rows, QStringLiteral("plTransacciones"));
    rep->setPageSetup(output::PageSetup::letter());
    rep->setDocumentTitle(QStringLiteral("Reporte de Detalle Contable"));
    rep->setPreviewFormCreate([](output::BandReport &r) { MaximizarVistaPrevia(r); });
    const qreal w = rep->contentWidth();

    // Fecha, Tipo, Numero, Debito, Credito, Banco, Cuenta, Localidad, Tipo (document).
    const QList<output::BandColumn> columnas{
        {.width = 19, .format = kFecha},
        {.width = 10},
        {.width = 16, .align = Qt::AlignRight},
        {.width = 27, .align = Qt::AlignRight, .format = kMonto},
        {.width = 27, .align = Qt::AlignRight, .format = kMonto, .gap = 3},
        {.width = 11},
        {.width = 22},
        {.width = 16},
        {.width = w - 159},
    };

    // The location, the title, the range and the filters the report ran with
    // (filled when it prints); print date, time and page at the right.
    output::Band &ph = rep->pageHeader();
    ph.setName(QStringLiteral("phDetalleCuenta"));
    const output::PageHeadingItems encabezado = output::standardPageHeading(
        *rep,
        {.company = "loc_descripcion",
         .companySize = 11,
         .title = "Reporte de Detalle Contable (Gastos)",
         .titleSize = 13,
         .range = "lblfecha",
         .filters = output::kFiltersMemo,
         .stamp = output::PageHeading::Stamp::Labelled,
         .side = 45});
    // The shaded caption bar.
    auto *barra = ph.addShape({0, encabezado.bottom + 2.5, w, 5.5});
    barra->setFillColor(QColor(0xD9, 0xD9, 0xD9));
    barra->setPenWidth(0);
    output::BandCursor cabecera(ph, columnas, encabezado.bottom + 3);
    cabecera.setFontSize(8.5);
    cabecera.captions({QStringLiteral("Fecha"), QStringLiteral("Tipo"), QStringLiteral("Numero"),
                       QStringLiteral("Debito"), QStringLiteral("Credito"), QStringLiteral("Banco"),
                       QStringLiteral("Cuenta"), QStringLiteral("Localidad"), QStringLiteral("Tipo")},
                      true, 4.5);
    cabecera.fit(1);

    // The company is the outermost group, each on pages of its own: the same
    // account code of two companies (two sets of books, perhaps two
    // currencies) makes two account blocks with two totals.
    output::BandGroup *gc = rep->addGroup(QStringLiteral("grpCompania"), QStringLiteral("cia_codigo"));
    gc->setStartNewPage(true);
    gc->header().setName(QStringLiteral("ghCompania"));
    output::BandCursor empresa(gc->header(), {{.width = 22}, {.width = 40}}, 1.5);
    empresa.row({BandCell::label(QStringLiteral("Compañía:")).inBold(),
                 BandCell::field(QStringLiteral("cia_codigo")).inBold()});
    empresa.fit(0.5);
    gc->header().setVisible(false);
    gc->footer().setName(QStringLiteral("gfCompania"));
    gc->footer().setHeight(0);
    gc->footer().setVisible(false);

    output::BandGroup *g = rep->addGroup(QStringLiteral("grpCuenta"), QStringLiteral("CAT_CODIGO"));
    g->setKeepTogether(true);
    output::Band &gh = g->header();
    gh.setName(QStringLiteral("ghCuenta"));
    output::BandCursor cuenta(gh, columnas, 1.5);
    cuenta.row({BandCell::field(QStringLiteral("CAT_CODIGO")).inBold(),
                BandCell::field(QStringLiteral("CAT_DESCRIPCION")).withSpan(8).inBold()});
    cuenta.fit(0.5);

    output::Band &d = rep->detail();
    d.setName(QStringLiteral("dtDetalleCuenta"));
    output::BandCursor detalle(d, columnas);
    detalle.setFontSize(8.5);
    detalle.row({BandCell::field(QStringLiteral("fecha")), BandCell::field(QStringLiteral("TDO_CODIGO")),
                 BandCell::field(QStringLiteral("numero")), BandCell::field(QStringLiteral("debito")),
                 BandCell::field(QStringLiteral("credito")), BandCell::field(QStringLiteral("ban_codigo")),
                 BandCell::field(QStringLiteral("cta_numero")), BandCell::field(QStringLiteral("loc_codigo")),
                 BandCell::field(QStringLiteral("tipo_documento"))},
                4.5);
    detalle.fit(0);

    output::Band &gf = g->footer();
    gf.setName(QStringLiteral("gfCuenta"));
    output::BandCursor sumas(gf, columnas);
    sumas.setFontSize(8.5);
    sumas.rule({}, sumas.columnLeft(3), sumas.columnLeft(5) - sumas.columnLeft(3));
    sumas.row({{},
               {},
               {},
               BandCell::sum(QStringLiteral("debito"), g->name()).withName(QStringLiteral("sumDebito")).inBold(),
               BandCell::sum(QStringLiteral("credito"), g->name()).withName(QStringLiteral("sumCredito")).inBold()},
              5);
    sumas.fit(1);
    return {rep, encabezado.range};
}

// Daily totals: per account, per date, one line per location; sums of debit,
// credit and difference below each date and each account.
LedgerDetailBand layoutLedgerDailyTotals(QObject *owner, data::DataSet &rows)
{
    using output::BandCell;
    auto *rep = new output::BandReport(owner);
    rep->setObjectName(QStringLiteral("repfecha"));
    rep->setDataSet(&rows, QStringLiteral("plAuxiliarFecha"));
    rep->setPageSetup(output::PageSetup::letter());
    rep->setDocumentTitle(QStringLiteral("Detalle Contable Auxiliar por Fecha"));
    rep->setPreviewFormCreate([](output::BandReport &r) { MaximizarVistaPrevia(r); });
    const qreal w = rep->contentWidth();

    // Two indents (date, location), the location code, the description and
    // the three amounts.
    const QList<output::BandColumn> columnas{
        {.width = 6},
        {.width = 6},
        {.width = 16},
        {.width = w - 128},
        {.width = 31, .align = Qt::AlignRight, .format = kMonto},
        {.width = 31, .align = Qt::AlignRight, .format = kMonto},
        {.width = 31, .align = Qt::AlignRight, .format = kMonto},
    };
    const auto montos = [](const QString &group, bool bold) {
        return QList<BandCell>{BandCell::sum(QStringLiteral("debito"), group).inBold(bold),
                               BandCell::sum(QStringLiteral("credito"), group).inBold(bold),
                               BandCell::sum(QStringLiteral("diferencia"), group).inBold(bold)};
    };

    // The company, the title, the range and the filters the report ran with
    // (filled when it prints); the page at the right.
    output::Band &ph = rep->pageHeader();
    ph.setName(QStringLiteral("phFecha"));
    const output::PageHeadingItems encabezado = output::standardPageHeading(
        *rep,
        {.company = "cia_descripcion",
         .title = "Detalle Contable Auxiliar por Fecha",
         .titleSize = 10,
         .range = "lbrangofecha",
         .filters = output::kFiltersMemo,
         .stamp = output::PageHeading::Stamp::Pages,
         .stampSize = 10});
    output::BandCursor cabecera(ph, columnas, encabezado.bottom + 0.5);
    cabecera.setFontSize(9);
    cabecera.row({BandCell::label(QStringLiteral("CUENTA")).withSpan(3).inBold(),
                  BandCell::label(QStringLiteral("DESCRIPCION DE LA CUENTA")).inBold(),
                  BandCell::label(QStringLiteral("DEBITO")).inBold(),
                  BandCell::label(QStringLiteral("CREDITO")).inBold(),
                  BandCell::label(QStringLiteral("DIFERENCIA")).inBold()});
    cabecera.rule();
    cabecera.fit(0);

    // The company is the outermost group, each on pages of its own (headed
    // by its name): the same account or location code of two companies
    // never shares a block, so no total counts a line of another company's
    // books that is not printed beside it.
    output::BandGroup *gCompania = rep->addGroup(QStringLiteral("grpCompania"), QStringLiteral("cia_codigo"));
    gCompania->setStartNewPage(true);
    for (output::Band *band : {&gCompania->header(), &gCompania->footer()}) {
        band->setHeight(0);
        band->setVisible(false);
    }
    gCompania->header().setName(QStringLiteral("ghCompania"));
    gCompania->footer().setName(QStringLiteral("gfCompania"));
    output::BandGroup *gCuenta = rep->addGroup(QStringLiteral("grpCuenta"), QStringLiteral("cat_codigo"));
    gCuenta->setKeepTogether(true);
    output::BandGroup *gFecha = rep->addGroup(QStringLiteral("grpFecha"), QStringLiteral("fecha"));
    output::BandGroup *gLocalidad = rep->addGroup(QStringLiteral("grpLocalidad"), QStringLiteral("loc_codigo"));
    gLocalidad->setKeepTogether(true);

    gCuenta->header().setName(QStringLiteral("ghCuenta"));
    output::BandCursor cuenta(gCuenta->header(), columnas, 1.5);
    cuenta.row({BandCell::field(QStringLiteral("cat_codigo")).withSpan(3).inBold(),
                BandCell::field(QStringLiteral("cat_descripcion")).inBold()});
    cuenta.fit(0);

    gFecha->header().setName(QStringLiteral("ghFecha"));
    output::BandCursor fecha(gFecha->header(), columnas, 0.5);
    fecha.setFontSize(9);
    fecha.row({{}, BandCell::field(QStringLiteral("fecha")).withFormat(kFecha).withSpan(3).inBold()}, 4.5);
    fecha.fit(0);

    // The data line is the location group's header; its footer and the detail print nothing.
    gLocalidad->header().setName(QStringLiteral("ghLocalidad"));
    output::BandCursor linea(gLocalidad->header(), columnas);
    linea.setFontSize(9);
    linea.row({{},
               {},
               BandCell::field(QStringLiteral("loc_codigo")),
               BandCell::field(QStringLiteral("loc_descripcion")),
               BandCell::field(QStringLiteral("debito")),
               BandCell::field(QStringLiteral("credito")),
               BandCell::field(QStringLiteral("diferencia"))},
              4.5);
    linea.fit(0);
    gLocalidad->footer().setName(QStringLiteral("gfLocalidad"));
    gLocalidad->footer().setHeight(0);
    rep->detail().setName(QStringLiteral("dtFecha"));
    rep->detail().setHeight(0);

    gFecha->footer().setName(QStringLiteral("gfFecha"));
    output::BandCursor dia(gFecha->footer(), columnas);
    dia.setFontSize(9);
    dia.rule({}, dia.columnLeft(4) + 4, dia.columnLeft(7) - dia.columnLeft(4) - 4);
    dia.row(QList<BandCell>{{}, {}, {}, BandCell::label(QStringLiteral("Total del día"))}
                + montos(gFecha->name(), false),
            4.5);
    dia.fit(0.5);

    gCuenta->footer().setName(QStringLiteral("gfCuenta"));
    output::BandCursor total(gCuenta->footer(), columnas);
    total.setFontSize(9);
    total.rule({}, total.columnLeft(4) + 4, total.columnLeft(7) - total.columnLeft(4) - 4);
    total.row(QList<BandCell>{{}, {}, {}, BandCell::label(QStringLiteral("Total de la cuenta")).inBold()}
                  + montos(gCuenta->name(), true),
              4.5);
    total.fit(2);
    return {rep, encabezado.range};
}

} // namespace rbi::report
