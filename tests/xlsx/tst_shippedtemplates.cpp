// Every template shipped in templates/, read back with openpyxl: a cell that
// receives a year, a document number or a code shows its digits only, never
// with a thousands separator ("2026", not "2,026"; receipt "2516", not
// "2,516"), whatever the report.

#include "testutil/testutil.h"
#include "xlsx/xlsxtestutil.h"

#include <QDir>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

namespace {

QString templatesDir()
{
    return QDir(rbi::test::sourceDir()).absoluteFilePath(QStringLiteral("../templates"));
}

// Whether a field (data set column or named value) holds an identifier: a
// code, a number that names a document, a year, month or day number. Words
// of the name are separated by "_": "cxc_codigo_referencia", "ano", "mes",
// "cta_numero"; "diasmes" (a count of days) and "fac_cantidad" are amounts.
bool isIdentifier(const QString &field)
{
    static const QStringList words{QStringLiteral("codigo"), QStringLiteral("numero"), QStringLiteral("ano"),
                                   QStringLiteral("anio"),   QStringLiteral("year"),   QStringLiteral("mes"),
                                   QStringLiteral("dia"),    QStringLiteral("tipo"),   QStringLiteral("ncf"),
                                   QStringLiteral("id")};
    const QString name = field.section(QLatin1Char('.'), -1).toLower();
    for (const QString &word : name.split(QLatin1Char('_'), Qt::SkipEmptyParts))
        if (words.contains(word))
            return true;
    return false;
}

} // namespace

class TestShippedTemplates : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Python); }
    void isIdentifierRule_data();
    void isIdentifierRule();
    void identifiersHaveNoThousandsSeparator();
};

void TestShippedTemplates::isIdentifierRule_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("identifier");
    QTest::newRow("year") << "qryreporte.ano" << true;
    QTest::newRow("receipt") << "qryreporte.cxc_codigo" << true;
    QTest::newRow("reference") << "qryreporte.cxc_codigo_referencia" << true;
    QTest::newRow("named year") << "ANO" << true;
    QTest::newRow("account number") << "qry.cta_numero" << true;
    QTest::newRow("days of month") << "diasmes" << false;
    QTest::newRow("quantity") << "qryReporte.dti_cantidad" << false;
    QTest::newRow("amount") << "qryreporte.monto" << false;
}

void TestShippedTemplates::isIdentifierRule()
{
    QFETCH(QString, field);
    QFETCH(bool, identifier);
    QCOMPARE(isIdentifier(field), identifier);
}

void TestShippedTemplates::identifiersHaveNoThousandsSeparator()
{
    const QStringList files = QDir(templatesDir()).entryList({QStringLiteral("t_*.xlsx")}, QDir::Files, QDir::Name);
    QVERIFY2(files.size() >= 50, qPrintable(templatesDir()));

    static const QRegularExpression wholeField(QStringLiteral(R"(^\$\{([^}]+)\}$)"));
    QStringList wrong;
    QStringList checked;
    for (const QString &file : files) {
        const QJsonObject book = rbi::test::readWorkbook(QDir(templatesDir()).absoluteFilePath(file));
        QVERIFY2(!book.isEmpty(), qPrintable(file));
        const QJsonObject sheets = book[QStringLiteral("sheets")].toObject();
        for (auto sheet = sheets.begin(); sheet != sheets.end(); ++sheet) {
            const QJsonObject cells = sheet.value()[QStringLiteral("cells")].toObject();
            for (auto cell = cells.begin(); cell != cells.end(); ++cell) {
                const QJsonObject c = cell.value().toObject();
                // A field inside a text is inserted as text, digits only; a
                // cell that is one field keeps the value's type and shows it
                // through the cell's number format.
                const auto match = wholeField.match(c[QStringLiteral("value")].toString().trimmed());
                if (!match.hasMatch() || !isIdentifier(match.captured(1)))
                    continue;
                const QString where = file + QLatin1Char(' ') + sheet.key() + QLatin1Char('!') + cell.key()
                    + QLatin1Char(' ') + match.captured(1);
                checked << where;
                const QString format = c[QStringLiteral("format")].toString();
                if (format.contains(QLatin1Char(',')))
                    wrong << where + QStringLiteral(" \"") + format + QLatin1Char('"');
            }
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    // The income receipts' year and receipt number are among the cells checked.
    QVERIFY(checked.contains(QStringLiteral("t_recibos_ingresos.xlsx Recibos!F6 qryreporte.ano")));
    QVERIFY(checked.contains(QStringLiteral("t_recibos_ingresos.xlsx Recibos!C6 qryreporte.cxc_codigo")));
}

QTEST_MAIN(TestShippedTemplates)
#include "tst_shippedtemplates.moc"
