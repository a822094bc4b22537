#include "reports/receivables/documentoscxcwindow.h"

#include "common/report/locationmemo.h"
#include "common/ui/radiogroup.h"
#include "common/validadores.h"
#include "data/dataset.h"
#include "data/error.h"
#include "data/messages.h"
#include "data/sqlsplice.h"

#include <QFontMetrics>
#include <QLineEdit>

namespace rbi {

namespace {

// A document number spliced bare: a whole number or nothing. A field of
// blanks restricts nothing.
QString numero(QLineEdit *field, const QString &what)
{
    if (field->text().trimmed().isEmpty())
        return QString();
    try {
        return sql::number(field->text(), what);
    } catch (const Refusal &) {
        field->setFocus();
        throw Refusal(QStringLiteral("El %1 debe ser un número entero: %2").arg(what, field->text()));
    }
}

} // namespace

DocumentosCxcWindow::DocumentosCxcWindow(const ui::WindowIdentity &identity,
                                         report::DateRangeField::EmptyRule emptyDates, QWidget *parent)
    : report::ReportWindow(identity, parent)
    , compania(this, QStringLiteral("cia_codigo"), QStringLiteral("editcompania"),
               [](const QString &code) { return DescripcionCompania(code); })
    , mmoLocalidad(new report::LocationMemo(this))
    , documento(this, QStringLiteral("tdo_codigo"), QStringLiteral("editDocumento"),
                [this](const QString &) { return ValidarTipoDocumento(documento.edit()); })
    , editcxc_codigod(new QLineEdit(this))
    , editcxc_codigoh(new QLineEdit(this))
    , fechas(this, QStringLiteral("editcxc_Fechad"), QStringLiteral("editcxc_fechah"), emptyDates)
    , cliente(this, QStringLiteral("clt_codigo"), QStringLiteral("editCliente"),
              [](const QString &code) { return ValidarCliente(code); })
    , rgEstado(new ui::RadioGroup(QStringLiteral("Estado"),
                                  {QStringLiteral("Todas"), QStringLiteral("Actualizadas"),
                                   QStringLiteral("Pendientes"), QStringLiteral("Rechazadas")},
                                  this))
{
    editcxc_codigod->setObjectName(QStringLiteral("editcxc_codigod"));
    editcxc_codigoh->setObjectName(QStringLiteral("editcxc_codigoh"));
    editcxc_codigod->setMaximumWidth(120);
    editcxc_codigoh->setMaximumWidth(120);
    fechas.fromEdit()->setMaximumWidth(110);
    fechas.toEdit()->setMaximumWidth(110);
    fechas.setResetOnActivate(true);
    mmoLocalidad->setFixedHeight(QFontMetrics(mmoLocalidad->font()).lineSpacing() * 4 + 12);
    rgEstado->setObjectName(QStringLiteral("rgEstado"));
    rgEstado->setColumns(4);
    rgEstado->setItemIndex(0);

    layoutParameters({
        row(QStringLiteral("Compañía"), compania),
        row(QStringLiteral("Localidad"), mmoLocalidad),
        row(QStringLiteral("Tipo Documento"), documento),
        row(QStringLiteral("Desde Número"), editcxc_codigod),
        row(QStringLiteral("Hasta Número"), editcxc_codigoh),
        row(QStringLiteral("Desde Fecha"), fechas.fromEdit()),
        row(QStringLiteral("Hasta Fecha"), fechas.toEdit()),
        also(fechas),
        row(QStringLiteral("Cliente"), cliente),
        row(QStringLiteral("Estado"), rgEstado),
    });
}

void DocumentosCxcWindow::limpiar()
{
    LimpiarCampos(this);
    resetParameters();
}

void DocumentosCxcWindow::onActivate()
{
    // Every activation starts from empty fields and today's dates.
    LimpiarCampos(this);
    report::ReportWindow::onActivate();
}

void DocumentosCxcWindow::checkParameters()
{
    numero(editcxc_codigod, QStringLiteral("número inicial"));
    numero(editcxc_codigoh, QStringLiteral("número final"));
    if (mmoLocalidad->hasCodes() && !compania.isFilled()) {
        compania.edit()->setFocus();
        throw Error(QStringLiteral("Debe especificar la compañía de las localidades."));
    }
}

QStringList DocumentosCxcWindow::selectionLines() const
{
    QStringList lines;
    if (mmoLocalidad->hasCodes()) {
        lines << QStringLiteral("and cc.cia_codigo = '") + sql::text(compania.text()) + QLatin1Char('\'');
        lines << mmoLocalidad->conditionLines(QStringLiteral("cc.loc_codigo"));
    } else if (compania.isFilled()) {
        lines << QStringLiteral(" and cc.cia_codigo = '") + sql::text(compania.text()) + QLatin1Char('\'');
    }
    if (documento.isFilled())
        lines << QStringLiteral(" and cc.tdo_codigo = '") + sql::text(documento.text()) + QLatin1Char('\'');
    const QString desde = numero(editcxc_codigod, QStringLiteral("número inicial"));
    if (!desde.isEmpty())
        lines << QStringLiteral(" and cc.cxc_codigo >= ") + desde;
    const QString hasta = numero(editcxc_codigoh, QStringLiteral("número final"));
    if (!hasta.isEmpty())
        lines << QStringLiteral(" and cc.cxc_codigo <= ") + hasta;
    if (cliente.isFilled())
        lines << QStringLiteral(" and cc.clt_codigo = '") + sql::text(cliente.text()) + QLatin1Char('\'');
    switch (rgEstado->itemIndex()) {
    case 1:
        lines << QStringLiteral(" and cc.cxc_estado = 'A'");
        break;
    case 2:
        lines << QStringLiteral(" and cc.cxc_estado = 'P'");
        break;
    case 3:
        lines << QStringLiteral(" and cc.cxc_estado = 'R'");
        break;
    default:
        lines << QStringLiteral(" and cc.cxc_estado <> 'R'");
        break;
    }
    return lines;
}

QStringList DocumentosCxcWindow::orderLines() const
{
    return {QStringLiteral("order by cc.cia_codigo,cc.cxc_fecha,cc.loc_descripcion,cc.tdo_codigo,cc.cxc_codigo")};
}

QStringList DocumentosCxcWindow::sqlLines() const
{
    return headLines() + selectionLines() + orderLines();
}

bool DocumentosCxcWindow::openDocuments(data::DataSet &query, const QString &emptyMessage)
{
    query.close();
    query.setSql(sqlLines());
    fechas.bind(query, QStringLiteral("cxc_fechad"), QStringLiteral("cxc_fechah"));
    query.open();
    if (query.eof()) {
        showMessage(emptyMessage);
        return false;
    }
    return true;
}

} // namespace rbi
