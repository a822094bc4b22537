// Date, number, exchange-rate and business-day helpers.

#include "../validators/suiteservicios.h"

#include "common/fechas.h"
#include "data/error.h"

#include <QtTest>

using namespace rbi;

class TstFechas : public QObject {
    Q_OBJECT
private slots:
    // init runs before every test function and every data row, so recorded messages never carry
    // over between cases.
    void init() { m_suite = std::make_unique<test::SuiteServicios>(); }
    void cleanup() { m_suite.reset(); }

    void nombreMes_data();
    void nombreMes();
    void textoANumero_data();
    void textoANumero();
    void textoANumeroRechazaLoQueNoEsNumero_data();
    void textoANumeroRechazaLoQueNoEsNumero();
    void tasaCambio_data();
    void tasaCambio();
    void tasaCambioSentencias();
    void tasaCambioFechaInvalida();
    void diasHabilesMes_data();
    void diasHabilesMes();
    void diasHabilesMesNoNumerico();
    void fechaServidor();

private:
    std::unique_ptr<test::SuiteServicios> m_suite;
};

void TstFechas::nombreMes_data()
{
    QTest::addColumn<int>("mes");
    QTest::addColumn<QString>("nombre");
    // The names are indexed by m - 1 for months 1 to 12.
    const char *nombres[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                             "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    for (int m = 1; m <= 12; ++m)
        QTest::addRow("%d", m) << m << QString::fromLatin1(nombres[m - 1]);
    // Out-of-range months expect an empty name; a null QString compares equal to an empty one.
    QTest::newRow("0") << 0 << QString();
    QTest::newRow("13") << 13 << QString();
    QTest::newRow("-1") << -1 << QString();
}

void TstFechas::nombreMes()
{
    QFETCH(int, mes);
    QFETCH(QString, nombre);
    QCOMPARE(NombreMes(mes), nombre);
}

void TstFechas::textoANumero_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("numero");
    // The currency sign and the thousands comma are dropped: "RD$1,234.50" gives 1234.5.
    QTest::newRow("currency sign, thousands and decimals") << "RD$1,234.50" << 1234.5;
    // Parentheses do not negate the number.
    QTest::newRow("parentheses give the positive number") << "(25.00)" << 25.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("no digits at all") << "abc" << 0.0;
    QTest::newRow("negative") << "-12.5" << -12.5;
    // Blanks inside the number are ignored, so " 1 000 " gives 1000.
    QTest::newRow("blanks inside") << " 1 000 " << 1000.0;
    QTest::newRow("percent") << "18%" << 18.0;
}

void TstFechas::textoANumero()
{
    QFETCH(QString, texto);
    QFETCH(double, numero);
    QCOMPARE(TextoANumero(texto), numero);
}

void TstFechas::textoANumeroRechazaLoQueNoEsNumero_data()
{
    QTest::addColumn<QString>("texto");
    // These inputs throw, unlike "abc", which has no digits and gives 0.
    QTest::newRow("several points") << "1.2.3";
    QTest::newRow("lone minus") << "-";
    QTest::newRow("lone point") << "$.";
    QTest::newRow("minus inside") << "809-555-0001";
}

void TstFechas::textoANumeroRechazaLoQueNoEsNumero()
{
    QFETCH(QString, texto);
    QVERIFY_THROWS_EXCEPTION(Error, TextoANumero(texto));
}

void TstFechas::tasaCambio_data()
{
    QTest::addColumn<QString>("moneda");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<double>("tasa");
    QTest::addColumn<bool>("aviso");

    // The dates 01/06 and 15/06 give 59.5 while 31/05 gives 58.0, so the rate used is the latest
    // one dated on or before the given date.
    QTest::newRow("latest on or before the date") << "USD"
                                                  << "DOP"
                                                  << "15/06/2026" << 59.5 << false;
    QTest::newRow("rate taking effect that day") << "USD"
                                                 << "DOP"
                                                 << "01/06/2026" << 59.5 << false;
    QTest::newRow("day before a change") << "USD"
                                         << "DOP"
                                         << "31/05/2026" << 58.0 << false;
    QTest::newRow("without leading zeros") << "USD"
                                           << "DOP"
                                           << "1/6/2026" << 59.5 << false;
    // With no rate on or before the date, the result is 0 and the warning is recorded.
    QTest::newRow("before any rate") << "USD"
                                     << "DOP"
                                     << "31/12/2025" << 0.0 << true;
    QTest::newRow("opposite direction only: stored rate, earliest") << "EUR"
                                                                    << "DOP"
                                                                    << "15/06/2026" << 0.0155 << false;
    QTest::newRow("unknown pair") << "USD"
                                  << "EUR"
                                  << "15/06/2026" << 0.0 << true;
    // An empty or blank date means today.
    QTest::newRow("empty date is today") << "EUR"
                                         << "USD"
                                         << "" << 1.08 << false;
    QTest::newRow("blank date is today") << "EUR"
                                         << "USD"
                                         << "   " << 1.08 << false;
}

void TstFechas::tasaCambio()
{
    QFETCH(QString, moneda);
    QFETCH(QString, base);
    QFETCH(QString, fecha);
    QFETCH(double, tasa);
    QFETCH(bool, aviso);
    QCOMPARE(TasaCambio(moneda, base, fecha), tasa);
    // The warning is recorded exactly once when no rate is found, and nothing otherwise.
    QCOMPARE(m_suite->mensajes.messages(),
             aviso ? QStringList{QStringLiteral("Conversion de Moneda no encontrada. Por favor verifique.")}
                   : QStringList());
}

void TstFechas::tasaCambioSentencias()
{
    // This drains the statements traced so far; its result is discarded.
    test::SuiteServicios::sentencias();
    TasaCambio(QStringLiteral("EUR"), QStringLiteral("DOP"), QStringLiteral("15/06/2026"));
    const auto enviadas = data::SqlLog::captured();
    // The direct pair EUR in DOP is tried first and finds nothing, so the reversed pair is queried
    // next.
    QCOMPARE(enviadas.size(), 2);
    // Currency codes are inlined as quoted literals, while the date is bound as :mon_fecha.
    QCOMPARE(enviadas[0].sql,
             QStringLiteral("select *\n  from monedas_conversion\n where mon_codigo = 'EUR'\n"
                            "   and mon_codigo_base = 'DOP'\n   and fecha <= :mon_fecha\n"
                            " order by mon_codigo,mon_codigo_base,fecha"));
    QCOMPARE(enviadas[1].sql,
             QStringLiteral("select *\n  from monedas_conversion\n where mon_codigo_base = 'EUR'\n"
                            "   and mon_codigo = 'DOP'\n   and fecha <= :mon_fecha\n"
                            " order by mon_codigo,mon_codigo_base,fecha"));
    QCOMPARE(enviadas[0].params.size(), 1);
    // The dd/MM/yyyy text arrives as a QDate parameter.
    QCOMPARE(enviadas[0].params[0].second.toDate(), QDate(2026, 6, 15));

    // A quote in a currency code stays inside its literal.
    TasaCambio(QStringLiteral("X' or '1'='1"), QStringLiteral("DOP"), QStringLiteral("15/06/2026"));
    // Each quote in the code is doubled inside the literal.
    QVERIFY(data::SqlLog::captured().last().sql.contains(QStringLiteral("'X'' or ''1''=''1'")));
}

void TstFechas::tasaCambioFechaInvalida()
{
    test::SuiteServicios::sentencias();
    // 31/02 is not a real date, and "ayer" is not a date at all.
    QVERIFY_THROWS_EXCEPTION(Error,
                             TasaCambio(QStringLiteral("USD"), QStringLiteral("DOP"), QStringLiteral("31/02/2026")));
    QVERIFY_THROWS_EXCEPTION(Error, TasaCambio(QStringLiteral("USD"), QStringLiteral("DOP"), QStringLiteral("ayer")));
    // Both calls fail before any statement is sent.
    QVERIFY(test::SuiteServicios::sentencias().isEmpty());
}

void TstFechas::diasHabilesMes_data()
{
    QTest::addColumn<QString>("mes");
    QTest::addColumn<double>("dias");
    // Months with a row take its day count; a month without a row, including 13, gives 24.
    QTest::newRow("january") << "1" << 22.0;
    QTest::newRow("february") << "2" << 20.0;
    QTest::newRow("month without a row") << "3" << 24.0;
    QTest::newRow("thirteen") << "13" << 24.0;
}

void TstFechas::diasHabilesMes()
{
    QFETCH(QString, mes);
    QFETCH(double, dias);
    QCOMPARE(DiasHabilesMes(mes), dias);
}

void TstFechas::diasHabilesMesNoNumerico()
{
    test::SuiteServicios::sentencias();
    // A month that is empty, a word, or an SQL fragment throws before any statement is sent.
    for (const char *mes : {"", "marzo", "1 or 1=1"})
        QVERIFY_THROWS_EXCEPTION(Error, DiasHabilesMes(QString::fromLatin1(mes)));
    QVERIFY(test::SuiteServicios::sentencias().isEmpty());
}

void TstFechas::fechaServidor()
{
    // The date is read before and after the call, so the test still passes if it crosses midnight.
    const QString antes = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString fecha = FechaServidor();
    const QString despues = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QVERIFY2(fecha == antes || fecha == despues, qPrintable(fecha));
    // Exactly one statement is sent. Style 103 of convert yields dd/mm/yyyy, matching the local
    // format compared above.
    QCOMPARE(test::SuiteServicios::sentencias(),
             QStringList{QStringLiteral("select convert(varchar(10),getdate(),103) fecha")});
}

QTEST_MAIN(TstFechas)
#include "tst_fechas.moc"
