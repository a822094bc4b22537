/*
 * Lets the user pick a company and a location by moving the data module's shared queries through
 * two read-only grids, one per tab. The constructor runs FormCreate first so that qry_companias
 * holds the user's companies before the grids bind to it. Giving focus to the locations grid sets
 * `localidadElegida`. From then on, OK runs the access check in DBGrid2Exit before accepting.
 * Enter in either grid goes through the same OK path via the event filter, so a refused location
 * raises rbi::Error before `done` is reached.
 */
#include "app/useleccionarcompania.h"

#include "common/datamodulo.h"
#include "common/session.h"
#include "common/sessionsql.h"
#include "common/ui/datagrid.h"
#include "common/ui/fieldhooks.h"
#include "data/messages.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace rbi {

// Holds plain pointers for the accessors; the widgets are owned by their Qt parents, the tab
// widget and the dialog.
struct TFSeleccionarCompania::Private {
    QTabWidget *PageControl1 = nullptr;
    ui::DataGrid *DBGrid1 = nullptr;
    ui::DataGrid *DBGrid2 = nullptr;
    QPushButton *btnAceptar = nullptr;
    QPushButton *btnCancelar = nullptr;
    // The locations grid was used: OK checks the location's access too.
    bool localidadElegida = false;
};

namespace {

// Binds the grid to `consulta` itself rather than to a copy, so the highlighted row is the query's
// current row. Single-row selection keeps exactly one company or location chosen.
ui::DataGrid *nuevaGrilla(const QString &nombre, data::DataSet *consulta, const QString &codigo,
                          const QString &descripcion, QWidget *parent)
{
    auto *grid = new ui::DataGrid(parent);
    grid->setObjectName(nombre);
    grid->setReadOnly(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setDataSet(consulta,
                     {{codigo, QStringLiteral("Código"), true}, {descripcion, QStringLiteral("Descripción"), true}});
    grid->setColumnWidth(0, 70);
    grid->setColumnWidth(1, 280);
    return grid;
}

} // namespace

TFSeleccionarCompania::TFSeleccionarCompania(QWidget *parent)
    : QDialog(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("FSeleccionarCompania"));
    setWindowTitle(QStringLiteral("Seleccion Compania/Localidad"));

    // The queries must hold the user's companies before the grids show them.
    FormCreate();

    d->PageControl1 = new QTabWidget(this);
    d->PageControl1->setObjectName(QStringLiteral("PageControl1"));
    d->DBGrid1 = nuevaGrilla(QStringLiteral("DBGrid1"), &dm().qry_companias, QStringLiteral("CIA_CODIGO"),
                             QStringLiteral("CIA_DESCRIPCION"), d->PageControl1);
    d->DBGrid2 = nuevaGrilla(QStringLiteral("DBGrid2"), &dm().qryLocalidades, QStringLiteral("LOC_CODIGO"),
                             QStringLiteral("LOC_DESCRIPCION"), d->PageControl1);
    d->PageControl1->addTab(d->DBGrid1, QStringLiteral("Compania"));
    d->PageControl1->addTab(d->DBGrid2, QStringLiteral("Localidad"));

    d->btnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    d->btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    d->btnAceptar->setDefault(true);
    d->btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    d->btnCancelar->setObjectName(QStringLiteral("btnCancelar"));

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(d->btnAceptar);
    botones->addWidget(d->btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(d->PageControl1);
    layout->addLayout(botones);
    resize(420, 320);

    d->DBGrid2->installEventFilter(this);
    // The grids are lists to choose from: Enter chooses (never the main
    // window's Enter as Tab, which would walk on to the next company), and
    // the list of the tab shown takes the focus.
    for (ui::DataGrid *grid : {d->DBGrid1, d->DBGrid2}) {
        ui::setOwnsEnter(grid);
        grid->installEventFilter(this);
    }
    // Switching to the "Localidad" tab focuses DBGrid2, and that FocusIn is what marks the
    // location as used in eventFilter.
    connect(d->PageControl1, &QTabWidget::currentChanged, this, [this](int indice) {
        if (QWidget *pagina = d->PageControl1->widget(indice))
            pagina->setFocus();
    });
    // Runs the access check every time focus leaves the locations grid, not only on OK.
    ui::setOnExit(d->DBGrid2, [this] { DBGrid2Exit(); });
    // OK runs inside `guarded`, as Enter does in eventFilter, so a refusal from DBGrid2Exit is
    // handled the same way on both paths.
    connect(d->btnAceptar, &QPushButton::clicked, this, [this] { guarded([this] { btnAceptarClick(); }); });
    connect(d->btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

TFSeleccionarCompania::~TFSeleccionarCompania() = default;

QTabWidget *TFSeleccionarCompania::PageControl1() const
{
    return d->PageControl1;
}
ui::DataGrid *TFSeleccionarCompania::DBGrid1() const
{
    return d->DBGrid1;
}
ui::DataGrid *TFSeleccionarCompania::DBGrid2() const
{
    return d->DBGrid2;
}
QPushButton *TFSeleccionarCompania::btnAceptar() const
{
    return d->btnAceptar;
}
QPushButton *TFSeleccionarCompania::btnCancelar() const
{
    return d->btnCancelar;
}

// The locations query is reopened only when the user has no companies; otherwise qryLocalidades
// keeps whatever state it had. For example, a user with no company rows gets qryLocalidades opened
// with usr_codigo set to that user.
void TFSeleccionarCompania::FormCreate()
{
    const Session &s = session();
    data::DataSet &companias = dm().qry_companias;
    companias.close();
    companias.setSql(statements::userCompanies(s.UsuarioActual));
    companias.open();
    if (companias.isEmpty()) {
        data::DataSet &localidades = dm().qryLocalidades;
        localidades.close();
        localidades.setParam(QStringLiteral("usr_codigo"), s.UsuarioActual);
        localidades.open();
    }
}

// Checks the current company, user and location triple of the session, which the grids keep in
// step with the highlighted rows. An empty result means no access. Focus goes back to DBGrid2
// before the throw, so the user stays in the list to choose again.
void TFSeleccionarCompania::DBGrid2Exit()
{
    const Session &s = session();
    // A user code made only of blanks skips the check entirely.
    if (s.UsuarioActual.trimmed().isEmpty())
        return;
    data::DataSet &acceso = dm().qryUsuariosLocalidad;
    acceso.close();
    acceso.setParam(QStringLiteral("cia_codigo"), s.CompaniaActual);
    acceso.setParam(QStringLiteral("usr_codigo"), s.UsuarioActual);
    acceso.setParam(QStringLiteral("loc_codigo"), s.LocalidadActual);
    acceso.open();
    if (acceso.isEmpty()) {
        if (d->DBGrid2)
            d->DBGrid2->setFocus();
        throw Error(QStringLiteral("Usted no tiene acceso a esta Localidad. Por favor verifique."));
    }
}

void TFSeleccionarCompania::btnAceptarClick()
{
    // When DBGrid2Exit throws, `done` is never reached and the dialog stays open on the refused
    // location.
    if (d->localidadElegida)
        DBGrid2Exit();
    done(QDialog::Accepted);
}

void TFSeleccionarCompania::btnCancelarClick()
{
    done(QDialog::Rejected);
}

bool TFSeleccionarCompania::seleccionarCompania(const QString &codigo)
{
    return dm().qry_companias.locate(QStringLiteral("cia_codigo"), codigo);
}

// The flag is set only after a successful locate, so a code that is not listed leaves OK without
// the location check.
bool TFSeleccionarCompania::seleccionarLocalidad(const QString &codigo)
{
    if (!dm().qryLocalidades.locate(QStringLiteral("loc_codigo"), codigo))
        return false;
    d->localidadElegida = true;
    return true;
}

void TFSeleccionarCompania::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus is set after the base show so that the grid of the current tab receives the first
    // keys.
    if (QWidget *pagina = d->PageControl1->currentWidget())
        pagina->setFocus();
}

bool TFSeleccionarCompania::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == d->DBGrid1 || watched == d->DBGrid2) && event->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(event);
        // Masking out KeypadModifier lets keypad Enter count as a plain Enter. Return with Shift
        // or Ctrl is passed on to the grid instead.
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
            && (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            guarded([this] { btnAceptarClick(); });
            // Returning true consumes the key, so the grid never sees it.
            return true;
        }
    }
    // Nothing shown clears this flag, so once the locations grid has had focus, every later OK
    // checks the location.
    if (watched == d->DBGrid2 && event->type() == QEvent::FocusIn)
        d->localidadElegida = true;
    return QDialog::eventFilter(watched, event);
}

} // namespace rbi
