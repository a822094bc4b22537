/*
 * Builds the customer search dialog: a seven-option radio group chooses the field searched, a text
 * box takes the search text, and a grid lists the matching customers of the current company.
 * sqlConsulta builds the statement from the option and the text, one string per clause, and query
 * runs it through abrirSiCambio. A click on an option rewrites the prompt, moves focus back to the
 * text box and reruns the search; valorElegido lets the caller read any column of the chosen row.
 */
#include "common/uconsultarclientes.h"

#include "common/datamodulo.h"
#include "common/rejillabusqueda.h"
#include "common/session.h"
#include "common/ui/radiogroup.h"
#include "data/messages.h"
#include "data/sqlsplice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace rbi {

namespace {

// The order must match the Busqueda enum: the group's index picks the filter, the order and the
// prompt's label.
const QStringList &opciones()
{
    static const QStringList items{QStringLiteral("Codigo"),   QStringLiteral("Nombre"), QStringLiteral("Apellido"),
                                   QStringLiteral("Telefono"), QStringLiteral("Cédula"), QStringLiteral("Dirección"),
                                   QStringLiteral("Codeudor")};
    return items;
}

} // namespace

TFConsultarClientes::TFConsultarClientes(QWidget *parent)
    : DialogoConsulta("FConsultarClientes", QStringLiteral("Consulta de Clientes"), parent)
    , m_qryClientes(QStringLiteral("qryClientes"), &dm().puntoventa)
{
    resize(760, 460);

    m_busqueda = new ui::RadioGroup(QStringLiteral("Búsqueda por"), opciones(), this);
    m_busqueda->setObjectName(QStringLiteral("rgBusqueda"));
    m_busqueda->setColumns(4);
    // The starting option matches the starting prompt "Digite el nombre".
    m_busqueda->setItemIndex(Nombre);
    connect(m_busqueda, &ui::RadioGroup::clicked, this,
            [this](int opcion) { guarded([&] { busquedaElegida(opcion); }); });

    m_dato = new QLabel(QStringLiteral("Digite el nombre"), this);
    m_dato->setObjectName(QStringLiteral("lbldato"));
    m_buscar = new QLineEdit(this);
    m_buscar->setObjectName(QStringLiteral("editbuscar"));
    setCajaBusqueda(m_buscar, true);

    m_rejilla = crearRejilla(&m_qryClientes,
                             {{QStringLiteral("clt_codigo"), QStringLiteral("Código"), true},
                              {QStringLiteral("clt_nombres"), QStringLiteral("Nombres"), true},
                              {QStringLiteral("clt_apellidos"), QStringLiteral("Apellidos"), true},
                              {QStringLiteral("clt_cedula"), QStringLiteral("Cédula"), true},
                              {QStringLiteral("clt_telefono"), QStringLiteral("Teléfono"), true},
                              {QStringLiteral("clt_direccion"), QStringLiteral("Dirección"), true}},
                             "DBGrid1");

    auto *dato = new QHBoxLayout;
    dato->addWidget(m_dato);
    dato->addWidget(m_buscar, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_busqueda);
    layout->addLayout(dato);
    layout->addWidget(m_rejilla, 1);
    layout->addLayout(crearBotones());
}

TFConsultarClientes::~TFConsultarClientes() = default;

QStringList TFConsultarClientes::sqlConsulta() const
{
    const Session &s = session();
    QStringList sql{QStringLiteral("select clt_codigo,clt_nombres,clt_apellidos,clt_cedula,clt_telefono,"),
                    QStringLiteral("       clt_contacto,clt_propietario,clt_direccion"),
                    QStringLiteral("  from clientes"),
                    QStringLiteral(" where cia_codigo = '") + sql::text(s.CompaniaActual) + QLatin1Char('\'')};

    // The same option chooses both the filter and the ordering.
    const int opcion = m_busqueda->itemIndex();
    const QString texto = m_buscar->text();
    // The text is used as typed, not trimmed and not upper-cased, so a single space still filters.
    if (!texto.isEmpty()) {
        const QString patron = QStringLiteral("'%") + sql::text(texto) + QStringLiteral("%'");
        switch (opcion) {
        case Codigo:
            sql << QStringLiteral("and clt_codigo like ") + patron;
            break;
        case Nombre:
            sql << QStringLiteral("and clt_nombres like ") + patron;
            break;
        case Apellido:
            sql << QStringLiteral("and clt_apellidos like ") + patron;
            break;
        case Telefono:
            sql << QStringLiteral("and clt_telefono like ") + patron;
            break;
        case Cedula:
            sql << QStringLiteral("and clt_cedula like ") + patron;
            break;
        case Direccion:
            sql << QStringLiteral("and clt_direccion like ") + patron;
            break;
        case Codeudor:
            // Matches customers who have, in the same company, a guarantor row whose name contains
            // the text; a customer with several matching guarantors is still listed once.
            sql << QStringLiteral("and clt_codigo in (select clt_codigo from fiadores_clientes")
                << QStringLiteral("where cia_codigo = clientes.cia_codigo")
                << QStringLiteral("and fcl_nombre like ") + patron + QLatin1Char(')');
            break;
        default:
            break;
        }
    }

    QString orden;
    switch (opcion) {
    case Codigo:
        // No fallback order is built here: the to_number ordering is used for every search by code
        // on an "ORACLE" engine.
        orden = s.ControladorBaseDatos == QLatin1String("ORACLE") ? QStringLiteral("to_number(clt_codigo)")
                                                                  : QStringLiteral("clt_codigo");
        break;
    case Apellido:
        orden = QStringLiteral("clt_apellidos");
        break;
    case Telefono:
        orden = QStringLiteral("clt_telefono");
        break;
    case Cedula:
        orden = QStringLiteral("clt_cedula");
        break;
    case Direccion:
        orden = QStringLiteral("clt_direccion");
        break;
    default:
        orden = QStringLiteral("clt_nombres");
        break; // Nombre, Codeudor
    }
    sql << QStringLiteral(" order by ") + orden;
    return sql;
}

void TFConsultarClientes::query()
{
    abrirSiCambio(m_qryClientes, sqlConsulta());
}

QString TFConsultarClientes::valorElegido(const QString &campo) const
{
    // The column must be one the statement selects; clt_contacto and clt_propietario can be read
    // although the grid does not show them.
    return m_rejilla->valorElegido(campo).toString();
}

void TFConsultarClientes::busquedaElegida(int opcion)
{
    const QString item = opciones().value(opcion);
    // Options up to Telefono take "el" and the rest take "la": Cedula gives "Digite la Cédula".
    m_dato->setText((opcion <= Telefono ? QStringLiteral("Digite el ") : QStringLiteral("Digite la ")) + item);
    m_buscar->setFocus();
    query();
}

void TFConsultarClientes::alActivar()
{
    // Focus goes to the text box after the search, so the user can type at once.
    buscarGuardado();
    m_buscar->setFocus();
}

} // namespace rbi
