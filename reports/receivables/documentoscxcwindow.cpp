/*
 * A window that lists receivable documents. It lays out rows for company, locations, document
 * type, number range, date range, customer and state, and clears them on every activation. Before
 * a run it checks the number range and that a company goes with any locations. sqlLines() joins
 * the head, the selection built by receivableDocumentsSelection() from the fields, and the fixed
 * order. openDocuments() opens that statement with the two date parameters.
 */
#include "reports/receivables/documentoscxcwindow.h"

#include "common/report/locationmemo.h"
#include "common/report/where.h"
#include "common/ui/radiogroup.h"
#include "common/validadores.h"
#include "data/error.h"
#include "reports/receivables/receivabledocumentssql.h"

#include <QFontMetrics>
#include <QLineEdit>

namespace rbi {

// emptyDates goes to the date range field and decides how it treats empty dates. The company
// lookup looks up the description of the typed code. The document lookup ignores the code it is
// given and validates through the edit itself.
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
    // The two dates are reset on every activation, in addition to the fields LimpiarCampos clears.
    fechas.setResetOnActivate(true);
    // The locations memo is four text lines tall plus 12 pixels: at a line spacing of 15, that is
    // 72 pixels.
    mmoLocalidad->setFixedHeight(QFontMetrics(mmoLocalidad->font()).lineSpacing() * 4 + 12);
    rgEstado->setObjectName(QStringLiteral("rgEstado"));
    // The row's label names the group: its frame says it once, not twice.
    rgEstado->setTitle(QString());
    rgEstado->setColumns(4);
    // Item 0, "Todas", is the default. selectionLines() maps it to State::All.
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
    // resetParameters() runs after LimpiarCampos, so whatever it sets is not cleared again.
    LimpiarCampos(this);
    resetParameters();
}

void DocumentosCxcWindow::onActivate()
{
    // Every activation starts from empty fields and today's dates.
    LimpiarCampos(this);
    // The base activation runs after the clearing, so what it fills in is kept.
    report::ReportWindow::onActivate();
}

void DocumentosCxcWindow::checkParameters()
{
    // wholeNumber is called here only for its check, so a bad number stops the run before any SQL
    // is built. Its value is read again in selectionLines().
    report::Where::wholeNumber(editcxc_codigod, QStringLiteral("número inicial"));
    report::Where::wholeNumber(editcxc_codigoh, QStringLiteral("número final"));
    // Location codes only mean something within a company. Locations without a company are
    // therefore refused, with focus on the company field.
    if (mmoLocalidad->hasCodes() && !compania.isFilled()) {
        compania.edit()->setFocus();
        throw Refusal(QStringLiteral("Debe especificar la compañía de las localidades."));
    }
}

QStringList DocumentosCxcWindow::selectionLines() const
{
    using State = report::ReceivableDocumentsParams::State;
    // The radio index maps to the state as follows: 1 "Actualizadas" is Posted, 2 "Pendientes" is
    // Pending, 3 "Rechazadas" is Rejected, and 0 or any other index is All.
    const int estado = rgEstado->itemIndex();
    return report::receivableDocumentsSelection(
        {compania.text(), mmoLocalidad->codes(), documento.text(),
         report::Where::wholeNumber(editcxc_codigod, QStringLiteral("número inicial")),
         report::Where::wholeNumber(editcxc_codigoh, QStringLiteral("número final")), cliente.text(),
         estado == 1       ? State::Posted
             : estado == 2 ? State::Pending
             : estado == 3 ? State::Rejected
                           : State::All});
}

QStringList DocumentosCxcWindow::orderLines() const
{
    return report::receivableDocumentsOrder();
}

QStringList DocumentosCxcWindow::sqlLines() const
{
    // The head, the selection and the order are joined in that order into one statement.
    return headLines() + selectionLines() + orderLines();
}

bool DocumentosCxcWindow::openDocuments(data::DataSet &query, const QString &emptyMessage)
{
    // The dates are bound as cxc_fechad and cxc_fechah. The return value and the handling of an
    // empty result are those of openQuery with emptyMessage.
    return openQuery(query, sqlLines(), fechas.params(QStringLiteral("cxc_fechad"), QStringLiteral("cxc_fechah")),
                     emptyMessage);
}

} // namespace rbi
