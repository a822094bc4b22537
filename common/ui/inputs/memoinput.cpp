/*
 * Gives plain and rich text edits a multi-line value written on one line, where the two characters
 * backslash and n separate the lines, and reads it back in that form. The anonymous helpers cast
 * to whichever of the two edit classes the widget is. A read-only memo takes no input and gives
 * back a null text.
 */
#include "common/ui/inputs/memoinput.h"

#include <QJsonObject>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace rbi::ui {

namespace {

// The memo's text and read-only state, whichever of the two text edits it is.
QString plainText(const QWidget *widget)
{
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return plain->toPlainText();
    // The static_cast holds only because handles() accepts no other class.
    return static_cast<const QTextEdit *>(widget)->toPlainText();
}

bool readOnly(const QWidget *widget)
{
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return plain->isReadOnly();
    return static_cast<const QTextEdit *>(widget)->isReadOnly();
}

} // namespace

bool MemoInput::handles(const QWidget *widget) const
{
    return qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QTextEdit *>(widget);
}

QString MemoInput::kind() const
{
    return QStringLiteral("memo");
}

InputAdapter::Entry MemoInput::entry(const QWidget *) const
{
    return Entry::Lines;
}

bool MemoInput::takesInput(const QWidget *widget) const
{
    return !readOnly(widget);
}

InputAdapter::Outcome MemoInput::setText(QWidget *widget, const QString &value) const
{
    QString lines = value;
    // Each backslash-n pair becomes a line break, e.g. "uno\ndos" becomes the two lines "uno" and
    // "dos".
    lines.replace(QLatin1String("\\n"), QLatin1String("\n"));
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        plain->setPlainText(lines);
    else
        static_cast<QTextEdit *>(widget)->setPlainText(lines);
    return Outcome::given();
}

void MemoInput::describe(const QWidget *widget, QJsonObject &d) const
{
    d[QStringLiteral("tipo")] = kind();
    d[QStringLiteral("valor")] = plainText(widget);
    d[QStringLiteral("formato")] = QStringLiteral("líneas separadas por \\n");
}

QString MemoInput::text(const QWidget *widget) const
{
    // The inverse of setText(): line breaks become backslash-n again, so the result fits on one
    // line and can be given back through setText().
    return readOnly(widget) ? QString() : plainText(widget).replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

} // namespace rbi::ui
