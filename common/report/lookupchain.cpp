/*
 * Creates up to four lookup lists, each over its own data set, and chains them. A company change
 * blanks the lower keys and reopens divisions and groups with :cia_codigo. A division change
 * blanks the location and reopens locations with both codes. Keys read back as text only when
 * isChosen accepts them, and that text feeds describe(), filter() and filterLines(). Lists the
 * window did not ask for stay null, and every accessor reads them as not chosen. All four data
 * sets exist even when their list is not created.
 */
#include "common/report/lookupchain.h"

#include "common/datamodulo.h"
#include "common/report/where.h"
#include "common/ui/lookupcombo.h"

#include <QJsonObject>

namespace rbi::report {

namespace {

// Builds one lookup combo as a child of the window, bound to a data set, the key column it stores
// and the column it displays.
ui::LookupComboBox *lookupList(QWidget *window, const QString &name, data::DataSet *source, const QString &key,
                               const QString &shown)
{
    auto *list = new ui::LookupComboBox(window);
    list->setObjectName(name);
    list->setMinimumWidth(260);
    list->setLookup(source, key, shown);
    return list;
}

QString keyText(const ui::LookupComboBox *list)
{
    // A list the window lacks and a key that is not chosen both give "", which is what the
    // *Chosen() methods test.
    if (!list || !LookupChain::isChosen(list->keyValue()))
        return {};
    return list->keyValue().toString();
}

QString shownText(const ui::LookupComboBox *list)
{
    if (!list || !LookupChain::isChosen(list->keyValue()))
        return {};
    // The description is the combo's display text, trimmed, and is given only while its key counts
    // as chosen.
    return list->currentText().trimmed();
}

} // namespace

LookupChain::LookupChain(QWidget *window, int lists)
    : QObject(window)
    , qrycompanias(QStringLiteral("qrycompanias"), &dm().vizEziraruvav, this)
    , qryDivisiones(QStringLiteral("qryDivisiones"), &dm().vizEziraruvav, this)
    , qrygruposlocalidades(QStringLiteral("qrygruposlocalidades"), &dm().vizEziraruvav, this)
    , qrylocalidades(QStringLiteral("qrylocalidades"), &dm().vizEziraruvav, this)
{
    // Divisions and groups need only :cia_codigo, while locations need :cia_codigo and
    // :div_codigo. So the location list depends on the division and not on the group.
    qrycompanias.setSql(
        {QStringLiteral("select *"), QStringLiteral("from companias"), QStringLiteral("order by cia_codigo")});
    qryDivisiones.setSql({QStringLiteral("select *"), QStringLiteral("from divisiones"),
                          QStringLiteral("where cia_codigo = :cia_codigo"), QStringLiteral("order by div_codigo")});
    qrygruposlocalidades.setSql({QStringLiteral("select *"), QStringLiteral("from grupo_localidad"),
                                 QStringLiteral("where cia_codigo = :cia_codigo"),
                                 QStringLiteral("order by glo_codigo")});
    qrylocalidades.setSql({QStringLiteral("select *"), QStringLiteral("from localidades"),
                           QStringLiteral("where cia_codigo = :cia_codigo"),
                           QStringLiteral("and div_codigo =:div_codigo"), QStringLiteral("order by loc_codigo")});

    if (lists & Company) {
        dblcompania = lookupList(window, QStringLiteral("dblcompania"), &qrycompanias, QStringLiteral("CIA_CODIGO"),
                                 QStringLiteral("CIA_DESCRIPCION"));
        // Only the company and division lists drive the cascade; the group and location lists get
        // no handler, so choosing them changes nothing else.
        connect(dblcompania, &ui::LookupComboBox::keyValueChanged, this, [this] { companyChanged(); });
    }
    if (lists & Division) {
        dbldivision = lookupList(window, QStringLiteral("dbldivision"), &qryDivisiones, QStringLiteral("DIV_CODIGO"),
                                 QStringLiteral("DESCRIPCION"));
        connect(dbldivision, &ui::LookupComboBox::keyValueChanged, this, [this] { divisionChanged(); });
    }
    if (lists & Group) {
        dblgrupolocalidad = lookupList(window, QStringLiteral("dblgrupolocalidad"), &qrygruposlocalidades,
                                       QStringLiteral("GLO_CODIGO"), QStringLiteral("GLO_DESCRIPCION"));
    }
    if (lists & Location) {
        dbllocalidades = lookupList(window, QStringLiteral("dbllocalidades"), &qrylocalidades,
                                    QStringLiteral("LOC_CODIGO"), QStringLiteral("LOC_DESCRIPCION"));
    }
    // Only the company data set is opened here; the lower ones stay closed until a company is
    // chosen.
    if (dblcompania)
        loadCompanies();
}

QList<QWidget *> LookupChain::widgets() const
{
    QList<QWidget *> shown;
    // The fixed order is company, division, group, location, with lists the window lacks skipped.
    for (QWidget *list : {static_cast<QWidget *>(dblcompania), static_cast<QWidget *>(dbldivision),
                          static_cast<QWidget *>(dblgrupolocalidad), static_cast<QWidget *>(dbllocalidades)})
        if (list)
            shown << list;
    return shown;
}

QString LookupChain::describe(const QString &) const
{
    QStringList parts;
    // A level with no chosen key adds nothing, so with nothing chosen the result is "". The label
    // argument is not used.
    const auto add = [&parts](const QString &caption, const ui::LookupComboBox *list) {
        const QString shown = shownText(list);
        if (!shown.isEmpty())
            parts << caption + QStringLiteral(": ") + shown;
    };
    add(QStringLiteral("Compañía"), dblcompania);
    add(QStringLiteral("División"), dbldivision);
    add(QStringLiteral("Grupo Localidad"), dblgrupolocalidad);
    add(QStringLiteral("Localidad"), dbllocalidades);
    return parts.join(QStringLiteral("; "));
}

void LookupChain::loadCompanies()
{
    qrycompanias.close();
    qrycompanias.open();
    // The division data set is closed so that it reopens only through companyChanged, with a
    // company parameter.
    qryDivisiones.close();
}

void LookupChain::reset()
{
    for (ui::LookupComboBox *list : {dblcompania, dbldivision, dblgrupolocalidad, dbllocalidades})
        if (list) {
            // Blocking signals keeps companyChanged and divisionChanged from running for each list
            // cleared here. That is why the lower data sets are closed explicitly afterwards,
            // while the company data set stays open so a company can still be chosen.
            const QSignalBlocker blocker(list);
            list->setKeyValue(-1);
        }
    qryDivisiones.close();
    qrygruposlocalidades.close();
    qrylocalidades.close();
}

bool LookupChain::isChosen(const QVariant &key)
{
    // QVariant() and null values are not chosen. Integer -1, "-1" and " -1 " become "-1" after
    // toString and trim, so they are not chosen either. "0" and "00" count as chosen.
    if (key.isNull() || !key.isValid())
        return false;
    const QString text = key.toString().trimmed();
    return !text.isEmpty() && text != QLatin1String("-1");
}

bool LookupChain::companyChosen() const
{
    return !company().isEmpty();
}
bool LookupChain::divisionChosen() const
{
    return !division().isEmpty();
}
bool LookupChain::groupChosen() const
{
    return !group().isEmpty();
}
bool LookupChain::locationChosen() const
{
    return !location().isEmpty();
}

QString LookupChain::company() const
{
    return keyText(dblcompania);
}
QString LookupChain::division() const
{
    return keyText(dbldivision);
}
QString LookupChain::group() const
{
    return keyText(dblgrupolocalidad);
}
QString LookupChain::location() const
{
    return keyText(dbllocalidades);
}
QString LookupChain::groupDescription() const
{
    return shownText(dblgrupolocalidad);
}
QString LookupChain::companyDescription() const
{
    return shownText(dblcompania);
}
QString LookupChain::divisionDescription() const
{
    return shownText(dbldivision);
}

// Stores -1 in the division, group and location keys without starting the cascade and closes their
// three data sets. The company key and its list are left as they are.
void LookupChain::clearBelowCompany()
{
    for (ui::LookupComboBox *list : {dbldivision, dblgrupolocalidad, dbllocalidades})
        if (list) {
            const QSignalBlocker blocker(list);
            list->setKeyValue(-1);
        }
    qryDivisiones.close();
    qrygruposlocalidades.close();
    qrylocalidades.close();
}

QStringList LookupChain::filterLines(int lists, const QString &prefix) const
{
    return filter(lists).lines(prefix);
}

// The keys and column names are copied into a value, so the filter stays unchanged when the lists
// change later.
LookupFilter LookupChain::filter(int lists) const
{
    LookupFilter f;
    f.lists = lists;
    f.company = company();
    f.division = division();
    f.group = group();
    f.location = location();
    f.companyColumn = companyColumn;
    f.divisionColumn = divisionColumn;
    f.groupColumn = groupColumn;
    f.locationColumn = locationColumn;
    return f;
}

QStringList LookupFilter::lines(const QString &prefix) const
{
    Where where(prefix);
    // A level reaches Where::equals only when its bit is set in lists. For example, lists =
    // Company | Location (9) adds the company and location columns in that order.
    const auto add = [&](int list, const QString &column, const QString &key) {
        if (lists & list)
            where.equals(column, key);
    };
    add(LookupChain::Company, companyColumn, company);
    add(LookupChain::Division, divisionColumn, division);
    add(LookupChain::Group, groupColumn, group);
    add(LookupChain::Location, locationColumn, location);
    return where.lines();
}

void LookupChain::companyChanged()
{
    // Blocked so that divisionChanged does not run for the cleared division. The location data set
    // is closed here instead, because locations need a division.
    for (ui::LookupComboBox *list : {dbldivision, dblgrupolocalidad, dbllocalidades})
        if (list) {
            const QSignalBlocker blocker(list);
            list->setKeyValue(-1);
        }
    qrylocalidades.close();
    // Divisions and groups are always closed. They reopen with :cia_codigo only when a company is
    // chosen, so choosing no company leaves both lists empty.
    for (data::DataSet *lower : {&qryDivisiones, &qrygruposlocalidades}) {
        lower->close();
        if (!companyChosen())
            continue;
        lower->setParam(QStringLiteral("cia_codigo"), company());
        lower->open();
    }
}

void LookupChain::divisionChanged()
{
    // The location list may be missing from the window; its data set is still closed and reopened
    // below.
    if (dbllocalidades) {
        const QSignalBlocker blocker(dbllocalidades);
        dbllocalidades->setKeyValue(-1);
    }
    qrylocalidades.close();
    // Locations need both a company and a division key; if either is missing, the location data
    // set stays closed.
    if (!companyChosen() || !divisionChosen())
        return;
    qrylocalidades.setParam(QStringLiteral("cia_codigo"), company());
    qrylocalidades.setParam(QStringLiteral("div_codigo"), division());
    qrylocalidades.open();
}

void LookupChain::describeInput(int, QJsonObject &d) const
{
    // Every widget index gets the same description.
    d[QStringLiteral("tipo")] = QStringLiteral("lista");
    d[QStringLiteral("cascada")] = QStringLiteral("elegir un nivel vuelve a cargar y borra los de abajo");
}

} // namespace rbi::report
