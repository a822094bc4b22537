/*
 * Adapts a QCheckBox to InputAdapter: yes and no words in the text map to a check state, and the
 * state is read back as S or N. setText clicks the box only when its state must change, so its
 * signals fire as for a person's click. A word meaning neither is returned as an unfit value, and
 * the box is left untouched.
 */
#include "common/ui/inputs/checkboxinput.h"

#include <QCheckBox>
#include <QJsonObject>

#include <optional>

namespace rbi::ui {

namespace {

std::optional<bool> checkedFrom(const QString &value)
{
    // Case and surrounding spaces are ignored, so " si " and "Si" both check the box; any other
    // word yields no value.
    const QString v = value.trimmed().toUpper();
    if (v == QLatin1String("S") || v == QLatin1String("SI") || v == QLatin1String("1") || v == QLatin1String("TRUE"))
        return true;
    if (v == QLatin1String("N") || v == QLatin1String("NO") || v == QLatin1String("0") || v == QLatin1String("FALSE"))
        return false;
    return std::nullopt;
}

} // namespace

bool CheckBoxInput::handles(const QWidget *widget) const
{
    return qobject_cast<const QCheckBox *>(widget);
}

QString CheckBoxInput::kind() const
{
    return QStringLiteral("casilla");
}

InputAdapter::Entry CheckBoxInput::entry(const QWidget *) const
{
    return Entry::Choice;
}

InputAdapter::Outcome CheckBoxInput::setText(QWidget *widget, const QString &value) const
{
    auto *box = static_cast<QCheckBox *>(widget);
    const std::optional<bool> checked = checkedFrom(value);
    if (!checked)
        return Outcome::unfitValue(value);
    if (box->isChecked() != *checked)
        box->click();
    return Outcome::given();
}

void CheckBoxInput::describe(const QWidget *widget, QJsonObject &d) const
{
    d[QStringLiteral("tipo")] = kind();
    d[QStringLiteral("valor")] = text(widget);
    d[QStringLiteral("formato")] = QStringLiteral("S/N, 1/0, true/false");
}

// S and N are both words that checkedFrom accepts, so a value read here can be set again through
// setText.
QString CheckBoxInput::text(const QWidget *widget) const
{
    return static_cast<const QCheckBox *>(widget)->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
}

QStringList CheckBoxInput::examples(const QWidget *) const
{
    return {QStringLiteral("S"), QStringLiteral("N")};
}

} // namespace rbi::ui
