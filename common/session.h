#pragma once
// The session variables: process-wide, created empty (text), 0 or false when
// the program starts, never written to disk. Each is set by the event that
// owns it (login, company after-scroll, ...) and read across the program.

#include <QPointer>
#include <QString>
#include <QWidget>

namespace rbi {

struct Session {
    QString UsuarioActual;
    QString CompaniaDefecto;
    QString LocalidadDefecto;
    QString TipoInventarioDefecto;
    QString CompaniaActual;
    QString DescripcionCompaniaActual;
    QString MonedaCompania;
    double PorcentajeItbis = 0.0;
    QString CostoUtilizado;
    QString TipoInventarioActual;
    QString LocalidadActual;
    QString ModuloActual;
    QString RutaBase; // with a trailing separator
    QString ControladorBaseDatos;
    QString VentanaActual;
    bool VerificarAcceso = false;
    QPointer<QWidget> ControlActivo;
    QString LineaBusqueda;
    QString TablaBusqueda;
    QString CampoCodigoBusqueda;
    QString CampoDescripcionBusqueda;

    static Session &instance();
    // Back to the start-up state (tests).
    void reset();
};

inline Session &session()
{
    return Session::instance();
}

} // namespace rbi
