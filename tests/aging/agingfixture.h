#pragma once
// A small suite database for the aging windows, cut-off date 30/06/2026.
//
// Receivables (vwtransacciones_cxc), company 01 "Comercial Uno":
//   location 01, customer C1 (Ana Pérez), DOP, collector CB1, group G1:
//     NV0   due on the cut-off date          100.00  novencido
//     NVF   due 30 days after it              50.00  novencido
//     D1    due 1 day before                  10.00  d0130
//     D30   30 days                           20.00  d0130
//     D31   31 days                           30.00  d3160
//     D60   60 days                           31.00  d3160
//     D61   61 days                           32.00  d6190
//     D90   90 days                           33.00  d6190
//     D91   91 days                           34.00  d91120
//     D120  120 days                          40.00  d91120
//     D121  121 days                          60.00  d121mas
//     B06   balance 0.06, not yet due          0.06  novencido
//     left out: B05 (balance 0.05), POST (dated after the cut-off), ANUL
//     (state 'R'), NC1 (credit note), FTC (invoice kind, credit side)
//   location 02, customer C1: L2  45 days     70.00  d3160
//   location 01, customer C2 (Alberto Gómez), USD, collector O'B, group G2:
//     U1   200 days                          200.00  d121mas
// company 02 "Distribuidora Dos", location 01, customer C1: X1  5 days 40.00 d0130
// Last payments (transacciones_cxc): 01/C1 20/06/2026 (made in location 02),
// 02/C1 10/01/2026, 01/C2 none.
//
// Payables (viewtransacciones_cxp), kind 'CO' unless noted:
//   01/01 supplier S1 (Suplidora Norte, type T1): P0 due on the cut-off date
//   100, P31 31 days 30, P121 121 days 60; 01/02 S1: P45 45 days 70;
//   01/01 S2 (Almacenes Sur, type T2, USD): P200 200 days 200;
//   left out: PFT (kind 'FT'), PR (state 'R'), P05 (balance 0.05),
//   PPOST (dated after the cut-off).

#include "support/suiteenvironment.h"
#include "support/windowinput.h"

#include <QString>
#include <QStringList>

namespace aging_fixture {

// The texts as SQL literals separated by commas.
inline QString quotedList(const QStringList &texts)
{
    QStringList out;
    for (QString text : texts)
        out << QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    return out.join(QLatin1Char(','));
}

inline QStringList statements()
{
    QStringList sql{
        "create table companias (cia_codigo text, cia_descripcion text)",
        "insert into companias values ('01','Comercial Uno'),('02','Distribuidora Dos')",
        "create table monedas (mon_codigo text, mon_descripcion text)",
        "insert into monedas values ('DOP','Peso Dominicano'),('USD','Dólar')",
        "create table status_clientes (cia_codigo text, stc_codigo text, stc_descripcion text)",
        "insert into status_clientes values ('01','A','Activo ')",
        "create table clientes (cia_codigo text, clt_codigo text, clt_nombres text, clt_apellidos text)",
        "insert into clientes values ('01','C1','Ana ','Pérez'),('01','C2','Alberto','Gómez')",
        "create table cobradores (cia_codigo text, cob_codigo text, cob_nombre text)",
        "insert into cobradores values ('01','CB1','Pedro Cobros'),('01','O''B','Otro Cobrador')",
        "create table clientes_grupos (cia_codigo text, cgr_codigo text, cgr_descripcion text)",
        "insert into clientes_grupos values ('01','G1','Mayoristas'),('01','G2','Detallistas')",
        "create table vwtransacciones_cxc (cia_codigo text, cia_descripcion text, loc_codigo text,"
        " loc_descripcion text, div_codigo text, div_descripcion text, glo_codigo text,"
        " glo_descripcion text, stc_descripcion text, cgr_codigo text, cgr_descripcion text,"
        " clt_codigo text, clt_nombres text, clt_apellidos text, clt_nombre_completo text,"
        " cob_codigo text, cob_nombre text, mon_codigo text, tdo_codigo text, tdo_tipo text,"
        " tdo_debito_credito text, cxc_codigo text, cxc_item integer, pag_codigo text,"
        " cxc_fecha datetime, cxc_fecha_vence datetime, cxc_monto_original real, cxc_balance real,"
        " cxc_estado text)",
        "create table transacciones_cxc (cia_codigo text, loc_codigo text, clt_codigo text,"
        " cxc_codigo text, cxc_fecha_ultimo_pago datetime)",
        "insert into transacciones_cxc values ('01','01','C1','D1',julianday('2026-05-15')),"
        " ('01','02','C1','L2',julianday('2026-06-20')), ('02','01','C1','X1',julianday('2026-01-10')),"
        " ('01','01','C2','U1',null)",
        "create table viewtransacciones_cxp (cia_codigo text, cia_descripcion text, loc_codigo text,"
        " loc_descripcion text, sup_codigo text, sup_nombre text, tsu_codigo text,"
        " tsu_descripcion text, mon_codigo text, tdo_codigo text, tdo_tipo text, cxp_codigo text,"
        " cxp_item integer, pag_codigo text, cxp_fecha datetime, cxp_fecha_vence datetime,"
        " cxp_monto_original real, cxp_balance real, cxp_estado text)",
    };

    struct Cxc {
        const char *cia, *loc, *clt, *code, *fecha, *vence;
        double balance;
        const char *estado, *tipo, *dc;
    };
    const Cxc cxc[] = {
        {"01", "01", "C1", "NV0", "2026-06-01", "2026-06-30", 100.00, "A", "FT", "D"},
        {"01", "01", "C1", "NVF", "2026-06-10", "2026-07-30", 50.00, "A", "FT", "D"},
        {"01", "01", "C1", "D1", "2026-05-01", "2026-06-29", 10.00, "A", "FT", "D"},
        {"01", "01", "C1", "D30", "2026-05-01", "2026-05-31", 20.00, "A", "FT", "D"},
        {"01", "01", "C1", "D31", "2026-04-01", "2026-05-30", 30.00, "A", "FT", "D"},
        {"01", "01", "C1", "D60", "2026-04-01", "2026-05-01", 31.00, "A", "FT", "D"},
        {"01", "01", "C1", "D61", "2026-03-01", "2026-04-30", 32.00, "A", "FT", "D"},
        {"01", "01", "C1", "D90", "2026-03-01", "2026-04-01", 33.00, "A", "FT", "D"},
        {"01", "01", "C1", "D91", "2026-02-01", "2026-03-31", 34.00, "A", "FT", "D"},
        {"01", "01", "C1", "D120", "2026-02-01", "2026-03-02", 40.00, "A", "FT", "D"},
        {"01", "01", "C1", "D121", "2026-01-01", "2026-03-01", 60.00, "A", "FT", "D"},
        {"01", "01", "C1", "B06", "2026-06-15", "2026-07-15", 0.06, "A", "FT", "D"},
        {"01", "01", "C1", "B05", "2026-06-15", "2026-07-15", 0.05, "A", "FT", "D"},
        {"01", "01", "C1", "POST", "2026-07-01", "2026-07-31", 500.00, "A", "FT", "D"},
        {"01", "01", "C1", "ANUL", "2026-06-01", "2026-06-15", 500.00, "R", "FT", "D"},
        {"01", "01", "C1", "NC1", "2026-06-01", "2026-06-15", 500.00, "A", "NC", "C"},
        {"01", "01", "C1", "FTC", "2026-06-01", "2026-06-15", 500.00, "A", "FT", "C"},
        {"01", "02", "C1", "L2", "2026-05-01", "2026-05-16", 70.00, "A", "FT", "D"},
        {"01", "01", "C2", "U1", "2025-11-01", "2025-12-12", 200.00, "A", "FT", "D"},
        {"02", "01", "C1", "X1", "2026-06-01", "2026-06-25", 40.00, "A", "FT", "D"},
    };
    int item = 0;
    for (const Cxc &d : cxc) {
        const bool c2 = QString::fromUtf8(d.clt) == QLatin1String("C2");
        const bool cia2 = QString::fromUtf8(d.cia) == QLatin1String("02");
        const bool loc2 = QString::fromUtf8(d.loc) == QLatin1String("02");
        const QStringList texts{d.cia,
                                cia2 ? "Distribuidora Dos" : "Comercial Uno",
                                d.loc,
                                cia2 ? "La Romana" : (loc2 ? "Santiago" : "Santo Domingo"),
                                "D1",
                                "Distribución",
                                "GL1",
                                "Capital",
                                "Activo",
                                c2 ? "G2" : "G1",
                                c2 ? "Detallistas" : "Mayoristas",
                                d.clt,
                                c2 ? "Alberto" : "Ana",
                                c2 ? "Gómez" : "Pérez",
                                c2 ? "Alberto Gómez" : "Ana Pérez",
                                c2 ? "O'B" : "CB1",
                                c2 ? "Otro Cobrador" : "Pedro Cobros",
                                c2 ? "USD" : "DOP",
                                QString::fromUtf8(d.tipo) == QLatin1String("NC") ? "NC" : "FA",
                                d.tipo,
                                d.dc,
                                d.code};
        sql << QStringLiteral("insert into vwtransacciones_cxc values (%1,%2,'P-%3',julianday('%4'),"
                              "julianday('%5'),%6,%7,'%8')")
                   .arg(quotedList(texts))
                   .arg(++item)
                   .arg(QString::fromUtf8(d.code))
                   .arg(QString::fromUtf8(d.fecha), QString::fromUtf8(d.vence))
                   .arg(d.balance + 10)
                   .arg(d.balance)
                   .arg(QString::fromUtf8(d.estado));
    }

    struct Cxp {
        const char *loc, *sup, *code, *fecha, *vence;
        double balance;
        const char *estado, *tipo;
    };
    const Cxp cxp[] = {
        {"01", "S1", "P0", "2026-06-01", "2026-06-30", 100.00, "A", "CO"},
        {"01", "S1", "P31", "2026-04-01", "2026-05-30", 30.00, "A", "CO"},
        {"01", "S1", "P121", "2026-01-01", "2026-03-01", 60.00, "A", "CO"},
        {"02", "S1", "P45", "2026-05-01", "2026-05-16", 70.00, "A", "CO"},
        {"01", "S2", "P200", "2025-11-01", "2025-12-12", 200.00, "A", "CO"},
        {"01", "S1", "PFT", "2026-06-01", "2026-06-15", 900.00, "A", "FT"},
        {"01", "S1", "PR", "2026-06-01", "2026-06-15", 900.00, "R", "CO"},
        {"01", "S1", "P05", "2026-06-01", "2026-06-15", 0.05, "A", "CO"},
        {"01", "S1", "PPOST", "2026-07-01", "2026-07-15", 900.00, "A", "CO"},
    };
    item = 0;
    for (const Cxp &d : cxp) {
        const bool s2 = QString::fromUtf8(d.sup) == QLatin1String("S2");
        const bool loc2 = QString::fromUtf8(d.loc) == QLatin1String("02");
        const QStringList texts{"01",
                                "Comercial Uno",
                                d.loc,
                                loc2 ? "Santiago" : "Santo Domingo",
                                d.sup,
                                s2 ? "Almacenes Sur" : "Suplidora Norte",
                                s2 ? "T2" : "T1",
                                s2 ? "Importadores" : "Locales",
                                s2 ? "USD" : "DOP",
                                "CP",
                                d.tipo,
                                d.code};
        sql << QStringLiteral("insert into viewtransacciones_cxp values (%1,%2,'Q-%3',julianday('%4'),"
                              "julianday('%5'),%6,%7,'%8')")
                   .arg(quotedList(texts))
                   .arg(++item)
                   .arg(QString::fromUtf8(d.code))
                   .arg(QString::fromUtf8(d.fecha), QString::fromUtf8(d.vence))
                   .arg(d.balance + 5)
                   .arg(d.balance)
                   .arg(QString::fromUtf8(d.estado));
    }
    return sql;
}

// The setting of an aging-window test: this database behind the data
// module's two suite connections, session company "01".
class Environment : public rbi::test::SuiteEnvironment {
public:
    Environment()
        : SuiteEnvironment([](const QString &path) { return rbi::test::runOnSqlite(path, statements()); })
    { }
};

using rbi::test::click;
using rbi::test::text;
using rbi::test::type;

// Chooses the shape (rgTipo) and the order (rgOrden), types the cut-off
// date and presses "Imprimir".
inline void imprimir(QWidget *window, int tipo, int orden, const QString &fecha)
{
    rbi::test::choose(window, QStringLiteral("rgTipo"), tipo);
    rbi::test::choose(window, QStringLiteral("rgOrden"), orden);
    type(window, QStringLiteral("editcxc_fecha_corte"), fecha);
    click(window, QStringLiteral("btnImprimir"));
}

} // namespace aging_fixture
