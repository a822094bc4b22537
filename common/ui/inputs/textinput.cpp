#include "common/ui/inputs/textinput.h"

#include "common/ui/fieldhooks.h"
#include "data/messages.h"

#include <QJsonObject>
#include <QLineEdit>

namespace rbi::ui {

bool TextInput::handles(const QWidget *widget) const
{
    return qobject_cast<const QLineEdit *>(widget);
}

QString TextInput::kind() const
{
    return QStringLiteral("texto");
}

InputAdapter::Entry TextInput::entry(const QWidget *) const
{
    return Entry::Typed;
}

bool TextInput::listed(const QWidget *widget) const
{
    return !static_cast<const QLineEdit *>(widget)->isReadOnly();
}

bool TextInput::takesInput(const QWidget *widget) const
{
    const auto *edit = static_cast<const QLineEdit *>(widget);
    return !edit->isReadOnly() && edit->focusPolicy() != Qt::NoFocus;
}

InputAdapter::Outcome TextInput::setText(QWidget *widget, const QString &value) const
{
    auto *edit = static_cast<QLineEdit *>(widget);
    if (edit->isReadOnly())
        return Outcome::unfitValue(value);
    // What the field cannot hold it refuses, as it would refuse the keys of
    // a person typing: longer than it takes, or text its validator or mask
    // does not let in. The value is the caller's input, not a misuse of the
    // program: refused like any other value.
    if (value.size() > edit->maxLength()) {
        showError(QStringLiteral("El campo \"%1\" admite a lo sumo %2 caracteres.")
                      .arg(fieldLabel(edit))
                      .arg(edit->maxLength()));
        return Outcome::refused();
    }
    edit->setText(value);
    if (edit->text() != value && edit->text() != value.toUpper()) {
        edit->clear();
        showError(QStringLiteral("El campo \"%1\" no admite el valor escrito.").arg(fieldLabel(edit)));
        return Outcome::refused();
    }
    return Outcome::given();
}

void TextInput::describe(const QWidget *widget, QJsonObject &d) const
{
    const auto *edit = static_cast<const QLineEdit *>(widget);
    d[QStringLiteral("tipo")] = kind();
    d[QStringLiteral("valor")] = edit->text();
    // 32767 is the line edit's own limit: the field sets none.
    if (edit->maxLength() < 32767)
        d[QStringLiteral("largo")] = edit->maxLength();
    if (edit->validator())
        d[QStringLiteral("rechaza")] = QStringLiteral("un texto que el campo no admite al escribirlo");
}

QString TextInput::text(const QWidget *widget) const
{
    const auto *edit = static_cast<const QLineEdit *>(widget);
    return edit->isReadOnly() ? QString() : edit->text();
}

} // namespace rbi::ui
