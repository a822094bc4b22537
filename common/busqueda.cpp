/*
 * Maps a field name to a search dialog and, for the standard one, to a table with its code and
 * description columns. BuscarPorCampo reads the focused control from the session, empties the
 * session's three search fields and, for a standard search, fills them from the field-to-source
 * table before building the dialog. Dialogs run through a replaceable runner, which
 * setEjecutorDialogo installs and which falls back to QDialog::exec when empty. EscribirEnControl
 * writes the chosen code into a line edit, a data grid's selected field or an item view's current
 * cell.
 */
#include "common/busqueda.h"

#include "common/session.h"
#include "common/uconsultaestandar.h"
#include "common/uconsultararticulos.h"
#include "common/uconsultarclientes.h"
#include "common/ui/datagrid.h"
#include "common/ui/fieldhooks.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPointer>

namespace rbi {

namespace {

// One row of the table: every upper-case key listed maps to the same table and its code and
// description columns.
struct FilaFuente {
    std::initializer_list<const char *> claves;
    const char *tabla;
    const char *codigo;
    const char *descripcion;
};

// The field-to-source table of the generic search; the first matching row
// wins. The rows after "ayuda" list tables that no window of this program
// searches today, named as the suite names them (prefix + _codigo and
// + _descripcion).
const FilaFuente filasFuente[] = {
    {{"DIV_CODIGO"}, "divisiones", "div_codigo", "descripcion"},
    {{"GLO_CODIGO"}, "grupo_localidad", "glo_codigo", "glo_descripcion"},
    {{"STATUS_NOTA"}, "status_nota", "status_notaid", "descripcion"},
    {{"TDO_CODIGO", "TDO_CODIGO_REFERENCIA", "TDO_CODIGO_ORDEN", "TDO_CODIGO_ENTRADA"},
     "tipos_documentos",
     "tdo_codigo",
     "tdo_descripcion"},
    {{"VEN_CODIGO", "VEN_CODIGOD", "VEN_CODIGOH"}, "vendedores", "ven_codigo", "ven_nombre"},
    {{"CGR_CODIGO"}, "clientes_grupos", "cgr_codigo", "cgr_descripcion"},
    {{"STC_CODIGO"}, "status_clientes", "stc_codigo", "stc_descripcion"},
    {{"ALM_CODIGO", "ALM_CODIGO_DESTINO"}, "almacenes", "alm_codigo", "alm_descripcion"},
    {{"MON_CODIGO", "MON_CODIGO_BASE"}, "monedas", "mon_codigo", "mon_descripcion"},
    {{"TPI_CODIGO", "TPI_DEFECTO"}, "tipos_inventario", "tpi_codigo", "tpi_descripcion"},
    {{"MAR_CODIGO"}, "marcas", "mar_codigo", "mar_descripcion"},
    {{"LIN_CODIGO"}, "lineas", "lin_codigo", "lin_descripcion"},
    {{"SBL_CODIGO"}, "sublineas", "sbl_codigo", "sbl_descripcion"},
    {{"SUP_CODIGO"}, "suplidores", "sup_codigo", "sup_nombre"},
    {{"LOC_CODIGO", "LOC_DEFECTO"}, "localidades", "loc_codigo", "loc_descripcion"},
    {{"COB_CODIGO"}, "cobradores", "cob_codigo", "cob_nombre"},
    {{"CAT_CODIGO", "CAT_VALOR_ORIGINAL", "CAT_DEP_ACUMULADA", "CAT_GASTO_DEP", "CAT_INGRESO", "CAT_COSTO",
      "CAT_INVENTARIO"},
     "catalogo_cuentas",
     "cat_codigo",
     "cat_descripcion"},
    {{"TTR_CODIGO", "TTR_CODIGO_PRESTAMOS"}, "tipos_transacciones", "ttr_codigo", "ttr_descripcion"},
    {{"TNO_CODIGO"}, "tipos_nominas", "tno_codigo", "tno_descripcion"},
    {{"EMP_CODIGO"}, "empleados", "emp_codigo", "emp_nombres"},
    {{"CIA_DEFECTO"}, "companias", "cia_codigo", "cia_descripcion"},
    {{"AYUDA_NOMBRE"}, "ayuda", "ayuda_nombre", "ayuda_descripcion"},

    {{"CAN_CODIGO"}, "canales", "can_codigo", "can_descripcion"},
    {{"TMT_CODIGO"}, "tipos_mantenimientos", "tmt_codigo", "tmt_descripcion"},
    {{"GMT_CODIGO"}, "grupos_mantenimientos", "gmt_codigo", "gmt_descripcion"},
    {{"GVE_CODIGO"}, "grupos_vendedores", "gve_codigo", "gve_descripcion"},
    {{"CPA_CODIGO"}, "condiciones_pago", "cpa_codigo", "cpa_descripcion"},
    {{"MTR_CODIGO"}, "motivos_transacciones", "mtr_codigo", "mtr_descripcion"},
    {{"HCO_CODIGO"}, "horarios_cobros", "hco_codigo", "hco_descripcion"},
    {{"CAJ_CODIGO"}, "cajas", "caj_codigo", "caj_descripcion"},
    {{"OFC_CODIGO"}, "oficiales_credito", "ofc_codigo", "ofc_descripcion"},
    {{"CCG_CODIGO"}, "conceptos_cargos", "ccg_codigo", "ccg_descripcion"},
    {{"NCF_CODIGO"}, "tipos_ncf", "ncf_codigo", "ncf_descripcion"},
    {{"IFI_CODIGO"}, "instituciones_financieras", "ifi_codigo", "ifi_descripcion"},
    {{"AFG_CODIGO"}, "activos_fijos_grupos", "afg_codigo", "afg_descripcion"},
    {{"AFS_CODIGO"}, "activos_fijos_subgrupos", "afs_codigo", "afs_descripcion"},
    {{"CDC_CODIGO"}, "conceptos_debitos_creditos", "cdc_codigo", "cdc_descripcion"},
    {{"PRY_CODIGO"}, "proyectos", "pry_codigo", "pry_descripcion"},
    {{"FAS_CODIGO"}, "fases_proyectos", "fas_codigo", "fas_descripcion"},
    {{"INM_CODIGO"}, "inmuebles", "inm_codigo", "inm_descripcion"},
    {{"ELG_CODIGO"}, "elementos_gastos", "elg_codigo", "elg_descripcion"},
    {{"ACF_CODIGO"}, "activos_fijos", "acf_codigo", "acf_descripcion"},
    {{"CAF_CODIGO"}, "categorias_activos_fijos", "caf_codigo", "caf_descripcion"},
    {{"CLT_CODIGO", "CODIGO_CLIENTE"}, "clientes", "clt_codigo", "clt_nombres"},
    {{"ART_CODIGO_COMPONENTE"}, "articulos", "art_codigo", "art_descripcion"},
    {{"FPA_CODIGO"}, "formas_pago", "fpa_codigo", "fpa_descripcion"},
    {{"MOD_CODIGO"}, "modulos", "mod_codigo", "mod_descripcion"},
    {{"BAN_CODIGO"}, "bancos", "ban_codigo", "ban_descripcion"},
    {{"CTA_NUMERO"}, "cuentas_bancos", "cta_numero", "cta_descripcion"},
    {{"TCL_CODIGO"}, "tipos_clientes", "tcl_codigo", "tcl_descripcion"},
    {{"UNM_CODIGO"}, "unidades_medidas", "unm_codigo", "unm_descripcion"},
    {{"CDE_CODIGO"}, "conceptos_descuentos", "cde_codigo", "cde_descripcion"},
    {{"CDI_CODIGO"}, "conceptos_ingresos", "cdi_codigo", "cdi_descripcion"},
    {{"CCO_CODIGO"}, "centros_costos", "cco_codigo", "cco_descripcion"},
    {{"ARE_CODIGO"}, "areas", "are_codigo", "are_descripcion"},
    {{"DEP_CODIGO"}, "departamentos", "dep_codigo", "dep_descripcion"},
    {{"SEC_CODIGO"}, "secciones", "sec_codigo", "sec_descripcion"},
    {{"POS_CODIGO"}, "posiciones", "pos_codigo", "pos_descripcion"},
    {{"TSU_CODIGO"}, "tipos_suplidores", "tsu_codigo", "tsu_descripcion"},
    {{"PRO_CODIGO"}, "provincias", "pro_codigo", "pro_descripcion"},
    {{"APT_CODIGO"}, "apartamentos", "apt_codigo", "apt_descripcion"},
};

// Empty until setEjecutorDialogo installs a runner; ejecutar then hands each dialog to it and
// takes its result as the dialog's, otherwise it calls exec.
EjecutorDialogo &ejecutor()
{
    static EjecutorDialogo e;
    return e;
}

int ejecutar(QDialog &dialogo)
{
    return ejecutor() ? ejecutor()(dialogo) : dialogo.exec();
}

// A QLineEdit not bound to a data set field.
bool esEditSimple(const QWidget *control)
{
    return qobject_cast<const QLineEdit *>(control) && ui::dataField(control).isEmpty();
}

// The search dialog's parent: the control's top-level window, or none when the control is gone.
QWidget *ventanaDe(const QWidget *control)
{
    return control ? control->window() : nullptr;
}

} // namespace

DialogoBusqueda DialogoDeCampo(const QString &campo)
{
    // Exact, case-insensitive match: art_codigo opens the articles dialog, while
    // ART_CODIGO_COMPONENTE does not match and falls to the standard dialog, which the table then
    // points at articulos.
    const QString clave = campo.toUpper();
    if (clave == QLatin1String("ART_CODIGO"))
        return DialogoBusqueda::Articulos;
    if (clave == QLatin1String("CLT_CODIGO") || clave == QLatin1String("CODIGO_CLIENTE")
        || clave == QLatin1String("CLT_CEDULA"))
        return DialogoBusqueda::Clientes;
    return DialogoBusqueda::Estandar;
}

FuenteBusqueda FuenteDeCampo(const QString &campo)
{
    const QString clave = campo.toUpper();
    // Linear scan in table order: ven_codigoh matches the vendedores row. An unknown field returns
    // a source with all three names empty.
    for (const FilaFuente &fila : filasFuente)
        for (const char *k : fila.claves)
            if (clave == QLatin1String(k))
                return {QString::fromLatin1(fila.tabla), QString::fromLatin1(fila.codigo),
                        QString::fromLatin1(fila.descripcion)};
    return {};
}

bool EscribirEnControl(QWidget *control, const QString &codigo)
{
    // A line edit takes the code as its text; this always reports success.
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setText(codigo);
        return true;
    }
    // A data grid is written through its data set, not through the view.
    if (auto *rejilla = qobject_cast<ui::DataGrid *>(control)) {
        // The selected field of the data set's current row.
        data::DataSet *registros = rejilla->dataSet();
        const QString campo = rejilla->selectedField();
        if (!registros || !registros->isActive() || campo.isEmpty())
            return false;
        // In Browse the row is put into edit first; an empty set has no row to edit, so nothing is
        // written. In Insert or Edit the field is set directly. Nothing is posted here.
        if (registros->state() == data::DataSet::State::Browse) {
            if (registros->isEmpty())
                return false;
            registros->edit();
        }
        registros->fieldByName(campo).setAsString(codigo);
        return true;
    }
    // Any other item view: the code goes into the current cell through the model with EditRole; no
    // current cell or a refusing model gives false.
    if (auto *vista = qobject_cast<QAbstractItemView *>(control)) {
        const QModelIndex celda = vista->currentIndex();
        return celda.isValid() && vista->model()->setData(celda, codigo, Qt::EditRole);
    }
    // Any other control is left untouched.
    return false;
}

void setEjecutorDialogo(EjecutorDialogo e)
{
    // Installing an empty function restores plain exec.
    ejecutor() = std::move(e);
}

void BuscarPorCampo(const QString &campo)
{
    // The QPointer reads null if the control is destroyed while the dialog runs, and then nothing
    // is written.
    Session &s = session();
    // The dialog takes the focus: remember the field the search is for.
    const QPointer<QWidget> control = s.ControlActivo;
    // Cleared on every search, so after an articles or clients search they are not left over from
    // an earlier standard one.
    s.TablaBusqueda.clear();
    s.CampoCodigoBusqueda.clear();
    s.CampoDescripcionBusqueda.clear();

    QString codigo;
    // The dialog is chosen from the field alone; the control only decides the cedula case below.
    switch (DialogoDeCampo(campo)) {
    case DialogoBusqueda::Articulos: {
        TFConsultarArticulos dialogo(ventanaDe(control));
        // Cancelling returns before anything is written, so the control keeps its value.
        if (ejecutar(dialogo) != QDialog::Accepted)
            return;
        codigo = dialogo.art_Codigo();
        break;
    }
    case DialogoBusqueda::Clientes: {
        TFConsultarClientes dialogo(ventanaDe(control));
        if (ejecutar(dialogo) != QDialog::Accepted)
            return;
        // Only a CLT_CEDULA search from a plain edit gets the chosen client's cedula; from a grid
        // or a bound edit the same field gets the client code.
        const bool cedula = campo.toUpper() == QLatin1String("CLT_CEDULA") && esEditSimple(control);
        codigo = dialogo.valorElegido(cedula ? QStringLiteral("clt_cedula") : QStringLiteral("clt_Codigo"));
        break;
    }
    case DialogoBusqueda::Estandar: {
        const FuenteBusqueda fuente = FuenteDeCampo(campo);
        // Set before the dialog is built, so the source is in the session for its whole life; for
        // an unknown field all three stay empty.
        s.TablaBusqueda = fuente.tabla;
        s.CampoCodigoBusqueda = fuente.campoCodigo;
        s.CampoDescripcionBusqueda = fuente.campoDescripcion;
        TFConsultaEstandar dialogo(ventanaDe(control));
        if (ejecutar(dialogo) != QDialog::Accepted)
            return;
        codigo = dialogo.Codigo();
        break;
    }
    }
    // OK on an empty list chooses nothing: the field keeps its code.
    if (!codigo.isEmpty() && control)
        EscribirEnControl(control, codigo);
}

} // namespace rbi
