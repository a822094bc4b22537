#pragma once
// TFPerfilesUsuarios: the option groups (profiles) of the session's company
// and module ("Seguridad del Sistema"). The first tab edits a group (code,
// description, module) and its options: every entry of the main menu with a
// check box, checked when the group shows it. The second tab, "Usuarios
// Asociados", lists the group's members; a member is chosen by name among
// the company's active users.
//
// Groups and members are inserted, edited, deleted and saved with the main
// window's record navigator, which the window binds to the groups, or to the
// members while their tab or grid is in use. Checking an option puts the
// group in Edit state; the checks are written to `grupo_opciones_detalle`
// when the group itself is saved, all of them in one transaction.
//
// Several administrators may edit one group at once. A group is saved only
// as it was read, its row and every one of its options: when another user
// saved it since, nothing is written, the user is told "El registro fue
// modificado por otro usuario. Se recargarán los datos." and the group is
// shown as stored. A save that fails otherwise (a refused row, a busy
// database at the commit) is undone whole and the changes stay in editing,
// so that ✓ saves them again and closing asks about them.

#include "common/ui/childwindow.h"
#include "common/ui/windowidentity.h"

#include <memory>

class QLineEdit;
class QMenuBar;
class QPushButton;
class QTabWidget;

namespace rbi::data {
class DataSet;
}
namespace rbi::ui {
class CheckListBox;
class DataGrid;
} // namespace rbi::ui

namespace rbi {

class TFPerfilesUsuarios : public ui::ChildWindow {
    Q_OBJECT
public:
    static ui::WindowIdentity windowIdentity();

    // menu: the menu whose entries are listed (nullptr: the main window's
    // menu bar, objectName "MainMenu1").
    explicit TFPerfilesUsuarios(QWidget *parent = nullptr, QMenuBar *menu = nullptr);
    ~TFPerfilesUsuarios() override;

    // Groups of CompaniaActual and ModuloActual (OLE DB): "select *" /
    // "  from grupo_opciones" / " where companiaid = :companiaid" /
    // "  and modulo =:modulo".
    data::DataSet *qrygrupo_opciones() const;
    // Members of the current group (table GRUPO_OPCIONES_USUARIO), with the
    // lookup field `nombreusaurio` (the member's USR_NOMBRE).
    data::DataSet *Tbl_usuariogrp() const;

    QTabWidget *PageControl1() const;
    ui::CheckListBox *opciones() const; // code: entry name; caption: indented text
    ui::DataGrid *DBGrid1() const; // members, column "Usuarios"
    QPushButton *Button1() const; // "Todo"

    // Each activation: binds the navigator to the groups, reopens the
    // company's users, the groups and the members. A company code that is
    // not a whole number raises rbi::Error.
    void FormActivate();
    // Tab change: the navigator follows the members' tab.
    void PageControl1Change();
    void DBGrid1Enter();
    void DBGrid1Exit();
    // "Todo": checks every option (stored when the group is saved).
    void Button1Click();
    // Rebuilds the option list from the menu, all unchecked.
    void Button2Click();

    QSize sizeHint() const override;

    // Asked before the first group of a company is saved (answered No, the
    // group stays in editing, unsaved).
    static QString primerGrupoAviso();

protected:
    void onActivate() override;
    // A group or member changed and not yet saved is saved, abandoned or
    // kept as the user answers "¿Desea guardar los cambios?".
    bool queryClose() override;
    void onClose() override;

private:
    void qrygrupo_opcionesAfterScroll();
    void qrygrupo_opcionesNewRecord();
    void qrygrupo_opcionesAfterPost();
    void leerOpciones(qlonglong idGrupo);
    void guardarOpciones(qlonglong idGrupo);
    void releerGrupo(qlonglong idGrupo);
    bool retomarEdicion(bool nuevo);
    qlonglong claveGrupoInsertado() const;
    void construirPantalla();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace rbi
