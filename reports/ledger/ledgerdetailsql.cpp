/*
 * Builds the statements of the ledger detail windows as text lines. ledgerDetailLines() picks one
 * of four shapes: movements, daily totals by location, monthly by company or monthly by division.
 * ledgerDetailBindings() supplies the :bat_fechad and :bat_fechah dates they all read. The two
 * band shapes share movementSelection(), which qualifies every filter with the dco. alias because
 * they also join companias and localidades. The monthly shapes read the view alone and use
 * unqualified names. The filters are split in two so the date conditions sit between the
 * organisation part and the account part.
 */
#include "reports/ledger/ledgerdetailsql.h"

#include "common/report/reportsql.h"
#include "common/report/where.h"

namespace rbi::report {

namespace {

// Company, location group and checked locations (before the dates).
Where organisationFilters(const LedgerDetailParameters &p)
{
    Where where;
    where.equals(QStringLiteral("cia_codigo"), p.company);
    // The location group is filtered only in the location group window; elsewhere p.locationGroup
    // is ignored.
    if (p.locationGroupWindow)
        where.equals(QStringLiteral("glo_codigo"), p.locationGroup);
    where.orList(QStringLiteral("loc_codigo"), p.locations);
    return where;
}

// Account pattern and document type (after the dates); a pattern keeps its
// wildcards.
Where accountFilters(const LedgerDetailParameters &p)
{
    Where where;
    where.like(QStringLiteral("cat_codigo"), p.accountPattern).equals(QStringLiteral("tdo_codigo"), p.documentType);
    return where;
}

// The selection both band statements share, from "where 1=1" on.
QStringList movementSelection(const LedgerDetailParameters &p)
{
    const QString alias = QStringLiteral("dco.");
    // "where 1=1" lets every later condition start with "and", even when no filter is set.
    QStringList lines{QStringLiteral("where 1=1")};
    lines << organisationFilters(p).lines(alias);
    lines << QStringLiteral("and dco.fecha >= :bat_fechad") << QStringLiteral("and dco.fecha <= :bat_fechah");
    lines << accountFilters(p).lines(alias);
    // true asks for the dco. prefix, which the joined statement needs.
    lines << ledgerClassCondition(p.accountClass, true);
    return lines;
}

QStringList movementLines(const LedgerDetailParameters &p)
{
    // The heading's cia_descripcion is the location's own description when loc_ind_ncf is 'S', and
    // the company's otherwise.
    QStringList lines{
        QStringLiteral(
            "select case loc.loc_ind_ncf when 'S' then loc.loc_descripcion else cia.cia_descripcion end cia_descripcion,"),
        QStringLiteral("       loc.loc_descripcion,"),
        QStringLiteral("       dco.*"),
        QStringLiteral("  from companias cia"),
        QStringLiteral("inner join localidades loc on cia.cia_codigo = loc.cia_codigo "),
        QStringLiteral("inner join viewdetalle_contable_auxiliar dco on loc.cia_codigo = dco.cia_codigo and "),
        QStringLiteral("loc.loc_codigo = dco.loc_codigo "),
    };
    lines << movementSelection(p);
    // The company first: an account's movements of two companies (two sets
    // of books, perhaps two currencies) are never summed into one total.
    lines << QStringLiteral(" order by dco.cia_codigo,dco.cat_codigo,dco.fecha,dco.tdo_codigo,dco.numero");
    return lines;
}

QStringList byDateLines(const LedgerDetailParameters &p)
{
    // diferencia is computed from the two sums of each company, account, date and location group,
    // so it equals debito minus credito on each printed line.
    QStringList lines{
        QStringLiteral("select max(cia.cia_descripcion) cia_descripcion,"),
        QStringLiteral("max(loc.loc_descripcion) loc_descripcion,"),
        QStringLiteral("dco.cia_codigo,dco.fecha,dco.loc_codigo,sum(dco.debito) debito,"),
        QStringLiteral("sum(dco.credito) credito,sum(dco.debito)-sum(dco.credito) diferencia,"),
        QStringLiteral("dco.cat_codigo,max(dco.cat_descripcion) cat_descripcion"),
        QStringLiteral("from companias cia"),
        QStringLiteral("inner join localidades loc on cia.cia_codigo = loc.cia_codigo"),
        QStringLiteral("inner join viewdetalle_contable_auxiliar dco on loc.cia_codigo = dco.cia_codigo and"),
        QStringLiteral("loc.loc_codigo = dco.loc_codigo"),
    };
    lines << movementSelection(p);
    lines << QStringLiteral("group by dco.cia_codigo,dco.cat_codigo,dco.fecha,dco.loc_codigo")
          << QStringLiteral("order by dco.cia_codigo,dco.cat_codigo,dco.fecha,dco.loc_codigo");
    return lines;
}

// The twelve month columns: the net of debits less credits times the
// account's factor, one column per month number (a range over a year end
// puts the same month of both years into one column).
QStringList monthLines()
{
    // Each month line is filled from this pattern and ends with a comma.
    QStringList lines = monthColumnLines(
        QStringLiteral("sum(case when mes = %2 then (debito-credito)*factor else 0 end) %1,"));
    for (QString &line : lines)
        line = line.toLower();
    // The trailing comma of the last month column is chopped, so the select list ends right before
    // "from". This needs at least one line.
    lines.last().chop(1);
    return lines;
}

QStringList monthlyLines(const LedgerDetailParameters &p, bool byDivision)
{
    QStringList lines;
    if (byDivision)
        lines << QStringLiteral("select cia_codigo,div_codigo,max(div_descripcion) div_descripcion,")
              << QStringLiteral(
                     "cat_codigo,max(cat_descripcion) cat_descripcion,max(cia_descripcion) cia_descripcion,");
    else
        lines << QStringLiteral("select cia_codigo,max(cia_descripcion) cia_descripcion,")
              << QStringLiteral("cat_codigo,max(cat_descripcion) cat_descripcion,");
    // total nets the whole date window, whichever month each movement falls in.
    lines << QStringLiteral("sum((debito-credito)*factor) total,");
    lines << monthLines();
    lines << QStringLiteral("from viewdetalle_contable_auxiliar");
    // The location group window counts every location; the other one only
    // those marked for statistics.
    lines << (p.locationGroupWindow ? QStringLiteral("where 1=1")
                                    : QStringLiteral("where loc_indicador_estadisticas = 'S'"));
    lines << organisationFilters(p).lines();
    // between includes both ends, like the >= and <= of the band shapes.
    lines << QStringLiteral("and fecha between :bat_fechad and :bat_fechah");
    lines << accountFilters(p).lines();
    // The location group window sums only posted movements by division.
    if (p.locationGroupWindow && byDivision)
        lines << QStringLiteral("and trs_estado = 'A'");
    // false leaves cat_clase unqualified, because only the view is read here.
    lines << ledgerClassCondition(p.accountClass, false);
    if (byDivision)
        lines << QStringLiteral("group by cat_codigo,cia_codigo,div_codigo")
              << QStringLiteral("order by cat_codigo,cia_codigo,div_codigo");
    else
        lines << QStringLiteral("group by cat_codigo,cia_codigo") << QStringLiteral("order by cat_codigo,cia_codigo");
    return lines;
}

} // namespace

QStringList ledgerDetailLines(const LedgerDetailParameters &p)
{
    switch (p.shape) {
    case LedgerDetailShape::Movements:
        return movementLines(p);
    case LedgerDetailShape::ByDate:
        return byDateLines(p);
    case LedgerDetailShape::MonthlyByCompany:
        return monthlyLines(p, false);
    case LedgerDetailShape::MonthlyByDivision:
        return monthlyLines(p, true);
    }
    // A shape value outside the enum yields an empty statement.
    return {};
}

QList<QPair<QString, QVariant>> ledgerDetailBindings(const QDate &from, const QDate &to)
{
    // The dates are bound as plain QDate values, unlike the midnight date-times of the employee
    // statement.
    return {{QStringLiteral("bat_fechad"), from}, {QStringLiteral("bat_fechah"), to}};
}

QStringList ledgerClassCaptions()
{
    // The caption index is the item that ledgerClassCondition() receives: 0 "Todas", 1 to 6 the
    // single classes, 7 "Reales" and 8 "Nominales".
    return {QStringLiteral("Todas"),   QStringLiteral("Activos"),  QStringLiteral("Pasivos"),
            QStringLiteral("Capital"), QStringLiteral("Ingresos"), QStringLiteral("Costos"),
            QStringLiteral("Gastos"),  QStringLiteral("Reales"),   QStringLiteral("Nominales")};
}

QString ledgerClassCondition(int item, bool qualified)
{
    QString condition;
    // Example: item 3 gives "and cat_clase = 3", and item 7 gives "and cat_clase in (1,2,3)". Item
    // 0 or any value outside 0..8 leaves the condition empty, which restricts nothing.
    if (item >= 1 && item <= 6)
        condition = QStringLiteral("and cat_clase = ") + QString::number(item);
    else if (item == 7)
        condition = QStringLiteral("and cat_clase in (1,2,3)");
    else if (item == 8)
        condition = QStringLiteral("and cat_clase in (4,5,6)");
    if (qualified)
        condition.replace(QStringLiteral("cat_clase"), QStringLiteral("dco.cat_clase"));
    return condition;
}

} // namespace rbi::report
