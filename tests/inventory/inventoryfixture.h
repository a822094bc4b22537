#pragma once
// A small suite database for the inventory and purchasing windows, and the
// setting of their tests: a temporary base folder, the fixture behind the
// data module's two suite connections, session company "01" (pesos, ITBIS
// 18 %, location L1 of division D1), every message recorded and every
// statement traced.
//
// Rates (monedas_conversion), all in force long before today:
//   USD in DOP 50 (2020-01-01), then 60 (2020-06-01): 60 is in force;
//     a rate of 999 dated 2099 is not yet;
//   DOP in CAD 0.02 (2020-01-01), then 0.025 (2020-06-01): only the
//     opposite pair, so CAD in DOP is 1 / 0.025 = 40;
//   EUR in DOP 0.0176 and XAU in DOP 0.004 (rates with more than two
//     decimals); DOP needs no rate.
//
// Stock (viewarticulos_almacen):
//   01 W1 Almacén Central (locations L1 Santo Domingo and L2 Santiago):
//      A1 ABANICO DE TECHO   10 units, average 100, last 120, standard 90
//      A3 inactive, A4 stock 0, A5 stock -2: never listed
//   01 W2 Tienda Norte (L2 Santiago): A1 5 units, same costs
//   01 W3 Mercancía en Tránsito (no location): A2 LICUADORA O'NEIL 4 units, 50/55/45
//   02 W1 Bodega Dos (La Romana), division D2: B1 3 units, 10/11/12
//
// Sales lines (vwfacturas_detalle) of 01/W1/A1:
//   2022-07-10 qty 3 (1 returned, cost 200 less 50), net 300
//   2022-07-20 qty 1, cost 70, net 100
//   2023-06-15 qty 4, cost 280, net 400
//   left out: 2022-08-05 voided (state 'R'), 2022-09-05 related-party
//   customer, 2023-07-01 after the window.
//
// Purchase order lines (vieworden_compra_detalle):
//   O1 01/D1/G1/L1 W1 S1 A1 2026-03-10 qty 10 received 10
//   O2 01/D1/G1/L1 W1 S1 A1 2026-03-15 qty 8 received 2, pending 6 at 110
//   O4 01/D1/G1/L1 W1 S1 A1 2026-04-01 qty 6 cancelled 2, pending 4 at 100
//   O5 01/D1/G1/L2 W2 O'B A2 2026-05-01 qty 5 cancelled 5
//   O6 02/D2/G2/L1 W1 S1 B1 2026-03-20 qty 3 pending 3 at 10
//   O7 01/D1/G1/L1 W1 S1 A1 2025-12-31 qty 1 pending 1 at 100

#include "support/suiteenvironment.h"
#include "support/windowinput.h"

#include "common/session.h"

#include <QStringList>

namespace inventory_fixture {

inline QStringList statements()
{
    return {
        "create table companias (cia_codigo text, cia_descripcion text, mon_codigo text)",
        "insert into companias values ('01','Comercial Uno','DOP'),('02','Distribuidora Dos','USD')",
        "create table monedas (mon_codigo text, mon_descripcion text)",
        "insert into monedas values ('DOP','Peso'),('USD','Dólar'),('CAD','Dólar Canadiense'),"
        " ('EUR','Euro'),('XAU','Oro')",
        "create table monedas_conversion (mon_codigo text, mon_codigo_base text, fecha date, mon_tasa real)",
        "insert into monedas_conversion values ('USD','DOP',julianday('2020-01-01'),50),"
        " ('USD','DOP',julianday('2020-06-01'),60), ('USD','DOP',julianday('2099-01-01'),999),"
        " ('DOP','CAD',julianday('2020-01-01'),0.02), ('DOP','CAD',julianday('2020-06-01'),0.025),"
        " ('EUR','DOP',julianday('2020-01-01'),0.0176), ('XAU','DOP',julianday('2020-01-01'),0.004)",
        "create table divisiones (cia_codigo text, div_codigo text, descripcion text)",
        "insert into divisiones values ('01','D1','Tiendas'),('02','D2','Mayoreo')",
        "create table grupo_localidad (cia_codigo text, glo_codigo text, glo_descripcion text)",
        "insert into grupo_localidad values ('01','G1','Capital'),('02','G2','Este')",
        "create table localidades (cia_codigo text, loc_codigo text, loc_descripcion text, div_codigo text,"
        " glo_codigo text)",
        "insert into localidades values ('01','L1','Santo Domingo','D1','G1'),('01','L2','Santiago','D1','G1'),"
        " ('02','L1','La Romana','D2','G2')",
        "create table almacen_localidad (cia_codigo text, alm_codigo text, loc_codigo text)",
        "insert into almacen_localidad values ('01','W1','L1'),('01','W1','L2'),('01','W2','L2'),('02','W1','L1')",
        // No access groups: the location and warehouse lookups check no access.
        "create table usuarios_grupo (cia_codigo text, ugr_codigo text)",
        "create table tipos_inventario (cia_codigo text, tpi_codigo text, tpi_descripcion text)",
        "insert into tipos_inventario values ('01','01','Mercancía')",
        "create table viewarticulos_almacen (cia_codigo text, cia_descripcion text, div_codigo text,"
        " div_descripcion text, alm_codigo text, alm_descripcion text, art_codigo text, art_codigo_master text,"
        " art_descripcion text, art_referencia text, art_estado text, tpi_codigo text, lin_codigo text,"
        " lin_descripcion text, sbl_codigo text, sbl_descripcion text, mar_codigo text, mar_descripcion text,"
        " gal_descripcion text, clasificacion1 text, clasificacion2 text, suplidor1 text, suplidor2 text,"
        " tipo1 text, tipo2 text, \"tamaño\" text, \"año\" integer, color text, ara_existencia real,"
        " ara_costo_promedio real, ara_ultimo_costo real, ara_costo_estandar real)",
        "insert into viewarticulos_almacen values"
        " ('01','Comercial Uno','D1','Tiendas','W1','Almacén Central','A1','M1','ABANICO DE TECHO','R-2','A','01',"
        "  'L','Línea','S','Sub','M','Marca','G','c1','c2','Sup 1','Sup 2','t1','t2','G',2025,'Blanco',10,100,120,90),"
        " ('01','Comercial Uno','D1','Tiendas','W2','Tienda Norte','A1','M1','ABANICO DE TECHO','R-2','A','01',"
        "  'L','Línea','S','Sub','M','Marca','G','c1','c2','Sup 1','Sup 2','t1','t2','G',2025,'Blanco',5,100,120,90),"
        " ('01','Comercial Uno','D1','Tiendas','W3','Mercancía en Tránsito','A2','M2','LICUADORA O''NEIL','R-1','A',"
        "  '01','L','Línea','S','Sub','M','Marca','G','c1','c2','Sup 1','Sup 2','t1','t2','G',2025,'Rojo',4,50,55,45),"
        " ('01','Comercial Uno','D1','Tiendas','W1','Almacén Central','A3','M3','INACTIVO','R-3','I','01',"
        "  'L','Línea','S','Sub','M','Marca','G','c1','c2','Sup 1','Sup 2','t1','t2','G',2025,'Gris',7,1,1,1),"
        " ('01','Comercial Uno','D1','Tiendas','W1','Almacén Central','A4','M4','SIN EXISTENCIA','R-4','A','01',"
        "  'L','Línea','S','Sub','M','Marca','G','c1','c2','Sup 1','Sup 2','t1','t2','G',2025,'Gris',0,1,1,1),"
        " ('01','Comercial Uno','D1','Tiendas','W1','Almacén Central','A5','M5','NEGATIVO','R-5','A','01',"
        "  'L','Línea','S','Sub','M','Marca','G','c1','c2','Sup 1','Sup 2','t1','t2','G',2025,'Gris',-2,1,1,1),"
        " ('02','Distribuidora Dos','D2','Mayoreo','W1','Bodega Dos','B1','M9','BATIDORA','R-9','A','01',"
        "  'L','Línea','S','Sub','M','Marca','G','c1','c2','Sup 1','Sup 2','t1','t2','G',2025,'Azul',3,10,11,12)",
        "create table vwfacturas_detalle (cia_codigo text, alm_codigo text, art_codigo text, fac_fecha date,"
        " mes integer, fac_estado text, cgr_indicador_relacionado text, dfa_neto real, dfa_costo_total real,"
        " dfa_costo_devuelto real, dfa_cantidad real, dfa_cantidad_devuelta real)",
        "insert into vwfacturas_detalle values"
        " ('01','W1','A1',julianday('2022-07-10'),7,'A','N',300,200,50,3,1),"
        " ('01','W1','A1',julianday('2022-07-20'),7,'A','N',100,70,0,1,0),"
        " ('01','W1','A1',julianday('2023-06-15'),6,'A','N',400,280,0,4,0),"
        " ('01','W1','A1',julianday('2022-08-05'),8,'R','N',9000,9000,0,100,0),"
        " ('01','W1','A1',julianday('2022-09-05'),9,'A','S',5000,5000,0,50,0),"
        " ('01','W1','A1',julianday('2023-07-01'),7,'A','N',900,900,0,9,0)",
        "create table vieworden_compra_detalle (cia_codigo text, div_codigo text, glo_codigo text,"
        " loc_codigo text, loc_descripcion text, alm_codigo text, tdo_codigo text, tri_codigo integer,"
        " tri_fecha date, sup_codigo text, sup_nombre text, art_codigo text, art_descripcion text,"
        " mon_codigo text, dti_cantidad real, dti_cantidad_recibida real, dti_cantidad_cancelada real,"
        " dti_cantidad_pendiente real, dti_costo_unitario real, dti_costo_total real)",
        "insert into vieworden_compra_detalle values"
        " ('01','D1','G1','L1','Santo Domingo','W1','OC',1,julianday('2026-03-10'),'S1','Suplidora','A1','ABANICO','DOP',10,10,0,0,100,1000),"
        " ('01','D1','G1','L1','Santo Domingo','W1','OC',2,julianday('2026-03-15'),'S1','Suplidora','A1','ABANICO','DOP',8,2,0,6,110,880),"
        " ('01','D1','G1','L1','Santo Domingo','W1','OC',4,julianday('2026-04-01'),'S1','Suplidora','A1','ABANICO','DOP',6,0,2,4,100,600),"
        " ('01','D1','G1','L2','Santiago','W2','OC',5,julianday('2026-05-01'),'O''B','O''Brien','A2','LICUADORA','DOP',5,0,5,0,50,250),"
        " ('02','D2','G2','L1','La Romana','W1','OC',6,julianday('2026-03-20'),'S1','Suplidora','B1','BATIDORA','USD',3,0,0,3,10,30),"
        " ('01','D1','G1','L1','Santo Domingo','W1','OC',7,julianday('2025-12-31'),'S1','Suplidora','A1','ABANICO','DOP',1,0,0,1,100,100)",
    };
}

// The setting of an inventory-window test: this database behind the data
// module's two suite connections, and the session below, set again before
// each test.
class Environment : public rbi::test::SuiteEnvironment {
public:
    Environment()
        : SuiteEnvironment([](const QString &path) { return rbi::test::runOnSqlite(path, statements()); })
    {
        resetSession();
    }

    static void resetSession()
    {
        rbi::session().reset();
        rbi::session().CompaniaActual = QStringLiteral("01");
        rbi::session().DescripcionCompaniaActual = QStringLiteral("Comercial Uno");
        rbi::session().MonedaCompania = QStringLiteral("DOP");
        rbi::session().PorcentajeItbis = 18;
        rbi::session().CostoUtilizado = QStringLiteral("P");
        rbi::session().LocalidadActual = QStringLiteral("L1");
        rbi::session().TipoInventarioActual = QStringLiteral("01");
        rbi::session().UsuarioActual = QStringLiteral("ADMIN");
    }

    void startTest()
    {
        SuiteEnvironment::startTest();
        resetSession();
    }
};

using rbi::test::click;
using rbi::test::text;
using rbi::test::type;

} // namespace inventory_fixture
