/*
 * Holds a window's report levels and the radio group that picks one. Each query-building call goes
 * through current(), so the chosen radio item decides which filters, order line, sources and
 * outputs apply. declaredOutputs picks a window's output files per level from their settings, and
 * itbisFormatGroup builds the format choice whose item index feeds output().
 */
#include "common/report/reportlevel.h"

#include "common/report/lookupchain.h"
#include "common/ui/radiogroup.h"

namespace rbi::report {

LevelTable::LevelTable(QWidget *window, const QList<ReportLevel> &levels, int defaultIndex, const QString &objectName,
                       const QString &caption)
    : m_levels(levels)
{
    QStringList captions;
    for (const ReportLevel &level : levels)
        captions << level.caption;
    m_radio = new ui::RadioGroup(caption, captions, window);
    m_radio->setObjectName(objectName);
    m_radio->setItemIndex(defaultIndex);
}

QList<QWidget *> LevelTable::widgets() const
{
    return {m_radio};
}

int LevelTable::index() const
{
    const int chosen = m_radio->itemIndex();
    // Any other item runs the last level, as the windows' "else" branch does.
    return chosen >= 0 && chosen < m_levels.size() ? chosen : int(m_levels.size()) - 1;
}

const ReportLevel &LevelTable::current() const
{
    return m_levels.at(index());
}

QStringList LevelTable::filterLines(const LookupChain &chain, const QString &prefix) const
{
    return chain.filterLines(current().filters, prefix);
}

LookupFilter LevelTable::filter(const LookupChain &chain) const
{
    return chain.filter(current().filters);
}

const LevelOutput &LevelTable::output(int format) const
{
    const QList<LevelOutput> &outputs = current().outputs;
    // The format is clamped to the level's outputs: with two outputs, format 5 uses the second and
    // -1 the first.
    return outputs.at(qBound(0, format, int(outputs.size()) - 1));
}

QList<LevelOutput> declaredOutputs(const QList<ui::WindowOutput> &outputs, const QString &caption, const QString &group)
{
    const QString prefix = group + QLatin1Char('=');
    QList<LevelOutput> list;
    for (const ui::WindowOutput &o : outputs) {
        bool someLevel = false;
        bool thisLevel = false;
        for (const QString &setting : o.settings) {
            someLevel = someLevel || setting.startsWith(prefix);
            thisLevel = thisLevel || setting == prefix + caption;
        }
        // An output with no "group=" setting belongs to every level, and one with such a setting
        // belongs only to the level it names. For example, settings {"rggrupo=División"} keep it
        // for caption "División" and drop it for "Compañía".
        if (!someLevel || thisLevel)
            list.append({o.templateName, o.fileName});
    }
    return list;
}

ui::RadioGroup *itbisFormatGroup(QWidget *window)
{
    auto *group = new ui::RadioGroup(QStringLiteral("Formato"),
                                     {QStringLiteral("Con Itbis"), QStringLiteral("Sin Itbis")}, window);
    group->setObjectName(QStringLiteral("rgtipo"));
    group->setItemIndex(0);
    return group;
}

} // namespace rbi::report
