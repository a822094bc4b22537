-- Payables: supplier documents (purchases, payments, notes) and what each
-- payment applied. A purchase's cxp_balance is its original amount less
-- the payments and notes applied to it.

CREATE TABLE transacciones_cxp (
    cia_codigo          TEXT COLLATE NOCASE NOT NULL,
    loc_codigo          TEXT COLLATE NOCASE NOT NULL,
    tdo_codigo          TEXT COLLATE NOCASE NOT NULL,
    cxp_codigo          INTEGER NOT NULL,
    cxp_fecha           DATETIME NOT NULL,
    cxp_fecha_vence     DATETIME,
    sup_codigo          TEXT COLLATE NOCASE NOT NULL,
    mon_codigo          TEXT COLLATE NOCASE NOT NULL,
    cxp_ncf             TEXT COLLATE NOCASE,
    cxp_concepto        TEXT COLLATE NOCASE,
    cxp_monto_original  REAL NOT NULL DEFAULT 0,
    cxp_balance         REAL NOT NULL DEFAULT 0,
    cxp_estado          TEXT COLLATE NOCASE NOT NULL DEFAULT 'A',
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, cxp_codigo)
);
CREATE INDEX ix_transacciones_cxp_sup ON transacciones_cxp (cia_codigo, sup_codigo);

CREATE TABLE transacciones_cxp_detalle (
    cia_codigo             TEXT COLLATE NOCASE NOT NULL,
    loc_codigo             TEXT COLLATE NOCASE NOT NULL,
    tdo_codigo             TEXT COLLATE NOCASE NOT NULL,
    cxp_codigo             INTEGER NOT NULL,
    dcp_item               INTEGER NOT NULL,
    tdo_codigo_referencia  TEXT COLLATE NOCASE NOT NULL,
    cxp_codigo_referencia  INTEGER NOT NULL,
    dcp_monto              REAL NOT NULL,
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, cxp_codigo, dcp_item)
);

-- One row per payable document line (payables carry no instalments, so one
-- line per document, item 1).
CREATE VIEW viewtransacciones_cxp AS
SELECT cxp.cia_codigo, cia.cia_descripcion,
       cxp.loc_codigo, loc.loc_descripcion, loc.div_codigo,
       cxp.sup_codigo, sup.sup_nombre, sup.tsu_codigo, tsu.tsu_descripcion,
       cxp.mon_codigo,
       cxp.tdo_codigo, tdo.tdo_descripcion, tdo.tdo_tipo, tdo.tdo_debito_credito,
       cxp.cxp_codigo, 1 AS cxp_item, CAST(cxp.cxp_codigo AS TEXT) || '/1' AS pag_codigo,
       cxp.cxp_fecha, coalesce(cxp.cxp_fecha_vence, cxp.cxp_fecha) AS cxp_fecha_vence,
       cxp.cxp_ncf, cxp.cxp_concepto,
       cxp.cxp_monto_original, cxp.cxp_balance, cxp.cxp_estado
  FROM transacciones_cxp cxp
  JOIN companias cia ON cia.cia_codigo = cxp.cia_codigo
  JOIN localidades loc ON loc.cia_codigo = cxp.cia_codigo AND loc.loc_codigo = cxp.loc_codigo
  JOIN tipos_documentos tdo ON tdo.cia_codigo = cxp.cia_codigo AND tdo.tdo_codigo = cxp.tdo_codigo
  LEFT JOIN suplidores sup ON sup.cia_codigo = cxp.cia_codigo AND sup.sup_codigo = cxp.sup_codigo
  LEFT JOIN tipos_suplidores tsu ON tsu.cia_codigo = sup.cia_codigo AND tsu.tsu_codigo = sup.tsu_codigo;
