#include "common/report/locationmemo.h"

#include "common/report/where.h"

namespace rbi::report {

namespace {

QStringList nonBlank(const QStringList &lines)
{
    QStringList codes;
    for (const QString &line : lines) {
        if (!line.trimmed().isEmpty())
            codes << line;
    }
    return codes;
}

} // namespace

LocationMemo::LocationMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("mmoLocalidad"));
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

QStringList LocationMemo::codes() const
{
    return nonBlank(toPlainText().split(QLatin1Char('\n')));
}

bool LocationMemo::hasCodes() const
{
    return !codes().isEmpty();
}

QStringList LocationMemo::conditionLines(const QString &column) const
{
    return conditionLines(toPlainText().split(QLatin1Char('\n')), column);
}

QStringList LocationMemo::conditionLines(const QStringList &memoLines, const QString &column)
{
    return Where().orLines(column, memoLines).lines();
}

} // namespace rbi::report
