#pragma once
// Fixture of the validator, search and helper tests: a small suite database
// on the real schema with two companies, a data module on it (without its
// start-up), a session in company 01 / inventory type 01, the messages
// captured and the SQL statements recorded.
//
// Company 01 "Comercial Uno"                  company 02 "Distribuidora Dos"
//   currencies (shared): DOP "Peso Dominicano ", USD "Dólar", EUR "Euro"
//   division D1 "Division Norte"
//   location groups G1 "Grupo Este"             G2 "Grupo Sur"
//   locations 01 "Santo Domingo", 02 "Santiago" 09 "Higuey"
//   warehouses A1 "Almacén Central", A2 "Almacén Norte"   A9
//   inventory types 01 " Mercancia ", 02 "Repuestos"
//   document types FA "Factura" (active), FV "Factura Vieja" (inactive)   ND
//   suppliers S1 "Suplidora Norte"              S9
//   products (type 01) P1 "ARROZ SELECTO" ref R-100 bar 7460001 (A1: 10, A2: 5),
//            P10 "ACEITE DE MAIZ" ref R-200, P3 "AZUCAR CREMA" (inactive);
//            (type 02) P2 "BUJIA"                P9
//   salespeople V1, collectors C1, customers 100 "  Ana " " Pérez ",
//            200 "Luis" "O'Neil" (guarantor "Pedro Fiador")    900
//   lines L1 "Granos" (sub-lines S1 "Arroces", S2 "Habichuelas"), L2 (S1 "Otra")
//   brands M1, payroll type Q "Quincenal  ", transaction type T1 " Sueldo "
//   employees E1 "Maria" "Rosario " (active), E2 (inactive)
//   customer groups G1, customer status A " Activo ", note status 1 " Pendiente "
//   accounts 1101 (detail), 1100 (group)
// Exchange rates: USD in DOP from 01/01/2026 58.00, 01/06/2026 59.50,
//   01/12/2026 60.25; DOP in EUR (one direction only) from 01/02/2026 0.0155,
//   01/05/2026 0.0150; EUR in USD 10 days ago 1.08 and in 10 days 9.99.
// Business days: January 22, February 20; March has no row.

#include "common/datamodulo.h"
#include "common/session.h"
#include "data/messages.h"
#include "data/sqllog.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sqlite3.h>

namespace rbi::test {

class SuiteServicios {
public:
    SuiteServicios()
    {
        QVERIFY(m_dir.isValid());
        m_ruta = m_dir.filePath(QStringLiteral("suite.db"));
        const QString modelo = baseModelo();
        QVERIFY(!modelo.isEmpty());
        QVERIFY(QFile::copy(modelo, m_ruta));
        QFile::setPermissions(m_ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        session().reset();
        session().ModuloActual = QStringLiteral("BI");
        session().CompaniaActual = QStringLiteral("01");
        session().TipoInventarioActual = QStringLiteral("01");
        session().VerificarAcceso = true;
        setMessageSink(&mensajes);
        m_modulo = std::make_unique<TFDataModulo>(false);
        const QString conexion = QStringLiteral("Provider=SQLite;Data Source=") + m_ruta;
        m_modulo->puntoventa.open(conexion);
        m_modulo->vizEziraruvav.open(conexion);
        data::SqlLog::startCapture();
    }

    ~SuiteServicios()
    {
        data::SqlLog::stopCapture();
        data::SqlLog::clearCaptured();
        m_modulo.reset();
        setMessageSink(nullptr);
        session().reset();
    }

    TFDataModulo &modulo() { return *m_modulo; }
    const QString &ruta() const { return m_ruta; }

    // The statements sent since the last call, lines joined by '\n'.
    static QStringList sentencias()
    {
        QStringList out;
        for (const data::LoggedStatement &s : data::SqlLog::captured())
            out << s.sql;
        data::SqlLog::clearCaptured();
        return out;
    }

    void ejecutar(const QString &sql) const
    {
        sqlite3 *db = nullptr;
        sqlite3_open(m_ruta.toUtf8().constData(), &db);
        ejecutar(db, sql.toUtf8());
        sqlite3_close(db);
    }

    RecordingMessageSink mensajes;

private:
    // The schema and the rows are built once per test program; every test
    // gets a fresh copy of that file.
    static QString baseModelo()
    {
        static QTemporaryDir dir;
        static QString ruta;
        if (!ruta.isEmpty() || !dir.isValid())
            return ruta;
        const QString destino = dir.filePath(QStringLiteral("modelo.db"));
        sqlite3 *db = nullptr;
        if (sqlite3_open(destino.toUtf8().constData(), &db) != SQLITE_OK)
            return {};
        bool ok = ejecutarSinFallar(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;");
        const QDir esquema(QStringLiteral(RBI_DEMO_SCHEMA_DIR));
        for (const QString &archivo : esquema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            QFile f(esquema.filePath(archivo));
            ok = ok && f.open(QIODevice::ReadOnly) && ejecutarSinFallar(db, f.readAll());
        }
        ok = ok && ejecutarSinFallar(db, filas().toUtf8()) && ejecutarSinFallar(db, "COMMIT;");
        sqlite3_close(db);
        if (ok)
            ruta = destino;
        return ruta;
    }

    static bool ejecutarSinFallar(sqlite3 *db, const QByteArray &sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) == SQLITE_OK)
            return true;
        qWarning("suite fixture: %s", error);
        sqlite3_free(error);
        return false;
    }

    static QString jd(const QDate &d) { return QString::number(d.toJulianDay() - 0.5, 'f', 1); }
    static QString jd(int y, int m, int d) { return jd(QDate(y, m, d)); }

    static QString filas()
    {
        const QDate hoy = QDate::currentDate();
        return QStringLiteral(R"(
insert into companias (cia_codigo, cia_descripcion, mon_codigo) values
  ('01','Comercial Uno','DOP'), ('02','Distribuidora Dos','DOP');
insert into monedas (mon_codigo, mon_descripcion) values
  ('DOP','Peso Dominicano '), ('USD','Dólar'), ('EUR','Euro');
insert into divisiones (cia_codigo, div_codigo, descripcion) values ('01','D1','Division Norte');
insert into grupo_localidad values ('01','G1','Grupo Este'), ('02','G2','Grupo Sur');
insert into localidades (cia_codigo, loc_codigo, loc_descripcion, div_codigo) values
  ('01','01','Santo Domingo','D1'), ('01','02','Santiago','D1'), ('02','09','Higuey','D1');
insert into almacenes (cia_codigo, alm_codigo, alm_descripcion) values
  ('01','A1','Almacén Central'), ('01','A2','Almacén Norte'), ('02','A9','Almacén Dos');
insert into tipos_inventario values ('01','01',' Mercancia '), ('01','02','Repuestos'), ('02','09','Otro');
insert into tipos_documentos (cia_codigo, tdo_codigo, tdo_descripcion, tdo_tipo, tdo_estado) values
  ('01','FA','Factura','FA','A'), ('01','FV','Factura Vieja','FA','I'), ('02','ND','Nota Debito','ND','A');
insert into suplidores (cia_codigo, sup_codigo, sup_nombre) values ('01','S1','Suplidora Norte'), ('02','S9','Otra');
insert into articulos (cia_codigo, art_codigo, art_descripcion, art_referencia, art_codigo_barra, art_empaque,
                       tpi_codigo, art_precio, art_porciento_itbis, art_estado) values
  ('01','P1','ARROZ SELECTO','R-100','7460001','SACO','01',1250.5,18,'A'),
  ('01','P10','ACEITE DE MAIZ','R-200','74600010','GALON','01',300,0,'A'),
  ('01','P3','AZUCAR CREMA','R-300','7460003','SACO','01',80,18,'I'),
  ('01','P2','BUJIA','R-400','7460002','UNIDAD','02',150,18,'A'),
  ('02','P9','OTRO','R-900','7460009','UNIDAD','01',10,18,'A');
insert into articulos_almacen (cia_codigo, alm_codigo, art_codigo, ara_existencia) values
  ('01','A1','P1',10), ('01','A2','P1',5), ('01','A1','P10',2);
insert into vendedores (cia_codigo, ven_codigo, ven_nombre) values ('01','V1','Juan Vendedor'), ('02','V9','Otro');
insert into cobradores (cia_codigo, cob_codigo, cob_nombre) values ('01','C1','Cobrador Uno'), ('02','C9','Otro');
insert into clientes (cia_codigo, clt_codigo, clt_nombres, clt_apellidos, clt_cedula, clt_telefono, clt_direccion) values
  ('01','100','  Ana ',' Pérez ','001-0000001-1','809-555-0001','Calle Duarte 1'),
  ('01','200','Luis','O''Neil','001-0000002-2','809-555-0002','Av. Lincoln 20'),
  ('02','900','Otro','Cliente','001-0000009-9','809-555-0009','Higuey');
insert into fiadores_clientes (cia_codigo, clt_codigo, fcl_item, fcl_nombre) values ('01','200',1,'Pedro Fiador');
insert into lineas values ('01','L1','Granos'), ('01','L2','Otros'), ('02','L9','Otra');
insert into sublineas values ('01','L1','S1','Arroces'), ('01','L1','S2','Habichuelas'), ('01','L2','S1','Otra');
insert into marcas values ('01','M1','Marca Uno'), ('02','M9','Otra');
insert into tipos_nominas values ('01','Q','Quincenal  '), ('02','M','Mensual');
insert into tipos_transacciones (cia_codigo, ttr_codigo, ttr_descripcion) values ('01','T1',' Sueldo '), ('02','T9','Otra');
insert into empleados (cia_codigo, emp_codigo, emp_nombres, emp_apellidos, emp_estado) values
  ('01','E1','Maria','Rosario ','A'), ('01','E2','Pedro','Inactivo','I'), ('02','E9','Otro','Empleado','A');
insert into clientes_grupos (cia_codigo, cgr_codigo, cgr_descripcion) values ('01','G1','Mayoristas'), ('02','G9','Otro');
insert into status_clientes values ('01','A',' Activo '), ('02','Z','Otro');
insert into status_nota values ('01',1,' Pendiente '), ('02',7,'Otro');
insert into catalogo_cuentas (cia_codigo, cat_codigo, cat_descripcion, cat_clase, cat_tipo) values
  ('01','1101','Caja General',1,'D'), ('01','1100','Efectivo',1,'G');
insert into dias_habiles_mes values (1,22), (2,20);
)")
            + QStringLiteral("insert into monedas_conversion (mon_codigo, mon_codigo_base, fecha, mon_tasa) values "
                             "('USD','DOP',%1,58.0), ('USD','DOP',%2,59.5), ('USD','DOP',%3,60.25), "
                             "('DOP','EUR',%4,0.0155), ('DOP','EUR',%5,0.0150), "
                             "('EUR','USD',%6,1.08), ('EUR','USD',%7,9.99);")
                  .arg(jd(2026, 1, 1), jd(2026, 6, 1), jd(2026, 12, 1), jd(2026, 2, 1), jd(2026, 5, 1),
                       jd(hoy.addDays(-10)), jd(hoy.addDays(10)));
    }

    static void ejecutar(sqlite3 *db, const QByteArray &sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString mensaje = QString::fromUtf8(error);
            sqlite3_free(error);
            QFAIL(qPrintable(mensaje));
        }
    }

    QTemporaryDir m_dir;
    QString m_ruta;
    std::unique_ptr<TFDataModulo> m_modulo;
};

} // namespace rbi::test
