/*
 * Builds the SQLite database that the receivables-window tests run against, and the environment
 * that serves it. statements() creates catalogue tables for companies, divisions, locations,
 * currencies, customers, collectors, note statuses and document types. It also creates plain
 * tables named like the views the windows read. rows() then fills those view tables from small
 * struct arrays and literal inserts. The Environment constructor gives its base class a creator
 * that runs statements() and then rows() on the given path, so each table exists before its
 * inserts, and then sets the session location.
 */
#pragma once
// A small suite database for the receivables windows (June 2026).
//
// Collections (viewtransaccion_cxc_detalle), range 01/06/2026 - 30/06/2026;
// age d = receipt date - due date of the instalment paid:
//   company "0" (Cero Comercial), division "00", location "01" (Central Cero):
//     RI 1  12/06  d=0    70.00                      AL DIA
//   company "01" (Comercial Uno), division "01", location "01" (Central Uno):
//     RI 101 10/06 d=0   100.00 + d=30  30.00        AL DIA, 01-30
//     RI 102 15/06 d=31   31.00 + d=121 121.00 less 21.00 deducted = 100.00
//     RI 103 01/06 d=-4   50.00 (start date)         AL DIA
//     RI 104 30/06 d=91   40.00 (end date)           91-120
//     left out: RI 105 01/07 (after the range), RI 106 state 'R', NC 107 (no receipt)
//   company "01", location "02" (Norte Uno): RI 201 20/06 d=60 60.00 31-60
//   company "01", location "03" (Este Uno): RI 301 13/06 25.00 less 25.00 = 0
//   Location "01" of the two companies come next to each other.
//
// Credit and debit notes (vwtransacciones_cxc), number cxc_codigo:
//   01/01: 1 NC/C 01/06 A, 2 NC/C 30/06 P, 3 ND/D 15/06 A, 4 ND/D 16/06 R,
//          5 NC/D 10/06 A (never listed), 6 FT/D 12/06 A (never listed),
//          7 NC/C 01/07 A and 8 NC/C 31/05 A (out of the range);
//   02/01: 9 NC/C 20/06 A.
// Income receipts (viewreporte_ingreso): 01/01 RI 10 05/06 A, 01/01 RI 11
//   06/06 R, 02/01 RI 12 07/06 A.
// Customer notes (viewnota_cliente): 01 note 1 C1 01/06 A ADMIN status 1,
//   01 note 2 C2 30/06 C VENTAS status 2, 01 note 3 C1 01/07 A ADMIN status 2,
//   02 note 4 C1 10/06 C ADMIN status 1.
// Invoices (viewfactura_resumencxc), company 01 division 01 location 01,
//   June 2026: F1 C1 credit balance 0.50, F2 C1 credit 0.51, F3 C2 cash 0,
//   F4 C3 credit 100.00 (location 02, group G2). Notes (nota_cliente): C1 has
//   two of status 3, C2 one of status 4.

#include "support/suiteenvironment.h"
#include "support/windowinput.h"

#include "common/session.h"

#include <QString>
#include <QStringList>

namespace receivables_fixture {

// Returns only table definitions and catalogue inserts. Most columns are text, the view names are
// ordinary tables, and the datetime columns are filled by rows() with julianday numbers.
inline QStringList statements()
{
    // Company "02" has a name but no division or location here. Collector 'O''B' uses SQL quote
    // doubling, so the stored code is O'B with a single quote, the value the filtros test types.
    // Document types exist only for company "01".
    return {
        "create table companias (cia_codigo text, cia_descripcion text)",
        "insert into companias values ('0','Cero Comercial'),('01','Comercial Uno'),('02','Distribuidora Dos')",
        "create table divisiones (cia_codigo text, div_codigo text, descripcion text)",
        "insert into divisiones values ('0','00','División Cero'),('01','01','División Uno')",
        "create table localidades (cia_codigo text, loc_codigo text, loc_descripcion text, div_codigo text,"
        " glo_codigo text)",
        "insert into localidades values ('0','01','Central Cero','00','G1'),('01','01','Central Uno','01','G1'),"
        " ('01','02','Norte Uno','01','G2'),('01','03','Este Uno','01','G1')",
        "create table grupo_localidad (cia_codigo text, glo_codigo text, glo_descripcion text)",
        "insert into grupo_localidad values ('01','G1','Capital'),('01','G2','Norte')",
        "create table monedas (mon_codigo text, mon_descripcion text)",
        "insert into monedas values ('DOP','Peso Dominicano')",
        "create table clientes (cia_codigo text, clt_codigo text, clt_nombres text, clt_apellidos text)",
        "insert into clientes values ('01','C1','Ana','Pérez'),('01','C2','Luis','Gómez'),('01','C3','Eva','Díaz')",
        "create table cobradores (cia_codigo text, cob_codigo text, cob_nombre text)",
        "insert into cobradores values ('01','CB1','Pedro Cobros'),('01','O''B','Otro Cobrador')",
        "create table status_nota (cia_codigo text, status_notaid integer, descripcion text)",
        "insert into status_nota values ('01',1,'Llamar'),('01',2,'Promesa de pago'),('01',3,'Legal'),"
        " ('01',4,'Cerrado')",
        "create table tipos_documentos (cia_codigo text, tdo_codigo text, tdo_descripcion text, tdo_tipo text)",
        "insert into tipos_documentos values ('01','RI','Recibo de Ingreso','RI'),('01','NC','Nota de Crédito','NC')",

        "create table viewtransaccion_cxc_detalle (cia_codigo text, cia_descripcion text, div_codigo text,"
        " div_descripcion text, loc_codigo text, loc_descripcion text, cgr_codigo text, cgr_descripcion text,"
        " cob_codigo text, cob_nombre text, cob_codigo_cxc text, clt_codigo text, clt_nombre_completo text,"
        " tdo_codigo text, tdo_tipo text, cxc_codigo integer, cxc_fecha datetime, cxc_estado text, mon_codigo text,"
        " fecha_vence_pagare datetime, dcc_monto_sinmora real, monto_debito real, dcc_cargo real)",

        "create table vwtransacciones_cxc (cia_codigo text, cia_descripcion text, loc_codigo text,"
        " loc_descripcion text, tdo_codigo text, tdo_tipo text, tdo_debito_credito text, cxc_codigo integer,"
        " cxc_fecha datetime, clt_codigo text, clt_nombre_completo text, cxc_estado text, mon_codigo text,"
        " cxc_monto_original real, cxc_balance real, tdo_descripcion text, cxc_concepto text, cxc_ncf text)",

        "create table viewreporte_ingreso (cia_codigo text, cia_descripcion text, loc_descripcion text,"
        " loc_codigo text, cgr_codigo text, cgr_descripcion text, tdo_codigo text, cxc_codigo integer,"
        " dia integer, mes integer, ano integer, tdo_descripcion text, cxc_concepto text,"
        " tdo_codigo_referencia text, cxc_codigo_referencia integer, pag_codigo_referencia text,"
        " clt_codigo text, clt_nombre_completo text, cob_codigo_cxc text, cob_nombre_cxc text, monto real,"
        " monto_mora real, monto_descuento real, cxc_fecha datetime, cxc_estado text)",

        "create table viewnota_cliente (cia_codigo text, cia_descripcion text, ncl_codigo integer,"
        " ncl_fecha datetime, ncl_nota text, ncl_estado text, ncl_fecha_cierre datetime, usr_codigo text,"
        " status_notaid integer, status_descripcion text, clt_codigo text, clt_nombre_completo text,"
        " clt_telefono text, cob_nombre text)",

        "create table viewfactura_resumencxc (cia_codigo text, cia_descripcion text, div_codigo text,"
        " glo_codigo text, loc_codigo text, loc_descripcion text, tdo_codigo text, tdo_afecta_cxc text,"
        " fac_codigo integer, fac_fecha datetime, clt_codigo text, nombre_completo_cliente text, clt_telefono text,"
        " clt_contacto text, ven_nombre text, fac_neto real, monto_financiado real, balance_actual real,"
        " cxc_fecha_ultimo_pago datetime)",
        "create table nota_cliente (cia_codigo text, ncl_codigo integer, clt_codigo text, status_notaid integer)",
    };
}

// Returns inserts for the view tables only, so it needs statements() to have run first. Dates pass
// through julianday(), so they are stored as day numbers and ages come out as plain subtractions.
inline QStringList rows()
{
    QStringList sql;
    // Collections: cia, div, loc, loc description, tdo, tipo, number, date, state, due, amount, deducted.
    struct Cobro {
        // These six fields go into the matching text columns. cia also picks the company
        // description: "0" gives Cero Comercial and any other code gives Comercial Uno.
        const char *cia, *div, *loc, *locDesc, *tdo, *tipo;
        int numero;
        // fecha fills cxc_fecha, the receipt date, and vence fills fecha_vence_pagare, the
        // instalment due date. The age is their difference, for example 2026-06-15 less 2026-02-14
        // is 121 days.
        const char *fecha, *estado, *vence;
        // monto lands in dcc_monto_sinmora. A receipt paying two instalments is two rows with the
        // same numero, as with 101 and 102.
        double monto;
        // Pasted into the SQL without quotes, so "null" stores NULL and "21" stores the number 21
        // in monto_debito.
        const char *debito;
    };
    // Receipts 105, 106 and 107 carry 999, so a 999 showing up in any total means one of them was
    // counted.
    const Cobro cobros[] = {
        {"0", "00", "01", "Central Cero", "RI", "RI", 1, "2026-06-12", "A", "2026-06-12", 70, "null"},
        {"01", "01", "01", "Central Uno", "RI", "RI", 101, "2026-06-10", "A", "2026-06-10", 100, "null"},
        {"01", "01", "01", "Central Uno", "RI", "RI", 101, "2026-06-10", "A", "2026-05-11", 30, "null"},
        {"01", "01", "01", "Central Uno", "RI", "RI", 102, "2026-06-15", "A", "2026-05-15", 31, "null"},
        {"01", "01", "01", "Central Uno", "RI", "RI", 102, "2026-06-15", "A", "2026-02-14", 121, "21"},
        {"01", "01", "01", "Central Uno", "RI", "RI", 103, "2026-06-01", "A", "2026-06-05", 50, "null"},
        {"01", "01", "01", "Central Uno", "RI", "RI", 104, "2026-06-30", "A", "2026-03-31", 40, "null"},
        {"01", "01", "01", "Central Uno", "RI", "RI", 105, "2026-07-01", "A", "2026-06-01", 999, "null"},
        {"01", "01", "01", "Central Uno", "RI", "RI", 106, "2026-06-11", "R", "2026-06-01", 999, "null"},
        {"01", "01", "01", "Central Uno", "NC", "NC", 107, "2026-06-11", "A", "2026-06-01", 999, "null"},
        {"01", "01", "02", "Norte Uno", "RI", "RI", 201, "2026-06-20", "A", "2026-04-21", 60, "null"},
        {"01", "01", "03", "Este Uno", "RI", "RI", 301, "2026-06-13", "A", "2026-06-13", 25, "25"},
    };
    // The last argument fills dcc_cargo: 5 on each row of receipt 102 and 0 elsewhere, so 102's
    // two lines sum to 10.
    for (const Cobro &c : cobros) {
        const QString cia = QString::fromUtf8(c.cia);
        // The arg chain fills markers in order: the first call's seven strings take %1 to %7,
        // numero is %8, fecha, estado and vence are %9 to %11, monto is %12, debito %13 and the
        // charge %14. Every row also gets division text 'División', group G1 'Mayoristas',
        // collector CB1 in both collector columns, customer C1 and currency DOP.
        sql << QStringLiteral("insert into viewtransaccion_cxc_detalle values ('%1','%2','%3','División','%4','%5',"
                              "'G1','Mayoristas','CB1','Pedro Cobros','CB1','C1','Ana Pérez','%6','%7',%8,"
                              "julianday('%9'),'%10','DOP',julianday('%11'),%12,%13,%14)")
                   .arg(cia,
                        cia == QLatin1String("0") ? QStringLiteral("Cero Comercial") : QStringLiteral("Comercial Uno"),
                        QString::fromUtf8(c.div), QString::fromUtf8(c.loc), QString::fromUtf8(c.locDesc),
                        QString::fromUtf8(c.tdo), QString::fromUtf8(c.tipo))
                   .arg(c.numero)
                   .arg(QString::fromUtf8(c.fecha), QString::fromUtf8(c.estado), QString::fromUtf8(c.vence))
                   .arg(c.monto)
                   .arg(QString::fromUtf8(c.debito))
                   .arg(c.numero == 102 ? 5.0 : 0.0);
    }

    // dc fills tdo_debito_credito. tdo and tipo fill tdo_codigo and tdo_tipo, which differ only
    // for number 5 (code NCA, type NC).
    struct Nota {
        const char *cia, *tdo, *tipo, *dc;
        int numero;
        const char *fecha, *estado;
    };
    // Numbers 7 and 8 sit one day past each end of June. The company "01" rows mix states A, P and
    // R and sides C and D.
    const Nota notas[] = {
        {"01", "NC", "NC", "C", 1, "2026-06-01", "A"},  {"01", "NC", "NC", "C", 2, "2026-06-30", "P"},
        {"01", "ND", "ND", "D", 3, "2026-06-15", "A"},  {"01", "ND", "ND", "D", 4, "2026-06-16", "R"},
        {"01", "NCA", "NC", "D", 5, "2026-06-10", "A"}, {"01", "FT", "FT", "D", 6, "2026-06-12", "A"},
        {"01", "NC", "NC", "C", 7, "2026-07-01", "A"},  {"01", "NC", "NC", "C", 8, "2026-05-31", "A"},
        {"02", "NC", "NC", "C", 9, "2026-06-20", "A"},
    };
    // Every note gets location '01', customer C1, currency DOP, original amount 100 and balance
    // 10. 'Compañía %1' reuses marker %1, so the description repeats the company code.
    for (const Nota &n : notas)
        sql << QStringLiteral("insert into vwtransacciones_cxc values ('%1','Compañía %1','01','Central','%2','%3',"
                              "'%4',%5,julianday('%6'),'C1','Ana Pérez','%7','DOP',100,10,'Nota','Ajuste',null)")
                   .arg(QString::fromUtf8(n.cia), QString::fromUtf8(n.tdo), QString::fromUtf8(n.tipo),
                        QString::fromUtf8(n.dc))
                   .arg(n.numero)
                   .arg(QString::fromUtf8(n.fecha), QString::fromUtf8(n.estado));

    // dia, mes and ano repeat the receipt date as numbers, next to cxc_fecha stored as julianday.
    // Receipt 11 is in state 'R', and receipt 12 belongs to company "02" with a discount of 2.
    sql << "insert into viewreporte_ingreso values"
           " ('01','Comercial Uno','Central','01','G1','Mayoristas','RI',10,5,6,2026,'Recibo','Pago','FCR',50,'1/3',"
           "  'C1','Ana Pérez','CB1','Pedro Cobros',100,5,0,julianday('2026-06-05'),'A'),"
           " ('01','Comercial Uno','Central','01','G1','Mayoristas','RI',11,6,6,2026,'Recibo','Pago','FCR',50,'2/3',"
           "  'C1','Ana Pérez','CB1','Pedro Cobros',100,0,0,julianday('2026-06-06'),'R'),"
           " ('02','Distribuidora Dos','Central','01','G1','Mayoristas','RI',12,7,6,2026,'Recibo','Pago','FCR',60,"
           "  '1/2','C1','Ana Pérez','CB1','Pedro Cobros',80,0,2,julianday('2026-06-07'),'A')";

    // Closed notes (state C) carry a closing date, and note 2 is closed on the day it was written.
    // Open notes have a null ncl_fecha_cierre.
    sql << "insert into viewnota_cliente values"
           " ('01','Comercial Uno',1,julianday('2026-06-01'),'Llamar el lunes','A',null,'ADMIN',1,'Llamar','C1',"
           "  'Ana Pérez','809-555-0101','Pedro Cobros'),"
           " ('01','Comercial Uno',2,julianday('2026-06-30'),'Prometió pagar','C',julianday('2026-06-30'),'VENTAS',2,"
           "  'Promesa de pago','C2','Luis Gómez','809-555-0102','Pedro Cobros'),"
           " ('01','Comercial Uno',3,julianday('2026-07-01'),'Fuera de rango','A',null,'ADMIN',2,'Promesa de pago',"
           "  'C1','Ana Pérez','809-555-0101','Pedro Cobros'),"
           " ('02','Distribuidora Dos',4,julianday('2026-06-10'),'Otra compañía','C',julianday('2026-06-12'),"
           "  'ADMIN',1,'Llamar','C1','Ana Pérez','809-555-0101','Pedro Cobros')";

    // The two credit invoices of C1 have balances a hundredth apart, 0.5 and 0.51. Invoice 3 has
    // tdo_afecta_cxc 'N' with nothing financed and a zero balance. Invoice 4 is the only one in
    // location 02 and group G2.
    sql << "insert into viewfactura_resumencxc values"
           " ('01','Comercial Uno','01','G1','01','Central Uno','FCR','S',1,julianday('2026-06-02'),'C1','Ana Pérez',"
           "  '809','Ana','Vendedor',100,90,0.5,null),"
           " ('01','Comercial Uno','01','G1','01','Central Uno','FCR','S',2,julianday('2026-06-03'),'C1','Ana Pérez',"
           "  '809','Ana','Vendedor',100,90,0.51,null),"
           " ('01','Comercial Uno','01','G1','01','Central Uno','FCO','N',3,julianday('2026-06-04'),'C2',"
           "  'Luis Gómez','809','Luis','Vendedor',50,0,0,null),"
           " ('01','Comercial Uno','01','G2','02','Norte Uno','FCR','S',4,julianday('2026-06-05'),'C3','Eva Díaz',"
           "  '809','Eva','Vendedor',300,250,100,null)";
    // A bare notes table with only company, number, customer and status. Its statuses 3 and 4
    // differ from the 1 and 2 used in viewnota_cliente.
    sql << "insert into nota_cliente values ('01',1,'C1',3),('01',2,'C1',3),('01',3,'C2',4)";
    return sql;
}

// The setting of a receivables-window test: this database behind the data
// module's two suite connections, session company "01" and location "01".
class Environment : public rbi::test::SuiteEnvironment {
public:
    // The base class calls the lambda with the database path, and it returns runOnSqlite's result
    // over the schema followed by the rows. The concatenation order matters because each insert
    // needs its table.
    Environment()
        : SuiteEnvironment([](const QString &path) { return rbi::test::runOnSqlite(path, statements() + rows()); })
    {
        // Set in the constructor body, so it takes effect after the base constructor and its
        // database setup have finished.
        rbi::session().LocalidadActual = QStringLiteral("01");
    }
};

using rbi::test::choose;
using rbi::test::click;
using rbi::test::column;
using rbi::test::text;
using rbi::test::texts;
using rbi::test::type;

} // namespace receivables_fixture
