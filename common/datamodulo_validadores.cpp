// The data module's validator queries: one parameterised statement per
// master table, keyed by the company and the code (common/validadores.h).

#include "common/datamodulo.h"

#include <QStringList>

namespace rbi {

namespace {

// Names the query, points it at the connection and sets its statement. It does not open the query,
// so the parameters can be bound before each use.
void preparar(data::DataSet &query, const char *nombre, data::Connection &conexion, const QStringList &sql)
{
    query.setObjectName(QString::fromLatin1(nombre));
    query.setConnection(&conexion);
    query.setSql(sql);
}

// "select *" / "  from <tabla>" / " where cia_codigo = :cia_codigo" / "   and <clave> = :<clave>"...
QStringList porCompania(const QString &tabla, const QStringList &claves)
{
    // The company filter always comes first, and each key adds one line whose parameter has the
    // column's name. For example, tabla "sublineas" with keys lin_codigo and sbl_codigo gives five
    // lines that bind :cia_codigo, :lin_codigo and :sbl_codigo.
    QStringList sql{QStringLiteral("select *"), QStringLiteral("  from ") + tabla,
                    QStringLiteral(" where cia_codigo = :cia_codigo")};
    // With no keys the statement filters by company alone.
    for (const QString &clave : claves)
        sql << QStringLiteral("   and ") + clave + QStringLiteral(" = :") + clave;
    return sql;
}

} // namespace

// Gives each validator query its statement on the puntoventa connection, except qrygrupolocalidad.
// None is opened here; the caller binds :cia_codigo and the key parameters under the column names.
void TFDataModulo::crearConsultasValidadores()
{
    using L = QStringList;
    auto &motor = puntoventa;

    preparar(qryTipos_Documentos, "qryTipos_Documentos", motor,
             porCompania(QStringLiteral("tipos_documentos"), L{QStringLiteral("tdo_codigo")}));
    preparar(qrySuplidores, "qrySuplidores", motor,
             porCompania(QStringLiteral("suplidores"), L{QStringLiteral("sup_codigo")}));
    // Articles are keyed by inventory type and code. The order by line is appended after the key
    // lines so that it ends the statement.
    preparar(qryArticulos, "qryArticulos", motor,
             porCompania(QStringLiteral("articulos"), L{QStringLiteral("tpi_codigo"), QStringLiteral("art_codigo")})
                 << QStringLiteral("order by art_descripcion"));
    preparar(qryvendedor, "qryvendedor", motor,
             porCompania(QStringLiteral("vendedores"), L{QStringLiteral("ven_codigo")}));
    preparar(qrycobrador, "qrycobrador", motor,
             porCompania(QStringLiteral("cobradores"), L{QStringLiteral("cob_codigo")}));
    preparar(qryCliente, "qryCliente", motor, porCompania(QStringLiteral("clientes"), L{QStringLiteral("clt_codigo")}));
    // Table and key names are fixed here; only the values travel as parameters.
    preparar(qryLineas, "qryLineas", motor, porCompania(QStringLiteral("lineas"), L{QStringLiteral("lin_codigo")}));
    preparar(qrySubLineas, "qrySubLineas", motor,
             porCompania(QStringLiteral("sublineas"), L{QStringLiteral("lin_codigo"), QStringLiteral("sbl_codigo")}));
    preparar(qryMarcas, "qryMarcas", motor, porCompania(QStringLiteral("marcas"), L{QStringLiteral("mar_codigo")}));
    preparar(qryTipo_Inventario, "qryTipo_Inventario", motor,
             porCompania(QStringLiteral("tipos_inventario"), L{QStringLiteral("tpi_codigo")}));
    preparar(qryTipoNomina, "qryTipoNomina", motor,
             porCompania(QStringLiteral("tipos_nominas"), L{QStringLiteral("tno_codigo")}));
    preparar(qryTipoTransaccion, "qryTipoTransaccion", motor,
             porCompania(QStringLiteral("tipos_transacciones"), L{QStringLiteral("ttr_codigo")}));

    // Only active employees.
    preparar(qryEmpleado, "qryEmpleado", motor,
             L{QStringLiteral("select *"), QStringLiteral("  from empleados"),
               QStringLiteral(" where emp_estado = 'A'"), QStringLiteral("   and cia_codigo = :cia_codigo"),
               QStringLiteral("   and emp_codigo = :emp_codigo")});

    // Currencies are shared by every company.
    preparar(qryMoneda, "qryMoneda", motor,
             L{QStringLiteral("select *"), QStringLiteral("  from monedas"),
               QStringLiteral(" where mon_codigo = :mon_codigo")});

    // This one reads through vizEziraruvav, not puntoventa, and writes its two lines by hand,
    // still binding :cia_codigo and :glo_codigo.
    preparar(qrygrupolocalidad, "qrygrupolocalidad", vizEziraruvav,
             L{QStringLiteral("select * from grupo_localidad where cia_codigo = :cia_codigo"),
               QStringLiteral("and glo_codigo = :glo_codigo")});
}

} // namespace rbi
