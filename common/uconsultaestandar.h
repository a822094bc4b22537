#pragma once
// TFConsultaEstandar: the generic code/description search ("Consulta").
//
// It lists the codes of the table that BuscarPorCampo put in the session's
// search source (TablaBusqueda, CampoCodigoBusqueda, CampoDescripcionBusqueda)
// for the current company, narrowed by the text typed in `editbuscar`,
// searched in the description or the code as `cbBuscarPor` says. The list is
// rebuilt when the dialog is shown, on every key typed and when the user
// leaves `cbBuscarPor` with "Descripcion" chosen.
//
// Ordering by code uses to_number(code) on an "ORACLE" engine; when that
// statement fails (non-numeric codes) it is built once more with the plain
// code order. Errors of the search are not reported: the list stays empty.
// Without a source table nothing is run and the list is empty.

#include "common/dialogoconsulta.h"
#include "data/dataset.h"

class QComboBox;
class QLineEdit;

namespace rbi {

class RejillaBusqueda;

class TFConsultaEstandar : public DialogoConsulta {
    Q_OBJECT
public:
    explicit TFConsultaEstandar(QWidget *parent = nullptr);
    ~TFConsultaEstandar() override;

    // The statement for the current source, search text and option, line by
    // line; empty when no source table is set.
    QStringList sqlBusqueda() const;

    // Rebuilds and runs the search (buscadatos).
    void buscadatos();

    // The code of the chosen row ("Codigo"); empty when none is chosen.
    QString Codigo() const;

protected:
    void buscar() override { buscadatos(); }
    void alActivar() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool buscarPorDescripcion() const;

    data::DataSet m_qryBuscar;
    QComboBox *m_buscarPor;
    QLineEdit *m_buscar;
    RejillaBusqueda *m_rejilla;
    bool m_primerIntento = true;
};

} // namespace rbi
