#pragma once
// "Reporte Detalle Contable Auxiliar": the general ledger's movements (debits
// and credits per account) of a date range, over one company or all of them,
// optionally narrowed to checked locations, an account code pattern, a
// document type and an account class. The window
// `TfrepdetallecontableauxiliarGL` is the same report with a location group
// filter and every location counted in the monthly shapes.
//
// Parameters: "Compañía" (`editcia_codigo`/`editcompania`; empty reports
// every company; leaving it reloads the user's locations of that company),
// ["Grupo Loc." (`editglo_codigo`/`editgrupo`)], "Localidad(es)"
// (`chklstlocalidad`, none checked restricts nothing), "Desde"/"Hasta"
// (`editbat_fechad`/`editbat_fechah`), "Cuenta" (`edidcat_codigo`, a LIKE
// pattern: the user types the wildcards), "Tipo" (`edittipo`), the check
// boxes "Agrupar por fecha" (`cbFecha`) and "Por mes" (`cbpormes`), and the
// radio groups "Agrupado Por" (`rggrupo`: "Compañía", "Sucursal"; enabled
// only with "Por mes") and "Clase de cuenta" (`rgClase`).
//
// Shapes ("Imprimir"):
//  - "Por mes", "Compañía": `qryReporte` by account and company, twelve month
//    columns and the total → "Detalle contable por compania.xlsx";
//  - "Por mes", "Sucursal": by account, company and division →
//    "Detalle contable por division.xlsx";
//  - "Agrupar por fecha": `qryAuxiliarFecha`, daily totals per account, date
//    and location → band report `repfecha`;
//  - otherwise `qryTransacciones`, each movement under its account → band
//    report `rDetalleCuenta`.
// The month columns add up movements by month number: a range over a year
// end puts the same month of both years into one column. Over every company,
// the band reports break on the company before the account (each company on
// pages of its own) and the monthly sheets give one row per company and
// account without column totals: no figure adds two companies' books, which
// may be kept in different currencies.

#include "common/report/codefield.h"
#include "common/report/daterangefield.h"
#include "common/report/reportwindow.h"
#include "common/report/sessioncompany.h"
#include "common/report/userlocationslist.h"
#include "data/dataset.h"
#include "reports/ledger/ledgerdetailsql.h"

#include <QStringList>

class QCheckBox;
class QLineEdit;

namespace rbi::output {
class BandReport;
class Label;
} // namespace rbi::output
namespace rbi::ui {
class RadioGroup;
}

namespace rbi {

class Tfrepdetallecontableauxiliar : public report::ReportWindow {
    Q_OBJECT
public:
    explicit Tfrepdetallecontableauxiliar(QWidget *parent = nullptr);
    ~Tfrepdetallecontableauxiliar() override;

    static ui::WindowIdentity windowIdentity();

    // Field handlers (also callable from tests).
    void editcia_codigoExit();
    void cbpormesClick();

    // What the fields ask for, as the statements take it (ledgerdetailsql.h).
    report::LedgerDetailParameters parameters() const;

    output::BandReport &rDetalleCuenta() const { return *m_rDetalleCuenta; }
    output::BandReport &repfecha() const { return *m_repfecha; }

    // Window state of a run.
    QStringList aStringList; // location codes, parallel to chklstlocalidad

protected:
    // porGrupoLocalidad: the location group window (extra filter, every
    // location in the monthly shapes, posted movements only by division).
    Tfrepdetallecontableauxiliar(const ui::WindowIdentity &identity, bool porGrupoLocalidad, QWidget *parent);

    void run() override;
    void limpiar() override;
    void onSessionChanged() override;

private:
    void ReporteDetallado(const report::LedgerDetailParameters &p);
    void ReporteporFecha(const report::LedgerDetailParameters &p);
    void reporteporcompania(const report::LedgerDetailParameters &p);
    void reportepordivision(const report::LedgerDetailParameters &p);

    void editglo_codigoExit();

    bool m_porGrupo;

    report::CodeField compania;
    report::SessionCompany companiaSesion; // compania follows the session's company
    report::CodeField grupo; // only in the location group window
    report::UserLocationsList localidades;
    report::DateRangeField fechasRango;
    QLineEdit *edidcat_codigo;
    QLineEdit *edittipo;
    QCheckBox *cbFecha;
    QCheckBox *cbpormes;
    ui::RadioGroup *rggrupo;
    ui::RadioGroup *rgClase;

    data::DataSet qryTransacciones;
    data::DataSet qryAuxiliarFecha;
    data::DataSet qryReporte;

    output::BandReport *m_rDetalleCuenta = nullptr;
    output::BandReport *m_repfecha = nullptr;
    output::Label *lblfecha = nullptr; // in rDetalleCuenta
    output::Label *lbrangofecha = nullptr; // in repfecha
};

// "Reporte Detalle Contable Auxiliar (GL)": the same report with the location
// group filter "Grupo Loc.".
class TfrepdetallecontableauxiliarGL : public Tfrepdetallecontableauxiliar {
    Q_OBJECT
public:
    explicit TfrepdetallecontableauxiliarGL(QWidget *parent = nullptr);

    static ui::WindowIdentity windowIdentity();
};

} // namespace rbi
