/*
 * A pair of date boxes (from, to) that a report window owns, typed as dd/mm/aaaa. Both start at
 * today's date and reset() puts them back there; activate() does so only when m_resetOnActivate is
 * set. check() applies the empty rule to each box in turn, then parses both, so a text that is no
 * date stops the run with the focus on that box. from(), to() and params() give the dates, with an
 * empty box as a null date. rangeText() words the range for titles.
 */
#include "common/report/daterangefield.h"

#include "common/report/datetext.h"
#include "common/ui/fieldhooks.h"
#include "data/error.h"
#include "data/messages.h"
#include "output/outputservices.h"

#include <QJsonObject>
#include <QLineEdit>

namespace rbi::report {

namespace {

QLineEdit *dateEdit(QWidget *window, const QString &name)
{
    auto *edit = new QLineEdit(window);
    edit->setObjectName(name);
    edit->setMaxLength(10);
    edit->setMaximumWidth(110);
    edit->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    return edit;
}

// An empty box is not an error here: it gives a null QDate. A text that does not parse rethrows
// the refusal after moving the focus to the box, so the user lands on the bad date.
QDate typedDate(QLineEdit *edit)
{
    if (edit->text().trimmed().isEmpty())
        return {};
    try {
        return parseDateText(edit->text());
    } catch (const Refusal &) {
        edit->setFocus();
        throw;
    }
}

} // namespace

DateRangeField::DateRangeField(QWidget *window, const QString &fromName, const QString &toName, EmptyRule rule,
                               const QString &emptyMessage)
    : m_from(dateEdit(window, fromName))
    , m_to(dateEdit(window, toName))
    , m_rule(rule)
    , m_emptyMessage(emptyMessage)
{
    reset();
}

QList<QWidget *> DateRangeField::widgets() const
{
    return {m_from, m_to};
}

void DateRangeField::reset()
{
    const QString today = dateText(QDate::currentDate());
    m_from->setText(today);
    m_to->setText(today);
}

void DateRangeField::activate()
{
    if (m_resetOnActivate)
        reset();
}

void DateRangeField::setToFollowsFrom()
{
    QLineEdit *from = m_from;
    QLineEdit *to = m_to;
    ui::setOnExit(m_from, [from, to] {
        if (from->text().trimmed().isEmpty())
            return;
        const QDate start = parseDateText(from->text());
        // The day before the same date a year later; from 29/02 the next year
        // has no such day, so the year runs to 28/02 (the day before 01/03).
        QDate next(start.year() + 1, start.month(), start.day());
        if (!next.isValid())
            next = QDate(start.year() + 1, start.month() + 1, 1);
        // For example, a start of 15/03 gives 14/03 of the next year, and 29/02 gives the day
        // before 01/03, that is 28/02.
        to->setText(dateText(next.addDays(-1)));
    });
}

void DateRangeField::setEmptyMessages(const QString &fromMessage, const QString &toMessage)
{
    m_emptyMessage = fromMessage;
    m_toEmptyMessage = toMessage;
}

bool DateRangeField::fromIsEmpty() const
{
    return m_from->text().trimmed().isEmpty();
}

bool DateRangeField::toIsEmpty() const
{
    return m_to->text().trimmed().isEmpty();
}

void DateRangeField::check() const
{
    // The boxes are checked from first, then to. The first empty one under a rule other than
    // Allowed decides, so an empty end is only reported once the start is filled.
    for (QLineEdit *edit : {m_from, m_to}) {
        if (!edit->text().trimmed().isEmpty() || m_rule == EmptyRule::Allowed)
            continue;
        edit->setFocus();
        if (m_rule == EmptyRule::FocusOnly || m_rule == EmptyRule::Notice) {
            // With focus only, on screen the focus on the empty date says
            // enough; an unattended run has no screen and is told in words.
            if (m_rule == EmptyRule::Notice || output::batchMode())
                showMessage(QStringLiteral("Debe digitar la fecha \"%1\".").arg(ui::fieldLabel(edit)));
            throw Abort();
        }
        // Any other rule refuses with the message given. The end box uses its own message only
        // when setEmptyMessages supplied a non-empty one.
        throw Refusal(edit == m_to && !m_toEmptyMessage.isEmpty() ? m_toEmptyMessage : m_emptyMessage);
    }
    // Both are parsed only for the refusal this may raise; the dates themselves are dropped.
    typedDate(m_from);
    typedDate(m_to);
}

QDate DateRangeField::from() const
{
    return typedDate(m_from);
}

QDate DateRangeField::to() const
{
    return typedDate(m_to);
}

void DateRangeField::setDates(const QDate &from, const QDate &to)
{
    m_from->setText(from.isValid() ? dateText(from) : QString());
    m_to->setText(to.isValid() ? dateText(to) : QString());
}

QList<QPair<QString, QVariant>> DateRangeField::params(const QString &fromParam, const QString &toParam) const
{
    const QDate start = from();
    const QDate end = to();
    // An empty end is a null date (a null without a type is refused).
    const QVariant none(QMetaType::fromType<QDate>());
    // Both ends follow the same rule, so a start left empty under Allowed is also bound as a null
    // date.
    return {{fromParam, start.isValid() ? QVariant(start) : none}, {toParam, end.isValid() ? QVariant(end) : none}};
}

QString DateRangeField::describe(const QString &) const
{
    // The description is empty only when both ends are empty. With one end empty, the full wording
    // is still given, with that side blank.
    if (fromIsEmpty() && toIsEmpty())
        return {};
    return rangeText();
}

QString DateRangeField::rangeText(RangeWording wording) const
{
    return rangeText(m_from->text(), m_to->text(), wording);
}

// The texts are trimmed but not parsed, so a malformed end appears as typed. For example, Heading
// gives "DESDE EL <from> HASTA EL <to>".
QString DateRangeField::rangeText(const QString &from, const QString &to, RangeWording wording)
{
    QString before;
    QString between;
    switch (wording) {
    case RangeWording::Heading:
        before = QStringLiteral("DESDE EL ");
        between = QStringLiteral(" HASTA EL ");
        break;
    case RangeWording::Sentence:
        before = QStringLiteral("Desde el ");
        between = QStringLiteral(" Hasta el ");
        break;
    case RangeWording::Labelled:
        before = QStringLiteral("Desde Fecha : ");
        between = QStringLiteral(" Hasta Fecha : ");
        break;
    }
    return before + from.trimmed() + between + to.trimmed();
}

void DateRangeField::describeInput(int widgetIndex, QJsonObject &d) const
{
    // Only Allowed makes the range optional; every other rule counts as required.
    const bool required = emptyRule() != EmptyRule::Allowed;
    d[QStringLiteral("tipo")] = QStringLiteral("rango de fechas");
    d[QStringLiteral("extremo")] = widgetIndex == 0 ? QStringLiteral("desde") : QStringLiteral("hasta");
    d[QStringLiteral("formato")] = QStringLiteral("dd/mm/aaaa");
    d[QStringLiteral("requerido")] = required;
    d[QStringLiteral("rechaza")] = required ? QStringLiteral("vacía, o un texto que no es una fecha")
                                            : QStringLiteral("un texto que no es una fecha");
}

} // namespace rbi::report
