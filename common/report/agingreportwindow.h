#pragma once
// The common part of the windows that age open balances at a cut-off date
// across companies (receivables, payables).
//
// It owns the parameters they share and their behaviour:
//  - "Compañía" (`editcia_codigo`, description `editcompania`) with the
//    company check, "Localidad" (`mmoLocalidad`), "Status"
//    (`editstc_codigo`/`editstatus`, ValidarStatusCliente), "Moneda"
//    (`editmon_codigo`/`editmoneda`, ValidarMoneda), "Fecha"
//    (`editcxc_fecha_corte`), the radio groups `rgTipo` ("Resumido",
//    "Detallado"), `rgOrden` ("Código", "Nombre") and `rgFecha` ("Fecha",
//    "Vence"; it changes nothing in the output), and the buttons
//    `btnImprimir` and `btnLimpiar`;
//  - activation fills an empty cut-off date from the server;
//  - "Imprimir" refuses an empty cut-off date ("Debe especificar una fecha
//    de corte."), parses it (a text that is no date stops the run before
//    any SQL) and runs GetResumen() or GetDetalle();
//  - "Limpiar" resets the cut-off date to the workstation's date.
//
// A window adds its own fields, lays everything out with layoutParameters()
// and composes its statements in GetResumen() and GetDetalle().

#include "common/report/codefield.h"
#include "common/ui/childwindow.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QStringList>

class QPushButton;

namespace rbi::data {
class DataSet;
}
namespace rbi::ui {
class RadioGroup;
}

namespace rbi::report {

class CutOffDateField;
class LocationMemo;

class AgingReportWindow : public ui::ChildWindow {
    Q_OBJECT
public:
    // The full path of the last file written (aReportName).
    QString aReportName;

    // The click handlers of the buttons.
    void btnImprimirClick();
    virtual void btnLimpiarClick();

protected:
    explicit AgingReportWindow(QWidget *parent = nullptr);

    // Fields given in screen order (label, widget or code field) go in one
    // column, then the option groups and the buttons.
    struct Row {
        QString label;
        QWidget *field = nullptr;
        const CodeField *codeField = nullptr;
    };
    Row row(const QString &label, const CodeField &field) const { return {label, nullptr, &field}; }
    Row row(const QString &label, QWidget *field) const { return {label, field, nullptr}; }
    void layoutParameters(const QList<Row> &rows);

    // rgTipo item 1 ("Detallado"); item 0 is "Resumido".
    bool detallado() const;
    // rgOrden item 1 ("Nombre"); item 0 is "Código".
    bool ordenPorNombre() const;

    // Sets the query's lines, binds the cut-off date to its seven date
    // parameters and opens it. Returns false after showing emptyMessage when
    // the result has no rows.
    bool abrirConsulta(data::DataSet &query, const QStringList &lines, const QDate &fechaCorte,
                       const QString &emptyMessage);

    void onActivate() override;

    virtual void GetResumen(const QDate &fechaCorte) = 0;
    virtual void GetDetalle(const QDate &fechaCorte) = 0;

    CodeField compania;
    LocationMemo *mmoLocalidad;
    CodeField status;
    CodeField moneda;
    CutOffDateField *editcxc_fecha_corte;
    ui::RadioGroup *rgTipo;
    ui::RadioGroup *rgOrden;
    ui::RadioGroup *rgFecha;
    QPushButton *btnImprimir;
    QPushButton *btnLimpiar;
};

// The text of a code field for splicing between single quotes.
QString spliced(const CodeField &field);

} // namespace rbi::report
