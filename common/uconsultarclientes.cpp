#include "common/uconsultarclientes.h"

#include "app/datamodulo.h"
#include "common/messages.h"
#include "common/rejillabusqueda.h"
#include "common/session.h"
#include "common/ui/radiogroup.h"
#include "data/sqlsplice.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rbi {

namespace {

const QStringList &opciones()
{
    static const QStringList items{QStringLiteral("Codigo"),    QStringLiteral("Nombre"),    QStringLiteral("Apellido"),
                                   QStringLiteral("Telefono"),  QStringLiteral("Cédula"),    QStringLiteral("Dirección"),
                                   QStringLiteral("Codeudor")};
    return items;
}

} // namespace

TFConsultarClientes::TFConsultarClientes(QWidget *parent)
    : QDialog(parent)
    , m_qryClientes(QStringLiteral("qryClientes"), &dm().puntoventa)
{
    setObjectName(QStringLiteral("FConsultarClientes"));
    setWindowTitle(QStringLiteral("Consulta de Clientes"));
    resize(760, 460);

    m_busqueda = new ui::RadioGroup(QStringLiteral("Búsqueda por"), opciones(), this);
    m_busqueda->setObjectName(QStringLiteral("rgBusqueda"));
    m_busqueda->setColumns(4);
    m_busqueda->setItemIndex(Nombre);
    connect(m_busqueda, &ui::RadioGroup::clicked, this, [this](int opcion) {
        guarded([&] { busquedaElegida(opcion); });
    });

    m_dato = new QLabel(QStringLiteral("Digite el nombre"), this);
    m_dato->setObjectName(QStringLiteral("lbldato"));
    m_buscar = new QLineEdit(this);
    m_buscar->setObjectName(QStringLiteral("editbuscar"));
    m_buscar->installEventFilter(this);

    m_rejilla = new RejillaBusqueda(&m_qryClientes,
                                    {{QStringLiteral("clt_codigo"), QStringLiteral("Código"), true},
                                     {QStringLiteral("clt_nombres"), QStringLiteral("Nombres"), true},
                                     {QStringLiteral("clt_apellidos"), QStringLiteral("Apellidos"), true},
                                     {QStringLiteral("clt_cedula"), QStringLiteral("Cédula"), true},
                                     {QStringLiteral("clt_telefono"), QStringLiteral("Teléfono"), true},
                                     {QStringLiteral("clt_direccion"), QStringLiteral("Dirección"), true}},
                                    this);
    m_rejilla->setObjectName(QStringLiteral("DBGrid1"));
    connect(m_rejilla, &QAbstractItemView::doubleClicked, this, &QDialog::accept);

    m_aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    m_aceptar->setObjectName(QStringLiteral("btnAceptar"));
    m_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("btnCancelar"));
    m_cancelar->setAutoDefault(false);
    m_rejilla->setBotonAceptar(m_aceptar);
    connect(m_aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *dato = new QHBoxLayout;
    dato->addWidget(m_dato);
    dato->addWidget(m_buscar, 1);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(m_aceptar);
    botones->addWidget(m_cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_busqueda);
    layout->addLayout(dato);
    layout->addWidget(m_rejilla, 1);
    layout->addLayout(botones);
}

TFConsultarClientes::~TFConsultarClientes() = default;

QStringList TFConsultarClientes::sqlConsulta() const
{
    const Session &s = session();
    QStringList sql{QStringLiteral("select clt_codigo,clt_nombres,clt_apellidos,clt_cedula,clt_telefono,"),
                    QStringLiteral("       clt_contacto,clt_propietario,clt_direccion"),
                    QStringLiteral("  from clientes"),
                    QStringLiteral(" where cia_codigo = '") + sql::text(s.CompaniaActual) + QLatin1Char('\'')};

    const int opcion = m_busqueda->itemIndex();
    const QString texto = m_buscar->text();
    if (!texto.isEmpty()) {
        const QString patron = QStringLiteral("'%") + sql::text(texto) + QStringLiteral("%'");
        switch (opcion) {
        case Codigo:    sql << QStringLiteral("and clt_codigo like ") + patron; break;
        case Nombre:    sql << QStringLiteral("and clt_nombres like ") + patron; break;
        case Apellido:  sql << QStringLiteral("and clt_apellidos like ") + patron; break;
        case Telefono:  sql << QStringLiteral("and clt_telefono like ") + patron; break;
        case Cedula:    sql << QStringLiteral("and clt_cedula like ") + patron; break;
        case Direccion: sql << QStringLiteral("and clt_direccion like ") + patron; break;
        case Codeudor:
            sql << QStringLiteral("and clt_codigo in (select clt_codigo from fiadores_clientes")
                << QStringLiteral("where cia_codigo = clientes.cia_codigo")
                << QStringLiteral("and fcl_nombre like ") + patron + QLatin1Char(')');
            break;
        default: break;
        }
    }

    QString orden;
    switch (opcion) {
    case Codigo:
        orden = s.ControladorBaseDatos == QLatin1String("ORACLE") ? QStringLiteral("to_number(clt_codigo)")
                                                                  : QStringLiteral("clt_codigo");
        break;
    case Apellido:  orden = QStringLiteral("clt_apellidos"); break;
    case Telefono:  orden = QStringLiteral("clt_telefono"); break;
    case Cedula:    orden = QStringLiteral("clt_cedula"); break;
    case Direccion: orden = QStringLiteral("clt_direccion"); break;
    default:        orden = QStringLiteral("clt_nombres"); break;   // Nombre, Codeudor
    }
    sql << QStringLiteral(" order by ") + orden;
    return sql;
}

void TFConsultarClientes::query()
{
    const QStringList sql = sqlConsulta();
    // The same statement again (leaving the search box without changing it)
    // keeps the list and the chosen row.
    if (m_qryClientes.isActive() && m_qryClientes.sqlLines() == sql)
        return;
    m_qryClientes.close();
    m_qryClientes.setSql(sql);
    m_qryClientes.open();
}

QString TFConsultarClientes::valorElegido(const QString &campo) const
{
    return m_rejilla->valorElegido(campo).toString();
}

void TFConsultarClientes::busquedaElegida(int opcion)
{
    const QString item = opciones().value(opcion);
    m_dato->setText((opcion <= Telefono ? QStringLiteral("Digite el ") : QStringLiteral("Digite la ")) + item);
    m_buscar->setFocus();
    query();
}

void TFConsultarClientes::consultarGuardado()
{
    guarded([this] { query(); });
}

void TFConsultarClientes::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_activado)
        return;
    m_activado = true;
    consultarGuardado();
    m_buscar->setFocus();
}

bool TFConsultarClientes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_buscar) {
        if (event->type() == QEvent::KeyPress) {
            auto *tecla = static_cast<QKeyEvent *>(event);
            // Enter runs the search and goes on to the results.
            if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
                consultarGuardado();
                m_rejilla->setFocus();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            consultarGuardado();
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace rbi
