#pragma once
// The base of the receivables document windows ("Transacciones" and
// "Recibos de Ingresos"): documents of a date range, narrowed by company,
// locations, document type, number range, customer and state.
//
// Parameters, top to bottom: "Compañía" (`editcia_codigo`/`editcompania`),
// "Localidad" (`mmoLocalidad`), "Tipo Documento" (`edittdo_codigo`/
// `editDocumento`), "Desde Número"/"Hasta Número" (`editcxc_codigod`/
// `editcxc_codigoh`), "Desde Fecha"/"Hasta Fecha" (`editcxc_Fechad`/
// `editcxc_fechah`), "Cliente" (`editclt_codigo`/`editCliente`) and "Estado"
// (`rgEstado`: "Todas" without the rejected ones, "Actualizadas",
// "Pendientes", "Rechazadas").
//
// "Limpiar", and every activation of the window, empty every text field and
// set both dates to today; the state keeps its choice.
//
// Before any SQL the document numbers must be whole numbers, and locations
// need the company they belong to (a location code alone names no location).
// A window gives its head lines (select, from, where and any fixed
// conditions), its order line and its output; the selection block is shared.

#include "common/report/codefield.h"
#include "common/report/daterangefield.h"
#include "common/report/reportwindow.h"

#include <QStringList>

class QLineEdit;

namespace rbi::ui {
class RadioGroup;
}

namespace rbi::report {
class LocationMemo;
}

namespace rbi {

class DocumentosCxcWindow : public report::ReportWindow {
    Q_OBJECT
public:
    report::CodeField compania;
    report::LocationMemo *mmoLocalidad;
    report::CodeField documento;
    QLineEdit *editcxc_codigod;
    QLineEdit *editcxc_codigoh;
    report::DateRangeField fechas;
    report::CodeField cliente;
    ui::RadioGroup *rgEstado;

    // The statement for the current parameters (after checkParameters()).
    QStringList sqlLines() const;

protected:
    DocumentosCxcWindow(const ui::WindowIdentity &identity, report::DateRangeField::EmptyRule emptyDates,
                        QWidget *parent);

    // The lines before the shared selection block; they end with the line
    // "where cc.cxc_fecha between :cxc_fechad and :cxc_fechah" and any fixed
    // condition of the window.
    virtual QStringList headLines() const = 0;
    // The lines after it.
    virtual QStringList orderLines() const;

    void limpiar() override;
    void onActivate() override;
    void checkParameters() override;

    // Opens `query` on the statement with the two dates bound; false (after
    // showing emptyMessage) when nothing was found.
    bool openDocuments(data::DataSet &query, const QString &emptyMessage);

private:
    QStringList selectionLines() const;
};

} // namespace rbi
