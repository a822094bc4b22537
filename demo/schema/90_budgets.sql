-- Sales budget (typed per location; division and company rows hold the sums
-- of their location rows) and income budget (per location only), one row
-- per key, year and month.

CREATE TABLE presupuesto_venta (
    cia_codigo         TEXT COLLATE NOCASE NOT NULL,
    ano                INTEGER NOT NULL,
    mes                INTEGER NOT NULL,
    comentario         TEXT COLLATE NOCASE,
    monto_credito      REAL NOT NULL DEFAULT 0,
    monto_contado      REAL NOT NULL DEFAULT 0,
    total_presupuesto  REAL NOT NULL DEFAULT 0,
    estado             TEXT COLLATE NOCASE NOT NULL DEFAULT 'A',
    PRIMARY KEY (cia_codigo, ano, mes)
);

CREATE TABLE presupuesto_venta_division (
    cia_codigo                  TEXT COLLATE NOCASE NOT NULL,
    div_codigo                  TEXT COLLATE NOCASE NOT NULL,
    ano                         INTEGER NOT NULL,
    mes                         INTEGER NOT NULL,
    monto_credito_division      REAL NOT NULL DEFAULT 0,
    monto_contado_division      REAL NOT NULL DEFAULT 0,
    total_presupuesto_division  REAL NOT NULL DEFAULT 0,
    estado_division             TEXT COLLATE NOCASE NOT NULL DEFAULT 'A',
    PRIMARY KEY (cia_codigo, div_codigo, ano, mes)
);

CREATE TABLE presupuesto_venta_division_localidad (
    cia_codigo                   TEXT COLLATE NOCASE NOT NULL,
    div_codigo                   TEXT COLLATE NOCASE NOT NULL,
    loc_codigo                   TEXT COLLATE NOCASE NOT NULL,
    ano                          INTEGER NOT NULL,
    mes                          INTEGER NOT NULL,
    monto_credito_localidad      REAL NOT NULL DEFAULT 0,
    monto_contado_localidad      REAL NOT NULL DEFAULT 0,
    total_presupuesto_localidad  REAL NOT NULL DEFAULT 0,
    estado_localidad             TEXT COLLATE NOCASE NOT NULL DEFAULT 'A',
    PRIMARY KEY (cia_codigo, div_codigo, loc_codigo, ano, mes)
);

CREATE TABLE presupuesto_ingreso_division_localidad (
    cia_codigo                   TEXT COLLATE NOCASE NOT NULL,
    div_codigo                   TEXT COLLATE NOCASE NOT NULL,
    loc_codigo                   TEXT COLLATE NOCASE NOT NULL,
    ano                          INTEGER NOT NULL,
    mes                          INTEGER NOT NULL,
    monto_inicial_localidad      REAL NOT NULL DEFAULT 0,
    monto_contado_localidad      REAL NOT NULL DEFAULT 0,
    monto_cobro_localidad        REAL NOT NULL DEFAULT 0,
    monto_mora_localidad         REAL NOT NULL DEFAULT 0,
    total_presupuesto_localidad  REAL NOT NULL DEFAULT 0,
    estado_localidad             TEXT COLLATE NOCASE NOT NULL DEFAULT 'A',
    PRIMARY KEY (cia_codigo, div_codigo, loc_codigo, ano, mes)
);
