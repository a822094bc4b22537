/*
 * Wraps a combo whose item i stores month i+1, so the combo index and the month differ by one.
 * month() turns an out-of-range index into 0, reset() returns to the default month, and check()
 * refuses 0 only when the list is required.
 */
#include "common/report/monthlist.h"

#include "common/fechas.h"
#include "data/error.h"

#include <QComboBox>
#include <QJsonObject>

namespace rbi::report {

MonthList::MonthList(QWidget *window, bool required, const QString &objectName)
    : m_combo(new QComboBox(window))
    , m_required(required)
{
    m_combo->setObjectName(objectName);
    for (int month = 1; month <= 12; ++month)
        m_combo->addItem(NombreMes(month), month);
    // Index -1 shows no month. The constructor does not call reset(), so a default month applies
    // only after setDefaultMonth() or reset().
    m_combo->setCurrentIndex(-1);
}

QList<QWidget *> MonthList::widgets() const
{
    return {m_combo};
}

void MonthList::reset()
{
    // m_default 0 gives index -1 and clears the choice; a default of 3 selects index 2.
    m_combo->setCurrentIndex(m_default - 1);
}

void MonthList::check() const
{
    if (!m_required || month() != 0)
        return;
    m_combo->setFocus();
    throw Refusal(QStringLiteral("STOP!!! Debe seleccionar un mes."));
}

int MonthList::month() const
{
    const int index = m_combo->currentIndex();
    // Index -1, which is no choice, and any index past the twelfth item both give 0.
    return index >= 0 && index < 12 ? index + 1 : 0;
}

void MonthList::setMonth(int month)
{
    // A month outside 1..12 clears the choice instead of keeping the previous one.
    m_combo->setCurrentIndex(month >= 1 && month <= 12 ? month - 1 : -1);
}

QString MonthList::name() const
{
    return NombreMes(month());
}

void MonthList::setDefaultMonth(int month)
{
    // An out-of-range default becomes 0, and reset() applies it at once, so setting a default also
    // replaces the current choice.
    m_default = month >= 1 && month <= 12 ? month : 0;
    reset();
}

void MonthList::describeInput(int, QJsonObject &d) const
{
    d[QStringLiteral("tipo")] = QStringLiteral("mes");
    d[QStringLiteral("requerido")] = m_required;
    d[QStringLiteral("rechaza")] = m_required ? QStringLiteral("ningún mes elegido, un texto que no sea un mes")
                                              : QStringLiteral("un texto que no sea un mes");
}

} // namespace rbi::report
