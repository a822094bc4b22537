// Amounts in different currencies are never added, on a fixture built so that
// every window that could add them meets them:
//
//   company 02 "Distribuidora Dos" (books in DOP), location 01 "Central Dos";
//   company 10 "Exportadora Diez" (books in USD), location 01 "Central Diez".
//
//   Receivables at 30/06/2026 (vwtransacciones_cxc), company 02/01, group G1:
//     customer C001: F1 in DOP balance 50.00 (not yet due), F2 in USD 70.00
//     (60 days late); customer C002: F3 in DOP 30.00 (not yet due).
//   Payables at 30/06/2026 (viewtransacciones_cxp), company 02/01, supplier
//     S01: P1 in DOP 45.00 (not yet due), P2 in USD 35.00 (45 days late).
//   Collections of June 2026 (viewtransaccion_cxc_detalle): 02/01 RI 1 in DOP
//     61.00 on its due date, 02/01 RI 2 in USD 500.00 ten days late, 10/01
//     RI 5 in USD 1,300.00 on its due date.
//   Ledger, 15/01/2026, location 01 of both companies: 02 DI 1 1101 debit /
//     4101 credit 200.00; 10 DI 1 1101 debit / 4101 credit 50.00.
//
// The summaries give one row per customer or supplier and currency, the
// blocks and general totals per currency add up, the collections report
// closes each currency on its own, and the ledger reports with the company
// field emptied never put two companies' movements under one total.

#include "aging/sheetreader.h"

#include "common/datamodulo.h"
#include "common/session.h"
#include "common/ui/fieldhooks.h"
#include "common/ui/radiogroup.h"
#include "data/paths.h"
#include "demo/demodatabase.h"
#include "output/band/bandreport.h"
#include "output/band/renderedreport.h"
#include "output/outputservices.h"
#include "reports/ledger/urepdetallecontableauxiliar.h"
#include "reports/receivables/urepantiguedaddeloscobros.h"
#include "reports/receivables/urepantiguedadsaldosmulticompanias.h"
#include "reports/receivables/urepantiguedadsaldosmulticompaniascxp.h"
#include "testutil/testutil.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>
#include <algorithm>
#include <map>
#include <memory>

namespace {

// Statements applied in order after demo::createSchema. The three views are dropped first so
// tables of the same names can be created and filled directly with the rows the reports read.
// Dates are stored as julianday numbers. Only company 02 gets receivables and payables; company 10
// appears in the collections and the ledger.
QStringList fixture()
{
    // Days late follow from the due dates against the cut-off 30/06/2026. F2, due 01/05, is 30 +
    // 30 = 60 days late; P2, due 16/05, is 15 + 30 = 45. RI 2, paid 15/06 against 05/06, is 10
    // days late. F1, F3 and P1 fall due in July.
    return {
        // The receivables and payables views become plain tables holding the
        // documents as the views give them.
        "drop view vwtransacciones_cxc",
        "drop view viewtransaccion_cxc_detalle",
        "drop view viewtransacciones_cxp",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): statements written over two lines
        "insert into companias (cia_codigo, cia_descripcion, mon_codigo) values"
        " ('02','Distribuidora Dos','DOP'), ('10','Exportadora Diez','USD')",
        "insert into divisiones values ('02','D1','Central'), ('10','D1','Central')",
        "insert into localidades (cia_codigo, loc_codigo, loc_descripcion, div_codigo, glo_codigo,"
        " loc_indicador_estadisticas, loc_ind_ncf) values"
        " ('02','01','Central Dos','D1',null,'S','N'), ('10','01','Central Diez','D1',null,'S','N')",
        "insert into usuarios (usr_codigo, usuarioid, usr_nombre) values ('ADMIN', 1, 'Administrador')",
        "insert into usuarios_localidades values ('02','ADMIN','01'), ('10','ADMIN','01')",
        "insert into monedas (mon_codigo, mon_descripcion) values ('DOP','Peso Dominicano'), ('USD','Dólar')",

        "create table vwtransacciones_cxc (cia_codigo text, cia_descripcion text, loc_codigo text,"
        " loc_descripcion text, div_codigo text, div_descripcion text, glo_codigo text,"
        " glo_descripcion text, stc_descripcion text, cgr_codigo text, cgr_descripcion text,"
        " clt_codigo text, clt_nombres text, clt_apellidos text, clt_nombre_completo text,"
        " cob_codigo text, cob_nombre text, mon_codigo text, tdo_codigo text, tdo_tipo text,"
        " tdo_debito_credito text, cxc_codigo text, cxc_item integer, pag_codigo text,"
        " cxc_fecha date, cxc_fecha_vence date, cxc_monto_original real, cxc_balance real,"
        " cxc_estado text)",
        "insert into vwtransacciones_cxc values"
        " ('02','Distribuidora Dos','01','Central Dos','D1','Central','GL1','Capital','Activo','G1','Mayoristas',"
        "  'C001','Ana','Pérez','Ana Pérez','CB1','Pedro Cobros','DOP','FA','FT','D','F1',1,'P-1',"
        "  julianday('2026-06-01'),julianday('2026-07-01'),60,50,'A'),"
        " ('02','Distribuidora Dos','01','Central Dos','D1','Central','GL1','Capital','Activo','G1','Mayoristas',"
        "  'C001','Ana','Pérez','Ana Pérez','CB1','Pedro Cobros','USD','FA','FT','D','F2',1,'P-2',"
        "  julianday('2026-04-01'),julianday('2026-05-01'),80,70,'A'),"
        " ('02','Distribuidora Dos','01','Central Dos','D1','Central','GL1','Capital','Activo','G1','Mayoristas',"
        "  'C002','Luis','Gómez','Luis Gómez','CB1','Pedro Cobros','DOP','FA','FT','D','F3',1,'P-3',"
        "  julianday('2026-06-10'),julianday('2026-07-10'),30,30,'A')",
        "insert into transacciones_cxc (cia_codigo, loc_codigo, tdo_codigo, cxc_codigo, cxc_fecha, clt_codigo,"
        " mon_codigo, cxc_fecha_ultimo_pago) values"
        " ('02','01','FA',1,julianday('2026-06-01'),'C001','DOP',julianday('2026-06-20'))",
        "insert into clientes_grupos (cia_codigo, cgr_codigo, cgr_descripcion) values ('02','G1','Mayoristas')",

        "create table viewtransacciones_cxp (cia_codigo text, cia_descripcion text, loc_codigo text,"
        " loc_descripcion text, sup_codigo text, sup_nombre text, tsu_codigo text,"
        " tsu_descripcion text, mon_codigo text, tdo_codigo text, tdo_tipo text, cxp_codigo text,"
        " cxp_item integer, pag_codigo text, cxp_fecha date, cxp_fecha_vence date,"
        " cxp_monto_original real, cxp_balance real, cxp_estado text)",
        "insert into viewtransacciones_cxp values"
        " ('02','Distribuidora Dos','01','Central Dos','S01','Suplidora Uno','T1','Locales','DOP','CP','CO','P1',1,"
        "  'Q-1',julianday('2026-06-01'),julianday('2026-07-01'),45,45,'A'),"
        " ('02','Distribuidora Dos','01','Central Dos','S01','Suplidora Uno','T1','Locales','USD','CP','CO','P2',1,"
        "  'Q-2',julianday('2026-04-01'),julianday('2026-05-16'),35,35,'A')",

        "create table viewtransaccion_cxc_detalle (cia_codigo text, cia_descripcion text, div_codigo text,"
        " div_descripcion text, loc_codigo text, loc_descripcion text, cgr_codigo text, cgr_descripcion text,"
        " cob_codigo text, cob_nombre text, cob_codigo_cxc text, clt_codigo text, clt_nombre_completo text,"
        " tdo_codigo text, tdo_tipo text, cxc_codigo integer, cxc_fecha date, cxc_estado text, mon_codigo text,"
        " fecha_vence_pagare date, dcc_monto_sinmora real, monto_debito real, dcc_cargo real)",
        "insert into viewtransaccion_cxc_detalle values"
        " ('02','Distribuidora Dos','D1','Central','01','Central Dos','G1','Mayoristas','CB1','Pedro Cobros','CB1',"
        "  'C001','Ana Pérez','RI','RI',1,julianday('2026-06-12'),'A','DOP',julianday('2026-06-12'),61,null,0),"
        " ('02','Distribuidora Dos','D1','Central','01','Central Dos','G1','Mayoristas','CB1','Pedro Cobros','CB1',"
        "  'C001','Ana Pérez','RI','RI',2,julianday('2026-06-15'),'A','USD',julianday('2026-06-05'),500,null,0),"
        " ('10','Exportadora Diez','D1','Central','01','Central Diez','G1','Mayoristas','CB1','Pedro Cobros','CB1',"
        "  'C900','Export Corp','RI','RI',5,julianday('2026-06-20'),'A','USD',julianday('2026-06-20'),1300,null,0)",

        "insert into catalogo_cuentas values ('02','1101','Caja',1,'D',1), ('02','4101','Ventas',4,'D',-1),"
        " ('10','1101','Caja',1,'D',1), ('10','4101','Ventas',4,'D',-1)",
        "insert into tipos_documentos (cia_codigo, tdo_codigo, tdo_descripcion, tdo_tipo) values"
        " ('02','DI','Diario','DI'), ('10','DI','Diario','DI')",
        "insert into transacciones_contables values"
        " ('02','DI',1,julianday('2026-01-15'),'01','Venta',null,null,'A'),"
        " ('10','DI',1,julianday('2026-01-15'),'01','Venta',null,null,'A')",
        "insert into transacciones_contables_detalle values"
        " ('02','DI',1,1,'1101','01',200,0,null), ('02','DI',1,2,'4101','01',0,200,null),"
        " ('10','DI',1,1,'1101','01',50,0,null), ('10','DI',1,2,'4101','01',0,50,null)",
    };
}

void type(QWidget *window, const QString &field, const QString &text)
{
    // If the edit is missing, QVERIFY2 fails the test and returns from this helper only, so the
    // calling test goes on after the failure is recorded.
    auto *edit = window->findChild<QLineEdit *>(field);
    QVERIFY2(edit, qPrintable(field));
    edit->setText(text);
    // After setText the edit is passed to rbi::ui::runOnExit. Typing an empty string, as the
    // ledger tests do for the company, goes through the same steps.
    rbi::ui::runOnExit(edit);
}

void click(QWidget *window, const QString &button)
{
    auto *b = window->findChild<QAbstractButton *>(button);
    QVERIFY2(b, qPrintable(button));
    // The tests read the output right after this call, relying on the click running the report
    // before it returns.
    b->click();
}

void choose(QWidget *window, const QString &group, int item)
{
    auto *rg = window->findChild<rbi::ui::RadioGroup *>(group);
    QVERIFY2(rg, qPrintable(group));
    // The tests use 0 for the summary shape and 1 for the detailed one, as the file names and data
    // rows pair them.
    rg->setItemIndex(item);
}

// The printed pages as lines: the texts of each page grouped by their top
// edge and joined left to right by " | "; each page starts with "<página n>".
QStringList printedLines(rbi::output::BandReport &report)
{
    // Rows are keyed by the top edge in tenths, qRound(top * 10). Tops of 12.31 and 12.34 both
    // give 123 and join one line, while 12.36 gives 124 and starts another. The std::map yields
    // rows top to bottom, and sorting the (left, text) pairs puts texts left to right, so
    // "MONEDA:" left of "DOP" gives "MONEDA: | DOP".
    const rbi::output::RenderedReport pages = rbi::test::laidOutAgain(report);
    QStringList lines;
    for (int p = 0; p < pages.pageCount(); ++p) {
        // The page marker lets tests split the lines by page, as ledgerByDate does with "<página
        // 2>".
        lines << QStringLiteral("<página %1>").arg(p + 1);
        std::map<int, std::vector<std::pair<qreal, QString>>> rows;
        for (const auto &e : pages.pages[p].elements) {
            if (e.type != rbi::output::PageElement::Type::Text)
                continue;
            const QString t = pages.elementText(e, p).trimmed();
            if (!t.isEmpty())
                rows[qRound(e.rect.top() * 10)].push_back({e.rect.left(), t});
        }
        for (auto &[top, items] : rows) {
            std::sort(items.begin(), items.end());
            QStringList texts;
            for (const auto &item : items)
                texts << item.second;
            lines << texts.join(QStringLiteral(" | "));
        }
    }
    return lines;
}

// The rows of a written sheet that lie in a currency's block ("Moneda X"
// heading up to "Total general X"), as the text of one column and the number
// of another; and the general total of that column.
struct CurrencyBlock {
    // keys and amounts are parallel: entry i of each comes from the same sheet row.
    QStringList keys;
    QList<double> amounts;
    // Stays -1 when any heading or column is not found, so comparing it with an expected total
    // then fails.
    double total = -1;
};

// The header is the row findRow gives for amountCaption, and both columns are located in it. The
// block spans the rows strictly between the "Moneda X" heading and the "Total general X" row. For
// the DOP summary, C001 50 and C002 30 lie between them, and the total row gives 80.
CurrencyBlock block(const aging_sheet::Sheet &sheet, const QString &currency, const QString &keyCaption,
                    const QString &amountCaption)
{
    CurrencyBlock out;
    const int header = sheet.findRow(amountCaption);
    const int key = sheet.findColumn(header, keyCaption);
    const int amount = sheet.findColumn(header, amountCaption);
    const int first = sheet.findRow(QStringLiteral("Moneda ") + currency);
    const int last = sheet.findRow(QStringLiteral("Total general ") + currency);
    // Also returns the defaults when the total row comes before the heading.
    if (header < 0 || key < 0 || amount < 0 || first < 0 || last < first)
        return out;
    for (int r = first + 1; r < last; ++r) {
        // Only rows whose amount cell holds a double are kept, so subheadings and blank rows
        // inside the block are skipped.
        if (sheet.cell(r, amount).typeId() == QMetaType::Double) {
            out.keys << sheet.cell(r, key).toString();
            out.amounts << sheet.cell(r, amount).toDouble();
        }
    }
    // The total is read from the closing row itself, not added up from the rows. A report that
    // sums both currencies into it therefore disagrees with the rows.
    out.total = aging_sheet::value(sheet, last, amount);
    return out;
}

} // namespace

// Every test reads one SQLite database built once in initTestCase and shared by all rows; init
// clears the captured messages before each.
class TestMonedas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void receivablesSummary_data();
    void receivablesSummary();
    void payablesExports();
    void collectionsBand_data();
    void collectionsBand();
    void collectionsSheets();
    void ledgerByDate_data();
    void ledgerByDate();
    void ledgerDetail_data();
    void ledgerDetail();

private:
    // The reports write their xlsx files here, and the tests read them back by file name right
    // after clicking print.
    QString documents() const { return rbi::paths::documentsFolder(); }

    // Owned for the whole case and released in cleanupTestCase in reverse order of creation.
    std::unique_ptr<rbi::test::TempBase> m_base;
    std::unique_ptr<rbi::test::MessageCapture> m_messages;
    std::unique_ptr<rbi::TFDataModulo> m_dm;
};

void TestMonedas::initTestCase()
{
    RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Python);
    m_base = std::make_unique<rbi::test::TempBase>();
    const QString path = m_base->path(QStringLiteral("suite.db"));
    // The schema comes first and the fixture runs on top of it, since the fixture inserts into its
    // tables and drops its views.
    rbi::demo::createSchema(path);
    rbi::test::createDatabase(path, fixture());
    // Company 02 and user ADMIN match the fixture, where ADMIN is linked to location 01 of both
    // companies.
    rbi::session().CompaniaActual = QStringLiteral("02");
    rbi::session().DescripcionCompaniaActual = QStringLiteral("Distribuidora Dos");
    rbi::session().UsuarioActual = QStringLiteral("ADMIN");
    m_dm = std::make_unique<rbi::TFDataModulo>(false);
    // Both connections open the same SQLite file, so each report reads the fixture whichever
    // connection it uses.
    m_dm->puntoventa.open(rbi::test::sqliteConnectionString(path));
    m_dm->vizEziraruvav.open(rbi::test::sqliteConnectionString(path));
    // Every test asserts that this capture stays empty after clicking print.
    m_messages = std::make_unique<rbi::test::MessageCapture>();
    // Batch mode is set with a callback that does nothing with the string it gets; cleanupTestCase
    // turns it off.
    rbi::output::setBatchMode(true, [](const QString &) {});
}

void TestMonedas::cleanupTestCase()
{
    // Batch mode is turned off first. The temporary folder holding suite.db is released last,
    // after the data module whose connections use it.
    rbi::output::setBatchMode(false);
    m_messages.reset();
    m_dm.reset();
    m_base.reset();
}

void TestMonedas::init()
{
    // Clearing before each row means each empty-messages check sees only that row's messages.
    m_messages->sink.clear();
}

void TestMonedas::receivablesSummary_data()
{
    QTest::addColumn<QString>("grupo");
    // Every customer of the fixture is in group G1, so both rows must give the same sheet.
    QTest::newRow("sin filtros") << QString();
    QTest::newRow("grupo de clientes") << QStringLiteral("G1");
}

void TestMonedas::receivablesSummary()
{
    QFETCH(QString, grupo);
    rbi::TFRepAntiguedadSaldosMultiCompanias w;
    type(&w, QStringLiteral("editcgr_codigo"), grupo);
    // Item 0 is the summary shape, which writes antiguedad_saldos_cxc_resumen.xlsx.
    choose(&w, QStringLiteral("rgTipo"), 0);
    type(&w, QStringLiteral("editcxc_fecha_corte"), QStringLiteral("30/06/2026"));
    click(&w, QStringLiteral("btnImprimir"));
    QVERIFY2(m_messages->sink.entries.isEmpty(), qPrintable(m_messages->sink.texts().join('|')));

    // C001 has a row in each currency; each block adds only its own rows.
    const aging_sheet::Sheet sheet = aging_sheet::read(documents() + "antiguedad_saldos_cxc_resumen.xlsx");
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    const CurrencyBlock dop = block(sheet, "DOP", "Cliente", "Balance");
    const CurrencyBlock usd = block(sheet, "USD", "Cliente", "Balance");
    // DOP holds C001 50 and C002 30, adding to 80; USD holds only C001's 70. A mixed total would
    // read 150.
    QCOMPARE(dop.keys, (QStringList{"C001", "C002"}));
    QCOMPARE(dop.amounts, (QList<double>{50, 30}));
    QCOMPARE(dop.total, 80.0);
    QCOMPARE(usd.keys, QStringList{"C001"});
    QCOMPARE(usd.amounts, QList<double>{70});
    QCOMPARE(usd.total, 70.0);
    // The dollar row's amounts are its own: original 80, 60 days late.
    const int header = sheet.findRow(QStringLiteral("Balance"));
    // findRow with a start row finds the C001 after the "Moneda USD" heading rather than an
    // earlier C001 row.
    const int usdRow = sheet.findRow(QStringLiteral("C001"), sheet.findRow(QStringLiteral("Moneda USD")));
    QCOMPARE(sheet.cell(usdRow, sheet.findColumn(header, QStringLiteral("Monto Original"))).toDouble(), 80.0);
    // F2 is 60 days late at the cut-off, so its whole balance of 70 lands in the 31-60 column,
    // leaving 0 not yet due.
    QCOMPARE(sheet.cell(usdRow, sheet.findColumn(header, QStringLiteral("31-60 Dias"))).toDouble(), 70.0);
    QCOMPARE(sheet.cell(usdRow, sheet.findColumn(header, QStringLiteral("No Vencido"))).toDouble(), 0.0);
}

void TestMonedas::payablesExports()
{
    // One window serves both shapes; only rgTipo changes between the two prints.
    rbi::TFRepAntiguedadSaldosMultiCompaniasCXP w;
    type(&w, QStringLiteral("editcxc_fecha_corte"), QStringLiteral("30/06/2026"));
    struct Shape {
        int tipo;
        QString file;
        int balanceColumn;
    };
    // Item 0 writes the summary file with BALANCE in column 13, item 1 the detail file with it in
    // column 18. In both, MONEDA must sit just right of BALANCE.
    for (const Shape &shape : {Shape{0, "AntiguedadResumenCXP.xlsx", 13}, Shape{1, "AntiguedadDetalleCXP.xlsx", 18}}) {
        choose(&w, QStringLiteral("rgTipo"), shape.tipo);
        click(&w, QStringLiteral("btnImprimir"));
        QVERIFY2(m_messages->sink.entries.isEmpty(), qPrintable(m_messages->sink.texts().join('|')));
        const aging_sheet::Sheet sheet = aging_sheet::read(documents() + shape.file);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        // The export's heading comes first, then the column headers.
        const int header = sheet.findRow(QStringLiteral("MONEDA"));
        QVERIFY(header > 0);
        // S01 owes in two currencies: two rows, each naming its currency.
        QCOMPARE(sheet.rows.size(), header + 3);
        const int moneda = sheet.findColumn(header, QStringLiteral("MONEDA"));
        QCOMPARE(sheet.findColumn(header, QStringLiteral("BALANCE")), shape.balanceColumn);
        QCOMPARE(moneda, shape.balanceColumn + 1);
        QMap<QString, double> balances;
        for (int r = header + 1; r < sheet.rows.size(); ++r)
            balances[sheet.cell(r, moneda).toString()] += sheet.cell(r, shape.balanceColumn).toDouble();
        QCOMPARE(balances, (QMap<QString, double>{{"DOP", 45}, {"USD", 35}}));
    }
}

void TestMonedas::collectionsBand_data()
{
    QTest::addColumn<int>("tipo");
    QTest::newRow("Resumido") << 0;
    QTest::newRow("Detallado") << 1;
}

void TestMonedas::collectionsBand()
{
    QFETCH(int, tipo);
    rbi::TFRepAntiguedaddeloscobros w;
    type(&w, QStringLiteral("editcxc_fechad"), QStringLiteral("01/06/2026"));
    type(&w, QStringLiteral("editcxc_fechah"), QStringLiteral("30/06/2026"));
    // Excel output is unchecked, and the printed band report in ppReport1 is read instead.
    w.cbExcel->setChecked(false);
    choose(&w, QStringLiteral("rgtipo"), tipo);
    click(&w, QStringLiteral("btnImprimir"));
    QVERIFY2(m_messages->sink.entries.isEmpty(), qPrintable(m_messages->sink.texts().join('|')));

    const QStringList lines = printedLines(*w.ppReport1);
    // Location 01 of company 02 is a block in each currency; the general
    // totals are one per currency, in currency order.
    const QStringList totals = lines.filter(QStringLiteral("TOTAL "));
    // DOP has only RI 1, 61 on its due date. USD has company 02's RI 2, 500 ten days late in the
    // second column, and company 10's RI 5, 1,300 on time. The USD general total is therefore
    // 1,300 + 500 = 1,800.
    QCOMPARE(totals,
             (QStringList{
                 "DOP | TOTAL LOCALIDAD | 61.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 61.00",
                 "DOP | TOTAL GENERAL | 61.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 61.00",
                 "USD | TOTAL LOCALIDAD | 0.00 | 500.00 | 0.00 | 0.00 | 0.00 | 0.00 | 500.00",
                 "USD | TOTAL LOCALIDAD | 1,300.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 1,300.00",
                 "USD | TOTAL GENERAL | 1,300.00 | 500.00 | 0.00 | 0.00 | 0.00 | 0.00 | 1,800.00",
             }));
    QVERIFY(lines.indexOf(QStringLiteral("MONEDA: | DOP")) < lines.indexOf(QStringLiteral("MONEDA: | USD")));
    // Location 01 of company 02 is headed once in each currency block.
    QCOMPARE(lines.count(QStringLiteral("( | 01 | ) | Central Dos")), 2);
    // Each block's shares are of its own currency's total.
    const int general = lines.indexOf(totals.last());
    // The line after the last general total holds the USD shares: 1,300 / 1,800 = 72.22 % and 500
    // / 1,800 = 27.78 %.
    QVERIFY2(lines.value(general + 1).startsWith(QStringLiteral("72.22 | % | 27.78 | %")),
             qPrintable(lines.value(general + 1)));
    // The receipt lines of "Detallado" stay within their currency's block.
    if (tipo == 1) {
        const int usd = lines.indexOf(QStringLiteral("MONEDA: | USD"));
        // The pipes and the bracket are escaped because printedLines joins texts with " | " and
        // the line holds a literal [. RI 1 must come before the USD heading and RI 2 after it.
        const int rd1 = lines.indexOf(QRegularExpression(QStringLiteral("12/06/2026 \\| \\[ \\| RI \\| 1 \\| .*")));
        const int usd2 = lines.indexOf(QRegularExpression(QStringLiteral("15/06/2026 \\| \\[ \\| RI \\| 2 \\| .*")));
        QVERIFY2(rd1 >= 0 && rd1 < usd && usd2 > usd, qPrintable(lines.join('\n')));
    }
}

void TestMonedas::collectionsSheets()
{
    // cbExcel is not touched here, and each print is expected to write the xlsx file named in its
    // shape.
    rbi::TFRepAntiguedaddeloscobros w;
    type(&w, QStringLiteral("editcxc_fechad"), QStringLiteral("01/06/2026"));
    type(&w, QStringLiteral("editcxc_fechah"), QStringLiteral("30/06/2026"));
    struct Shape {
        int tipo;
        QString file;
        QString keyCaption;
        QStringList dopKeys, usdKeys;
    };
    // The summary sheet keys rows by location description and the detailed one by receipt number,
    // so the USD keys are the two locations or receipts 2 and 5.
    const Shape shapes[] = {
        {0, "antiguedad de los cobros resumido.xlsx", "Descripción", {"Central Dos"}, {"Central Dos", "Central Diez"}},
        {1, "antiguedad de los cobros detallado.xlsx", "Recibo", {"1"}, {"2", "5"}},
    };
    for (const Shape &shape : shapes) {
        choose(&w, QStringLiteral("rgtipo"), shape.tipo);
        click(&w, QStringLiteral("btnImprimir"));
        QVERIFY2(m_messages->sink.entries.isEmpty(), qPrintable(m_messages->sink.texts().join('|')));
        const aging_sheet::Sheet sheet = aging_sheet::read(documents() + shape.file);
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        const CurrencyBlock dop = block(sheet, "DOP", shape.keyCaption, "Total Neto");
        const CurrencyBlock usd = block(sheet, "USD", shape.keyCaption, "Total Neto");
        // Location 01 of company 02 (or its receipts) appears in both blocks.
        QCOMPARE(dop.keys, shape.dopKeys);
        QCOMPARE(usd.keys, shape.usdKeys);
        // Each block's amounts and total must be its own: 61 for DOP, and 500 + 1,300 = 1,800 for
        // USD.
        QCOMPARE(dop.amounts, QList<double>{61});
        QCOMPARE(usd.amounts, (QList<double>{500, 1300}));
        QCOMPARE(dop.total, 61.0);
        QCOMPARE(usd.total, 1800.0);
    }
}

void TestMonedas::ledgerByDate_data()
{
    QTest::addColumn<bool>("grupoLocalidad");
    QTest::newRow("detalle contable") << false;
    QTest::newRow("por grupo de localidad") << true;
}

void TestMonedas::ledgerByDate()
{
    QFETCH(bool, grupoLocalidad);
    // Both window types are held through the base class pointer, which unique_ptr deletes at the
    // end of the row.
    std::unique_ptr<rbi::Tfrepdetallecontableauxiliar> w(grupoLocalidad ? new rbi::TfrepdetallecontableauxiliarGL
                                                                        : new rbi::Tfrepdetallecontableauxiliar);
    // An empty company field lets both companies' entries in. The range covers 15/01/2026, and
    // account 4101 is credited 200 in company 02 and 50 in company 10.
    type(w.get(), QStringLiteral("editcia_codigo"), QString());
    type(w.get(), QStringLiteral("editbat_fechad"), QStringLiteral("01/01/2026"));
    type(w.get(), QStringLiteral("editbat_fechah"), QStringLiteral("31/01/2026"));
    type(w.get(), QStringLiteral("edidcat_codigo"), QStringLiteral("4101"));
    // With cbFecha checked, the lines are read from the report returned by repfecha.
    w->findChild<QCheckBox *>(QStringLiteral("cbFecha"))->setChecked(true);
    click(w.get(), QStringLiteral("btnImprimir"));
    QVERIFY2(m_messages->sink.entries.isEmpty(), qPrintable(m_messages->sink.texts().join('|')));

    // Same account, date and location code in two companies: each company's
    // line is printed under its own totals, on its own page.
    const QStringList lines = printedLines(w->repfecha());
    const int second = lines.indexOf(QStringLiteral("<página 2>"));
    QVERIFY2(second > 0, qPrintable(lines.join('\n')));
    // Lines before the marker belong to page 1, the rest to page 2 on.
    const QStringList dos = lines.mid(0, second), diez = lines.mid(second);
    QVERIFY(!dos.filter(QStringLiteral("Distribuidora Dos")).isEmpty());
    // A credit of 200 with no debit gives 0.00 − 200.00 = −200.00, repeated in the day and account
    // totals.
    QVERIFY(dos.contains(QStringLiteral("01 | Central Dos | 0.00 | 200.00 | -200.00")));
    QVERIFY(dos.contains(QStringLiteral("Total del día | 0.00 | 200.00 | -200.00")));
    QVERIFY(dos.contains(QStringLiteral("Total de la cuenta | 0.00 | 200.00 | -200.00")));
    QVERIFY(!diez.filter(QStringLiteral("Exportadora Diez")).isEmpty());
    QVERIFY(dos.filter(QStringLiteral("Exportadora Diez")).isEmpty());
    QVERIFY(diez.contains(QStringLiteral("01 | Central Diez | 0.00 | 50.00 | -50.00")));
    QVERIFY(diez.contains(QStringLiteral("Total del día | 0.00 | 50.00 | -50.00")));
    QVERIFY(diez.contains(QStringLiteral("Total de la cuenta | 0.00 | 50.00 | -50.00")));
    // 250.00 would be 200 + 50, the two companies' credits under one total, so no line may show
    // it.
    QVERIFY2(lines.filter(QStringLiteral("250.00")).isEmpty(), qPrintable(lines.join('\n')));
}

void TestMonedas::ledgerDetail_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QStringList>("sums");
    QTest::addColumn<QStringList>("headings");
    // With the company empty, both companies print, each under a "Compañía:" heading with its own
    // sums. With company 10, only its 50.00 debit appears and there is no heading line.
    QTest::newRow("todas las compañías") << QString() << QStringList{"200.00 | 0.00", "50.00 | 0.00"}
                                         << QStringList{"Compañía: | 02", "Compañía: | 10"};
    QTest::newRow("una compañía") << QStringLiteral("10") << QStringList{"50.00 | 0.00"} << QStringList{};
}

void TestMonedas::ledgerDetail()
{
    QFETCH(QString, company);
    QFETCH(QStringList, sums);
    QFETCH(QStringList, headings);
    rbi::Tfrepdetallecontableauxiliar w;
    type(&w, QStringLiteral("editcia_codigo"), company);
    type(&w, QStringLiteral("editbat_fechad"), QStringLiteral("01/01/2026"));
    type(&w, QStringLiteral("editbat_fechah"), QStringLiteral("31/01/2026"));
    // Account 1101 is debited 200 in company 02 and 50 in company 10, with no credit.
    type(&w, QStringLiteral("edidcat_codigo"), QStringLiteral("1101"));
    click(&w, QStringLiteral("btnImprimir"));
    QVERIFY2(m_messages->sink.entries.isEmpty(), qPrintable(m_messages->sink.texts().join('|')));

    // Account 1101 of each company has its own block and its own sums.
    const QStringList lines = printedLines(w.rDetalleCuenta());
    // The pattern matches lines made of just two amounts, such as "200.00 | 0.00" or "1,300.00 |
    // 0.00", which are the block sums.
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^\\d[\\d,]*\\.\\d\\d \\| \\d[\\d,]*\\.\\d\\d$"))), sums);
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^Compañía: \\| "))), headings);
    // The account caption appears once per company block, so its count must equal the number of
    // sums.
    QCOMPARE(lines.count(QStringLiteral("1101 | Caja")), sums.size());
}

// QTEST_MAIN creates the application object that the tested windows need.
QTEST_MAIN(TestMonedas)
#include "tst_monedas.moc"
