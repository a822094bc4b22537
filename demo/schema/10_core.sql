-- Core reference tables: companies, divisions, locations, warehouses,
-- currencies, document types, module parameters and the small tables the
-- program maintains itself (window register, business days).
--
-- Conventions of the whole schema: codes are TEXT COLLATE NOCASE (the
-- program registers a Spanish, case-insensitive NOCASE: see
-- data/spanishcollation.h), ids INTEGER, amounts REAL,
-- document numbers INTEGER, and dates are Julian day numbers (REAL) in
-- columns declared DATETIME, the suite's type for dates: T-SQL subtracts
-- and adds days to a datetime, and refuses both on a date.

CREATE TABLE companias (
    cia_codigo        TEXT COLLATE NOCASE PRIMARY KEY,
    cia_descripcion   TEXT COLLATE NOCASE NOT NULL,
    cia_rnc           TEXT COLLATE NOCASE,
    cia_direccion     TEXT COLLATE NOCASE,
    cia_telefono      TEXT COLLATE NOCASE,
    mon_codigo        TEXT COLLATE NOCASE NOT NULL,           -- base currency of the books
    cia_itbis         REAL NOT NULL DEFAULT 18 -- ITBIS rate in percent
);

CREATE TABLE divisiones (
    cia_codigo   TEXT COLLATE NOCASE NOT NULL,
    div_codigo   TEXT COLLATE NOCASE NOT NULL,
    descripcion  TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (cia_codigo, div_codigo)
);

CREATE TABLE grupo_localidad (
    cia_codigo       TEXT COLLATE NOCASE NOT NULL,
    glo_codigo       TEXT COLLATE NOCASE NOT NULL,
    glo_descripcion  TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (cia_codigo, glo_codigo)
);

CREATE TABLE localidades (
    cia_codigo                  TEXT COLLATE NOCASE NOT NULL,
    loc_codigo                  TEXT COLLATE NOCASE NOT NULL,
    loc_descripcion             TEXT COLLATE NOCASE NOT NULL,
    div_codigo                  TEXT COLLATE NOCASE NOT NULL,
    glo_codigo                  TEXT COLLATE NOCASE,
    loc_direccion               TEXT COLLATE NOCASE,
    loc_ciudad                  TEXT COLLATE NOCASE,
    loc_indicador_estadisticas  TEXT COLLATE NOCASE NOT NULL DEFAULT 'S', -- 'S' counts in statistics
    loc_ind_ncf                 TEXT COLLATE NOCASE NOT NULL DEFAULT 'N', -- 'S' issues fiscal receipts under its own name
    PRIMARY KEY (cia_codigo, loc_codigo)
);

CREATE TABLE almacenes (
    cia_codigo       TEXT COLLATE NOCASE NOT NULL,
    alm_codigo       TEXT COLLATE NOCASE NOT NULL,
    alm_descripcion  TEXT COLLATE NOCASE NOT NULL,
    div_codigo       TEXT COLLATE NOCASE,
    loc_codigo       TEXT COLLATE NOCASE,
    PRIMARY KEY (cia_codigo, alm_codigo)
);

-- Which locations a warehouse serves.
CREATE TABLE almacen_localidad (
    cia_codigo  TEXT COLLATE NOCASE NOT NULL,
    alm_codigo  TEXT COLLATE NOCASE NOT NULL,
    loc_codigo  TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (cia_codigo, alm_codigo, loc_codigo)
);

CREATE TABLE tipos_inventario (
    cia_codigo       TEXT COLLATE NOCASE NOT NULL,
    tpi_codigo       TEXT COLLATE NOCASE NOT NULL,
    tpi_descripcion  TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (cia_codigo, tpi_codigo)
);

CREATE TABLE monedas (
    mon_codigo       TEXT COLLATE NOCASE PRIMARY KEY,
    mon_descripcion  TEXT COLLATE NOCASE NOT NULL,
    mon_simbolo      TEXT COLLATE NOCASE
);

-- Exchange rate of mon_codigo expressed in mon_codigo_base, in force from fecha.
CREATE TABLE monedas_conversion (
    id               INTEGER PRIMARY KEY AUTOINCREMENT,
    mon_codigo       TEXT COLLATE NOCASE NOT NULL,
    mon_codigo_base  TEXT COLLATE NOCASE NOT NULL,
    fecha            DATETIME NOT NULL,
    mon_tasa         REAL NOT NULL
);
CREATE INDEX ix_monedas_conversion ON monedas_conversion (mon_codigo, mon_codigo_base, fecha);

-- Document types of every module. tdo_tipo is the kind: FT invoice, DV sales
-- return, RI income receipt, NC credit note, ND debit note, CO purchase,
-- PA payment, OC purchase order, DI ledger entry.
CREATE TABLE tipos_documentos (
    cia_codigo           TEXT COLLATE NOCASE NOT NULL,
    tdo_codigo           TEXT COLLATE NOCASE NOT NULL,
    tdo_descripcion      TEXT COLLATE NOCASE NOT NULL,
    tdo_tipo             TEXT COLLATE NOCASE NOT NULL,
    tdo_debito_credito   TEXT COLLATE NOCASE NOT NULL DEFAULT 'D',
    tdo_afecta_cxc       TEXT COLLATE NOCASE NOT NULL DEFAULT 'N',
    tdo_ind_cuadre_caja  TEXT COLLATE NOCASE NOT NULL DEFAULT 'N',
    tdo_ncf              TEXT COLLATE NOCASE,                        -- NCF series (B01, B02, B04...)
    tdo_estado           TEXT COLLATE NOCASE NOT NULL DEFAULT 'A',
    PRIMARY KEY (cia_codigo, tdo_codigo)
);

-- Module parameters, one row per company.
CREATE TABLE parametros_inv (
    cia_codigo           TEXT COLLATE NOCASE PRIMARY KEY,
    par_costo_utilizado  TEXT COLLATE NOCASE NOT NULL DEFAULT 'P',  -- P average, U last, E standard
    par_ind_existencia_negativa TEXT COLLATE NOCASE DEFAULT 'N'
);
CREATE TABLE parametros_fac (
    cia_codigo        TEXT COLLATE NOCASE PRIMARY KEY,
    par_tdo_contado   TEXT COLLATE NOCASE,
    par_tdo_credito   TEXT COLLATE NOCASE,
    par_dias_credito  INTEGER
);
CREATE TABLE parametros_cxc (
    cia_codigo        TEXT COLLATE NOCASE PRIMARY KEY,
    par_tasa_mora     REAL,
    par_dias_gracia   INTEGER
);
CREATE TABLE parametros_con (
    cia_codigo        TEXT COLLATE NOCASE PRIMARY KEY,
    par_cuenta_utilidad TEXT COLLATE NOCASE,
    par_ano_fiscal    INTEGER
);
CREATE TABLE parametros_cxp (
    cia_codigo        TEXT COLLATE NOCASE PRIMARY KEY,
    par_dias_pago     INTEGER
);
CREATE TABLE parametros_bco (
    cia_codigo        TEXT COLLATE NOCASE PRIMARY KEY,
    par_ban_codigo    TEXT COLLATE NOCASE
);
CREATE TABLE parametros_nom (
    cia_codigo        TEXT COLLATE NOCASE PRIMARY KEY,
    par_salario_minimo REAL
);
CREATE TABLE parametros_acf (
    cia_codigo        TEXT COLLATE NOCASE PRIMARY KEY,
    par_metodo_depreciacion TEXT COLLATE NOCASE
);
CREATE TABLE parametros_inm (
    cia_codigo        TEXT COLLATE NOCASE PRIMARY KEY,
    par_comision      REAL
);

-- Register of the windows opened by the suite's programs.
CREATE TABLE ayuda (
    ayuda_nombre       TEXT COLLATE NOCASE PRIMARY KEY,
    ayuda_descripcion  TEXT COLLATE NOCASE
);

-- Business days per month, the same for every company.
CREATE TABLE dias_habiles_mes (
    mes   INTEGER PRIMARY KEY,
    dias  INTEGER NOT NULL
);
