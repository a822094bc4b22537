// The filter lines of the report statements (report::Where): every typed
// value quoted the same way, blank values adding nothing, bare numbers
// checked before they are spliced, one block written with and without its
// alias.

#include "testutil/testutil.h"

#include "common/report/codefield.h"
#include "common/report/locationmemo.h"
#include "common/report/where.h"
#include "data/error.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <QtTest>

using rbi::report::Where;

// Tests report::Where, which collects filter lines from chained calls and writes them with or
// without an alias. Most data rows build a Where inline and compare its lines() with an expected
// list. The other slots check one block written under two aliases, the CodeField overload and the
// refusal of non-integer numbers with its move of focus. They also check that a long code list
// becomes one in-list that runs against a SQLite database, and the LocationMemo limit on distinct
// codes. Values are kept as typed with their quotes doubled, and blank values add no line.
class TestWhere : public QObject {
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void oneBlockTwoAliases();
    void codeFieldSplicedAsTyped();
    void numbers_data();
    void numbers();
    void longCodeListsRun();
    void locationMemoLimit();
};

void TestWhere::lines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");

    // Each row builds its lines in the data function, so the test slot only compares two lists.
    QTest::newRow("equals, aliased")
        << Where(QStringLiteral("cxc.")).equals(QStringLiteral("cia_codigo"), QStringLiteral("01")).lines()
        << QStringList{"and cxc.cia_codigo = '01'"};
    // Where::Spaced puts a space before "and"; no alias leaves the column bare.
    QTest::newRow("equals, no alias, spaced lead")
        << Where().equals(QStringLiteral("clt_codigo"), QStringLiteral("C1"), Where::Spaced).lines()
        << QStringList{" and clt_codigo = 'C1'"};
    QTest::newRow("quote doubled") << Where().equals(QStringLiteral("clt_codigo"), QStringLiteral("O'Neil")).lines()
                                   << QStringList{"and clt_codigo = 'O''Neil'"};
    // A value holding quotes and an or-condition stays one literal with each quote doubled, so the
    // condition is only text in the comparison.
    QTest::newRow("injection attempt stays one literal")
        << Where().equals(QStringLiteral("cia_codigo"), QStringLiteral("01' or '1'='1")).lines()
        << QStringList{"and cia_codigo = '01'' or ''1''=''1'"};
    // equals keeps the surrounding blanks. Only a value made entirely of blanks is dropped, unlike
    // in, which trims its codes.
    QTest::newRow("value kept as typed, blanks included")
        << Where().equals(QStringLiteral("cia_codigo"), QStringLiteral(" 01 ")).lines()
        << QStringList{"and cia_codigo = ' 01 '"};
    // Every kind of call skips empty or blank input. An empty orLines or raw adds nothing, not
    // even empty parentheses.
    QTest::newRow("empty and blank values: no line")
        << Where()
               .equals(QStringLiteral("a"), QString())
               .equals(QStringLiteral("b"), QStringLiteral("   "))
               .like(QStringLiteral("c"), QStringLiteral("\t"))
               .orList(QStringLiteral("d"), {QStringLiteral(""), QStringLiteral(" ")})
               .orLines(QStringLiteral("e"), {})
               .in(QStringLiteral("f"), {QStringLiteral("  ")})
               .raw(QString())
               .lines()
        << QStringList{};
    // like leaves % and _ untouched as wildcards and doubles only the quote.
    QTest::newRow("like keeps the wildcards, doubles the quote")
        << Where(QStringLiteral("dco.")).like(QStringLiteral("cat_codigo"), QStringLiteral("1%'x_")).lines()
        << QStringList{"and dco.cat_codigo like '1%''x_'"};
    // The blank " " code is skipped, while "O'B " keeps its trailing blank and has its quote
    // doubled.
    QTest::newRow("or list on one line, blank codes skipped, codes as given")
        << Where(QStringLiteral("dco."))
               .orList(QStringLiteral("loc_codigo"),
                       {QStringLiteral("01"), QStringLiteral(" "), QStringLiteral("O'B ")})
               .lines()
        << QStringList{"and (dco.loc_codigo = '01' or dco.loc_codigo = 'O''B ')"};
    QTest::newRow("or list over several lines")
        << Where(QStringLiteral("cxc."))
               .orLines(QStringLiteral("loc_codigo"), {QStringLiteral(""), QStringLiteral("01"), QStringLiteral("03")})
               .lines()
        << QStringList{"and (", "cxc.loc_codigo = '01'", "or cxc.loc_codigo = '03'", ")"};
    // A repeated code is dropped after its first occurrence, and the first-seen order is kept.
    QTest::newRow("a code typed twice is written once")
        << Where(QStringLiteral("cxc."))
               .orLines(QStringLiteral("loc_codigo"),
                        {QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("01")})
               .lines()
        << QStringList{"and (", "cxc.loc_codigo = '01'", "or cxc.loc_codigo = '03'", ")"};
    QTest::newRow("in-list of trimmed codes")
        << Where(QStringLiteral("fac."))
               .in(QStringLiteral("loc_codigo"), {QStringLiteral(" 01 "), QStringLiteral(""), QStringLiteral("0'2")})
               .lines()
        << QStringList{"and fac.loc_codigo in ('01','0''2')"};
    // raw lines are written as given, in call order among the other conditions, and the alias is
    // not added to them.
    QTest::newRow("raw lines as given, without the alias, in order")
        << Where(QStringLiteral("cxc."))
               .raw(QStringLiteral("where cxc.cxc_fecha <= :cxc_fecha"))
               .equals(QStringLiteral("cia_codigo"), QStringLiteral("01"))
               .raw({QStringLiteral("   and cxc_estado <> 'R'"), QStringLiteral(" and x = 1")})
               .equals(QStringLiteral("mon_codigo"), QStringLiteral("USD"), Where::Spaced)
               .lines()
        << QStringList{"where cxc.cxc_fecha <= :cxc_fecha", "and cxc.cia_codigo = '01'", "   and cxc_estado <> 'R'",
                       " and x = 1", " and cxc.mon_codigo = 'USD'"};
}

void TestWhere::lines()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    QCOMPARE(lines, expected);
}

// lines(alias) writes every condition with the alias passed in, so one chain serves two
// statements. The raw line is the same in both.
void TestWhere::oneBlockTwoAliases()
{
    Where where;
    where.equals(QStringLiteral("cia_codigo"), QStringLiteral("01"))
        .orList(QStringLiteral("loc_codigo"), {QStringLiteral("01"), QStringLiteral("02")})
        .like(QStringLiteral("cat_codigo"), QStringLiteral("11%"))
        .raw(QStringLiteral("and fecha between :d and :h"));
    QCOMPARE(where.lines(QStringLiteral("dco.")),
             (QStringList{"and dco.cia_codigo = '01'", "and (dco.loc_codigo = '01' or dco.loc_codigo = '02')",
                          "and dco.cat_codigo like '11%'", "and fecha between :d and :h"}));
    QCOMPARE(where.lines(),
             (QStringList{"and cia_codigo = '01'", "and (loc_codigo = '01' or loc_codigo = '02')",
                          "and cat_codigo like '11%'", "and fecha between :d and :h"}));
    // The constructor's alias is only the default.
    Where aliased(QStringLiteral("fac."));
    aliased.equals(QStringLiteral("cia_codigo"), QStringLiteral("01"));
    QCOMPARE(aliased.lines(), QStringList{"and fac.cia_codigo = '01'"});
    // An explicit empty QString is not the same as no argument: it writes the columns bare even
    // though the constructor gave fac.
    QCOMPARE(aliased.lines(QString()), QStringList{"and cia_codigo = '01'"});
}

// The CodeField overload reads the edit's text as typed, trailing blank included, and adds nothing
// when the edit holds only blanks.
void TestWhere::codeFieldSplicedAsTyped()
{
    QWidget window;
    rbi::report::CodeField field(&window, QStringLiteral("clt_codigo"), QStringLiteral("editcliente"),
                                 [](const QString &) { return QString(); });
    field.edit()->setText(QStringLiteral("C'1 "));
    QCOMPARE(Where(QStringLiteral("cxc.")).equals(QStringLiteral("clt_codigo"), field).lines(),
             QStringList{"and cxc.clt_codigo = 'C''1 '"});
    field.edit()->setText(QStringLiteral("  "));
    QVERIFY(Where().equals(QStringLiteral("clt_codigo"), field).lines().isEmpty());
}

// refusal holds the exact message expected from rbi::Error. It is the field's label and the typed
// text, joined into one sentence. An empty refusal with an empty expected list is the blank field,
// which adds no line and raises nothing.
void TestWhere::numbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected"); // empty with a refusal: refused
    QTest::addColumn<QString>("refusal");

    // Surrounding blanks are trimmed before the check. The accepted number is written without
    // quotes after the comparison operator, so " 12 " gives ">= 12".
    QTest::newRow("whole number, trimmed") << " 12 " << QStringList{" and cc.cxc_codigo >= 12"} << "";
    QTest::newRow("negative") << "-3" << QStringList{" and cc.cxc_codigo >= -3"} << "";
    QTest::newRow("blank: no line") << "  " << QStringList{} << "";
    QTest::newRow("decimal refused") << "1.5" << QStringList{} << "El número inicial debe ser un número entero: 1.5";
    QTest::newRow("letters refused") << "12a" << QStringList{} << "El número inicial debe ser un número entero: 12a";
    QTest::newRow("injection refused") << "1 or 1=1" << QStringList{}
                                       << "El número inicial debe ser un número entero: 1 or 1=1";
    QTest::newRow("quote refused") << "1'" << QStringList{} << "El número inicial debe ser un número entero: 1'";
}

void TestWhere::numbers()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    QFETCH(QString, refusal);

    // The window is shown and the focus is placed on the other edit, so that the refusal's move of
    // focus to field can be observed.
    QWidget window;
    auto *other = new QLineEdit(&window);
    auto *field = new QLineEdit(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    other->setFocus();
    field->setText(typed);

    Where where(QStringLiteral("cc."));
    try {
        where.number(QStringLiteral("cxc_codigo"), QStringLiteral(">="), field, QStringLiteral("número inicial"),
                     Where::Spaced);
        QVERIFY2(refusal.isEmpty(), "refused value accepted");
        QCOMPARE(where.lines(), expected);
        // wholeNumber returns the trimmed text for an accepted number and an empty string for a
        // blank field.
        QCOMPARE(Where::wholeNumber(field, QStringLiteral("número inicial")),
                 expected.isEmpty() ? QString() : typed.trimmed());
    } catch (const rbi::Error &e) {
        QCOMPARE(e.message(), refusal);
        // The field that holds the refused text takes the focus; no line was added.
        QTRY_COMPARE(QApplication::focusWidget(), field);
        // A refused number leaves the Where without the condition, and it holds no other line.
        QVERIFY(where.lines().isEmpty());
    }
}

// A pasted list of a thousand locations (the engines nest an or-chain one
// level per term: SQLite refused it with "Expression tree is too large")
// runs as one in-list; short lists keep their or-lines.
void TestWhere::longCodeListsRun()
{
    // The 1,500 codes run through L0000 to L1199 and then repeat 300 of them. With O'B that makes
    // 1,201 distinct codes.
    QStringList codes;
    for (int i = 0; i < 1500; ++i)
        codes << QStringLiteral("L%1").arg(i % 1200, 4, 10, QLatin1Char('0'));
    codes << QStringLiteral("O'B");
    const QStringList memo = Where(QStringLiteral("cxc.")).orLines(QStringLiteral("loc_codigo"), codes).lines();
    // The long list becomes three lines: the opening parenthesis, one in-list, and the closing
    // parenthesis.
    QCOMPARE(memo.size(), 3);
    QCOMPARE(memo.first(), QStringLiteral("and ("));
    QVERIFY(memo.at(1).startsWith(QStringLiteral("cxc.loc_codigo in ('L0000','L0001',")));
    QVERIFY(memo.at(1).endsWith(QStringLiteral(",'L1199','O''B')")));
    // No code contains a comma, so counting the commas counts the separators.
    QCOMPARE(memo.at(1).count(QLatin1Char(',')), 1200); // 1,201 distinct codes
    // orList makes the same switch but keeps everything on one line, with the in-list inside its
    // parentheses.
    const QStringList list = Where(QStringLiteral("cxc.")).orList(QStringLiteral("loc_codigo"), codes).lines();
    QCOMPARE(list.size(), 1);
    QVERIFY(list.first().startsWith(QStringLiteral("and (cxc.loc_codigo in ('L0000',")));

    rbi::test::TempBase base;
    const QString db = base.path(QStringLiteral("l.db"));
    QStringList create{QStringLiteral("create table cxc (loc_codigo text, monto int)")};
    // Inserts 186 rows, L0000 to L1295 in steps of seven. The rows at L1200 and above match no
    // listed code, so the count also shows that the in-list excludes them.
    for (int i = 0; i < 1300; i += 7)
        create << QStringLiteral("insert into cxc values ('L%1', 1)").arg(i, 4, 10, QLatin1Char('0'));
    rbi::test::createDatabase(db, create);
    rbi::data::Connection connection(QStringLiteral("vizEziraruvav"));
    rbi::test::openSqlite(connection, db);
    // Both the three-line form and the one-line form must run in SQLite and count the same rows.
    for (const QStringList &filter : {memo, list}) {
        rbi::data::DataSet q(QStringLiteral("qry"), &connection);
        // "where 1 = 1" gives the filter's leading "and" a condition to follow.
        q.setSql(QStringList{QStringLiteral("select count(*) from cxc"), QStringLiteral("where 1 = 1")} + filter);
        q.open();
        QCOMPARE(q.value(0).toInt(), 172); // L0000 ... L1197 step 7: the ones below 1200
    }
}

// The label set as buddy gives the field its name in the refusal, with the ampersand dropped.
// kMostCodes distinct codes, each typed twice, pass check because a duplicate counts once.
void TestWhere::locationMemoLimit()
{
    QWidget window;
    auto *label = new QLabel(QStringLiteral("&Localidad"), &window);
    auto *memo = new rbi::report::LocationMemo(&window);
    label->setBuddy(memo);
    QStringList lines;
    for (int i = 0; i < rbi::report::LocationMemo::kMostCodes; ++i)
        lines << QStringLiteral("%1").arg(i) << QStringLiteral("%1").arg(i); // each twice
    memo->setPlainText(lines.join(u'\n'));
    memo->check(); // as many distinct codes as it takes
    // Appending X adds one distinct code over the limit, so check must throw rbi::Refusal. The
    // message gives the count and the limit in locale format.
    memo->setPlainText(memo->toPlainText() + QStringLiteral("\nX"));
    try {
        memo->check();
        QFAIL("not refused");
    } catch (const rbi::Refusal &e) {
        QCOMPARE(e.message(),
                 QStringLiteral("El campo \"Localidad\" tiene %1 códigos distintos y un reporte "
                                "admite a lo sumo %2: déjelo vacío para todas las localidades o "
                                "escriba menos códigos.")
                     .arg(QLocale().toString(2001), QLocale().toString(2000)));
    }
}

// Needs a full application object, because these tests create widgets and show a window.
QTEST_MAIN(TestWhere)
#include "tst_where.moc"
