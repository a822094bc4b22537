#include "app/uperfilesusuarios.h"

#include "common/datamodulo.h"
#include "common/mayusculas.h"
#include "common/permisosmenu.h"
#include "common/profilessql.h"
#include "common/session.h"
#include "common/ui/boundfield.h"
#include "common/ui/checklistbox.h"
#include "common/ui/datagrid.h"
#include "common/ui/fieldhooks.h"
#include "common/ui/lookupdelegate.h"
#include "common/ui/navigator.h"
#include "common/ui/pendingedit.h"
#include "data/dataset.h"
#include "data/errortext.h"
#include "data/messages.h"
#include "data/sqlsplice.h"
#include "data/transactionguard.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

namespace rbi {

namespace {

using data::DataSet;

bool editando(const DataSet *ds)
{
    return ds->state() == DataSet::State::Edit || ds->state() == DataSet::State::Insert;
}

// The main window's menu bar: the menu whose entries the groups list.
QMenuBar *menuPrincipal()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *bar = w->findChild<QMenuBar *>(QStringLiteral("MainMenu1")))
            return bar;
        if (auto *main = qobject_cast<QMainWindow *>(w))
            return main->menuBar();
    }
    return nullptr;
}

} // namespace

// A group as this window read it: its row and the options it showed
// checked. A save that failed and was undone is put back in editing only
// when the group is still stored like this.
struct GrupoLeido {
    qlonglong id = -1;
    QVariantList fila;
    QStringList marcadas;
    bool operator==(const GrupoLeido &) const = default;
};

struct TFPerfilesUsuarios::Private {
    Private()
        : transaccion(dm().vizEziraruvav)
    { }

    QPointer<QMenuBar> menu;
    DataSet *qrygrupo_opciones = nullptr;
    DataSet *qrygrupo_opciones_detalle = nullptr;
    DataSet *Tbl_usuariogrp = nullptr;

    QTabWidget *PageControl1 = nullptr;
    ui::DataGrid *dbgGrupos = nullptr;
    QLineEdit *editCodigo = nullptr;
    QLineEdit *editDescripcion = nullptr;
    QLineEdit *editModulo = nullptr;
    ui::CheckListBox *CheckListBox1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QLineEdit *editGrupoMiembros = nullptr;
    ui::DataGrid *DBGrid1 = nullptr;
    QMetaObject::Connection seguimientoFoco;
    bool cargandoOpciones = false; // the list is being filled, not checked by the user
    bool grupoNuevo = false; // a new group is being inserted
    // The transaction of the group being saved: its row and its options are
    // stored together or not at all.
    data::TransactionGuard transaccion;
    // The group shown, as read (id -1: none).
    GrupoLeido leido;

    GrupoLeido grupoMostrado() const
    {
        GrupoLeido g;
        const DataSet &grupos = *qrygrupo_opciones;
        if (!grupos.isActive() || grupos.isEmpty())
            return g;
        g.id = grupos.value(QStringLiteral("id_grupo_opciones")).toLongLong();
        for (int c = 0; c < grupos.columnCount(); ++c)
            g.fila << grupos.value(c);
        g.marcadas = CheckListBox1->checkedCodes();
        return g;
    }
};

ui::WindowIdentity TFPerfilesUsuarios::windowIdentity()
{
    return ui::WindowIdentity(QStringLiteral("GruposdeUsuarios1"), QStringLiteral("TFPerfilesUsuarios"),
                              QStringLiteral("FPerfilesUsuarios"), QStringLiteral("Seguridad del Sistema"))
        .inMenu(QStringLiteral("Definicin1"), 10, QStringLiteral("Perfiles de Usuarios"), QStringLiteral("Ctrl+Alt+P"))
        .saves({QStringLiteral("grupo_opciones"), QStringLiteral("grupo_opciones_detalle"),
                QStringLiteral("GRUPO_OPCIONES_USUARIO")});
}

TFPerfilesUsuarios::TFPerfilesUsuarios(QWidget *parent, QMenuBar *menu)
    : ui::ChildWindow(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(windowIdentity().objectName);
    setWindowTitle(windowIdentity().caption);
    d->menu = menu ? menu : menuPrincipal();

    d->qrygrupo_opciones = new DataSet(QStringLiteral("qrygrupo_opciones"), &dm().vizEziraruvav, this);
    d->qrygrupo_opciones->setSql(statements::companyGroups());
    d->qrygrupo_opciones->setUpdateTable(QStringLiteral("grupo_opciones"), {QStringLiteral("id_grupo_opciones")});
    d->qrygrupo_opciones->addAfterScroll([this](DataSet &) { qrygrupo_opcionesAfterScroll(); });
    d->qrygrupo_opciones->addOnNewRecord([this](DataSet &) { qrygrupo_opcionesNewRecord(); });
    d->qrygrupo_opciones->addBeforePost([this](DataSet &grupos) {
        // The first group of a company turns the menu permissions on there:
        // whoever belongs to no group stops seeing the menu. Said before.
        if (grupos.state() == DataSet::State::Insert && grupos.recordCount() == 1 && !askYesNo(primerGrupoAviso()))
            throw Abort();
        // The group's row is written as it was read even when only its
        // options changed: a group another user changed or deleted since is
        // not saved over.
        if (grupos.state() == DataSet::State::Edit && !grupos.isModified())
            grupos.setValue(QStringLiteral("modulo"), grupos.value(QStringLiteral("modulo")));
        d->transaccion.begin();
    });
    d->qrygrupo_opciones->addOnPostError([this](DataSet &) { d->transaccion.rollback(); });
    d->qrygrupo_opciones->addAfterPost([this](DataSet &) { qrygrupo_opcionesAfterPost(); });
    // A cancelled new group gives the current group back without a scroll:
    // its options must be shown again, or saving it later would store the
    // new group's empty list over them.
    connect(d->qrygrupo_opciones, &DataSet::rowRemoved, this, [this] {
        if (!d->grupoNuevo)
            return;
        d->grupoNuevo = false;
        guarded([this] { qrygrupo_opcionesAfterScroll(); });
    });

    d->qrygrupo_opciones_detalle = new DataSet(QStringLiteral("qrygrupo_opciones_detalle"), &dm().vizEziraruvav, this);
    d->qrygrupo_opciones_detalle->setUpdateTable(QStringLiteral("grupo_opciones_detalle"),
                                                 {QStringLiteral("id_grupo_opciones"), QStringLiteral("id_opcion")});

    d->Tbl_usuariogrp = new DataSet(QStringLiteral("Tbl_usuariogrp"), &dm().vizEziraruvav, this);
    d->Tbl_usuariogrp->setTableName(QStringLiteral("GRUPO_OPCIONES_USUARIO"));
    d->Tbl_usuariogrp->setMaster(d->qrygrupo_opciones, QStringLiteral("id_grupo_opciones"),
                                 QStringLiteral("ID_GRUPO_OPCIONES"));
    // A member is a user: a row without one is refused in words, not by
    // the table's constraint.
    d->Tbl_usuariogrp->addBeforePost([](DataSet &miembro) {
        if (miembro.value(QStringLiteral("USUARIOID")).isNull())
            throw Error(QStringLiteral("Debe seleccionar el usuario del grupo."));
    });
    d->Tbl_usuariogrp->addLookupField(QStringLiteral("nombreusaurio"), QStringLiteral("USUARIOID"),
                                      &dm().qryusuarios_compania, QStringLiteral("usuarioid"),
                                      QStringLiteral("USR_NOMBRE"));

    construirPantalla();
}

TFPerfilesUsuarios::~TFPerfilesUsuarios()
{
    guarded([this] { d->transaccion.rollback(); });
    disconnect(d->seguimientoFoco);
    d->dbgGrupos->setDataSet(nullptr);
    d->DBGrid1->setDataSet(nullptr);
    const DataSet *enlazado = navegador()->dataSet();
    if (enlazado == d->qrygrupo_opciones || enlazado == d->Tbl_usuariogrp)
        navegador()->setDataSet(nullptr);
}

void TFPerfilesUsuarios::construirPantalla()
{
    d->PageControl1 = new QTabWidget(this);
    d->PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // First tab: the groups and the options of the current one.
    auto *grupos = new QWidget;
    d->dbgGrupos = new ui::DataGrid(grupos);
    d->dbgGrupos->setObjectName(QStringLiteral("dbgGrupos"));
    d->dbgGrupos->setReadOnly(true);
    d->dbgGrupos->setSelectionBehavior(QAbstractItemView::SelectRows);
    d->dbgGrupos->setDataSet(d->qrygrupo_opciones,
                             {{QStringLiteral("codigo"), QStringLiteral("Grupo"), true},
                              {QStringLiteral("descripcion"), QStringLiteral("Descripción"), true}});
    d->dbgGrupos->setMaximumHeight(130);
    d->dbgGrupos->horizontalHeader()->setStretchLastSection(true);

    d->editCodigo = new QLineEdit(grupos);
    d->editCodigo->setObjectName(QStringLiteral("editCodigo"));
    convertirAMayusculas(d->editCodigo);
    new ui::BoundField(d->editCodigo, d->qrygrupo_opciones, QStringLiteral("CODIGO"));
    d->editDescripcion = new QLineEdit(grupos);
    d->editDescripcion->setObjectName(QStringLiteral("editDescripcion"));
    new ui::BoundField(d->editDescripcion, d->qrygrupo_opciones, QStringLiteral("DESCRIPCION"));
    d->editModulo = new QLineEdit(grupos);
    d->editModulo->setObjectName(QStringLiteral("editModulo"));
    convertirAMayusculas(d->editModulo);
    new ui::BoundField(d->editModulo, d->qrygrupo_opciones, QStringLiteral("MODULO"));

    d->CheckListBox1 = new ui::CheckListBox(grupos);
    d->CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    d->Button1 = new QPushButton(QStringLiteral("Todo"), grupos);
    d->Button1->setObjectName(QStringLiteral("Button1"));
    d->Button2 = new QPushButton(QStringLiteral("Opciones"), grupos);
    d->Button2->setObjectName(QStringLiteral("Button2"));
    d->Button2->setVisible(false);

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Grupo"), d->editCodigo);
    campos->addRow(QStringLiteral("Descripción"), d->editDescripcion);
    campos->addRow(QStringLiteral("Modulo"), d->editModulo);
    auto *botones = new QHBoxLayout;
    botones->addWidget(d->Button1);
    botones->addWidget(d->Button2);
    botones->addStretch();
    auto *capa1 = new QVBoxLayout(grupos);
    capa1->addWidget(d->dbgGrupos);
    capa1->addLayout(campos);
    capa1->addWidget(d->CheckListBox1, 1);
    capa1->addLayout(botones);
    d->PageControl1->addTab(grupos, QStringLiteral("Grupos"));

    // Second tab: the members of the current group.
    auto *miembros = new QWidget;
    d->editGrupoMiembros = new QLineEdit(miembros);
    d->editGrupoMiembros->setObjectName(QStringLiteral("editGrupoMiembros"));
    d->editGrupoMiembros->setReadOnly(true);
    new ui::BoundField(d->editGrupoMiembros, d->qrygrupo_opciones, QStringLiteral("DESCRIPCION"));
    d->DBGrid1 = new ui::DataGrid(miembros);
    d->DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    ui::setSearchMarker(d->DBGrid1);
    d->DBGrid1->setDataSet(d->Tbl_usuariogrp, {{QStringLiteral("nombreusaurio"), QStringLiteral("Usuarios"), false}});
    // A member is chosen by name among the company's active users.
    d->DBGrid1->setItemDelegateForColumn(0,
                                         new ui::LookupDelegate(d->Tbl_usuariogrp, QStringLiteral("USUARIOID"),
                                                                &dm().qryusuarios_compania, QStringLiteral("usuarioid"),
                                                                QStringLiteral("usr_nombre"), d->DBGrid1));
    d->DBGrid1->horizontalHeader()->setStretchLastSection(true);
    auto *capa2 = new QVBoxLayout(miembros);
    auto *fila = new QFormLayout;
    fila->addRow(QStringLiteral("Descripción"), d->editGrupoMiembros);
    capa2->addLayout(fila);
    capa2->addWidget(d->DBGrid1, 1);
    d->PageControl1->addTab(miembros, QStringLiteral("Usuarios Asociados"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(d->PageControl1);

    // Checking an option changes the group: it goes into Edit state so that
    // the navigator can save it.
    connect(d->CheckListBox1, &ui::CheckListBox::checkedChanged, this, [this] {
        DataSet *grupos = d->qrygrupo_opciones;
        if (d->cargandoOpciones || !grupos->isActive() || grupos->isEmpty()
            || grupos->state() != DataSet::State::Browse)
            return;
        guarded([grupos] { grupos->edit(); });
    });
    connect(d->Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
    connect(d->Button2, &QPushButton::clicked, this, [this] { guarded([this] { Button2Click(); }); });
    connect(d->PageControl1, &QTabWidget::currentChanged, this, [this] { guarded([this] { PageControl1Change(); }); });
    // Entering the members grid (or its editor) binds the navigator to the
    // members; leaving it for another control of this window binds it back.
    d->seguimientoFoco = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *ahora) {
        auto dentro = [this](QWidget *w) { return w && (w == d->DBGrid1 || d->DBGrid1->isAncestorOf(w)); };
        if (dentro(ahora) && !dentro(antes))
            DBGrid1Enter();
        else if (dentro(antes) && !dentro(ahora) && ahora && isAncestorOf(ahora))
            DBGrid1Exit();
    });

    Button2Click();
}

QSize TFPerfilesUsuarios::sizeHint() const
{
    return {540, 620};
}

DataSet *TFPerfilesUsuarios::qrygrupo_opciones() const
{
    return d->qrygrupo_opciones;
}
DataSet *TFPerfilesUsuarios::Tbl_usuariogrp() const
{
    return d->Tbl_usuariogrp;
}
QTabWidget *TFPerfilesUsuarios::PageControl1() const
{
    return d->PageControl1;
}
ui::CheckListBox *TFPerfilesUsuarios::opciones() const
{
    return d->CheckListBox1;
}
ui::DataGrid *TFPerfilesUsuarios::DBGrid1() const
{
    return d->DBGrid1;
}
QPushButton *TFPerfilesUsuarios::Button1() const
{
    return d->Button1;
}

void TFPerfilesUsuarios::onActivate()
{
    FormActivate();
}

bool TFPerfilesUsuarios::queryClose()
{
    // A group's options are checked in the list, not typed in its fields:
    // a group in editing is a change.
    return ui::settlePendingEdit(d->Tbl_usuariogrp) && ui::settlePendingEdit(d->qrygrupo_opciones, {}, true);
}

void TFPerfilesUsuarios::onClose()
{
    navegador()->setDataSet(nullptr);
}

void TFPerfilesUsuarios::FormActivate()
{
    const Session &s = session();
    navegador()->setDataSet(d->qrygrupo_opciones);

    // A group or member being edited is kept: reopening would drop it.
    if (editando(d->qrygrupo_opciones) || editando(d->Tbl_usuariogrp))
        return;

    const int companiaId = sql::number(s.CompaniaActual, QStringLiteral("la compañía")).toInt();

    DataSet &usuarios = dm().qryusuarios_compania;
    usuarios.close();
    usuarios.setParam(QStringLiteral("cia_codigo"), s.CompaniaActual);
    usuarios.open();

    d->Tbl_usuariogrp->close();
    d->qrygrupo_opciones->close();
    d->qrygrupo_opciones->setParam(QStringLiteral("companiaid"), companiaId);
    d->qrygrupo_opciones->setParam(QStringLiteral("modulo"), s.ModuloActual);
    d->qrygrupo_opciones->open();
    if (d->qrygrupo_opciones->isEmpty())
        qrygrupo_opcionesAfterScroll();
    d->Tbl_usuariogrp->open();
}

void TFPerfilesUsuarios::PageControl1Change()
{
    if (d->PageControl1->currentIndex() == 1)
        navegador()->setDataSet(d->Tbl_usuariogrp);
    else
        navegador()->setDataSet(d->qrygrupo_opciones);
}

void TFPerfilesUsuarios::DBGrid1Enter()
{
    navegador()->setDataSet(d->Tbl_usuariogrp);
}

void TFPerfilesUsuarios::DBGrid1Exit()
{
    navegador()->setDataSet(d->qrygrupo_opciones);
}

void TFPerfilesUsuarios::Button1Click()
{
    d->CheckListBox1->checkAll(true);
}

void TFPerfilesUsuarios::Button2Click()
{
    const QScopedValueRollback<bool> cargando(d->cargandoOpciones, true);
    d->CheckListBox1->clear();
    if (!d->menu)
        return;
    for (const OpcionMenu &opcion : ListaOpcionesMenu(d->menu))
        d->CheckListBox1->addEntry(opcion.nombre, opcion.descripcion);
}

void TFPerfilesUsuarios::qrygrupo_opcionesAfterScroll()
{
    DataSet &grupos = *d->qrygrupo_opciones;
    if (grupos.state() == DataSet::State::Insert)
        return;
    Button2Click();
    d->qrygrupo_opciones_detalle->close();
    d->leido = {};
    if (grupos.isEmpty())
        return;
    DataSet &detalle = *d->qrygrupo_opciones_detalle;
    leerOpciones(grupos.fieldByName(QStringLiteral("id_grupo_opciones")).asInteger());
    const QScopedValueRollback<bool> cargando(d->cargandoOpciones, true);
    for (int i = 0; i < d->CheckListBox1->count(); ++i)
        d->CheckListBox1->setChecked(i,
                                     detalle.locate(QStringLiteral("id_opcion"), d->CheckListBox1->code(i))
                                         && detalle.fieldByName(QStringLiteral("opcion_visible")).asString()
                                             == QLatin1String("S"));
    d->leido = d->grupoMostrado();
}

// The stored options of a group, read to the end: the rows a save compares
// with what is stored then.
void TFPerfilesUsuarios::leerOpciones(qlonglong idGrupo)
{
    DataSet &detalle = *d->qrygrupo_opciones_detalle;
    detalle.close();
    detalle.setSql(statements::groupOptions());
    detalle.setParam(QStringLiteral("id_grupo_opciones"), idGrupo);
    detalle.open();
    detalle.recordCount();
}

QString TFPerfilesUsuarios::primerGrupoAviso()
{
    return QStringLiteral("Este es el primer grupo de la compañía: los usuarios que no pertenezcan a ningún grupo "
                          "dejarán de ver el menú en esta compañía. ¿Desea guardarlo?");
}

void TFPerfilesUsuarios::qrygrupo_opcionesNewRecord()
{
    const Session &s = session();
    DataSet &grupos = *d->qrygrupo_opciones;
    grupos.setValue(QStringLiteral("companiaid"), sql::number(s.CompaniaActual, QStringLiteral("la compañía")).toInt());
    grupos.setValue(QStringLiteral("modulo"), s.ModuloActual);
    d->grupoNuevo = true;
    Button2Click();
}

// The key the database assigned to the group just inserted: the highest of
// the new row's company and module.
qlonglong TFPerfilesUsuarios::claveGrupoInsertado() const
{
    const DataSet &grupos = *d->qrygrupo_opciones;
    DataSet q(QStringLiteral("qryClaveGrupo"), &dm().vizEziraruvav);
    q.setSql(statements::insertedGroupKey());
    q.setParam(QStringLiteral("companiaid"), grupos.value(QStringLiteral("companiaid")));
    q.setParam(QStringLiteral("modulo"), grupos.value(QStringLiteral("modulo")));
    q.open();
    return q.fieldByName(QStringLiteral("id_grupo_opciones")).asInteger();
}

void TFPerfilesUsuarios::qrygrupo_opcionesAfterPost()
{
    const bool nuevo = d->grupoNuevo;
    d->grupoNuevo = false;
    DataSet &grupos = *d->qrygrupo_opciones;
    const bool sinClave = grupos.fieldByName(QStringLiteral("id_grupo_opciones")).isNull();
    DataSet &detalle = *d->qrygrupo_opciones_detalle;

    // The options are written in the row's transaction: all together with it
    // or not at all.
    qlonglong idGrupo = -1;
    try {
        idGrupo = sinClave ? claveGrupoInsertado()
                           : grupos.fieldByName(QStringLiteral("id_grupo_opciones")).asInteger();
        guardarOpciones(idGrupo);
        d->transaccion.commit();
    } catch (const ConcurrencyError &) {
        // Another user saved the group since it was read: nothing of this
        // save is kept, and the group is shown as that user left it.
        d->transaccion.rollback();
        guarded([&] { releerGrupo(sinClave ? -1 : idGrupo); });
        throw;
    } catch (const Interruption &) {
        if (detalle.isActive() && detalle.state() != DataSet::State::Browse)
            detalle.cancel();
        d->transaccion.rollback();
        guarded([&] { releerGrupo(sinClave ? -1 : idGrupo); });
        throw;
    } catch (const std::exception &e) {
        // A refused write or a failed commit (a busy database): nothing was
        // stored. The changes go back into editing, so that ✓ saves them
        // again, unless the group changed meanwhile.
        const QString texto = withoutClosingPeriod(errorText(e));
        if (detalle.isActive() && detalle.state() != DataSet::State::Browse)
            detalle.cancel();
        d->transaccion.rollback();
        if (retomarEdicion(nuevo || sinClave))
            throw Error(QStringLiteral("No se guardaron los cambios: %1. Se deshizo la transacción; el grupo sigue "
                                       "en edición con sus cambios: pulse ✓ para guardarlo de nuevo.")
                            .arg(texto));
        throw Error(QStringLiteral("No se guardaron los cambios: %1. Se deshizo la transacción; se muestra el grupo "
                                   "como está guardado.")
                        .arg(texto));
    }

    if (sinClave) {
        // The new row was read without the key the database gave it: read
        // the groups again and stay on the new one.
        releerGrupo(idGrupo);
    } else {
        // What was written is what the next save compares with.
        leerOpciones(idGrupo);
        d->leido = d->grupoMostrado();
    }
}

// Writes the checked state of every listed option of the group, each row
// only as it was read with the group (DataSet::post raises
// ConcurrencyError for a row another user changed since).
void TFPerfilesUsuarios::guardarOpciones(qlonglong idGrupo)
{
    DataSet &detalle = *d->qrygrupo_opciones_detalle;
    // A new group has no rows to compare with.
    if (!detalle.isActive() || detalle.param(QStringLiteral("id_grupo_opciones")).toLongLong() != idGrupo)
        leerOpciones(idGrupo);
    // An option another user stored first for an entry that had none when
    // the group was read would be written twice: the group has changed.
    DataSet cuenta(QStringLiteral("qryCuentaOpciones"), &dm().vizEziraruvav);
    cuenta.setSql(statements::groupOptionCount());
    cuenta.setParam(QStringLiteral("id_grupo_opciones"), idGrupo);
    cuenta.open();
    const int guardadas = int(cuenta.fieldByName(QStringLiteral("opciones")).asInteger());
    cuenta.close();
    if (guardadas != detalle.recordCount())
        throw ConcurrencyError();

    for (int i = 0; i < d->CheckListBox1->count(); ++i) {
        const QString nombre = d->CheckListBox1->code(i);
        if (detalle.locate(QStringLiteral("id_opcion"), nombre)) {
            detalle.edit();
        } else {
            detalle.append();
            detalle.setValue(QStringLiteral("id_grupo_opciones"), idGrupo);
            detalle.setValue(QStringLiteral("id_opcion"), nombre);
        }
        detalle.setValue(QStringLiteral("descripcion_opcion"), d->CheckListBox1->item(i)->text());
        detalle.setValue(QStringLiteral("opcion_visible"),
                         d->CheckListBox1->isChecked(i) ? QStringLiteral("S") : QStringLiteral("N"));
        detalle.setValue(QStringLiteral("item"), i + 1);
        detalle.post();
    }
}

// Reads the groups again and shows the group idGrupo (-1: the one current
// before), or the first when it is gone; a group that cannot be read is
// shown as none rather than as it was before.
void TFPerfilesUsuarios::releerGrupo(qlonglong idGrupo)
{
    DataSet &grupos = *d->qrygrupo_opciones;
    if (idGrupo < 0)
        idGrupo = d->leido.id;
    try {
        grupos.close();
        grupos.open();
        if (idGrupo >= 0)
            grupos.locate(QStringLiteral("id_grupo_opciones"), idGrupo);
        if (grupos.isEmpty())
            qrygrupo_opcionesAfterScroll();
    } catch (...) {
        grupos.close();
        d->qrygrupo_opciones_detalle->close();
        Button2Click();
        d->leido = {};
        throw;
    }
}

// After a save that failed and was undone: the group is read again and,
// when it is stored as this window read it (or it was new), the user's
// changes are put back in editing. False when it changed meanwhile (it is
// then shown as stored).
bool TFPerfilesUsuarios::retomarEdicion(bool nuevo)
{
    DataSet &grupos = *d->qrygrupo_opciones;
    const GrupoLeido antes = d->leido;
    QVariantMap cambios;
    for (const char *campo : {"codigo", "descripcion", "modulo"}) {
        const QString c = QString::fromLatin1(campo);
        cambios.insert(c, grupos.value(c));
    }
    const QStringList marcadas = d->CheckListBox1->checkedCodes();
    return guarded([&] {
               releerGrupo(nuevo ? -2 : antes.id);
               if (nuevo) {
                   grupos.append();
               } else {
                   if (d->leido != antes)
                       return;
                   grupos.edit();
               }
               for (auto it = cambios.cbegin(); it != cambios.cend(); ++it)
                   if (grupos.value(it.key()) != it.value())
                       grupos.setValue(it.key(), it.value());
               d->CheckListBox1->setCheckedCodes(marcadas);
           })
        && editando(&grupos);
}

} // namespace rbi
