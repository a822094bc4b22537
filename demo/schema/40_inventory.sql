-- Products, their classifications, suppliers and stock per warehouse.

CREATE TABLE lineas (
    cia_codigo       TEXT COLLATE NOCASE NOT NULL,
    lin_codigo       TEXT COLLATE NOCASE NOT NULL,
    lin_descripcion  TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (cia_codigo, lin_codigo)
);

CREATE TABLE sublineas (
    cia_codigo       TEXT COLLATE NOCASE NOT NULL,
    lin_codigo       TEXT COLLATE NOCASE NOT NULL,
    sbl_codigo       TEXT COLLATE NOCASE NOT NULL,
    sbl_descripcion  TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (cia_codigo, lin_codigo, sbl_codigo)
);

CREATE TABLE marcas (
    cia_codigo       TEXT COLLATE NOCASE NOT NULL,
    mar_codigo       TEXT COLLATE NOCASE NOT NULL,
    mar_descripcion  TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (cia_codigo, mar_codigo)
);

-- Product attributes: characteristic, kind, size, colour, article group.
CREATE TABLE caracteristicas (
    cia_codigo TEXT COLLATE NOCASE NOT NULL, car_codigo TEXT COLLATE NOCASE NOT NULL, car_descripcion TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (cia_codigo, car_codigo)
);
CREATE TABLE tipos_articulos (
    cia_codigo TEXT COLLATE NOCASE NOT NULL, tip_codigo TEXT COLLATE NOCASE NOT NULL, tip_descripcion TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (cia_codigo, tip_codigo)
);
CREATE TABLE tamanos (
    cia_codigo TEXT COLLATE NOCASE NOT NULL, tam_codigo TEXT COLLATE NOCASE NOT NULL, tam_descripcion TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (cia_codigo, tam_codigo)
);
CREATE TABLE colores (
    cia_codigo TEXT COLLATE NOCASE NOT NULL, col_codigo TEXT COLLATE NOCASE NOT NULL, col_descripcion TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (cia_codigo, col_codigo)
);
CREATE TABLE grupos_articulos (
    cia_codigo TEXT COLLATE NOCASE NOT NULL, gal_codigo TEXT COLLATE NOCASE NOT NULL, gal_descripcion TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (cia_codigo, gal_codigo)
);

CREATE TABLE tipos_suplidores (
    cia_codigo       TEXT COLLATE NOCASE NOT NULL,
    tsu_codigo       TEXT COLLATE NOCASE NOT NULL,
    tsu_descripcion  TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY (cia_codigo, tsu_codigo)
);

CREATE TABLE suplidores (
    cia_codigo    TEXT COLLATE NOCASE NOT NULL,
    sup_codigo    TEXT COLLATE NOCASE NOT NULL,
    sup_nombre    TEXT COLLATE NOCASE NOT NULL,
    sup_rnc       TEXT COLLATE NOCASE,
    sup_telefono  TEXT COLLATE NOCASE,
    tsu_codigo    TEXT COLLATE NOCASE,
    mon_codigo    TEXT COLLATE NOCASE,
    sup_estado    TEXT COLLATE NOCASE NOT NULL DEFAULT 'A',
    PRIMARY KEY (cia_codigo, sup_codigo)
);

CREATE TABLE articulos (
    cia_codigo           TEXT COLLATE NOCASE NOT NULL,
    art_codigo           TEXT COLLATE NOCASE NOT NULL,
    art_descripcion      TEXT COLLATE NOCASE NOT NULL,
    art_referencia       TEXT COLLATE NOCASE,
    art_codigo_barra     TEXT COLLATE NOCASE,
    art_codigo_master    TEXT COLLATE NOCASE,
    art_empaque          TEXT COLLATE NOCASE,
    tpi_codigo           TEXT COLLATE NOCASE NOT NULL,
    lin_codigo           TEXT COLLATE NOCASE,
    sbl_codigo           TEXT COLLATE NOCASE,
    mar_codigo           TEXT COLLATE NOCASE,
    car_codigo           TEXT COLLATE NOCASE,
    tip_codigo           TEXT COLLATE NOCASE,
    tam_codigo           TEXT COLLATE NOCASE,
    col_codigo           TEXT COLLATE NOCASE,
    gal_codigo           TEXT COLLATE NOCASE,
    sup_codigo           TEXT COLLATE NOCASE,          -- main supplier
    sup_codigo2          TEXT COLLATE NOCASE,          -- alternative supplier
    art_ano              INTEGER,       -- model year
    art_precio           REAL NOT NULL DEFAULT 0,
    art_costo            REAL NOT NULL DEFAULT 0,
    art_porciento_itbis  REAL NOT NULL DEFAULT 18,
    art_estado           TEXT COLLATE NOCASE NOT NULL DEFAULT 'A',
    PRIMARY KEY (cia_codigo, art_codigo)
);

CREATE TABLE articulos_almacen (
    cia_codigo          TEXT COLLATE NOCASE NOT NULL,
    alm_codigo          TEXT COLLATE NOCASE NOT NULL,
    art_codigo          TEXT COLLATE NOCASE NOT NULL,
    ara_existencia      REAL NOT NULL DEFAULT 0,
    ara_costo_promedio  REAL NOT NULL DEFAULT 0,
    ara_ultimo_costo    REAL NOT NULL DEFAULT 0,
    ara_costo_estandar  REAL NOT NULL DEFAULT 0,
    PRIMARY KEY (cia_codigo, alm_codigo, art_codigo)
);
CREATE INDEX ix_articulos_almacen_art ON articulos_almacen (cia_codigo, art_codigo);

-- One row per item in a warehouse, with the item's classification by name.
CREATE VIEW viewarticulos_almacen AS
SELECT ara.cia_codigo, cia.cia_descripcion,
       alm.div_codigo, dv.descripcion AS div_descripcion,
       ara.alm_codigo, alm.alm_descripcion,
       ara.art_codigo, art.art_codigo_master, art.art_descripcion, art.art_referencia,
       art.art_codigo_barra, art.art_estado, art.tpi_codigo,
       art.lin_codigo, lin.lin_descripcion, art.sbl_codigo, sbl.sbl_descripcion,
       art.mar_codigo, mar.mar_descripcion,
       gal.gal_descripcion,
       car.car_descripcion AS clasificacion1,
       gal.gal_descripcion AS clasificacion2,
       sp1.sup_nombre AS suplidor1,
       sp2.sup_nombre AS suplidor2,
       tip.tip_descripcion AS tipo1,
       tpi.tpi_descripcion AS tipo2,
       tam.tam_descripcion AS "tamaño",
       art.art_ano AS "año",
       col.col_descripcion AS color,
       art.art_precio, art.art_porciento_itbis,
       ara.ara_existencia, ara.ara_costo_promedio, ara.ara_ultimo_costo, ara.ara_costo_estandar
  FROM articulos_almacen ara
  JOIN companias cia ON cia.cia_codigo = ara.cia_codigo
  JOIN almacenes alm ON alm.cia_codigo = ara.cia_codigo AND alm.alm_codigo = ara.alm_codigo
  JOIN articulos art ON art.cia_codigo = ara.cia_codigo AND art.art_codigo = ara.art_codigo
  LEFT JOIN divisiones dv ON dv.cia_codigo = alm.cia_codigo AND dv.div_codigo = alm.div_codigo
  LEFT JOIN lineas lin ON lin.cia_codigo = art.cia_codigo AND lin.lin_codigo = art.lin_codigo
  LEFT JOIN sublineas sbl ON sbl.cia_codigo = art.cia_codigo AND sbl.lin_codigo = art.lin_codigo AND sbl.sbl_codigo = art.sbl_codigo
  LEFT JOIN marcas mar ON mar.cia_codigo = art.cia_codigo AND mar.mar_codigo = art.mar_codigo
  LEFT JOIN grupos_articulos gal ON gal.cia_codigo = art.cia_codigo AND gal.gal_codigo = art.gal_codigo
  LEFT JOIN caracteristicas car ON car.cia_codigo = art.cia_codigo AND car.car_codigo = art.car_codigo
  LEFT JOIN tipos_articulos tip ON tip.cia_codigo = art.cia_codigo AND tip.tip_codigo = art.tip_codigo
  LEFT JOIN tipos_inventario tpi ON tpi.cia_codigo = art.cia_codigo AND tpi.tpi_codigo = art.tpi_codigo
  LEFT JOIN tamanos tam ON tam.cia_codigo = art.cia_codigo AND tam.tam_codigo = art.tam_codigo
  LEFT JOIN colores col ON col.cia_codigo = art.cia_codigo AND col.col_codigo = art.col_codigo
  LEFT JOIN suplidores sp1 ON sp1.cia_codigo = art.cia_codigo AND sp1.sup_codigo = art.sup_codigo
  LEFT JOIN suplidores sp2 ON sp2.cia_codigo = art.cia_codigo AND sp2.sup_codigo = art.sup_codigo2;
