// The ledger auxiliary detail windows on the small fixture of
// ledgerfixture.h: composed statements, filters and their known answers,
// account totals in the printed pages, the month columns of the written
// workbook, and the location group variant.

#include "common/ui/checklistbox.h"
#include "common/ui/radiogroup.h"
#include "ledgerfixture.h"
#include "testutil/testutil.h"

#include "aging/sheetreader.h"
#include "data/dataset.h"
#include "output/band/bandreport.h"
#include "output/band/renderedreport.h"
#include "reports/ledger/urepdetallecontableauxiliar.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QSet>
#include <QtTest>
#include <algorithm>
#include <map>
#include <memory>

using namespace ledger_fixture;

namespace {

const QString kView = QStringLiteral("viewdetalle_contable_auxiliar");

// Builds the twelve month columns of the monthly statements, one line per month, summing
// (debito-credito)*factor where mes matches and aliasing the sum with the Spanish month name.
// Every line except December's ends in a comma. For m = 1 the line reads "sum(case when mes = 1
// then (debito-credito)*factor else 0 end) enero,".
QStringList monthLines()
{
    const char *names[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                           "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
    QStringList lines;
    for (int m = 1; m <= 12; ++m)
        lines << QStringLiteral("sum(case when mes = %1 then (debito-credito)*factor else 0 end) %2%3")
                     .arg(m)
                     .arg(QLatin1String(names[m - 1]), m < 12 ? QStringLiteral(",") : QString());
    return lines;
}

// The parameters of one run of the window.
struct Run {
    QString company = QStringLiteral("01");
    // The default range 01/11/2025 to 31/03/2026 covers every ledger entry of company 01 except DI
    // 7 of 05/11/2026.
    QString from = QStringLiteral("01/11/2025");
    QString to = QStringLiteral("31/03/2026");
    QString account;
    QString type;
    QString group; // location group window only
    QStringList locations; // checked
    // Index into rgClase. The rows below show 0 adding no class filter, 1 to 6 filtering on that
    // single class, 7 giving classes 1, 2 and 3, and 8 giving 4, 5 and 6.
    int clase = 0;
    bool porFecha = false;
    bool porMes = false;
    // Read by the window only in the monthly shape (porMes).
    int agrupado = 1; // 0 company, 1 division
};

// Fills every filter of a window from a Run. Only the company, and the group where the window has
// that field, must be accepted by their lookups; the dates, account and type are typed unchecked,
// so dateChecks can feed it invalid dates.
void prepare(QWidget *w, const Run &r)
{
    QVERIFY(type(w, QStringLiteral("editcia_codigo"), r.company));
    if (w->findChild<QLineEdit *>(QStringLiteral("editglo_codigo")))
        QVERIFY(type(w, QStringLiteral("editglo_codigo"), r.group));
    type(w, QStringLiteral("editbat_fechad"), r.from);
    type(w, QStringLiteral("editbat_fechah"), r.to);
    type(w, QStringLiteral("edidcat_codigo"), r.account);
    type(w, QStringLiteral("edittipo"), r.type);
    // Replaces the whole set of checked codes; an empty list leaves no location checked, which
    // yields no location line in the statement.
    w->findChild<rbi::ui::CheckListBox *>(QStringLiteral("chklstlocalidad"))->setCheckedCodes(r.locations);
    check(w, QStringLiteral("cbFecha"), r.porFecha);
    check(w, QStringLiteral("cbpormes"), r.porMes);
    choose(w, QStringLiteral("rggrupo"), r.agrupado);
    choose(w, QStringLiteral("rgClase"), r.clase);
}

// Returns null when no child carries that name; distinctValues treats null as an empty result.
rbi::data::DataSet *dataSet(QWidget *w, const QString &name)
{
    return w->findChild<rbi::data::DataSet *>(name);
}

// The distinct values of a column of an open data set, in row order.
QStringList distinctValues(rbi::data::DataSet *ds, const QString &column)
{
    QStringList values;
    if (!ds || !ds->isActive())
        return values;
    // Walks the whole data set from its first row, keeping each value at its first appearance, so
    // the order follows the statement's ORDER BY.
    for (rbi::test::toFirstRow(*ds); !ds->eof(); ds->next()) {
        const QString v = ds->value(column).toString();
        if (!values.contains(v))
            values << v;
    }
    return values;
}

// The printed pages as lines: the texts of each page grouped by their top
// edge (to the tenth of a millimetre) and joined left to right by " | ".
QStringList printedLines(rbi::output::BandReport &report)
{
    const rbi::output::RenderedReport pages = rbi::test::laidOutAgain(report);
    QStringList lines;
    for (int p = 0; p < pages.pageCount(); ++p) {
        std::map<int, std::vector<std::pair<qreal, QString>>> rows;
        for (const auto &e : pages.pages[p].elements) {
            if (e.type != rbi::output::PageElement::Type::Text)
                continue;
            const QString t = pages.elementText(e, p).trimmed();
            if (!t.isEmpty())
                rows[qRound(e.rect.top() * 10)].push_back({e.rect.left(), t});
        }
        for (auto &[top, items] : rows) {
            // Pairs sort by left edge first, so each line's texts read left to right.
            std::sort(items.begin(), items.end());
            QStringList texts;
            for (const auto &item : items)
                texts << item.second;
            lines << texts.join(QStringLiteral(" | "));
        }
    }
    return lines;
}

} // namespace

class TestDetalleContable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The whole class is skipped when the Python tool is unavailable.
        RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Python);
        // One environment serves every test function. The checks below read its messages, its
        // announcements and its recorded statements as holding only the current function's
        // activity.
        m_env = std::make_unique<Environment>();
    }
    void cleanupTestCase() { m_env.reset(); }
    // Called before each test function on that shared environment.
    void init() { m_env->startTest(); }

    void composedStatement_data();
    void composedStatement();
    void accountFilters_data();
    void accountFilters();
    void accountTotalsPrinted();
    void dailyTotalsPrinted();
    void monthColumns();
    void monthlyLocationsAndStatistics_data();
    void monthlyLocationsAndStatistics();
    void groupWindowFilters_data();
    void groupWindowFilters();
    void groupLookup();
    void dateChecks_data();
    void dateChecks();
    void companyChangeReloadsLocations();
    void porMesAndLimpiar();
    void ncfLocationName();

private:
    std::unique_ptr<Environment> m_env;
};

// Each row fixes the window, its filters and the shape, and gives the exact statement the print
// must run, split into lines.
void TestDetalleContable::composedStatement_data()
{
    QTest::addColumn<bool>("grupoLocalidad");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("locations");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("docType");
    QTest::addColumn<int>("clase");
    QTest::addColumn<int>("shape"); // 0 detail, 1 by date, 2 by company, 3 by division
    QTest::addColumn<QStringList>("expected");

    // Some of these lines end in a space, and the comparison is line by line, so that trailing
    // whitespace is part of the expected text. The first column shows the location's description
    // in place of the company's when loc_ind_ncf is 'S'.
    const QStringList detailHead{
        "select case loc.loc_ind_ncf when 'S' then loc.loc_descripcion else cia.cia_descripcion end cia_descripcion,",
        "       loc.loc_descripcion,",
        "       dco.*",
        "  from companias cia",
        "inner join localidades loc on cia.cia_codigo = loc.cia_codigo ",
        "inner join viewdetalle_contable_auxiliar dco on loc.cia_codigo = dco.cia_codigo and ",
        "loc.loc_codigo = dco.loc_codigo ",
        "where 1=1"};
    // With class 0 an empty line stands where the class line would go, just before the ORDER BY
    // line.
    QTest::newRow("detail, one company, every class")
        << false << "01"
        << "" << QStringList{} << ""
        << "" << 0 << 0
        << (detailHead
            + QStringList{"and dco.cia_codigo = '01'", "and dco.fecha >= :bat_fechad", "and dco.fecha <= :bat_fechah",
                          "", " order by dco.cia_codigo,dco.cat_codigo,dco.fecha,dco.tdo_codigo,dco.numero"});
    // Each typed quote is doubled inside its literal ("1'%" becomes '1''%'), and checked locations
    // are joined by "or" in parentheses. The lines keep a fixed order: company, locations, dates,
    // account, type, class. Class 7 gives "in (1,2,3)".
    QTest::newRow("detail, every filter, a quote typed in the account")
        << false << "01"
        << "" << QStringList{"L1", "L3"} << "1'%"
        << "D'I" << 7 << 0
        << (detailHead
            + QStringList{"and dco.cia_codigo = '01'", "and (dco.loc_codigo = 'L1' or dco.loc_codigo = 'L3')",
                          "and dco.fecha >= :bat_fechad", "and dco.fecha <= :bat_fechah",
                          "and dco.cat_codigo like '1''%'", "and dco.tdo_codigo = 'D''I'",
                          "and dco.cat_clase in (1,2,3)",
                          " order by dco.cia_codigo,dco.cat_codigo,dco.fecha,dco.tdo_codigo,dco.numero"});
    // Unlike the detail shape, these lines carry no trailing spaces; one row is formed per
    // company, account, date and location.
    const QStringList dailyHead{"select max(cia.cia_descripcion) cia_descripcion,",
                                "max(loc.loc_descripcion) loc_descripcion,",
                                "dco.cia_codigo,dco.fecha,dco.loc_codigo,sum(dco.debito) debito,",
                                "sum(dco.credito) credito,sum(dco.debito)-sum(dco.credito) diferencia,",
                                "dco.cat_codigo,max(dco.cat_descripcion) cat_descripcion",
                                "from companias cia",
                                "inner join localidades loc on cia.cia_codigo = loc.cia_codigo",
                                "inner join viewdetalle_contable_auxiliar dco on loc.cia_codigo = dco.cia_codigo and",
                                "loc.loc_codigo = dco.loc_codigo",
                                "where 1=1"};
    const QStringList dailyTail{"group by dco.cia_codigo,dco.cat_codigo,dco.fecha,dco.loc_codigo",
                                "order by dco.cia_codigo,dco.cat_codigo,dco.fecha,dco.loc_codigo"};
    // An empty company adds no company line, so every company is read; class 6 becomes "= 6".
    QTest::newRow("by date, every company, one class")
        << false << ""
        << "" << QStringList{"L2"} << "61%"
        << "" << 6 << 1
        << (dailyHead
            + QStringList{"and (dco.loc_codigo = 'L2')", "and dco.fecha >= :bat_fechad", "and dco.fecha <= :bat_fechah",
                          "and dco.cat_codigo like '61%'", "and dco.cat_clase = 6"}
            + dailyTail);
    // In the group window the group line sits between the company line and the locations line.
    QTest::newRow("by date, group window: the group line follows the company line")
        << true << "01"
        << "G1" << QStringList{"L1"} << ""
        << "" << 8 << 1
        << (dailyHead
            + QStringList{"and dco.cia_codigo = '01'", "and dco.glo_codigo = 'G1'", "and (dco.loc_codigo = 'L1')",
                          "and dco.fecha >= :bat_fechad", "and dco.fecha <= :bat_fechah",
                          "and dco.cat_clase in (4,5,6)"}
            + dailyTail);

    // The monthly shapes name columns without the dco. prefix and test the dates with a BETWEEN
    // instead of two comparisons.
    const QStringList companyHead = QStringList{"select cia_codigo,max(cia_descripcion) cia_descripcion,",
                                                "cat_codigo,max(cat_descripcion) cat_descripcion,",
                                                "sum((debito-credito)*factor) total,"}
        + monthLines() + QStringList{"from viewdetalle_contable_auxiliar"};
    // The plain window opens its WHERE with the statistics filter instead of "where 1=1", so L3
    // can never count here.
    QTest::newRow("by company: statistics locations, unqualified columns")
        << false << "01"
        << "" << QStringList{"L1", "L2"} << "11%"
        << "DI" << 8 << 2
        << (companyHead
            + QStringList{"where loc_indicador_estadisticas = 'S'", "and cia_codigo = '01'",
                          "and (loc_codigo = 'L1' or loc_codigo = 'L2')",
                          "and fecha between :bat_fechad and :bat_fechah", "and cat_codigo like '11%'",
                          "and tdo_codigo = 'DI'", "and cat_clase in (4,5,6)", "group by cat_codigo,cia_codigo",
                          "order by cat_codigo,cia_codigo"});
    // In the group window the statistics filter is absent and the by-company shape has no state
    // line. The group code, set without its lookup, is quoted like any other literal.
    QTest::newRow("by company, group window: every location, every state")
        << true << ""
        << "G'2" << QStringList{} << ""
        << "" << 0 << 2
        << (companyHead
            + QStringList{"where 1=1", "and glo_codigo = 'G''2'", "and fecha between :bat_fechad and :bat_fechah", "",
                          "group by cat_codigo,cia_codigo", "order by cat_codigo,cia_codigo"});
    const QStringList divisionHead
        = QStringList{"select cia_codigo,div_codigo,max(div_descripcion) div_descripcion,",
                      "cat_codigo,max(cat_descripcion) cat_descripcion,max(cia_descripcion) cia_descripcion,",
                      "sum((debito-credito)*factor) total,"}
        + monthLines() + QStringList{"from viewdetalle_contable_auxiliar"};
    // The by-division shape groups and orders by the division as well.
    QTest::newRow("by division") << false << "01"
                                 << "" << QStringList{} << ""
                                 << "CK" << 1 << 3
                                 << (divisionHead
                                     + QStringList{"where loc_indicador_estadisticas = 'S'", "and cia_codigo = '01'",
                                                   "and fecha between :bat_fechad and :bat_fechah",
                                                   "and tdo_codigo = 'CK'", "and cat_clase = 1",
                                                   "group by cat_codigo,cia_codigo,div_codigo",
                                                   "order by cat_codigo,cia_codigo,div_codigo"});
    // Only the group window's by-division shape adds trs_estado = 'A', placed after the type line
    // and before the class line.
    QTest::newRow("by division, group window: posted movements only, before the class line")
        << true << "01"
        << "G1" << QStringList{} << "1%"
        << "DI" << 7 << 3
        << (divisionHead
            + QStringList{"where 1=1", "and cia_codigo = '01'", "and glo_codigo = 'G1'",
                          "and fecha between :bat_fechad and :bat_fechah", "and cat_codigo like '1%'",
                          "and tdo_codigo = 'DI'", "and trs_estado = 'A'", "and cat_clase in (1,2,3)",
                          "group by cat_codigo,cia_codigo,div_codigo", "order by cat_codigo,cia_codigo,div_codigo"});
}

void TestDetalleContable::composedStatement()
{
    QFETCH(bool, grupoLocalidad);
    QFETCH(QString, company);
    QFETCH(QString, group);
    QFETCH(QStringList, locations);
    QFETCH(QString, account);
    QFETCH(QString, docType);
    QFETCH(int, clase);
    QFETCH(int, shape);
    QFETCH(QStringList, expected);

    std::unique_ptr<QWidget> w(grupoLocalidad ? new rbi::TfrepdetallecontableauxiliarGL
                                              : new rbi::Tfrepdetallecontableauxiliar);
    Run r;
    r.company = company;
    r.group = group;
    r.locations = locations;
    r.account = account;
    r.type = docType;
    r.clase = clase;
    // Shape 1 is the by-date print; shapes 2 and 3 are monthly, and only shape 2 groups by
    // company.
    r.porFecha = shape == 1;
    r.porMes = shape >= 2;
    r.agrupado = shape == 2 ? 0 : 1;
    // The group field refuses unknown codes: the quoted one is typed without its check.
    if (group.contains(QLatin1Char('\''))) {
        // Prepare then types an empty group, which its check accepts, and the quoted code is
        // written directly into the field afterwards.
        r.group.clear();
        prepare(w.get(), r);
        w->findChild<QLineEdit *>(QStringLiteral("editglo_codigo"))->setText(group);
    } else {
        prepare(w.get(), r);
    }
    // Throws away the statements run by the lookups while typing, so only those of the print
    // remain.
    m_env->takeStatements();
    click(w.get(), QStringLiteral("btnImprimir"));

    const auto statements = m_env->takeStatements();
    // The print must run exactly one statement, with the two dates bound as parameters, from first
    // and then to, taken from the default range of Run.
    QCOMPARE(statements.size(), 1);
    QCOMPARE(statements.first().sql.split(QLatin1Char('\n')), expected);
    QCOMPARE(statements.first().params.size(), 2);
    QCOMPARE(statements.first().params.at(0).first, QStringLiteral("bat_fechad"));
    QCOMPARE(statements.first().params.at(0).second.toDate(), QDate(2025, 11, 1));
    QCOMPARE(statements.first().params.at(1).second.toDate(), QDate(2026, 3, 31));
}

// Each row lists the distinct accounts in the order the statement returns them, which is by
// account code within company 01.
void TestDetalleContable::accountFilters_data()
{
    QTest::addColumn<int>("clase");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("accounts");

    const QString f = QStringLiteral("01/11/2025"), t = QStringLiteral("31/03/2026");
    QTest::newRow("Todas") << 0 << "" << f << t
                           << QStringList{"1101", "1102", "2101", "3101", "4101", "5101", "6101", "6102"};
    QTest::newRow("Reales") << 7 << "" << f << t << QStringList{"1101", "1102", "2101", "3101"};
    QTest::newRow("Nominales") << 8 << "" << f << t << QStringList{"4101", "5101", "6101", "6102"};
    QTest::newRow("Gastos") << 6 << "" << f << t << QStringList{"6101", "6102"};
    QTest::newRow("Pasivos") << 2 << "" << f << t << QStringList{"2101"};
    QTest::newRow("account pattern 11%") << 0 << "11%" << f << t << QStringList{"1101", "1102"};
    // The underscore is LIKE's one-character wildcard, so only 6102 matches.
    QTest::newRow("account pattern 6_02") << 0 << "6_02" << f << t << QStringList{"6102"};
    // A code without wildcards still goes through LIKE and so matches only itself.
    QTest::newRow("one account without wildcard") << 0 << "6101" << f << t << QStringList{"6101"};
    // Every account contains a 0; class 1 narrows them to 1101 and 1102.
    QTest::newRow("pattern and class together") << 1 << "%0%" << f << t << QStringList{"1101", "1102"};
    // December holds only DI 2: 5101 debit 400 and 1101 credit 400.
    QTest::newRow("range inside December only") << 0 << ""
                                                << "01/12/2025"
                                                << "31/12/2025" << QStringList{"1101", "5101"};
}

void TestDetalleContable::accountFilters()
{
    QFETCH(int, clase);
    QFETCH(QString, account);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, accounts);

    rbi::Tfrepdetallecontableauxiliar w;
    Run r;
    r.clase = clase;
    r.account = account;
    r.from = from;
    r.to = to;
    prepare(&w, r);
    click(&w, QStringLiteral("btnImprimir"));
    // No message also means the window did not report that no records were found.
    QCOMPARE(m_env->messages.entries.size(), 0);
    QCOMPARE(distinctValues(dataSet(&w, QStringLiteral("qryTransacciones")), QStringLiteral("cat_codigo")), accounts);
    QVERIFY(QFile::exists(m_env->documents() + QStringLiteral("frepdetallecontableauxiliar.pdf")));
}

void TestDetalleContable::accountTotalsPrinted()
{
    // Every movement of company 01 from November to March, whatever its state.
    rbi::Tfrepdetallecontableauxiliar w;
    prepare(&w, Run{});
    click(&w, QStringLiteral("btnImprimir"));
    // The print announces exactly one line, the written PDF's path after "archivo: ".
    QCOMPARE(m_env->announced,
             QStringList{QStringLiteral("archivo: ") + m_env->documents() + "frepdetallecontableauxiliar.pdf"});

    const QStringList lines = printedLines(w.rDetalleCuenta());
    QVERIFY2(lines.contains(QStringLiteral("Reporte de Detalle Contable (Gastos) | Pagina: | 1")),
             qPrintable(lines.join('\n')));
    QVERIFY(lines.first().startsWith(QStringLiteral("Tienda Uno | Fecha: | ")));
    QVERIFY(lines.contains(QStringLiteral("Desde Fecha : 01/11/2025 Hasta Fecha : 31/03/2026")));
    QVERIFY(
        lines.contains(QStringLiteral("Fecha | Tipo | Numero | Debito | Credito | Banco | Cuenta | Localidad | Tipo")));

    // Each account's header is followed, after its movements, by the sums.
    const QList<std::tuple<QString, QString, QString>> expected{
        {"1101 | Caja", "1,130.00", "1,020.00"},        {"1102 | Banco", "500.00", "570.00"},
        {"2101 | Cuentas por Pagar", "120.00", "0.00"}, {"3101 | Capital", "0.00", "80.00"},
        {"4101 | Ventas", "0.00", "1,050.00"},          {"5101 | Costo de Ventas", "400.00", "0.00"},
        {"6101 | Sueldos", "370.00", "0.00"},           {"6102 | Alquileres", "200.00", "0.00"}};
    // Each search starts from the previous header, so the headers must appear in the listed order.
    // An account's sums must follow its header and come before the next line opening with four
    // digits and " | ", which is the next account's header. Caja's debits are 1000 + 80 + 50 =
    // 1130, the pending DI 3 included, and its credits are 500 + 400 + 120 = 1020; Banco's credits
    // of 570 include the voided DI 4.
    int at = 0;
    for (const auto &[header, debit, credit] : expected) {
        at = lines.indexOf(header, at);
        QVERIFY2(at >= 0, qPrintable(header + QStringLiteral(" not found in:\n") + lines.join('\n')));
        const int sums = lines.indexOf(debit + QStringLiteral(" | ") + credit, at);
        QVERIFY2(sums > at, qPrintable(header + QStringLiteral(": sums ") + debit + " " + credit));
        const int next = lines.indexOf(QRegularExpression(QStringLiteral("^\\d{4} \\| ")), at + 1);
        QVERIFY2(next < 0 || sums < next, qPrintable(header));
    }
    // A movement line: date, type, number, amounts, bank, account, location, document type.
    QVERIFY(lines.contains(QStringLiteral("30/11/2025 | DP | 1 | 500.00 | 0.00 | 01 | 712-1 | L2 | Deposito")));
}

void TestDetalleContable::dailyTotalsPrinted()
{
    rbi::Tfrepdetallecontableauxiliar w;
    Run r;
    r.porFecha = true;
    r.account = QStringLiteral("1101");
    prepare(&w, r);
    click(&w, QStringLiteral("btnImprimir"));
    QCOMPARE(m_env->messages.entries.size(), 0);

    // The by-date print lays out the repfecha report rather than rDetalleCuenta.
    const QStringList lines = printedLines(w.repfecha());
    QVERIFY2(lines.contains(QStringLiteral("DESDE EL 01/11/2025 HASTA EL 31/03/2026")), qPrintable(lines.join('\n')));
    QVERIFY(lines.contains(QStringLiteral("CUENTA | DESCRIPCION DE LA CUENTA | DEBITO | CREDITO | DIFERENCIA")));
    // 30/11: one location line and the day's total; the account's total at the end.
    const int day = lines.indexOf(QStringLiteral("30/11/2025"));
    QVERIFY(day >= 0);
    // On 30/11 only DP 1 credits 1101, 500 at L2, so the difference (debit minus credit) is -500.
    QCOMPARE(lines.value(day + 1), QStringLiteral("L2 | Tienda Dos | 0.00 | 500.00 | -500.00"));
    QCOMPARE(lines.value(day + 2), QStringLiteral("Total del día | 0.00 | 500.00 | -500.00"));
    // The account total is 1130 - 1020 = 110.
    QVERIFY(lines.contains(QStringLiteral("Total de la cuenta | 1,130.00 | 1,020.00 | 110.00")));
}

void TestDetalleContable::monthColumns()
{
    // November 2025 to November 2026: both Novembers fall into one column.
    rbi::Tfrepdetallecontableauxiliar w;
    Run r;
    // A start of 15/11/2025 leaves out DI 1 of 10/11/2025.
    r.from = QStringLiteral("15/11/2025");
    r.to = QStringLiteral("30/11/2026");
    r.porMes = true;
    r.agrupado = 0;
    r.account = QStringLiteral("1101");
    prepare(&w, r);
    click(&w, QStringLiteral("btnImprimir"));
    QCOMPARE(m_env->messages.entries.size(), 0);

    const QString path = m_env->documents() + QStringLiteral("Detalle contable por compania.xlsx");
    QCOMPARE(m_env->announced, QStringList{QStringLiteral("archivo: ") + path});
    // The window keeps the written workbook's path in aReportName.
    QCOMPARE(w.aReportName, path);
    const aging_sheet::Sheet sheet = aging_sheet::read(path);
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    QVERIFY(sheet.findRow(QStringLiteral("DESDE EL 15/11/2025 HASTA EL 30/11/2026")) >= 0);
    // The header row is the one holding the "Enero" caption; the filter lines sit above it.
    const int header = sheet.findRow(QStringLiteral("Enero"));
    QVERIFY(header >= 0);
    // The heading names the filters, the date range once.
    QString filtros;
    for (int r = 0; r < header; ++r) {
        if (sheet.rows[r].value(0).toString().startsWith(QLatin1String("Filtros: ")))
            filtros = sheet.rows[r].value(0).toString();
    }
    QVERIFY2(filtros.contains(QLatin1String("Cuenta: 1101")), qPrintable(filtros));
    QCOMPARE(filtros.count(QStringLiteral("15/11/2025")), 1);
    const int row = sheet.findRow(QStringLiteral("1101"), header);
    // The account's row must come directly below the header.
    QCOMPARE(row, header + 1);
    const auto cell = [&](const QString &caption) {
        return sheet.rows[row].value(sheet.findColumn(header, caption)).toDouble();
    };
    // 10/11/2025 is outside the range; DP 1 (30/11/2025) -500 and DI 7 (05/11/2026) +10 share November.
    QCOMPARE(cell(QStringLiteral("Noviembre")), -490.0);
    // December holds DI 2's credit of 400; January nets the 120 credit of DI 5 against the 80
    // debit of DI 6, giving -40.
    QCOMPARE(cell(QStringLiteral("Diciembre")), -400.0);
    QCOMPARE(cell(QStringLiteral("Enero")), -40.0);
    QCOMPARE(cell(QStringLiteral("Febrero")), 50.0); // the pending entry counts here
    for (const char *month : {"Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre", "Octubre"})
        QCOMPARE(cell(QString::fromLatin1(month)), 0.0);
    // The total is the sum of the columns: -490 - 400 - 40 + 50 = -880.
    QCOMPARE(cell(QStringLiteral("Total")), -880.0);
    QCOMPARE(sheet.rows[row].value(sheet.findColumn(header, QStringLiteral("Compañía"))).toString(),
             QStringLiteral("Comercial Uno"));
    // Both Novembers land in one column, and only one company is read, so 1101 has a single row.
    QCOMPARE(sheet.findRow(QStringLiteral("1101"), row + 1), -1);
}

void TestDetalleContable::monthlyLocationsAndStatistics_data()
{
    QTest::addColumn<bool>("grupoLocalidad");
    QTest::addColumn<int>("agrupado");
    QTest::addColumn<QStringList>("locations");
    QTest::addColumn<QString>("account");
    QTest::addColumn<double>("total"); // of the account's first row; NAN: no row

    // 1102: DP 1 +500 (L2), CK 1 -300 (L2), CK 2 -200 (L3, not in statistics), DI 4 -70 (L2, voided).
    QTest::newRow("statistics locations only") << false << 0 << QStringList{} << "1102" << 130.0;
    // With no statistics filter all four movements count: 500 - 300 - 200 - 70 = -70.
    QTest::newRow("group window counts every location") << true << 0 << QStringList{} << "1102" << -70.0;
    // Division D1 (L2) comes first: the voided entry is left out there.
    QTest::newRow("group window by division: posted only") << true << 1 << QStringList{} << "1102" << 200.0;
    // Only D1 survives the statistics filter, and with every state counted it gives 500 - 300 - 70
    // = 130.
    QTest::newRow("by division counts every state") << false << 1 << QStringList{} << "1102" << 130.0;
    // 1101: +1000 (L1) -500 (L2) -400 (L1) -120 (L1) +80 (L1) +50 (L1, pending).
    QTest::newRow("two checked locations") << false << 0 << QStringList{"L1", "L2"} << "1101" << 110.0;
    QTest::newRow("one checked location") << false << 0 << QStringList{"L2"} << "1101" << -500.0;
    // L3 is removed by the statistics filter, so no row remains and the window reports that no
    // records were found.
    QTest::newRow("checked location outside statistics") << false << 0 << QStringList{"L3"} << "6102" << qQNaN();
    // The group window has no statistics filter, so CK 2's debit of 200 at L3 counts.
    QTest::newRow("group window, same location") << true << 0 << QStringList{"L3"} << "6102" << 200.0;
}

void TestDetalleContable::monthlyLocationsAndStatistics()
{
    QFETCH(bool, grupoLocalidad);
    QFETCH(int, agrupado);
    QFETCH(QStringList, locations);
    QFETCH(QString, account);
    QFETCH(double, total);

    // The group window is held through a pointer to the plain window's class, from which it
    // derives.
    std::unique_ptr<rbi::Tfrepdetallecontableauxiliar> w(grupoLocalidad ? new rbi::TfrepdetallecontableauxiliarGL
                                                                        : new rbi::Tfrepdetallecontableauxiliar);
    Run r;
    r.porMes = true;
    r.agrupado = agrupado;
    r.locations = locations;
    r.account = account;
    prepare(w.get(), r);
    click(w.get(), QStringLiteral("btnImprimir"));

    rbi::data::DataSet *q = dataSet(w.get(), QStringLiteral("qryReporte"));
    // With no rows the window shows its message and announces no file.
    if (qIsNaN(total)) {
        QCOMPARE(m_env->messages.messages(), QStringList{QStringLiteral("No se encontraron registros.")});
        QVERIFY(m_env->announced.isEmpty());
        return;
    }
    QCOMPARE(m_env->messages.entries.size(), 0);
    rbi::test::toFirstRow(*q);
    QCOMPARE(q->value(QStringLiteral("cat_codigo")).toString(), account);
    // Only the first row is checked, and in the by-division rows that is D1's.
    QCOMPARE(q->value(QStringLiteral("total")).toDouble(), total);
    QCOMPARE(m_env->announced.size(), 1);
    QVERIFY(m_env->announced.first().endsWith(agrupado == 0 ? QStringLiteral("Detalle contable por compania.xlsx")
                                                            : QStringLiteral("Detalle contable por division.xlsx")));
}

void TestDetalleContable::groupWindowFilters_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("locations");
    QTest::addColumn<QStringList>("rowLocations"); // empty: no records

    // G1 holds L1 and L2; G2 holds only L3.
    QTest::newRow("group alone") << "G1" << QStringList{} << QStringList{"L1", "L2"};
    QTest::newRow("group and a checked location of it") << "G1" << QStringList{"L2"} << QStringList{"L2"};
    // L1 lies outside G2, so the group and location filters together leave nothing.
    QTest::newRow("group and a checked location outside it") << "G2" << QStringList{"L1"} << QStringList{};
    QTest::newRow("other group") << "G2" << QStringList{} << QStringList{"L3"};
}

void TestDetalleContable::groupWindowFilters()
{
    QFETCH(QString, group);
    QFETCH(QStringList, locations);
    QFETCH(QStringList, rowLocations);

    rbi::TfrepdetallecontableauxiliarGL w;
    Run r;
    r.group = group;
    r.locations = locations;
    r.porFecha = true;
    prepare(&w, r);
    click(&w, QStringLiteral("btnImprimir"));
    if (rowLocations.isEmpty()) {
        QCOMPARE(m_env->messages.messages(), QStringList{QStringLiteral("No se encontraron registros.")});
        QVERIFY(m_env->announced.isEmpty());
        return;
    }
    QCOMPARE(m_env->messages.entries.size(), 0);
    QStringList found = distinctValues(dataSet(&w, QStringLiteral("qryAuxiliarFecha")), QStringLiteral("loc_codigo"));
    // Rows come ordered by account before location, so the codes are sorted before the comparison.
    found.sort();
    QCOMPARE(found, rowLocations);
    QVERIFY(QFile::exists(m_env->documents() + QStringLiteral("frepdetallecontableauxiliarGL.pdf")));
}

void TestDetalleContable::groupLookup()
{
    rbi::TfrepdetallecontableauxiliarGL w;
    // type returns whether the field accepted the code; an accepted code fills the group
    // description.
    QVERIFY(type(&w, QStringLiteral("editglo_codigo"), QStringLiteral("G2")));
    QCOMPARE(text(&w, QStringLiteral("editgrupo")), QStringLiteral("Grupo Dos"));
    QVERIFY(m_env->messages.entries.isEmpty());

    // An unknown code is refused with a message, and both the code and its description are
    // emptied.
    QVERIFY(!type(&w, QStringLiteral("editglo_codigo"), QStringLiteral("ZZ")));
    QCOMPARE(m_env->messages.messages(), QStringList{QStringLiteral("Grupo de localidad no encontrado.")});
    QCOMPARE(text(&w, QStringLiteral("editglo_codigo")), QString());
    QCOMPARE(text(&w, QStringLiteral("editgrupo")), QString());

    // The window without groups has no such field.
    rbi::Tfrepdetallecontableauxiliar plain;
    QVERIFY(!plain.findChild<QLineEdit *>(QStringLiteral("editglo_codigo")));
}

void TestDetalleContable::dateChecks_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("focus");

    // A single space counts as no start date.
    QTest::newRow("no start") << " "
                              << "31/03/2026"
                              << "Debe especificar una fecha de inicio"
                              << "editbat_fechad";
    QTest::newRow("no end") << "01/11/2025"
                            << ""
                            << "Debe especificar una fecha de fin"
                            << "editbat_fechah";
    QTest::newRow("not a date") << "31/02/2026"
                                << "31/03/2026"
                                << "'31/02/2026' no es una fecha válida."
                                << "editbat_fechad";
}

void TestDetalleContable::dateChecks()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, error);
    QFETCH(QString, focus);

    rbi::Tfrepdetallecontableauxiliar w;
    // The window is shown and exposed so that the focus given to the offending field can be read
    // from QApplication.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Run r;
    r.from = from;
    r.to = to;
    prepare(&w, r);
    // Drops the statements recorded while preparing, so the check that follows proves the failed
    // date check ran none.
    m_env->takeStatements();
    click(&w, QStringLiteral("btnImprimir"));
    QCOMPARE(m_env->messages.errors(), QStringList{error});
    QVERIFY(m_env->takeStatements().isEmpty());
    QVERIFY(m_env->announced.isEmpty());
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
}

void TestDetalleContable::companyChangeReloadsLocations()
{
    rbi::Tfrepdetallecontableauxiliar w;
    auto *list = w.findChild<rbi::ui::CheckListBox *>(QStringLiteral("chklstlocalidad"));
    // A new window opens on company 01 with its description and every location of that company
    // listed, none of them checked.
    QCOMPARE(text(&w, QStringLiteral("editcia_codigo")), QStringLiteral("01"));
    QCOMPARE(text(&w, QStringLiteral("editcompania")), QStringLiteral("Comercial Uno"));
    QCOMPARE(list->codes(), (QStringList{"L1", "L2", "L3"}));
    QVERIFY(list->checkedCodes().isEmpty());

    QVERIFY(type(&w, QStringLiteral("editcia_codigo"), QStringLiteral("02")));
    QCOMPARE(text(&w, QStringLiteral("editcompania")), QStringLiteral("Distribuidora Dos"));
    QCOMPARE(list->codes(), QStringList{"L1"});
    // aStringList follows the listed codes when the company changes.
    QCOMPARE(w.aStringList, QStringList{"L1"});

    // An unknown company: no description, no locations, no message.
    QVERIFY(type(&w, QStringLiteral("editcia_codigo"), QStringLiteral("99")));
    QCOMPARE(text(&w, QStringLiteral("editcompania")), QString());
    QVERIFY(list->codes().isEmpty());
    QVERIFY(m_env->messages.entries.isEmpty());

    // Emptied: the list keeps its items, and every company is reported.
    QVERIFY(type(&w, QStringLiteral("editcia_codigo"), QStringLiteral("01")));
    QVERIFY(type(&w, QStringLiteral("editcia_codigo"), QString()));
    QCOMPARE(list->codes(), (QStringList{"L1", "L2", "L3"}));
    Run r;
    r.company.clear();
    r.account = QStringLiteral("1101");
    r.porFecha = true;
    prepare(&w, r);
    click(&w, QStringLiteral("btnImprimir"));
    QStringList companies = distinctValues(dataSet(&w, QStringLiteral("qryAuxiliarFecha")),
                                           QStringLiteral("cia_codigo"));
    // With no company, the 1101 rows come from both 01 and 02 (DI 1 of 02, 15/01/2026), in company
    // order.
    QCOMPARE(companies, (QStringList{"01", "02"}));
}

void TestDetalleContable::porMesAndLimpiar()
{
    rbi::Tfrepdetallecontableauxiliar w;
    auto *rggrupo = w.findChild<rbi::ui::RadioGroup *>(QStringLiteral("rggrupo"));
    // The grouping choice stays disabled until "Por mes" is checked, and it starts on index 1,
    // division.
    QVERIFY(!rggrupo->isEnabled());
    QCOMPARE(rggrupo->itemIndex(), 1);
    check(&w, QStringLiteral("cbpormes"), true);
    QVERIFY(rggrupo->isEnabled());

    // With "Por mes", "Agrupar por fecha" changes nothing.
    Run r;
    r.porMes = true;
    r.porFecha = true;
    prepare(&w, r);
    click(&w, QStringLiteral("btnImprimir"));
    QVERIFY(m_env->announced.value(0).endsWith(QStringLiteral("Detalle contable por division.xlsx")));

    w.findChild<rbi::ui::CheckListBox *>(QStringLiteral("chklstlocalidad"))->setCheckedCodes({"L1"});
    type(&w, QStringLiteral("edidcat_codigo"), QStringLiteral("11%"));
    // Limpiar empties the text fields, company and dates included, but leaves both check boxes and
    // the checked locations as they were.
    click(&w, QStringLiteral("btnLimpiar"));
    for (const char *field :
         {"editcia_codigo", "editcompania", "editbat_fechad", "editbat_fechah", "edidcat_codigo", "edittipo"})
        QCOMPARE(text(&w, QString::fromLatin1(field)), QString());
    QVERIFY(w.findChild<QCheckBox *>(QStringLiteral("cbpormes"))->isChecked());
    QVERIFY(w.findChild<QCheckBox *>(QStringLiteral("cbFecha"))->isChecked());
    QCOMPARE(w.findChild<rbi::ui::CheckListBox *>(QStringLiteral("chklstlocalidad"))->checkedCodes(),
             QStringList{"L1"});
    check(&w, QStringLiteral("cbpormes"), false);
    QVERIFY(!rggrupo->isEnabled());
}

// L2 issues fiscal receipts under its own name, so its rows carry the location's description in
// cia_descripcion; the other rows carry the company's name. The 1102 movements fall at L2 (DP 1,
// CK 1, DI 4) and L3 (CK 2).
void TestDetalleContable::ncfLocationName()
{
    rbi::Tfrepdetallecontableauxiliar w;
    Run r;
    r.account = QStringLiteral("1102");
    prepare(&w, r);
    click(&w, QStringLiteral("btnImprimir"));
    rbi::data::DataSet *q = dataSet(&w, QStringLiteral("qryTransacciones"));
    QSet<QString> seen;
    for (rbi::test::toFirstRow(*q); !q->eof(); q->next()) {
        const QString loc = q->value(QStringLiteral("loc_codigo")).toString();
        const QString name = q->value(QStringLiteral("cia_descripcion")).toString();
        QCOMPARE(name, loc == QLatin1String("L2") ? QStringLiteral("Tienda Dos") : QStringLiteral("Comercial Uno"));
        seen << loc;
    }
    QCOMPARE(seen, (QSet<QString>{"L2", "L3"}));
}

QTEST_MAIN(TestDetalleContable)
#include "tst_detallecontable.moc"
