// The budget and inventory windows' statements from their parameters alone,
// without a window or a database: numbers spliced as numbers, codes quoted,
// the level's columns and keys.

#include "reports/budgets/budgetreportsql.h"
#include "reports/budgets/currentinventorysql.h"
#include "reports/budgets/incomevsforecastsql.h"
#include "reports/budgets/purchaseorderssql.h"
#include "reports/budgets/salesbudgetsql.h"
#include "reports/budgets/suggestedordersql.h"

#include <QTest>

using rbi::budget::CurrentInventoryParams;
// The parameters struct must be a registered metatype before a QTest data column or QFETCH can
// hold it by value.
Q_DECLARE_METATYPE(CurrentInventoryParams)

class TestBudgetStatements : public QObject {
    Q_OBJECT

private slots:
    // The rate goes into the statement as a plain number: never with group
    // separators, never rounded to the two decimals the field shows.
    void inventoryNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // A whole number still gets two decimals, so the text is "1.00" and never "1".
        QTest::newRow("entero") << 1.0 << "1.00";
        QTest::newRow("dos decimales") << 58.5 << "58.50";
        // A thousand has no group separator, which would split the number in the SQL.
        QTest::newRow("miles") << 1000.0 << "1000.00";
        // When a value has more than two decimals it keeps all of them: 0.0176 stays 0.0176 and
        // does not become 0.02.
        QTest::newRow("precision") << 0.0176 << "0.0176";
        // One sixtieth is written with every digit the double holds, 0.016666666666666666, because
        // a rounded divisor would shift each cost converted by it.
        QTest::newRow("invertida") << 1.0 / 60 << "0.016666666666666666";
    }
    void inventoryNumber()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(rbi::budget::currentInventoryNumber(value), text);
    }

    // Each row holds the parameters, the two cost lines expected right after the first line, the
    // conditions expected right after the fixed where line, and the last order-by column.
    void inventoryStatement_data()
    {
        QTest::addColumn<CurrentInventoryParams>("params");
        QTest::addColumn<QStringList>("costLines");
        QTest::addColumn<QStringList>("conditions");
        QTest::addColumn<QString>("order");

        CurrentInventoryParams promedio;
        // Cost method "P" picks ara_costo_promedio. The rate is left unset and shows as the
        // divisor 1.00, and the factor 1.18 multiplies both the unit and the total cost.
        promedio.costMethod = QStringLiteral("P");
        promedio.itbisFactor = 1.18;
        // With no code set, the only condition after the where line is the stock one.
        QTest::newRow("promedio con itbis")
            << promedio
            << QStringList{"(ara.ara_costo_promedio/1.00)*1.18 costo_unitario,",
                           "((ara.ara_existencia*ara.ara_costo_promedio)/1.00)*1.18 costo_total,"}
            << QStringList{"   and ara.ara_existencia > 0"} << "ara.art_codigo";

        // A code wins over the description box; every code quoted.
        CurrentInventoryParams codigos;
        // A rate of 58.5 is the divisor 58.50 in both cost lines; the factor is left unset and
        // shows as *1.
        codigos.rate = 58.5;
        codigos.costMethod = QStringLiteral("U");
        codigos.company = QStringLiteral("01");
        // The quote in "A'1" is doubled to 'A''1', so the literal does not end early.
        codigos.warehouse = QStringLiteral("A'1");
        codigos.inventoryType = QStringLiteral("01");
        codigos.article = QStringLiteral("ART1");
        codigos.articleDescription = QStringLiteral("IGNORADA");
        codigos.line = QStringLiteral("L");
        codigos.subline = QStringLiteral("S");
        codigos.brand = QStringLiteral("M");
        // The expected conditions run company, warehouse, type and article, then the stock
        // condition, then line, subline and brand; the stock line sits between the two groups.
        codigos.order = CurrentInventoryParams::Order::Description;
        QTest::newRow("ultimo costo, todos los codigos")
            << codigos
            << QStringList{"(ara.ara_ultimo_costo/58.50)*1 costo_unitario,",
                           "((ara.ara_existencia*ara.ara_ultimo_costo)/58.50)*1 costo_total,"}
            << QStringList{"and ara.cia_codigo = '01'",     " and ara.alm_codigo = 'A''1'",
                           " and ara.tpi_codigo = '01'",    " and ara.art_codigo = 'ART1'",
                           "   and ara.ara_existencia > 0", " and ara.lin_codigo = 'L'",
                           " and ara.sbl_codigo = 'S'",     " and ara.mar_codigo = 'M'"}
            << "ara.art_descripcion";

        // Without a code, the description a search left is a pattern.
        CurrentInventoryParams descripcion;
        // With no cost method set, the standard cost column is used. The description becomes an
        // upper-case like pattern with its quote doubled.
        descripcion.articleDescription = QStringLiteral("SILLA D'ORO");
        // Order Reference sorts by ara.art_referencia, Description by ara.art_descripcion, and
        // Code (the first row) by ara.art_codigo.
        descripcion.order = CurrentInventoryParams::Order::Reference;
        QTest::newRow("estandar, descripcion")
            << descripcion
            << QStringList{"(ara.ara_costo_estandar/1.00)*1 costo_unitario,",
                           "((ara.ara_existencia*ara.ara_costo_estandar)/1.00)*1 costo_total,"}
            << QStringList{" and upper(ara.art_descripcion) like '%SILLA D''ORO%'", "   and ara.ara_existencia > 0"}
            << "ara.art_referencia";
    }
    void inventoryStatement()
    {
        QFETCH(CurrentInventoryParams, params);
        QFETCH(QStringList, costLines);
        QFETCH(QStringList, conditions);
        QFETCH(QString, order);
        const QStringList lines = rbi::budget::currentInventoryLines(params);
        QCOMPARE(lines.mid(1, 2), costLines);
        // The where line is found by its text, and indexOf returns -1 when it is missing;
        // requiring more than 0 also rejects a statement that starts with it.
        const qsizetype where = lines.indexOf(QStringLiteral(" where ara.art_estado = 'A'"));
        QVERIFY(where > 0);
        // The conditions must follow the where line with nothing between them and in this order.
        QCOMPARE(lines.mid(where + 1, conditions.size()), conditions);
        // The last two lines are the fixed company-and-warehouse sort and then the column the
        // order chose.
        QCOMPARE(lines.mid(lines.size() - 2),
                 (QStringList{QStringLiteral("order by ara.cia_descripcion,ara.alm_descripcion,"), order}));
    }

    // The totals are written for the month the grid shows: company and
    // division quoted, year and month spliced as their checked numbers, an
    // empty sum 0.
    void salesBudgetTotals()
    {
        // The month is March 2026, and its year is given both as text and as a number.
        const rbi::budget::BudgetMonth m{QStringLiteral("0'1"), QStringLiteral("2026"), 2026, 3};
        // The same from/where block closes each of the three sub-selects, so every division total
        // sums only its own company, division, year and month.
        const QStringList suma = {"from presupuesto_venta_division_localidad", "where cia_codigo = '0''1'",
                                  "and div_codigo = 'D''2'", "and ano = 2026", "and mes = 3"};
        QStringList division{"update presupuesto_venta_division", "set monto_credito_division = (",
                             "select isnull(sum(monto_credito_localidad),0)"};
        // The expected update is three "column = (select isnull(sum(...),0) ...)" assignments
        // followed by the outer where on the same four keys.
        division << suma << "),"
                 << "monto_contado_division = ("
                 << "select isnull(sum(monto_contado_localidad),0)" << suma << "),"
                 << "total_presupuesto_division = ("
                 << "select isnull(sum(total_presupuesto_localidad),0)" << suma << ")"
                 << "where cia_codigo = '0''1'"
                 << "and div_codigo = 'D''2'"
                 << "and ano = 2026"
                 << "and mes = 3";
        // The whole statement is compared line by line, so any change in order or spacing fails.
        QCOMPARE(rbi::budget::salesBudgetDivisionTotalsLines(m, QStringLiteral("0'1"), QStringLiteral("D'2")),
                 division);

        const QStringList company = rbi::budget::salesBudgetCompanyTotalsLines(m, QStringLiteral("0'1"));
        QCOMPARE(company.first(), QStringLiteral("update presupuesto_venta"));
        // The company totals mention no division anywhere, neither in the sums nor in the outer
        // where.
        QVERIFY(company.filter(QStringLiteral("div_codigo")).isEmpty());
        // The three sums are still there, and the last three lines are the where without a
        // division.
        QCOMPARE(company.filter(QStringLiteral("select isnull(sum(")).size(), 3);
        QCOMPARE(company.mid(company.size() - 3),
                 (QStringList{"where cia_codigo = '0''1'", "and ano = 2026", "and mes = 3"}));
    }

    // The level chooses the budget columns, the view, the key of every
    // sub-select and the filters: a division chosen does not restrict the
    // company level.
    void incomeVsForecastLevels()
    {
        // Both levels use these same parameters; only byDivision changes between them, so the
        // division "02" is still set when the company level is built.
        rbi::budget::IncomeVsForecastParams p;
        p.year = QStringLiteral("2026");
        p.day = QStringLiteral("15");
        p.monthName = QStringLiteral("Marzo");
        p.month = 3;
        p.company = QStringLiteral("01");
        p.division = QStringLiteral("02");

        p.byDivision = true;
        // The month name chooses the budget column suffix, so total_presupuesto_division_Marzo is
        // selected under the plain alias total_presupuesto_division.
        const QStringList division = rbi::budget::incomeVsForecastLines(p);
        QCOMPARE(division.mid(0, 3),
                 (QStringList{"select pre.cia_codigo,pre.div_codigo,pre.cia_Descripcion,pre.div_descripcion,",
                              "pre.total_presupuesto_division_Marzo total_presupuesto_division,",
                              "pre.monto_contado_division_Marzo monto_contado_division,"}));
        // Each of the twelve sub-selects is keyed to the row's division and cut off at day 15.
        // Only the one aliased monto_mora_legal_ndc closes right after the month condition.
        QCOMPARE(division.count(QStringLiteral("and div_codigo = pre.div_codigo")), 12);
        QCOMPARE(division.count(QStringLiteral("and mes = 3) monto_mora_legal_ndc")), 1);
        QCOMPARE(division.count(QStringLiteral("and dia <= 15")), 12);
        // The division level reads viewpresupuesto_ingreso_division and filters on both company
        // and division.
        QCOMPARE(division.mid(division.size() - 5),
                 (QStringList{" from viewpresupuesto_ingreso_division pre", "where pre.ano = 2026",
                              "and pre.cia_codigo = '01'", "and pre.div_codigo = '02'",
                              "order by pre.cia_codigo,pre.div_codigo"}));

        p.byDivision = false;
        const QStringList compania = rbi::budget::incomeVsForecastLines(p);
        QCOMPARE(compania.mid(0, 2),
                 (QStringList{"select pre.cia_codigo,pre.cia_Descripcion,",
                              "pre.total_presupuesto_Marzo total_presupuesto,"}));
        // No line of the company level mentions div_codigo, although p.division is still "02".
        QVERIFY(compania.filter(QStringLiteral("div_codigo")).isEmpty());
        QCOMPARE(compania.mid(compania.size() - 4),
                 (QStringList{" from viewpresupuesto_ingreso pre", "where pre.ano = 2026", "and pre.cia_codigo = '01'",
                              "order by pre.cia_codigo"}));
        // The cash returns of the company level name the statistics filter last.
        const qsizetype devoluciones = compania.indexOf(
            QStringLiteral("(select sum(dev_neto) from viewdevoluciones_ventas"));
        QCOMPARE(
            compania.mid(devoluciones + 2, 3),
            (QStringList{"and dev_estado = 'A'", "and tdo_afecta_cxc = 'N'", "and loc_indicador_estadisticas = 'S'"}));
    }

    // Twelve periods from a start in the middle of a year: each period sums
    // its own month number and is labelled with its own year.
    void suggestedOrderPeriods()
    {
        // The periods start from 15 March 2025. The day inside the month does not move the start,
        // so period 1 is Marzo-2025 and period 12 is Febrero-2026, crossing the year end. The
        // third member is empty and adds no condition.
        const QStringList lines = rbi::budget::suggestedOrderLines(
            {rbi::report::monthPeriods(QDate(2025, 3, 15), 12), QStringLiteral("0'1"), QString()});
        QVERIFY(lines.contains(QStringLiteral("'Marzo-2025' Periodo1,")));
        QVERIFY(lines.contains(QStringLiteral("'Febrero-2026' Periodo12,")));
        // Each period sums the month number of its own calendar month: period 1 sums mes 3 and
        // period 12 sums mes 2. Quantities are net of what was returned.
        QVERIFY(lines.contains(QStringLiteral("sum(case mes when 3 then fac.dfa_neto else 0 end) fac_neto_periodo1,")));
        QVERIFY(lines.contains(QStringLiteral(
            "sum(case mes when 2 then fac.dfa_cantidad-fac.dfa_cantidad_devuelta else 0 end) fac_cantidad_periodo12,")));
        // The stock once per item, however many sales lines join it.
        QVERIFY(lines.contains(QStringLiteral("max(ara.color) color,max(ara.ara_existencia) ara_existencia,")));
        // After "where 1=1" only the quoted company follows, and both the grouping and the order
        // use the same four keys.
        QCOMPARE(lines.mid(lines.size() - 4),
                 (QStringList{"where 1=1", "and ara.cia_codigo = '0''1'",
                              "group by ara.cia_codigo,ara.div_codigo,ara.alm_codigo,ara.art_codigo",
                              "order by ara.cia_codigo,ara.div_codigo,ara.alm_codigo,ara.art_codigo"}));
    }

    void purchaseOrders_data()
    {
        // The status is stored as an int, because the enum is not a registered metatype, and is
        // cast back in purchaseOrders.
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("tail");
        using Status = rbi::budget::PurchaseOrdersParams::Status;
        // All adds no condition after the supplier. Each other status adds its own quantity column
        // greater than 0.
        QTest::newRow("Todas") << int(Status::All) << QStringList{"and sup_codigo = 'S''1'"};
        QTest::newRow("Recibidas") << int(Status::Received)
                                   << QStringList{"and sup_codigo = 'S''1'", "and dti_cantidad_recibida > 0"};
        QTest::newRow("Pendientes") << int(Status::Pending)
                                    << QStringList{"and sup_codigo = 'S''1'", "and dti_cantidad_pendiente > 0"};
        QTest::newRow("Canceladas") << int(Status::Cancelled)
                                    << QStringList{"and sup_codigo = 'S''1'", "and dti_cantidad_cancelada > 0"};
    }
    void purchaseOrders()
    {
        QFETCH(int, status);
        QFETCH(QStringList, tail);
        // The head is always the view with the two bound dates, then company and location group;
        // the supplier quote is doubled in every row's tail.
        rbi::budget::PurchaseOrdersParams p;
        p.company = QStringLiteral("01");
        p.locationGroup = QStringLiteral("G1");
        p.supplier = QStringLiteral("S'1");
        p.status = rbi::budget::PurchaseOrdersParams::Status(status);
        QCOMPARE(
            rbi::budget::purchaseOrdersLines(p),
            (QStringList{"select * from vieworden_compra_detalle", "where tri_fecha between :fechainicio and :fechafin",
                         "and cia_codigo = '01'", "and glo_codigo = 'G1'"}
             + tail));
    }

    // Each level filters by the lookups it has: a division or group left
    // chosen in the lists does not narrow a level above it.
    void budgetReportLevels_data()
    {
        // The level is kept as an int for the same reason as the purchase status.
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("lines");
        using Level = rbi::budget::BudgetReportParams::Level;
        // The company level filters only on the company, although a division and a group are also
        // given.
        QTest::newRow("Compañía") << int(Level::Company)
                                  << QStringList{"select * from vista", "where ano = 2026", "and cia_codigo = '01'",
                                                 "order by cia_codigo"};
        QTest::newRow("División") << int(Level::Division)
                                  << QStringList{"select * from vista", "where ano = 2026", "and cia_codigo = '01'",
                                                 "and div_codigo = '02'", "order by cia_codigo,div_codigo"};
        // The location and location-group levels keep the same three filters and differ only in
        // the order: by division or by group code, then by upper-cased location description.
        QTest::newRow("Localidad") << int(Level::Location)
                                   << QStringList{"select * from vista",
                                                  "where ano = 2026",
                                                  "and cia_codigo = '01'",
                                                  "and div_codigo = '02'",
                                                  "and glo_codigo = 'G''3'",
                                                  "order by cia_codigo,div_codigo,upper(loc_descripcion)"};
        QTest::newRow("Grupo Localidad") << int(Level::LocationGroup)
                                         << QStringList{"select * from vista",
                                                        "where ano = 2026",
                                                        "and cia_codigo = '01'",
                                                        "and div_codigo = '02'",
                                                        "and glo_codigo = 'G''3'",
                                                        "order by cia_codigo,glo_codigo,upper(loc_descripcion)"};
    }
    void budgetReportLevels()
    {
        QFETCH(int, level);
        QFETCH(QStringList, lines);
        // Aggregate order: level, view name, year, company, division, location group. The view
        // name is used as given after "from", and the year is spliced unquoted.
        const rbi::budget::BudgetReportParams p{rbi::budget::BudgetReportParams::Level(level),
                                                QStringLiteral("vista"),
                                                QStringLiteral("2026"),
                                                QStringLiteral("01"),
                                                QStringLiteral("02"),
                                                QStringLiteral("G'3")};
        QCOMPARE(rbi::budget::budgetReportLines(p), lines);
    }
};

// No application object is built, since these checks only produce strings. The moc include is
// needed because the Q_OBJECT class lives in this .cpp.
QTEST_APPLESS_MAIN(TestBudgetStatements)
#include "tst_budgetstatements.moc"
