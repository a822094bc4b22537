-- Receivables: customer documents (credit invoices, initial payments,
-- receipts, credit and debit notes), the promissory notes (instalments) of
-- financed invoices, and what each receipt or note applied to which
-- document. The suite keeps the balances current: a document's cxc_balance
-- is the sum of its instalments' pag_balance when it has instalments.

CREATE TABLE transacciones_cxc (
    cia_codigo             TEXT COLLATE NOCASE NOT NULL,
    loc_codigo             TEXT COLLATE NOCASE NOT NULL,
    tdo_codigo             TEXT COLLATE NOCASE NOT NULL,
    cxc_codigo             INTEGER NOT NULL,
    cxc_fecha              DATETIME NOT NULL,
    cxc_fecha_vence        DATETIME,
    clt_codigo             TEXT COLLATE NOCASE NOT NULL,
    cob_codigo             TEXT COLLATE NOCASE,                  -- collector who took a receipt
    ven_codigo             TEXT COLLATE NOCASE,
    mon_codigo             TEXT COLLATE NOCASE NOT NULL,
    cxc_concepto           TEXT COLLATE NOCASE,
    cxc_ncf                TEXT COLLATE NOCASE,
    cxc_monto_original     REAL NOT NULL DEFAULT 0,
    cxc_balance            REAL NOT NULL DEFAULT 0,
    cxc_mora_cobrada       REAL NOT NULL DEFAULT 0, -- late charges collected with the document
    cxc_descuento          REAL NOT NULL DEFAULT 0,
    cxc_estado             TEXT COLLATE NOCASE NOT NULL DEFAULT 'A', -- 'A' posted, 'P' pending, 'R' rejected
    cxc_fecha_ultimo_pago  DATETIME,
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, cxc_codigo)
);
-- With the date of the last payment: the receivables summary's latest
-- payment per customer is read from the index alone.
CREATE INDEX ix_transacciones_cxc_clt ON transacciones_cxc (cia_codigo, clt_codigo, cxc_fecha_ultimo_pago);
CREATE INDEX ix_transacciones_cxc_fecha ON transacciones_cxc (cia_codigo, cxc_fecha);
-- Serves the views' year and month columns (income versus forecast).
CREATE INDEX ix_transacciones_cxc_ano_mes ON transacciones_cxc
    (cia_codigo, CAST(strftime('%Y', cxc_fecha) AS INTEGER), CAST(strftime('%m', cxc_fecha) AS INTEGER));

-- Promissory notes (instalments) of a financed document.
CREATE TABLE pagares_cxc (
    cia_codigo          TEXT COLLATE NOCASE NOT NULL,
    loc_codigo          TEXT COLLATE NOCASE NOT NULL,
    tdo_codigo          TEXT COLLATE NOCASE NOT NULL,
    cxc_codigo          INTEGER NOT NULL,
    cxc_item            INTEGER NOT NULL,
    pag_codigo          TEXT COLLATE NOCASE NOT NULL,           -- "n/total"
    fecha_vence_pagare  DATETIME NOT NULL,
    pag_monto           REAL NOT NULL,
    pag_balance         REAL NOT NULL,
    pag_mora_cobrada    REAL NOT NULL DEFAULT 0,
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, cxc_codigo, cxc_item)
);

-- Amounts a receipt or a note applied to another document (and instalment).
CREATE TABLE transacciones_cxc_detalle (
    cia_codigo             TEXT COLLATE NOCASE NOT NULL,
    loc_codigo             TEXT COLLATE NOCASE NOT NULL,
    tdo_codigo             TEXT COLLATE NOCASE NOT NULL,
    cxc_codigo             INTEGER NOT NULL,
    dcc_item               INTEGER NOT NULL,
    tdo_codigo_referencia  TEXT COLLATE NOCASE NOT NULL,
    cxc_codigo_referencia  INTEGER NOT NULL,
    pag_codigo_referencia  TEXT COLLATE NOCASE,
    dcc_monto              REAL NOT NULL,        -- total applied, late charge included
    dcc_mora               REAL NOT NULL DEFAULT 0,
    dcc_descuento          REAL NOT NULL DEFAULT 0,
    dcc_cargo              REAL NOT NULL DEFAULT 0,
    dcc_debito             REAL,                 -- amount to deduct (returned cheques), usually null
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, cxc_codigo, dcc_item)
);
CREATE INDEX ix_transacciones_cxc_detalle_ref ON transacciones_cxc_detalle
    (cia_codigo, loc_codigo, tdo_codigo_referencia, cxc_codigo_referencia);

-- One row per receivable document line: one per instalment of a financed
-- document, one for any other document. Amounts, balance and due date are
-- those of the instalment when there is one, so every sum over the view
-- equals the same sum over the documents.
CREATE VIEW vwtransacciones_cxc AS
SELECT cxc.cia_codigo, cia.cia_descripcion,
       cxc.loc_codigo, loc.loc_descripcion, loc.div_codigo, dv.descripcion AS div_descripcion,
       loc.glo_codigo, glo.glo_descripcion, loc.loc_indicador_estadisticas,
       clt.stc_codigo, stc.stc_descripcion, clt.cgr_codigo, cgr.cgr_descripcion,
       cxc.clt_codigo, clt.clt_nombres, clt.clt_apellidos,
       trim(clt.clt_nombres || ' ' || coalesce(clt.clt_apellidos, '')) AS clt_nombre_completo,
       clt.clt_telefono,
       coalesce(cxc.cob_codigo, clt.cob_codigo) AS cob_codigo, cob.cob_nombre,
       coalesce(cob.cob_indicador_legal, 'N') AS cob_indicador_legal,
       cxc.mon_codigo,
       cxc.tdo_codigo, tdo.tdo_descripcion, tdo.tdo_tipo, tdo.tdo_debito_credito,
       cxc.cxc_codigo, coalesce(pag.cxc_item, 1) AS cxc_item, coalesce(pag.pag_codigo, '') AS pag_codigo,
       cxc.cxc_fecha,
       coalesce(pag.fecha_vence_pagare, cxc.cxc_fecha_vence, cxc.cxc_fecha) AS cxc_fecha_vence,
       CAST(strftime('%Y', cxc.cxc_fecha) AS INTEGER) AS ano,
       CAST(strftime('%m', cxc.cxc_fecha) AS INTEGER) AS mes,
       CAST(strftime('%d', cxc.cxc_fecha) AS INTEGER) AS dia,
       cxc.cxc_concepto, cxc.cxc_ncf,
       coalesce(pag.pag_monto, cxc.cxc_monto_original) AS cxc_monto_original,
       coalesce(pag.pag_balance, cxc.cxc_balance) AS cxc_balance,
       coalesce(pag.pag_mora_cobrada, cxc.cxc_mora_cobrada) AS cxc_mora_cobrada,
       cxc.cxc_estado, cxc.cxc_fecha_ultimo_pago
  FROM transacciones_cxc cxc
  JOIN companias cia ON cia.cia_codigo = cxc.cia_codigo
  JOIN localidades loc ON loc.cia_codigo = cxc.cia_codigo AND loc.loc_codigo = cxc.loc_codigo
  JOIN tipos_documentos tdo ON tdo.cia_codigo = cxc.cia_codigo AND tdo.tdo_codigo = cxc.tdo_codigo
  LEFT JOIN divisiones dv ON dv.cia_codigo = loc.cia_codigo AND dv.div_codigo = loc.div_codigo
  LEFT JOIN grupo_localidad glo ON glo.cia_codigo = loc.cia_codigo AND glo.glo_codigo = loc.glo_codigo
  LEFT JOIN clientes clt ON clt.cia_codigo = cxc.cia_codigo AND clt.clt_codigo = cxc.clt_codigo
  LEFT JOIN status_clientes stc ON stc.cia_codigo = clt.cia_codigo AND stc.stc_codigo = clt.stc_codigo
  LEFT JOIN clientes_grupos cgr ON cgr.cia_codigo = clt.cia_codigo AND cgr.cgr_codigo = clt.cgr_codigo
  LEFT JOIN cobradores cob ON cob.cia_codigo = cxc.cia_codigo AND cob.cob_codigo = coalesce(cxc.cob_codigo, clt.cob_codigo)
  LEFT JOIN pagares_cxc pag ON pag.cia_codigo = cxc.cia_codigo AND pag.loc_codigo = cxc.loc_codigo
                           AND pag.tdo_codigo = cxc.tdo_codigo AND pag.cxc_codigo = cxc.cxc_codigo;

-- One row per amount a document applied to an instalment (or to a document
-- without instalments), with the receipt's data and the due date it paid.
CREATE VIEW viewtransaccion_cxc_detalle AS
SELECT cxc.cia_codigo, cia.cia_descripcion,
       loc.div_codigo, dv.descripcion AS div_descripcion,
       cxc.loc_codigo, loc.loc_descripcion,
       clt.cgr_codigo, cgr.cgr_descripcion,
       clt.cob_codigo, cob.cob_nombre,
       cxc.cob_codigo AS cob_codigo_cxc, cbx.cob_nombre AS cob_nombre_cxc,
       cxc.clt_codigo, trim(clt.clt_nombres || ' ' || coalesce(clt.clt_apellidos, '')) AS clt_nombre_completo,
       cxc.tdo_codigo, tdo.tdo_tipo, cxc.cxc_codigo, cxc.cxc_fecha, cxc.cxc_estado, cxc.mon_codigo,
       dcc.dcc_item, dcc.tdo_codigo_referencia, dcc.cxc_codigo_referencia, dcc.pag_codigo_referencia,
       coalesce(pag.fecha_vence_pagare, ref.cxc_fecha_vence, ref.cxc_fecha) AS fecha_vence_pagare,
       dcc.dcc_monto, dcc.dcc_mora,
       dcc.dcc_monto - dcc.dcc_mora AS dcc_monto_sinmora,
       dcc.dcc_debito AS monto_debito,
       dcc.dcc_cargo, dcc.dcc_descuento
  FROM transacciones_cxc_detalle dcc
  JOIN transacciones_cxc cxc ON cxc.cia_codigo = dcc.cia_codigo AND cxc.loc_codigo = dcc.loc_codigo
                            AND cxc.tdo_codigo = dcc.tdo_codigo AND cxc.cxc_codigo = dcc.cxc_codigo
  JOIN companias cia ON cia.cia_codigo = cxc.cia_codigo
  JOIN localidades loc ON loc.cia_codigo = cxc.cia_codigo AND loc.loc_codigo = cxc.loc_codigo
  JOIN tipos_documentos tdo ON tdo.cia_codigo = cxc.cia_codigo AND tdo.tdo_codigo = cxc.tdo_codigo
  LEFT JOIN divisiones dv ON dv.cia_codigo = loc.cia_codigo AND dv.div_codigo = loc.div_codigo
  LEFT JOIN clientes clt ON clt.cia_codigo = cxc.cia_codigo AND clt.clt_codigo = cxc.clt_codigo
  LEFT JOIN clientes_grupos cgr ON cgr.cia_codigo = clt.cia_codigo AND cgr.cgr_codigo = clt.cgr_codigo
  LEFT JOIN cobradores cob ON cob.cia_codigo = clt.cia_codigo AND cob.cob_codigo = clt.cob_codigo
  LEFT JOIN cobradores cbx ON cbx.cia_codigo = cxc.cia_codigo AND cbx.cob_codigo = cxc.cob_codigo
  LEFT JOIN transacciones_cxc ref ON ref.cia_codigo = dcc.cia_codigo AND ref.loc_codigo = dcc.loc_codigo
                                 AND ref.tdo_codigo = dcc.tdo_codigo_referencia AND ref.cxc_codigo = dcc.cxc_codigo_referencia
  LEFT JOIN pagares_cxc pag ON pag.cia_codigo = dcc.cia_codigo AND pag.loc_codigo = dcc.loc_codigo
                           AND pag.tdo_codigo = dcc.tdo_codigo_referencia AND pag.cxc_codigo = dcc.cxc_codigo_referencia
                           AND pag.pag_codigo = dcc.pag_codigo_referencia;

-- One row per line of an income receipt.
CREATE VIEW viewreporte_ingreso AS
SELECT cxc.cia_codigo, cia.cia_descripcion, cxc.loc_codigo, loc.loc_descripcion,
       clt.cgr_codigo, cgr.cgr_descripcion,
       cxc.tdo_codigo, tdo.tdo_descripcion, cxc.cxc_codigo, cxc.cxc_fecha, cxc.cxc_estado,
       CAST(strftime('%d', cxc.cxc_fecha) AS INTEGER) AS dia,
       CAST(strftime('%m', cxc.cxc_fecha) AS INTEGER) AS mes,
       CAST(strftime('%Y', cxc.cxc_fecha) AS INTEGER) AS ano,
       cxc.cxc_concepto,
       dcc.tdo_codigo_referencia, dcc.cxc_codigo_referencia, dcc.pag_codigo_referencia,
       cxc.clt_codigo, trim(clt.clt_nombres || ' ' || coalesce(clt.clt_apellidos, '')) AS clt_nombre_completo,
       cxc.cob_codigo AS cob_codigo_cxc, cob.cob_nombre AS cob_nombre_cxc,
       cxc.mon_codigo,
       dcc.dcc_monto - dcc.dcc_mora AS monto,
       dcc.dcc_mora AS monto_mora,
       dcc.dcc_descuento AS monto_descuento
  FROM transacciones_cxc cxc
  JOIN tipos_documentos tdo ON tdo.cia_codigo = cxc.cia_codigo AND tdo.tdo_codigo = cxc.tdo_codigo
  JOIN transacciones_cxc_detalle dcc ON dcc.cia_codigo = cxc.cia_codigo AND dcc.loc_codigo = cxc.loc_codigo
                                    AND dcc.tdo_codigo = cxc.tdo_codigo AND dcc.cxc_codigo = cxc.cxc_codigo
  JOIN companias cia ON cia.cia_codigo = cxc.cia_codigo
  JOIN localidades loc ON loc.cia_codigo = cxc.cia_codigo AND loc.loc_codigo = cxc.loc_codigo
  LEFT JOIN clientes clt ON clt.cia_codigo = cxc.cia_codigo AND clt.clt_codigo = cxc.clt_codigo
  LEFT JOIN clientes_grupos cgr ON cgr.cia_codigo = clt.cia_codigo AND cgr.cgr_codigo = clt.cgr_codigo
  LEFT JOIN cobradores cob ON cob.cia_codigo = cxc.cia_codigo AND cob.cob_codigo = cxc.cob_codigo
 WHERE tdo.tdo_tipo = 'RI';

-- One row per income movement of an active document: cash sales, initial
-- payments and advances of credit sales, and the lines of income receipts
-- (collections and late charges).
CREATE VIEW viewingreso AS
SELECT fac.cia_codigo, fac.div_codigo, fac.loc_codigo, fac.loc_indicador_estadisticas,
       fac.fac_fecha AS cxc_fecha, fac.ano, fac.mes, fac.dia,
       'FACTURA' AS tipo_ingreso, fac.tdo_codigo, fac.fac_codigo AS cxc_codigo,
       fac.fac_neto AS cxc_monto_original,
       fac.fac_neto AS monto_contado, 0 AS monto_inicial, 0 AS monto_cobro, 0 AS monto_mora,
       'N' AS cob_indicador_legal
  FROM viewfacturas fac
 WHERE fac.fac_estado = 'A' AND fac.tdo_afecta_cxc = 'N'
UNION ALL
SELECT fac.cia_codigo, fac.div_codigo, fac.loc_codigo, fac.loc_indicador_estadisticas,
       fac.fac_fecha, fac.ano, fac.mes, fac.dia,
       'INICIAL', fac.tdo_codigo, fac.fac_codigo,
       fac.fac_inicial + fac.fac_anticipo,
       0, fac.fac_inicial + fac.fac_anticipo, 0, 0,
       'N'
  FROM viewfacturas fac
 WHERE fac.fac_estado = 'A' AND fac.tdo_afecta_cxc = 'S' AND fac.fac_inicial + fac.fac_anticipo > 0
UNION ALL
SELECT cxc.cia_codigo, loc.div_codigo, cxc.loc_codigo, loc.loc_indicador_estadisticas,
       cxc.cxc_fecha,
       CAST(strftime('%Y', cxc.cxc_fecha) AS INTEGER),
       CAST(strftime('%m', cxc.cxc_fecha) AS INTEGER),
       CAST(strftime('%d', cxc.cxc_fecha) AS INTEGER),
       'COBRO', cxc.tdo_codigo, cxc.cxc_codigo,
       dcc.dcc_monto,
       0, 0, dcc.dcc_monto - dcc.dcc_mora, dcc.dcc_mora,
       coalesce(cob.cob_indicador_legal, 'N')
  FROM transacciones_cxc cxc
  JOIN tipos_documentos tdo ON tdo.cia_codigo = cxc.cia_codigo AND tdo.tdo_codigo = cxc.tdo_codigo
  JOIN transacciones_cxc_detalle dcc ON dcc.cia_codigo = cxc.cia_codigo AND dcc.loc_codigo = cxc.loc_codigo
                                    AND dcc.tdo_codigo = cxc.tdo_codigo AND dcc.cxc_codigo = cxc.cxc_codigo
  JOIN localidades loc ON loc.cia_codigo = cxc.cia_codigo AND loc.loc_codigo = cxc.loc_codigo
  LEFT JOIN cobradores cob ON cob.cia_codigo = cxc.cia_codigo AND cob.cob_codigo = cxc.cob_codigo
 WHERE tdo.tdo_tipo = 'RI' AND cxc.cxc_estado = 'A';

-- One row per invoice with the current balance of its receivable
-- (0 for cash invoices) and the customer's contact data.
CREATE VIEW viewfactura_resumencxc AS
SELECT fac.cia_codigo, fac.cia_descripcion, fac.div_codigo, fac.div_descripcion,
       fac.glo_codigo, fac.loc_codigo, fac.loc_descripcion,
       fac.tdo_codigo, fac.tdo_descripcion, fac.tdo_afecta_cxc, fac.fac_codigo, fac.fac_fecha, fac.fac_ncf,
       fac.fac_estado, fac.clt_codigo, fac.nombre_completo_cliente,
       clt.clt_telefono, clt.clt_direccion, clt.clt_contacto,
       fac.ven_codigo, fac.ven_nombre,
       fac.fac_neto, fac.fac_cuotas, fac.fac_inicial, fac.fac_monto_cuotas,
       coalesce(cxc.cxc_monto_original, 0) AS monto_financiado,
       coalesce(cxc.cxc_balance, 0) AS balance_actual,
       cxc.cxc_fecha_ultimo_pago
  FROM viewfacturas fac
  LEFT JOIN clientes clt ON clt.cia_codigo = fac.cia_codigo AND clt.clt_codigo = fac.clt_codigo
  LEFT JOIN transacciones_cxc cxc ON cxc.cia_codigo = fac.cia_codigo AND cxc.loc_codigo = fac.loc_codigo
                                 AND cxc.tdo_codigo = fac.tdo_codigo AND cxc.cxc_codigo = fac.fac_codigo;
