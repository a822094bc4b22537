#pragma once
// TFMenuPrincipal: the main window. A maximised frame whose window area holds
// the report and planning windows (one per kind), with the main menu
// `MainMenu1` (each entry's objectName is its item name, the key of the
// permissions), the tool bar (record navigator `gbl_Toolbar`, `spCiaLoc`,
// `spBuscar`, `Btn_Salir`, `lblVersion`) and the status bar `StatusBar1`
// (user, date, location, and an empty fourth panel).
//
// FormCreate() runs the start of the session: the login when the module has
// option groups, the company and location choice when the user has a choice,
// the menu permissions, the caption and the status bar, and then the focus
// tracking. The dialogs are shown modally unless the automation mode or a
// test installs runners that drive them (setEjecutores).
//
// Focus tracking keeps ControlActivo and enables `spBuscar` on fields that
// carry the search marker while a child window is open; Enter in a plain text
// edit or a data grid moves to the next field as Tab does.

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;
class QToolButton;

namespace rbi {

class TFPassWord;
class TFSeleccionarCompania;
namespace ui {
class Navigator;
}

class TFMenuPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TFMenuPrincipal(QWidget *parent = nullptr);
    ~TFMenuPrincipal() override;

    static TFMenuPrincipal *instance(); // FMenuPrincipal, or nullptr

    // How the login and the company choice are run: by default exec().
    struct Ejecutores {
        std::function<int(TFPassWord &)> login;
        std::function<int(TFSeleccionarCompania &)> seleccion;
    };
    void setEjecutores(Ejecutores ejecutores);

    // The start of the session (the login, the company choice, permissions,
    // caption, status bar, focus tracking). Database errors propagate.
    void FormCreate();
    // True when the login refused too many attempts: the program must end.
    bool terminar() const;

    QMdiArea *areaVentanas() const;
    QMenuBar *MainMenu1() const;
    ui::Navigator *gbl_Toolbar() const;
    QToolButton *spCiaLoc() const;
    QToolButton *spBuscar() const;
    QToolButton *Btn_Salir() const;
    QLabel *lblVersion() const;
    QLabel *panel(int index) const; // StatusBar1 panels 0..3

    // The menu entry with this item name (nullptr when there is none).
    QAction *entradaMenu(const QString &itemName) const;

    // Status panels 0 (user) and 2 (location) from the session.
    void TituloModulo();
    void spCiaLocClick();
    void spBuscarClick();
    // Focus tracking: ControlActivo and the search button.
    void ControlChange(QWidget *now);

    // The file written at a confirmed exit, and its content.
    static QString archivoSalida();

    // The program's own commands (menu "Acciones", outside the permissions):
    // "Imprimir" (Ctrl+P) presses the active report window's print button,
    // "Buscar" (F3) the search button, "Cambiar compañía o localidad"
    // (Ctrl+Shift+E) the company button, each when that button could be
    // pressed; "Abrir último archivo" (Ctrl+Shift+A) opens the last file
    // written for the user, and "Archivos recientes" lists the last ones.
    QMenu *menuAcciones() const;
    QMenu *menuRecientes() const;
    // The file "Abrir último archivo" opens ("" when none).
    QString ultimoArchivo() const;
    void abrirUltimoArchivo();
    // Opens a written file (a spreadsheet in the spreadsheet application,
    // another in the desktop's program for it); says so when it is gone.
    void abrirArchivo(const QString &path);

    // A short notice at the right of the status bar, beside the panels (they
    // stay in view), cleared after a while.
    void aviso(const QString &texto);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void crearMenu();
    void crearMenuAcciones(QAction *antesDe, const QString &titulo);
    void actualizarRecientes();
    void actualizarAcciones();
    void habilitarCiaLoc(bool habilitado);
    void archivoEscrito(const QString &path);
    void crearBarraHerramientas();
    void crearBarraEstado();
    bool usuarioConectado() const;
    void aplicarPermisos();
    // Whether the menu shows any entry besides those everyone sees.
    bool hayOpcionesMenu() const;
    void ocultarMenu();
    int ejecutarLogin(TFPassWord &dialogo);
    int ejecutarSeleccion(TFSeleccionarCompania &dialogo);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace rbi
