-- Purchase orders and their lines, with what was received and cancelled.

CREATE TABLE ordenes_compra (
    cia_codigo   TEXT COLLATE NOCASE NOT NULL,
    loc_codigo   TEXT COLLATE NOCASE NOT NULL,
    tdo_codigo   TEXT COLLATE NOCASE NOT NULL,
    tri_codigo   INTEGER NOT NULL,
    tri_fecha    DATETIME NOT NULL,
    sup_codigo   TEXT COLLATE NOCASE NOT NULL,
    alm_codigo   TEXT COLLATE NOCASE NOT NULL,
    mon_codigo   TEXT COLLATE NOCASE,
    tri_concepto TEXT COLLATE NOCASE,
    tri_estado   TEXT COLLATE NOCASE NOT NULL DEFAULT 'A',
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, tri_codigo)
);

CREATE TABLE ordenes_compra_detalle (
    cia_codigo              TEXT COLLATE NOCASE NOT NULL,
    loc_codigo              TEXT COLLATE NOCASE NOT NULL,
    tdo_codigo              TEXT COLLATE NOCASE NOT NULL,
    tri_codigo              INTEGER NOT NULL,
    dti_item                INTEGER NOT NULL,
    art_codigo              TEXT COLLATE NOCASE NOT NULL,
    dti_cantidad            REAL NOT NULL,
    dti_cantidad_recibida   REAL NOT NULL DEFAULT 0,
    dti_cantidad_cancelada  REAL NOT NULL DEFAULT 0,
    dti_costo_unitario      REAL NOT NULL,
    PRIMARY KEY (cia_codigo, loc_codigo, tdo_codigo, tri_codigo, dti_item)
);

-- One row per purchase order line; the pending quantity is what was
-- neither received nor cancelled.
CREATE VIEW vieworden_compra_detalle AS
SELECT tri.cia_codigo, cia.cia_descripcion,
       loc.div_codigo, dv.descripcion AS div_descripcion,
       loc.glo_codigo, glo.glo_descripcion,
       tri.loc_codigo, loc.loc_descripcion,
       tri.alm_codigo, alm.alm_descripcion,
       tri.tdo_codigo, tri.tri_codigo, tri.tri_fecha, tri.tri_estado, tri.tri_concepto, tri.mon_codigo,
       tri.sup_codigo, sup.sup_nombre,
       dti.dti_item, dti.art_codigo, art.art_descripcion, art.art_referencia,
       art.lin_codigo, art.mar_codigo,
       dti.dti_cantidad, dti.dti_cantidad_recibida, dti.dti_cantidad_cancelada,
       dti.dti_cantidad - dti.dti_cantidad_recibida - dti.dti_cantidad_cancelada AS dti_cantidad_pendiente,
       dti.dti_costo_unitario,
       dti.dti_cantidad * dti.dti_costo_unitario AS dti_costo_total
  FROM ordenes_compra_detalle dti
  JOIN ordenes_compra tri ON tri.cia_codigo = dti.cia_codigo AND tri.loc_codigo = dti.loc_codigo
                         AND tri.tdo_codigo = dti.tdo_codigo AND tri.tri_codigo = dti.tri_codigo
  JOIN companias cia ON cia.cia_codigo = tri.cia_codigo
  JOIN localidades loc ON loc.cia_codigo = tri.cia_codigo AND loc.loc_codigo = tri.loc_codigo
  LEFT JOIN divisiones dv ON dv.cia_codigo = loc.cia_codigo AND dv.div_codigo = loc.div_codigo
  LEFT JOIN grupo_localidad glo ON glo.cia_codigo = loc.cia_codigo AND glo.glo_codigo = loc.glo_codigo
  LEFT JOIN almacenes alm ON alm.cia_codigo = tri.cia_codigo AND alm.alm_codigo = tri.alm_codigo
  LEFT JOIN suplidores sup ON sup.cia_codigo = tri.cia_codigo AND sup.sup_codigo = tri.sup_codigo
  LEFT JOIN articulos art ON art.cia_codigo = dti.cia_codigo AND art.art_codigo = dti.art_codigo;
