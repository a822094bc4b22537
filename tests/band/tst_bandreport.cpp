// The band-report engine: groups, running sums, a sub-report refilled by a
// band handler, page n of m, keep-together, new pages, growing memos, hidden
// bands, and PDF output checked through pdftotext.

#include "data/connection.h"
#include "data/dataset.h"
#include "data/error.h"
#include "data/messages.h"
#include "output/band/bandreport.h"
#include "output/band/datasetpipeline.h"
#include "output/band/memorypipeline.h"
#include "output/band/pagerenderer.h"
#include "output/band/pagespool.h"
#include "output/band/reportlayouter.h"
#include "output/band/reportpreview.h"
#include "output/outputservices.h"
#include "testutil/testutil.h"

#include <QFontInfo>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace rbi::output;

namespace {

// Text of a PDF in reading order (pdftotext -layout).
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The texts of one rendered page, top to bottom, with page tokens filled.
QStringList pageTexts(const RenderedReport &r, int page)
{
    QList<PageElement> texts;
    for (const PageElement &e : r.pages.at(page).elements)
        if (e.type == PageElement::Type::Text)
            texts.append(e);
    std::stable_sort(texts.begin(), texts.end(), [](const PageElement &a, const PageElement &b) {
        return a.rect.top() < b.rect.top() - 0.01
            || (qAbs(a.rect.top() - b.rect.top()) <= 0.01 && a.rect.left() < b.rect.left());
    });
    QStringList out;
    for (const PageElement &e : texts)
        out.append(r.elementText(e, page));
    return out;
}

// The page (0-based) on which a text first appears, -1 when nowhere.
int pageOf(const RenderedReport &r, const QString &text)
{
    for (int p = 0; p < r.pageCount(); ++p)
        if (pageTexts(r, p).contains(text))
            return p;
    return -1;
}

// Texts whose boxes overlap on the same page, and texts outside the paper.
QStringList layoutFaults(const RenderedReport &r)
{
    QStringList faults;
    const QRectF paper(QPointF(0, 0), r.pageSetup.pageSize());
    for (int p = 0; p < r.pageCount(); ++p) {
        QList<PageElement> texts;
        for (const PageElement &e : r.pages.at(p).elements)
            if (e.type == PageElement::Type::Text)
                texts.append(e);
        for (int i = 0; i < texts.size(); ++i) {
            if (!paper.contains(texts[i].rect))
                faults << QStringLiteral("page %1: \"%2\" leaves the paper").arg(p + 1).arg(texts[i].text);
            for (int j = i + 1; j < texts.size(); ++j) {
                const QRectF a = texts[i].rect.adjusted(0.05, 0.05, -0.05, -0.05);
                if (a.intersects(texts[j].rect.adjusted(0.05, 0.05, -0.05, -0.05)))
                    faults << QStringLiteral("page %1: \"%2\" overlaps \"%3\"")
                                  .arg(p + 1)
                                  .arg(r.elementText(texts[i], p), r.elementText(texts[j], p));
            }
        }
    }
    return faults;
}

// Sales rows: 3 locations with 30, 4 and 40 rows, amounts i * 10.25.
std::unique_ptr<MemoryPipeline> salesRows()
{
    auto rows = std::make_unique<MemoryPipeline>(
        QStringLiteral("plVentas"), QStringList{"loc_codigo", "loc_descripcion", "fac_codigo", "fac_neto"});
    int n = 0;
    const QList<QPair<QString, int>> locations{{"01", 30}, {"02", 4}, {"03", 40}};
    for (const auto &[loc, count] : locations)
        for (int i = 1; i <= count; ++i)
            rows->addRow({loc, QStringLiteral("Localidad %1").arg(loc),
                          QStringLiteral("F%1").arg(++n, 4, 10, QChar('0')), i * 10.25});
    return rows;
}

double locationTotal(int count)
{
    double sum = 0;
    for (int i = 1; i <= count; ++i)
        sum += i * 10.25;
    return sum;
}

// The reports ask for Arial; where it is missing, fontconfig must stand in a
// font of the same widths (Liberation Sans, Arimo), or every measured layout
// differs from the one the tests expect. Empty when such a font is there.
QString missingReportFont()
{
    const QFontInfo found(TextItem::defaultFont());
    const QStringList sameWidths{QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
    if (sameWidths.contains(found.family(), Qt::CaseInsensitive))
        return {};
    return QStringLiteral("the reports ask for \"%1\" and the system gives \"%2\", which is wider; install a font "
                          "with Arial's widths (Debian: fonts-liberation2, see scripts/install-deps.sh)")
        .arg(TextItem::defaultFont().family(), found.family());
}

// Keeps the pages a layout hands over, and the row the pipeline stood on
// when each arrived.
struct CollectingSink : PageSink {
    Pipeline *pipeline = nullptr;
    QList<RenderedPage> pages;
    QList<int> rowAtArrival;
    void takePage(RenderedPage &&page) override
    {
        pages.append(std::move(page));
        rowAtArrival.append(pipeline ? pipeline->recNo() : -1);
    }
};

// An element as a comparable text: kind, box, text, font, token.
QString describe(const PageElement &e)
{
    return QStringLiteral("%1 %2,%3 %4x%5 %6 %7 %8 %9")
        .arg(int(e.type))
        .arg(e.rect.left(), 0, 'f', 3)
        .arg(e.rect.top(), 0, 'f', 3)
        .arg(e.rect.width(), 0, 'f', 3)
        .arg(e.rect.height(), 0, 'f', 3)
        .arg(e.text, e.font.toString())
        .arg(int(e.token))
        .arg(e.fill.isValid() ? e.fill.name() : QStringLiteral("-"));
}

QStringList describe(const RenderedPage &page)
{
    QStringList out;
    for (const PageElement &e : page.elements)
        out << describe(e);
    return out;
}

} // namespace

class TestBandReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RBI_SKIP_WITHOUT_TOOLS(rbi::test::Tool::Pdftotext); }
    void groupsSumsSubReportAndPageCountInPdf();
    void dataSetPipelinesWithRequeriedSubReport();
    void footerHandlerSeesLastRowOfGroup();
    void oneDirectionalDataSetPrintsTheSameWithFewRows_data();
    void oneDirectionalDataSetPrintsTheSameWithFewRows();
    void keepTogetherMovesGroupToNextPage();
    void pagesHandedOverAsLaidOutAreTheWholeReport_data();
    void pagesHandedOverAsLaidOutAreTheWholeReport();
    void spooledPagesReadBackAsWritten();
    void spooledFontsAndTextsReadBackAsWritten();
    void startNewPageAndHeaderReprint();
    void groupHeaderNotLeftAtFootOfPage();
    void growingMemoPushesItemsDown_data();
    void growingMemoPushesItemsDown();
    void hiddenBandsAndItemsPrintNothing();
    void emptyPipelineStillPrintsTitleAndSummary();
    void longSubReportFlowsOverPages();
    void missingFieldRaisesError();
    void pipelineRestartedByHandlerStops();
    void customLandscapePaper();
    void pdfReplacedWholeOrNotAtAll();
    void printsPageRangeAndCopies_data();
    void printsPageRangeAndCopies();
    void previewPagesThroughReport();
    void archivedPdfIsAnnounced();
};

// One report with everything of the common case: page header with the page
// count, a group per location with a running sum and count, a sub-report of
// returns refilled for each location by the group header's handler, and a
// grand total in the summary.
void TestBandReport::groupsSumsSubReportAndPageCountInPdf()
{
    BandReport rep;
    rep.setObjectName(QStringLiteral("rep1"));
    rep.setDocumentTitle(QStringLiteral("Ventas por Localidad"));
    rep.setPipeline(salesRows());

    MemoryPipeline allReturns(QStringLiteral("all"), {"loc_codigo", "tipo_devolucion", "dev_neto"});
    allReturns.addRow({"01", "Devolucion Uno", 100.0});
    allReturns.addRow({"03", "Devolucion Tres A", 55.5});
    allReturns.addRow({"03", "Devolucion Tres B", 44.5});
    MemoryPipeline returns(QStringLiteral("plDevoluciones"), {"loc_codigo", "tipo_devolucion", "dev_neto"});

    const qreal w = rep.contentWidth();
    rep.pageHeader().setHeight(14);
    rep.pageHeader().addLabel(QStringLiteral("Ventas por Localidad"), {0, 0, w, 7})->setAlignment(Qt::AlignHCenter);
    rep.pageHeader().addSystem(SystemField::Value::PageNofM, {w - 50, 7, 50, 5})->setAlignment(Qt::AlignRight);
    rep.pageHeader().addHorizontalLine(13, 0, w);

    BandGroup *g = rep.addGroup(QStringLiteral("pgrp1"), QStringLiteral("loc_codigo"));
    g->header().setHeight(12);
    g->header().addField(QStringLiteral("loc_descripcion"), {0, 0, 80, 6})->setBold(true);
    SubReportItem *sub = g->header().addSubReport(QStringLiteral("subDevoluciones"), {10, 6, 120, 0});
    sub->report()->setPipeline(&returns);
    sub->report()->detail().setHeight(5);
    sub->report()->detail().addField(QStringLiteral("tipo_devolucion"), {0, 0, 60, 5});
    sub->report()
        ->detail()
        .addField(QStringLiteral("dev_neto"), {60, 0, 40, 5}, QStringLiteral("#,0.00"))
        ->setAlignment(Qt::AlignRight);
    g->header().setBeforePrint([&](Band &) {
        returns.clear();
        const QString loc = rep.pipeline()->value(QStringLiteral("loc_codigo")).toString();
        for (allReturns.first(); !allReturns.eof(); allReturns.next())
            if (allReturns.value(QStringLiteral("loc_codigo")).toString() == loc)
                returns.addRow({loc, allReturns.value(QStringLiteral("tipo_devolucion")),
                                allReturns.value(QStringLiteral("dev_neto"))});
    });

    rep.detail().setHeight(5);
    rep.detail().addField(QStringLiteral("fac_codigo"), {10, 0, 30, 5});
    rep.detail()
        .addField(QStringLiteral("fac_neto"), {100, 0, 40, 5}, QStringLiteral("#,0.00"))
        ->setAlignment(Qt::AlignRight);
    rep.detail()
        .addCalc(QStringLiteral("fac_neto"), {150, 0, 40, 5}, QStringLiteral("#,0.00"),
                 QStringLiteral("runningInGroup"))
        ->setResetGroup(QStringLiteral("pgrp1"));

    g->footer().setHeight(8);
    g->footer().addLabel(QStringLiteral("Total Localidad"), {10, 1, 60, 5});
    CalcField *count = g->footer().addCalc(QString(), {70, 1, 20, 5}, QStringLiteral("#,0"));
    count->setFunction(CalcField::Function::Count);
    count->setResetGroup(QStringLiteral("pgrp1"));
    g->footer()
        .addCalc(QStringLiteral("fac_neto"), {100, 1, 40, 5}, QStringLiteral("#,0.00"))
        ->setResetGroup(QStringLiteral("pgrp1"));

    rep.summary().setHeight(8);
    rep.summary().addLabel(QStringLiteral("Total General"), {10, 1, 60, 5});
    rep.summary().addCalc(QStringLiteral("fac_neto"), {100, 1, 40, 5}, QStringLiteral("#,0.00"));
    rep.pageFooter().setHeight(6);
    rep.pageFooter().addSystem(SystemField::Value::PrintDate, {0, 1, 40, 5});

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rep1.pdf"));
    rep.exportPdf(pdf);
    const QString text = pdfText(pdf);
    const RenderedReport r = rep.generate();
    // RBI_KEEP_PDF=<folder> keeps the file for looking at it.
    if (qEnvironmentVariableIsSet("RBI_KEEP_PDF"))
        QFile::copy(pdf, QDir(qEnvironmentVariable("RBI_KEEP_PDF")).filePath(QStringLiteral("rep1.pdf")));

    QVERIFY2(r.pageCount() >= 2, qPrintable(QString::number(r.pageCount())));
    const int pages = r.pageCount();
    for (int p = 1; p <= pages; ++p)
        QVERIFY2(text.contains(QStringLiteral("Página %1 de %2").arg(p).arg(pages)), qPrintable(text));
    QCOMPARE(text.count(QStringLiteral("Ventas por Localidad")), pages);
    QVERIFY(text.contains(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));

    // Group totals and counts, each after its own rows.
    const auto money = [](double v) { return QLocale(QLocale::English).toString(v, 'f', 2); };
    const QList<QPair<QString, int>> expected{{"01", 30}, {"02", 4}, {"03", 40}};
    qsizetype from = 0;
    for (const auto &[loc, n] : expected) {
        const qsizetype header = text.indexOf(QStringLiteral("Localidad %1").arg(loc), from);
        QVERIFY2(header >= 0, qPrintable(loc));
        const QRegularExpression totalLine(QStringLiteral("Total Localidad\\s+%1\\s+%2")
                                               .arg(n)
                                               .arg(QRegularExpression::escape(money(locationTotal(n)))));
        const QRegularExpressionMatch m = totalLine.match(text, header);
        QVERIFY2(m.hasMatch(), qPrintable(QStringLiteral("%1 %2\n%3").arg(loc, money(locationTotal(n)), text)));
        from = m.capturedEnd();
    }
    const double grand = locationTotal(30) + locationTotal(4) + locationTotal(40);
    QVERIFY2(QRegularExpression(QStringLiteral("Total General\\s+%1").arg(QRegularExpression::escape(money(grand))))
                 .match(text)
                 .hasMatch(),
             qPrintable(text));

    // The running sum restarts at each location: the first row of 02 shows 10.25.
    const qsizetype loc02 = text.indexOf(QStringLiteral("Localidad 02"));
    QVERIFY(QRegularExpression(QStringLiteral("F0031\\s+10.25\\s+10.25")).match(text, loc02).hasMatch());

    // Each location's returns print under its own header, and only there.
    const qsizetype loc01 = text.indexOf(QStringLiteral("Localidad 01"));
    const qsizetype loc03 = text.indexOf(QStringLiteral("Localidad 03"));
    QVERIFY(text.indexOf(QStringLiteral("Devolucion Uno")) > loc01);
    QVERIFY(text.indexOf(QStringLiteral("Devolucion Uno")) < text.indexOf(QStringLiteral("F0001")));
    QCOMPARE(text.count(QStringLiteral("Devolucion Uno")), 1);
    QVERIFY(text.indexOf(QStringLiteral("Devolucion Tres A")) > loc03);
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("Devolucion Tres B\\s+44.50"))));

    QVERIFY2(layoutFaults(r).isEmpty(), qPrintable(layoutFaults(r).join(u'\n')));
}

// The windows' pattern: the report and its sub-report read the window's data
// sets; the group header's handler reopens the sub-report's query for the
// group's value, and the footer's handler reads the main query's row.
void TestBandReport::dataSetPipelinesWithRequeriedSubReport()
{
    QTemporaryDir dir;
    rbi::data::Connection db(QStringLiteral("puntoventa"));
    db.open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("suite.db")));
    db.execute(QStringLiteral("create table ventas (tdo_afecta_cxc text, tipo_venta text, fac_neto float)"));
    db.execute(QStringLiteral("insert into ventas values ('N', 'Ventas al Contado', 1000.0),"
                              " ('S', 'Ventas a Credito', 2500.0)"));
    db.execute(QStringLiteral("create table devoluciones (tdo_afecta_cxc text, tipo_devolucion text, dev_neto float)"));
    db.execute(QStringLiteral("insert into devoluciones values ('S', 'Devoluciones a Credito', 300.0)"));

    rbi::data::DataSet qryVentas(QStringLiteral("qryVentas"), &db);
    qryVentas.addSql(QStringLiteral("select * from ventas order by tdo_afecta_cxc"));
    qryVentas.open();
    rbi::data::DataSet qryDevoluciones(QStringLiteral("qryDevoluciones"), &db);

    BandReport rep;
    rep.setDataSet(&qryVentas, QStringLiteral("plVentas"));
    BandGroup *g = rep.addGroup(QStringLiteral("pgrp1"), QStringLiteral("tdo_afecta_cxc"));
    g->header().setHeight(6);
    g->header().addField(QStringLiteral("tipo_venta"), {0, 0, 60, 5});
    g->header().addField(QStringLiteral("fac_neto"), {60, 0, 30, 5}, QStringLiteral("#,0.00"));
    SubReportItem *sub = g->header().addSubReport(QStringLiteral("subDevoluciones"), {0, 5, 100, 1});
    sub->report()->setDataSet(&qryDevoluciones, QStringLiteral("plDevoluciones"));
    sub->report()->detail().setHeight(5);
    sub->report()->detail().addField(QStringLiteral("tipo_devolucion"), {0, 0, 60, 5});
    sub->report()->detail().addField(QStringLiteral("dev_neto"), {60, 0, 30, 5}, QStringLiteral("#,0.00"));
    g->header().setBeforePrint([&](Band &) {
        qryDevoluciones.close();
        qryDevoluciones.clearSql();
        qryDevoluciones.addSql(QStringLiteral("select * from devoluciones"));
        qryDevoluciones.addSql(QStringLiteral("where tdo_afecta_cxc = :tdo_afecta_cxc"));
        qryDevoluciones.setParam(QStringLiteral("tdo_afecta_cxc"),
                                 qryVentas.fieldByName(QStringLiteral("tdo_afecta_cxc")).asString());
        qryDevoluciones.open();
    });
    g->footer().setHeight(6);
    g->footer().addLabel(QStringLiteral("Total Neto"), {0, 0, 60, 5});
    VariableField *neto = g->footer().addVariable(QStringLiteral("vVentasNetas"), {60, 0, 30, 5},
                                                  QStringLiteral("#,0.00"));
    g->footer().setBeforePrint([&](Band &) {
        const double devoluciones = qryDevoluciones.isEmpty()
            ? 0
            : qryDevoluciones.fieldByName(QStringLiteral("dev_neto")).asFloat();
        neto->setValue(qryVentas.fieldByName(QStringLiteral("fac_neto")).asFloat() - devoluciones);
    });

    const RenderedReport r = rep.generate();
    QCOMPARE(pageTexts(r, 0),
             (QStringList{"Ventas al Contado", "1,000.00", "Total Neto", "1,000.00", "Ventas a Credito", "2,500.00",
                          "Devoluciones a Credito", "300.00", "Total Neto", "2,200.00"}));
}

// A report over a data set read once prints what it prints over one that
// keeps its rows, while holding only the rows it may come back to: the
// last row of a group, the first row of a group kept together that may
// start again on the next page. Groups kept together whose rows print
// nothing (totals only) start again from their totals without walking their
// rows twice; that gives what walking them again gives.
void TestBandReport::oneDirectionalDataSetPrintsTheSameWithFewRows_data()
{
    QTest::addColumn<bool>("detailLines");
    QTest::addColumn<int>("mostRowsHeld");
    // A line per receipt: a group kept together holds the rows of at most
    // a page (about 50 receipts) while it may still start again.
    QTest::newRow("lines") << true << 120;
    // Totals only: the first row of the group, the previous and the current.
    QTest::newRow("totals") << false << 4;
}

void TestBandReport::oneDirectionalDataSetPrintsTheSameWithFewRows()
{
    QFETCH(bool, detailLines);
    QFETCH(int, mostRowsHeld);
    QTemporaryDir dir;
    rbi::data::Connection db(QStringLiteral("puntoventa"));
    db.open(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("suite.db")));
    db.execute(
        QStringLiteral("create table movimientos (cia text, loc text, recibo integer, linea integer, monto float)"));
    // 3 companies, locations of 3 to 222 lines (some longer than a page),
    // receipts of 2 lines.
    int line = 0;
    for (int cia = 1; cia <= 3; ++cia)
        for (int loc = 1; loc <= 6; ++loc) {
            const int lines = 3 + (cia * 37 + loc * 53) % 220;
            for (int i = 0; i < lines; ++i) {
                ++line;
                db.execute(QStringLiteral("insert into movimientos values ('%1', '%2', %3, %4, %5)")
                               .arg(cia, 2, 10, QLatin1Char('0'))
                               .arg(loc, 2, 10, QLatin1Char('0'))
                               .arg(1000 + i / 2)
                               .arg(line)
                               .arg(line % 97 * 1.25));
            }
        }

    const auto run = [&](bool oneDirectional, bool walkAgain, int *held) {
        rbi::data::DataSet q(QStringLiteral("qryMovimientos"), &db);
        q.setUniDirectional(oneDirectional);
        q.addSql(QStringLiteral("select * from movimientos order by cia, loc, recibo, linea"));
        q.open();
        BandReport rep;
        rep.setDataSet(&q, QStringLiteral("plMovimientos"));
        rep.pageHeader().setHeight(6);
        rep.pageHeader().addField(QStringLiteral("cia"), {0, 0, 30, 5});
        BandGroup *cia = rep.addGroup(QStringLiteral("gCia"), QStringLiteral("cia"));
        cia->footer().setHeight(6);
        cia->footer()
            .addCalc(QStringLiteral("monto"), {60, 0, 30, 5}, QStringLiteral("#,0.00"))
            ->setResetGroup(QStringLiteral("gCia"));
        BandGroup *loc = rep.addGroup(QStringLiteral("gLoc"), QStringLiteral("loc"));
        loc->setKeepTogether(true);
        loc->header().setHeight(6);
        loc->header().addField(QStringLiteral("loc"), {0, 0, 30, 5});
        loc->footer().setHeight(detailLines ? 12 : 45); // totals only: still several pages
        loc->footer().addField(QStringLiteral("linea"), {0, 0, 30, 5});
        loc->footer()
            .addCalc(QStringLiteral("monto"), {60, 0, 30, 5}, QStringLiteral("#,0.00"))
            ->setResetGroup(QStringLiteral("gLoc"));
        BandGroup *recibo = rep.addGroup(QStringLiteral("gRecibo"), QStringLiteral("recibo"));
        recibo->setKeepTogether(true);
        recibo->header().setVisible(false);
        recibo->footer().setVisible(detailLines);
        recibo->footer().setHeight(5);
        recibo->footer().addField(QStringLiteral("recibo"), {0, 0, 30, 5});
        recibo->footer()
            .addCalc(QStringLiteral("monto"), {60, 0, 30, 5}, QStringLiteral("#,0.00"))
            ->setResetGroup(QStringLiteral("gRecibo"));
        rep.detail().setHeight(0);
        if (walkAgain)
            rep.detail().setBeforePrint([](Band &) {}); // a handler: the rows are walked again
        const RenderedReport r = rep.generate();
        if (held)
            *held = static_cast<DataSetPipeline *>(rep.pipeline())->peakRowsHeld();
        QStringList pages;
        for (int p = 0; p < r.pageCount(); ++p)
            pages << pageTexts(r, p).join(u'|');
        return pages;
    };
    const QStringList kept = run(false, true, nullptr);
    QVERIFY(kept.size() > 3);
    int held = 0;
    QCOMPARE(run(true, true, &held), kept);
    // Walking a group again needs its rows up to the page break.
    if (detailLines)
        QVERIFY2(held <= mostRowsHeld, qPrintable(QString::number(held)));
    QCOMPARE(run(false, false, nullptr), kept);
    QCOMPARE(run(true, false, &held), kept);
    QVERIFY2(held <= mostRowsHeld, qPrintable(QString::number(held)));
}

// The footer's handler and the summary see the pipeline on the last row of
// what they close, as the windows' code reads its query there.
void TestBandReport::footerHandlerSeesLastRowOfGroup()
{
    BandReport rep;
    rep.setPipeline(salesRows());
    BandGroup *g = rep.addGroup(QStringLiteral("g"), QStringLiteral("loc_codigo"));
    g->footer().setHeight(5);
    VariableField *last = g->footer().addVariable(QStringLiteral("vUltima"), {0, 0, 40, 5});
    QStringList seen;
    g->footer().setBeforePrint([&](Band &) {
        const QString code = rep.pipeline()->value(QStringLiteral("fac_codigo")).toString();
        seen << code;
        last->setValue(code);
    });
    QString summaryRow;
    rep.summary().setHeight(5);
    rep.summary().setBeforePrint(
        [&](Band &) { summaryRow = rep.pipeline()->value(QStringLiteral("fac_codigo")).toString(); });
    const RenderedReport r = rep.generate();
    QCOMPARE(seen, (QStringList{"F0030", "F0034", "F0074"}));
    QCOMPARE(summaryRow, QStringLiteral("F0074"));
    QVERIFY(pageOf(r, QStringLiteral("F0034")) >= 0);
}

void TestBandReport::keepTogetherMovesGroupToNextPage()
{
    const auto build = [](BandReport &rep, bool keep) {
        rep.setPipeline(salesRows());
        rep.title().setHeight(200); // leaves room for only a few rows on page 1
        rep.title().addLabel(QStringLiteral("Titulo"), {0, 0, 50, 5});
        BandGroup *g = rep.addGroup(QStringLiteral("g"), QStringLiteral("loc_codigo"));
        g->setKeepTogether(keep);
        g->header().setHeight(6);
        g->header().addField(QStringLiteral("loc_descripcion"), {0, 0, 60, 6});
        g->footer().setHeight(6);
        g->footer()
            .addCalc(QStringLiteral("fac_neto"), {0, 0, 60, 6}, QStringLiteral("#,0.00"))
            ->setResetGroup(QStringLiteral("g"));
        rep.detail().setHeight(5);
        rep.detail().addField(QStringLiteral("fac_codigo"), {10, 0, 30, 5});
    };
    BandReport loose, kept;
    build(loose, false);
    build(kept, true);
    const RenderedReport a = loose.generate();
    const RenderedReport b = kept.generate();
    // Without keep-together, location 01 starts under the title and runs on.
    QCOMPARE(pageOf(a, QStringLiteral("Localidad 01")), 0);
    QVERIFY(pageOf(a, QStringLiteral("F0030")) > 0);
    // With it, the whole group moves to page 2, the title stays alone, and
    // the group total is counted once.
    QCOMPARE(pageOf(b, QStringLiteral("Titulo")), 0);
    QCOMPARE(pageOf(b, QStringLiteral("Localidad 01")), 1);
    QCOMPARE(pageOf(b, QStringLiteral("F0001")), 1);
    QCOMPARE(pageOf(b, QStringLiteral("F0030")), 1);
    QVERIFY(pageTexts(b, 1).contains(QLocale(QLocale::English).toString(locationTotal(30), 'f', 2)));
    int headers = 0;
    for (int p = 0; p < b.pageCount(); ++p)
        headers += int(pageTexts(b, p).count(QStringLiteral("Localidad 01")));
    QCOMPARE(headers, 1);
    // A group longer than a page (03, 40 rows after a kept 02) still runs on.
    QVERIFY(pageOf(b, QStringLiteral("F0074")) >= pageOf(b, QStringLiteral("Localidad 03")));
}

void TestBandReport::pagesHandedOverAsLaidOutAreTheWholeReport_data()
{
    QTest::addColumn<bool>("keep");
    QTest::addColumn<bool>("silentRows"); // detail prints nothing: kept groups restart from their totals
    QTest::addColumn<bool>("newPage"); // each group on a page of its own
    QTest::addColumn<qreal>("titleHeight"); // how much of page 1 the title takes
    QTest::newRow("groups run over pages") << false << false << false << qreal(200);
    QTest::newRow("kept together, restarted") << true << false << false << qreal(200);
    QTest::newRow("kept together, silent rows") << true << true << false << qreal(235);
    QTest::newRow("each group on a new page") << true << false << true << qreal(20);
}

// A report handed to a sink page by page is the report laid out in memory,
// page for page and element for element, also where groups kept together
// start again on the next page; and the first pages arrive while the rows
// are still being read.
void TestBandReport::pagesHandedOverAsLaidOutAreTheWholeReport()
{
    QFETCH(bool, keep);
    QFETCH(bool, silentRows);
    QFETCH(bool, newPage);
    QFETCH(qreal, titleHeight);
    BandReport rep;
    rep.setPipeline(salesRows());
    rep.title().setHeight(titleHeight);
    rep.title().addLabel(QStringLiteral("Titulo"), {0, 0, 50, 5});
    rep.pageHeader().addLabel(QStringLiteral("Encabezado"), {0, 0, 50, 5});
    rep.pageFooter().addSystem(SystemField::Value::PageNofM, {0, 0, 60, 5});
    BandGroup *g = rep.addGroup(QStringLiteral("g"), QStringLiteral("loc_codigo"));
    g->setKeepTogether(keep);
    g->setStartNewPage(newPage);
    g->header().addField(QStringLiteral("loc_descripcion"), {0, 0, 60, 6});
    BandGroup *f = rep.addGroup(QStringLiteral("f"), QStringLiteral("fac_codigo"));
    f->footer()
        .addCalc(QStringLiteral("fac_neto"), {0, 0, 60, 5}, QStringLiteral("#,0.00"))
        ->setResetGroup(QStringLiteral("f"));
    if (silentRows) {
        // Only the group's totals print: one line per location.
        f->footer().setVisible(false);
        g->header().setVisible(false);
        g->footer().addField(QStringLiteral("loc_descripcion"), {0, 0, 40, 100});
        g->footer()
            .addCalc(QStringLiteral("fac_neto"), {40, 0, 60, 100}, QStringLiteral("#,0.00"))
            ->setResetGroup(QStringLiteral("g"));
    } else {
        rep.detail().addField(QStringLiteral("fac_codigo"), {10, 0, 30, 5});
    }

    const RenderedReport whole = rep.generate();
    CollectingSink sink;
    sink.pipeline = rep.pipeline();
    const RenderedReport streamed = ReportLayouter(rep).run(&sink);
    QVERIFY(streamed.pages.isEmpty());
    QCOMPARE(streamed.pageCount(), whole.pageCount());
    QCOMPARE(sink.pages.size(), whole.pages.size());
    QVERIFY(whole.pageCount() >= 3);
    for (int p = 0; p < whole.pageCount(); ++p)
        QCOMPARE(describe(sink.pages.at(p)), describe(whole.pages.at(p)));
    // Page 1 left before the last row was read.
    QVERIFY2(sink.rowAtArrival.first() < 70, qPrintable(QString::number(sink.rowAtArrival.first())));
}

// The temporary file gives back every kind of element as it took it.
void TestBandReport::spooledPagesReadBackAsWritten()
{
    QList<RenderedPage> pages(3);
    PageElement text;
    text.rect = QRectF(10.5, 20.25, 80, 4.5);
    text.text = QStringLiteral("Cañada \"1\" — 1,234.50");
    text.font = TextItem::defaultFont();
    text.font.setBold(true);
    text.font.setPointSizeF(8.5);
    text.alignment = Qt::AlignRight | Qt::AlignVCenter;
    text.color = QColor(10, 20, 30);
    pages[0].elements << text;
    PageElement pageNo = text;
    pageNo.text.clear();
    pageNo.token = TextItem::PageToken::PageNofM;
    pageNo.font = TextItem::defaultFont();
    pages[0].elements << pageNo;
    PageElement shape;
    shape.type = PageElement::Type::RoundedRectangle;
    shape.rect = QRectF(0, 0, 50, 5.5);
    shape.fill = QColor(0xD9, 0xD9, 0xD9);
    shape.penWidth = 0;
    // Page 1 follows a longer page (its elements are read into the earlier
    // page's places) and page 2 stays empty.
    pages[1].elements << shape;
    PageElement line;
    line.type = PageElement::Type::Line;
    line.rect = QRectF(QPointF(1, 2), QPointF(100, 2));
    pages[1].elements << line;
    pages[0].elements << line << shape;

    pages[0].elements[0].textWidth = 31.5;

    // Kept in memory, and through the temporary file past one element.
    for (const qsizetype inMemory : {PageSpool::kElementsInMemory, qsizetype(1)}) {
        PageSpool spool(inMemory);
        for (RenderedPage page : pages)
            spool.takePage(std::move(page));
        QCOMPARE(spool.pageCount(), 3);
        QCOMPARE(spool.spilled(), inMemory == 1);
        for (int p = 0; p < 3; ++p) {
            const RenderedPage &back = spool.page(p);
            QCOMPARE(describe(back), describe(pages.at(p)));
            for (int i = 0; i < back.elements.size(); ++i) {
                const PageElement &a = back.elements.at(i);
                const PageElement &b = pages.at(p).elements.at(i);
                QCOMPARE(a.alignment, b.alignment);
                QCOMPARE(a.color, b.color);
                QCOMPARE(a.penWidth, b.penWidth);
                QCOMPARE(a.font, b.font);
                QCOMPARE(a.textWidth, b.textWidth);
            }
        }
    }
}

// Through the temporary file, each element keeps its own font and text:
// fonts equal but made apart (the file keeps one of them), fonts of many
// sizes (numbers shrunk to fit) between uses of the same font, and texts
// read into the places of longer and shorter ones of the page before.
void TestBandReport::spooledFontsAndTextsReadBackAsWritten()
{
    const QFont regular = TextItem::defaultFont();
    QFont bold = regular;
    bold.setBold(true);
    // Equal to `bold`, made apart and with another set of attributes set.
    QFont boldAgain(QStringLiteral("Arial"));
    boldAgain.setPointSizeF(10);
    boldAgain.setHintingPreference(QFont::PreferNoHinting);
    boldAgain.setWeight(QFont::Bold);
    boldAgain.setItalic(false);
    QCOMPARE(boldAgain, bold);
    QVERIFY(!boldAgain.isCopyOf(bold));

    QList<RenderedPage> pages(3);
    const auto add = [&pages](int page, const QFont &font, const QString &text) {
        PageElement e;
        e.font = font;
        e.text = text;
        pages[page].elements << e;
    };
    const QList<QFont> alternating{bold, regular, boldAgain, regular, boldAgain, bold};
    for (int i = 0; i < alternating.size(); ++i)
        add(0, alternating.at(i), QStringLiteral("texto largo número %1").arg(i));
    for (int i = 0; i < 40; ++i) {
        QFont shrunk = regular;
        shrunk.setPointSizeF(10 - i * 0.1);
        add(1, shrunk, QString::number(i));
        add(1, i % 2 ? boldAgain : bold, QString(i % 3, u'x'));
    }
    add(2, boldAgain, QStringLiteral("último"));
    add(2, regular, QString());

    PageSpool spool(1);
    for (RenderedPage page : pages)
        spool.takePage(std::move(page));
    QVERIFY(spool.spilled());
    for (int p = 0; p < pages.size(); ++p) {
        const RenderedPage &back = spool.page(p);
        QCOMPARE(back.elements.size(), pages.at(p).elements.size());
        for (int i = 0; i < back.elements.size(); ++i) {
            QCOMPARE(back.elements.at(i).font, pages.at(p).elements.at(i).font);
            QCOMPARE(back.elements.at(i).text, pages.at(p).elements.at(i).text);
        }
    }
}

void TestBandReport::startNewPageAndHeaderReprint()
{
    for (const bool reprint : {false, true}) {
        BandReport rep;
        rep.setPipeline(salesRows());
        BandGroup *g = rep.addGroup(QStringLiteral("g"), QStringLiteral("loc_codigo"));
        g->setStartNewPage(true);
        g->setReprintHeader(reprint);
        g->header().setHeight(6);
        g->header().addField(QStringLiteral("loc_descripcion"), {0, 0, 60, 6});
        rep.detail().setHeight(10); // 40 rows of 03 need two pages
        rep.detail().addField(QStringLiteral("fac_codigo"), {10, 0, 30, 5});
        const RenderedReport r = rep.generate();
        QCOMPARE(pageOf(r, QStringLiteral("Localidad 01")), 0);
        const int end01 = pageOf(r, QStringLiteral("F0030"));
        QVERIFY(end01 > 0); // 30 rows of 10 mm run over a page
        QCOMPARE(pageOf(r, QStringLiteral("Localidad 02")), end01 + 1);
        QCOMPARE(pageOf(r, QStringLiteral("F0031")), end01 + 1);
        QCOMPARE(pageOf(r, QStringLiteral("Localidad 03")), end01 + 2);
        const int last = pageOf(r, QStringLiteral("F0074"));
        QVERIFY(last > end01 + 2);
        // Continuation pages of 01 also follow the reprint setting.
        QCOMPARE(pageTexts(r, end01).contains(QStringLiteral("Localidad 01")), reprint);
        QCOMPARE(pageTexts(r, last).contains(QStringLiteral("Localidad 03")), reprint);
        QVERIFY2(layoutFaults(r).isEmpty(), qPrintable(layoutFaults(r).join(u'\n')));
    }
}

void TestBandReport::groupHeaderNotLeftAtFootOfPage()
{
    BandReport rep;
    rep.setPipeline(salesRows());
    const qreal body = rep.pageSetup().contentRect().height();
    rep.title().setHeight(body - 8); // room for a 6 mm header but not for a row under it
    BandGroup *g = rep.addGroup(QStringLiteral("g"), QStringLiteral("loc_codigo"));
    g->header().setHeight(6);
    g->header().addField(QStringLiteral("loc_descripcion"), {0, 0, 60, 6});
    rep.detail().setHeight(5);
    rep.detail().addField(QStringLiteral("fac_codigo"), {0, 0, 30, 5});
    const RenderedReport r = rep.generate();
    QCOMPARE(pageOf(r, QStringLiteral("Localidad 01")), 1);
    QCOMPARE(pageOf(r, QStringLiteral("F0001")), 1);
}

void TestBandReport::growingMemoPushesItemsDown_data()
{
    QTest::addColumn<bool>("growing");
    QTest::newRow("growing band") << true;
    QTest::newRow("fixed band") << false;
}

void TestBandReport::growingMemoPushesItemsDown()
{
    QFETCH(bool, growing);
    BandReport rep;
    rep.pageHeader().setHeight(20);
    rep.pageHeader().setGrowing(growing);
    Memo *memo = rep.pageHeader().addMemo(QStringLiteral("memfiltro"), {0, 0, 60, 5});
    for (int i = 1; i <= 6; ++i)
        memo->addLine(QStringLiteral("LOCALIDAD: (0%1) Sucursal numero %1 de la zona norte del pais").arg(i));
    rep.pageHeader().addLabel(QStringLiteral("Bajo el memo"), {0, 15, 60, 5});
    rep.pageHeader().addHorizontalLine(20, 0, 100);
    rep.detail().setHeight(5);
    rep.detail().addLabel(QStringLiteral("Detalle"), {0, 0, 60, 5});
    const RenderedReport r = rep.generate();
    const QStringList texts = pageTexts(r, 0);
    if (growing) {
        // Every wrapped line prints and the label and detail come after them.
        QVERIFY(texts.join(u' ').contains(QStringLiteral("(06)")));
        QCOMPARE(texts.indexOf(QStringLiteral("Bajo el memo")), texts.indexOf(QStringLiteral("Detalle")) - 1);
        QVERIFY(texts.indexOf(QStringLiteral("Bajo el memo")) > 6);
        QVERIFY2(layoutFaults(r).isEmpty(), qPrintable(layoutFaults(r).join(u'\n')));
    } else {
        // Which lines fit depends on the widths of the font.
        const QString missing = missingReportFont();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        // A fixed band keeps its height: lines that do not fit are cut.
        QVERIFY(!texts.join(u' ').contains(QStringLiteral("(06)")));
        QVERIFY(texts.join(u' ').contains(QStringLiteral("(03)")));
        QVERIFY(texts.contains(QStringLiteral("Detalle")));
    }
}

void TestBandReport::hiddenBandsAndItemsPrintNothing()
{
    BandReport rep;
    rep.setPipeline(salesRows());
    rep.detail().setHeight(5);
    rep.detail().addField(QStringLiteral("fac_codigo"), {0, 0, 30, 5});
    DataField *amount = rep.detail().addField(QStringLiteral("fac_neto"), {40, 0, 30, 5}, QStringLiteral("#,0.00"));
    rep.detail().setBeforePrint([&](Band &band) {
        const QString loc = rep.pipeline()->value(QStringLiteral("loc_codigo")).toString();
        band.setVisible(loc != QStringLiteral("03"));
        amount->setVisible(loc != QStringLiteral("02"));
    });
    const RenderedReport r = rep.generate();
    QVERIFY(pageOf(r, QStringLiteral("F0001")) >= 0);
    QCOMPARE(pageOf(r, QStringLiteral("F0035")), -1);
    QCOMPARE(pageOf(r, QStringLiteral("F0031")), 0);
    QCOMPARE(pageOf(r, QStringLiteral("10.25")), 0); // row 1 of 01 shows its amount
    int amounts = 0;
    for (const QString &t : pageTexts(r, 0))
        amounts += t.contains(u'.') ? 1 : 0;
    QCOMPARE(amounts, 30); // 01 only: 02's amounts hidden, 03 not printed
    QCOMPARE(r.pageCount(), 1);
}

void TestBandReport::emptyPipelineStillPrintsTitleAndSummary()
{
    BandReport rep;
    rep.setPipeline(std::make_unique<MemoryPipeline>(QStringLiteral("vacio"), QStringList{"fac_neto"}));
    rep.title().setHeight(6);
    rep.title().addLabel(QStringLiteral("Sin datos"), {0, 0, 40, 6});
    rep.detail().setHeight(5);
    rep.detail().addField(QStringLiteral("fac_neto"), {0, 0, 40, 5});
    rep.summary().setHeight(5);
    rep.summary().addCalc(QStringLiteral("fac_neto"), {0, 0, 40, 5}, QStringLiteral("#,0.00"));
    rep.pageFooter().setHeight(5);
    rep.pageFooter().addSystem(SystemField::Value::PageNofM, {0, 0, 40, 5});
    const RenderedReport r = rep.generate();
    QCOMPARE(r.pageCount(), 1);
    QCOMPARE(pageTexts(r, 0), (QStringList{"Sin datos", "0.00", "Página 1 de 1"}));
}

// A sub-report with more rows than fit on a page continues on the next
// pages; the parent's items below it follow it.
void TestBandReport::longSubReportFlowsOverPages()
{
    MemoryPipeline children(QStringLiteral("hijos"), {"n"});
    for (int i = 1; i <= 120; ++i)
        children.addRow({i});
    BandReport rep;
    rep.detail().setHeight(20);
    rep.detail().addLabel(QStringLiteral("Antes"), {0, 0, 40, 5});
    SubReportItem *sub = rep.detail().addSubReport(QStringLiteral("sub"), {20, 5, 60, 10});
    sub->report()->setPipeline(&children);
    sub->report()->detail().setHeight(5);
    sub->report()->detail().addField(QStringLiteral("n"), {0, 0, 20, 5}, QStringLiteral("000"));
    sub->report()->summary().setHeight(5);
    CalcField *count = sub->report()->summary().addCalc(QString(), {0, 0, 40, 5});
    count->setFunction(CalcField::Function::Count);
    rep.detail().addLabel(QStringLiteral("Despues"), {0, 15, 40, 5});
    rep.pageFooter().setHeight(5);
    rep.pageFooter().addSystem(SystemField::Value::PageNumber, {0, 0, 20, 5});
    const RenderedReport r = rep.generate();
    QVERIFY(r.pageCount() >= 3);
    QCOMPARE(pageOf(r, QStringLiteral("001")), 0);
    const int lastPage = pageOf(r, QStringLiteral("120"));
    QCOMPARE(lastPage, r.pageCount() - 1);
    const QStringList texts = pageTexts(r, lastPage);
    QCOMPARE(texts.mid(texts.indexOf(QStringLiteral("120")), 3), (QStringList{"120", "120", "Despues"}));
    QVERIFY2(layoutFaults(r).isEmpty(), qPrintable(layoutFaults(r).join(u'\n')));
}

void TestBandReport::missingFieldRaisesError()
{
    BandReport rep;
    rep.setPipeline(salesRows());
    rep.detail().setHeight(5);
    rep.detail().addField(QStringLiteral("no_existe"), {0, 0, 30, 5});
    try {
        rep.generate();
        QFAIL("no error raised");
    } catch (const rbi::Error &e) {
        QVERIFY2(e.message().contains(QStringLiteral("no_existe")) && e.message().contains(QStringLiteral("plVentas")),
                 qPrintable(e.message()));
    }
}

void TestBandReport::pipelineRestartedByHandlerStops()
{
    BandReport rep;
    rep.setPipeline(salesRows());
    rep.detail().setHeight(5);
    rep.detail().addField(QStringLiteral("fac_codigo"), {0, 0, 30, 5});
    int printed = 0;
    rep.detail().setBeforePrint([&](Band &) {
        if (++printed == 3)
            rep.pipeline()->first(); // as a handler reopening the report's query would
    });
    QVERIFY_THROWS_EXCEPTION(rbi::Error, rep.generate());
    QCOMPARE(printed, 3);
}

void TestBandReport::customLandscapePaper()
{
    BandReport rep;
    rep.setPageSetup(PageSetup::customLandscape(QSizeF(215.9, 355.6))); // legal sides
    QCOMPARE(rep.pageSetup().pageSize(), QSizeF(355.6, 215.9));
    QVERIFY(qAbs(rep.contentWidth() - 335.6) < 0.01);
    rep.setPipeline(salesRows());
    rep.detail().setHeight(5);
    rep.detail().addField(QStringLiteral("fac_codigo"), {0, 0, 30, 5});
    // A text wider than its box is shrunk instead of spilling on its neighbour.
    rep.detail().addField(QStringLiteral("loc_descripcion"), {300, 0, 12, 5});
    rep.detail()
        .addField(QStringLiteral("fac_neto"), {312, 0, 23, 5}, QStringLiteral("#,0.00"))
        ->setAlignment(Qt::AlignRight);
    rep.detail().addField(QStringLiteral("fac_neto"), {200, 0, 7, 5}, QStringLiteral("#,0.00"),
                          QStringLiteral("estrecho"));
    const RenderedReport r = rep.generate();
    QVERIFY2(layoutFaults(r).isEmpty(), qPrintable(layoutFaults(r).join(u'\n')));
    // A text too wide is cut with "…"; a number too wide stays whole, smaller.
    const QStringList first = pageTexts(r, 0);
    QVERIFY(!first.contains(QStringLiteral("Localidad 01")));
    QVERIFY(first.contains(QRegularExpression(QStringLiteral("^Locali.*…$"))));
    QCOMPARE(first.count(QStringLiteral("307.50")), 2);
    QVERIFY(r.pageCount() >= 2); // 74 rows of 5 mm on a 195.9 mm high body

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ancho.pdf"));
    PageRenderer(r).writePdf(pdf);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(30000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(QRegularExpression(QStringLiteral("Page size:\\s+100[78](\\.\\d+)? x 61[12]")).match(out).hasMatch(),
             qPrintable(out));
}

void TestBandReport::pdfReplacedWholeOrNotAtAll()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rep.pdf"));
    BandReport rep;
    rep.detail().setHeight(5);
    Label *label = rep.detail().addLabel(QStringLiteral("Primera corrida"), {0, 0, 60, 5});
    rep.exportPdf(pdf);
    QVERIFY(pdfText(pdf).contains(QStringLiteral("Primera corrida")));
    label->setCaption(QStringLiteral("Segunda corrida"));
    rep.exportPdf(pdf);
    QVERIFY(pdfText(pdf).contains(QStringLiteral("Segunda corrida")));

    // A report that fails half-way leaves the old file as it was.
    rep.setPipeline(salesRows());
    rep.detail().addField(QStringLiteral("campo_malo"), {70, 0, 30, 5});
    QVERIFY_THROWS_EXCEPTION(rbi::Error, rep.exportPdf(pdf));
    QVERIFY(pdfText(pdf).contains(QStringLiteral("Segunda corrida")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("rep.pdf")});

    // A missing folder is refused with a message naming it.
    try {
        rep.detail().item(QStringLiteral("campo_malo"))->setVisible(false);
        PageRenderer(rep.generate()).writePdf(dir.filePath(QStringLiteral("no/hay/rep.pdf")));
        QFAIL("no error raised");
    } catch (const rbi::Error &e) {
        QVERIFY2(e.message().contains(QStringLiteral("No existe la carpeta")), qPrintable(e.message()));
    }
}

void TestBandReport::printsPageRangeAndCopies_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QList<int>>("pages");
    QTest::newRow("all pages") << 0 << 0 << 1 << true << QList<int>{1, 2, 3};
    QTest::newRow("range") << 2 << 3 << 1 << true << QList<int>{2, 3};
    QTest::newRow("collated copies") << 2 << 3 << 2 << true << QList<int>{2, 3, 2, 3};
    QTest::newRow("uncollated copies") << 1 << 2 << 2 << false << QList<int>{1, 1, 2, 2};
    QTest::newRow("range past the end") << 3 << 9 << 1 << true << QList<int>{3};
}

// Printing to a file through the printer path: the pages of the range, each
// copy, in the order asked for. Each page says which it is.
void TestBandReport::printsPageRangeAndCopies()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QList<int>, pages);
    BandReport rep;
    rep.detail().setHeight(300); // one page per row
    auto rows = std::make_unique<MemoryPipeline>(QStringLiteral("p"), QStringList{"n"});
    for (int i = 1; i <= 3; ++i)
        rows->addRow({i});
    rep.setPipeline(std::move(rows));
    rep.pageFooter().setHeight(6);
    rep.pageFooter().addSystem(SystemField::Value::PageNofM, {0, 0, 60, 5});
    const RenderedReport r = rep.generate();
    QCOMPARE(r.pageCount(), 3);

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("impreso.pdf")));
    if (from > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(from, to);
    }
    printer.setCopyCount(copies);
    printer.setCollateCopies(collate);
    PageRenderer(r).print(printer);

    QStringList printed = pdfText(printer.outputFileName()).split(u'\f', Qt::SkipEmptyParts);
    QStringList expected;
    for (int page : pages)
        expected << QStringLiteral("Página %1 de 3").arg(page);
    for (QString &page : printed)
        page = page.trimmed();
    printed.removeAll(QString());
    QCOMPARE(printed, expected);
}

void TestBandReport::previewPagesThroughReport()
{
    // Whatever the preview reports goes to the sink, never to a box.
    rbi::RecordingMessageSink messages;
    rbi::setMessageSink(&messages);
    BandReport rep;
    rep.setPipeline(salesRows());
    rep.detail().setHeight(10);
    rep.detail().addField(QStringLiteral("fac_codigo"), {0, 0, 30, 5});
    auto *preview = new ReportPreview(rep.generate());
    QSignalSpy printed(preview, &ReportPreview::printed);
    const int pages = preview->pageCount();
    QVERIFY(pages >= 3);
    QCOMPARE(preview->currentPage(), 0);
    preview->nextPage();
    preview->nextPage();
    QCOMPARE(preview->currentPage(), 2);
    preview->lastPage();
    QCOMPARE(preview->currentPage(), pages - 1);
    preview->nextPage();
    QCOMPARE(preview->currentPage(), pages - 1);
    preview->previousPage();
    QCOMPARE(preview->currentPage(), pages - 2);
    preview->firstPage();
    QCOMPARE(preview->currentPage(), 0);
    preview->show();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    QPointer<ReportPreview> guard(preview);
    preview->close();
    QTRY_VERIFY(guard.isNull()); // deletes itself on close
    QCOMPARE(printed.count(), 0); // and closing printed nothing
    QVERIFY(messages.entries.isEmpty());
    rbi::setMessageSink(nullptr);
}

void TestBandReport::archivedPdfIsAnnounced()
{
    // "Archivar" in the preview writes a PDF: like every file the program
    // writes, it is announced (the status bar's last file, the recent files).
    rbi::RecordingMessageSink messages;
    rbi::setMessageSink(&messages);
    QStringList announced;
    rbi::output::setWrittenFileNotifier([&announced](const QString &path) { announced << path; });
    BandReport rep;
    rep.setPipeline(salesRows());
    rep.detail().setHeight(10);
    rep.detail().addField(QStringLiteral("fac_codigo"), {0, 0, 30, 5});
    ReportPreview preview(rep.generate());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("archivado.pdf"));
    QVERIFY(preview.archiveTo(path));
    QVERIFY(QFileInfo(path).size() > 0);
    QCOMPARE(announced, QStringList{QDir::toNativeSeparators(path)});
    // A PDF that could not be written is not announced.
    QVERIFY(!preview.archiveTo(dir.filePath(QStringLiteral("no/existe/archivado.pdf"))));
    QCOMPARE(announced.size(), 1);
    QCOMPARE(messages.errors().size(), 1);
    rbi::output::setWrittenFileNotifier({});
    rbi::setMessageSink(nullptr);
}

QTEST_MAIN(TestBandReport)
#include "tst_bandreport.moc"
