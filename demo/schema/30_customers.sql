-- Customers and the people around them: groups, statuses, collectors,
-- salespeople, guarantors and the notes users record on accounts.

CREATE TABLE clientes_grupos (
    cia_codigo                 TEXT COLLATE NOCASE NOT NULL,
    cgr_codigo                 TEXT COLLATE NOCASE NOT NULL,
    cgr_descripcion            TEXT COLLATE NOCASE NOT NULL,
    cgr_indicador_relacionado  TEXT COLLATE NOCASE NOT NULL DEFAULT 'N', -- 'S' related-party group
    PRIMARY KEY (cia_codigo, cgr_codigo)
);

CREATE TABLE status_clientes (
    cia_codigo       TEXT COLLATE NOCASE NOT NULL,
    stc_codigo       TEXT COLLATE NOCASE NOT NULL,
    stc_descripcion  TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (cia_codigo, stc_codigo)
);

CREATE TABLE cobradores (
    cia_codigo           TEXT COLLATE NOCASE NOT NULL,
    cob_codigo           TEXT COLLATE NOCASE NOT NULL,
    cob_nombre           TEXT COLLATE NOCASE NOT NULL,
    cob_indicador_legal  TEXT COLLATE NOCASE NOT NULL DEFAULT 'N', -- 'S' collects through legal channels
    PRIMARY KEY (cia_codigo, cob_codigo)
);

CREATE TABLE vendedores (
    cia_codigo  TEXT COLLATE NOCASE NOT NULL,
    ven_codigo  TEXT COLLATE NOCASE NOT NULL,
    ven_nombre  TEXT COLLATE NOCASE NOT NULL,
    loc_codigo  TEXT COLLATE NOCASE,
    ven_estado  TEXT COLLATE NOCASE NOT NULL DEFAULT 'A',
    PRIMARY KEY (cia_codigo, ven_codigo)
);

CREATE TABLE clientes (
    cia_codigo          TEXT COLLATE NOCASE NOT NULL,
    clt_codigo          TEXT COLLATE NOCASE NOT NULL,
    clt_nombres         TEXT COLLATE NOCASE NOT NULL,
    clt_apellidos       TEXT COLLATE NOCASE,
    clt_cedula          TEXT COLLATE NOCASE,
    clt_telefono        TEXT COLLATE NOCASE,
    clt_contacto        TEXT COLLATE NOCASE,
    clt_propietario     TEXT COLLATE NOCASE,
    clt_direccion       TEXT COLLATE NOCASE,
    cgr_codigo          TEXT COLLATE NOCASE,
    stc_codigo          TEXT COLLATE NOCASE,
    cob_codigo          TEXT COLLATE NOCASE,
    ven_codigo          TEXT COLLATE NOCASE,
    loc_codigo          TEXT COLLATE NOCASE,
    clt_limite_credito  REAL DEFAULT 0,
    clt_estado          TEXT COLLATE NOCASE NOT NULL DEFAULT 'A',
    PRIMARY KEY (cia_codigo, clt_codigo)
);

-- Guarantors (co-signers) of a customer's credit.
CREATE TABLE fiadores_clientes (
    cia_codigo    TEXT COLLATE NOCASE NOT NULL,
    clt_codigo    TEXT COLLATE NOCASE NOT NULL,
    fcl_item      INTEGER NOT NULL,
    fcl_nombre    TEXT COLLATE NOCASE NOT NULL,
    fcl_cedula    TEXT COLLATE NOCASE,
    fcl_telefono  TEXT COLLATE NOCASE,
    PRIMARY KEY (cia_codigo, clt_codigo, fcl_item)
);

CREATE TABLE status_nota (
    cia_codigo     TEXT COLLATE NOCASE NOT NULL,
    status_notaid  INTEGER NOT NULL,
    descripcion    TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (cia_codigo, status_notaid)
);

CREATE TABLE nota_cliente (
    cia_codigo     TEXT COLLATE NOCASE NOT NULL,
    ncl_codigo     INTEGER NOT NULL,
    clt_codigo     TEXT COLLATE NOCASE NOT NULL,
    ncl_fecha      DATETIME NOT NULL,
    ncl_nota       TEXT COLLATE NOCASE,
    ncl_estado     TEXT COLLATE NOCASE NOT NULL DEFAULT 'A',   -- 'A' active, 'C' closed
    usr_codigo     TEXT COLLATE NOCASE,
    status_notaid  INTEGER,
    ncl_fecha_cierre DATETIME,
    PRIMARY KEY (cia_codigo, ncl_codigo)
);
CREATE INDEX ix_nota_cliente_clt ON nota_cliente (cia_codigo, clt_codigo);

-- One row per customer note, with the names the reports print.
CREATE VIEW viewnota_cliente AS
SELECT ncl.cia_codigo, cia.cia_descripcion,
       ncl.ncl_codigo, ncl.ncl_fecha, ncl.ncl_nota, ncl.ncl_estado,
       ncl.ncl_fecha_cierre, ncl.usr_codigo, usr.usr_nombre,
       ncl.status_notaid, stn.descripcion AS status_descripcion,
       ncl.clt_codigo, clt.clt_nombres, clt.clt_apellidos,
       trim(clt.clt_nombres || ' ' || coalesce(clt.clt_apellidos, '')) AS clt_nombre_completo,
       clt.clt_telefono, clt.clt_direccion,
       clt.cob_codigo, cob.cob_nombre, clt.cgr_codigo, cgr.cgr_descripcion
  FROM nota_cliente ncl
  JOIN companias cia ON cia.cia_codigo = ncl.cia_codigo
  LEFT JOIN clientes clt ON clt.cia_codigo = ncl.cia_codigo AND clt.clt_codigo = ncl.clt_codigo
  LEFT JOIN status_nota stn ON stn.cia_codigo = ncl.cia_codigo AND stn.status_notaid = ncl.status_notaid
  LEFT JOIN usuarios usr ON usr.usr_codigo = ncl.usr_codigo
  LEFT JOIN cobradores cob ON cob.cia_codigo = clt.cia_codigo AND cob.cob_codigo = clt.cob_codigo
  LEFT JOIN clientes_grupos cgr ON cgr.cia_codigo = clt.cia_codigo AND cgr.cgr_codigo = clt.cgr_codigo;
