// The invariants of the default demo that the reports rely on: headers hold
// the sums of their lines, views agree with their tables, balances are what
// was applied, budget rows roll up, and the data covers every case the
// reports tell apart (aging buckets, cash and credit, active and inactive).

#include "app/cargademo.h"
#include "demo/demodatabase.h"
#include "testutil/testutil.h"

#include "data/error.h"
#include "data/scrambler.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

namespace {

// Builds the default demo database once in a temporary directory, opens it read-only through the
// plain SQLite C API and checks its contents with SQLite statements. The noMismatch rows each
// count the rows that break one consistency rule, and every count must be zero.
// monthlyViewsEqualBaseRows compares one month column of a pivot view with the same month summed
// from the base tables. The other slots assert counts that must be positive or exact. Every query
// goes through rows() and scalar(), which need initTestCase to have opened m_db; kMonths lists the
// month names in calendar order, so month m is index m-1.
const QStringList kMonths = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                             "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};

} // namespace

// Qt Test object: initTestCase runs before every other slot and cleanupTestCase after them, and
// each slot named X_data supplies the rows that the slot X runs once per row.
class TestDemoInvariants : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void noMismatch_data();
    void noMismatch();
    void monthlyViewsEqualBaseRows_data();
    void monthlyViewsEqualBaseRows();
    void everyAgingBucketHasOpenDocuments();
    void companiesAndLocations();
    void usersAndOptionGroups();
    void coverage_data();
    void coverage();

private:
    // Returns the first column of the first row, or an invalid QVariant when the statement returns
    // no rows.
    QVariant scalar(const QString &sql);
    // Runs one statement and returns every result row, converted column by column; throws
    // rbi::DatabaseError if preparing or stepping fails.
    QList<QVector<QVariant>> rows(const QString &sql);

    // Holds demo.db for the whole run; a QTemporaryDir removes its directory when it is destroyed,
    // and so does this test object.
    QTemporaryDir m_dir;
    // The date the demo was generated for; aging is measured from it and not from the clock, so
    // the buckets match the generated due dates.
    QDate m_today;
    // The checks are SQLite's own statements over the demo file (positional
    // GROUP BY, USING), not the program's T-SQL: they run on a plain SQLite
    // connection, without the program's dialect and its SQL Server rules.
    sqlite3 *m_db = nullptr;
};

void TestDemoInvariants::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // One file shared by every slot, because the demo is generated only once per run.
    const QString path = m_dir.filePath(QStringLiteral("demo.db"));
    // The options of the default demo; only their today field is read here besides passing them to
    // the generator.
    rbi::demo::DemoOptions options = rbi::opcionesDemo();
    m_today = options.today;
    rbi::demo::generateDemo(path, options);
    // Opened read-only, so no check can change the data that the later checks read;
    // QFile::encodeName gives the path in the file system's encoding.
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
}

void TestDemoInvariants::cleanupTestCase()
{
    // sqlite3_close accepts a null handle, so this also works when opening failed.
    sqlite3_close(m_db);
    m_db = nullptr;
}

// Used by every check; the statement's text must be SQLite, since no dialect translation happens
// here.
QList<QVector<QVariant>> TestDemoInvariants::rows(const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    // The explicit byte length lets SQLite read the UTF-8 buffer without looking for a terminator.
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        // stmt may still be null here; finalizing a null statement does nothing.
        sqlite3_finalize(stmt);
        throw rbi::DatabaseError(message);
    }
    QList<QVector<QVariant>> result;
    int rc = SQLITE_OK;
    // The loop stops on SQLITE_DONE or on any error code, and the check after the loop tells the
    // two apart.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // The column count is read for each row, so statements of any width work.
        QVector<QVariant> row(sqlite3_column_count(stmt));
        for (int i = 0; i < row.size(); ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
                // Integers become qlonglong, so large counts and Julian day integers are not cut
                // to 32 bits.
                row[i] = qlonglong(sqlite3_column_int64(stmt, i));
                break;
            case SQLITE_FLOAT:
                row[i] = sqlite3_column_double(stmt, i);
                break;
            // A NULL column stays an invalid QVariant, which later reads as 0, 0.0 or an empty
            // string.
            case SQLITE_NULL:
                break;
            default:
                // Text and blob columns are both read as UTF-8 text.
                row[i] = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)));
                break;
            }
        }
        result << row;
    }
    // The message is read before finalizing, while it still describes this statement's failure.
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_finalize(stmt);
    // A step error throws even when some rows were read, and those rows are discarded.
    if (rc != SQLITE_DONE)
        throw rbi::DatabaseError(message);
    return result;
}

QVariant TestDemoInvariants::scalar(const QString &sql)
{
    const auto result = rows(sql);
    // For the aggregates used here there is always exactly one row, so the empty case only arises
    // for statements without aggregation.
    return result.isEmpty() ? QVariant() : result.first().value(0);
}

// Each statement counts the rows that break an invariant; none may.
void TestDemoInvariants::noMismatch_data()
{
    // Every statement below returns a single number: either a count of offending rows or a sum of
    // absolute differences, and both are zero only when the rule holds.
    QTest::addColumn<QString>("sql");
    // Joins each invoice header to its lines summed per key (positional GROUP BY 1,2,3,4) and
    // flags subtotal, tax, net or cost off by more than 0.005; cost is quantity times unit cost,
    // so two lines of 3 × 10.00 and 1 × 5.50 need fac_costo = 35.50.
    QTest::newRow("invoice header = sum of its lines")
        << "select count(*) from facturas f join (select cia_codigo, loc_codigo, tdo_codigo, fac_codigo,"
           " sum(dfa_subtotal) s, sum(dfa_impuesto) i, sum(dfa_neto) n, sum(dfa_cantidad*dfa_costo_unitario) c"
           " from facturas_detalle group by 1,2,3,4) d using (cia_codigo, loc_codigo, tdo_codigo, fac_codigo)"
           " where abs(f.fac_subtotal-d.s) > 0.005 or abs(f.fac_itbis-d.i) > 0.005 or abs(f.fac_neto-d.n) > 0.005"
           " or abs(f.fac_costo-d.c) > 0.005";
    // The join above silently skips headers without lines, so they are counted separately here.
    QTest::newRow("invoice without lines")
        << "select count(*) from facturas f where not exists (select 1 from facturas_detalle d where d.cia_codigo = f.cia_codigo"
           " and d.loc_codigo = f.loc_codigo and d.tdo_codigo = f.tdo_codigo and d.fac_codigo = f.fac_codigo)";
    // The same header-equals-lines rule for sales returns, on the net amount only.
    QTest::newRow("return header = sum of its lines")
        << "select count(*) from devoluciones_ventas v join (select cia_codigo, loc_codigo, tdo_codigo, dev_codigo,"
           " sum(dde_neto) n from devoluciones_ventas_detalle group by 1,2,3,4) d using (cia_codigo, loc_codigo, tdo_codigo, dev_codigo)"
           " where abs(v.dev_neto-d.n) > 0.005";
    // Only lines of active returns (dev_estado 'A') count towards an invoice line's returned
    // quantity; lines never returned match through coalesce to 0, so their dfa_cantidad_devuelta
    // must be 0.
    QTest::newRow("returned quantity = active return lines")
        << "select count(*) from facturas_detalle f left join (select r.id_detalle_factura id, sum(r.dde_cantidad) q"
           " from devoluciones_ventas_detalle r join devoluciones_ventas v using (cia_codigo, loc_codigo, tdo_codigo, dev_codigo)"
           " where v.dev_estado = 'A' group by 1) r on r.id = f.id_detalle where abs(f.dfa_cantidad_devuelta - coalesce(r.q, 0)) > 0.0001";
    QTest::newRow("return never exceeds the line")
        << "select count(*) from facturas_detalle where dfa_cantidad_devuelta > dfa_cantidad";
    // Adds the row-count difference to the difference between the rounded sum of line net amounts
    // in the view and the rounded sum of header net amounts; both terms are non-negative, so the
    // result is zero only when both agree.
    QTest::newRow("line view = line table")
        << "select abs((select count(*) from vwfacturas_detalle) - (select count(*) from facturas_detalle))"
           " + abs((select round(sum(dfa_neto),2) from vwfacturas_detalle) - (select round(sum(fac_neto),2) from facturas))";
    // A receivable shares its invoice's key, with cxc_codigo equal to fac_codigo, and its original
    // amount is the invoice net less initial payment and advance: net 1000, initial 200, advance
    // 50 gives 750.
    QTest::newRow("financed document = financed part of its invoice")
        << "select count(*) from transacciones_cxc c join facturas f on f.cia_codigo = c.cia_codigo and f.loc_codigo = c.loc_codigo"
           " and f.tdo_codigo = c.tdo_codigo and f.fac_codigo = c.cxc_codigo join facturas_desglose d on d.cia_codigo = f.cia_codigo"
           " and d.loc_codigo = f.loc_codigo and d.tdo_codigo = f.tdo_codigo and d.fac_codigo = f.fac_codigo"
           " where abs(c.cxc_monto_original - (f.fac_neto - d.fac_inicial - d.fac_anticipo)) > 0.005";
    // A receivable's original amount, balance and late charge collected each equal the sums over
    // its instalments in pagares_cxc.
    QTest::newRow("instalments add up to their document")
        << "select count(*) from transacciones_cxc c join (select cia_codigo, loc_codigo, tdo_codigo, cxc_codigo,"
           " sum(pag_monto) m, sum(pag_balance) b, sum(pag_mora_cobrada) r from pagares_cxc group by 1,2,3,4) p"
           " using (cia_codigo, loc_codigo, tdo_codigo, cxc_codigo)"
           " where abs(c.cxc_monto_original-p.m) > 0.005 or abs(c.cxc_balance-p.b) > 0.005 or abs(c.cxc_mora_cobrada-p.r) > 0.005";
    // Payments applied to an instalment are detail lines of active documents that point at it
    // through the three reference columns, each counting dcc_monto less its late charge: amount
    // 500 with one line of 320 carrying 20 of late charge leaves a balance of 200; a balance below
    // -0.005 is also flagged.
    QTest::newRow("instalment balance = amount less what was applied")
        << "select count(*) from pagares_cxc p left join (select d.cia_codigo, d.loc_codigo, d.tdo_codigo_referencia t,"
           " d.cxc_codigo_referencia n, d.pag_codigo_referencia g, sum(d.dcc_monto - d.dcc_mora) a"
           " from transacciones_cxc_detalle d join transacciones_cxc c using (cia_codigo, loc_codigo, tdo_codigo, cxc_codigo)"
           " where c.cxc_estado = 'A' group by 1,2,3,4,5) a on a.cia_codigo = p.cia_codigo and a.loc_codigo = p.loc_codigo"
           " and a.t = p.tdo_codigo and a.n = p.cxc_codigo and a.g = p.pag_codigo"
           " where abs(p.pag_balance - (p.pag_monto - coalesce(a.a, 0))) > 0.005 or p.pag_balance < -0.005";
    // Per document type, the receivables view must carry the same totals as its table, within
    // 0.01.
    QTest::newRow("receivable view totals = documents")
        << "select count(*) from (select tdo_codigo, sum(cxc_monto_original) m, sum(cxc_balance) b, sum(cxc_mora_cobrada) r"
           " from transacciones_cxc group by 1) t join (select tdo_codigo, sum(cxc_monto_original) m, sum(cxc_balance) b,"
           " sum(cxc_mora_cobrada) r from vwtransacciones_cxc group by 1) v using (tdo_codigo)"
           " where abs(t.m-v.m) > 0.01 or abs(t.b-v.b) > 0.01 or abs(t.r-v.r) > 0.01";
    // An open document in the receivables view needs a due date no earlier than its own date, or
    // it could not be placed in an aging bucket.
    QTest::newRow("open receivable without due date")
        << "select count(*) from vwtransacciones_cxc where cxc_balance > 0 and (cxc_fecha_vence is null or cxc_fecha_vence < cxc_fecha)";
    // Receipts are the documents whose type has tdo_tipo 'RI'; one without lines compares against
    // 0 through coalesce, so it is flagged unless its amount is 0.
    QTest::newRow("receipt lines = receipt amount")
        << "select count(*) from transacciones_cxc c join tipos_documentos t using (cia_codigo, tdo_codigo)"
           " left join (select cia_codigo, loc_codigo, tdo_codigo, cxc_codigo, sum(dcc_monto) m from transacciones_cxc_detalle"
           " group by 1,2,3,4) d using (cia_codigo, loc_codigo, tdo_codigo, cxc_codigo)"
           " where t.tdo_tipo = 'RI' and abs(c.cxc_monto_original - coalesce(d.m, 0)) > 0.005";
    // Collections plus late charges in the income view must equal, after rounding, the same two
    // amounts from active receipts in the receipt report view.
    QTest::newRow("income view collections = receipt lines")
        << "select abs((select round(sum(monto_cobro + monto_mora),2) from viewingreso)"
           " - (select round(sum(monto + monto_mora),2) from viewreporte_ingreso where cxc_estado = 'A'))";
    // Cash sales in the income view are the active invoices whose document type does not affect
    // receivables (tdo_afecta_cxc 'N').
    QTest::newRow("income view cash sales = cash invoices")
        << "select abs((select round(sum(monto_contado),2) from viewingreso)"
           " - (select round(sum(fac_neto),2) from viewfacturas where fac_estado = 'A' and tdo_afecta_cxc = 'N'))";
    // Only purchase documents of code 'CO' are checked; payments point at them through the
    // referenced type and code.
    QTest::newRow("payable balance = amount less payments")
        << "select count(*) from transacciones_cxp c left join (select cia_codigo, loc_codigo, tdo_codigo_referencia t,"
           " cxp_codigo_referencia n, sum(dcp_monto) p from transacciones_cxp_detalle group by 1,2,3,4) p"
           " on p.cia_codigo = c.cia_codigo and p.loc_codigo = c.loc_codigo and p.t = c.tdo_codigo and p.n = c.cxp_codigo"
           " where c.tdo_codigo = 'CO' and abs(c.cxp_balance - (c.cxp_monto_original - coalesce(p.p, 0))) > 0.005";
    QTest::newRow("purchase order line over-received")
        << "select count(*) from vieworden_compra_detalle where dti_cantidad_pendiente < 0";
    // Groups ledger lines by entry (company, type, number) and flags entries whose debits and
    // credits differ by more than 0.01.
    QTest::newRow("ledger entry unbalanced")
        << "select count(*) from (select cia_codigo, tdo_codigo, numero from transacciones_contables_detalle"
           " group by 1,2,3 having abs(sum(debito) - sum(credito)) > 0.01)";
    // Ledger lines may only post to accounts whose cat_tipo is 'D'.
    QTest::newRow("ledger line on a group account")
        << "select count(*) from transacciones_contables_detalle d join catalogo_cuentas c using (cia_codigo, cat_codigo)"
           " where c.cat_tipo <> 'D'";
    // A division budget row must equal the sum of its locations for the same year and month; a row
    // with no locations gets nulls from the left join, which fail every abs() test, so the
    // trailing l.t is null catches it.
    QTest::newRow("sales budget division row = sum of its locations")
        << "select count(*) from presupuesto_venta_division d left join (select cia_codigo, div_codigo, ano, mes,"
           " sum(monto_credito_localidad) c, sum(monto_contado_localidad) k, sum(total_presupuesto_localidad) t"
           " from presupuesto_venta_division_localidad group by 1,2,3,4) l using (cia_codigo, div_codigo, ano, mes)"
           " where abs(d.monto_credito_division - l.c) > 0.005 or abs(d.monto_contado_division - l.k) > 0.005"
           " or abs(d.total_presupuesto_division - l.t) > 0.005 or l.t is null";
    // The company budget row is compared with the location rows directly, skipping the division
    // level, for the same year and month.
    QTest::newRow("sales budget company row = sum of its locations")
        << "select count(*) from presupuesto_venta p left join (select cia_codigo, ano, mes, sum(monto_credito_localidad) c,"
           " sum(monto_contado_localidad) k, sum(total_presupuesto_localidad) t from presupuesto_venta_division_localidad"
           " group by 1,2,3) l using (cia_codigo, ano, mes) where abs(p.monto_credito - l.c) > 0.005"
           " or abs(p.monto_contado - l.k) > 0.005 or abs(p.total_presupuesto - l.t) > 0.005 or l.t is null";
    // Each location sales budget total must be credit plus cash: 600 credit and 400 cash need a
    // total of 1000.
    QTest::newRow("location budget total = credit + cash")
        << "select count(*) from presupuesto_venta_division_localidad"
           " where abs(total_presupuesto_localidad - monto_credito_localidad - monto_contado_localidad) > 0.005";
    // The income budget total is its four parts: cash, collections, late charges and initial
    // payments.
    QTest::newRow("income budget total = its four amounts")
        << "select count(*) from presupuesto_ingreso_division_localidad where abs(total_presupuesto_localidad"
           " - monto_contado_localidad - monto_cobro_localidad - monto_mora_localidad - monto_inicial_localidad) > 0.005";
    // A budget row's division must be the division the location belongs to.
    QTest::newRow("budget location outside its division")
        << "select count(*) from presupuesto_venta_division_localidad b join localidades l using (cia_codigo, loc_codigo)"
           " where b.div_codigo <> l.div_codigo";
    // Dates are Julian day reals, so adding 1 moves to the next day: a run from the 16th to the
    // 31st of January passes, because the day after ends in another month, while a run ending on
    // the 30th does not; runs starting on the 1st must end on the 15th.
    QTest::newRow("payroll run not a half month")
        << "select count(*) from nominas where not ((strftime('%d', nom_fecha_inicio) = '01' and strftime('%d', nom_fecha_fin) = '15')"
           " or (strftime('%d', nom_fecha_inicio) = '16' and strftime('%m', nom_fecha_fin + 1) <> strftime('%m', nom_fecha_fin)))";
    // The three date columns must be stored as reals (Julian days) and never as text; the three
    // counts are added, so any text value makes the result non-zero.
    QTest::newRow("date stored as text")
        << "select (select count(*) from facturas where typeof(fac_fecha) <> 'real')"
           " + (select count(*) from transacciones_cxc where typeof(cxc_fecha) <> 'real')"
           " + (select count(*) from pagares_cxc where typeof(fecha_vence_pagare) <> 'real')";
}

void TestDemoInvariants::noMismatch()
{
    QFETCH(QString, sql);
    QCOMPARE(scalar(sql).toDouble(), 0.0);
}

// A view's month column equals the same month summed from the base rows,
// for every key of the view.
void TestDemoInvariants::monthlyViewsEqualBaseRows_data()
{
    // The view to read, with no quoting applied.
    QTest::addColumn<QString>("view");
    // Key columns, comma separated, in the same order the base statement returns them, because
    // collect joins the columns by position.
    QTest::addColumn<QString>("keys");
    // The view's column for one month, for example fac_neto_Junio.
    QTest::addColumn<QString>("column");
    // A statement returning the same keys followed by a single amount column last.
    QTest::addColumn<QString>("base");

    // Active invoices (fac_estado 'A') with their division, the receivables flag of their type,
    // and year and month as integers so they match the views' numeric ano and the month filter.
    const QString sales = QStringLiteral(
        "(select f.*, l.div_codigo, t.tdo_afecta_cxc, cast(strftime('%Y', f.fac_fecha) as integer) ano,"
        " cast(strftime('%m', f.fac_fecha) as integer) mes from facturas f"
        " join localidades l using (cia_codigo, loc_codigo)"
        " join tipos_documentos t using (cia_codigo, tdo_codigo) where f.fac_estado = 'A')");
    // Active returns shaped like the sales derived table; there is no document type join, since
    // the returns rows need no cash or credit split.
    const QString returns = QStringLiteral(
        "(select d.*, l.div_codigo, cast(strftime('%Y', d.dev_fecha) as integer) ano,"
        " cast(strftime('%m', d.dev_fecha) as integer) mes from devoluciones_ventas d"
        " join localidades l using (cia_codigo, loc_codigo) where d.dev_estado = 'A')");
    // Four sample months are enough to catch a column mapped to the wrong month, including the
    // first and last month.
    for (int m : {1, 6, 9, 12}) {
        const QString &month = kMonths.at(m - 1);
        // Appended after an existing where clause, which is why rows with no filter of their own
        // start with where 1=1.
        const QString when = QStringLiteral(" and mes = %1").arg(m);
        // Adds one data row named after the case and the month, for example "sales per company
        // Junio".
        auto row = [&](const QString &name, const char *view, const char *keys, const QString &column,
                       const QString &base) {
            QTest::newRow(qPrintable(name + " " + month))
                << QString::fromLatin1(view) << QString::fromLatin1(keys) << column << base;
        };
        // Keys year and company: the view's company-level month column against all active invoices
        // of that month.
        row("sales per company", "viewfactura_resumen_mes_compania", "ano,cia_codigo", "fac_neto_" + month,
            "select ano, cia_codigo, sum(fac_neto) from " + sales + " where 1=1" + when + " group by 1,2");
        // Credit sales are invoices whose type affects receivables (tdo_afecta_cxc 'S').
        row("credit sales per division", "viewfactura_resumen_mes_division", "ano,cia_codigo,div_codigo",
            "fac_neto_credito_" + month,
            "select ano, cia_codigo, div_codigo, sum(fac_neto) from " + sales + " where tdo_afecta_cxc = 'S'" + when
                + " group by 1,2,3");
        // Cash subtotal: the pre-tax subtotal of invoices whose type does not affect receivables.
        row("cash subtotal per location", "viewfactura_resumen_mes_localidad", "ano,cia_codigo,loc_codigo",
            "fac_subtotal_contado_" + month,
            "select ano, cia_codigo, loc_codigo, sum(fac_subtotal) from " + sales + " where tdo_afecta_cxc = 'N'" + when
                + " group by 1,2,3");
        // The salesperson view keeps the division, so the key has four columns.
        row("cost per salesperson", "viewfactura_vendedor_mes_division", "ano,cia_codigo,div_codigo,ven_codigo",
            "fac_costo_credito_" + month,
            "select ano, cia_codigo, div_codigo, ven_codigo, sum(fac_costo) from " + sales
                + " where tdo_afecta_cxc = 'S'" + when + " group by 1,2,3,4");
        // Returns are summed by location from the active returns derived table.
        row("returns per location", "viewdevolucion_resumen_mes_localidad", "ano,cia_codigo,loc_codigo",
            "dev_neto_" + month,
            "select ano, cia_codigo, loc_codigo, sum(dev_neto) from " + returns + " where 1=1" + when
                + " group by 1,2,3");
        // Budget tables hold one row per key and month, so the base statement selects them without
        // grouping.
        row("sales budget per company", "viewpresupuesto_venta", "cia_codigo,ano", "monto_credito_" + month,
            "select cia_codigo, ano, monto_credito from presupuesto_venta where 1=1" + when);
        // Division totals come from presupuesto_venta_division itself; their roll-up from
        // locations is checked in noMismatch.
        row("sales budget per division", "viewpresupuesto_venta_division", "cia_codigo,div_codigo,ano",
            "total_presupuesto_division_" + month,
            "select cia_codigo, div_codigo, ano, total_presupuesto_division from presupuesto_venta_division where 1=1"
                + when);
        // The location budget view against its own table, on the cash column.
        row("sales budget per location", "viewpresupuesto_venta_division_localidad",
            "cia_codigo,div_codigo,loc_codigo,ano", "monto_contado_localidad_" + month,
            "select cia_codigo, div_codigo, loc_codigo, ano, monto_contado_localidad from presupuesto_venta_division_localidad"
            " where 1=1"
                + when);
        // There is no company income budget table used here, so the company view is compared with
        // the location rows summed per company and year.
        row("income budget per company", "viewpresupuesto_ingreso", "cia_codigo,ano", "monto_cobro_" + month,
            "select cia_codigo, ano, sum(monto_cobro_localidad) from presupuesto_ingreso_division_localidad where 1=1"
                + when + " group by 1,2");
        // The same roll-up at division level, on the total column.
        row("income budget per division", "viewpresupuesto_ingreso_division", "cia_codigo,div_codigo,ano",
            "total_presupuesto_division_" + month,
            "select cia_codigo, div_codigo, ano, sum(total_presupuesto_localidad) from presupuesto_ingreso_division_localidad"
            " where 1=1"
                + when + " group by 1,2,3");
    }
}

void TestDemoInvariants::monthlyViewsEqualBaseRows()
{
    QFETCH(QString, view);
    QFETCH(QString, keys);
    QFETCH(QString, column);
    QFETCH(QString, base);

    // Key -> amount, from the view and from the base rows.
    auto collect = [&](const QString &sql) {
        // Maps the '|'-joined key columns to the amount in the last column; duplicate keys are
        // added, so a view that splits one key across rows still matches.
        QMap<QString, double> amounts;
        for (const auto &row : rows(sql)) {
            QStringList key;
            for (int i = 0; i < row.size() - 1; ++i)
                key << row.at(i).toString();
            amounts[key.join(QLatin1Char('|'))] += row.last().toDouble();
        }
        return amounts;
    };
    // The view's keys come first and the month column last, matching the layout collect expects.
    const auto fromView = collect(QStringLiteral("select %1, %2 from %3").arg(keys, column, view));
    const auto fromBase = collect(base);
    // An empty month would make the comparisons pass trivially, so the demo must have data for
    // every sampled month.
    QVERIFY2(!fromBase.isEmpty(), "the demo has no base rows for this month");
    // A view key absent from the base compares against 0, so only a non-zero amount there fails.
    for (auto it = fromView.begin(); it != fromView.end(); ++it)
        QVERIFY2(qAbs(it.value() - fromBase.value(it.key())) < 0.01, qPrintable(it.key()));
    // Every base key must also be a view row, so rows dropped by the view are caught.
    for (auto it = fromBase.begin(); it != fromBase.end(); ++it)
        QVERIFY2(fromView.contains(it.key()), qPrintable(it.key() + QStringLiteral(" missing from the view")));
}

void TestDemoInvariants::everyAgingBucketHasOpenDocuments()
{
    // QDate::toJulianDay counts whole days while SQLite's Julian day for midnight is half a day
    // less, so day number 2460311 becomes 2460310.5 and matches the stored due dates.
    const double today = double(m_today.toJulianDay()) - 0.5;
    // d is days past due; each sum of a comparison counts its true rows, giving not yet due (0 or
    // less), 1–30, 31–60, 61–90, 91–120 and 121 or more, over open invoice-type debit documents
    // that are not voided.
    const auto counts = rows(
        QStringLiteral(
            "select sum(d <= 0), sum(d between 1 and 30), sum(d between 31 and 60), sum(d between 61 and 90),"
            " sum(d between 91 and 120), sum(d >= 121) from (select %1 - cxc_fecha_vence d from vwtransacciones_cxc"
            " where cxc_balance > 0.05 and cxc_estado <> 'R' and tdo_tipo = 'FT' and tdo_debito_credito = 'D')")
            .arg(today, 0, 'f', 1));
    // An aggregate without GROUP BY always returns one row.
    QCOMPARE(counts.size(), 1);
    // An empty bucket sums to NULL, which reads as 0 and fails like a zero count.
    for (int bucket = 0; bucket < 6; ++bucket)
        QVERIFY2(counts.first().at(bucket).toInt() > 0, qPrintable(QStringLiteral("bucket %1 is empty").arg(bucket)));
    // Payables too.
    QVERIFY(
        scalar(QStringLiteral(
                   "select count(*) from viewtransacciones_cxp where cxp_balance > 0.05 and %1 - cxp_fecha_vence > 30")
                   .arg(today, 0, 'f', 1))
            .toInt()
        > 0);
    // Payables need documents both more than 30 days overdue and not yet due.
    QVERIFY(
        scalar(QStringLiteral(
                   "select count(*) from viewtransacciones_cxp where cxp_balance > 0.05 and %1 - cxp_fecha_vence <= 0")
                   .arg(today, 0, 'f', 1))
            .toInt()
        > 0);
}

void TestDemoInvariants::companiesAndLocations()
{
    // Exactly three companies, one of them keeping its books in USD.
    QCOMPARE(scalar("select count(*) from companias").toInt(), 3);
    QCOMPARE(scalar("select count(*) from companias where mon_codigo = 'USD'").toInt(), 1);
    // Counts companies having two or three divisions and requires all three to qualify.
    QCOMPARE(
        scalar("select count(*) from (select cia_codigo from divisiones group by 1 having count(*) between 2 and 3)")
            .toInt(),
        3);
    const int locations = scalar("select count(*) from localidades").toInt();
    // The location total is checked as a range rather than a fixed number.
    QVERIFY(locations >= 10 && locations <= 16);
    // At least one location is excluded from statistics, so the reports'
    // loc_indicador_estadisticas filters have something to drop.
    QVERIFY(scalar("select count(*) from localidades where loc_indicador_estadisticas <> 'S'").toInt() > 0);
    // The city names are pasted into the SQL as quoted literals, so none of them may contain a
    // quote.
    const QStringList cities = {"Santo Domingo", "Santiago", "Higüey", "La Romana"};
    for (const QString &city : cities)
        QVERIFY2(scalar("select count(*) from localidades where loc_ciudad = '" + city + "'").toInt() > 0,
                 qPrintable(city));
    // The same location code in several companies (the location list matches on the code alone).
    QVERIFY(scalar("select count(*) from (select loc_codigo from localidades group by 1 having count(*) > 1)").toInt()
            > 0);
    // A warehouse without any location and one serving several.
    QVERIFY(scalar("select count(*) from almacenes a where not exists (select 1 from almacen_localidad l"
                   " where l.cia_codigo = a.cia_codigo and l.alm_codigo = a.alm_codigo)")
                .toInt()
            > 0);
    // A warehouse linked to more than one location.
    QVERIFY(
        scalar(
            "select count(*) from (select cia_codigo, alm_codigo from almacen_localidad group by 1,2 having count(*) > 1)")
            .toInt()
        > 0);
}

void TestDemoInvariants::usersAndOptionGroups()
{
    // Passwords are the scrambled upper-case words documented for the demo users.
    const auto users = rows("select usr_codigo, usr_password, usr_estado from usuarios");
    // At least five users, at least one of them not active.
    QVERIFY(users.size() >= 5);
    bool inactive = false;
    for (const auto &user : users) {
        // Unscrambling the stored password must give back the user's own code.
        QCOMPARE(rbi::DescifrarTexto(user.at(1).toString()), user.at(0).toString());
        // Any status other than 'A' counts as inactive.
        inactive = inactive || user.at(2).toString() != QLatin1String("A");
    }
    QVERIFY(inactive);
    // Option groups of this program in the first company only.
    QCOMPARE(scalar("select group_concat(distinct companiaid) from grupo_opciones where modulo = 'BI'").toString(),
             QStringLiteral("1"));
    // Groups of other modules must also exist, so filtering on modulo is exercised.
    QVERIFY(scalar("select count(*) from grupo_opciones where modulo <> 'BI'").toInt() > 0);
    // companiaid is numeric here, unlike the text company codes such as '01' elsewhere.
    QCOMPARE(scalar("select count(*) from grupo_opciones where companiaid = 2").toInt(), 0);
    // The administrator's group shows every menu entry; another group hides some.
    QCOMPARE(scalar("select count(*) from grupo_opciones_detalle d join grupo_opciones g using (id_grupo_opciones)"
                    " where g.codigo = 'ADMIN' and d.opcion_visible <> 'S'")
                 .toInt(),
             0);
    // The hidden entries have to come from some non-administrator group.
    QVERIFY(scalar("select count(*) from grupo_opciones_detalle where opcion_visible = 'N'").toInt() > 0);
    // A user of the first company belongs to no group there.
    QVERIFY(
        scalar("select count(*) from usuario_compania uc join usuarios u using (usr_codigo) where uc.cia_codigo = '01'"
               " and u.usr_estado = 'A' and not exists (select 1 from GRUPO_OPCIONES_USUARIO g"
               " where g.USUARIOID = u.usuarioid)")
            .toInt()
        > 0);
    // Location grants narrower than the company for at least one user.
    QVERIFY(scalar("select count(*) from (select usr_codigo from usuarios_localidades where cia_codigo = '01'"
                   " group by 1 having count(*) < (select count(*) from localidades where cia_codigo = '01'))")
                .toInt()
            > 0);
}

// Cases the reports tell apart are all present.
void TestDemoInvariants::coverage_data()
{
    // Each statement returns a count or a 0/1 comparison, and coverage requires it to be positive.
    QTest::addColumn<QString>("sql");
    QTest::newRow("cash invoices") << "select count(*) from viewfacturas where tdo_afecta_cxc = 'N'";
    QTest::newRow("credit invoices") << "select count(*) from viewfacturas where tdo_afecta_cxc = 'S'";
    QTest::newRow("voided invoices") << "select count(*) from facturas where fac_estado = 'R'";
    // The demo must hold invoices in exactly three distinct calendar years.
    QTest::newRow("invoices of the last two years and this one")
        << "select count(distinct strftime('%Y', fac_fecha)) = 3 from facturas";
    QTest::newRow("cash and credit returns")
        << "select count(distinct tdo_afecta_cxc) = 2 from viewdevoluciones_ventas";
    QTest::newRow("rejected returns") << "select count(*) from devoluciones_ventas where dev_estado = 'R'";
    QTest::newRow("financing with initial payment")
        << "select count(*) from facturas_desglose where fac_inicial > 0 and fac_cuotas > 1";
    QTest::newRow("products at ITBIS 0") << "select count(*) from articulos where art_porciento_itbis = 0";
    QTest::newRow("products at ITBIS 18") << "select count(*) from articulos where art_porciento_itbis = 18";
    QTest::newRow("inactive products") << "select count(*) from articulos where art_estado <> 'A'";
    QTest::newRow("stock at zero or below") << "select count(*) from articulos_almacen where ara_existencia <= 0";
    QTest::newRow("NCF document types") << "select count(distinct tdo_ncf) >= 4 from tipos_documentos";
    QTest::newRow("payments") << "select count(*) from vwtransacciones_cxc where tdo_tipo = 'RI'";
    QTest::newRow("credit notes")
        << "select count(*) from vwtransacciones_cxc where tdo_tipo = 'NC' and tdo_debito_credito = 'C'";
    QTest::newRow("debit notes")
        << "select count(*) from vwtransacciones_cxc where tdo_tipo = 'ND' and tdo_debito_credito = 'D'";
    QTest::newRow("credit note posted as debit")
        << "select count(*) from vwtransacciones_cxc where tdo_tipo = 'NC' and tdo_debito_credito = 'D'";
    QTest::newRow("refunded initials") << "select count(*) from transacciones_cxc_detalle where tdo_codigo = 'NCI'";
    QTest::newRow("collections through legal channels")
        << "select count(*) from viewingreso where cob_indicador_legal = 'S' and monto_cobro > 0";
    QTest::newRow("collection debit notes")
        << "select count(*) from vwtransacciones_cxc where tdo_codigo = 'NDC' and cxc_mora_cobrada > 0";
    QTest::newRow("late instalments paid")
        << "select count(*) from viewtransaccion_cxc_detalle where cxc_fecha - fecha_vence_pagare > 120";
    // Receipts of code 'RI' must show exactly three distinct states.
    QTest::newRow("rejected and pending receipts")
        << "select count(distinct cxc_estado) = 3 from transacciones_cxc where tdo_codigo = 'RI'";
    QTest::newRow("customers with guarantors") << "select count(*) from fiadores_clientes";
    QTest::newRow("related-party customers")
        << "select count(*) from vwfacturas_detalle where cgr_indicador_relacionado = 'S'";
    QTest::newRow("open and closed notes") << "select count(distinct ncl_estado) = 2 from nota_cliente";
    QTest::newRow("partly received order lines")
        << "select count(*) from vieworden_compra_detalle where dti_cantidad_recibida > 0 and dti_cantidad_pendiente > 0";
    QTest::newRow("cancelled order lines")
        << "select count(*) from vieworden_compra_detalle where dti_cantidad_cancelada > 0";
    QTest::newRow("ledger debits and credits")
        << "select sum(debito) > 0 and sum(credito) > 0 from viewdetalle_contable_auxiliar";
    QTest::newRow("ledger entries not posted")
        << "select count(*) from transacciones_contables where trs_estado <> 'A'";
    QTest::newRow("ledger entries over the days of the month")
        << "select count(distinct strftime('%d', fecha)) >= 28 from transacciones_contables";
    QTest::newRow("ledger entries posted, pending and voided")
        << "select count(distinct trs_estado) = 3 from transacciones_contables";
    QTest::newRow("ledger movements of every account class")
        << "select count(distinct cat_clase) = 6 from viewdetalle_contable_auxiliar";
    QTest::newRow("payroll runs of the second half of a month")
        << "select count(*) from nominas where strftime('%d', nom_fecha_inicio) = '16'";
    QTest::newRow("employee paid in two locations")
        << "select count(*) from (select cia_codigo, emp_codigo from nominas_detalle group by 1,2 having count(distinct loc_codigo) > 1)";
    QTest::newRow("employees who left") << "select count(*) from empleados where emp_fecha_salida is not null";
    // Exactly twelve rows must have between 20 and 27 business days.
    QTest::newRow("business days of twelve months")
        << "select count(*) = 12 from dias_habiles_mes where dias between 20 and 27";
    // A pair of rates for the same two currencies in opposite directions.
    QTest::newRow("exchange rate both directions")
        << "select count(*) from monedas_conversion a join monedas_conversion b on a.mon_codigo = b.mon_codigo_base"
           " and a.mon_codigo_base = b.mon_codigo";
    QTest::newRow("euro rates") << "select count(*) from monedas_conversion where mon_codigo = 'EUR'";
    // Uses the system clock's year, not m_today, for the current budget year.
    QTest::newRow("sales budget of the current year")
        << QStringLiteral("select count(*) from presupuesto_venta_division_localidad where ano = %1"
                          " and total_presupuesto_localidad > 0")
               .arg(QDate::currentDate().year());
    QTest::newRow("windows registered by other programs") << "select count(*) from ayuda";
}

void TestDemoInvariants::coverage()
{
    QFETCH(QString, sql);
    // toInt turns a true comparison into 1 and a NULL into 0.
    QVERIFY(scalar(sql).toInt() > 0);
}

// Creates a QCoreApplication without a GUI and runs every slot of the test object.
QTEST_GUILESS_MAIN(TestDemoInvariants)
#include "tst_demoinvariants.moc"
