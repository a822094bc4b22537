#pragma once
// RejillaBusqueda: the read-only results grid of the search dialogs. It
// shows a data set with fixed columns, selects whole rows, gives the value
// of a column at the chosen row, and moves the focus to the dialog's OK
// button when Enter is pressed in it.

#include "data/datasetmodel.h"

#include <QPointer>
#include <QTableView>

class QPushButton;

namespace rbi {

class RejillaBusqueda : public QTableView {
    Q_OBJECT
public:
    RejillaBusqueda(data::DataSet *dataSet, const QVector<data::GridColumn> &columnas, QWidget *parent = nullptr);

    // The button that Enter in the grid moves the focus to.
    void setBotonAceptar(QPushButton *boton);

    // These columns show their numbers as "#,0.00" (1,234.50).
    void setColumnasMonto(const QStringList &campos);

    // The value of the column (any column of the data set, shown or not) at
    // the chosen row; a null QVariant when no row is chosen.
    QVariant valorElegido(const QString &campo) const;
    // The chosen row, -1 when none (an empty result has none).
    int filaElegida() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    data::DataSet *m_dataSet;
    data::DataSetModel *m_modelo;
    QPointer<QPushButton> m_botonAceptar;
};

} // namespace rbi
