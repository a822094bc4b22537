#include "reports/budgets/upresupuestoventas.h"

#include "common/datamodulo.h"
#include "data/dataset.h"
#include "data/messages.h"
#include "data/sqlsplice.h"

#include <QDate>
#include <QLineEdit>

namespace rbi {

namespace {

const QString kTablaLocalidad = QStringLiteral("presupuesto_venta_division_localidad");
const QStringList kClaveLocalidad = {QStringLiteral("cia_codigo"), QStringLiteral("div_codigo"),
                                     QStringLiteral("loc_codigo"), QStringLiteral("ano"), QStringLiteral("mes")};

} // namespace

using budget::BudgetMonth;

struct TFPresupuestoVentas::Private {
    data::DataSet *qryDivisiones = nullptr;
    data::DataSet *qrylocalidades = nullptr;
    data::DataSet *qryLocalidadesCompania = nullptr;
    data::DataSet *qrypresupuesto_venta = nullptr;
    data::DataSet *qrypresupuesto_division = nullptr;
    data::DataSet *qrypresupuesto_localidad = nullptr;
    data::DataSet *qrypresupuesto_localidad_compania = nullptr;

    // The month being prepared (while preparing) and the month the grid shows.
    BudgetMonth preparando;
    const BudgetMonth *cargado = nullptr;
    // The preparation's transaction, while it runs.
    data::ScopedTransaction *preparacion = nullptr;
    // The keys of the row being deleted, whose division's totals follow it.
    QString ciaBorrada;
    QString divBorrada;

    void abrir(data::DataSet *ds, const BudgetMonth &m, const QString &cia, const QString &div = {})
    {
        ds->close();
        ds->setParam(QStringLiteral("cia_codigo"), cia);
        if (!div.isNull())
            ds->setParam(QStringLiteral("div_codigo"), div);
        ds->setParam(QStringLiteral("ano"), m.year);
        ds->setParam(QStringLiteral("mes"), m.month);
        ds->open();
    }

    void completarLocalidades(data::DataSet &division);
    // The statements that rewrite the totals from the stored location rows of
    // the month the grid shows. A null division sums the whole company.
    QStringList sumaLocalidades(const QString &columna, const QString &div) const;
    void actualizarCompania(const QString &cia);
    void actualizarDivision(const QString &cia, const QString &div);
};

ui::WindowIdentity TFPresupuestoVentas::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("mniPresupuestodeVentas1"), QStringLiteral("TFPresupuestoVentas"),
                              QStringLiteral("FPresupuestoVentas"), QStringLiteral("Presupuesto de Ventas"))
        .inMenu(QStringLiteral("mniDefinicin2"), 10, QStringLiteral("Presupuesto de Ventas"))
        .saves({QStringLiteral("presupuesto_venta"), QStringLiteral("presupuesto_venta_division"),
                QStringLiteral("presupuesto_venta_division_localidad")});
}

TFPresupuestoVentas::TFPresupuestoVentas(QWidget *parent)
    : budget::BudgetEntryWindow(windowIdentity().objectName, windowIdentity().caption, parent)
    , d(std::make_unique<Private>())
{
    d->cargado = &loaded();

    // --- data sets --------------------------------------------------------
    d->qryDivisiones = query(QStringLiteral("qryDivisiones"),
                             {QStringLiteral("select *"), QStringLiteral("from divisiones"),
                              QStringLiteral("where cia_codigo = :cia_codigo"), QStringLiteral("order by div_codigo")});
    d->qrylocalidades = query(QStringLiteral("qrylocalidades"),
                              {QStringLiteral("select *"), QStringLiteral("from localidades"),
                               QStringLiteral("where cia_codigo = :cia_codigo"),
                               QStringLiteral("and div_codigo =:div_codigo"), QStringLiteral("order by loc_codigo")});
    d->qryLocalidadesCompania = query(QStringLiteral("qryLocalidadesCompania"),
                                      {QStringLiteral("select *"), QStringLiteral("from localidades"),
                                       QStringLiteral("where cia_codigo = :cia_codigo"),
                                       QStringLiteral("order by loc_codigo")});
    d->qrypresupuesto_venta = query(QStringLiteral("qrypresupuesto_venta"),
                                    {QStringLiteral("select *"), QStringLiteral("from presupuesto_venta"),
                                     QStringLiteral("where cia_codigo = :cia_codigo"), QStringLiteral("and ano = :ano"),
                                     QStringLiteral("and mes = :mes"), QStringLiteral("order by cia_codigo")});
    d->qrypresupuesto_venta->setUpdateTable(
        QStringLiteral("presupuesto_venta"),
        {QStringLiteral("cia_codigo"), QStringLiteral("ano"), QStringLiteral("mes")});
    d->qrypresupuesto_division = query(
        QStringLiteral("qrypresupuesto_division"),
        {QStringLiteral("select *"), QStringLiteral("from presupuesto_venta_division"),
         QStringLiteral("where cia_codigo = :cia_codigo"), QStringLiteral("and div_codigo = :div_codigo"),
         QStringLiteral("and ano = :ano"), QStringLiteral("and mes = :mes"), QStringLiteral("order by div_codigo")});
    d->qrypresupuesto_division->setUpdateTable(
        QStringLiteral("presupuesto_venta_division"),
        {QStringLiteral("cia_codigo"), QStringLiteral("div_codigo"), QStringLiteral("ano"), QStringLiteral("mes")});
    d->qrypresupuesto_localidad = query(
        QStringLiteral("qrypresupuesto_localidad"),
        {QStringLiteral("select *"), QStringLiteral("from presupuesto_venta_division_localidad"),
         QStringLiteral("where cia_codigo =:cia_codigo"), QStringLiteral("and div_codigo =:div_codigo"),
         QStringLiteral("and ano =:ano"), QStringLiteral("and mes =:mes"), QStringLiteral("order by loc_codigo")});
    d->qrypresupuesto_localidad->setUpdateTable(kTablaLocalidad, kClaveLocalidad);
    d->qrypresupuesto_localidad_compania = query(
        QStringLiteral("qrypresupuesto_localidad_compania"),
        {QStringLiteral("select *"), QStringLiteral("from presupuesto_venta_division_localidad"),
         QStringLiteral("where cia_codigo =:cia_codigo"), QStringLiteral("and ano =:ano"),
         QStringLiteral("and mes =:mes"), QStringLiteral("order by div_codigo,loc_codigo")});
    d->qrypresupuesto_localidad_compania->setUpdateTable(kTablaLocalidad, kClaveLocalidad);
    d->qrypresupuesto_localidad_compania->addLookupField(
        QStringLiteral("loc_descripcion"), QStringLiteral("LOC_CODIGO"), d->qryLocalidadesCompania,
        QStringLiteral("LOC_CODIGO"), QStringLiteral("LOC_DESCRIPCION"));

    // Every save of a location row keeps its total equal to credit + cash.
    auto fijarTotal = [](data::DataSet &ds) {
        ds.setValue(QStringLiteral("total_presupuesto_localidad"),
                    ds.fieldByName(QStringLiteral("monto_credito_localidad")).asFloat()
                        + ds.fieldByName(QStringLiteral("monto_contado_localidad")).asFloat());
    };
    d->qrypresupuesto_localidad->addBeforePost(fijarTotal);
    d->qrypresupuesto_localidad_compania->addBeforePost(fijarTotal);

    // A new location row of the preparation: the current location of the
    // division, zero amounts, state "A".
    d->qrypresupuesto_localidad->addOnNewRecord([this](data::DataSet &ds) {
        const BudgetMonth &m = d->preparando;
        ds.setValue(QStringLiteral("cia_codigo"), m.company);
        ds.setValue(QStringLiteral("div_codigo"), d->qrylocalidades->value(QStringLiteral("div_codigo")));
        ds.setValue(QStringLiteral("loc_codigo"), d->qrylocalidades->value(QStringLiteral("loc_codigo")));
        ds.setValue(QStringLiteral("ano"), m.year);
        ds.setValue(QStringLiteral("mes"), m.month);
        ds.setValue(QStringLiteral("monto_credito_localidad"), 0.0);
        ds.setValue(QStringLiteral("monto_contado_localidad"), 0.0);
        ds.setValue(QStringLiteral("total_presupuesto_localidad"), 0.0);
        ds.setValue(QStringLiteral("estado_localidad"), QStringLiteral("A"));
    });
    d->qrypresupuesto_division->addAfterPost([this](data::DataSet &ds) { d->completarLocalidades(ds); });

    setGrid(d->qrypresupuesto_localidad_compania,
            {{QStringLiteral("LOC_CODIGO"), QStringLiteral("Código"), true, false, 70},
             {QStringLiteral("loc_descripcion"), QStringLiteral("Nombre de la Localidad"), true, false, 260},
             {QStringLiteral("MONTO_CONTADO_LOCALIDAD"), QStringLiteral("Ventas Contado"), false, true},
             {QStringLiteral("MONTO_CREDITO_LOCALIDAD"), QStringLiteral("Ventas Créditos"), false, true},
             {QStringLiteral("TOTAL_PRESUPUESTO_LOCALIDAD"), QStringLiteral("Total Presupuesto"), true, true}});
    FormCreate();
}

TFPresupuestoVentas::~TFPresupuestoVentas() = default;

data::DataSet *TFPresupuestoVentas::qrypresupuesto_localidad_compania() const
{
    return d->qrypresupuesto_localidad_compania;
}

void TFPresupuestoVentas::FormCreate()
{
    editano()->setText(QDate::currentDate().toString(QStringLiteral("yyyy")));
    qrycompanias()->close();
    qrycompanias()->open();
    d->qryDivisiones->close();
}

// The grid keeps the rows of the month it shows (its totals follow them),
// but an edit pending in it is settled as soon as the year or month is left
// for another month, not later at the company field.
void TFPresupuestoVentas::editanoExit()
{
    d->qrypresupuesto_localidad->close();
    settleMonthChange();
}

void TFPresupuestoVentas::cbbMesExit()
{
    editanoExit();
}

void TFPresupuestoVentas::prepare(const BudgetMonth &m)
{
    d->qrypresupuesto_localidad->close();
    d->preparando = m;

    data::ScopedTransaction preparacion(connection());
    d->preparacion = &preparacion;
    struct Fin {
        Private *d;
        ~Fin() { d->preparacion = nullptr; }
    } fin{d.get()};
    try {
        preparacion.begin();

        // The company row of the month.
        d->abrir(d->qrypresupuesto_venta, m, m.company);
        if (d->qrypresupuesto_venta->isEmpty()) {
            auto *ds = d->qrypresupuesto_venta;
            ds->append();
            ds->setValue(QStringLiteral("cia_codigo"), m.company);
            ds->setValue(QStringLiteral("ano"), m.year);
            ds->setValue(QStringLiteral("mes"), m.month);
            ds->setValue(QStringLiteral("comentario"), QString());
            ds->setValue(QStringLiteral("monto_credito"), 0.0);
            ds->setValue(QStringLiteral("monto_contado"), 0.0);
            ds->setValue(QStringLiteral("total_presupuesto"), 0.0);
            ds->setValue(QStringLiteral("estado"), QStringLiteral("A"));
            ds->post();
        }

        // One row per division; saving it completes its locations.
        d->qryDivisiones->close();
        d->qryDivisiones->setParam(QStringLiteral("cia_codigo"), m.company);
        d->qryDivisiones->open();
        for (d->qryDivisiones->first(); !d->qryDivisiones->eof(); d->qryDivisiones->next()) {
            auto *ds = d->qrypresupuesto_division;
            d->abrir(ds, m, d->qryDivisiones->fieldByName(QStringLiteral("cia_codigo")).asString(),
                     d->qryDivisiones->fieldByName(QStringLiteral("div_codigo")).asString());
            if (!ds->isEmpty()) {
                ds->edit();
            } else {
                ds->append();
                ds->setValue(QStringLiteral("cia_codigo"), d->qryDivisiones->value(QStringLiteral("cia_codigo")));
                ds->setValue(QStringLiteral("div_codigo"), d->qryDivisiones->value(QStringLiteral("div_codigo")));
                ds->setValue(QStringLiteral("ano"), m.year);
                ds->setValue(QStringLiteral("mes"), m.month);
                ds->setValue(QStringLiteral("monto_credito_division"), 0.0);
                ds->setValue(QStringLiteral("monto_contado_division"), 0.0);
                ds->setValue(QStringLiteral("total_presupuesto_division"), 0.0);
                ds->setValue(QStringLiteral("estado_division"), QStringLiteral("A"));
            }
            ds->post();
        }

        preparacion.commit();

        d->qryLocalidadesCompania->close();
        d->qryLocalidadesCompania->setParam(QStringLiteral("cia_codigo"), m.company);
        d->qryLocalidadesCompania->open();
        d->abrir(d->qrypresupuesto_localidad_compania, m, m.company);
        setLoaded(m);
    } catch (const Abort &) {
        preparacion.rollback();
    } catch (const Interruption &) {
        // Stopped by the user: undone, and told where the run is reported.
        for (data::DataSet *ds : {d->qrypresupuesto_venta, d->qrypresupuesto_division})
            if (ds->isActive() && ds->state() != data::DataSet::State::Browse)
                ds->cancel();
        preparacion.rollback();
        throw;
    } catch (const std::exception &e) {
        for (data::DataSet *ds : {d->qrypresupuesto_venta, d->qrypresupuesto_division})
            if (ds->isActive() && ds->state() != data::DataSet::State::Browse)
                ds->cancel();
        preparacion.rollback();
        showMessage(QStringLiteral("Proceso cancelado debito al siguiente mensaje: ") + errorText(e));
    }
}

void TFPresupuestoVentas::Private::completarLocalidades(data::DataSet &division)
{
    const BudgetMonth &m = preparando;
    try {
        qrylocalidades->close();
        qrylocalidades->setParam(QStringLiteral("cia_codigo"), m.company);
        qrylocalidades->setParam(QStringLiteral("div_codigo"),
                                 division.fieldByName(QStringLiteral("div_codigo")).asString());
        qrylocalidades->open();
        if (qrylocalidades->isEmpty()) {
            qrypresupuesto_localidad->close();
            return;
        }
        abrir(qrypresupuesto_localidad, m, qrylocalidades->fieldByName(QStringLiteral("cia_codigo")).asString(),
              qrylocalidades->fieldByName(QStringLiteral("div_codigo")).asString());
        for (qrylocalidades->first(); !qrylocalidades->eof(); qrylocalidades->next()) {
            // Location codes are matched whole.
            const QString codigo = qrylocalidades->fieldByName(QStringLiteral("loc_codigo")).asString();
            if (!qrypresupuesto_localidad->locate(QStringLiteral("loc_codigo"), codigo)) {
                qrypresupuesto_localidad->append();
                qrypresupuesto_localidad->post();
            }
        }
    } catch (const std::exception &e) {
        if (qrypresupuesto_localidad->state() != data::DataSet::State::Browse && qrypresupuesto_localidad->isActive())
            qrypresupuesto_localidad->cancel();
        if (preparacion)
            preparacion->rollback();
        showMessage(QStringLiteral("Proceso cancelado debido al siguiente mensaje: ")
                    + BudgetEntryWindow::errorText(e));
    }
}

QStringList TFPresupuestoVentas::Private::sumaLocalidades(const QString &columna, const QString &div) const
{
    // An empty sum is 0: the totals are NOT NULL and a division can lose its
    // last location.
    QStringList lines{QStringLiteral("select isnull(sum(%1),0)").arg(columna),
                      QStringLiteral("from presupuesto_venta_division_localidad"),
                      QStringLiteral("where cia_codigo = ") + sql::quoted(cargado->company)};
    if (!div.isNull())
        lines << QStringLiteral("and div_codigo = ") + sql::quoted(div);
    lines << QStringLiteral("and ano = ") + cargado->yearText
          << QStringLiteral("and mes = ") + QString::number(cargado->month);
    return lines;
}

void TFPresupuestoVentas::Private::actualizarCompania(const QString &cia)
{
    const QString Y = cargado->yearText;
    const QString M = QString::number(cargado->month);
    QStringList lines{QStringLiteral("update presupuesto_venta"), QStringLiteral("set monto_credito = (")};
    lines << sumaLocalidades(QStringLiteral("monto_credito_localidad"), QString()) << QStringLiteral("),")
          << QStringLiteral("monto_contado = (")
          << sumaLocalidades(QStringLiteral("monto_contado_localidad"), QString()) << QStringLiteral("),")
          << QStringLiteral("total_presupuesto = (")
          << sumaLocalidades(QStringLiteral("total_presupuesto_localidad"), QString()) << QStringLiteral(")")
          << QStringLiteral("where cia_codigo = ") + sql::quoted(cia) << QStringLiteral("and ano = ") + Y
          << QStringLiteral("and mes = ") + M;
    data::DataSet &q = dm().AdoqryUtility;
    q.close();
    q.setSql(lines);
    q.execSql();
}

void TFPresupuestoVentas::Private::actualizarDivision(const QString &cia, const QString &div)
{
    const QString D = sql::quoted(div);
    const QString Y = cargado->yearText;
    const QString M = QString::number(cargado->month);
    QStringList lines{QStringLiteral("update presupuesto_venta_division"),
                      QStringLiteral("set monto_credito_division = (")};
    lines << sumaLocalidades(QStringLiteral("monto_credito_localidad"), div) << QStringLiteral("),")
          << QStringLiteral("monto_contado_division = (")
          << sumaLocalidades(QStringLiteral("monto_contado_localidad"), div) << QStringLiteral("),")
          << QStringLiteral("total_presupuesto_division = (")
          << sumaLocalidades(QStringLiteral("total_presupuesto_localidad"), div) << QStringLiteral(")")
          << QStringLiteral("where cia_codigo = ") + sql::quoted(cia) << QStringLiteral("and div_codigo = ") + D
          << QStringLiteral("and ano = ") + Y << QStringLiteral("and mes = ") + M;
    data::DataSet &q = dm().AdoqryUtility;
    q.close();
    q.setSql(lines);
    q.execSql();
}

void TFPresupuestoVentas::rowSaved(data::DataSet &row)
{
    if (!loaded().isValid())
        return;
    // The row's total from its stored amounts, in the save's transaction:
    // whatever was stored is a total equal to its parts.
    rewriteRowTotal(row, kTablaLocalidad, QStringLiteral("monto_credito_localidad + monto_contado_localidad"));
    d->actualizarCompania(row.fieldByName(QStringLiteral("cia_codigo")).asString());
    d->actualizarDivision(row.fieldByName(QStringLiteral("cia_codigo")).asString(),
                          row.fieldByName(QStringLiteral("div_codigo")).asString());
}

void TFPresupuestoVentas::rowDeleting(data::DataSet &row)
{
    d->ciaBorrada = row.fieldByName(QStringLiteral("cia_codigo")).asString();
    d->divBorrada = row.fieldByName(QStringLiteral("div_codigo")).asString();
}

// The deleted row's own division gets its totals rewritten, not the division
// of whichever row follows it.
void TFPresupuestoVentas::rowDeleted(data::DataSet &)
{
    if (!loaded().isValid())
        return;
    d->actualizarCompania(d->ciaBorrada);
    d->actualizarDivision(d->ciaBorrada, d->divBorrada);
}

void TFPresupuestoVentas::UpdatePresupuestoCompania()
{
    if (loaded().isValid())
        d->actualizarCompania(d->qrypresupuesto_localidad_compania->value(QStringLiteral("cia_codigo")).toString());
}

void TFPresupuestoVentas::UpdatePresupuestoDivision()
{
    const auto *grid = d->qrypresupuesto_localidad_compania;
    if (loaded().isValid())
        d->actualizarDivision(grid->value(QStringLiteral("cia_codigo")).toString(),
                              grid->value(QStringLiteral("div_codigo")).toString());
}

} // namespace rbi
