#include "common/mayusculas.h"

#include <QLineEdit>

namespace rbi {

void convertirAMayusculas(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString &text) {
        const QString mayusculas = text.toUpper();
        if (mayusculas == text)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(mayusculas);
        edit->setCursorPosition(qMin(cursor, int(mayusculas.size())));
    });
}

} // namespace rbi
