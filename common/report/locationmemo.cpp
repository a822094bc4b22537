/*
 * Holds one location code per memo line. codes() keeps the lines that are not blank, check() caps
 * how many distinct codes there are before any SQL runs, and conditionLines() passes the memo's
 * lines to Where::orLines, which builds the OR condition. The static overload lets code without a
 * memo build the same lines from a plain list.
 */
#include "common/report/locationmemo.h"

#include "common/report/where.h"
#include "common/ui/fieldhooks.h"
#include "data/error.h"

#include <QJsonObject>
#include <QSet>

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

void LocationMemo::check() const
{
    const QStringList lines = codes();
    // Duplicates count once through the set: 2,500 lines holding 1,800 distinct codes pass the
    // 2,000 limit. Untrimmed lines "01" and "01 " count as two.
    const qsizetype distinct = QSet<QString>(lines.cbegin(), lines.cend()).size();
    if (distinct <= kMostCodes)
        return;
    // The cast is needed because check() is const but must move the focus before it refuses.
    const_cast<LocationMemo *>(this)->setFocus();
    throw Refusal(QStringLiteral("El campo \"%1\" tiene %L2 códigos distintos y un reporte admite a lo sumo %L3: "
                                 "déjelo vacío para todas las localidades o escriba menos códigos.")
                      .arg(ui::fieldLabel(this))
                      .arg(distinct)
                      .arg(kMostCodes));
}

QStringList LocationMemo::conditionLines(const QString &column) const
{
    // Every memo line is passed, blank ones included.
    return conditionLines(toPlainText().split(QLatin1Char('\n')), column);
}

QStringList LocationMemo::conditionLines(const QStringList &memoLines, const QString &column)
{
    return Where().orLines(column, memoLines).lines();
}

void LocationMemo::describeInput(int, QJsonObject &d) const
{
    // The widget index is ignored because the memo is this parameter's only widget.
    d[QStringLiteral("tipo")] = QStringLiteral("memo");
    d[QStringLiteral("formato")] = QStringLiteral("un código de localidad por línea, separadas por \\n");
}

} // namespace rbi::report
