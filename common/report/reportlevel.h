#pragma once
// The level table of the year-based reports (sales history, salesperson,
// projection, forecast, budget reports): the radio group `rggrupo`
// ("Agrupado Por") chooses a level, and each level says
//  - which of the lookup chain's choices filter its statements (a combination
//    of LookupChain::List);
//  - its order line;
//  - per data set, the view (or the first line) it selects from;
//  - per format (`rgtipo`: "Con Itbis" / "Sin Itbis", or a window's own
//    formats) the template and the output file.
// A window declares its table as data and reads the chosen row with current().
//
//   LevelTable levels(this, {
//       {"Compañía", LookupChain::Company, "order by cia_codigo",
//        {"select * from viewfactura_resumen_mes_compania", ...},
//        {{"/template/t_x.xls", "X Incluyendo Itbis.xls"}, {"/template/t_x_sinitbis.xls", "X SIN Itbis.xls"}}},
//       ...}, 1);

#include "common/report/reportparameter.h"
#include "common/ui/windowidentity.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace rbi::ui {
class RadioGroup;
}

namespace rbi::report {

class LookupChain;
struct LookupFilter;

struct LevelOutput {
    QString templateName; // "/template/t_ventaspormes_compania.xls"
    QString fileName; // "Ventas por Compañías Incluyendo Itbis.xls"
};

struct ReportLevel {
    QString caption; // "Compañía", "División", "Localidad", "Grupo Localidad"
    int filters = 0; // LookupChain::List values the level applies
    QString orderLine; // "order by cia_codigo,div_codigo"
    QStringList sources; // per data set: the level's select/view line
    QList<LevelOutput> outputs; // per format
};

class LevelTable : public ReportParameter {
public:
    LevelTable(QWidget *window, const QList<ReportLevel> &levels, int defaultIndex,
               const QString &objectName = QStringLiteral("rggrupo"),
               const QString &caption = QStringLiteral("Agrupado Por"));

    ui::RadioGroup *radio() const { return m_radio; }
    QList<QWidget *> widgets() const override;
    QString describe(const QString &) const override { return QStringLiteral("Agrupado por: ") + current().caption; }

    int index() const;
    const ReportLevel &current() const;
    const QList<ReportLevel> &levels() const { return m_levels; }

    // The condition lines of the chain's choices that the current level uses.
    QStringList filterLines(const LookupChain &chain, const QString &prefix = {}) const;
    // The same choice as a value, for statements composed away from the lists.
    LookupFilter filter(const LookupChain &chain) const;
    // The current level's output for format index `format` (e.g. rgtipo's item).
    const LevelOutput &output(int format) const;

private:
    ui::RadioGroup *m_radio;
    QList<ReportLevel> m_levels;
};

// The files a window declares for the level `caption`, per format: the
// outputs whose settings choose that level (`group`=caption), or no level.
QList<LevelOutput> declaredOutputs(const QList<ui::WindowOutput> &outputs, const QString &caption,
                                   const QString &group = QStringLiteral("rggrupo"));

// The format radio group `rgtipo` ("Formato": "Con Itbis", "Sin Itbis"),
// "Con Itbis" chosen.
ui::RadioGroup *itbisFormatGroup(QWidget *window);

} // namespace rbi::report
