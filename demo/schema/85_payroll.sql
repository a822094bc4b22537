-- Payroll: employees, positions, payroll and transaction types, payroll
-- runs (1st-15th and 16th-end of each month) and their lines.

CREATE TABLE posiciones (
    cia_codigo       TEXT COLLATE NOCASE NOT NULL,
    pos_codigo       TEXT COLLATE NOCASE NOT NULL,
    pos_descripcion  TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (cia_codigo, pos_codigo)
);

CREATE TABLE tipos_nominas (
    cia_codigo       TEXT COLLATE NOCASE NOT NULL,
    tno_codigo       TEXT COLLATE NOCASE NOT NULL,
    tno_descripcion  TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (cia_codigo, tno_codigo)
);

CREATE TABLE tipos_transacciones (
    cia_codigo       TEXT COLLATE NOCASE NOT NULL,
    ttr_codigo       TEXT COLLATE NOCASE NOT NULL,
    ttr_descripcion  TEXT COLLATE NOCASE NOT NULL,
    ttr_tipo         TEXT COLLATE NOCASE NOT NULL DEFAULT 'I',  -- 'I' earning, 'D' deduction
    PRIMARY KEY (cia_codigo, ttr_codigo)
);

CREATE TABLE empleados (
    cia_codigo         TEXT COLLATE NOCASE NOT NULL,
    emp_codigo         TEXT COLLATE NOCASE NOT NULL,
    emp_nombres        TEXT COLLATE NOCASE NOT NULL,
    emp_apellidos      TEXT COLLATE NOCASE,
    emp_cedula         TEXT COLLATE NOCASE,
    emp_fecha_ingreso  DATETIME,
    emp_fecha_salida   DATETIME,
    pos_codigo         TEXT COLLATE NOCASE,
    loc_codigo         TEXT COLLATE NOCASE,
    tno_codigo         TEXT COLLATE NOCASE,
    emp_salario        REAL,
    emp_estado         TEXT COLLATE NOCASE NOT NULL DEFAULT 'A',
    PRIMARY KEY (cia_codigo, emp_codigo)
);

CREATE TABLE nominas (
    cia_codigo        TEXT COLLATE NOCASE NOT NULL,
    nom_codigo        INTEGER NOT NULL,
    tno_codigo        TEXT COLLATE NOCASE NOT NULL,
    nom_fecha_inicio  DATETIME NOT NULL,
    nom_fecha_fin     DATETIME NOT NULL,
    nom_estado        TEXT COLLATE NOCASE NOT NULL DEFAULT 'A',
    PRIMARY KEY (cia_codigo, nom_codigo)
);

CREATE TABLE nominas_detalle (
    cia_codigo  TEXT COLLATE NOCASE NOT NULL,
    nom_codigo  INTEGER NOT NULL,
    emp_codigo  TEXT COLLATE NOCASE NOT NULL,
    ttr_codigo  TEXT COLLATE NOCASE NOT NULL,
    loc_codigo  TEXT COLLATE NOCASE NOT NULL,
    nom_monto   REAL NOT NULL,
    PRIMARY KEY (cia_codigo, nom_codigo, emp_codigo, ttr_codigo)
);

-- One row per payroll transaction line of an employee in a run.
CREATE VIEW viewnomina AS
SELECT nmd.cia_codigo, cia.cia_descripcion,
       nmd.loc_codigo, loc.loc_descripcion,
       nmd.emp_codigo, emp.emp_nombres, emp.emp_apellidos,
       trim(emp.emp_nombres || ' ' || coalesce(emp.emp_apellidos, '')) AS emp_nombre_completo,
       emp.emp_cedula, emp.emp_fecha_ingreso, emp.emp_fecha_salida,
       emp.pos_codigo, pos.pos_descripcion,
       nmd.ttr_codigo, ttr.ttr_descripcion, ttr.ttr_tipo,
       nom.nom_codigo, nom.tno_codigo, tno.tno_descripcion,
       nom.nom_fecha_inicio, nom.nom_fecha_fin, nom.nom_estado,
       nmd.nom_monto
  FROM nominas_detalle nmd
  JOIN nominas nom ON nom.cia_codigo = nmd.cia_codigo AND nom.nom_codigo = nmd.nom_codigo
  JOIN companias cia ON cia.cia_codigo = nmd.cia_codigo
  LEFT JOIN localidades loc ON loc.cia_codigo = nmd.cia_codigo AND loc.loc_codigo = nmd.loc_codigo
  LEFT JOIN empleados emp ON emp.cia_codigo = nmd.cia_codigo AND emp.emp_codigo = nmd.emp_codigo
  LEFT JOIN posiciones pos ON pos.cia_codigo = emp.cia_codigo AND pos.pos_codigo = emp.pos_codigo
  LEFT JOIN tipos_transacciones ttr ON ttr.cia_codigo = nmd.cia_codigo AND ttr.ttr_codigo = nmd.ttr_codigo
  LEFT JOIN tipos_nominas tno ON tno.cia_codigo = nom.cia_codigo AND tno.tno_codigo = nom.tno_codigo;
