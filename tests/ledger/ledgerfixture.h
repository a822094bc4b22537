#pragma once
// A small suite database for the ledger and payroll windows (the demo schema
// with a handful of rows), behind the data module's two connections; session
// user ADMIN in company 01 "Comercial Uno"; automation mode on (band reports
// become PDF files, spreadsheets are not opened); messages recorded and
// statements traced.
//
// Companies: 01 "Comercial Uno" (DOP), 02 "Distribuidora Dos" (USD).
// Locations of 01: L1 "Tienda Uno" (division D1, group G1), L2 "Tienda Dos"
// (D1, G1, issues fiscal receipts under its own name), L3 "Almacen Tres"
// (D2, G2, not counted in statistics). Location of 02: L1 "Central".
// ADMIN may use L1, L2, L3 in 01 and L1 in 02.
//
// Accounts (both companies): 1101 Caja (class 1), 1102 Banco (1),
// 2101 Cuentas por Pagar (2, factor -1), 3101 Capital (3, -1),
// 4101 Ventas (4, -1), 5101 Costo de Ventas (5), 6101 Sueldos (6),
// 6102 Alquileres (6).
//
// Ledger entries of 01 (state 'A' unless noted):
//   DI 1  10/11/2025 L1  1101 D 1000   4101 C 1000
//   DP 1  30/11/2025 L2  1102 D 500    1101 C 500       (bank 01, 712-1)
//   DI 2  05/12/2025 L1  5101 D 400    1101 C 400
//   CK 1  15/01/2026 L2  6101 D 300    1102 C 300       (bank 01, 712-1)
//   DI 5  15/01/2026 L1  2101 D 120    1101 C 120
//   DI 6  31/01/2026 L1  1101 D 80     3101 C 80
//   CK 2  20/02/2026 L3  6102 D 200    1102 C 200
//   DI 3  25/02/2026 L1  1101 D 50     4101 C 50        pending 'P'
//   DI 4  10/03/2026 L2  6101 D 70     1102 C 70        voided 'N'
//   DI 7  05/11/2026 L1  1101 D 10     4101 C 10
// Ledger entry of 02: DI 1 15/01/2026 L1  1101 D 900  4101 C 900.
//
// Payroll of 01 (type QU; transactions 01 Salario, 10 AFP):
//   run 1  01/01/2026-15/01/2026: E1 L1 01 1000, E1 L1 10 28.70, E2 L2 01 800
//   run 2  16/01/2026-31/01/2026: E1 L2 01 1000 (E1 moved to L2), E2 L2 01 800,
//                                 E2 L2 10 23
//   run 3  01/02/2026-15/02/2026: E1 L2 01 1000
// Payroll of 02: run 1 01/01/2026-15/01/2026: E9 L1 01 500.

#include "support/suiteenvironment.h"
#include "support/windowinput.h"

#include "common/session.h"
#include "demo/demodatabase.h"
#include "testutil/testutil.h"

#include <QStringList>

namespace ledger_fixture {

inline QStringList statements()
{
    QStringList sql{
        "insert into companias (cia_codigo, cia_descripcion, mon_codigo) values"
        " ('01','Comercial Uno','DOP'), ('02','Distribuidora Dos','USD')",
        "insert into divisiones values ('01','D1','Norte'), ('01','D2','Sur'), ('02','D1','Central')",
        "insert into grupo_localidad values ('01','G1','Grupo Uno'), ('01','G2','Grupo Dos'), ('02','G1','Unico')",
        "insert into localidades (cia_codigo, loc_codigo, loc_descripcion, div_codigo, glo_codigo,"
        " loc_indicador_estadisticas, loc_ind_ncf) values"
        " ('01','L1','Tienda Uno','D1','G1','S','N'), ('01','L2','Tienda Dos','D1','G1','S','S'),"
        " ('01','L3','Almacen Tres','D2','G2','N','N'), ('02','L1','Central','D1','G1','S','N')",
        "insert into usuarios (usr_codigo, usuarioid, usr_nombre) values ('ADMIN', 1, 'Administrador')",
        "insert into usuarios_localidades values ('01','ADMIN','L1'), ('01','ADMIN','L2'),"
        " ('01','ADMIN','L3'), ('02','ADMIN','L1')",
        "insert into tipos_documentos (cia_codigo, tdo_codigo, tdo_descripcion, tdo_tipo) values"
        " ('01','DI','Diario','DI'), ('01','DP','Deposito','DP'), ('01','CK','Cheque','CK'),"
        " ('02','DI','Diario','DI')",
    };
    const char *accounts[][4] = {
        {"1101", "Caja", "1", "1"},     {"1102", "Banco", "1", "1"},     {"2101", "Cuentas por Pagar", "2", "-1"},
        {"3101", "Capital", "3", "-1"}, {"4101", "Ventas", "4", "-1"},   {"5101", "Costo de Ventas", "5", "1"},
        {"6101", "Sueldos", "6", "1"},  {"6102", "Alquileres", "6", "1"}};
    for (const char *company : {"01", "02"}) {
        for (const auto &a : accounts)
            sql << QStringLiteral("insert into catalogo_cuentas values ('%1','%2','%3',%4,'D',%5)")
                       .arg(QLatin1String(company), QLatin1String(a[0]), QLatin1String(a[1]), QLatin1String(a[2]),
                            QLatin1String(a[3]));
    }
    struct Entry {
        const char *company, *type;
        int number;
        const char *date, *location, *state;
        bool bank;
        const char *debitAccount;
        const char *creditAccount;
        double amount;
    };
    const Entry entries[] = {
        {"01", "DI", 1, "2025-11-10", "L1", "A", false, "1101", "4101", 1000},
        {"01", "DP", 1, "2025-11-30", "L2", "A", true, "1102", "1101", 500},
        {"01", "DI", 2, "2025-12-05", "L1", "A", false, "5101", "1101", 400},
        {"01", "CK", 1, "2026-01-15", "L2", "A", true, "6101", "1102", 300},
        {"01", "DI", 5, "2026-01-15", "L1", "A", false, "2101", "1101", 120},
        {"01", "DI", 6, "2026-01-31", "L1", "A", false, "1101", "3101", 80},
        {"01", "CK", 2, "2026-02-20", "L3", "A", true, "6102", "1102", 200},
        {"01", "DI", 3, "2026-02-25", "L1", "P", false, "1101", "4101", 50},
        {"01", "DI", 4, "2026-03-10", "L2", "N", false, "6101", "1102", 70},
        {"01", "DI", 7, "2026-11-05", "L1", "A", false, "1101", "4101", 10},
        {"02", "DI", 1, "2026-01-15", "L1", "A", false, "1101", "4101", 900},
    };
    for (const Entry &e : entries) {
        sql << QStringLiteral("insert into transacciones_contables values ('%1','%2',%3,julianday('%4'),'%5',"
                              "'Asiento',%6,%7,'%8')")
                   .arg(QLatin1String(e.company), QLatin1String(e.type))
                   .arg(e.number)
                   .arg(QLatin1String(e.date), QLatin1String(e.location),
                        e.bank ? QStringLiteral("'01'") : QStringLiteral("null"),
                        e.bank ? QStringLiteral("'712-1'") : QStringLiteral("null"), QLatin1String(e.state));
        sql << QStringLiteral("insert into transacciones_contables_detalle values"
                              " ('%1','%2',%3,1,'%4','%5',%6,0,null), ('%1','%2',%3,2,'%7','%5',0,%6,null)")
                   .arg(QLatin1String(e.company), QLatin1String(e.type))
                   .arg(e.number)
                   .arg(QLatin1String(e.debitAccount), QLatin1String(e.location))
                   .arg(e.amount)
                   .arg(QLatin1String(e.creditAccount));
    }

    sql << "insert into posiciones values ('01','P1','Cajero'), ('01','P2','Vendedor'), ('02','P1','Gerente')"
        << "insert into tipos_nominas values ('01','QU','Quincenal'), ('02','QU','Quincenal')"
        << "insert into tipos_transacciones values ('01','01','Salario','I'), ('01','10','AFP','D'),"
           " ('02','01','Salario','I')"
        << "insert into empleados values"
           " ('01','E1','Ana','Pérez','001-0000001-1',julianday('2024-03-01'),null,'P1','L2','QU',2000,'A'),"
           " ('01','E2','Luis','Gómez','001-0000002-2',julianday('2025-06-15'),null,'P2','L2','QU',1600,'A'),"
           " ('02','E9','Rosa','Díaz','001-0000009-9',julianday('2020-01-10'),null,'P1','L1','QU',1000,'A')"
        << "insert into nominas values"
           " ('01',1,'QU',julianday('2026-01-01'),julianday('2026-01-15'),'A'),"
           " ('01',2,'QU',julianday('2026-01-16'),julianday('2026-01-31'),'A'),"
           " ('01',3,'QU',julianday('2026-02-01'),julianday('2026-02-15'),'A'),"
           " ('02',1,'QU',julianday('2026-01-01'),julianday('2026-01-15'),'A')"
        << "insert into nominas_detalle values"
           " ('01',1,'E1','01','L1',1000), ('01',1,'E1','10','L1',28.70), ('01',1,'E2','01','L2',800),"
           " ('01',2,'E1','01','L2',1000), ('01',2,'E2','01','L2',800), ('01',2,'E2','10','L2',23),"
           " ('01',3,'E1','01','L2',1000), ('02',1,'E9','01','L1',500)";
    return sql;
}

// The setting of a ledger-window test: this database on the program's
// schema behind the data module's two suite connections, session user ADMIN
// in company 01 "Comercial Uno", the automation mode's outputs.
class Environment : public rbi::test::SuiteEnvironment {
public:
    Environment()
        : SuiteEnvironment(
            [](const QString &path) {
                rbi::demo::createSchema(path);
                rbi::test::createDatabase(path, statements());
                return QString();
            },
            Outputs::Announced)
    {
        rbi::session().DescripcionCompaniaActual = QStringLiteral("Comercial Uno");
        rbi::session().UsuarioActual = QStringLiteral("ADMIN");
    }
};

using rbi::test::check;
using rbi::test::choose;
using rbi::test::click;
using rbi::test::text;
using rbi::test::type;

} // namespace ledger_fixture
