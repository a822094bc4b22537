/*
 * Builds the current-inventory window: code fields for company, warehouse, inventory type, item,
 * line, subline and brand, plus a currency, a rate, an order choice and an ITBIS box. On run it
 * turns these into a statement, streams the rows of qryReporte into the spreadsheet template and
 * adds a few named heading values. The currency and rate fields share state through m_tasa,
 * m_tasaMostrada and m_monedaBase. editmon_codigoExit fills all three, typing in the rate clears
 * the shown text, and tasaParaReporte reads them to choose between the stored rate and the typed
 * one. The constructor, limpiar and onSessionChanged all refresh the rate through ponerMoneda or
 * editmon_codigoExit.
 */
#include "reports/budgets/urepinventarioactualmulticompanias.h"

#include "common/datamodulo.h"
#include "common/fechas.h"
#include "common/mayusculas.h"
#include "common/report/datetext.h"
#include "common/session.h"
#include "common/ui/fieldhooks.h"
#include "common/ui/radiogroup.h"
#include "common/validadores.h"
#include "data/error.h"
#include "data/messages.h"
#include "data/sqlsplice.h"
#include "output/outputservices.h"
#include "reports/budgets/currentinventorysql.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <cmath>

namespace rbi {

ui::WindowIdentity TFRepInventarioActualMultiCompanias::windowIdentity()
{
    // Declares a single workbook; run reads outputs.at(0), so the stock workbook must stay first
    // in this list.
    return ui::WindowIdentity(QStringLiteral("mniInventarioActual1"),
                              QStringLiteral("TFRepInventarioActualMultiCompanias"),
                              QStringLiteral("FRepInventarioActualMultiCompanias"),
                              QStringLiteral("Reporte de Inventario Actual Multi-Compañías"))
        .inMenu(QStringLiteral("mniInventario1"), 10, QStringLiteral("Inventario Actual"))
        .writes({ui::workbook(QStringLiteral("t_stock.xls"), QStringLiteral("Reporte de stock.xls"))});
}

// Members are built in declaration order. The validators that capture this read sibling fields
// (articulo's edit, linea's text) only when a check runs, not during construction.
TFRepInventarioActualMultiCompanias::TFRepInventarioActualMultiCompanias(QWidget *parent)
    : report::ReportWindow(windowIdentity(), parent)
    , qryReporte(QStringLiteral("qryReporte"), &dm().puntoventa, this)
    , compania(this, QStringLiteral("cia_codigo"), QStringLiteral("editcompania"), report::companyCheck())
    , almacen(this, QStringLiteral("alm_codigo"), QStringLiteral("editalmacen"),
              [](const QString &code) { return ValidarAlmacenLocalidad(code, false); })
    , tipoInventario(this, QStringLiteral("tpi_codigo"), QStringLiteral("edittipoinventario"),
                     [](const QString &code) { return ValidarTipoInventario(code); })
    , articulo(this, QStringLiteral("art_codigo"), QStringLiteral("editarticulo"),
               [this](const QString &) { return ValidarProducto(articulo.edit()); })
    , linea(this, QStringLiteral("lin_codigo"), QStringLiteral("editlinea"),
            [](const QString &code) {
                // The line code goes into the session on every check, before validation, so it is
                // recorded even when it names no line.
                session().LineaBusqueda = code;
                return ValidarLinea(code);
            })
    , sublinea(this, QStringLiteral("sbl_codigo"), QStringLiteral("editsublinea"),
               [this](const QString &code) {
                   // Without a line there is nothing to look the subline up in: the description
                   // stays empty and ValidarSubLinea is not called.
                   if (!linea.isFilled())
                       return QString();
                   return ValidarSubLinea(linea.text(), code);
               })
    , marca(this, QStringLiteral("mar_codigo"), QStringLiteral("editmarca"),
            [](const QString &code) { return ValidarMarca(code); })
    , editmon_codigo(new QLineEdit(this))
    , editmon_tasa(new QLineEdit(this))
    , rgOrden(new ui::RadioGroup(
          QStringLiteral("Orden del Reporte"),
          {QStringLiteral("Codigo"), QStringLiteral("Descripcion"), QStringLiteral("Referencia")}, this))
    , chkItbis(new QCheckBox(QStringLiteral("Incluir Itbis"), this))
{
    // The output reads the rows once: only the current row is kept.
    qryReporte.setUniDirectional(true);
    // The item's description box doubles as a description filter.
    articulo.description()->setReadOnly(false);
    articulo.description()->setFocusPolicy(Qt::StrongFocus);
    // Copying the code box's palette makes the now-editable description box look like the input
    // beside it.
    articulo.description()->setPalette(articulo.edit()->palette());
    convertirAMayusculas(articulo.description());
    // Leaving the line field with nothing in it still records the line searched by.
    ui::setOnExit(linea.edit(), [this] {
        // The old description is cleared first, so an emptied field never keeps the previous
        // line's name.
        linea.description()->clear();
        session().LineaBusqueda = linea.text();
        if (linea.isFilled())
            linea.description()->setText(ValidarLinea(linea.text()));
    });

    editmon_codigo->setObjectName(QStringLiteral("editmon_codigo"));
    editmon_codigo->setMaximumWidth(80);
    ui::setSearchMarker(editmon_codigo);
    // Leaving the currency field rechecks the currency and rewrites the rate shown in
    // editmon_tasa.
    ui::setOnExit(editmon_codigo, [this] { editmon_codigoExit(); });
    editmon_tasa->setObjectName(QStringLiteral("editmon_tasa"));
    editmon_tasa->setMaximumWidth(120);
    editmon_tasa->setAlignment(Qt::AlignRight);
    ui::setSearchMarker(editmon_tasa);
    // A rate the user types is taken as typed, even when it reads like the one shown.
    connect(editmon_tasa, &QLineEdit::textEdited, this, [this] { m_tasaMostrada.clear(); });

    rgOrden->setObjectName(QStringLiteral("rgOrden"));
    rgOrden->setColumns(3);
    // Order defaults to "Codigo" (index 0), which run maps to Order::Code.
    rgOrden->setItemIndex(0);
    chkItbis->setObjectName(QStringLiteral("chkItbis"));
    // ITBIS is included by default, so run's price factor starts above 1 unless the box is
    // cleared.
    chkItbis->setChecked(true);

    layoutParameters(
        {
            row(QStringLiteral("Compañía"), compania),
            row(QStringLiteral("Almacén"), almacen),
            row(QStringLiteral("Tipo Inv"), tipoInventario),
            row(QStringLiteral("Artículo"), articulo),
            row(QStringLiteral("Linea"), linea),
            row(QStringLiteral("SubLinea"), sublinea),
            row(QStringLiteral("Marca"), marca),
            row(QStringLiteral("Moneda"), editmon_codigo),
            row(QStringLiteral("Tasa"), editmon_tasa),
        },
        {rgOrden, chkItbis});
    // Runs last, after every widget exists, because it writes into editmon_codigo and
    // editmon_tasa.
    FormCreate();
}

TFRepInventarioActualMultiCompanias::~TFRepInventarioActualMultiCompanias() = default;

void TFRepInventarioActualMultiCompanias::FormCreate()
{
    ponerMoneda(session().MonedaCompania);
}

void TFRepInventarioActualMultiCompanias::ponerMoneda(const QString &moneda)
{
    // Setting the text and then running the exit handler gives the same currency check and rate
    // lookup as a user leaving the field.
    editmon_codigo->setText(moneda);
    editmon_codigoExit();
}

QString TFRepInventarioActualMultiCompanias::tasaTexto(double value)
{
    // A fixed English locale with two decimals makes the text independent of the user's locale, so
    // it compares exactly with m_tasaMostrada. For example, 1234.5 becomes "1,234.50".
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(value, 'f', 2);
}

void TFRepInventarioActualMultiCompanias::editmon_codigoExit()
{
    const QString moneda = editmon_codigo->text();
    // An empty currency is not checked: no message appears, and the stored rate and shown text
    // stay as they were.
    if (moneda.trimmed().isEmpty())
        return;
    data::DataSet &q = dm().qryUtility;
    q.close();
    q.setSql({QStringLiteral("select *"), QStringLiteral("  from monedas"),
              QStringLiteral(" where mon_codigo = ") + sql::quoted(moneda)});
    q.open();
    // An unknown currency sends focus back to the field. m_tasa, m_tasaMostrada and the rate field
    // are left untouched.
    if (q.eof()) {
        editmon_codigo->setFocus();
        showMessage(QStringLiteral("Esta moneda no existe."));
        return;
    }
    // The base is remembered so onSessionChanged can tell whether the company currency has changed
    // since this lookup.
    m_monedaBase = session().MonedaCompania;
    m_tasa = TasaConversion(moneda, m_monedaBase, report::dateText(QDate::currentDate()));
    // m_tasa keeps full precision while the field shows two decimals. For example, a rate of
    // 58.4567 is shown as "58.46", and an untouched field still runs with 58.4567.
    m_tasaMostrada = tasaTexto(m_tasa);
    editmon_tasa->setText(m_tasaMostrada);
}

void TFRepInventarioActualMultiCompanias::checkParameters()
{
    // A company that does not exist would only give an empty sheet.
    if (compania.isFilled() && DescripcionCompania(compania.text()).isEmpty()) {
        // Focus is moved before the throw, so the refused field is ready for editing. An empty
        // company passes and means all companies.
        compania.edit()->setFocus();
        throw Refusal(QStringLiteral("Compañía no encontrada."));
    }
}

double TFRepInventarioActualMultiCompanias::tasaParaReporte()
{
    const QString texto = editmon_tasa->text();
    double tasa = 0;
    // The stored rate is used only while the field still shows exactly the text written by the
    // last check. Any edit clears m_tasaMostrada, so even retyping "58.46" is taken as 58.46.
    if (!m_tasaMostrada.isEmpty() && texto == m_tasaMostrada) {
        tasa = m_tasa;
    } else {
        try {
            tasa = TextoANumero(texto);
        } catch (const Refusal &) {
            // Text that TextoANumero refuses counts as 0 and so falls through to the default
            // below.
            tasa = 0;
        }
    }
    // Written as !(tasa > 0) so that NaN fails too. Zero, negatives and infinities all become 1,
    // and the field is rewritten so the user sees the rate used.
    if (!(tasa > 0) || !std::isfinite(tasa)) {
        editmon_tasa->setText(QStringLiteral("1"));
        tasa = 1;
    }
    return tasa;
}

void TFRepInventarioActualMultiCompanias::limpiar()
{
    LimpiarCampos(this);
    // The shown text is forgotten, so a rate left by the previous currency is reused only if the
    // check below sets it again.
    m_tasaMostrada.clear();
    ponerMoneda(session().MonedaCompania);
    // The inventory type returns to the session's current one, with its description looked up when
    // it is not empty.
    tipoInventario.edit()->setText(session().TipoInventarioActual);
    if (tipoInventario.isFilled())
        tipoInventario.description()->setText(ValidarTipoInventario(tipoInventario.text()));
}

void TFRepInventarioActualMultiCompanias::onSessionChanged()
{
    // The base window handles the change first. Nothing more happens while the company currency
    // stays the same.
    report::ReportWindow::onSessionChanged();
    if (m_monedaBase == session().MonedaCompania)
        return;
    // A currency field that is empty or still holds the old base follows the new company's
    // currency. Any other currency is kept, and only its rate is looked up again. For example,
    // with the base moving from A to B, a field showing A becomes B, while a field showing C keeps
    // C with the rate from C to B.
    if (editmon_codigo->text().trimmed().isEmpty() || editmon_codigo->text().trimmed() == m_monedaBase)
        ponerMoneda(session().MonedaCompania);
    else
        editmon_codigoExit();
}

void TFRepInventarioActualMultiCompanias::run()
{
    // Read first because it may rewrite the rate field to "1"; the same value goes into the
    // statement and the "tasa" heading.
    const double tasa = tasaParaReporte();
    // The session's costing method feeds both the statement and the "costo" description, so the
    // two always agree.
    const QString &metodo = session().CostoUtilizado;
    const budget::CurrentInventoryParams p{
        tasa,
        metodo,
        chkItbis->isChecked() ? 1 + session().PorcentajeItbis / 100 : 1,
        compania.text(),
        almacen.text(),
        tipoInventario.text(),
        articulo.text(),
        articulo.description()->text(),
        linea.text(),
        sublinea.text(),
        marca.text(),
        rgOrden->itemIndex() == 1       ? budget::CurrentInventoryParams::Order::Description
            : rgOrden->itemIndex() == 2 ? budget::CurrentInventoryParams::Order::Reference
                                        : budget::CurrentInventoryParams::Order::Code,
    };

    // The heading names the company the report was run for, not the
    // session's; looked up before the report's rows are streamed (one
    // active result per connection).
    const QString companiaReporte = compania.isFilled() ? DescripcionCompania(compania.text().trimmed())
                                                        : QStringLiteral("TODAS");

    // An empty result is written all the same (the template's blank band).
    openQuery(qryReporte, budget::currentInventoryLines(p), {}, QString());

    // The first declared output supplies both the template and the file name.
    output::SpreadsheetOutput hoja;
    hoja.templateName = identity().outputs.at(0).templateName;
    hoja.fileName = identity().outputs.at(0).fileName;
    hoja.dataSets = {{QStringLiteral("qryReporte"), &qryReporte}};
    // An empty currency field is reported as the company currency, matching the rate of 1 used in
    // that case.
    const QString moneda = editmon_codigo->text().trimmed().isEmpty() ? session().MonedaCompania
                                                                      : editmon_codigo->text().trimmed();
    hoja.namedValues = {
        {QStringLiteral("moneda"), moneda},
        {QStringLiteral("monedabase"), session().MonedaCompania},
        {QStringLiteral("tasa"), tasa},
        {QStringLiteral("costo"), budget::costDescription(metodo)},
        {QStringLiteral("itbis"),
         chkItbis->isChecked()
             ? QStringLiteral("Incluye ITBIS (%1%)")
                   .arg(QString::number(session().PorcentajeItbis, 'f', QLocale::FloatingPointShortest))
             : QStringLiteral("Sin ITBIS")},
        {QStringLiteral("compania"), companiaReporte},
    };
    // Writes the sheet from the query opened above, together with the named values.
    writeSpreadsheet(hoja);
}

} // namespace rbi
