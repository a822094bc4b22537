#include "reports/budgets/upresupuestoventas.h"

#include "app/datamodulo.h"
#include "common/messages.h"
#include "common/ui/datagrid.h"
#include "common/ui/fieldhooks.h"
#include "common/ui/formatdelegate.h"
#include "common/ui/numberdelegate.h"
#include "common/ui/lookupcombo.h"
#include "common/ui/navigator.h"
#include "data/dataset.h"
#include "data/sqlsplice.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace rbi {

namespace {

const QStringList kMeses = {
    QStringLiteral("Enero"),   QStringLiteral("Febrero"), QStringLiteral("Marzo"),      QStringLiteral("Abril"),
    QStringLiteral("Mayo"),    QStringLiteral("Junio"),   QStringLiteral("Julio"),      QStringLiteral("Agosto"),
    QStringLiteral("Septiembre"), QStringLiteral("Octubre"), QStringLiteral("Noviembre"), QStringLiteral("Diciembre")};

const QString kTablaLocalidad = QStringLiteral("presupuesto_venta_division_localidad");
const QStringList kClaveLocalidad = {QStringLiteral("cia_codigo"), QStringLiteral("div_codigo"),
                                     QStringLiteral("loc_codigo"), QStringLiteral("ano"), QStringLiteral("mes")};

// The company, year and month of one prepared month. The year is kept both
// as typed (it is spliced into the totals' statements) and as a number.
struct MesPresupuesto {
    QString compania;
    QString anoTexto;
    int ano = 0;
    int mes = 0;
    bool valido() const { return mes > 0; }
};

} // namespace

struct TFPresupuestoVentas::Private {
    QComboBox *cbbMes = nullptr;
    QLineEdit *editano = nullptr;
    ui::LookupComboBox *dblcompania = nullptr;
    ui::DataGrid *dbg1 = nullptr;

    data::DataSet *qrycompanias = nullptr;
    data::DataSet *qryDivisiones = nullptr;
    data::DataSet *qrylocalidades = nullptr;
    data::DataSet *qryLocalidadesCompania = nullptr;
    data::DataSet *qrypresupuesto_venta = nullptr;
    data::DataSet *qrypresupuesto_division = nullptr;
    data::DataSet *qrypresupuesto_localidad = nullptr;
    data::DataSet *qrypresupuesto_localidad_compania = nullptr;

    // The month being prepared (while preparing) and the month the grid shows.
    MesPresupuesto preparando;
    MesPresupuesto cargado;
    // The keys of the row being deleted, whose division's totals follow it.
    QString ciaBorrada;
    QString divBorrada;

    data::Connection &conexion() { return dm().vizEziraruvav; }
    void iniciarTransaccion()
    {
        if (!conexion().inTransaction())
            conexion().beginTrans();
    }
    void confirmarTransaccion()
    {
        if (conexion().inTransaction())
            conexion().commitTrans();
    }
    void revertirTransaccion()
    {
        if (conexion().inTransaction())
            conexion().rollbackTrans();
    }

    data::DataSet *consulta(QObject *owner, const QString &name, const QStringList &sql)
    {
        auto *ds = new data::DataSet(name, &conexion(), owner);
        ds->setSql(sql);
        return ds;
    }

    void abrir(data::DataSet *ds, const MesPresupuesto &m, const QString &cia, const QString &div = {})
    {
        ds->close();
        ds->setParam(QStringLiteral("cia_codigo"), cia);
        if (!div.isNull())
            ds->setParam(QStringLiteral("div_codigo"), div);
        ds->setParam(QStringLiteral("ano"), m.ano);
        ds->setParam(QStringLiteral("mes"), m.mes);
        ds->open();
    }

    void completarLocalidades(data::DataSet &division);
    // The statements that rewrite the totals from the stored location rows of
    // the month the grid shows. A null division sums the whole company.
    QStringList sumaLocalidades(const QString &columna, const QString &div) const;
    void actualizarCompania(const QString &cia);
    void actualizarDivision(const QString &cia, const QString &div);
    // Company, then division totals, then the commit of the open transaction.
    void actualizarTotales(const QString &cia, const QString &div);
};

TFPresupuestoVentas::TFPresupuestoVentas(QWidget *parent)
    : ui::ChildWindow(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("FPresupuestoVentas"));
    setWindowTitle(QStringLiteral("Presupuesto de Ventas"));

    // --- data sets --------------------------------------------------------
    d->qrycompanias = d->consulta(this, QStringLiteral("qrycompanias"),
        {QStringLiteral("select *"), QStringLiteral("from companias"), QStringLiteral("order by cia_codigo")});
    d->qryDivisiones = d->consulta(this, QStringLiteral("qryDivisiones"),
        {QStringLiteral("select *"), QStringLiteral("from divisiones"), QStringLiteral("where cia_codigo = :cia_codigo"),
         QStringLiteral("order by div_codigo")});
    d->qrylocalidades = d->consulta(this, QStringLiteral("qrylocalidades"),
        {QStringLiteral("select *"), QStringLiteral("from localidades"), QStringLiteral("where cia_codigo = :cia_codigo"),
         QStringLiteral("and div_codigo =:div_codigo"), QStringLiteral("order by loc_codigo")});
    d->qryLocalidadesCompania = d->consulta(this, QStringLiteral("qryLocalidadesCompania"),
        {QStringLiteral("select *"), QStringLiteral("from localidades"), QStringLiteral("where cia_codigo = :cia_codigo"),
         QStringLiteral("order by loc_codigo")});
    d->qrypresupuesto_venta = d->consulta(this, QStringLiteral("qrypresupuesto_venta"),
        {QStringLiteral("select *"), QStringLiteral("from presupuesto_venta"), QStringLiteral("where cia_codigo = :cia_codigo"),
         QStringLiteral("and ano = :ano"), QStringLiteral("and mes = :mes"), QStringLiteral("order by cia_codigo")});
    d->qrypresupuesto_venta->setUpdateTable(QStringLiteral("presupuesto_venta"),
        {QStringLiteral("cia_codigo"), QStringLiteral("ano"), QStringLiteral("mes")});
    d->qrypresupuesto_division = d->consulta(this, QStringLiteral("qrypresupuesto_division"),
        {QStringLiteral("select *"), QStringLiteral("from presupuesto_venta_division"),
         QStringLiteral("where cia_codigo = :cia_codigo"), QStringLiteral("and div_codigo = :div_codigo"),
         QStringLiteral("and ano = :ano"), QStringLiteral("and mes = :mes"), QStringLiteral("order by div_codigo")});
    d->qrypresupuesto_division->setUpdateTable(QStringLiteral("presupuesto_venta_division"),
        {QStringLiteral("cia_codigo"), QStringLiteral("div_codigo"), QStringLiteral("ano"), QStringLiteral("mes")});
    d->qrypresupuesto_localidad = d->consulta(this, QStringLiteral("qrypresupuesto_localidad"),
        {QStringLiteral("select *"), QStringLiteral("from presupuesto_venta_division_localidad"),
         QStringLiteral("where cia_codigo =:cia_codigo"), QStringLiteral("and div_codigo =:div_codigo"),
         QStringLiteral("and ano =:ano"), QStringLiteral("and mes =:mes"), QStringLiteral("order by loc_codigo")});
    d->qrypresupuesto_localidad->setUpdateTable(kTablaLocalidad, kClaveLocalidad);
    d->qrypresupuesto_localidad_compania = d->consulta(this, QStringLiteral("qrypresupuesto_localidad_compania"),
        {QStringLiteral("select *"), QStringLiteral("from presupuesto_venta_division_localidad"),
         QStringLiteral("where cia_codigo =:cia_codigo"), QStringLiteral("and ano =:ano"), QStringLiteral("and mes =:mes"),
         QStringLiteral("order by div_codigo,loc_codigo")});
    d->qrypresupuesto_localidad_compania->setUpdateTable(kTablaLocalidad, kClaveLocalidad);
    d->qrypresupuesto_localidad_compania->addLookupField(QStringLiteral("loc_descripcion"), QStringLiteral("LOC_CODIGO"),
        d->qryLocalidadesCompania, QStringLiteral("LOC_CODIGO"), QStringLiteral("LOC_DESCRIPCION"));

    // Every save of a location row keeps its total equal to credit + cash.
    auto fijarTotal = [](data::DataSet &ds) {
        ds.setValue(QStringLiteral("total_presupuesto_localidad"),
                    ds.fieldByName(QStringLiteral("monto_credito_localidad")).asFloat()
                        + ds.fieldByName(QStringLiteral("monto_contado_localidad")).asFloat());
    };
    d->qrypresupuesto_localidad->addBeforePost(fijarTotal);
    d->qrypresupuesto_localidad_compania->addBeforePost(fijarTotal);

    // A new location row of the preparation: the current location of the
    // division, zero amounts, state "A".
    d->qrypresupuesto_localidad->addOnNewRecord([this](data::DataSet &ds) {
        const MesPresupuesto &m = d->preparando;
        ds.setValue(QStringLiteral("cia_codigo"), m.compania);
        ds.setValue(QStringLiteral("div_codigo"), d->qrylocalidades->value(QStringLiteral("div_codigo")));
        ds.setValue(QStringLiteral("loc_codigo"), d->qrylocalidades->value(QStringLiteral("loc_codigo")));
        ds.setValue(QStringLiteral("ano"), m.ano);
        ds.setValue(QStringLiteral("mes"), m.mes);
        ds.setValue(QStringLiteral("monto_credito_localidad"), 0.0);
        ds.setValue(QStringLiteral("monto_contado_localidad"), 0.0);
        ds.setValue(QStringLiteral("total_presupuesto_localidad"), 0.0);
        ds.setValue(QStringLiteral("estado_localidad"), QStringLiteral("A"));
    });
    d->qrypresupuesto_division->addAfterPost([this](data::DataSet &ds) { d->completarLocalidades(ds); });

    // Grid edits: the row and both totals are committed together.
    auto *grid = d->qrypresupuesto_localidad_compania;
    grid->addBeforeEdit([this](data::DataSet &) { d->iniciarTransaccion(); });
    grid->addOnNewRecord([](data::DataSet &ds) {
        ds.cancel();
        showMessage(QStringLiteral("Las localidades se agregan al preparar el mes; no se pueden insertar en esta pantalla."));
        throw Abort();
    });
    grid->addAfterPost([this](data::DataSet &ds) {
        d->actualizarTotales(ds.fieldByName(QStringLiteral("cia_codigo")).asString(),
                             ds.fieldByName(QStringLiteral("div_codigo")).asString());
    });
    grid->addBeforeDelete([this](data::DataSet &ds) {
        d->iniciarTransaccion();
        d->ciaBorrada = ds.fieldByName(QStringLiteral("cia_codigo")).asString();
        d->divBorrada = ds.fieldByName(QStringLiteral("div_codigo")).asString();
    });
    // The deleted row's own division gets its totals rewritten, not the
    // division of whichever row follows it.
    grid->addAfterDelete([this](data::DataSet &) { d->actualizarTotales(d->ciaBorrada, d->divBorrada); });
    grid->addAfterCancel([this](data::DataSet &) { d->revertirTransaccion(); });

    // --- fields ---------------------------------------------------------------
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnl1"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(0xC8, 0xDC, 0xF0));
    panel->setPalette(pal);
    auto *campos = new QGridLayout(panel);

    d->cbbMes = new QComboBox(panel);
    d->cbbMes->setObjectName(QStringLiteral("cbbMes"));
    d->cbbMes->addItems(kMeses);
    d->cbbMes->setCurrentIndex(-1);
    d->editano = new QLineEdit(panel);
    d->editano->setObjectName(QStringLiteral("editano"));
    d->editano->setMaxLength(4);
    d->dblcompania = new ui::LookupComboBox(panel);
    d->dblcompania->setObjectName(QStringLiteral("dblcompania"));
    d->dblcompania->setMinimumWidth(260);

    campos->addWidget(new QLabel(QStringLiteral("Mes"), panel), 0, 0);
    campos->addWidget(d->cbbMes, 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("Año"), panel), 0, 2);
    campos->addWidget(d->editano, 0, 3);
    campos->addWidget(new QLabel(QStringLiteral("Compañía"), panel), 0, 4);
    campos->addWidget(d->dblcompania, 0, 5);
    campos->setColumnStretch(6, 1);

    d->dbg1 = new ui::DataGrid(this);
    d->dbg1->setObjectName(QStringLiteral("dbg1"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    layout->addWidget(d->dbg1, 1);
    setTabOrder(d->cbbMes, d->editano);
    setTabOrder(d->editano, d->dblcompania);

    ui::setOnExit(d->dblcompania, [this] { dblcompaniaExit(); });
    ui::setOnExit(d->editano, [this] { editanoExit(); });
    ui::setOnExit(d->cbbMes, [this] { cbbMesExit(); });

    FormCreate();

    d->dblcompania->setLookup(d->qrycompanias, QStringLiteral("CIA_CODIGO"), QStringLiteral("CIA_DESCRIPCION"));
    d->dblcompania->setKeyValue(QVariant());
    d->dbg1->setDataSet(grid, {{QStringLiteral("LOC_CODIGO"), QStringLiteral("Código"), true},
                               {QStringLiteral("loc_descripcion"), QStringLiteral("Nombre de la Localidad"), true},
                               {QStringLiteral("MONTO_CONTADO_LOCALIDAD"), QStringLiteral("Ventas Contado"), false},
                               {QStringLiteral("MONTO_CREDITO_LOCALIDAD"), QStringLiteral("Ventas Créditos"), false},
                               {QStringLiteral("TOTAL_PRESUPUESTO_LOCALIDAD"), QStringLiteral("Total Presupuesto"), true}});
    d->dbg1->setItemDelegateForColumn(0, new ui::FormatDelegate(QString(), true, d->dbg1));
    d->dbg1->setItemDelegateForColumn(1, new ui::FormatDelegate(QString(), true, d->dbg1));
    // Amounts are typed as numbers: a text that is not one is refused.
    for (int c : {2, 3})
        d->dbg1->setItemDelegateForColumn(c, new ui::NumberDelegate(QStringLiteral("#,0.00"), [](const QString &texto, const QModelIndex &) {
            return QVariant(ui::montoTecleado(texto));
        }, d->dbg1));
    d->dbg1->setItemDelegateForColumn(4, new ui::FormatDelegate(QStringLiteral("#,0.00"), true, d->dbg1));
    d->dbg1->setColumnWidth(0, 70);
    d->dbg1->setColumnWidth(1, 260);
    for (int c = 2; c <= 4; ++c)
        d->dbg1->setColumnWidth(c, 135);
    resize(760, 420);
}

TFPresupuestoVentas::~TFPresupuestoVentas()
{
    d->dbg1->setDataSet(nullptr);
    if (navegador()->dataSet() == d->qrypresupuesto_localidad_compania)
        navegador()->setDataSet(nullptr);
}

QComboBox *TFPresupuestoVentas::cbbMes() const { return d->cbbMes; }
QLineEdit *TFPresupuestoVentas::editano() const { return d->editano; }
ui::LookupComboBox *TFPresupuestoVentas::dblcompania() const { return d->dblcompania; }
ui::DataGrid *TFPresupuestoVentas::dbg1() const { return d->dbg1; }
data::DataSet *TFPresupuestoVentas::qrycompanias() const { return d->qrycompanias; }
data::DataSet *TFPresupuestoVentas::qrypresupuesto_localidad_compania() const { return d->qrypresupuesto_localidad_compania; }

void TFPresupuestoVentas::FormCreate()
{
    d->editano->setText(QDate::currentDate().toString(QStringLiteral("yyyy")));
    d->qrycompanias->close();
    d->qrycompanias->open();
    d->qryDivisiones->close();
}

void TFPresupuestoVentas::editanoExit()
{
    d->qrypresupuesto_localidad->close();
}

void TFPresupuestoVentas::cbbMesExit()
{
    d->qrypresupuesto_localidad->close();
}

void TFPresupuestoVentas::dblcompaniaExit()
{
    d->qrypresupuesto_localidad->close();

    // The keys of the month; nothing is written without all three.
    MesPresupuesto m;
    const QVariant compania = d->dblcompania->keyValue();
    if (compania.isNull() || compania.toString().trimmed().isEmpty()) {
        showMessage(QStringLiteral("Debe seleccionar una compañía."));
        return;
    }
    if (d->cbbMes->currentIndex() < 0) {
        showMessage(QStringLiteral("Debe seleccionar un mes."));
        return;
    }
    try {
        m.anoTexto = sql::year(d->editano->text());
        // A budget's year is one of the calendar a company can plan in.
        if (m.anoTexto.toInt() < 1900 || m.anoTexto.toInt() > 2999)
            throw Error(QStringLiteral("El año debe estar entre 1900 y 2999."));
    } catch (const Error &e) {
        showMessage(e.message());
        return;
    }
    m.compania = compania.toString();
    m.ano = m.anoTexto.toInt();
    m.mes = d->cbbMes->currentIndex() + 1;
    d->preparando = m;

    try {
        d->iniciarTransaccion();

        // The company row of the month.
        d->abrir(d->qrypresupuesto_venta, m, m.compania);
        if (d->qrypresupuesto_venta->isEmpty()) {
            auto *ds = d->qrypresupuesto_venta;
            ds->append();
            ds->setValue(QStringLiteral("cia_codigo"), m.compania);
            ds->setValue(QStringLiteral("ano"), m.ano);
            ds->setValue(QStringLiteral("mes"), m.mes);
            ds->setValue(QStringLiteral("comentario"), QString());
            ds->setValue(QStringLiteral("monto_credito"), 0.0);
            ds->setValue(QStringLiteral("monto_contado"), 0.0);
            ds->setValue(QStringLiteral("total_presupuesto"), 0.0);
            ds->setValue(QStringLiteral("estado"), QStringLiteral("A"));
            ds->post();
        }

        // One row per division; saving it completes its locations.
        d->qryDivisiones->close();
        d->qryDivisiones->setParam(QStringLiteral("cia_codigo"), m.compania);
        d->qryDivisiones->open();
        for (d->qryDivisiones->first(); !d->qryDivisiones->eof(); d->qryDivisiones->next()) {
            auto *ds = d->qrypresupuesto_division;
            d->abrir(ds, m, d->qryDivisiones->fieldByName(QStringLiteral("cia_codigo")).asString(),
                     d->qryDivisiones->fieldByName(QStringLiteral("div_codigo")).asString());
            if (!ds->isEmpty()) {
                ds->edit();
            } else {
                ds->append();
                ds->setValue(QStringLiteral("cia_codigo"), d->qryDivisiones->value(QStringLiteral("cia_codigo")));
                ds->setValue(QStringLiteral("div_codigo"), d->qryDivisiones->value(QStringLiteral("div_codigo")));
                ds->setValue(QStringLiteral("ano"), m.ano);
                ds->setValue(QStringLiteral("mes"), m.mes);
                ds->setValue(QStringLiteral("monto_credito_division"), 0.0);
                ds->setValue(QStringLiteral("monto_contado_division"), 0.0);
                ds->setValue(QStringLiteral("total_presupuesto_division"), 0.0);
                ds->setValue(QStringLiteral("estado_division"), QStringLiteral("A"));
            }
            ds->post();
        }

        d->confirmarTransaccion();

        d->qryLocalidadesCompania->close();
        d->qryLocalidadesCompania->setParam(QStringLiteral("cia_codigo"), m.compania);
        d->qryLocalidadesCompania->open();
        d->abrir(d->qrypresupuesto_localidad_compania, m, m.compania);
        d->cargado = m;
    } catch (const Abort &) {
        d->revertirTransaccion();
    } catch (const std::exception &e) {
        d->revertirTransaccion();
        const auto *error = dynamic_cast<const Error *>(&e);
        showMessage(QStringLiteral("Proceso cancelado debito al siguiente mensaje: ")
                    + (error ? error->message() : QString::fromLocal8Bit(e.what())));
    }
}

void TFPresupuestoVentas::Private::completarLocalidades(data::DataSet &division)
{
    const MesPresupuesto &m = preparando;
    try {
        qrylocalidades->close();
        qrylocalidades->setParam(QStringLiteral("cia_codigo"), m.compania);
        qrylocalidades->setParam(QStringLiteral("div_codigo"), division.fieldByName(QStringLiteral("div_codigo")).asString());
        qrylocalidades->open();
        if (qrylocalidades->isEmpty()) {
            qrypresupuesto_localidad->close();
            return;
        }
        abrir(qrypresupuesto_localidad, m, qrylocalidades->fieldByName(QStringLiteral("cia_codigo")).asString(),
              qrylocalidades->fieldByName(QStringLiteral("div_codigo")).asString());
        for (qrylocalidades->first(); !qrylocalidades->eof(); qrylocalidades->next()) {
            // Location codes are matched whole.
            const QString codigo = qrylocalidades->fieldByName(QStringLiteral("loc_codigo")).asString();
            if (!qrypresupuesto_localidad->locate(QStringLiteral("loc_codigo"), codigo)) {
                qrypresupuesto_localidad->append();
                qrypresupuesto_localidad->post();
            }
        }
    } catch (const std::exception &e) {
        if (qrypresupuesto_localidad->state() != data::DataSet::State::Browse
            && qrypresupuesto_localidad->isActive())
            qrypresupuesto_localidad->cancel();
        revertirTransaccion();
        const auto *error = dynamic_cast<const Error *>(&e);
        showMessage(QStringLiteral("Proceso cancelado debido al siguiente mensaje: ")
                    + (error ? error->message() : QString::fromLocal8Bit(e.what())));
    }
}

QStringList TFPresupuestoVentas::Private::sumaLocalidades(const QString &columna, const QString &div) const
{
    QStringList lines{QStringLiteral("select isnull(sum(%1),0)").arg(columna),
                      QStringLiteral("from presupuesto_venta_division_localidad"),
                      QStringLiteral("where cia_codigo = ") + sql::quoted(cargado.compania)};
    if (!div.isNull())
        lines << QStringLiteral("and div_codigo = ") + sql::quoted(div);
    lines << QStringLiteral("and ano = ") + cargado.anoTexto << QStringLiteral("and mes = ") + QString::number(cargado.mes);
    return lines;
}

void TFPresupuestoVentas::Private::actualizarCompania(const QString &cia)
{
    const QString Y = cargado.anoTexto;
    const QString M = QString::number(cargado.mes);
    QStringList lines{QStringLiteral("update presupuesto_venta"), QStringLiteral("set monto_credito = (")};
    lines << sumaLocalidades(QStringLiteral("monto_credito_localidad"), QString()) << QStringLiteral("),")
          << QStringLiteral("monto_contado = (") << sumaLocalidades(QStringLiteral("monto_contado_localidad"), QString())
          << QStringLiteral("),") << QStringLiteral("total_presupuesto = (")
          << sumaLocalidades(QStringLiteral("total_presupuesto_localidad"), QString()) << QStringLiteral(")")
          << QStringLiteral("where cia_codigo = ") + sql::quoted(cia) << QStringLiteral("and ano = ") + Y
          << QStringLiteral("and mes = ") + M;
    data::DataSet &q = dm().AdoqryUtility;
    q.close();
    q.setSql(lines);
    q.execSql();
}

void TFPresupuestoVentas::Private::actualizarDivision(const QString &cia, const QString &div)
{
    const QString D = sql::quoted(div);
    const QString Y = cargado.anoTexto;
    const QString M = QString::number(cargado.mes);
    QStringList lines{QStringLiteral("update presupuesto_venta_division"), QStringLiteral("set monto_credito_division = (")};
    lines << sumaLocalidades(QStringLiteral("monto_credito_localidad"), div) << QStringLiteral("),")
          << QStringLiteral("monto_contado_division = (") << sumaLocalidades(QStringLiteral("monto_contado_localidad"), div)
          << QStringLiteral("),") << QStringLiteral("total_presupuesto_division = (")
          << sumaLocalidades(QStringLiteral("total_presupuesto_localidad"), div) << QStringLiteral(")")
          << QStringLiteral("where cia_codigo = ") + sql::quoted(cia) << QStringLiteral("and div_codigo = ") + D
          << QStringLiteral("and ano = ") + Y << QStringLiteral("and mes = ") + M;
    data::DataSet &q = dm().AdoqryUtility;
    q.close();
    q.setSql(lines);
    q.execSql();
}

void TFPresupuestoVentas::Private::actualizarTotales(const QString &cia, const QString &div)
{
    if (!cargado.valido())
        return;
    // The row and both totals are one save: a failure undoes all of it.
    try {
        actualizarCompania(cia);
        actualizarDivision(cia, div);
        confirmarTransaccion();
    } catch (const std::exception &e) {
        revertirTransaccion();
        const auto *error = dynamic_cast<const Error *>(&e);
        throw Error(QStringLiteral("No se guardó el cambio: se deshizo completo porque no se pudieron "
                                   "actualizar los totales. ")
                    + (error ? error->message() : QString::fromLocal8Bit(e.what())));
    }
}

void TFPresupuestoVentas::UpdatePresupuestoCompania()
{
    if (d->cargado.valido())
        d->actualizarCompania(d->qrypresupuesto_localidad_compania->value(QStringLiteral("cia_codigo")).toString());
}

void TFPresupuestoVentas::UpdatePresupuestoDivision()
{
    const auto *grid = d->qrypresupuesto_localidad_compania;
    if (d->cargado.valido())
        d->actualizarDivision(grid->value(QStringLiteral("cia_codigo")).toString(),
                              grid->value(QStringLiteral("div_codigo")).toString());
}

void TFPresupuestoVentas::onActivate()
{
    navegador()->setDataSet(d->qrypresupuesto_localidad_compania);
}

void TFPresupuestoVentas::onClose()
{
    navegador()->setDataSet(nullptr);
}

} // namespace rbi
