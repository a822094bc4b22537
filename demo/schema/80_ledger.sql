-- General ledger: chart of accounts and posted entries with their lines.

CREATE TABLE catalogo_cuentas (
    cia_codigo       TEXT COLLATE NOCASE NOT NULL,
    cat_codigo       TEXT COLLATE NOCASE NOT NULL,
    cat_descripcion  TEXT COLLATE NOCASE NOT NULL,
    cat_clase        INTEGER NOT NULL,        -- 1 assets .. 6 expenses
    cat_tipo         TEXT COLLATE NOCASE NOT NULL DEFAULT 'D', -- 'D' detail (postable), 'G' group
    cat_factor       REAL NOT NULL DEFAULT 1, -- sign that turns debit-credit into the account's natural balance
    PRIMARY KEY (cia_codigo, cat_codigo)
);

CREATE TABLE transacciones_contables (
    cia_codigo    TEXT COLLATE NOCASE NOT NULL,
    tdo_codigo    TEXT COLLATE NOCASE NOT NULL,
    numero        INTEGER NOT NULL,
    fecha         DATETIME NOT NULL,
    loc_codigo    TEXT COLLATE NOCASE NOT NULL,
    trs_concepto  TEXT COLLATE NOCASE,
    ban_codigo    TEXT COLLATE NOCASE,
    cta_numero    TEXT COLLATE NOCASE,
    trs_estado    TEXT COLLATE NOCASE NOT NULL DEFAULT 'A',  -- 'A' posted, 'P' pending, 'N' voided
    PRIMARY KEY (cia_codigo, tdo_codigo, numero)
);

CREATE TABLE transacciones_contables_detalle (
    cia_codigo    TEXT COLLATE NOCASE NOT NULL,
    tdo_codigo    TEXT COLLATE NOCASE NOT NULL,
    numero        INTEGER NOT NULL,
    dco_item      INTEGER NOT NULL,
    cat_codigo    TEXT COLLATE NOCASE NOT NULL,
    loc_codigo    TEXT COLLATE NOCASE NOT NULL,
    debito        REAL NOT NULL DEFAULT 0,
    credito       REAL NOT NULL DEFAULT 0,
    dco_concepto  TEXT COLLATE NOCASE,
    PRIMARY KEY (cia_codigo, tdo_codigo, numero, dco_item)
);
CREATE INDEX ix_contables_detalle_cat ON transacciones_contables_detalle (cia_codigo, cat_codigo);

-- One row per ledger movement line.
CREATE VIEW viewdetalle_contable_auxiliar AS
SELECT dco.cia_codigo, cia.cia_descripcion,
       dco.loc_codigo, loc.div_codigo, dv.descripcion AS div_descripcion, loc.glo_codigo,
       loc.loc_indicador_estadisticas,
       dco.cat_codigo, cat.cat_descripcion, cat.cat_clase, cat.cat_factor AS factor,
       trs.fecha,
       CAST(strftime('%m', trs.fecha) AS INTEGER) AS mes,
       CAST(strftime('%Y', trs.fecha) AS INTEGER) AS ano,
       dco.tdo_codigo, tdo.tdo_descripcion AS tipo_documento, dco.numero, dco.dco_item,
       dco.debito, dco.credito,
       trs.ban_codigo, trs.cta_numero, trs.trs_estado,
       coalesce(dco.dco_concepto, trs.trs_concepto) AS concepto
  FROM transacciones_contables_detalle dco
  JOIN transacciones_contables trs ON trs.cia_codigo = dco.cia_codigo AND trs.tdo_codigo = dco.tdo_codigo
                                  AND trs.numero = dco.numero
  JOIN companias cia ON cia.cia_codigo = dco.cia_codigo
  JOIN localidades loc ON loc.cia_codigo = dco.cia_codigo AND loc.loc_codigo = dco.loc_codigo
  JOIN catalogo_cuentas cat ON cat.cia_codigo = dco.cia_codigo AND cat.cat_codigo = dco.cat_codigo
  LEFT JOIN divisiones dv ON dv.cia_codigo = loc.cia_codigo AND dv.div_codigo = loc.div_codigo
  LEFT JOIN tipos_documentos tdo ON tdo.cia_codigo = dco.cia_codigo AND tdo.tdo_codigo = dco.tdo_codigo;
