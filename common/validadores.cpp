/*
 * Looks up the description of a code typed into a report field by reopening one of the data
 * module's shared queries: parameterised ones through buscar(), or a scratch query rewritten line
 * by line through buscarSql(). Each public lookup picks how a miss ends it: rechazar() returns the
 * focus and throws Refusal, avisar() shows a message and yields empty text, and the others return
 * a fixed "does not exist" text or empty text without a word. Queries are shared among lookups
 * (qryUtility serves four of them, AdoqryUtility two), so each lookup leaves its query on the row
 * it read until the next lookup on that query replaces it. LimpiarCampos() empties a window's
 * plain editors and grids.
 */
#include "common/validadores.h"

#include "common/datamodulo.h"
#include "common/session.h"
#include "common/ui/fieldhooks.h"
#include "data/error.h"
#include "data/messages.h"
#include "data/sqlsplice.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace rbi {

namespace {

using Parametros = std::initializer_list<std::pair<const char *, QString>>;

// Reopens one of the data module's parameterised queries on the current
// company and the given keys. Returns true when a row was found.
bool buscar(data::DataSet &query, Parametros claves, bool conCompania = true)
{
    // Closed, given its parameters, then opened, so the row it stands on afterwards belongs to
    // these keys or to none (eof).
    query.close();
    if (conCompania)
        query.setParam(QStringLiteral("cia_codigo"), session().CompaniaActual);
    // Each pair names a parameter and its value; ValidarProducto, for example, sets tpi_codigo and
    // art_codigo here on top of cia_codigo.
    for (const auto &[nombre, valor] : claves)
        query.setParam(QString::fromLatin1(nombre), valor);
    query.open();
    // Only the first row is read: found means the query is not at its end right after opening.
    return !query.eof();
}

// Replaces the lines of a scratch query and opens it. True when it has rows.
bool buscarSql(data::DataSet &query, const QStringList &lineas)
{
    // Callers splice their values into the lines themselves, through sql::quoted, sql::text or
    // sql::number.
    query.close();
    query.setSql(lineas);
    query.open();
    return !query.eof();
}

QString texto(data::DataSet &query, const char *columna)
{
    return query.fieldByName(QString::fromLatin1(columna)).asString();
}

QString textoSinBlancos(data::DataSet &query, const char *columna)
{
    return texto(query, columna).trimmed();
}

// A code that is not found is shown as a plain notice; the description is empty.
QString avisar(const QString &mensaje)
{
    // Callers return this result directly, so a miss shows the message once and leaves the
    // description empty.
    showMessage(mensaje);
    return {};
}

// A code that is not found ends the caller's handler; the field takes the
// focus back first so that the user can correct it.
[[noreturn]] void rechazar(QLineEdit *campo, const QString &mensaje)
{
    // campo is null for ValidarAlmacenLocalidad: the focus stays where it is, but the refusal is
    // still thrown.
    if (campo)
        campo->setFocus();
    throw Refusal(mensaje);
}

QString textoDe(QLineEdit *campo)
{
    // A null field counts as an empty code, and the lookup still runs with it.
    return campo ? campo->text() : QString();
}

QString companiaEntreComillas()
{
    // The company wrapped in single quotes around sql::text, in the same form as the hand-quoted
    // conditions below.
    return QLatin1Char('\'') + sql::text(session().CompaniaActual) + QLatin1Char('\'');
}

// VerificarAcceso switches the warehouse access check for one lookup only:
// it is true again afterwards, found or not, also when the check refused.
struct AccesoDeUnaConsulta {
    // The destructor sets true rather than the earlier value, and it runs whether buscar() returns
    // or throws.
    explicit AccesoDeUnaConsulta(bool verificar) { session().VerificarAcceso = verificar; }
    ~AccesoDeUnaConsulta() { session().VerificarAcceso = true; }
};

QString almacen(const QString &codigo, bool verificarAcceso, QLineEdit *campo)
{
    bool encontrado = false;
    {
        // The inner block ends the guard before rechazar() throws and before the description is
        // read, so the check is on again by then.
        AccesoDeUnaConsulta acceso(verificarAcceso);
        encontrado = buscar(dm().qryAlmacenes, {{"alm_codigo", codigo}});
    }
    if (!encontrado)
        rechazar(campo, QStringLiteral("Almacén no encontrado: ") + codigo);
    return texto(dm().qryAlmacenes, "alm_descripcion");
}

} // namespace

// Uses the company passed in rather than the session's, which is why buscar() (which always sets
// the session's company unless told not to) is not used; a miss returns empty text silently.
QString DescripcionGrupoLocalidad(const QString &compania, const QString &grupo)
{
    data::DataSet &q = dm().qrygrupolocalidad;
    q.close();
    q.setParam(QStringLiteral("cia_codigo"), compania);
    q.setParam(QStringLiteral("glo_codigo"), grupo);
    q.open();
    return q.eof() ? QString() : texto(q, "glo_descripcion");
}

namespace {
// DescripcionNoExiste() compares against these exact texts, so they must match what the two
// lookups below return.
const QString kGrupoNoExiste = QStringLiteral("GRUPO DE LOCALIDAD NO EXISTE!!!");
const QString kDivisionNoExiste = QStringLiteral("DIVISION NO EXISTE!!!");
} // namespace

bool DescripcionNoExiste(const QString &descripcion)
{
    return descripcion == kGrupoNoExiste || descripcion == kDivisionNoExiste;
}

QString ValidarGrupoLocalidad(const QString &grupo)
{
    data::DataSet &q = dm().AdoqryUtility;
    // AdoqryUtility is rewritten on each call, and sql::quoted supplies the quotes around both
    // values.
    if (!buscarSql(q,
                   {QStringLiteral("select * from grupo_localidad"),
                    QStringLiteral("where cia_codigo = ") + sql::quoted(session().CompaniaActual),
                    QStringLiteral("and glo_codigo = ") + sql::quoted(grupo)}))
        return kGrupoNoExiste;
    return texto(q, "glo_descripcion");
}

QString ValidarDivision(const QString &division)
{
    data::DataSet &q = dm().AdoqryUtility;
    if (!buscarSql(q,
                   {QStringLiteral("select * from divisiones"),
                    QStringLiteral("where cia_codigo = ") + sql::quoted(session().CompaniaActual),
                    QStringLiteral("and div_codigo = ") + sql::quoted(division)}))
        return kDivisionNoExiste;
    return texto(q, "descripcion");
}

QString DescripcionCompania(const QString &compania)
{
    data::DataSet &q = dm().qryUtility;
    // The company here is the argument, not the session's, and it is the only condition.
    if (!buscarSql(q,
                   {QStringLiteral("select *"), QStringLiteral("  from companias"),
                    QStringLiteral(" where cia_codigo = '") + sql::text(compania) + QLatin1Char('\'')}))
        return {};
    return texto(q, "cia_descripcion");
}

QString ValidarGrupoCliente(const QString &grupo)
{
    data::DataSet &q = dm().qryUtility;
    if (!buscarSql(q,
                   {QStringLiteral("select *"), QStringLiteral("  from clientes_grupos"),
                    QStringLiteral(" where cia_codigo = ") + companiaEntreComillas(),
                    QStringLiteral("   and cgr_codigo = '") + sql::text(grupo) + QLatin1Char('\'')}))
        return {};
    return texto(q, "cgr_descripcion");
}

QString ValidarTipoDocumento(QLineEdit *campo)
{
    data::DataSet &q = dm().qryTipos_Documentos;
    // A miss, including an empty code from a null field, returns empty text without any message.
    if (!buscar(q, {{"tdo_codigo", textoDe(campo)}}))
        return {};
    return texto(q, "tdo_descripcion");
}

QString ValidarSuplidor(QLineEdit *campo)
{
    data::DataSet &q = dm().qrySuplidores;
    if (!buscar(q, {{"sup_codigo", textoDe(campo)}}))
        rechazar(campo, QStringLiteral("Suplidor no encontrado."));
    return texto(q, "sup_nombre");
}

QString ValidarAlmacen(QLineEdit *campo, bool verificarAcceso)
{
    return almacen(textoDe(campo), verificarAcceso, campo);
}

QString ValidarAlmacenLocalidad(const QString &almacenCodigo, bool verificarAcceso)
{
    return almacen(almacenCodigo, verificarAcceso, nullptr);
}

QString ValidarProducto(QLineEdit *campo)
{
    data::DataSet &q = dm().qryArticulos;
    // The product is looked up within the session's current inventory type as well as the company.
    if (!buscar(q, {{"tpi_codigo", session().TipoInventarioActual}, {"art_codigo", textoDe(campo)}}))
        rechazar(campo, QStringLiteral("Producto no encontrado."));
    return texto(q, "art_descripcion");
}

QString ValidarLocalidad(const QString &localidad)
{
    data::DataSet &q = dm().qryLocalidad;
    if (!buscar(q, {{"loc_codigo", localidad}}))
        return avisar(QStringLiteral("Localidad no encontrada. Por favor verifique."));
    return texto(q, "loc_descripcion");
}

QString ValidarVendedor(const QString &vendedor)
{
    data::DataSet &q = dm().qryvendedor;
    if (!buscar(q, {{"ven_codigo", vendedor}}))
        return avisar(QStringLiteral("Vendedor no encontrado. Por favor verifique."));
    return texto(q, "ven_nombre");
}

QString ValidarCobrador(const QString &cobrador)
{
    data::DataSet &q = dm().qrycobrador;
    if (!buscar(q, {{"cob_codigo", cobrador}}))
        return avisar(QStringLiteral("Cobrador no encontrado. Por favor verifique."));
    return texto(q, "cob_nombre");
}

QString ValidarCliente(const QString &cliente)
{
    data::DataSet &q = dm().qryCliente;
    if (!buscar(q, {{"clt_codigo", cliente}}))
        return avisar(QStringLiteral("Cliente no encontrado. Por favor verifique."));
    // Each part is trimmed before they are joined with one space: "Ana  " and " Pérez" give "Ana
    // Pérez"; two empty parts give a single space.
    return textoSinBlancos(q, "clt_nombres") + QLatin1Char(' ') + textoSinBlancos(q, "clt_Apellidos");
}

QString ValidarLinea(const QString &linea)
{
    data::DataSet &q = dm().qryLineas;
    if (!buscar(q, {{"lin_codigo", linea}}))
        return avisar(QStringLiteral("Linea no encontrada."));
    return texto(q, "lin_descripcion");
}

QString ValidarSubLinea(const QString &linea, const QString &subLinea)
{
    data::DataSet &q = dm().qrySubLineas;
    if (!buscar(q, {{"lin_codigo", linea}, {"sbl_codigo", subLinea}}))
        return avisar(QStringLiteral("Sub Linea no encontrada."));
    return texto(q, "sbl_descripcion");
}

QString ValidarMarca(const QString &marca)
{
    data::DataSet &q = dm().qryMarcas;
    if (!buscar(q, {{"mar_codigo", marca}}))
        return avisar(QStringLiteral("Marca no encontrada."));
    return texto(q, "mar_descripcion");
}

QString ValidarTipoInventario(const QString &tipoInventario)
{
    data::DataSet &q = dm().qryTipo_Inventario;
    if (!buscar(q, {{"tpi_codigo", tipoInventario}}))
        return avisar(QStringLiteral("Tipo de Inventario no encontrado. Por favor verifique."));
    return textoSinBlancos(q, "tpi_descripcion");
}

QString ValidarTipoNomina(const QString &tipoNomina)
{
    data::DataSet &q = dm().qryTipoNomina;
    if (!buscar(q, {{"tno_codigo", tipoNomina}}))
        return avisar(QStringLiteral("Tipo de Nomina no encontrada. Por favor verifique."));
    return textoSinBlancos(q, "tno_descripcion");
}

QString ValidarTipoTransaccion(const QString &tipoTransaccion)
{
    data::DataSet &q = dm().qryTipoTransaccion;
    if (!buscar(q, {{"ttr_codigo", tipoTransaccion}}))
        return avisar(QStringLiteral("Tipo de transaccion no encontrada. Por favor verifique."));
    return textoSinBlancos(q, "ttr_descripcion");
}

QString ValidarEmpleado(const QString &empleado)
{
    data::DataSet &q = dm().qryEmpleado;
    if (!buscar(q, {{"emp_codigo", empleado}}))
        return avisar(QStringLiteral("Empleado no encontrado. Por favor verifique."));
    // Joined first and trimmed afterwards, so only the outer blanks go: "Juan " and "Díaz" give
    // "Juan  Díaz", with two spaces inside.
    return (texto(q, "emp_nombres") + QLatin1Char(' ') + texto(q, "emp_apellidos")).trimmed();
}

QString ValidarStatusCliente(const QString &status)
{
    data::DataSet &q = dm().qryUtility;
    if (!buscarSql(q,
                   {QStringLiteral("select *"), QStringLiteral("  from status_clientes"),
                    QStringLiteral(" where cia_codigo = ") + companiaEntreComillas(),
                    QStringLiteral("   and stc_codigo = '") + sql::text(status) + QLatin1Char('\'')}))
        return avisar(QStringLiteral("Status de Cliente no encontrado. favor verifique."));
    return textoSinBlancos(q, "stc_descripcion");
}

QString ValidarStatusNota(const QString &statusNotaId)
{
    // The id goes into the statement without quotes: only a whole number may.
    const QString id = sql::number(statusNotaId, QStringLiteral("status de nota"));
    // The id is checked before the scratch query is touched, so a refusal leaves qryUtility as it
    // was.
    data::DataSet &q = dm().qryUtility;
    if (!buscarSql(q,
                   {QStringLiteral("select *"), QStringLiteral("  from status_nota"),
                    QStringLiteral(" where cia_codigo = ") + companiaEntreComillas(),
                    QStringLiteral("   and status_notaid = ") + id}))
        return avisar(QStringLiteral("Status de nota no encontradoa. favor verifique."));
    return textoSinBlancos(q, "descripcion");
}

QString ValidarMoneda(const QString &moneda)
{
    data::DataSet &q = dm().qryMoneda;
    // No cia_codigo is set on this query: a currency is found whatever the company.
    if (!buscar(q, {{"mon_codigo", moneda}}, /*conCompania=*/false))
        return avisar(QStringLiteral("Moneda no encontrada. Por favor verifique."));
    return textoSinBlancos(q, "mon_descripcion");
}

namespace {

// The line edits that belong to another control (spin boxes, date edits,
// editable combo boxes) are that control's business, and a line edit bound
// to a data set field keeps the record's value.
bool esEditSimple(const QLineEdit *edit)
{
    // Climbs the parents up to the first window, so a line edit inside a spin box, date edit or
    // editable combo box is left alone.
    for (const QObject *p = edit->parent(); p; p = p->parent()) {
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p))
            return false;
        if (p->isWidgetType() && static_cast<const QWidget *>(p)->isWindow())
            break;
    }
    // A line edit with no data set field bound to it is the only kind that gets cleared.
    return ui::dataField(edit).isEmpty();
}

} // namespace

void LimpiarCampos(QWidget *ventana)
{
    // A null window leaves everything untouched.
    if (!ventana)
        return;
    // findChildren() searches every descendant, not only the direct children, so nested panels are
    // cleared too.
    for (QLineEdit *edit : ventana->findChildren<QLineEdit *>())
        if (esEditSimple(edit))
            edit->clear();
    for (QPlainTextEdit *memo : ventana->findChildren<QPlainTextEdit *>())
        memo->clear();
    for (QTextEdit *memo : ventana->findChildren<QTextEdit *>())
        memo->clear();
    // clearContents() empties the cells but keeps the rows, the columns and the header texts.
    for (QTableWidget *grid : ventana->findChildren<QTableWidget *>())
        grid->clearContents();
}

} // namespace rbi
