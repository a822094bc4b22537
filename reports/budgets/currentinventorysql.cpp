/*
 * Builds the multi-company current inventory statement from the fields. The cost column follows
 * the same method letter as costDescription, and the rate and ITBIS factor are written as C-locale
 * numbers, so the text typed in a field never reaches the statement. Conditions follow the fixed
 * select, then rows are ordered by company and warehouse description and the chosen key.
 */
#include "reports/budgets/currentinventorysql.h"

#include "common/report/where.h"

#include <QLocale>
#include <cmath>

namespace rbi::budget {

QString currentInventoryNumber(double value)
{
    // A value whose cents are whole within a relative 1e-9 prints with exactly two decimals: 58.5
    // gives 5850 cents, so "58.50". Otherwise the shortest exact form is kept: 0.0176 gives 1.76
    // cents, so "0.0176".
    const double centimos = value * 100;
    if (std::abs(centimos - std::round(centimos)) < 1e-9 * std::max(1.0, std::abs(centimos)))
        return QString::number(value, 'f', 2);
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString costDescription(const QString &costMethod)
{
    if (costMethod == QLatin1String("P"))
        return QStringLiteral("Costo Promedio");
    if (costMethod == QLatin1String("U"))
        return QStringLiteral("Último Costo");
    // Any other text, the empty one included, means the standard cost.
    return QStringLiteral("Costo Estándar");
}

QStringList currentInventoryLines(const CurrentInventoryParams &p)
{
    const QString t = currentInventoryNumber(p.rate);
    const QString u = p.costMethod == QLatin1String("P") ? QStringLiteral("ara.ara_costo_promedio")
        : p.costMethod == QLatin1String("U")             ? QStringLiteral("ara.ara_ultimo_costo")
                                                         : QStringLiteral("ara.ara_costo_estandar");
    const QString f = QString::number(p.itbisFactor, 'f', QLocale::FloatingPointShortest);

    // With cost 100, rate 50 and factor 1.18, costo_unitario is (100/50)*1.18 = 2.36; with 3 in
    // stock, costo_total is ((3*100)/50)*1.18 = 7.08. max() reduces the location sub-select to one
    // value even when the join matches several location rows.
    QStringList lines{
        QStringLiteral("select ara.*,"),
        QStringLiteral("(") + u + QStringLiteral("/") + t + QStringLiteral(")*") + f
            + QStringLiteral(" costo_unitario,"),
        QStringLiteral("((ara.ara_existencia*") + u + QStringLiteral(")/") + t + QStringLiteral(")*") + f
            + QStringLiteral(" costo_total,"),
        QStringLiteral("(select max(loc.loc_descripcion)"),
        QStringLiteral("from localidades loc inner join almacen_localidad alo on"),
        QStringLiteral("loc.cia_codigo = alo.cia_codigo and loc.loc_codigo = alo.loc_codigo"),
        QStringLiteral("where ara.cia_codigo = alo.cia_codigo and ara.alm_codigo = alo.alm_codigo"),
        QStringLiteral(") loc_descripcion"),
        QStringLiteral("from viewarticulos_almacen ara"),
        QStringLiteral(" where ara.art_estado = 'A'"),
    };
    // One statement: the columns carry their alias.
    report::Where where;
    where.equals(QStringLiteral("ara.cia_codigo"), p.company)
        .equals(QStringLiteral("ara.alm_codigo"), p.warehouse, report::Where::Spaced)
        .equals(QStringLiteral("ara.tpi_codigo"), p.inventoryType, report::Where::Spaced);
    // An article code, or else the description a search left without a code.
    if (!p.article.trimmed().isEmpty())
        where.equals(QStringLiteral("ara.art_codigo"), p.article, report::Where::Spaced);
    else if (!p.articleDescription.trimmed().isEmpty())
        where.like(QStringLiteral("upper(ara.art_descripcion)"),
                   QLatin1Char('%') + p.articleDescription + QLatin1Char('%'), report::Where::Spaced);
    where.raw(QStringLiteral("   and ara.ara_existencia > 0"))
        .equals(QStringLiteral("ara.lin_codigo"), p.line, report::Where::Spaced)
        .equals(QStringLiteral("ara.sbl_codigo"), p.subline, report::Where::Spaced)
        .equals(QStringLiteral("ara.mar_codigo"), p.brand, report::Where::Spaced);
    lines << where.lines();
    lines << QStringLiteral("order by ara.cia_descripcion,ara.alm_descripcion,");
    // The switch covers every Order value, so the order line always ends with a key.
    switch (p.order) {
    case CurrentInventoryParams::Order::Description:
        lines << QStringLiteral("ara.art_descripcion");
        break;
    case CurrentInventoryParams::Order::Reference:
        lines << QStringLiteral("ara.art_referencia");
        break;
    case CurrentInventoryParams::Order::Code:
        lines << QStringLiteral("ara.art_codigo");
        break;
    }
    return lines;
}

} // namespace rbi::budget
