// The data module: connections, the start-up sequence, the session queries
// and the after-scroll effects that keep the session's company, location and
// inventory type in step with their current rows, and the access checks.

#include "common/datamodulo.h"

#include "common/conexion.h"
#include "common/parametros.h"
#include "common/permisosmenu.h"
#include "common/session.h"
#include "data/error.h"
#include "data/sqlsplice.h"

#include <QCoreApplication>

namespace rbi {

namespace {

// Points at the last constructed module; instance() and dm() read it.
TFDataModulo *g_instance = nullptr;

// Names the query, binds it to its connection and sets its SQL only when given, so the utility
// queries start with none and their callers write it.
void preparar(data::DataSet &query, const char *nombre, data::Connection &conexion, const QStringList &sql = {})
{
    query.setObjectName(QString::fromLatin1(nombre));
    query.setConnection(&conexion);
    if (!sql.isEmpty())
        query.setSql(sql);
}

// Sets VerificarAcceso back to true when the access check ends, also when it
// raises its error.
struct RestablecerVerificarAcceso {
    // Because it resets on every exit, a VerificarAcceso set to false skips at most the next
    // check.
    ~RestablecerVerificarAcceso() { session().VerificarAcceso = true; }
};

// All three conditions must hold for a check: a blank or all-space user, or GruposDelUsuario()
// returning false, lets any row through.
bool debeVerificarAcceso()
{
    const Session &s = session();
    return !s.UsuarioActual.trimmed().isEmpty() && s.VerificarAcceso && GruposDelUsuario();
}

} // namespace

TFDataModulo::TFDataModulo(bool startUp, QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("FDataModulo"));
    // The instance is registered before the queries are built and before the start-up sequence, so
    // code reached from DataModuleCreate can already use dm().
    g_instance = this;
    crearConsultasSesion();
    crearConsultasValidadores();
    if (startUp)
        DataModuleCreate();
}

TFDataModulo::~TFDataModulo()
{
    // Cleared only when it still points at this module, so destroying an older module does not
    // unregister a newer one.
    if (g_instance == this)
        g_instance = nullptr;
}

TFDataModulo *TFDataModulo::instance()
{
    // Throws instead of returning null, so dm() never dereferences a missing module.
    if (!g_instance)
        throw Error(QStringLiteral("El módulo de datos no ha sido creado."));
    return g_instance;
}

void TFDataModulo::crearConsultasSesion()
{
    // Every session query runs on puntoventa except qryLocalidadesusuario and the two Ado utility
    // queries, which use the OLE DB connection. The :name parameters are set by the code that
    // opens each query.
    preparar(qry_companias, "qry_companias", puntoventa,
             {QStringLiteral("select *"), QStringLiteral("  from companias")});
    preparar(qryLocalidades, "qryLocalidades", puntoventa,
             {QStringLiteral("select *"), QStringLiteral("  from localidades"),
              QStringLiteral(" where loc_codigo in ("), QStringLiteral(" select loc_codigo"),
              QStringLiteral("   from usuarios_localidades"), QStringLiteral("  where usr_codigo = :usr_codigo)")});
    preparar(qry_tipos_inventario, "qry_tipos_inventario", puntoventa,
             {QStringLiteral("select *"), QStringLiteral("  from tipos_inventario"),
              QStringLiteral(" where cia_codigo = :cia_codigo")});
    preparar(qryParametros_Inv, "qryParametros_Inv", puntoventa,
             {QStringLiteral("select *"), QStringLiteral("  from parametros_inv"),
              QStringLiteral(" where cia_codigo = :cia_codigo")});
    preparar(qryLocalidad, "qryLocalidad", puntoventa,
             {QStringLiteral("select *"), QStringLiteral("  from localidades"),
              QStringLiteral(" where cia_codigo = :cia_codigo"), QStringLiteral("   and loc_codigo = :loc_codigo")});
    preparar(qryUsuariosLocalidad, "qryUsuariosLocalidad", puntoventa,
             {QStringLiteral("select *"), QStringLiteral("  from usuarios_localidades"),
              QStringLiteral(" where cia_codigo = :cia_codigo"), QStringLiteral("   and usr_codigo = :usr_codigo"),
              QStringLiteral("   and loc_codigo = :loc_codigo")});
    preparar(qryAlmacenes, "qryAlmacenes", puntoventa,
             {QStringLiteral("select *"), QStringLiteral("  from almacenes"),
              QStringLiteral(" where cia_codigo = :cia_codigo"), QStringLiteral("   and alm_codigo = :alm_codigo")});
    preparar(qryusuariosalmacen, "qryusuariosalmacen", puntoventa,
             {QStringLiteral("select *"), QStringLiteral("  from usuarios_almacenes"),
              QStringLiteral(" where cia_codigo = :cia_codigo"), QStringLiteral("   and usr_codigo = :usr_codigo"),
              QStringLiteral("   and alm_codigo = :alm_codigo")});
    preparar(qryUsuarios, "qryUsuarios", puntoventa,
             {QStringLiteral("SELECT *"), QStringLiteral("  FROM USUARIOS"),
              QStringLiteral(" WHERE USR_CODIGO = :USR_CODIGO"), QStringLiteral("       AND USR_ESTADO = 'A'")});
    preparar(qryusuarios_compania, "qryusuarios_compania", puntoventa,
             {QStringLiteral("select usr.*"), QStringLiteral("from usuarios usr inner join usuario_compania uci on"),
              QStringLiteral("usr.usr_codigo = uci.usr_codigo"), QStringLiteral("where uci.cia_codigo = :cia_codigo"),
              QStringLiteral("  and upper(usr.usr_estado) = 'A'"), QStringLiteral("order by usr_nombre")});
    preparar(qryLocalidadesusuario, "qryLocalidadesusuario", vizEziraruvav,
             {QStringLiteral("select ul.*,loc.loc_descripcion,loc.div_codigo"),
              QStringLiteral("  from usuarios_localidades ul inner join localidades loc on"),
              QStringLiteral("ul.cia_codigo = loc.cia_codigo and ul.loc_codigo = loc.loc_codigo"),
              QStringLiteral(" where ul.cia_codigo = :cia_codigo"),
              QStringLiteral("   and ul.usr_codigo = :usr_codigo"), QStringLiteral("order by ul.loc_codigo")});
    preparar(qryparametros_fac, "qryparametros_fac", puntoventa,
             {QStringLiteral("select *"), QStringLiteral("  from parametros_fac"),
              QStringLiteral(" where cia_codigo = :cia_codigo")});
    preparar(qryUtility, "qryUtility", puntoventa);
    preparar(AdoqryUtility, "AdoqryUtility", vizEziraruvav);
    preparar(adoqryutility1, "adoqryutility1", vizEziraruvav);

    // Only these five queries have after-scroll effects; the handlers capture this, and the
    // datasets are members, so the handlers never outlive the module.
    qry_companias.addAfterScroll([this](data::DataSet &) { qry_companiasAfterScroll(); });
    qryLocalidades.addAfterScroll([this](data::DataSet &) { qryLocalidadesAfterScroll(); });
    qry_tipos_inventario.addAfterScroll([this](data::DataSet &) { qry_tipos_inventarioAfterScroll(); });
    qryLocalidad.addAfterScroll([this](data::DataSet &) { qryLocalidadAfterScroll(); });
    qryAlmacenes.addAfterScroll([this](data::DataSet &) { qryAlmacenesAfterScroll(); });
}

void TFDataModulo::DataModuleCreate()
{
    Session &s = session();
    // RutaBase is set before the refresh because rbi::RefrescarConexion reads it from the session.
    s.RutaBase = calcularRutaBase(QCoreApplication::applicationDirPath());
    puntoventa.close();
    vizEziraruvav.close();
    // The registry connection is closed here because the refresh closes it only when dgii.txt
    // exists.
    DBConnectionDGII.close();
    // Start-up leaves access checks on.
    s.VerificarAcceso = true;

    m_sinConexion = !RefrescarConexion();

    // The menu route list is cleared and the driver name recorded even when a connection failed;
    // only the queries below are skipped.
    ListaRutasMenu().clear();
    actualizarControladorBaseDatos(puntoventa);
    if (m_sinConexion)
        return;

    qry_companias.close();
    qry_companias.open();

    qryLocalidades.close();
    qryLocalidades.setParam(QStringLiteral("usr_codigo"), s.UsuarioActual);
    qryLocalidades.open();
    // The session location is taken only when the user has exactly one location across all
    // companies, since no company filter is set yet; with none or several it is left as it was.
    if (qryLocalidades.recordCount() == 1)
        s.LocalidadActual = qryLocalidades.fieldByName(QStringLiteral("loc_codigo")).asString();

    // The cost rule and the inventory types are read for s.CompaniaActual as it stands at this
    // point.
    leerCostoUtilizado();

    qry_tipos_inventario.close();
    qry_tipos_inventario.setParam(QStringLiteral("cia_codigo"), s.CompaniaActual);
    qry_tipos_inventario.open();
    // Same rule as for the location: a single inventory type becomes the session's, otherwise it
    // is left unchanged.
    if (qry_tipos_inventario.recordCount() == 1)
        s.TipoInventarioActual = qry_tipos_inventario.fieldByName(QStringLiteral("tpi_codigo")).asString();
}

bool TFDataModulo::RefrescarConexion()
{
    return rbi::RefrescarConexion(puntoventa, vizEziraruvav, DBConnectionDGII);
}

void TFDataModulo::leerCostoUtilizado()
{
    Session &s = session();
    // Cleared first, so an open that throws leaves it empty rather than holding the previous
    // company's value.
    s.CostoUtilizado.clear();
    qryParametros_Inv.close();
    qryParametros_Inv.setParam(QStringLiteral("cia_codigo"), s.CompaniaActual);
    qryParametros_Inv.open();
    s.CostoUtilizado = qryParametros_Inv.fieldByName(QStringLiteral("par_costo_utilizado")).asString();
}

void TFDataModulo::qry_companiasAfterScroll()
{
    Session &s = session();
    // The company row is copied into the session before anything else, because the queries below
    // are parameterised by s.CompaniaActual.
    s.CompaniaActual = qry_companias.fieldByName(QStringLiteral("cia_codigo")).asString();
    s.PorcentajeItbis = qry_companias.fieldByName(QStringLiteral("cia_itbis")).asFloat();
    s.DescripcionCompaniaActual = qry_companias.fieldByName(QStringLiteral("cia_descripcion")).asString();
    s.MonedaCompania = qry_companias.fieldByName(QStringLiteral("mon_codigo")).asString();

    // The locations are opened only when closed, then narrowed to the company by a filter rather
    // than by re-running their query.
    if (!qryLocalidades.isActive()) {
        qryLocalidades.setParam(QStringLiteral("usr_codigo"), s.UsuarioActual);
        qryLocalidades.open();
    }
    // Re-filtering moves the locations to the company's first one; their own
    // after-scroll makes it the session's location.
    qryLocalidades.setFilter(QStringLiteral("CIA_CODIGO = '") + sql::text(s.CompaniaActual) + QStringLiteral("'"));
    qryLocalidades.setFiltered(true);

    qry_tipos_inventario.close();
    qry_tipos_inventario.setParam(QStringLiteral("cia_codigo"), s.CompaniaActual);
    qry_tipos_inventario.open();
    // Unlike start-up, any non-empty list makes its first row the session's inventory type; an
    // empty one leaves the old type.
    if (!qry_tipos_inventario.isEmpty())
        s.TipoInventarioActual = qry_tipos_inventario.fieldByName(QStringLiteral("tpi_codigo")).asString();

    leerCostoUtilizado();
}

void TFDataModulo::qryLocalidadesAfterScroll()
{
    session().LocalidadActual = qryLocalidades.fieldByName(QStringLiteral("loc_codigo")).asString();
}

void TFDataModulo::qry_tipos_inventarioAfterScroll()
{
    session().TipoInventarioActual = qry_tipos_inventario.fieldByName(QStringLiteral("tpi_codigo")).asString();
}

void TFDataModulo::qryLocalidadAfterScroll()
{
    // Created first so the reset also happens on the early return and when the Refusal below is
    // thrown.
    RestablecerVerificarAcceso restablecer;
    if (!debeVerificarAcceso())
        return;
    const Session &s = session();
    qryUsuariosLocalidad.close();
    qryUsuariosLocalidad.setParam(QStringLiteral("cia_codigo"), s.CompaniaActual);
    qryUsuariosLocalidad.setParam(QStringLiteral("usr_codigo"), s.UsuarioActual);
    // The location comes from qryLocalidad's current row, while the company and user come from the
    // session.
    qryUsuariosLocalidad.setParam(QStringLiteral("loc_codigo"),
                                  qryLocalidad.fieldByName(QStringLiteral("loc_codigo")).asString());
    qryUsuariosLocalidad.open();
    // The check needs only a row to exist: an empty grant list throws Refusal with the message,
    // and any matching row allows the location.
    if (qryUsuariosLocalidad.isEmpty())
        throw Refusal(QStringLiteral("Usted no tiene acceso a esta Localidad. Por favor verifique."));
}

void TFDataModulo::qryAlmacenesAfterScroll()
{
    RestablecerVerificarAcceso restablecer;
    if (!debeVerificarAcceso())
        return;
    const Session &s = session();
    qryusuariosalmacen.close();
    qryusuariosalmacen.setParam(QStringLiteral("cia_codigo"), s.CompaniaActual);
    qryusuariosalmacen.setParam(QStringLiteral("usr_codigo"), s.UsuarioActual);
    // Same check as for locations, keyed on the warehouse code of qryAlmacenes' current row.
    qryusuariosalmacen.setParam(QStringLiteral("alm_codigo"),
                                qryAlmacenes.fieldByName(QStringLiteral("alm_codigo")).asString());
    qryusuariosalmacen.open();
    if (qryusuariosalmacen.isEmpty())
        throw Refusal(QStringLiteral("Usted no tiene acceso a este Almacen. Por favor verifique."));
}

} // namespace rbi
