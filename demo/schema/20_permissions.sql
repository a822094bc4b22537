-- Users, their company/location/warehouse grants and the option groups
-- (profiles) that decide which menu entries a user sees.

CREATE TABLE usuarios (
    usr_codigo    TEXT COLLATE NOCASE PRIMARY KEY,
    usuarioid     INTEGER NOT NULL UNIQUE,
    usr_nombre    TEXT COLLATE NOCASE NOT NULL,
    usr_password  TEXT COLLATE NOCASE,                  -- scrambled upper-case password
    usr_estado    TEXT COLLATE NOCASE NOT NULL DEFAULT 'A',
    cia_defecto   TEXT COLLATE NOCASE,
    loc_defecto   TEXT COLLATE NOCASE,
    tpi_defecto   TEXT COLLATE NOCASE
);

CREATE TABLE usuario_compania (
    usr_codigo  TEXT COLLATE NOCASE NOT NULL,
    cia_codigo  TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (usr_codigo, cia_codigo)
);

CREATE TABLE usuarios_localidades (
    cia_codigo  TEXT COLLATE NOCASE NOT NULL,
    usr_codigo  TEXT COLLATE NOCASE NOT NULL,
    loc_codigo  TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (cia_codigo, usr_codigo, loc_codigo)
);

CREATE TABLE usuarios_almacenes (
    cia_codigo  TEXT COLLATE NOCASE NOT NULL,
    usr_codigo  TEXT COLLATE NOCASE NOT NULL,
    alm_codigo  TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (cia_codigo, usr_codigo, alm_codigo)
);

-- User groups of the suite; a company with rows here has location and
-- warehouse access checks switched on.
CREATE TABLE usuarios_grupo (
    cia_codigo   TEXT COLLATE NOCASE NOT NULL,
    ugr_codigo   TEXT COLLATE NOCASE NOT NULL,
    ugr_descripcion TEXT COLLATE NOCASE,
    PRIMARY KEY (cia_codigo, ugr_codigo)
);

CREATE TABLE grupo_opciones (
    id_grupo_opciones  INTEGER PRIMARY KEY AUTOINCREMENT,
    companiaid         INTEGER NOT NULL,   -- integer value of cia_codigo
    modulo             TEXT COLLATE NOCASE NOT NULL,
    codigo             TEXT COLLATE NOCASE,
    descripcion        TEXT COLLATE NOCASE
);

CREATE TABLE grupo_opciones_detalle (
    id_grupo_opciones   INTEGER NOT NULL,
    id_opcion           TEXT COLLATE NOCASE NOT NULL,      -- component name of the menu item
    descripcion_opcion  TEXT COLLATE NOCASE,
    opcion_visible      TEXT COLLATE NOCASE NOT NULL DEFAULT 'N',
    item                INTEGER,
    PRIMARY KEY (id_grupo_opciones, id_opcion)
);

CREATE TABLE GRUPO_OPCIONES_USUARIO (
    ID_GRUPO_OPCIONES  INTEGER NOT NULL,
    USUARIOID          INTEGER NOT NULL,
    PRIMARY KEY (ID_GRUPO_OPCIONES, USUARIOID)
);
