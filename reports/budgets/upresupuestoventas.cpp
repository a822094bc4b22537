/*
 * Runs the sales budget window over seven data sets: divisions, locations of a division and of the
 * company, and the company, division and location rows of a month, the last opened company-wide as
 * the grid. prepare creates the company row when missing and posts each division row. Each
 * division post triggers completarLocalidades, which appends that division's missing location
 * rows, all inside one transaction that Private points to while it runs. After the commit the grid
 * opens and setLoaded records the month. cargado follows that loaded month, so each later save or
 * delete rewrites the company and division totals of the month shown.
 */
#include "reports/budgets/upresupuestoventas.h"

#include "common/datamodulo.h"
#include "data/dataset.h"
#include "data/messages.h"
#include "reports/budgets/salesbudgetrows.h"
#include "reports/budgets/salesbudgetsql.h"

#include <QDate>
#include <QLineEdit>

namespace rbi {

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
    // Set once in the constructor to the base's loaded month, so the total rewrites use the month
    // last passed to setLoaded and never the fields.
    const BudgetMonth *cargado = nullptr;
    // The preparation's transaction, while it runs.
    data::TransactionGuard *preparacion = nullptr;
    // The keys of the row being deleted, whose division's totals follow it.
    QString ciaBorrada;
    // rowDeleting fills these and rowDeleted reads them, because after the delete the current
    // record is another row.
    QString divBorrada;

    // A null div skips the division parameter, which the company-level statements need. QString{}
    // is null but "" is not, so an empty division code is still bound.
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
    // Rewrite the totals from the stored location rows of the month the grid
    // shows.
    void actualizarCompania(const QString &cia) { ejecutar(budget::salesBudgetCompanyTotalsLines(*cargado, cia)); }
    void actualizarDivision(const QString &cia, const QString &div)
    {
        ejecutar(budget::salesBudgetDivisionTotalsLines(*cargado, cia, div));
    }
    // The data module's utility query is shared, so it is closed and given the new statement
    // before each run.
    static void ejecutar(const QStringList &lines)
    {
        data::DataSet &q = dm().AdoqryUtility;
        q.close();
        q.setSql(lines);
        q.execSql();
    }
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
    // This is taken before any hook or handler can dereference cargado.
    d->cargado = &loaded();

    // --- data sets --------------------------------------------------------
    d->qryDivisiones = query(QStringLiteral("qryDivisiones"), budget::salesBudgetDivisionsLines());
    d->qrylocalidades = query(QStringLiteral("qrylocalidades"), budget::salesBudgetDivisionLocationsLines());
    d->qryLocalidadesCompania = query(QStringLiteral("qryLocalidadesCompania"),
                                      budget::salesBudgetCompanyLocationsLines());
    d->qrypresupuesto_venta = query(QStringLiteral("qrypresupuesto_venta"), budget::salesBudgetCompanyRowLines());
    // The company row saves to presupuesto_venta by company, year and month; the division row
    // below adds div_codigo to that key.
    d->qrypresupuesto_venta->setUpdateTable(
        QStringLiteral("presupuesto_venta"),
        {QStringLiteral("cia_codigo"), QStringLiteral("ano"), QStringLiteral("mes")});
    d->qrypresupuesto_division = query(QStringLiteral("qrypresupuesto_division"),
                                       budget::salesBudgetDivisionRowLines());
    d->qrypresupuesto_division->setUpdateTable(
        QStringLiteral("presupuesto_venta_division"),
        {QStringLiteral("cia_codigo"), QStringLiteral("div_codigo"), QStringLiteral("ano"), QStringLiteral("mes")});
    d->qrypresupuesto_localidad = query(QStringLiteral("qrypresupuesto_localidad"),
                                        budget::salesBudgetLocationRowsLines());
    d->qrypresupuesto_localidad->setUpdateTable(budget::salesBudgetLocationTable(), budget::salesBudgetLocationKey());
    d->qrypresupuesto_localidad_compania = query(QStringLiteral("qrypresupuesto_localidad_compania"),
                                                 budget::salesBudgetCompanyLocationRowsLines());
    // Both location data sets save to the same table with the same key. The division-level one is
    // filled during preparation, and the company-level one is the grid.
    d->qrypresupuesto_localidad_compania->setUpdateTable(budget::salesBudgetLocationTable(),
                                                         budget::salesBudgetLocationKey());
    d->qrypresupuesto_localidad_compania->addLookupField(
        QStringLiteral("loc_descripcion"), QStringLiteral("LOC_CODIGO"), d->qryLocalidadesCompania,
        QStringLiteral("LOC_CODIGO"), QStringLiteral("LOC_DESCRIPCION"));

    // Every save of a location row keeps its total equal to credit + cash.
    d->qrypresupuesto_localidad->addBeforePost(budget::setSalesLocationTotal);
    d->qrypresupuesto_localidad_compania->addBeforePost(budget::setSalesLocationTotal);

    // A new location row of the preparation: the current location of the
    // division, zero amounts, state "A".
    d->qrypresupuesto_localidad->addOnNewRecord(
        [this](data::DataSet &ds) { budget::startSalesLocationRow(ds, *d->qrylocalidades, d->preparando); });
    // Every post of a division row, new or edited, completes that division's locations; prepare
    // relies on this to create the location rows.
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
    // Divisions stay closed until prepare opens them for a company.
    d->qryDivisiones->close();
}

// The grid keeps the rows of the month it shows (its totals follow them),
// but an edit pending in it is settled as soon as the year or month is left
// for another month, not later at the company field.
void TFPresupuestoVentas::editanoExit()
{
    // Only the division-level location set is closed, and the result of settleMonthChange is
    // ignored: the grid keeps the rows of the month it shows.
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

    // Fin clears d->preparacion when this scope ends, before the guard is destroyed, so
    // completarLocalidades never sees a guard that is gone.
    data::TransactionGuard preparacion(connection());
    d->preparacion = &preparacion;
    struct Fin {
        Private *d;
        ~Fin() { d->preparacion = nullptr; }
    } fin{d.get()};
    try {
        preparacion.begin();

        // The company row of the month.
        d->abrir(d->qrypresupuesto_venta, m, m.company);
        // A month without a company row gets one started by startSalesCompanyRow and posted.
        if (d->qrypresupuesto_venta->isEmpty()) {
            auto *ds = d->qrypresupuesto_venta;
            ds->append();
            budget::startSalesCompanyRow(*ds, m);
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
            // An existing division row is put into edit and posted unchanged only so that the
            // after-post hook runs. For example, a division whose row exists but which has a new
            // location gets that location's row.
            if (!ds->isEmpty()) {
                ds->edit();
            } else {
                ds->append();
                budget::startSalesDivisionRow(*ds, *d->qryDivisiones, m);
            }
            ds->post();
        }

        preparacion.commit();

        // The company's locations open before the grid so the lookup can show each row's
        // description.
        d->qryLocalidadesCompania->close();
        d->qryLocalidadesCompania->setParam(QStringLiteral("cia_codigo"), m.company);
        d->qryLocalidadesCompania->open();
        d->abrir(d->qrypresupuesto_localidad_compania, m, m.company);
        // setLoaded comes last, so a failure above keeps the previously loaded month.
        setLoaded(m);
    } catch (const Abort &) {
        // Abort is rolled back without a message and is not rethrown.
        preparacion.rollback();
    } catch (const Interruption &) {
        // Stopped by the user: undone, and told where the run is reported.
        for (data::DataSet *ds : {d->qrypresupuesto_venta, d->qrypresupuesto_division})
            if (ds->isActive() && ds->state() != data::DataSet::State::Browse)
                ds->cancel();
        preparacion.rollback();
        // The interruption is rethrown after undoing, so the caller that reports the run sees it.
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
    // This reads preparando, so it only holds meaning while prepare runs.
    const BudgetMonth &m = preparando;
    try {
        qrylocalidades->close();
        qrylocalidades->setParam(QStringLiteral("cia_codigo"), m.company);
        qrylocalidades->setParam(QStringLiteral("div_codigo"),
                                 division.fieldByName(QStringLiteral("div_codigo")).asString());
        qrylocalidades->open();
        // A division without locations returns here after closing the location set; its division
        // row stays posted.
        if (qrylocalidades->isEmpty()) {
            qrypresupuesto_localidad->close();
            return;
        }
        // The company and division come from the first location record, and they match the
        // parameters just set.
        abrir(qrypresupuesto_localidad, m, qrylocalidades->fieldByName(QStringLiteral("cia_codigo")).asString(),
              qrylocalidades->fieldByName(QStringLiteral("div_codigo")).asString());
        for (qrylocalidades->first(); !qrylocalidades->eof(); qrylocalidades->next()) {
            // Location codes are matched whole.
            const QString codigo = qrylocalidades->fieldByName(QStringLiteral("loc_codigo")).asString();
            // append fires startSalesLocationRow, which reads qrylocalidades' current record, so
            // the row gets the location the loop is on.
            if (!qrypresupuesto_localidad->locate(QStringLiteral("loc_codigo"), codigo)) {
                qrypresupuesto_localidad->append();
                qrypresupuesto_localidad->post();
            }
        }
    } catch (const std::exception &e) {
        // The error is handled here and not rethrown: the preparation's transaction is rolled back
        // through the pointer and the message is shown.
        if (qrypresupuesto_localidad->state() != data::DataSet::State::Browse && qrypresupuesto_localidad->isActive())
            qrypresupuesto_localidad->cancel();
        if (preparacion)
            preparacion->rollback();
        showMessage(QStringLiteral("Proceso cancelado debido al siguiente mensaje: ")
                    + BudgetEntryWindow::errorText(e));
    }
}

void TFPresupuestoVentas::rowSaved(data::DataSet &row)
{
    // Saves made while no month is loaded rewrite no totals.
    if (!loaded().isValid())
        return;
    // The row's total from its stored amounts, in the save's transaction:
    // whatever was stored is a total equal to its parts.
    rewriteRowTotal(row, budget::salesBudgetLocationTable(),
                    QStringLiteral("monto_credito_localidad + monto_contado_localidad"));
    // The company and division totals are rebuilt as sums of the stored location rows of the
    // loaded month, not by adding this row's change.
    d->actualizarCompania(row.fieldByName(QStringLiteral("cia_codigo")).asString());
    d->actualizarDivision(row.fieldByName(QStringLiteral("cia_codigo")).asString(),
                          row.fieldByName(QStringLiteral("div_codigo")).asString());
}

void TFPresupuestoVentas::rowDeleting(data::DataSet &row)
{
    // The keys are captured before the delete, while the row is still current.
    d->ciaBorrada = row.fieldByName(QStringLiteral("cia_codigo")).asString();
    d->divBorrada = row.fieldByName(QStringLiteral("div_codigo")).asString();
}

// The deleted row's own division gets its totals rewritten, not the division
// of whichever row follows it.
void TFPresupuestoVentas::rowDeleted(data::DataSet &)
{
    if (!loaded().isValid())
        return;
    // The captured keys are used because the current record has already moved on.
    d->actualizarCompania(d->ciaBorrada);
    d->actualizarDivision(d->ciaBorrada, d->divBorrada);
}

void TFPresupuestoVentas::UpdatePresupuestoCompania()
{
    // The company is taken from the grid's current row, and totals are rewritten only while a
    // month is loaded.
    if (loaded().isValid())
        d->actualizarCompania(d->qrypresupuesto_localidad_compania->value(QStringLiteral("cia_codigo")).toString());
}

void TFPresupuestoVentas::UpdatePresupuestoDivision()
{
    // The company and division are taken from the grid's current row, so the division rewritten is
    // the one of the selected location.
    const auto *grid = d->qrypresupuesto_localidad_compania;
    if (loaded().isValid())
        d->actualizarDivision(grid->value(QStringLiteral("cia_codigo")).toString(),
                              grid->value(QStringLiteral("div_codigo")).toString());
}

} // namespace rbi
