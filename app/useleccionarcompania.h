#pragma once
// TFSeleccionarCompania: the company and location choice ("Seleccion
// Compania/Localidad"). Its two grids move the data module's queries
// qry_companias and qryLocalidades directly, so the highlighted rows are the
// session's company and location while the user moves; the dialog returns
// only Accepted or Rejected, and Rejected does not restore the previous
// choice.
//
// Creation restricts qry_companias to the companies of UsuarioActual (the
// query keeps that statement for the rest of the run). Leaving the
// locations grid checks that the user may work in the current location of
// the current company and raises "Usted no tiene acceso a esta Localidad. Por
// favor verifique." otherwise; OK repeats that check when the locations grid
// was used, so a refused location is never accepted.
//
// As with the login, the handlers are public for the automation mode and the
// tests; refusals raise rbi::Error.

#include <QDialog>
#include <memory>

class QPushButton;
class QTabWidget;
namespace rbi::ui {
class DataGrid;
}

namespace rbi {

class TFSeleccionarCompania : public QDialog {
    Q_OBJECT
public:
    // Runs FormCreate(); database errors propagate to the caller.
    explicit TFSeleccionarCompania(QWidget *parent = nullptr);
    ~TFSeleccionarCompania() override;

    QTabWidget *PageControl1() const; // tabs "Compania" and "Localidad"
    ui::DataGrid *DBGrid1() const; // companies: "Código", "Descripción"
    ui::DataGrid *DBGrid2() const; // locations: "Código", "Descripción"
    QPushButton *btnAceptar() const;
    QPushButton *btnCancelar() const;

    // Restricts the companies to the user's and opens the queries.
    void FormCreate();
    // The location access check; raises rbi::Error and puts the focus back
    // into the locations grid when the user may not use the location.
    void DBGrid2Exit();
    // Closes with Accepted (after the location check when it applies).
    void btnAceptarClick();
    void btnCancelarClick();

    // Moves the companies (locations) query to the row of this code, as a
    // click in the grid would. False when the code is not listed.
    bool seleccionarCompania(const QString &codigo);
    bool seleccionarLocalidad(const QString &codigo);

protected:
    // The list of the tab shown takes the focus; Enter in a list is OK.
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace rbi
