#include "common/mayusculas.h"

#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace rbi {

namespace {

// Converts the text inside the edit's own change, before the edit shows it
// or tells anyone (textEdited, textChanged): whoever reads the edit gets the
// upper-case text at every keystroke, and the cursor stays where it was.
// A validator the edit already had still judges the converted text.
class ValidadorMayusculas : public QValidator {
public:
    ValidadorMayusculas(const QValidator *anterior, QObject *parent)
        : QValidator(parent)
        , m_anterior(anterior)
    { }

    State validate(QString &input, int &pos) const override
    {
        input = input.toUpper();
        return m_anterior ? m_anterior->validate(input, pos) : Acceptable;
    }

    void fixup(QString &input) const override
    {
        input = input.toUpper();
        if (m_anterior)
            m_anterior->fixup(input);
    }

private:
    QPointer<const QValidator> m_anterior;
};

} // namespace

void convertirAMayusculas(QLineEdit *edit)
{
    if (dynamic_cast<const ValidadorMayusculas *>(edit->validator()))
        return;
    edit->setValidator(new ValidadorMayusculas(edit->validator(), edit));
    // Text already there when the conversion is installed.
    const QString texto = edit->text();
    if (texto != texto.toUpper())
        edit->setText(texto.toUpper());
}

} // namespace rbi
