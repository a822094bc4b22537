#pragma once
// DialogoConsulta: what the search dialogs share. A modal dialog with a box
// where the user types what to look for, a results grid and the OK and
// Cancel buttons:
//  - the first time the dialog is shown it runs alActivar() (FormActivate);
//  - Enter in the search box moves on to the results grid, running the
//    search first when the dialog searches on leaving the box (a search
//    that finds one row chooses it at once); leaving the box runs the
//    search then;
//  - Enter in the results grid moves to OK; a double click accepts.
// A database error of the search is shown in the standard error box.

#include "data/datasetmodel.h"

#include <QDialog>

class QLayout;
class QLineEdit;
class QPushButton;

namespace rbi {

class RejillaBusqueda;

class DialogoConsulta : public QDialog {
    Q_OBJECT
public:
    ~DialogoConsulta() override;

protected:
    DialogoConsulta(const char *nombre, const QString &titulo, QWidget *parent);

    // The results grid over the data set (objectName nombre).
    RejillaBusqueda *crearRejilla(data::DataSet *dataSet, const QVector<data::GridColumn> &columnas,
                                  const char *nombre);
    // OK (`btnAceptar`) and Cancel (`btnCancelar`) at the bottom right.
    QLayout *crearBotones();
    // The box where the user types; buscarAlSalir: leaving it runs buscar().
    void setCajaBusqueda(QLineEdit *caja, bool buscarAlSalir);

    // Runs buscar(), showing an error in the standard error box.
    void buscarGuardado();
    // Opens the statement on the query unless that very statement is open
    // already: leaving the box unchanged keeps the list and its chosen row.
    static void abrirSiCambio(data::DataSet &query, const QStringList &sql);

    virtual void buscar() = 0;
    virtual void alActivar() = 0;

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_caja = nullptr;
    bool m_buscarAlSalir = false;
    RejillaBusqueda *m_rejilla = nullptr;
    QPushButton *m_aceptar = nullptr;
    bool m_activado = false;
};

} // namespace rbi
