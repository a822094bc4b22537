/*
 * Builds the billing movements statement as a list of lines, plus the date bindings that go with
 * it. One Where holds the company, location group and location filters and is rendered twice: with
 * the "fac." prefix for the invoice half and bare for the return half. The date conditions are
 * added only for the ends the caller marks as given, and billingMovementsBindings adds a parameter
 * only for a valid date. The caller must keep fromGiven and toGiven in step with which dates are
 * valid, so that every parameter named in the text is bound.
 */
#include "reports/sales/billingmovementssql.h"

#include "common/report/where.h"

namespace rbi::report {

QStringList billingMovementsLines(const BillingMovementsParameters &p)
{
    // Company, location group and locations restrict the invoices (alias
    // "fac.") and the returns (no alias) alike.
    Where filters;
    // A single filter set feeds both halves, so a change here restricts invoices and returns
    // alike.
    filters.equals(QStringLiteral("cia_codigo"), p.company);
    // The location group applies only in the variant window; outside it, a set locationGroup is
    // ignored.
    if (p.locationGroupWindow)
        filters.equals(QStringLiteral("glo_codigo"), p.locationGroup);
    filters.in(QStringLiteral("loc_codigo"), p.locations);

    // The left join keeps invoices without a breakdown row: isnull turns their instalments into 0,
    // and the initial amount is the sum of advance and initial, each null counted as 0, so an
    // advance of 100 with no initial gives 100.
    QStringList lines{
        QStringLiteral("select"),
        QStringLiteral(
            "\tfac.cia_codigo,fac.cia_descripcion,fac.loc_codigo,fac.loc_descripcion,fac.cgr_codigo,fac.cgr_descripcion,"),
        QStringLiteral(
            "\tfac.clt_codigo,fac.nombre_completo_cliente,fac.tdo_codigo,fac.fac_codigo,fac.fac_fecha,fac.art_codigo,"),
        QStringLiteral(" day(fac.fac_fecha) dia,month(fac.fac_fecha) mes,year(fac.fac_fecha) ano,"),
        QStringLiteral("\tfac.art_descripcion,fac.lin_codigo,fac.lin_descripcion,fac.mar_codigo,fac.mar_descripcion,"),
        QStringLiteral(
            "\tfac.ven_nombre,fac.dfa_cantidad,fac.dfa_costo_unitario,fac.costo_unitario_tienda,fac.dfa_precio,"),
        QStringLiteral("\tfac.dfa_precio_itbis,fac.dfa_descuento,fac.dfa_subtotal,fac.dfa_impuesto,fac.dfa_neto,"),
        QStringLiteral("\tfac.condicion_credito_contado,"),
        QStringLiteral(
            "\tisnull(fad.fac_cuotas,0) fac_cuotas,(isnull(fad.fac_anticipo,0)+isnull(fad.fac_inicial,0)) fac_inicial,0 tipo,"),
        QStringLiteral(" fac.alm_codigo,fac.alm_descripcion,fad.fac_monto_cuotas,"),
        QStringLiteral(
            " fac.car_descripcion,fac.tip_descripcion,fac.sup_nombre,fac.tam_descripcion,fac.col_descripcion,fac.art_ano,"),
        QStringLiteral(" fac.art_codigo_master,fac.sbl_descripcion,fac.id_detalle"),
        QStringLiteral(
            "\tfrom vwfacturas_detalle fac left join facturas_desglose fad on fac.cia_codigo = fad.cia_codigo and"),
        QStringLiteral(
            "\tfac.loc_codigo = fad.loc_codigo and fac.tdo_codigo = fad.tdo_codigo and fac.fac_codigo = fad.fac_codigo"),
        QStringLiteral("where fac.fac_estado <> 'R'"),
    };
    lines << filters.lines(QStringLiteral("fac."));
    // The document type restricts the invoices by their own tdo_codigo only; the returns get their
    // own condition below.
    lines << Where(QStringLiteral("fac.")).equals(QStringLiteral("tdo_codigo"), p.documentType, Where::Spaced).lines();
    // Only given ends get a condition; a missing one leaves that side of the range open.
    if (p.fromGiven)
        lines << QStringLiteral(" and fac.fac_fecha >= :fac_fechad");
    if (p.toGiven)
        lines << QStringLiteral(" and fac.fac_fecha <= :fac_fechah");
    // Only locations flagged 'S' for statistics are counted.
    lines << QStringLiteral("and fac.loc_indicador_estadisticas = 'S'");

    // The union matches columns by position and takes their names from the invoice half. The
    // returns put zeros in the instalment, initial and instalment amount places, and tipo 1 marks
    // them. Being a plain union rather than union all, rows equal in every column appear once.
    lines
        << QStringLiteral("union") << QStringLiteral("select")
        << QStringLiteral(
               "cia_codigo,cia_descripcion,loc_codigo,loc_descripcion,cgr_codigo,cgr_descripcion,clt_codigo,nombre_completo_cliente,")
        << QStringLiteral("tdo_codigo,dev_codigo fac_codigo,dev_fecha fac_fecha,art_codigo,")
        << QStringLiteral("day(dev_fecha) dia,month(dev_fecha) mes,year(dev_fecha) ano,")
        << QStringLiteral("art_descripcion,lin_codigo,")
        << QStringLiteral(
               "lin_descripcion,mar_codigo,mar_descripcion,ven_nombre,dde_cantidad dfa_cantidad,dde_costo_unitario dfa_costo_unitario,")
        << QStringLiteral(
               "costo_unitario_tienda,dde_precio dfa_precio,dde_precio_itbis dfa_precio_itbis,dde_descuento dfa_descuento,")
        << QStringLiteral(
               "dde_subtotal dfa_subtotal,dde_impuesto dfa_impuesto,dde_neto dfa_neto,condicion_credito_contado,")
        << QStringLiteral("0 inicial, 0 cuotas,1 tipo,alm_codigo,alm_descripcion,0 fac_monto_cuotas,")
        << QStringLiteral("car_descripcion,tip_descripcion,sup_nombre,tam_descripcion,col_descripcion,art_ano,")
        << QStringLiteral("art_codigo_master,sbl_descripcion,id_detalle")
        << QStringLiteral("from viewdevoluciones_ventas_detalle") << QStringLiteral("where dev_estado <> 'R'");
    // The same filters as the invoices, with no prefix, since this half has no alias.
    lines << filters.lines();
    // A return is selected by the type of the document it refers to.
    lines << Where().equals(QStringLiteral("tdo_codigo_referencia"), p.documentType, Where::Spaced).lines();
    if (p.fromGiven)
        lines << QStringLiteral(" and dev_fecha >= :dev_fechad");
    if (p.toGiven)
        lines << QStringLiteral(" and dev_fecha <= :dev_fechah");
    // The order by applies to the whole union and uses the invoice half's names, such as fac_fecha
    // and fac_codigo.
    lines << QStringLiteral("and loc_indicador_estadisticas = 'S'") << QStringLiteral(" order by cia_codigo,");
    // Ordering by date gives "order by cia_codigo, fac_fecha, loc_codigo, tipo, ...", so on the
    // same day and location the invoices (tipo 0) come before the returns (tipo 1).
    if (p.orderByDate)
        lines << QStringLiteral("fac_fecha,loc_codigo,tipo,tdo_codigo,fac_codigo,art_codigo");
    else
        lines << QStringLiteral("loc_descripcion,fac_fecha,tipo,tdo_codigo,fac_codigo,art_codigo");
    return lines;
}

QList<QPair<QString, QVariant>> billingMovementsBindings(const QDate &from, const QDate &to)
{
    // Invoice parameters come first, then return parameters, each pair built from the same two
    // dates.
    QList<QPair<QString, QVariant>> params;
    // With a valid from and a null to, only fac_fechad and dev_fechad are bound, which matches a
    // statement built with toGiven false.
    if (from.isValid())
        params << qMakePair(QStringLiteral("fac_fechad"), QVariant(from));
    if (to.isValid())
        params << qMakePair(QStringLiteral("fac_fechah"), QVariant(to));
    if (from.isValid())
        params << qMakePair(QStringLiteral("dev_fechad"), QVariant(from));
    if (to.isValid())
        params << qMakePair(QStringLiteral("dev_fechah"), QVariant(to));
    return params;
}

} // namespace rbi::report
