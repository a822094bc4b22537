/*
 * Gives a spin box a whole number written as text and reads its value back as decimal text. A
 * number outside the box's range is unfit rather than clamped. describe() reports the range, and
 * examples() offers its two ends.
 */
#include "common/ui/inputs/numberinput.h"

#include <QJsonObject>
#include <QSpinBox>

namespace rbi::ui {

bool NumberInput::handles(const QWidget *widget) const
{
    return qobject_cast<const QSpinBox *>(widget);
}

QString NumberInput::kind() const
{
    return QStringLiteral("número");
}

InputAdapter::Entry NumberInput::entry(const QWidget *) const
{
    return Entry::Choice;
}

InputAdapter::Outcome NumberInput::setText(QWidget *widget, const QString &value) const
{
    auto *spin = static_cast<QSpinBox *>(widget);
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    // Surrounding spaces are trimmed. With a range of 1 to 10, " 7 " is set, while "11", "7.5" and
    // "" are Unfit and carry the whole original value. The range is checked here because
    // setValue() would clamp 11 to 10.
    if (!ok || n < spin->minimum() || n > spin->maximum())
        return Outcome::unfitValue(value);
    spin->setValue(n);
    return Outcome::given();
}

void NumberInput::describe(const QWidget *widget, QJsonObject &d) const
{
    const auto *spin = static_cast<const QSpinBox *>(widget);
    d[QStringLiteral("tipo")] = kind();
    d[QStringLiteral("valor")] = spin->value();
    d[QStringLiteral("minimo")] = spin->minimum();
    d[QStringLiteral("maximo")] = spin->maximum();
    d[QStringLiteral("rechaza")] = QStringLiteral("un texto que no sea un número entero entre el mínimo y el máximo");
}

QString NumberInput::text(const QWidget *widget) const
{
    // A spin box always holds a number, so there is always a text.
    return QString::number(static_cast<const QSpinBox *>(widget)->value());
}

QStringList NumberInput::examples(const QWidget *widget) const
{
    const auto *spin = static_cast<const QSpinBox *>(widget);
    // Both ends of the range. When the minimum equals the maximum, the same value appears twice.
    return {QString::number(spin->minimum()), QString::number(spin->maximum())};
}

} // namespace rbi::ui
