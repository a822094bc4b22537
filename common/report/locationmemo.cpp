#include "common/report/locationmemo.h"

#include "data/sqlsplice.h"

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
    const QStringList codes = nonBlank(memoLines);
    if (codes.isEmpty())
        return {};
    QStringList lines{QStringLiteral("and (")};
    for (const QString &code : codes) {
        const QString prefix = lines.size() == 1 ? QString() : QStringLiteral("or ");
        lines << prefix + column + QStringLiteral(" = ") + sql::quoted(code);
    }
    lines << QStringLiteral(")");
    return lines;
}

} // namespace rbi::report
