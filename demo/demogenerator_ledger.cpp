// The general ledger's entries over the days of their month, and the equity
// movements (capital contributions, dividends) the monthly postings lack.

#include "demo/demogenerator_p.h"

namespace rbi::demo {

namespace {

// One two-line journal entry per company on `date` ('yyyy-mm-dd'): `debit`
// and `credit` accounts, the amount in the company's currency (USD books
// carry a fifty-fifth of it). Numbered after the company's last journal entry.
void postEquity(DemoFileConnection &db, const QString &date, const char *description, const char *debit,
                const char *credit, double amountDop)
{
    const QString insertEntry
        = QStringLiteral("INSERT INTO transacciones_contables"
                         " SELECT c.cia_codigo, 'DI',"
                         "        (SELECT coalesce(max(numero), 0) + 1 FROM transacciones_contables t"
                         "          WHERE t.cia_codigo = c.cia_codigo AND t.tdo_codigo = 'DI'),"
                         "        julianday('%1'),"
                         "        (SELECT min(loc_codigo) FROM localidades l WHERE l.cia_codigo = c.cia_codigo),"
                         "        '%2', NULL, NULL, 'A'"
                         "   FROM companias c")
              .arg(date, QString::fromUtf8(description));
    db.exec(insertEntry.toStdString());
    const QString amount
        = QStringLiteral("round(CASE c.mon_codigo WHEN 'USD' THEN %1 / 55.0 ELSE %1 END, 2)").arg(amountDop, 0, 'f', 2);
    for (int item = 1; item <= 2; ++item) {
        const QString insertLine
            = QStringLiteral("INSERT INTO transacciones_contables_detalle"
                             " SELECT t.cia_codigo, t.tdo_codigo, t.numero, %1, '%2', t.loc_codigo, %3, %4, NULL"
                             "   FROM transacciones_contables t JOIN companias c ON c.cia_codigo = t.cia_codigo"
                             "  WHERE t.trs_concepto = '%5' AND t.fecha = julianday('%6')")
                  .arg(item)
                  .arg(QLatin1String(item == 1 ? debit : credit), item == 1 ? amount : QStringLiteral("0"),
                       item == 1 ? QStringLiteral("0") : amount, QString::fromUtf8(description), date);
        db.exec(insertLine.toStdString());
    }
}

} // namespace

// The ledger is posted per location and month; each entry then moves to a
// day of its month between the 1st and the day it was posted on (the month's
// last day, or today in the current month). The day follows from the entry's
// key, so the database stays the same for the same options and the random
// stream of the data generated after the ledger is untouched. Each year then
// gets a capital contribution in January and a dividend in June, so that
// every account class has movements.
void DemoGenerator::spreadLedgerDates()
{
    m_db.exec("UPDATE transacciones_contables"
              "   SET fecha = julianday(date(fecha, 'start of month'))"
              "             + ((numero * 7919 + unicode(tdo_codigo) * 104729 + CAST(cia_codigo AS INTEGER) * 1299709)"
              "                % (CAST(round(fecha - julianday(date(fecha, 'start of month'))) AS INTEGER) + 1))");
    for (int year = m_firstDay.year(); year <= m_options.today.year(); ++year) {
        const QDate contribution(year, 1, 20), dividend(year, 6, 28);
        if (contribution <= m_options.today)
            postEquity(m_db, contribution.toString(Qt::ISODate), "Aporte de capital", "1102", "3101", 750000);
        if (dividend <= m_options.today)
            postEquity(m_db, dividend.toString(Qt::ISODate), "Dividendos pagados", "3201", "1102", 300000);
    }
}

} // namespace rbi::demo
