-- Billing: invoices with their lines and financing breakdown, sales returns
-- with their lines, and the per-document and per-line views the sales
-- reports read. Whether a sale is cash or credit follows from its document
-- type (tipos_documentos.tdo_afecta_cxc = 'S' for credit).

CREATE TABLE facturas (
    cia_codigo    TEXT COLLATE NOCASE NOT NULL,
    loc_codigo    TEXT COLLATE NOCASE NOT NULL,
    tdo_codigo    TEXT COLLATE NOCASE NOT NULL,
    fac_codigo    INTEGER NOT NULL,
    fac_fecha     DATETIME NOT NULL,
    clt_codigo    TEXT COLLATE NOCASE NOT NULL,
    ven_codigo    TEXT COLLATE NOCASE,
    alm_codigo    TEXT COLLATE NOCASE,
    mon_codigo    TEXT COLLATE NOCASE,
    fac_ncf       TEXT COLLATE NOCASE,                      -- fiscal receipt number
    fac_estado    TEXT COLLATE NOCASE NOT NULL DEFAULT 'A', -- 'A' active, 'R' voided
    fac_subtotal  REAL NOT NULL DEFAULT 0,
    fac_descuento REAL NOT NULL DEFAULT 0,
    fac_itbis     REAL NOT NULL DEFAULT 0,
    fac_neto      REAL NOT NULL DEFAULT 0,
    fac_costo     REAL NOT NULL DEFAULT 0,
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, fac_codigo)
);
CREATE INDEX ix_facturas_fecha ON facturas (cia_codigo, fac_fecha);
-- Serves the views' year and month columns (reports filter on ano and mes).
CREATE INDEX ix_facturas_ano_mes ON facturas
    (cia_codigo, CAST(strftime('%Y', fac_fecha) AS INTEGER), CAST(strftime('%m', fac_fecha) AS INTEGER));

CREATE TABLE facturas_detalle (
    id_detalle             INTEGER PRIMARY KEY,
    cia_codigo             TEXT COLLATE NOCASE NOT NULL,
    loc_codigo             TEXT COLLATE NOCASE NOT NULL,
    tdo_codigo             TEXT COLLATE NOCASE NOT NULL,
    fac_codigo             INTEGER NOT NULL,
    dfa_item               INTEGER NOT NULL,
    art_codigo             TEXT COLLATE NOCASE NOT NULL,
    alm_codigo             TEXT COLLATE NOCASE NOT NULL,
    dfa_cantidad           REAL NOT NULL,
    dfa_costo_unitario     REAL NOT NULL,
    costo_unitario_tienda  REAL NOT NULL,
    dfa_precio             REAL NOT NULL,       -- unit price before ITBIS
    dfa_precio_itbis       REAL NOT NULL,       -- unit price with ITBIS
    dfa_descuento          REAL NOT NULL DEFAULT 0,
    dfa_subtotal           REAL NOT NULL,       -- quantity * price - discount
    dfa_impuesto           REAL NOT NULL,
    dfa_neto               REAL NOT NULL,       -- subtotal + tax
    dfa_cantidad_devuelta  REAL NOT NULL DEFAULT 0  -- kept up to date by the returns
);
CREATE INDEX ix_facturas_detalle_doc ON facturas_detalle (cia_codigo, loc_codigo, tdo_codigo, fac_codigo);
CREATE INDEX ix_facturas_detalle_art ON facturas_detalle (cia_codigo, art_codigo, alm_codigo);

-- Financing of a credit invoice: instalments, advance and initial payment.
CREATE TABLE facturas_desglose (
    cia_codigo        TEXT COLLATE NOCASE NOT NULL,
    loc_codigo        TEXT COLLATE NOCASE NOT NULL,
    tdo_codigo        TEXT COLLATE NOCASE NOT NULL,
    fac_codigo        INTEGER NOT NULL,
    fac_cuotas        INTEGER NOT NULL DEFAULT 0,
    fac_anticipo      REAL NOT NULL DEFAULT 0,
    fac_inicial       REAL NOT NULL DEFAULT 0,
    fac_monto_cuotas  REAL,
    fac_tasa_interes  REAL,
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, fac_codigo)
);

CREATE TABLE devoluciones_ventas (
    cia_codigo             TEXT COLLATE NOCASE NOT NULL,
    loc_codigo             TEXT COLLATE NOCASE NOT NULL,
    tdo_codigo             TEXT COLLATE NOCASE NOT NULL,
    dev_codigo             INTEGER NOT NULL,
    dev_fecha              DATETIME NOT NULL,
    clt_codigo             TEXT COLLATE NOCASE NOT NULL,
    ven_codigo             TEXT COLLATE NOCASE,
    alm_codigo             TEXT COLLATE NOCASE,
    tdo_codigo_referencia  TEXT COLLATE NOCASE NOT NULL,      -- type of the invoice returned
    fac_codigo_referencia  INTEGER NOT NULL,
    dev_ncf                TEXT COLLATE NOCASE,
    dev_estado             TEXT COLLATE NOCASE NOT NULL DEFAULT 'A', -- 'A' active, 'P' pending, 'R' rejected
    dev_subtotal           REAL NOT NULL DEFAULT 0,
    dev_itbis              REAL NOT NULL DEFAULT 0,
    dev_neto               REAL NOT NULL DEFAULT 0,
    dev_costo              REAL NOT NULL DEFAULT 0,
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, dev_codigo)
);
CREATE INDEX ix_devoluciones_fecha ON devoluciones_ventas (cia_codigo, dev_fecha);
CREATE INDEX ix_devoluciones_ano_mes ON devoluciones_ventas
    (cia_codigo, CAST(strftime('%Y', dev_fecha) AS INTEGER), CAST(strftime('%m', dev_fecha) AS INTEGER));

CREATE TABLE devoluciones_ventas_detalle (
    id_detalle             INTEGER PRIMARY KEY,
    cia_codigo             TEXT COLLATE NOCASE NOT NULL,
    loc_codigo             TEXT COLLATE NOCASE NOT NULL,
    tdo_codigo             TEXT COLLATE NOCASE NOT NULL,
    dev_codigo             INTEGER NOT NULL,
    dde_item               INTEGER NOT NULL,
    id_detalle_factura     INTEGER,            -- the invoice line returned
    art_codigo             TEXT COLLATE NOCASE NOT NULL,
    alm_codigo             TEXT COLLATE NOCASE NOT NULL,
    dde_cantidad           REAL NOT NULL,
    dde_costo_unitario     REAL NOT NULL,
    costo_unitario_tienda  REAL NOT NULL,
    dde_precio             REAL NOT NULL,
    dde_precio_itbis       REAL NOT NULL,
    dde_descuento          REAL NOT NULL DEFAULT 0,
    dde_subtotal           REAL NOT NULL,
    dde_impuesto           REAL NOT NULL,
    dde_neto               REAL NOT NULL
);
CREATE INDEX ix_devoluciones_detalle_doc ON devoluciones_ventas_detalle (cia_codigo, loc_codigo, tdo_codigo, dev_codigo);

-- One row per invoice, with its financing breakdown (zeros when none).
CREATE VIEW viewfacturas AS
SELECT fac.cia_codigo, cia.cia_descripcion,
       fac.loc_codigo, loc.loc_descripcion, loc.div_codigo, dv.descripcion AS div_descripcion,
       loc.glo_codigo, loc.loc_indicador_estadisticas,
       fac.tdo_codigo, tdo.tdo_descripcion, tdo.tdo_afecta_cxc,
       fac.fac_codigo, fac.fac_fecha, fac.fac_ncf, fac.fac_estado,
       CAST(strftime('%Y', fac.fac_fecha) AS INTEGER) AS ano,
       CAST(strftime('%m', fac.fac_fecha) AS INTEGER) AS mes,
       CAST(strftime('%d', fac.fac_fecha) AS INTEGER) AS dia,
       fac.clt_codigo, trim(clt.clt_nombres || ' ' || coalesce(clt.clt_apellidos, '')) AS nombre_completo_cliente,
       clt.cgr_codigo,
       fac.ven_codigo, ven.ven_nombre, fac.alm_codigo, fac.mon_codigo,
       fac.fac_subtotal, fac.fac_descuento, fac.fac_itbis, fac.fac_neto, fac.fac_costo,
       coalesce(fad.fac_cuotas, 0) AS fac_cuotas,
       coalesce(fad.fac_inicial, 0) AS fac_inicial,
       coalesce(fad.fac_anticipo, 0) AS fac_anticipo,
       fad.fac_monto_cuotas
  FROM facturas fac
  JOIN companias cia ON cia.cia_codigo = fac.cia_codigo
  JOIN localidades loc ON loc.cia_codigo = fac.cia_codigo AND loc.loc_codigo = fac.loc_codigo
  JOIN tipos_documentos tdo ON tdo.cia_codigo = fac.cia_codigo AND tdo.tdo_codigo = fac.tdo_codigo
  LEFT JOIN divisiones dv ON dv.cia_codigo = loc.cia_codigo AND dv.div_codigo = loc.div_codigo
  LEFT JOIN clientes clt ON clt.cia_codigo = fac.cia_codigo AND clt.clt_codigo = fac.clt_codigo
  LEFT JOIN vendedores ven ON ven.cia_codigo = fac.cia_codigo AND ven.ven_codigo = fac.ven_codigo
  LEFT JOIN facturas_desglose fad ON fad.cia_codigo = fac.cia_codigo AND fad.loc_codigo = fac.loc_codigo
                                 AND fad.tdo_codigo = fac.tdo_codigo AND fad.fac_codigo = fac.fac_codigo;

-- One row per invoice line with everything the billing reports print.
CREATE VIEW vwfacturas_detalle AS
SELECT dfa.id_detalle,
       fac.cia_codigo, cia.cia_descripcion,
       fac.loc_codigo, loc.loc_descripcion, loc.div_codigo, loc.glo_codigo, loc.loc_indicador_estadisticas,
       clt.cgr_codigo, cgr.cgr_descripcion, coalesce(cgr.cgr_indicador_relacionado, 'N') AS cgr_indicador_relacionado,
       fac.clt_codigo, trim(clt.clt_nombres || ' ' || coalesce(clt.clt_apellidos, '')) AS nombre_completo_cliente,
       fac.tdo_codigo, fac.fac_codigo, fac.fac_fecha, fac.fac_estado,
       CAST(strftime('%m', fac.fac_fecha) AS INTEGER) AS mes,
       CASE WHEN tdo.tdo_afecta_cxc = 'S' THEN 'CREDITO' ELSE 'CONTADO' END AS condicion_credito_contado,
       fac.ven_codigo, ven.ven_nombre,
       dfa.alm_codigo, alm.alm_descripcion,
       dfa.art_codigo, art.art_descripcion, art.art_codigo_master, art.art_ano,
       art.lin_codigo, lin.lin_descripcion, art.sbl_codigo, sbl.sbl_descripcion,
       art.mar_codigo, mar.mar_descripcion,
       car.car_descripcion, tip.tip_descripcion, sup.sup_nombre, tam.tam_descripcion, col.col_descripcion,
       dfa.dfa_cantidad, dfa.dfa_costo_unitario, dfa.costo_unitario_tienda,
       dfa.dfa_precio, dfa.dfa_precio_itbis, dfa.dfa_descuento,
       dfa.dfa_subtotal, dfa.dfa_impuesto, dfa.dfa_neto,
       dfa.dfa_cantidad * dfa.dfa_costo_unitario AS dfa_costo_total,
       dfa.dfa_cantidad_devuelta,
       dfa.dfa_cantidad_devuelta * dfa.dfa_costo_unitario AS dfa_costo_devuelto
  FROM facturas_detalle dfa
  JOIN facturas fac ON fac.cia_codigo = dfa.cia_codigo AND fac.loc_codigo = dfa.loc_codigo
                   AND fac.tdo_codigo = dfa.tdo_codigo AND fac.fac_codigo = dfa.fac_codigo
  JOIN companias cia ON cia.cia_codigo = fac.cia_codigo
  JOIN localidades loc ON loc.cia_codigo = fac.cia_codigo AND loc.loc_codigo = fac.loc_codigo
  JOIN tipos_documentos tdo ON tdo.cia_codigo = fac.cia_codigo AND tdo.tdo_codigo = fac.tdo_codigo
  LEFT JOIN clientes clt ON clt.cia_codigo = fac.cia_codigo AND clt.clt_codigo = fac.clt_codigo
  LEFT JOIN clientes_grupos cgr ON cgr.cia_codigo = clt.cia_codigo AND cgr.cgr_codigo = clt.cgr_codigo
  LEFT JOIN vendedores ven ON ven.cia_codigo = fac.cia_codigo AND ven.ven_codigo = fac.ven_codigo
  LEFT JOIN almacenes alm ON alm.cia_codigo = dfa.cia_codigo AND alm.alm_codigo = dfa.alm_codigo
  LEFT JOIN articulos art ON art.cia_codigo = dfa.cia_codigo AND art.art_codigo = dfa.art_codigo
  LEFT JOIN lineas lin ON lin.cia_codigo = art.cia_codigo AND lin.lin_codigo = art.lin_codigo
  LEFT JOIN sublineas sbl ON sbl.cia_codigo = art.cia_codigo AND sbl.lin_codigo = art.lin_codigo AND sbl.sbl_codigo = art.sbl_codigo
  LEFT JOIN marcas mar ON mar.cia_codigo = art.cia_codigo AND mar.mar_codigo = art.mar_codigo
  LEFT JOIN caracteristicas car ON car.cia_codigo = art.cia_codigo AND car.car_codigo = art.car_codigo
  LEFT JOIN tipos_articulos tip ON tip.cia_codigo = art.cia_codigo AND tip.tip_codigo = art.tip_codigo
  LEFT JOIN tamanos tam ON tam.cia_codigo = art.cia_codigo AND tam.tam_codigo = art.tam_codigo
  LEFT JOIN colores col ON col.cia_codigo = art.cia_codigo AND col.col_codigo = art.col_codigo
  LEFT JOIN suplidores sup ON sup.cia_codigo = art.cia_codigo AND sup.sup_codigo = art.sup_codigo;

-- One row per sales return. tdo_afecta_cxc is that of the return's own type:
-- 'N' for a cash refund, 'S' for a return credited to the customer's account.
CREATE VIEW viewdevoluciones_ventas AS
SELECT dev.cia_codigo, cia.cia_descripcion,
       dev.loc_codigo, loc.loc_descripcion, loc.div_codigo, dv.descripcion AS div_descripcion,
       loc.glo_codigo, loc.loc_indicador_estadisticas,
       dev.tdo_codigo, tdo.tdo_descripcion, tdo.tdo_afecta_cxc,
       dev.dev_codigo, dev.dev_fecha, dev.dev_estado, dev.dev_ncf,
       CAST(strftime('%Y', dev.dev_fecha) AS INTEGER) AS ano,
       CAST(strftime('%m', dev.dev_fecha) AS INTEGER) AS mes,
       CAST(strftime('%d', dev.dev_fecha) AS INTEGER) AS dia,
       dev.tdo_codigo_referencia, dev.fac_codigo_referencia,
       dev.clt_codigo, dev.ven_codigo, ven.ven_nombre, dev.alm_codigo,
       dev.dev_subtotal, dev.dev_itbis, dev.dev_neto, dev.dev_costo
  FROM devoluciones_ventas dev
  JOIN companias cia ON cia.cia_codigo = dev.cia_codigo
  JOIN localidades loc ON loc.cia_codigo = dev.cia_codigo AND loc.loc_codigo = dev.loc_codigo
  JOIN tipos_documentos tdo ON tdo.cia_codigo = dev.cia_codigo AND tdo.tdo_codigo = dev.tdo_codigo
  LEFT JOIN divisiones dv ON dv.cia_codigo = loc.cia_codigo AND dv.div_codigo = loc.div_codigo
  LEFT JOIN vendedores ven ON ven.cia_codigo = dev.cia_codigo AND ven.ven_codigo = dev.ven_codigo;

-- One row per returned line, shaped like the invoice line view.
CREATE VIEW viewdevoluciones_ventas_detalle AS
SELECT dde.id_detalle,
       dev.cia_codigo, cia.cia_descripcion,
       dev.loc_codigo, loc.loc_descripcion, loc.div_codigo, loc.glo_codigo, loc.loc_indicador_estadisticas,
       clt.cgr_codigo, cgr.cgr_descripcion,
       dev.clt_codigo, trim(clt.clt_nombres || ' ' || coalesce(clt.clt_apellidos, '')) AS nombre_completo_cliente,
       dev.tdo_codigo, dev.dev_codigo, dev.dev_fecha, dev.dev_estado,
       dev.tdo_codigo_referencia, dev.fac_codigo_referencia,
       CASE WHEN tdo.tdo_afecta_cxc = 'S' THEN 'CREDITO' ELSE 'CONTADO' END AS condicion_credito_contado,
       dev.ven_codigo, ven.ven_nombre,
       dde.alm_codigo, alm.alm_descripcion,
       dde.art_codigo, art.art_descripcion, art.art_codigo_master, art.art_ano,
       art.lin_codigo, lin.lin_descripcion, art.sbl_codigo, sbl.sbl_descripcion,
       art.mar_codigo, mar.mar_descripcion,
       car.car_descripcion, tip.tip_descripcion, sup.sup_nombre, tam.tam_descripcion, col.col_descripcion,
       dde.dde_cantidad, dde.dde_costo_unitario, dde.costo_unitario_tienda,
       dde.dde_precio, dde.dde_precio_itbis, dde.dde_descuento,
       dde.dde_subtotal, dde.dde_impuesto, dde.dde_neto
  FROM devoluciones_ventas_detalle dde
  JOIN devoluciones_ventas dev ON dev.cia_codigo = dde.cia_codigo AND dev.loc_codigo = dde.loc_codigo
                              AND dev.tdo_codigo = dde.tdo_codigo AND dev.dev_codigo = dde.dev_codigo
  JOIN companias cia ON cia.cia_codigo = dev.cia_codigo
  JOIN localidades loc ON loc.cia_codigo = dev.cia_codigo AND loc.loc_codigo = dev.loc_codigo
  JOIN tipos_documentos tdo ON tdo.cia_codigo = dev.cia_codigo AND tdo.tdo_codigo = dev.tdo_codigo
  LEFT JOIN clientes clt ON clt.cia_codigo = dev.cia_codigo AND clt.clt_codigo = dev.clt_codigo
  LEFT JOIN clientes_grupos cgr ON cgr.cia_codigo = clt.cia_codigo AND cgr.cgr_codigo = clt.cgr_codigo
  LEFT JOIN vendedores ven ON ven.cia_codigo = dev.cia_codigo AND ven.ven_codigo = dev.ven_codigo
  LEFT JOIN almacenes alm ON alm.cia_codigo = dde.cia_codigo AND alm.alm_codigo = dde.alm_codigo
  LEFT JOIN articulos art ON art.cia_codigo = dde.cia_codigo AND art.art_codigo = dde.art_codigo
  LEFT JOIN lineas lin ON lin.cia_codigo = art.cia_codigo AND lin.lin_codigo = art.lin_codigo
  LEFT JOIN sublineas sbl ON sbl.cia_codigo = art.cia_codigo AND sbl.lin_codigo = art.lin_codigo AND sbl.sbl_codigo = art.sbl_codigo
  LEFT JOIN marcas mar ON mar.cia_codigo = art.cia_codigo AND mar.mar_codigo = art.mar_codigo
  LEFT JOIN caracteristicas car ON car.cia_codigo = art.cia_codigo AND car.car_codigo = art.car_codigo
  LEFT JOIN tipos_articulos tip ON tip.cia_codigo = art.cia_codigo AND tip.tip_codigo = art.tip_codigo
  LEFT JOIN tamanos tam ON tam.cia_codigo = art.cia_codigo AND tam.tam_codigo = art.tam_codigo
  LEFT JOIN colores col ON col.cia_codigo = art.cia_codigo AND col.col_codigo = art.col_codigo
  LEFT JOIN suplidores sup ON sup.cia_codigo = art.cia_codigo AND sup.sup_codigo = art.sup_codigo;
