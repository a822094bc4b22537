// The report statements composed from parameter structs, without any window:
// for every shape and a table of parameters (typed values with quotes
// included), the named parameters a statement uses are exactly those it is
// given, every typed value stays inside its quotes, and the lines that set
// one shape apart from another are there. Whole statements of the windows
// are compared, through their widgets, in the windows' own tests.

#include "reports/ledger/employeetransactionssql.h"
#include "reports/ledger/ledgerdetailsql.h"
#include "reports/sales/billingmovementssql.h"
#include "reports/sales/operationalsummarysql.h"
#include "reports/sales/salesvsforecastsql.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace rbi::report;

namespace {

using Bindings = QList<QPair<QString, QVariant>>;

// Checks the report statement builders for ledger detail, operational summary, billing movements,
// employee transactions, lookup filters and forecast budget columns, all without opening a window.
// Each data function builds parameter structs, most of them filled with kHostile, and lists the
// lines a statement must or must not hold. The matching test function builds the statement lines
// and checks them. Three helpers carry the checks that every test shares. namesUsed collects the
// named parameters written outside literals, and namesBound collects the names a bindings list
// supplies. The two sets must be equal, so a statement can neither leave a bound name unused nor
// use one that nothing binds. quotesBalanced requires an even number of quotes on every line.
QSet<QString> namesUsed(const QStringList &lines)
{
    // Outside string literals only: a typed ":x" inside quotes is a value.
    QSet<QString> names;
    // Compiled once for all calls. A name must start with a letter or underscore after the colon,
    // so something like ":1" written outside a literal is not taken for a name.
    static const QRegularExpression name(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    for (const QString &line : lines) {
        // code keeps only the characters outside literals. Each quote flips inLiteral and is
        // itself dropped. A doubled quote flips the state twice: in 'O''B' the state goes in, out,
        // in, out, and no character of the value reaches code.
        QString code;
        bool inLiteral = false;
        for (const QChar c : line) {
            if (c == QLatin1Char('\''))
                inLiteral = !inLiteral;
            else if (!inLiteral)
                code += c;
        }
        // inLiteral starts false again on every line, so this helper assumes no literal spans two
        // lines; quotesBalanced checks that separately.
        for (auto it = name.globalMatch(code); it.hasNext();)
            names.insert(it.next().captured(1));
    }
    return names;
}

// Only the first member of each pair matters. A name bound twice counts once, just as a name used
// twice counts once in namesUsed.
QSet<QString> namesBound(const Bindings &bindings)
{
    QSet<QString> names;
    for (const auto &b : bindings)
        names.insert(b.first);
    return names;
}

// Every line closes the literals it opens (a doubled quote is one quote
// inside a literal), so no typed value can end a literal early.
bool quotesBalanced(const QStringList &lines)
{
    // Checking the parity is enough for doubled quotes, because each one adds two. For example,
    // 'O''B' holds four quotes.
    for (const QString &line : lines)
        if (line.count(QLatin1Char('\'')) % 2 != 0)
            return false;
    return true;
}

// A value that holds a quote, a statement separator and a comment marker. kHostileQuoted is the
// form it must take once written: its quote doubled and the whole value wrapped in quotes.
const QString kHostile = QStringLiteral("O'B; drop table x --");
const QString kHostileQuoted = QStringLiteral("'O''B; drop table x --'");

} // namespace

// Lets QTest::addColumn and QFETCH carry these parameter structs as column values.
Q_DECLARE_METATYPE(rbi::report::LedgerDetailParameters)
Q_DECLARE_METATYPE(rbi::report::OperationalSummaryParameters)
Q_DECLARE_METATYPE(rbi::report::BillingMovementsParameters)
Q_DECLARE_METATYPE(rbi::report::EmployeeTransactionsParameters)

class TestReportStatements : public QObject {
    Q_OBJECT
private slots:
    void ledgerDetail_data();
    void ledgerDetail();
    void ledgerClass_data();
    void ledgerClass();
    void operationalSummary_data();
    void operationalSummary();
    void billingMovements_data();
    void billingMovements();
    void employeeTransactions_data();
    void employeeTransactions();
    void lookupFilter_data();
    void lookupFilter();
    void forecastBudgetColumns();
};

// Builds eight rows, one for each of the four shapes with and without the location group window,
// with every filter set to kHostile. A ninth row has no filters at all.
void TestReportStatements::ledgerDetail_data()
{
    QTest::addColumn<LedgerDetailParameters>("p");
    QTest::addColumn<QStringList>("present"); // lines the statement holds
    QTest::addColumn<QStringList>("absent"); // lines it must not hold

    using S = LedgerDetailShape;
    const QList<S> shapes{S::Movements, S::ByDate, S::MonthlyByCompany, S::MonthlyByDivision};
    for (const bool groupWindow : {false, true}) {
        for (const S shape : shapes) {
            // The monthly shapes write their columns without the dco. alias, so every expected
            // line is built with the prefix a, which is empty for those shapes.
            const bool monthly = shape == S::MonthlyByCompany || shape == S::MonthlyByDivision;
            const QString a = monthly ? QString() : QStringLiteral("dco.");
            LedgerDetailParameters p;
            p.shape = shape;
            p.locationGroupWindow = groupWindow;
            p.company = kHostile;
            p.locationGroup = kHostile;
            p.locations = {QStringLiteral("01"), kHostile};
            // The trailing % stays a wildcard inside the literal, so the expected like line ends
            // in --%' after the doubled quote.
            p.accountPattern = kHostile + QLatin1Char('%');
            p.documentType = kHostile;
            // Class item 8 must give "cat_clase in (4,5,6)" among the present lines; ledgerClass
            // checks the rest of the item-to-condition mapping.
            p.accountClass = 8;
            QStringList present{QStringLiteral("and ") + a + QStringLiteral("cia_codigo = ") + kHostileQuoted,
                                QStringLiteral("and (") + a + QStringLiteral("loc_codigo = '01' or ") + a
                                    + QStringLiteral("loc_codigo = ") + kHostileQuoted + QLatin1Char(')'),
                                QStringLiteral("and ") + a + QStringLiteral("cat_codigo like 'O''B; drop table x --%'"),
                                QStringLiteral("and ") + a + QStringLiteral("tdo_codigo = ") + kHostileQuoted,
                                QStringLiteral("and ") + a + QStringLiteral("cat_clase in (4,5,6)")};
            QStringList absent;
            // The group condition must appear only when the group window is set, so the same line
            // goes to present or to absent depending on groupWindow.
            const QString group = QStringLiteral("and ") + a + QStringLiteral("glo_codigo = ") + kHostileQuoted;
            (groupWindow ? present : absent) << group;
            // Only the location group window's monthly shapes count every
            // location, and only its division shape posted movements alone.
            if (monthly)
                (groupWindow ? present : absent) << QStringLiteral("where 1=1");
            // The other window's monthly shapes open with a condition on the locations' statistics
            // flag instead of "where 1=1".
            if (monthly && !groupWindow)
                present << QStringLiteral("where loc_indicador_estadisticas = 'S'");
            (groupWindow && shape == S::MonthlyByDivision ? present : absent) << QStringLiteral("and trs_estado = 'A'");
            // Row names use the shape's integer value, which keeps all eight rows distinct.
            QTest::addRow("%s shape %d", groupWindow ? "group window" : "window", int(shape)) << p << present << absent;
        }
    }
    // Nothing typed: no filter line at all, not even an empty condition.
    LedgerDetailParameters empty;
    // With default parameters, only the "where 1=1" opening is required. The absent lines catch a
    // condition written with an empty value and an empty parenthesised group.
    QTest::newRow("no filters") << empty << QStringList{QStringLiteral("where 1=1")}
                                << QStringList{QStringLiteral("and dco.cia_codigo = ''"),
                                               QStringLiteral("and dco.cat_codigo like ''"), QStringLiteral("and ()")};
}

// The bindings take only the two dates, so every shape and both windows must use the same set of
// names.
void TestReportStatements::ledgerDetail()
{
    QFETCH(LedgerDetailParameters, p);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    const QStringList lines = ledgerDetailLines(p);
    QCOMPARE(namesUsed(lines), namesBound(ledgerDetailBindings(QDate(2026, 1, 1), QDate(2026, 1, 31))));
    QVERIFY2(quotesBalanced(lines), qPrintable(lines.join('\n')));
    // contains compares whole lines, so each expected string must equal one statement line
    // exactly, including its leading "and ". On failure, the missing line is printed above the
    // whole statement.
    for (const QString &line : present)
        QVERIFY2(lines.contains(line), qPrintable(line + QStringLiteral("\n---\n") + lines.join('\n')));
    for (const QString &line : absent)
        QVERIFY2(!lines.contains(line), qPrintable(line));
}

// Maps a class item index to the plain condition. Index 0, and also 9 and -1, give an empty
// string; 7 and 8 give in-lists over three classes each.
void TestReportStatements::ledgerClass_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("plain");
    QTest::newRow("Todas") << 0 << QString();
    QTest::newRow("Activos") << 1 << QStringLiteral("and cat_clase = 1");
    QTest::newRow("Gastos") << 6 << QStringLiteral("and cat_clase = 6");
    QTest::newRow("Reales") << 7 << QStringLiteral("and cat_clase in (1,2,3)");
    QTest::newRow("Nominales") << 8 << QStringLiteral("and cat_clase in (4,5,6)");
    QTest::newRow("out of range") << 9 << QString();
    QTest::newRow("none chosen") << -1 << QString();
}

void TestReportStatements::ledgerClass()
{
    QFETCH(int, item);
    QFETCH(QString, plain);
    QCOMPARE(ledgerClassCondition(item, false), plain);
    // With the second argument true, the expected text is the plain one with the column prefixed
    // by dco. An empty plain stays empty, so the rows without a condition check both forms.
    QCOMPARE(ledgerClassCondition(item, true),
             QString(plain).replace(QStringLiteral("cat_clase"), QStringLiteral("dco.cat_clase")));
}

// Three rows: nothing chosen, two locations, and one location together with a salesperson and
// kHostile as the company. located and bySalesperson state which restrictions must show.
void TestReportStatements::operationalSummary_data()
{
    QTest::addColumn<OperationalSummaryParameters>("p");
    QTest::addColumn<bool>("located"); // each statement restricted to the locations
    QTest::addColumn<bool>("bySalesperson"); // sales and returns restricted to the salesperson

    QTest::newRow("nothing chosen") << OperationalSummaryParameters{QStringLiteral("01"), {}, {}} << false << false;
    QTest::newRow("locations") << OperationalSummaryParameters{QStringLiteral("01"),
                                                               {QStringLiteral("01"), kHostile},
                                                               {}}
                               << true << false;
    QTest::newRow("salesperson, quoted company")
        << OperationalSummaryParameters{kHostile, {QStringLiteral("02")}, kHostile} << true << true;
}

void TestReportStatements::operationalSummary()
{
    QFETCH(OperationalSummaryParameters, p);
    QFETCH(bool, located);
    QFETCH(bool, bySalesperson);

    // Every statement binds the two date names. The returns by document kind also bind a third
    // name, so each statement is compared against its own list.
    const Bindings dates{{QStringLiteral("fechainicio"), QDate(2026, 3, 1)},
                         {QStringLiteral("fechafin"), QDate(2026, 3, 31)}};
    Bindings byKind = dates;
    byKind.append({QStringLiteral("tdo_afecta_cxc"), QStringLiteral("S")});

    // One statement under test: its lines, the alias on its location column, whether the
    // salesperson restricts it, and the names it must use.
    struct Statement {
        const char *name;
        QStringList lines;
        QString alias; // of the location column
        bool salesperson; // does the salesperson restrict it
        Bindings bindings;
    };
    // collected has an empty alias, so its location group is expected as "and (loc_codigo = '"
    // with no prefix.
    const QList<Statement> statements{
        {"sales", operationalSalesLines(p), QStringLiteral("fac."), true, dates},
        {"returns", operationalReturnsLines(p, false), QStringLiteral("dev."), true, dates},
        {"returns by kind", operationalReturnsLines(p, true), QStringLiteral("dev."), true, byKind},
        {"collected", operationalCollectedLines(p), QString(), false, dates},
        {"refunded initials", operationalRefundedInitialsLines(p), QStringLiteral("cxc."), false, dates},
    };
    for (const Statement &s : statements) {
        const QString text = s.lines.join('\n');
        QVERIFY2(namesUsed(s.lines) == namesBound(s.bindings), s.name);
        QVERIFY2(quotesBalanced(s.lines), qPrintable(text));
        // The company literal is rebuilt here by doubling the quotes in p.company, so the same
        // check holds for "01" and for kHostile.
        QVERIFY2(text.contains(QStringLiteral("cia_codigo = ") + QStringLiteral("'")
                               + QString(p.company).replace(QStringLiteral("'"), QStringLiteral("''"))
                               + QStringLiteral("'")),
                 s.name);
        // The comparison runs both ways: the location group must be present exactly when locations
        // were given, and absent otherwise.
        QVERIFY2(text.contains(QStringLiteral("and (") + s.alias + QStringLiteral("loc_codigo = '")) == located,
                 s.name);
        // Only sales and returns may carry the salesperson condition, and only in the row that
        // sets a salesperson. collected and refunded initials must never carry it.
        QVERIFY2(text.contains(QStringLiteral("ven_codigo = ")) == (bySalesperson && s.salesperson), s.name);
    }
}

// from and to are the dates passed to the bindings. A null QDate is given where fromGiven or
// toGiven is false, so the expected bindings leave that name out.
void TestReportStatements::billingMovements_data()
{
    QTest::addColumn<BillingMovementsParameters>("p");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");

    const QDate d1(2026, 1, 1);
    const QDate d2(2026, 1, 31);
    BillingMovementsParameters all;
    all.company = kHostile;
    all.locationGroupWindow = true;
    all.locationGroup = kHostile;
    // The first location is padded with blanks while the expected in-list holds '01', so the codes
    // must be trimmed before they are written.
    all.locations = {QStringLiteral(" 01 "), kHostile};
    all.documentType = kHostile;
    QTest::newRow("both dates, every filter") << all << d1 << d2;
    BillingMovementsParameters noFrom;
    noFrom.fromGiven = false;
    QTest::newRow("no lower end") << noFrom << QDate() << d2;
    BillingMovementsParameters noTo;
    noTo.toGiven = false;
    // This is the only row that orders by date; it checks the other form of the closing column
    // list.
    noTo.orderByDate = true;
    QTest::newRow("no upper end") << noTo << d1 << QDate();
    BillingMovementsParameters open;
    open.fromGiven = false;
    open.toGiven = false;
    QTest::newRow("open range") << open << QDate() << QDate();
}

void TestReportStatements::billingMovements()
{
    QFETCH(BillingMovementsParameters, p);
    QFETCH(QDate, from);
    QFETCH(QDate, to);

    const QStringList lines = billingMovementsLines(p);
    const QString text = lines.join('\n');
    // The statement names exactly the dates it is given: a date left out
    // leaves its condition out in both halves of the union.
    QCOMPARE(namesUsed(lines), namesBound(billingMovementsBindings(from, to)));
    QVERIFY2(quotesBalanced(lines), qPrintable(text));

    // Each filter restricts both halves of the union alike (the document
    // type the returns through the document they refer to).
    const int union_ = lines.indexOf(QStringLiteral("union"));
    // Requiring a value above zero also rejects -1, which indexOf returns when there is no union
    // line.
    QVERIFY(union_ > 0);
    const QString invoices = lines.mid(0, union_).join('\n');
    const QString returns = lines.mid(union_).join('\n');
    const auto both = [&](const QString &invoiceLine, const QString &returnLine) {
        return invoices.contains(invoiceLine) && returns.contains(returnLine);
    };
    // Each filter is checked only when it is set, so the rows with default filters check just the
    // names, the quotes and the ordering.
    if (!p.company.isEmpty())
        QVERIFY(both("and fac.cia_codigo = " + kHostileQuoted, "and cia_codigo = " + kHostileQuoted));
    if (!p.locationGroup.isEmpty())
        QVERIFY(both("and fac.glo_codigo = " + kHostileQuoted, "and glo_codigo = " + kHostileQuoted));
    if (!p.locations.isEmpty())
        QVERIFY(both("and fac.loc_codigo in ('01'," + kHostileQuoted + ")",
                     "and loc_codigo in ('01'," + kHostileQuoted + ")"));
    // The document type is matched with a leading space. In the returns half it restricts
    // tdo_codigo_referencia, the type of the document each return refers to.
    if (!p.documentType.isEmpty())
        QVERIFY(both(" and fac.tdo_codigo = " + kHostileQuoted, " and tdo_codigo_referencia = " + kHostileQuoted));
    // The last line holds only the order-by column list, and orderByDate decides which column
    // comes first.
    QCOMPARE(lines.last(),
             p.orderByDate ? QStringLiteral("fac_fecha,loc_codigo,tipo,tdo_codigo,fac_codigo,art_codigo")
                           : QStringLiteral("loc_descripcion,fac_fecha,tipo,tdo_codigo,fac_codigo,art_codigo"));
}

// The every-filter row expects one line per filter, with the two locations written as a
// parenthesised or-group over five lines.
void TestReportStatements::employeeTransactions_data()
{
    QTest::addColumn<EmployeeTransactionsParameters>("p");
    QTest::addColumn<QStringList>("filters"); // the lines after the dates, before "group by"

    QTest::newRow("nothing chosen") << EmployeeTransactionsParameters{} << QStringList{};
    QTest::newRow("every filter, quoted") << EmployeeTransactionsParameters{kHostile,
                                                                            {QStringLiteral("01"), kHostile},
                                                                            QStringLiteral("Q"),
                                                                            kHostile,
                                                                            QStringLiteral("T1")}
                                          << QStringList{"and cia_codigo = " + kHostileQuoted,
                                                         "and (",
                                                         "loc_codigo = '01'",
                                                         "or loc_codigo = " + kHostileQuoted,
                                                         ")",
                                                         "and tno_codigo = 'Q'",
                                                         "and emp_codigo = " + kHostileQuoted,
                                                         "and ttr_codigo = 'T1'"};
}

void TestReportStatements::employeeTransactions()
{
    QFETCH(EmployeeTransactionsParameters, p);
    QFETCH(QStringList, filters);

    const QStringList lines = employeeTransactionsLines(p);
    QCOMPARE(namesUsed(lines), namesBound(employeeTransactionsBindings(QDate(2026, 1, 1), QDate(2026, 1, 31))));
    QVERIFY(quotesBalanced(lines));
    // The filters are the lines strictly between the end-date line and the group by line. If the
    // end-date line is missing, indexOf returns -1, after becomes 0, and the next check fails.
    const int after = lines.indexOf(QStringLiteral("and nom_fecha_fin <= :fecha_fin")) + 1;
    const int groupBy = lines.indexOf(QStringLiteral("group by emp_codigo,cia_codigo,loc_codigo,ttr_codigo"));
    QVERIFY(after > 0 && groupBy >= after);
    // The slice must match exactly, so for the nothing-chosen row the group by line must directly
    // follow the date line.
    QCOMPARE(lines.mid(after, groupBy - after), filters);
}

// lists holds a set of LookupChain flags as an int. Each row adds one level, and each level adds
// its condition in company, division, group order.
void TestReportStatements::lookupFilter_data()
{
    QTest::addColumn<int>("lists");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("expected");

    using L = LookupChain;
    QTest::newRow("company level") << int(L::Company) << QString() << QStringList{"and cia_codigo = '01'"};
    QTest::newRow("division level, aliased") << int(L::Company | L::Division) << QStringLiteral("f.")
                                             << QStringList{"and f.cia_codigo = '01'", "and f.div_codigo = '0'"};
    QTest::newRow("location levels") << int(L::Company | L::Division | L::Group) << QString()
                                     << QStringList{"and cia_codigo = '01'", "and div_codigo = '0'",
                                                    "and glo_codigo = " + kHostileQuoted};
}

// Each row is checked twice, the second time with the location level added. Since no location was
// set, the lines must not change.
void TestReportStatements::lookupFilter()
{
    QFETCH(int, lists);
    QFETCH(QString, prefix);
    QFETCH(QStringList, expected);

    // Division "0" is a chosen key like any other; no location was chosen.
    LookupFilter f;
    f.company = QStringLiteral("01");
    f.division = QStringLiteral("0");
    f.group = kHostile;
    f.lists = lists;
    QCOMPARE(f.lines(prefix), expected);
    f.lists = lists | LookupChain::Location;
    QCOMPARE(f.lines(prefix), expected);
}

void TestReportStatements::forecastBudgetColumns()
{
    // Twelve months of three budget columns: 36 sub-selects, each of the
    // year and joined to the sales row, 35 commas between them; summed
    // where a location may have two budget rows.
    const QStringList joins{QStringLiteral("and p.cia_codigo = f.cia_codigo"),
                            QStringLiteral("and p.loc_codigo = f.loc_codigo")};
    // Plain and summed budget columns must give the same counts. Only the first line differs,
    // where the column is wrapped in sum().
    for (const bool summed : {false, true}) {
        const QStringList lines = budgetColumnLines({QStringLiteral("t_"), QStringLiteral("c_"), QStringLiteral("k_")},
                                                    QStringLiteral("from v p"), QStringLiteral("2025"), joins, summed);
        // A sub-select is counted by a line that starts with "(select ". Twelve months times three
        // prefixes gives 36.
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^\\(select "))).size(), 36);
        QCOMPARE(lines.count(QStringLiteral("where p.ano = 2025")), 36);
        QCOMPARE(lines.count(joins.last()), 36);
        // A line holding only a comma separates each pair of sub-selects, so 36 sub-selects have
        // 35 such lines.
        QCOMPARE(lines.count(QStringLiteral(",")), 35);
        // The first line shows the first prefix with the first month, and the last line closes the
        // third prefix's last month. Each column is named by its prefix and month.
        QCOMPARE(lines.first(),
                 summed ? QStringLiteral("(select sum(p.t_Enero)") : QStringLiteral("(select p.t_Enero"));
        QCOMPARE(lines.last(), QStringLiteral(") k_Diciembre"));
    }
}

// Runs without a GUI application, since none of these statements needs a widget.
QTEST_GUILESS_MAIN(TestReportStatements)
#include "tst_reportstatements.moc"
