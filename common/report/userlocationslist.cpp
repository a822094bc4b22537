/*
 * Fills a check list with the current user's locations in one company and turns the ticked codes
 * into a filter condition and a filter description. The constructor loads the session's company at
 * once. reload(company) refills the list from the data module's user-locations query.
 * sessionChanged() picks the company from the optional source, or the session's, and keeps the
 * ticks only when that company is unchanged.
 */
#include "common/report/userlocationslist.h"

#include "common/datamodulo.h"
#include "common/report/where.h"
#include "common/session.h"
#include "common/ui/checklistbox.h"
#include "common/validadores.h"

#include <QJsonObject>

namespace rbi::report {

UserLocationsList::UserLocationsList(QWidget *window, InitialCheck initial, const QString &objectName)
    : m_list(new ui::CheckListBox(window))
    , m_initial(initial)
{
    m_list->setObjectName(objectName);
    reload();
}

QList<QWidget *> UserLocationsList::widgets() const
{
    return {m_list};
}

void UserLocationsList::reload()
{
    reload(session().CompaniaActual);
}

void UserLocationsList::sessionChanged()
{
    const QString company = m_companySource ? m_companySource() : session().CompaniaActual;
    // Same company (compared trimmed): the ticks are saved before the refill and put back after
    // it, since reload() clears the list and re-ticks only the division's locations.
    if (company.trimmed() == m_company.trimmed()) {
        const QStringList ticked = checkedCodes();
        reload(company);
        m_list->setCheckedCodes(ticked);
        return;
    }
    reload(company);
}

void UserLocationsList::reload(const QString &company)
{
    m_list->clear();
    m_company = company;
    QString division;
    // The division is read from dm().qryLocalidad only when that query is active and has a row
    // after ValidarLocalidad; otherwise division stays empty and no entry starts ticked.
    if (m_initial == InitialCheck::SessionDivision && !session().LocalidadActual.isEmpty()) {
        ValidarLocalidad(session().LocalidadActual);
        if (dm().qryLocalidad.isActive() && !dm().qryLocalidad.isEmpty())
            division = dm().qryLocalidad.value(QStringLiteral("div_codigo")).toString();
    }

    data::DataSet &q = dm().qryLocalidadesusuario;
    q.close();
    q.setParam(QStringLiteral("cia_codigo"), company);
    q.setParam(QStringLiteral("usr_codigo"), session().UsuarioActual);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QString code = q.value(QStringLiteral("loc_codigo")).toString();
        m_list->addEntry(code,
                         q.value(QStringLiteral("loc_descripcion")).toString() + QStringLiteral(" (") + code
                             + QLatin1Char(')'));
        // The entry just added is the last one, so count() - 1 is its index.
        if (!division.isEmpty() && q.value(QStringLiteral("div_codigo")).toString() == division)
            m_list->setChecked(m_list->count() - 1, true);
    }
}

QString UserLocationsList::describe(const QString &label) const
{
    const QStringList checked = checkedCodes();
    return checked.isEmpty() ? QString() : label + QStringLiteral(": ") + checked.join(QStringLiteral(", "));
}

QStringList UserLocationsList::codes() const
{
    return m_list->codes();
}

QStringList UserLocationsList::checkedCodes() const
{
    return m_list->checkedCodes();
}

bool UserLocationsList::hasChecked() const
{
    return !checkedCodes().isEmpty();
}

QString UserLocationsList::condition(const QString &column) const
{
    // The statements that splice it keep a blank after the parenthesis.
    const QStringList lines = Where().orList(column, checkedCodes()).lines();
    // orList yields at most one line and none without ticks, so no ticks give an empty string; the
    // alias is empty, so the column is used as passed.
    return lines.isEmpty() ? QString() : lines.first() + QLatin1Char(' ');
}

void UserLocationsList::describeInput(int, QJsonObject &d) const
{
    d[QStringLiteral("tipo")] = QStringLiteral("lista de casillas");
}

} // namespace rbi::report
