#pragma once
// The search for a field: the main window's search button calls
// BuscarPorCampo with the column name of the focused field; the chosen code
// is written into that field (session().ControlActivo), whose exit handler
// then validates it as usual.
//
// The field name decides the dialog and, for the generic one, the table:
//  - art_codigo: the product search (TFConsultarArticulos);
//  - clt_codigo, codigo_cliente, clt_cedula: the customer search
//    (TFConsultarClientes); clt_cedula writes the identity card number
//    instead of the code when the field is a plain edit;
//  - any other name: the generic search (TFConsultaEstandar) over the table
//    that the field-to-source table gives, or with no source (an empty list)
//    when the name is not in it.
// Names are compared without regard to case.

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace rbi {

enum class DialogoBusqueda { Estandar, Clientes, Articulos };

// The table and columns that list the codes of a field in the generic search.
struct FuenteBusqueda {
    QString tabla;
    QString campoCodigo;
    QString campoDescripcion;
    bool isEmpty() const { return tabla.isEmpty(); }
};

// Which dialog searches this field.
DialogoBusqueda DialogoDeCampo(const QString &campo);

// The source of the generic search for this field; empty when the field is
// not in the table.
FuenteBusqueda FuenteDeCampo(const QString &campo);

// Opens the search for the field and writes the chosen code into the control
// that had the focus when the search began. Cancel, or OK on an empty list,
// writes nothing. Sets TablaBusqueda, CampoCodigoBusqueda and
// CampoDescripcionBusqueda (cleared first on every call).
void BuscarPorCampo(const QString &campo);

// Writes a code into a control: the text of an edit, or the current cell of
// a grid (string grid or data grid; a data grid's data set goes into Edit
// state). False when the control takes no code (or has no current cell).
bool EscribirEnControl(QWidget *control, const QString &codigo);

// How the search dialogs are shown: modally (QDialog::exec) unless replaced.
// Tests and the automation mode install a runner that drives the dialog and
// returns QDialog::Accepted or Rejected. An empty runner restores exec().
using EjecutorDialogo = std::function<int(QDialog &)>;
void setEjecutorDialogo(EjecutorDialogo ejecutor);

} // namespace rbi
