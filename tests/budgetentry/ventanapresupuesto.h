#pragma once
// A budget entry window (sales or income) of the budget tests, prepared for
// company 01, March 2026, with a helper that types an amount into a row.

#include "common/ui/lookupcombo.h"
#include "data/dataset.h"
#include "reports/budgets/upresupuestoingresos.h"
#include "reports/budgets/upresupuestoventas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace rbi::test {

struct VentanaPresupuesto {
    std::unique_ptr<budget::BudgetEntryWindow> w;
    data::DataSet *grid = nullptr;

    explicit VentanaPresupuesto(bool ingresos)
    {
        if (ingresos) {
            auto *i = new TFPresupuestoIngresos;
            grid = i->qrypresupuesto_localidad();
            w.reset(i);
        } else {
            auto *v = new TFPresupuestoVentas;
            grid = v->qrypresupuesto_localidad_compania();
            w.reset(v);
        }
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->cbbMes()->setCurrentIndex(2);
        w->editano()->setText(QStringLiteral("2026"));
        w->dblcompania()->setKeyValue(QStringLiteral("01"));
        w->dblcompaniaExit();
    }
    // The row of location loc in editing, monto typed into campo.
    void teclear(const QString &loc, double monto, const QString &campo = QStringLiteral("MONTO_CONTADO_LOCALIDAD"))
    {
        QVERIFY(grid->locate(QStringLiteral("LOC_CODIGO"), loc));
        grid->edit();
        grid->setValue(campo, monto);
    }
};

} // namespace rbi::test
