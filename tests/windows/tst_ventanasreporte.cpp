// Every registered report window, opened on a small demo database (three
// companies, user ADMIN with locations in each):
//  - after a change of the session's company nothing in the window still
//    belongs to the previous company: a company field that took the session's
//    company follows it, location lists show the user's locations of the
//    window's company, and a code of the previous company that the new one
//    does not have is cleared (one it has gets its new description);
//  - the keyboard walks the window in screen order, every field and every
//    option group (at its chosen item) before "Imprimir" and "Limpiar";
//  - the filters line of its output names each filter once, with its label,
//    the chosen company included.

#include "app/cargademo.h"
#include "testutil/testutil.h"

#include "app/windowregistry.h"
#include "common/datamodulo.h"
#include "common/report/codefield.h"
#include "common/report/reportrun.h"
#include "common/report/reportwindow.h"
#include "common/report/userlocationslist.h"
#include "common/session.h"
#include "common/ui/checklistbox.h"
#include "common/ui/fieldhooks.h"
#include "common/ui/lookupcombo.h"
#include "common/ui/radiogroup.h"
#include "data/dataset.h"
#include "demo/demodatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

using namespace rbi;

namespace {

// The table that holds the codes of a field's column, company by company.
const QMap<QString, QString> &codeTables()
{
    static const QMap<QString, QString> tables{
        {QStringLiteral("clt_codigo"), QStringLiteral("clientes")},
        {QStringLiteral("cob_codigo"), QStringLiteral("cobradores")},
        {QStringLiteral("cgr_codigo"), QStringLiteral("clientes_grupos")},
        {QStringLiteral("stc_codigo"), QStringLiteral("status_clientes")},
        {QStringLiteral("glo_codigo"), QStringLiteral("grupo_localidad")},
        {QStringLiteral("div_codigo"), QStringLiteral("divisiones")},
        {QStringLiteral("loc_codigo"), QStringLiteral("localidades")},
        {QStringLiteral("ven_codigo"), QStringLiteral("vendedores")},
        {QStringLiteral("emp_codigo"), QStringLiteral("empleados")},
        {QStringLiteral("alm_codigo"), QStringLiteral("almacenes")},
    };
    return tables;
}

// The ledger windows keep the order their users know: dates first, the
// company last (after the buttons).
const QStringList kOwnOrder{QStringLiteral("mniDetalleContableAuxiliares1"),
                            QStringLiteral("DCAuxiliarGrupoLocalidad1")};

} // namespace

class TestVentanasReporte : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void companyChange_data() { windows(); }
    void companyChange();
    void typedCompanyStays();
    void tabOrder_data() { windows(); }
    void tabOrder();
    void filters_data() { windows(); }
    void filters();
    void progressText_data();
    void progressText();

private:
    void windows();
    void chooseCompany(const QString &company);
    report::ReportWindow *open(const QString &menuItem);
    QStringList column(const QString &select) const;
    QString value(const QString &select) const;
    // What the user's locations list of company holds.
    QStringList userLocations(const QString &company) const;

    std::unique_ptr<test::TempBase> m_base;
    std::unique_ptr<test::MessageCapture> m_messages;
    std::unique_ptr<TFDataModulo> m_dm;
    QPointer<QWidget> m_window;
};

void TestVentanasReporte::initTestCase()
{
    m_base = std::make_unique<test::TempBase>();
    const QString path = m_base->path(QStringLiteral("demo.db"));
    demo::DemoOptions options = rbi::opcionesDemo();
    options.invoiceLines = 300;
    demo::generateDemo(path, options);
    m_messages = std::make_unique<test::MessageCapture>();

    session().ModuloActual = QStringLiteral("BI");
    session().UsuarioActual = QStringLiteral("ADMIN");
    m_dm = std::make_unique<TFDataModulo>(false);
    test::openSqlite(m_dm->puntoventa, path);
    test::openSqlite(m_dm->vizEziraruvav, path);
    m_dm->qryLocalidades.setParam(QStringLiteral("usr_codigo"), session().UsuarioActual);
    m_dm->qryLocalidades.open();
    m_dm->qry_companias.open();
    registerAllWindows();
}

void TestVentanasReporte::cleanupTestCase()
{
    m_dm.reset();
    m_messages.reset();
    m_base.reset();
}

void TestVentanasReporte::init()
{
    chooseCompany(QStringLiteral("01"));
    m_messages->sink.clear();
}

void TestVentanasReporte::cleanup()
{
    delete m_window;
}

void TestVentanasReporte::windows()
{
    QTest::addColumn<QString>("menuItem");
    for (const WindowKind &kind : WindowRegistry::all())
        QTest::newRow(qPrintable(kind.menuItem)) << kind.menuItem;
}

// What the company choice does: the companies query moves to the company
// (its after-scroll sets the session's company, currency and location).
void TestVentanasReporte::chooseCompany(const QString &company)
{
    QVERIFY(m_dm->qry_companias.locate(QStringLiteral("cia_codigo"), company));
    QCOMPARE(session().CompaniaActual, company);
}

report::ReportWindow *TestVentanasReporte::open(const QString &menuItem)
{
    const WindowKind *kind = WindowRegistry::find(menuItem);
    if (!kind)
        return nullptr;
    m_window = kind->create(nullptr);
    auto *window = qobject_cast<report::ReportWindow *>(m_window.data());
    if (!window)
        return nullptr;
    window->show();
    window->activate();
    return window;
}

QStringList TestVentanasReporte::column(const QString &select) const
{
    data::DataSet q(QStringLiteral("qryPrueba"), &m_dm->vizEziraruvav);
    q.setSql({select});
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.value(0).toString();
    return out;
}

QString TestVentanasReporte::value(const QString &select) const
{
    return column(select).value(0);
}

QStringList TestVentanasReporte::userLocations(const QString &company) const
{
    return column(QStringLiteral("select ul.loc_codigo from usuarios_localidades ul inner join localidades loc"
                                 " on ul.cia_codigo = loc.cia_codigo and ul.loc_codigo = loc.loc_codigo"
                                 " where ul.cia_codigo = '%1' and ul.usr_codigo = 'ADMIN' order by ul.loc_codigo")
                      .arg(company));
}

void TestVentanasReporte::companyChange()
{
    QFETCH(QString, menuItem);
    report::ReportWindow *window = open(menuItem);
    if (!window)
        QSKIP("not a report window");
    // The fixture gives the locations lists something to change.
    QVERIFY(userLocations(QStringLiteral("01")) != userLocations(QStringLiteral("02")));

    // Fill what the window shows of company 01: every location ticked, and
    // in every empty code field a code of company 01 (one that company 02
    // lacks when there is one).
    QMap<report::CodeField *, QString> typed;
    for (report::ReportParameter *parameter : window->parameters()) {
        if (auto *list = dynamic_cast<report::UserLocationsList *>(parameter)) {
            QCOMPARE(list->codes(), userLocations(QStringLiteral("01")));
            list->list()->checkAll();
        }
        auto *field = dynamic_cast<report::CodeField *>(parameter);
        if (!field || !field->edit() || field->isFilled() || !codeTables().contains(field->column()))
            continue;
        const QString table = codeTables().value(field->column());
        const QString col = field->column();
        QString code = value(QStringLiteral("select min(a.%1) from %2 a where a.cia_codigo = '01' and not exists"
                                            " (select 1 from %2 b where b.cia_codigo = '02' and b.%1 = a.%1)")
                                 .arg(col, table));
        if (code.isEmpty())
            code = value(QStringLiteral("select min(%1) from %2 where cia_codigo = '01'").arg(col, table));
        if (code.isEmpty())
            continue;
        field->edit()->setText(code);
        ui::runOnExit(field->edit());
        if (field->isFilled())
            typed.insert(field, code);
    }

    chooseCompany(QStringLiteral("02"));
    window->sessionChanged();
    QVERIFY2(m_messages->sink.errors().isEmpty(), qPrintable(m_messages->sink.errors().join('\n')));

    QString windowCompany = session().CompaniaActual;
    for (report::ReportParameter *parameter : window->parameters()) {
        auto *field = dynamic_cast<report::CodeField *>(parameter);
        if (field && field->column() == QLatin1String("cia_codigo")) {
            // No company was typed: a company field is empty (every company)
            // or shows the session's, never the previous one.
            QVERIFY2(field->text().trimmed() != QLatin1String("01"), "the company field kept company 01");
            if (field->isFilled()) {
                QCOMPARE(field->text().trimmed(), QStringLiteral("02"));
                QCOMPARE(field->description()->text(), session().DescripcionCompaniaActual);
                windowCompany = field->text().trimmed();
            }
        }
    }
    for (report::ReportParameter *parameter : window->parameters()) {
        if (auto *list = dynamic_cast<report::UserLocationsList *>(parameter)) {
            QCOMPARE(list->codes(), userLocations(windowCompany));
            for (const QString &code : list->checkedCodes())
                QVERIFY(list->codes().contains(code));
        }
    }
    for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
        report::CodeField *field = it.key();
        const QString what = field->column() + QStringLiteral(" ") + it.value();
        if (!field->isFilled())
            continue; // cleared: company 02 does not have it
        QCOMPARE(field->text(), it.value());
        const QString table = codeTables().value(field->column());
        QVERIFY2(!value(QStringLiteral("select %1 from %2 where cia_codigo = '02' and %1 = '%3'")
                            .arg(field->column(), table, it.value()))
                      .isEmpty(),
                 qPrintable(what + QStringLiteral(" kept, but company 02 does not have it")));
        // Its description is the one company 02 gives (checking it again
        // changes nothing).
        const QString shown = field->description()->text();
        ui::runOnExit(field->edit());
        QCOMPARE(field->description()->text(), shown);
    }
}

void TestVentanasReporte::typedCompanyStays()
{
    report::ReportWindow *window = open(QStringLiteral("mniDetalleContableAuxiliares1"));
    QVERIFY(window);
    auto *company = window->findChild<QLineEdit *>(QStringLiteral("editcia_codigo"));
    auto *list = window->findChild<ui::CheckListBox *>(QStringLiteral("chklstlocalidad"));
    QVERIFY(company && list);
    QCOMPARE(company->text(), QStringLiteral("01"));

    // The user reports on company 03 and ticks one of its locations.
    company->setText(QStringLiteral("03"));
    ui::runOnExit(company);
    QCOMPARE(list->codes(), userLocations(QStringLiteral("03")));
    QVERIFY(!list->codes().isEmpty());
    list->setCheckedCodes({list->codes().constFirst()});

    chooseCompany(QStringLiteral("02"));
    window->sessionChanged();
    QCOMPARE(company->text(), QStringLiteral("03"));
    QCOMPARE(list->codes(), userLocations(QStringLiteral("03")));
    QCOMPARE(list->checkedCodes(), QStringList{list->codes().constFirst()});

    // Emptied (every company), the list follows the session.
    company->clear();
    ui::runOnExit(company);
    chooseCompany(QStringLiteral("01"));
    window->sessionChanged();
    QCOMPARE(company->text(), QString());
    QCOMPARE(list->codes(), userLocations(QStringLiteral("01")));
}

void TestVentanasReporte::tabOrder()
{
    QFETCH(QString, menuItem);
    report::ReportWindow *window = open(menuItem);
    if (!window)
        QSKIP("not a report window");
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));

    // Where the focus is when the window opens.
    QWidget *opened = QApplication::focusWidget();
    QVERIFY(opened);

    // The stops Tab makes, once round the window, from "Imprimir".
    window->btnImprimir->setFocus();
    QCOMPARE(QApplication::focusWidget(), window->btnImprimir);
    QList<QWidget *> stops{window->btnImprimir};
    for (int i = 0; i < 80; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        QVERIFY2(now && window->isAncestorOf(now), "Tab left the window");
        if (now == window->btnImprimir)
            break;
        QVERIFY2(!stops.contains(now),
                 qPrintable(QStringLiteral("Tab goes round without reaching Imprimir again at ") + now->objectName()));
        stops << now;
    }
    QCOMPARE(QApplication::focusWidget(), window->btnImprimir);
    QStringList names;
    for (QWidget *stop : stops)
        names << (stop->objectName().isEmpty() ? QString::fromLatin1(stop->metaObject()->className()) + QLatin1Char(':')
                          + stop->property("text").toString()
                                               : stop->objectName());
    const QString walk = names.join(QStringLiteral(" > "));

    // Every field that takes the focus is reached, and every option group at
    // its chosen item.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (qobject_cast<QRadioButton *>(w))
            continue;
        // A compound field (a spin box) takes the focus through its proxy.
        QWidget *target = w;
        while (target->focusProxy())
            target = target->focusProxy();
        QVERIFY2(stops.contains(target),
                 qPrintable(w->objectName() + QStringLiteral(" (") + QLatin1String(w->metaObject()->className())
                            + QStringLiteral(") is never reached by Tab")));
    }
    for (ui::RadioGroup *group : window->findChildren<ui::RadioGroup *>()) {
        if (!group->isVisible() || !group->isEnabled() || group->itemIndex() < 0)
            continue;
        QVERIFY2(stops.contains(group->button(group->itemIndex())),
                 qPrintable(group->objectName() + QStringLiteral(" is not reached at its chosen item: ") + walk));
    }

    // After "Imprimir" (and "Limpiar") the fields start again at the top: the
    // buttons close the round. Top to bottom on the screen: each stop's row
    // (the window's child that holds it) stands below or beside the one
    // before, so no option group comes after the buttons.
    int first = 1;
    if (window->btnLimpiar) {
        QCOMPARE(stops.value(1), static_cast<QWidget *>(window->btnLimpiar));
        first = 2;
    }
    // The window opens at the first field of its order.
    if (kOwnOrder.contains(menuItem)) {
        QCOMPARE(opened->objectName(), QStringLiteral("editbat_fechad"));
        return;
    }
    QCOMPARE(opened, stops.value(first));
    const auto rowTop = [window](QWidget *w) {
        while (w->parentWidget() && w->parentWidget() != window)
            w = w->parentWidget();
        return w->mapTo(window, QPoint(0, 0)).y();
    };
    for (int i = first + 1; i < stops.size(); ++i)
        QVERIFY2(rowTop(stops[i]) >= rowTop(stops[i - 1]),
                 qPrintable(stops[i]->objectName() + QStringLiteral(" stands above ") + stops[i - 1]->objectName()));
    if (stops.size() > first)
        QVERIFY2(rowTop(stops.last()) < rowTop(window->btnImprimir),
                 qPrintable(stops.last()->objectName() + QStringLiteral(" comes after the buttons")));
}

void TestVentanasReporte::filters()
{
    QFETCH(QString, menuItem);
    report::ReportWindow *window = open(menuItem);
    if (!window)
        QSKIP("not a report window");
    // A company chosen in a companies list, as the user would.
    bool companyChosen = false;
    if (auto *list = window->findChild<ui::LookupComboBox *>(QStringLiteral("dblcompania"))) {
        list->setKeyValue(QStringLiteral("01"));
        companyChosen = list->keyValue().toString() == QLatin1String("01");
        QVERIFY(companyChosen);
    }
    if (auto *field = window->findChild<QLineEdit *>(QStringLiteral("editcia_codigo")))
        companyChosen = companyChosen || !field->text().trimmed().isEmpty();

    const QStringList filters = window->filterDescriptions();
    const QString all = filters.join(QStringLiteral("; "));
    for (const QString &filter : filters) {
        QVERIFY2(!filter.startsWith(QLatin1Char(':')) && !filter.contains(QStringLiteral("; :")),
                 qPrintable(QStringLiteral("a filter without its label: ") + all));
        QVERIFY2(filters.count(filter) == 1, qPrintable(QStringLiteral("said twice: ") + all));
    }
    if (companyChosen)
        QVERIFY2(all.contains(QStringLiteral("Compañía: ")), qPrintable(QStringLiteral("no company in: ") + all));
}

void TestVentanasReporte::progressText_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<QString>("text");
    QTest::newRow("total known") << qint64(572750) << qint64(1204311) << qint64(65000)
                                 << "Escribiendo fila 572,750 de 1,204,311";
    QTest::newRow("total unknown") << qint64(572750) << qint64(-1) << qint64(65400)
                                   << "Escribiendo fila 572,750 (1:05 transcurrido)";
    QTest::newRow("small count") << qint64(750) << qint64(1000) << qint64(0) << "Escribiendo fila 750 de 1,000";
    QTest::newRow("no count") << qint64(-1) << qint64(-1) << qint64(3723000)
                              << "Escribiendo fila (1:02:03 transcurrido)";
}

void TestVentanasReporte::progressText()
{
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(qint64, elapsed);
    QFETCH(QString, text);
    QCOMPARE(report::ReportRun::progressText(QStringLiteral("Escribiendo fila"), done, total, elapsed), text);
}

QTEST_MAIN(TestVentanasReporte)
#include "tst_ventanasreporte.moc"
