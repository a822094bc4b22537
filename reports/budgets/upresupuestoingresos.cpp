/*
 * Runs the income budget window over three data sets: the company's locations, the month's
 * location rows shown in the grid, and a one-row read of the sales budget. The constructor wires a
 * before-post hook that recomputes each row's total and a new-record hook that fills a row from
 * the current location. prepare opens the locations and the month, then appends and posts a row
 * for each missing location inside one transaction. After that it reopens the month and marks it
 * loaded; saves rewrite the row total through the base, and leaving the year or month closes the
 * grid.
 */
#include "reports/budgets/upresupuestoingresos.h"

#include "data/dataset.h"
#include "data/messages.h"
#include "reports/budgets/incomebudgetsql.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>

namespace rbi {

using budget::BudgetMonth;

// The month in preparando is read by the new-record hook and by GetVentaContado, so it must be set
// before any row is appended.
struct TFPresupuestoIngresos::Private {
    data::DataSet *qrylocalidades = nullptr;
    data::DataSet *qrypresupuesto_localidad = nullptr;
    data::DataSet *qryPresupuestoVenta = nullptr;
    // The month being prepared.
    BudgetMonth preparando;

    // Closing first lets the new parameters take effect. prepare calls this before its loop so
    // that locate sees the stored rows, and again after the commit so the grid shows the rows as
    // stored.
    void abrirMes(const BudgetMonth &m)
    {
        auto *ds = qrypresupuesto_localidad;
        ds->close();
        ds->setParam(QStringLiteral("cia_codigo"), m.company);
        ds->setParam(QStringLiteral("ano"), m.year);
        ds->setParam(QStringLiteral("mes"), m.month);
        ds->open();
    }
};

ui::WindowIdentity TFPresupuestoIngresos::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("mniPresupuestodeIngresos1"), QStringLiteral("TFPresupuestoIngresos"),
                              QStringLiteral("FPresupuestoIngresos"), QStringLiteral("Presupuesto de Ingresos"))
        .inMenu(QStringLiteral("mniDefinicin2"), 20, QStringLiteral("Presupuesto de Ingresos"))
        .saves({QStringLiteral("presupuesto_ingreso_division_localidad")});
}

TFPresupuestoIngresos::TFPresupuestoIngresos(QWidget *parent)
    : budget::BudgetEntryWindow(windowIdentity().objectName, windowIdentity().caption, parent)
    , d(std::make_unique<Private>())
{
    d->qrylocalidades = query(QStringLiteral("qrylocalidades"), budget::incomeBudgetLocationsLines());
    d->qrypresupuesto_localidad = query(QStringLiteral("qrypresupuesto_localidad"), budget::incomeBudgetRowsLines());
    // Saves of the grid's rows go to the income budget table by its key; the lookup shows each
    // row's location description from qrylocalidades.
    d->qrypresupuesto_localidad->setUpdateTable(budget::incomeBudgetTable(), budget::incomeBudgetKey());
    d->qrypresupuesto_localidad->addLookupField(QStringLiteral("loc_descripcion"), QStringLiteral("LOC_CODIGO"),
                                                d->qrylocalidades, QStringLiteral("LOC_CODIGO"),
                                                QStringLiteral("LOC_DESCRIPCION"));
    d->qryPresupuestoVenta = query(QStringLiteral("qryPresupuestoVenta"), budget::incomeBudgetSalesRowLines());

    auto *grid = d->qrypresupuesto_localidad;
    // Every save keeps the total equal to the four amounts.
    grid->addBeforePost([](data::DataSet &ds) {
        // For example, cash 100, collections 50, late charges 0 and initial payments 25 store a
        // total of 175.
        ds.setValue(QStringLiteral("total_presupuesto_localidad"),
                    ds.fieldByName(QStringLiteral("monto_contado_localidad")).asFloat()
                        + ds.fieldByName(QStringLiteral("monto_cobro_localidad")).asFloat()
                        + ds.fieldByName(QStringLiteral("monto_mora_localidad")).asFloat()
                        + ds.fieldByName(QStringLiteral("monto_inicial_localidad")).asFloat());
    });
    setGrid(grid,
            {{QStringLiteral("LOC_CODIGO"), QStringLiteral("Código"), true, false, 70},
             {QStringLiteral("loc_descripcion"), QStringLiteral("Nombre de la Localidad"), true, false, 240},
             {QStringLiteral("MONTO_CONTADO_LOCALIDAD"), QStringLiteral("Ventas Contado"), false, true, 120},
             {QStringLiteral("MONTO_INICIAL_LOCALIDAD"), QStringLiteral("Iniciales"), false, true, 120},
             {QStringLiteral("MONTO_COBRO_LOCALIDAD"), QStringLiteral("Cobros"), false, true, 120},
             {QStringLiteral("MONTO_MORA_LOCALIDAD"), QStringLiteral("Mora"), false, true, 120},
             {QStringLiteral("TOTAL_PRESUPUESTO_LOCALIDAD"), QStringLiteral("Total"), true, true, 130}});
    // A row of the preparation (the grid refuses the user's own insertions,
    // see the base): the current location, the proposed cash sales.
    grid->addOnNewRecord([this](data::DataSet &ds) {
        // The hook reads qrylocalidades' current record, so it relies on prepare's loop having
        // moved that cursor onto the missing location before append.
        const BudgetMonth &m = d->preparando;
        const QString loc = d->qrylocalidades->fieldByName(QStringLiteral("loc_codigo")).asString();
        ds.setValue(QStringLiteral("cia_codigo"), m.company);
        ds.setValue(QStringLiteral("div_codigo"), d->qrylocalidades->value(QStringLiteral("div_codigo")));
        ds.setValue(QStringLiteral("loc_codigo"), loc);
        ds.setValue(QStringLiteral("ano"), m.year);
        ds.setValue(QStringLiteral("mes"), m.month);
        ds.setValue(QStringLiteral("monto_mora_localidad"), 0.0);
        ds.setValue(QStringLiteral("monto_inicial_localidad"), 0.0);
        ds.setValue(QStringLiteral("monto_cobro_localidad"), 0.0);
        // The total stays 0 here; the before-post hook recomputes it on the post that follows in
        // prepare, so a proposed cash sale of 300 is stored with a total of 300.
        ds.setValue(QStringLiteral("monto_contado_localidad"), GetVentaContado(loc));
        ds.setValue(QStringLiteral("total_presupuesto_localidad"), 0.0);
        ds.setValue(QStringLiteral("estado_localidad"), QStringLiteral("A"));
    });
    FormCreate();
}

TFPresupuestoIngresos::~TFPresupuestoIngresos() = default;

data::DataSet *TFPresupuestoIngresos::qrypresupuesto_localidad() const
{
    return d->qrypresupuesto_localidad;
}
data::DataSet *TFPresupuestoIngresos::qrylocalidades() const
{
    return d->qrylocalidades;
}

void TFPresupuestoIngresos::FormCreate()
{
    // The year field starts at the current year as four digits.
    editano()->setText(QDate::currentDate().toString(QStringLiteral("yyyy")));
    qrycompanias()->close();
    qrycompanias()->open();
}

// Leaving the year or the month for another month empties the grid (a
// pending edit is settled first), so the figures shown always belong to the
// fields' month. Leaving them unchanged (a click elsewhere, maximising the
// window) keeps the grid.
void TFPresupuestoIngresos::editanoExit()
{
    // Any result other than Settled leaves the grid as it is, which includes leaving the fields
    // unchanged.
    if (settleMonthChange() != MonthChange::Settled)
        return;
    d->qrypresupuesto_localidad->close();
    // No month is loaded until the company field prepares one again.
    setLoaded({});
}

void TFPresupuestoIngresos::rowSaved(data::DataSet &row)
{
    // The stored total is rewritten from the stored amounts, using the income budget's total
    // expression.
    rewriteRowTotal(row, budget::incomeBudgetTable(), budget::incomeBudgetRowTotal());
}

void TFPresupuestoIngresos::cbbMesExit()
{
    editanoExit();
}

double TFPresupuestoIngresos::GetVentaContado(const QString &locCodigo)
{
    // The company and division come from the current location record, not from m; only the year
    // and month come from the month being prepared. An empty result gives 0, and the query is
    // closed again so each call reopens it with fresh parameters.
    const BudgetMonth &m = d->preparando;
    auto *q = d->qryPresupuestoVenta;
    q->close();
    q->setParam(QStringLiteral("cia_codigo"), d->qrylocalidades->fieldByName(QStringLiteral("cia_codigo")).asString());
    q->setParam(QStringLiteral("div_codigo"), d->qrylocalidades->fieldByName(QStringLiteral("div_codigo")).asString());
    q->setParam(QStringLiteral("loc_codigo"), locCodigo);
    q->setParam(QStringLiteral("ano"), m.year);
    q->setParam(QStringLiteral("mes"), m.month);
    q->open();
    const double contado = q->isEmpty() ? 0.0 : q->fieldByName(QStringLiteral("monto_contado_localidad")).asFloat();
    q->close();
    return contado;
}

void TFPresupuestoIngresos::prepare(const BudgetMonth &m)
{
    // This is set first because the new-record hook reads it during the loop.
    d->preparando = m;
    // Errors while reading the locations or the month are the general
    // handler's: nothing has been written yet.
    d->qrylocalidades->close();
    d->qrylocalidades->setParam(QStringLiteral("cia_codigo"), m.company);
    d->qrylocalidades->open();
    d->abrirMes(m);

    // Every missing row is created in one transaction of this window: a
    // failure leaves the month as it was.
    data::TransactionGuard preparacion(connection());
    // m_preparing stays true for the loop and is reset by Fin's destructor however the function
    // leaves, whether by return or by an exception.
    m_preparing = true;
    struct Fin {
        bool &preparing;
        ~Fin() { preparing = false; }
    } fin{m_preparing};
    auto *ds = d->qrypresupuesto_localidad;
    try {
        preparacion.begin();
        for (d->qrylocalidades->first(); !d->qrylocalidades->eof(); d->qrylocalidades->next()) {
            // Location codes are matched whole.
            const QString codigo = d->qrylocalidades->fieldByName(QStringLiteral("loc_codigo")).asString();
            if (!ds->locate(QStringLiteral("loc_codigo"), codigo)) {
                // append fires the new-record hook and post fires the before-post hook, so each
                // missing location is stored complete.
                ds->append();
                ds->post();
            }
        }
        preparacion.commit();
        d->abrirMes(m);
        setLoaded(m);
    } catch (const std::exception &e) {
        // A half-made insert is cancelled before the rollback so the data set does not keep it.
        if (ds->isActive() && ds->state() != data::DataSet::State::Browse)
            ds->cancel();
        preparacion.rollback();
        // The grid shows what is stored, without the rows that were undone.
        try {
            d->abrirMes(m);
            setLoaded(m);
        } catch (const std::exception &) {
            // If reopening fails as well, the grid is closed and no month is loaded.
            ds->close();
            setLoaded({});
        }
        showMessage(QStringLiteral("Proceso cancelado debido al siguiente mensaje: ") + errorText(e));
    }
}

} // namespace rbi
