#pragma once
// Code validators and description lookups for the report windows' code
// fields.
//
// Each one reads one row of a master table for the session's current company
// (CompaniaActual) and the given code, and returns the description to show
// beside the field. Codes are used exactly as given: never trimmed.
//
// What happens when the code is not found depends on the lookup:
//  - refusal: the field takes the focus back and rbi::Refusal is raised with
//    the message, which ends the caller's handler (ValidarSuplidor,
//    ValidarAlmacen, ValidarAlmacenLocalidad, ValidarProducto);
//  - notice: a plain message (rbi::showMessage), then empty text
//    (ValidarLocalidad, ValidarVendedor, ValidarCliente, ValidarMoneda ...);
//  - fixed text returned as the description (ValidarGrupoLocalidad,
//    ValidarDivision);
//  - silent: empty text (DescripcionCompania, DescripcionGrupoLocalidad,
//    ValidarGrupoCliente, ValidarTipoDocumento).
//
// The lookups use the data module's queries (dm().qryAlmacenes, ...) and
// leave them open on the row they read. Database errors propagate.

#include <QString>

class QLineEdit;
class QWidget;

namespace rbi {

// Group of locations of the given company (not the session's); empty when absent.
QString DescripcionGrupoLocalidad(const QString &compania, const QString &grupo);
// Group of locations of the current company; "GRUPO DE LOCALIDAD NO EXISTE!!!" when absent.
QString ValidarGrupoLocalidad(const QString &grupo);
// Division of the current company; "DIVISION NO EXISTE!!!" when absent.
// (DescripcionNoExiste() tells these two answers from a description.)
QString ValidarDivision(const QString &division);
// Whether a description is the "does not exist" answer of
// ValidarGrupoLocalidad or ValidarDivision.
bool DescripcionNoExiste(const QString &descripcion);
// Company description of the given company code; empty when absent.
QString DescripcionCompania(const QString &compania);
// Customer group; empty when absent.
QString ValidarGrupoCliente(const QString &grupo);

// Document type of the field's code; empty when absent.
QString ValidarTipoDocumento(QLineEdit *campo);
// Supplier name; refuses with "Suplidor no encontrado.".
QString ValidarSuplidor(QLineEdit *campo);
// Warehouse of the field's code. verificarAcceso says whether the user's
// warehouse access is checked on this lookup (VerificarAcceso); refuses with
// "Almacén no encontrado: <code>".
QString ValidarAlmacen(QLineEdit *campo, bool verificarAcceso);
// As ValidarAlmacen for a code given as text; refuses without moving the focus.
QString ValidarAlmacenLocalidad(const QString &almacen, bool verificarAcceso);
// Product of the field's code within TipoInventarioActual; refuses with
// "Producto no encontrado.".
QString ValidarProducto(QLineEdit *campo);

// Notices on a miss, then empty text.
QString ValidarLocalidad(const QString &localidad); // also runs the location access check
QString ValidarVendedor(const QString &vendedor);
QString ValidarCobrador(const QString &cobrador);
QString ValidarCliente(const QString &cliente); // "<nombres> <apellidos>"
QString ValidarLinea(const QString &linea);
QString ValidarSubLinea(const QString &linea, const QString &subLinea);
QString ValidarMarca(const QString &marca);
QString ValidarTipoInventario(const QString &tipoInventario);
QString ValidarTipoNomina(const QString &tipoNomina);
QString ValidarTipoTransaccion(const QString &tipoTransaccion);
QString ValidarEmpleado(const QString &empleado); // active employees only
QString ValidarStatusCliente(const QString &status);
// The note status id must be a whole number: anything else is refused with
// rbi::Refusal before any SQL is sent.
QString ValidarStatusNota(const QString &statusNotaId);
QString ValidarMoneda(const QString &moneda); // any company

// Empties every plain text edit and memo of the window and every cell of its
// string grids (QTableWidget). Data-aware edits, combo boxes, date edits and
// check boxes keep their values.
void LimpiarCampos(QWidget *ventana);

} // namespace rbi
