/*
 * Builds and runs the generic code/description search over the table, code field and description
 * field named in the session's search source. sqlBusqueda turns the source, the typed text and the
 * combo option into a statement, one string per clause, and buscadatos runs it into the grid's
 * data set. The flag m_primerIntento links the two: while it is true an "ORACLE" engine orders
 * codes with to_number, and a failed run clears it so that one retry is built with the plain code
 * order. alActivar and eventFilter decide when the list is rebuilt.
 */
#include "common/uconsultaestandar.h"

#include "common/datamodulo.h"
#include "common/rejillabusqueda.h"
#include "common/session.h"
#include "data/error.h"
#include "data/sqlsplice.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace rbi {

namespace {

// The values are the row numbers of the combo items added in the constructor, "Codigo" first and
// "Descripcion" second.
enum OpcionBuscarPor { PorCodigo = 0, PorDescripcion = 1 };

// Tables read without the company key: they are shared by every company.
bool esTablaSinCompania(const QString &tabla)
{
    // The names are compared exactly and are case-sensitive, so "Monedas" would still get the
    // company filter.
    return tabla == QLatin1String("unidades_medidas") || tabla == QLatin1String("monedas")
        || tabla == QLatin1String("ayuda");
}

} // namespace

TFConsultaEstandar::TFConsultaEstandar(QWidget *parent)
    : DialogoConsulta("FConsultaEstandar", QStringLiteral("Consulta"), parent)
    , m_qryBuscar(QStringLiteral("qryBuscar"), &dm().puntoventa)
{
    resize(560, 420);

    m_buscarPor = new QComboBox(this);
    m_buscarPor->setObjectName(QStringLiteral("cbBuscarPor"));
    m_buscarPor->addItems({QStringLiteral("Codigo"), QStringLiteral("Descripcion")});
    m_buscarPor->installEventFilter(this);

    // Every key typed runs the search; Enter only moves on to the results.
    m_buscar = new QLineEdit(this);
    m_buscar->setObjectName(QStringLiteral("editbuscar"));
    setCajaBusqueda(m_buscar, false);

    // The grid reads the aliases codigo and descripcion that sqlBusqueda gives the two selected
    // columns, whatever the real field names are.
    m_rejilla = crearRejilla(&m_qryBuscar,
                             {{QStringLiteral("codigo"), QStringLiteral("Código"), true},
                              {QStringLiteral("descripcion"), QStringLiteral("Descripción"), true}},
                             "DBGrid1");
    m_rejilla->setColumnWidth(0, 120);

    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Buscar por"), this));
    filtro->addWidget(m_buscarPor);
    filtro->addWidget(m_buscar, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filtro);
    layout->addWidget(m_rejilla, 1);
    layout->addLayout(crearBotones());
}

TFConsultaEstandar::~TFConsultaEstandar() = default;

bool TFConsultaEstandar::buscarPorDescripcion() const
{
    return m_buscarPor->currentIndex() == PorDescripcion;
}

QStringList TFConsultaEstandar::sqlBusqueda() const
{
    const Session &s = session();
    const QString &tabla = s.TablaBusqueda;
    if (tabla.isEmpty())
        return {};
    const QString &codigo = s.CampoCodigoBusqueda;
    const QString &descripcion = s.CampoDescripcionBusqueda;

    QStringList sql;
    sql << QStringLiteral("select ") + codigo + QStringLiteral(" codigo,");
    // Employees have no usable description field, so their name column is selected under the
    // descripcion alias.
    if (tabla == QLatin1String("empleados"))
        sql << QStringLiteral("emp_nombres descripcion");
    else
        sql << descripcion + QStringLiteral(" Descripcion");
    sql << QStringLiteral("  from ") + tabla;

    const bool conCompania = !esTablaSinCompania(tabla);
    if (conCompania)
        sql << QStringLiteral(" where cia_codigo = '") + sql::text(s.CompaniaActual) + QLatin1Char('\'');

    const QString texto = m_buscar->text();
    // The test uses the trimmed text, but the pattern keeps the spaces: "   " adds no filter,
    // while " ab" gives like '% ab%'.
    if (!texto.trimmed().isEmpty()) {
        const QString columna = buscarPorDescripcion() ? descripcion : codigo;
        const QString patron = QStringLiteral("'%") + sql::text(texto) + QStringLiteral("%'");
        // The text filter opens the where clause itself only for the shared tables; otherwise it
        // joins the company filter with "and".
        sql << (conCompania ? QStringLiteral("and ") : QStringLiteral("where ")) + columna + QStringLiteral(" like ")
                + patron;
    }

    // These filters start with "and" and rely on the company where clause, which each of these
    // tables gets because none is in the shared list.
    if (tabla == QLatin1String("tipos_documentos"))
        sql << QStringLiteral("and tdo_estado = 'A'");
    else if (tabla == QLatin1String("catalogo_cuentas"))
        sql << QStringLiteral(" and cat_tipo = 'D'");
    else if (tabla == QLatin1String("sublineas"))
        sql << QStringLiteral(" and lin_codigo = '") + sql::text(s.LineaBusqueda) + QLatin1Char('\'');

    // Searching by description orders by description; to_number is used only when searching by
    // code, on an "ORACLE" engine, while m_primerIntento is still true.
    if (buscarPorDescripcion())
        sql << QStringLiteral("order by ") + descripcion;
    else if (m_primerIntento && s.ControladorBaseDatos == QLatin1String("ORACLE"))
        sql << QStringLiteral("order by to_number(") + codigo + QLatin1Char(')');
    else
        sql << QStringLiteral("order by ") + codigo;
    return sql;
}

void TFConsultaEstandar::buscadatos()
{
    // The data set is closed first, so an empty source or a failed run leaves the grid with no
    // rows.
    m_qryBuscar.close();
    const QStringList sql = sqlBusqueda();
    if (sql.isEmpty())
        return;
    m_qryBuscar.setSql(sql);
    try {
        m_qryBuscar.open();
        // A successful run sets the flag again, so the next search tries the numeric order again.
        m_primerIntento = true;
    } catch (const DatabaseError &) {
        // The first failure may be the engine's numeric ordering of codes
        // that are not numbers: try once more with the plain order. A second
        // failure leaves the list empty.
        m_qryBuscar.close();
        // After the retry has failed the flag stays false and no further retry is made; the next
        // search uses the plain order until one succeeds. On an engine other than "ORACLE" the
        // retry builds the same statement again.
        if (m_primerIntento) {
            m_primerIntento = false;
            buscadatos();
        }
    }
}

QString TFConsultaEstandar::Codigo() const
{
    // Reads the codigo alias of the grid's chosen row.
    return m_rejilla->valorElegido(QStringLiteral("codigo")).toString();
}

void TFConsultaEstandar::alActivar()
{
    // Every time the dialog is shown, the option goes back to description before the first search.
    m_buscarPor->setCurrentIndex(PorDescripcion);
    if (!session().TablaBusqueda.isEmpty())
        buscadatos();
    m_buscar->setFocus();
}

bool TFConsultaEstandar::eventFilter(QObject *watched, QEvent *event)
{
    // Keys rebuild the list on release, after the text box already holds the new character;
    // leaving the combo rebuilds it only when description is chosen, and the event then goes on to
    // the base class's filter.
    if (watched == m_buscar && event->type() == QEvent::KeyRelease)
        buscadatos();
    else if (watched == m_buscarPor && event->type() == QEvent::FocusOut && buscarPorDescripcion())
        buscadatos();
    return DialogoConsulta::eventFilter(watched, event);
}

} // namespace rbi
