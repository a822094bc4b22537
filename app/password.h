#pragma once
// TFPassWord: the login dialog ("Acceso al Sistema"). Identifies the user
// against the suite's table `usuarios` and fills the session's user and its
// default company, location and inventory type.
//
// The handlers are public so that the main window's automation mode and the
// tests can fill the fields and press the buttons without exec():
//
//   TFPassWord dlg;
//   dlg.userName()->setText("ANA");  dlg.UserNameExit();
//   dlg.password()->setText("CLAVE");
//   rbi::guarded([&] { dlg.btnOKClick(); });
//   dlg.result() == QDialog::Accepted
//
// btnOKClick() raises rbi::Error for a refusal (empty name, wrong name or
// password, inactive user): the dialog then stays open with its fields as
// they were. The buttons' clicks run the handlers through rbi::guarded(), so
// the refusal appears in the standard error box.
//
// The fifth refused name or password in one showing shows "Acceso Negado ... ",
// emits terminarAplicacion() and closes the dialog with Rejected. The dialog
// does not end the process itself: the main window connects the signal to
// whatever ends the program (QCoreApplication::exit, the batch exit).

#include <QDialog>
#include <memory>

class QLineEdit;
class QPushButton;

namespace rbi {

class TFPassWord : public QDialog {
    Q_OBJECT
public:
    explicit TFPassWord(QWidget *parent = nullptr);
    ~TFPassWord() override;

    // The fields (objectName "UserName", "Password"): both turn what is typed
    // into upper case; the password shows "*".
    QLineEdit *userName() const;
    QLineEdit *password() const;
    // "&Aceptar" (objectName "btnOK", disabled until a known user is left)
    // and "&Cancelar" (objectName "btnCancelBtn").
    QPushButton *okButton() const;
    QPushButton *cancelButton() const;

    // Leaving the user field: enables OK when the user exists; otherwise
    // shows "Usuario no encontrado." and keeps OK disabled.
    void UserNameExit();
    // The login proper; closes the dialog with Accepted on success.
    void btnOKClick();
    // Clears the session's user and closes the dialog with Rejected.
    void btnCancelBtnClick();
    // Escape acts as the Cancel button.
    void reject() override;

protected:
    // The dialog opens centred on the screen, before the main window shows.
    void showEvent(QShowEvent *event) override;

public:
    // Presses of OK counted so far in this showing.
    int intentos() const;

signals:
    // The fifth failed attempt: the program must end.
    void terminarAplicacion();

private:
    bool ClaveValida();
    void aplicarValoresDefecto();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace rbi
