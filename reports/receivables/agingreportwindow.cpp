/*
 * Holds the parameters shared by the aging report windows: company, location memo, customer status
 * and currency codes, a cut-off date and three radio groups. run() picks GetDetalle or GetResumen
 * by the "Tipo Reporte" item.
 */
#include "reports/receivables/agingreportwindow.h"

#include "common/report/cutoffdatefield.h"
#include "common/report/locationmemo.h"
#include "common/report/parameterform.h"
#include "common/ui/radiogroup.h"
#include "common/validadores.h"

#include <QFontMetrics>
#include <QPushButton>

namespace rbi::report {

// Defaults are "Resumido", ordered by "Nombre", dated by "Vence".
AgingReportWindow::AgingReportWindow(const ui::WindowIdentity &identity, QWidget *parent)
    : ReportWindow(identity, parent)
    , compania(this, QStringLiteral("cia_codigo"), QStringLiteral("editcompania"), companyCheck())
    , mmoLocalidad(new LocationMemo(this))
    , status(this, QStringLiteral("stc_codigo"), QStringLiteral("editstatus"),
             [](const QString &code) { return ValidarStatusCliente(code); })
    , moneda(this, QStringLiteral("mon_codigo"), QStringLiteral("editmoneda"),
             [](const QString &code) { return ValidarMoneda(code); })
    , editcxc_fecha_corte(new CutOffDateField(this))
    , rgTipo(new ui::RadioGroup(QStringLiteral("Tipo Reporte"),
                                {QStringLiteral("Resumido"), QStringLiteral("Detallado")}, this))
    , rgOrden(new ui::RadioGroup(QStringLiteral("Ordenado por"), {QStringLiteral("Código"), QStringLiteral("Nombre")},
                                 this))
    , rgFecha(new ui::RadioGroup(QString(), {QStringLiteral("Fecha"), QStringLiteral("Vence")}, this))
{
    rgTipo->setObjectName(QStringLiteral("rgTipo"));
    rgTipo->setItemIndex(0);
    rgOrden->setObjectName(QStringLiteral("rgOrden"));
    rgOrden->setItemIndex(1);
    rgFecha->setObjectName(QStringLiteral("rgFecha"));
    rgFecha->setItemIndex(1);

    mmoLocalidad->setFixedHeight(QFontMetrics(mmoLocalidad->font()).lineSpacing() * 4 + 12);
    editcxc_fecha_corte->setMaximumWidth(110);
}

// Callers pass only their rows; the three radio groups are always added after them.
void AgingReportWindow::layoutParameters(const QList<Row> &rows)
{
    ReportWindow::layoutParameters(rows, {rgTipo, rgOrden, rgFecha});
}

// Item 1 is "Detallado"; any other item counts as the summary.
bool AgingReportWindow::detallado() const
{
    return rgTipo->itemIndex() == 1;
}

bool AgingReportWindow::ordenPorNombre() const
{
    return rgOrden->itemIndex() == 1;
}

void AgingReportWindow::run()
{
    if (detallado())
        GetDetalle();
    else
        GetResumen();
}

// Only the cut-off date is reset; the codes, the memo and the radio groups keep what they hold.
void AgingReportWindow::limpiar()
{
    editcxc_fecha_corte->reset();
}

} // namespace rbi::report
