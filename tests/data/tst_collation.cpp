// Text compares and sorts on the embedded database as on the suite's server:
// case-insensitive, accent-sensitive, Spanish order, trailing blanks ignored
// in equality.

#include "data/dataset.h"
#include "data/spanishcollation.h"
#include "testutil/testutil.h"

#include <QtTest>

using namespace rbi;
using namespace rbi::data;

// Test class on one SQLite file built once in initTestCase: the SQL slots read it through column()
// on the shared connection, while compareFunction and orderingTable call compareSpanish directly
// on UTF-8 bytes, so the engine's ordering and the function's are held to the same expectations.
class TestCollation : public QObject {
    Q_OBJECT

    test::TempBase m_base;
    // Declared after m_base, so it is destroyed first and the connection is gone before the
    // temporary directory is removed; it is opened only in initTestCase, which QtTest runs before
    // every other slot.
    Connection m_conn{QStringLiteral("vizEziraruvav")};

    // Runs sql on the shared connection and returns the first column of each row as text, in the
    // order the query yields them; an empty result gives an empty list because eof() is already
    // true right after open.
    QStringList column(const QString &sql)
    {
        DataSet ds(QStringLiteral("qry"), &m_conn);
        ds.setSql({sql});
        ds.open();
        QStringList values;
        for (; !ds.eof(); ds.next())
            values << ds.value(0).toString();
        return values;
    }

private slots:
    void initTestCase()
    {
        const QString db = m_base.path(QStringLiteral("suite.db"));
        // Every text column is declared collate nocase; the clientes rows pair names that differ
        // only in case (ANGEL, angel), in trailing blanks ('angel  '), in accents (Jose, José) or
        // in ñ and ú (Nunez, Nuñez, Núñez), which the expectations below rely on.
        test::createDatabase(
            db,
            {
                "create table monedas (mon_codigo text collate nocase, mon_descripcion text collate nocase)",
                "insert into monedas values ('USD', 'Dólar'), ('DOP', 'Peso'), ('EUR', 'Euro')",
                "create table companias (cia_codigo text collate nocase, cia_descripcion text collate nocase)",
                "insert into companias values ('01', 'Uno'), ('02', 'Dos')",
                "create table clientes (clt_nombre text collate nocase)",
                // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one statement written over two lines
                "insert into clientes values ('Daniel'), ('carlos'), ('Ángel'), ('Bruno'), ('Nuñez'), ('Nunez'), "
                "('Núñez'), ('Oscar'), ('José'), ('Jose'), ('ANGEL'), ('angel  ')",
            });
        test::openSqlite(m_conn, db);
    }

    void equalityIgnoresCaseAndTrailingBlanks_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("expected");
        // Each expected list is the exact result, in order. In the group-by row 'ANGEL' and 'angel
        // ' fall into one group, since case and trailing blanks do not count, while 'Ángel' stays
        // apart by its accent, so the count is 2.
        QTest::newRow("lower-case currency")
            << "select mon_codigo from monedas where mon_codigo = 'usd'" << QStringList{"USD"};
        QTest::newRow("code with a trailing blank")
            << "select cia_codigo from companias where cia_codigo = '01 '" << QStringList{"01"};
        QTest::newRow("accents still count")
            << "select clt_nombre from clientes where clt_nombre = 'jose'" << QStringList{"Jose"};
        QTest::newRow("in list") << "select mon_codigo from monedas where mon_codigo in ('dop','eur') order by 1"
                                 << QStringList{"DOP", "EUR"};
        QTest::newRow("group by folds case")
            << "select count(*) from clientes group by clt_nombre having clt_nombre = 'angel'" << QStringList{"2"};
    }
    void equalityIgnoresCaseAndTrailingBlanks()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, expected);
        QCOMPARE(column(sql), expected);
    }

    void namesSortInSpanishOrder()
    {
        // The not-in list also drops 'angel  ', which equals 'ANGEL', so eight names remain and
        // none ties with another, leaving the order fully fixed: Ángel sorts with A, lower-case
        // carlos falls between Bruno and Daniel, and ñ and then the accent each place a Nunez
        // variant after the plainer one.
        const QStringList names = column(QStringLiteral(
            "select clt_nombre from clientes where clt_nombre not in ('ANGEL','Jose','José') order by clt_nombre"));
        QCOMPARE(names, (QStringList{"Ángel", "Bruno", "carlos", "Daniel", "Nunez", "Nuñez", "Núñez", "Oscar"}));
    }

    void compareFunction_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("case") << "abc"
                              << "ABC" << 0;
        QTest::newRow("trailing blanks") << "ab  "
                                         << "ab" << 0;
        QTest::newRow("leading blanks count") << " ab"
                                              << "ab" << -1;
        QTest::newRow("accent sorts with its letter") << "Ángel"
                                                      << "Bruno" << -1;
        QTest::newRow("accent is not equal") << "José"
                                             << "Jose" << 1;
        // Ñ is a letter of its own after N, so 'Ñame' sorts after 'Nube' although a precedes u.
        QTest::newRow("ñ after n") << "Ñame"
                                   << "Nube" << 1;
        QTest::newRow("ñ before o") << "ñ"
                                    << "o" << -1;
        QTest::newRow("prefix first") << "Ana"
                                      << "Ana María" << -1;
        QTest::newRow("accent after a shared prefix") << "Ferretería El Sol"
                                                      << "Ferreteria El Sol" << 1;
        // Base letters decide first, so 'Ferretería A' sorts before 'Ferreteria B' although í
        // sorts after i; an accent only breaks a tie of the base text, as in the row before.
        QTest::newRow("accent does not outweigh a later letter") << "Ferretería A"
                                                                 << "Ferreteria B" << -1;
        QTest::newRow("upper-case accent") << "ÁNGEL"
                                           << "ángel" << 0;
        QTest::newRow("diaeresis with its letter") << "Güiro"
                                                   << "Guzmán" << -1;
    }
    void compareFunction()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const QByteArray left = a.toUtf8();
        const QByteArray right = b.toUtf8();
        // Lengths are passed explicitly and taken from the byte arrays, not from the character
        // count: 'José' is five UTF-8 bytes, and the bytes need no terminating zero.
        const int result = compareSpanish(left.constData(), std::size_t(left.size()), right.constData(),
                                          std::size_t(right.size()));
        // Only the sign is compared: a result of 37 gives (1) - (0) = 1.
        QCOMPARE((result > 0) - (result < 0), sign);
        // Swapping the arguments must flip the sign, and pairs that compare equal must give 0 both
        // ways.
        const int reverse = compareSpanish(right.constData(), std::size_t(right.size()), left.constData(),
                                           std::size_t(left.size()));
        QCOMPARE((reverse > 0) - (reverse < 0), -sign);
    }

    // Groups of texts in ascending order; texts of one group are equal.
    // Every pair across the whole table is compared both ways: long shared
    // prefixes (compared eight bytes at a time), case inside and outside
    // them, accents before and after a later difference, ñ, digits, blanks,
    // the empty text.
    void orderingTable()
    {
        // The index of a group is its rank: "" equals "   " since trailing blanks do not count, "
        // a" follows them because a leading blank does, and digits compare character by character,
        // so "01" < "1" < "10" < "2".
        const QVector<QStringList> groups = {
            {"", "   "},
            {" a"},
            {"0"},
            {"01", "01 "},
            {"1"},
            {"10"},
            {"2"},
            {"a", "A", "a "},
            {"á", "Á"},
            // A control character sorts below a blank, but a trailing blank
            // does not count at all.
            {"a\x01"},
            {"a!", "A!  "},
            {"abcdefgh1", "abcdefgh1   "},
            {"abcdefgh2", "ABCDEFGH2"},
            {"abcdefghij", "ABCDEFGHIJ", "abcdEFGHij  "},
            {"angel", "ANGEL"},
            {"Ángel", "ángel", "ÁNGEL"},
            {"Bruno"},
            {"carlos"},
            {"Daniel"},
            {"Ferreteria El Sol Numero Uno"},
            {"Ferretería El Sol Numero Uno", "FERRETERÍA EL SOL NUMERO UNO"},
            {"Ferreteria El Sol Numero Unz"},
            {"Nunez"},
            {"Nuñez", "NUÑEZ"},
            {"Núñez"},
            {"Nzz"},
            {"Ñame", "ñame"},
            {"o"},
            {"Oscar"},
            {"Sucursal Higüey"},
            {"Sucursal Higuez"},
            {"Sucursal Villa Mella"},
            {"Sucursal Villa Mellá"},
            {"Sucursal Villa Mellas"},
            {"zz"},
        };
        // Every text meets every text, its own group included, so equality within a group and the
        // symmetry of each result are checked along with the order.
        for (int i = 0; i < groups.size(); ++i) {
            for (int j = 0; j < groups.size(); ++j) {
                for (const QString &a : groups[i]) {
                    for (const QString &b : groups[j]) {
                        const QByteArray left = a.toUtf8();
                        const QByteArray right = b.toUtf8();
                        const int result = compareSpanish(left.constData(), std::size_t(left.size()), right.constData(),
                                                          std::size_t(right.size()));
                        const int sign = (result > 0) - (result < 0);
                        // Expected sign from the ranks: a text of group 3 ("01") against one of
                        // group 1 (" a") gives (1) - (0) = 1.
                        const int expected = (i > j) - (i < j);
                        if (sign != expected)
                            QFAIL(qPrintable(QStringLiteral("'%1' against '%2': %3, expected %4")
                                                 .arg(a, b)
                                                 .arg(sign)
                                                 .arg(expected)));
                    }
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestCollation)
#include "tst_collation.moc"
