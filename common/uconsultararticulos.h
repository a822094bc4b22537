#pragma once
// TFConsultarArticulos: the product search ("Consulta de Productos").
//
// Lists the current company's products of the current inventory type, active
// or inactive as `rgStatus` says, whose code, description or reference
// contains the text typed in `editdato` (any case), or whose bar code is
// exactly that text, as `rgBusqueda` says; each with its price, its price
// with ITBIS and its stock in all warehouses. The list is rebuilt when the
// dialog is shown, when the user leaves `editdato` and on every choice in
// `rgBusqueda` or `rgStatus`. A double click on a product shows its stock per
// warehouse in the panel `pnlAlmacenes` ("Cerrar" hides it). Database errors
// are shown in the standard error box.

#include "common/dialogoconsulta.h"
#include "data/dataset.h"

class QFrame;
class QLabel;
class QLineEdit;

namespace rbi {

namespace ui {
class RadioGroup;
}
class RejillaBusqueda;

class TFConsultarArticulos : public DialogoConsulta {
    Q_OBJECT
public:
    // The options of `rgBusqueda` and `rgStatus`, in order.
    enum Busqueda { Codigo, Descripcion, Referencia, CodigoBarra };
    enum Status { Activos, Inactivos };

    explicit TFConsultarArticulos(QWidget *parent = nullptr);
    ~TFConsultarArticulos() override;

    // The statement for the chosen options and the typed text, line by line.
    QStringList sqlConsulta() const;
    // Rebuilds and runs the search; errors propagate.
    void query();

    // The stock of one product per warehouse, shown in `pnlAlmacenes`.
    void mostrarExistencia(const QString &articulo);

    // The code of the chosen product (art_Codigo); empty when none is chosen.
    QString art_Codigo() const;

protected:
    void buscar() override { query(); }
    void alActivar() override;

private:
    void opcionElegida();

    data::DataSet m_qryArticulos;
    data::DataSet m_qryExistencia;
    ui::RadioGroup *m_busqueda;
    ui::RadioGroup *m_status;
    QLineEdit *m_dato;
    QLabel *m_lblDato;
    RejillaBusqueda *m_rejilla;
    QFrame *m_almacenes;
};

} // namespace rbi
