#pragma once
// The data module: the three connections and the shared queries that the
// whole program uses. Created once, before any window; lives until the end.
//
// The class is implemented in several files, each owning one group of
// components:
//   datamodulo.cpp             connections, start-up, session queries and
//                              their after-scroll effects, access checks
//   datamodulo_validadores.cpp the validators' queries (crearConsultasValidadores)

#include "data/connection.h"
#include "data/dataset.h"

#include <QObject>

namespace rbi {

class TFDataModulo : public QObject {
    Q_OBJECT
public:
    // Creates the connections and queries and runs the start-up sequence
    // (DataModuleCreate) unless startUp is false (tests set up by hand).
    explicit TFDataModulo(bool startUp = true, QObject *parent = nullptr);
    ~TFDataModulo() override;

    static TFDataModulo *instance(); // the one data module (FDataModulo)

    void DataModuleCreate();
    // Returns whether both suite connections are open.
    bool RefrescarConexion();

    // A suite connection failed at start-up: its message has been shown, and
    // what needs the database (the start-up queries, the login) is not tried,
    // so that the one fault gives one message.
    bool sinConexion() const { return m_sinConexion; }

    // Connections.
    data::Connection puntoventa{QStringLiteral("puntoventa")};
    data::Connection vizEziraruvav{QStringLiteral("vizEziraruvav")};
    data::Connection DBConnectionDGII{QStringLiteral("DBConnectionDGII")};

    // Session queries (engine connection unless noted).
    data::DataSet qry_companias;
    data::DataSet qryLocalidades;
    data::DataSet qry_tipos_inventario;
    data::DataSet qryParametros_Inv;
    data::DataSet qryLocalidad;
    data::DataSet qryUsuariosLocalidad;
    data::DataSet qryAlmacenes;
    data::DataSet qryusuariosalmacen;
    data::DataSet qryUsuarios;
    data::DataSet qryusuarios_compania;
    data::DataSet qryLocalidadesusuario; // OLE DB
    data::DataSet qryparametros_fac;
    data::DataSet qryUtility;
    data::DataSet AdoqryUtility; // OLE DB
    data::DataSet adoqryutility1; // OLE DB

    // Validators' queries.
    data::DataSet qryTipos_Documentos;
    data::DataSet qrySuplidores;
    data::DataSet qryArticulos;
    data::DataSet qryvendedor;
    data::DataSet qrycobrador;
    data::DataSet qryCliente;
    data::DataSet qryLineas;
    data::DataSet qrySubLineas;
    data::DataSet qryMarcas;
    data::DataSet qryTipo_Inventario;
    data::DataSet qryTipoNomina;
    data::DataSet qryTipoTransaccion;
    data::DataSet qryEmpleado;
    data::DataSet qryMoneda;
    data::DataSet qrygrupolocalidad; // OLE DB

    // After-scroll effects (wired to the queries by the constructor).
    void qry_companiasAfterScroll();
    void qryLocalidadesAfterScroll();
    void qry_tipos_inventarioAfterScroll();
    // Access checks: with a user, VerificarAcceso on and access groups in the
    // company, the user must be granted the row's location (warehouse);
    // otherwise rbi::Error "Usted no tiene acceso a esta Localidad. Por favor
    // verifique." ("... a este Almacen ..."). VerificarAcceso is true again
    // afterwards in every case.
    void qryLocalidadAfterScroll();
    void qryAlmacenesAfterScroll();

private:
    bool m_sinConexion = false;
    void leerCostoUtilizado(); // CostoUtilizado from qryParametros_Inv
    void crearConsultasSesion(); // datamodulo.cpp
    void crearConsultasValidadores(); // datamodulo_validadores.cpp
};

// Shorthand for the data module's components: dm().qryUtility.
inline TFDataModulo &dm()
{
    return *TFDataModulo::instance();
}

} // namespace rbi
