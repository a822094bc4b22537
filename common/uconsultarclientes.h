#pragma once
// TFConsultarClientes: the customer search ("Consulta de Clientes").
//
// Lists the current company's customers whose code, name, surname, phone,
// identity card (cédula) or address contains the text typed in `editbuscar`,
// or who have a guarantor (codeudor) of that name, as `rgBusqueda` says, in
// the order of that option. The list is rebuilt when the dialog is shown,
// when the user leaves `editbuscar` and on every choice in `rgBusqueda`.
// Database errors are shown in the standard error box.

#include "common/dialogoconsulta.h"
#include "data/dataset.h"

class QLabel;
class QLineEdit;

namespace rbi {

namespace ui {
class RadioGroup;
}
class RejillaBusqueda;

class TFConsultarClientes : public DialogoConsulta {
    Q_OBJECT
public:
    // The options of `rgBusqueda`, in order.
    enum Busqueda { Codigo, Nombre, Apellido, Telefono, Cedula, Direccion, Codeudor };

    explicit TFConsultarClientes(QWidget *parent = nullptr);
    ~TFConsultarClientes() override;

    // The statement for the chosen option and the typed text, line by line.
    QStringList sqlConsulta() const;

    // Rebuilds and runs the search; errors propagate.
    void query();

    // A column of the chosen customer (clt_codigo, clt_cedula ...); empty
    // when none is chosen.
    QString valorElegido(const QString &campo) const;

protected:
    void buscar() override { query(); }
    void alActivar() override;

private:
    void busquedaElegida(int opcion);

    data::DataSet m_qryClientes;
    ui::RadioGroup *m_busqueda;
    QLineEdit *m_buscar;
    QLabel *m_dato;
    RejillaBusqueda *m_rejilla;
};

} // namespace rbi
