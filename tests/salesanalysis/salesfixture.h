#pragma once
// Shared setting of the sales report tests: a suite database with the
// program's schema and the rows a test gives, session company 01, outputs
// written in automation mode (announced, not opened), every statement
// captured, plus readers for the statements and the written workbooks.

#include "login/suiteprueba.h"

#include "../aging/sheetreader.h"

#include "common/report/lookupchain.h"
#include "common/ui/fieldhooks.h"
#include "common/ui/lookupcombo.h"
#include "common/ui/radiogroup.h"
#include "data/dataset.h"
#include "data/paths.h"
#include "output/outputservices.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace sales_fixture {

// Companies 01 "Comercial Uno" (DOP) and 03 "Importadora Tres" (USD).
// Company 01: divisions D1 "Norte", D2 "Sur"; groups G1 "Capital", G2
// "Cibao"; locations 01 "Santo Domingo" (D1, G1), 02 "Santiago" (D2, G2),
// 03 "Bodega" (D1, G1, not counted in statistics), 04 "Azua" (D2, G1).
// Company 03: division D1 "Central", groups G1 "Capital" and G3 "Este",
// location 01 "Naco" (D1, G1).
// Document types: FC cash invoice, FR credit invoice, DV return.
// Salespeople V1 "Ana Ventas", V2 "Luis Ventas", V3 "Marta Ventas".
inline const char *const kMaestros
    = "insert into companias (cia_codigo, cia_descripcion, mon_codigo) values ('01','Comercial Uno','DOP'),"
      " ('03','Importadora Tres','USD');\n"
      "insert into divisiones values ('01','D1','Norte'),('01','D2','Sur'),('03','D1','Central');\n"
      "insert into grupo_localidad values ('01','G1','Capital'),('01','G2','Cibao'),('03','G1','Capital'),('03','G3','Este');\n"
      "insert into localidades (cia_codigo, loc_codigo, loc_descripcion, div_codigo, glo_codigo,"
      " loc_indicador_estadisticas) values ('01','01','Santo Domingo','D1','G1','S'),"
      " ('01','02','Santiago','D2','G2','S'), ('01','03','Bodega','D1','G1','N'), ('01','04','Azua','D2','G1','S'),"
      " ('03','01','Naco','D1','G1','S');\n"
      "insert into tipos_documentos (cia_codigo, tdo_codigo, tdo_descripcion, tdo_tipo, tdo_afecta_cxc) values"
      " ('01','FC','Factura Contado','FT','N'), ('01','FR','Factura Credito','FT','S'),"
      " ('01','DV','Devolucion','DV','N'), ('03','FC','Factura Contado','FT','N');\n"
      "insert into vendedores (cia_codigo, ven_codigo, ven_nombre) values ('01','V1','Ana Ventas'),"
      " ('01','V2','Luis Ventas'), ('01','V3','Marta Ventas'), ('03','V1','Pedro Ventas');\n"
      "insert into clientes (cia_codigo, clt_codigo, clt_nombres, clt_apellidos) values"
      " ('01','C1','Juan','Perez'), ('03','C1','Rosa','Diaz');\n";

// An invoice with one line per amount (quantity 1, ITBIS 18 %).
inline QString factura(const char *cia, const char *loc, const char *tdo, int codigo, const char *fecha,
                       const char *ven, const QList<double> &lineas, const char *estado = "A")
{
    QString sql = QStringLiteral("insert into facturas (cia_codigo, loc_codigo, tdo_codigo, fac_codigo, fac_fecha,"
                                 " clt_codigo, ven_codigo, fac_estado, fac_subtotal, fac_itbis, fac_neto, fac_costo)"
                                 " values ('%1','%2','%3',%4,julianday('%5'),'C1','%6','%7',%8,%9,%10,%11);\n");
    double subtotal = 0;
    for (double l : lineas)
        subtotal += l;
    sql = sql.arg(QLatin1String(cia), QLatin1String(loc), QLatin1String(tdo))
              .arg(codigo)
              .arg(QLatin1String(fecha), QLatin1String(ven), QLatin1String(estado))
              .arg(subtotal)
              .arg(subtotal * 0.18)
              .arg(subtotal * 1.18)
              .arg(subtotal / 2);
    int item = 0;
    for (double l : lineas) {
        ++item;
        sql += QStringLiteral(
                   "insert into facturas_detalle (id_detalle, cia_codigo, loc_codigo, tdo_codigo, fac_codigo,"
                   " dfa_item, art_codigo, alm_codigo, dfa_cantidad, dfa_costo_unitario,"
                   " costo_unitario_tienda, dfa_precio, dfa_precio_itbis, dfa_subtotal, dfa_impuesto,"
                   " dfa_neto) values (%1,'%2','%3','%4',%5,%6,'A1','01',1,%7,%7,%8,%9,%8,%10,%9);\n")
                   .arg(codigo * 10 + item)
                   .arg(QLatin1String(cia), QLatin1String(loc), QLatin1String(tdo))
                   .arg(codigo)
                   .arg(item)
                   .arg(l / 2)
                   .arg(l)
                   .arg(l * 1.18)
                   .arg(l * 0.18);
    }
    return sql;
}

// A return of one line, referring to an invoice of type tdoRef.
inline QString devolucion(const char *cia, const char *loc, int codigo, const char *fecha, const char *tdoRef,
                          int facRef, double monto, const char *estado = "A")
{
    return QStringLiteral("insert into devoluciones_ventas (cia_codigo, loc_codigo, tdo_codigo, dev_codigo, dev_fecha,"
                          " clt_codigo, ven_codigo, tdo_codigo_referencia, fac_codigo_referencia, dev_estado,"
                          " dev_subtotal, dev_itbis, dev_neto, dev_costo) values ('%1','%2','DV',%3,"
                          "julianday('%4'),'C1','V1','%5',%6,'%7',%8,%9,%10,%11);\n"
                          "insert into devoluciones_ventas_detalle (id_detalle, cia_codigo, loc_codigo, tdo_codigo,"
                          " dev_codigo, dde_item, art_codigo, alm_codigo, dde_cantidad, dde_costo_unitario,"
                          " costo_unitario_tienda, dde_precio, dde_precio_itbis, dde_subtotal, dde_impuesto, dde_neto)"
                          " values (%12,'%1','%2','DV',%3,1,'A1','01',1,%13,%13,%8,%10,%8,%9,%10);\n")
        .arg(QLatin1String(cia), QLatin1String(loc))
        .arg(codigo)
        .arg(QLatin1String(fecha), QLatin1String(tdoRef))
        .arg(facRef)
        .arg(QLatin1String(estado))
        .arg(monto)
        .arg(monto * 0.18)
        .arg(monto * 1.18)
        .arg(monto / 2)
        .arg(500 + codigo)
        .arg(monto / 2);
}

inline QString desglose(const char *loc, const char *tdo, int codigo, int cuotas, double anticipo, double inicial,
                        double montoCuotas)
{
    return QStringLiteral("insert into facturas_desglose (cia_codigo, loc_codigo, tdo_codigo, fac_codigo, fac_cuotas,"
                          " fac_anticipo, fac_inicial, fac_monto_cuotas) values ('01','%1','%2',%3,%4,%5,%6,%7);\n")
        .arg(QLatin1String(loc), QLatin1String(tdo))
        .arg(codigo)
        .arg(cuotas)
        .arg(anticipo)
        .arg(inicial)
        .arg(montoCuotas);
}

struct LookupChainTest {
    static bool chosen(const rbi::ui::LookupComboBox *list)
    {
        return rbi::report::LookupChain::isChosen(list->keyValue());
    }
};

// Whether a cell of the sheet contains text.
inline bool containsText(const aging_sheet::Sheet &sheet, const QString &text)
{
    for (const auto &row : sheet.rows)
        for (const QVariant &cell : row)
            if (cell.toString().contains(text))
                return true;
    return false;
}

// The setting of one window's tests.
template<typename Window> struct Run {
    explicit Run(const QString &filas)
        : suite(QString::fromLatin1(kMaestros) + filas)
    {
        rbi::session().CompaniaActual = QStringLiteral("01");
        rbi::session().UsuarioActual = QStringLiteral("ADMIN");
        rbi::session().LocalidadActual = QStringLiteral("01");
        rbi::session().VerificarAcceso = false;
        QDir().mkpath(rbi::paths::documentsFolder());
        rbi::output::setBatchMode(true, [this](const QString &line) { written << line; });
        window = std::make_unique<Window>();
    }
    ~Run()
    {
        window.reset();
        rbi::output::setBatchMode(false);
    }

    template<typename T = QWidget> T *field(const QString &name) const
    {
        T *w = window->template findChild<T *>(name);
        if (!w)
            qFatal("no field %s", qPrintable(name));
        return w;
    }
    // Types into a field and leaves it (its exit handler runs).
    void type(const QString &name, const QString &text)
    {
        QWidget *w = field(name);
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->setText(text);
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
            memo->setPlainText(text);
        rbi::ui::runOnExit(w);
    }
    void choose(const QString &radio, int index) { field<rbi::ui::RadioGroup>(radio)->setItemIndex(index); }
    // Chooses the item of a lookup list with this key, as the user does.
    void pick(const QString &list, const QString &key)
    {
        auto *combo = field<rbi::ui::LookupComboBox>(list);
        for (int i = 0; i < combo->count(); ++i) {
            combo->setCurrentIndex(i);
            emit combo->activated(i);
            if (combo->keyValue().toString() == key)
                return;
        }
        qFatal("no key %s in %s", qPrintable(key), qPrintable(list));
    }
    // Presses the button; returns the files written.
    QStringList click(const QString &button)
    {
        written.clear();
        suite.mensajes.clear();
        sql.clear();
        field<QPushButton>(button)->click();
        QStringList files;
        for (const QString &line : written)
            files << line.mid(QStringLiteral("archivo: ").size());
        return files;
    }
    // The statements sent over a table or view, in order.
    QList<rbi::data::LoggedStatement> over(const QString &view) const
    {
        QList<rbi::data::LoggedStatement> out;
        for (const auto &s : sql.withAction(QStringLiteral("open")))
            if (s.sql.contains(view))
                out << s;
        return out;
    }
    // Runs a logged statement again and returns the values of columns,
    // one text per row ("|"-joined).
    QStringList rows(const rbi::data::LoggedStatement &statement, const QStringList &columns) const
    {
        rbi::data::DataSet q(QStringLiteral("qryPrueba"), &rbi::dm().vizEziraruvav);
        q.setSql(statement.sql.split(QLatin1Char('\n')));
        for (const auto &[name, value] : statement.params)
            q.setParam(name, value);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) {
            QStringList cells;
            for (const QString &c : columns) {
                const QVariant v = q.value(c);
                cells << (v.isNull() ? QStringLiteral("null") : v.toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    rbi::test::SuitePrueba suite;
    rbi::test::SqlCapture sql;
    QStringList written;
    std::unique_ptr<Window> window;
};

} // namespace sales_fixture
