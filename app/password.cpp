/*
 * Implements the login dialog. Leaving the user field checks that the code exists before OK is
 * enabled; btnOKClick counts the attempt, checks the password through ClaveValida and the user's
 * state, then fills the session through aplicarValoresDefecto and accepts. The data module's
 * qryUsuarios is shared by these steps: btnOKClick runs it first with every user, then adds the
 * code condition that ClaveValida binds, and aplicarValoresDefecto reads the defaults from the row
 * left current. Refusals are thrown as Error for guarded() to show, and the attempt limit ends in
 * terminarAplicacion and Rejected.
 */
#include "app/password.h"

#include "common/datamodulo.h"
#include "common/mayusculas.h"
#include "common/session.h"
#include "common/sessionsql.h"
#include "common/ui/fieldhooks.h"
#include "data/messages.h"
#include "data/scrambler.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace rbi {

namespace {
// The fifth refused attempt in one showing ends the program.
constexpr int kIntentosPermitidos = 5;
} // namespace

struct TFPassWord::Private {
    QLineEdit *UserName = nullptr;
    QLineEdit *Password = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancelBtn = nullptr;
    // Incremented only by btnOKClick, after the empty-name check; nothing here resets it.
    quint8 intentos = 0; // FormCreate
};

TFPassWord::TFPassWord(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("FPassWord"));
    setWindowTitle(QStringLiteral("Acceso al Sistema"));

    d->UserName = new QLineEdit(this);
    d->UserName->setObjectName(QStringLiteral("UserName"));
    convertirAMayusculas(d->UserName);
    d->Password = new QLineEdit(this);
    d->Password->setObjectName(QStringLiteral("Password"));
    d->Password->setEchoMode(QLineEdit::Password);
    // Both fields are upper-cased, so the password that CifrarTexto enciphers is the upper-case
    // text.
    convertirAMayusculas(d->Password);

    d->btnOK = new QPushButton(QStringLiteral("&Aceptar"), this);
    d->btnOK->setObjectName(QStringLiteral("btnOK"));
    // OK stays off until UserNameExit finds the user.
    d->btnOK->setEnabled(false);
    d->btnCancelBtn = new QPushButton(QStringLiteral("&Cancelar"), this);
    d->btnCancelBtn->setObjectName(QStringLiteral("btnCancelBtn"));

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Usuario :"), d->UserName);
    campos->addRow(QStringLiteral("Password :"), d->Password);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(d->btnOK);
    botones->addWidget(d->btnCancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botones);
    // At least 300 pixels wide, as tall as the layout needs, and fixed so it cannot be resized.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));

    ui::setOnExit(d->UserName, [this] { UserNameExit(); });
    // OK runs through guarded so a thrown Error is shown instead of escaping the slot; Cancel
    // throws nothing and needs no guard.
    connect(d->btnOK, &QPushButton::clicked, this, [this] { guarded([this] { btnOKClick(); }); });
    connect(d->btnCancelBtn, &QPushButton::clicked, this, [this] { btnCancelBtnClick(); });
}

TFPassWord::~TFPassWord() = default;

QLineEdit *TFPassWord::userName() const
{
    return d->UserName;
}
QLineEdit *TFPassWord::password() const
{
    return d->Password;
}
QPushButton *TFPassWord::okButton() const
{
    return d->btnOK;
}
QPushButton *TFPassWord::cancelButton() const
{
    return d->btnCancelBtn;
}
int TFPassWord::intentos() const
{
    return d->intentos;
}

void TFPassWord::UserNameExit()
{
    // Disabled first, so a blank name or any failed lookup below, including one that throws,
    // leaves OK disabled.
    d->btnOK->setEnabled(false);
    const QString nombre = d->UserName->text();
    if (nombre.trimmed().isEmpty())
        return;
    data::DataSet &q = dm().qryUtility;
    q.close();
    q.setSql(statements::userByCode(nombre));
    q.open();
    if (q.isEmpty())
        showMessage(QStringLiteral("Usuario no encontrado."));
    else
        d->btnOK->setEnabled(true);
}

bool TFPassWord::ClaveValida()
{
    data::DataSet &q = dm().qryUsuarios;
    q.close();
    q.setParam(QStringLiteral("USR_CODIGO"), d->UserName->text());
    q.open();
    // An empty result is a missing user; btnOKClick tests q.isEmpty() afterwards to tell this case
    // from a wrong password.
    if (q.isEmpty()) {
        d->UserName->setFocus();
        showMessage(QStringLiteral("Usuario no encontrado."));
        return false;
    }
    // The typed text is enciphered and compared with the stored column as text.
    return CifrarTexto(d->Password->text()) == q.fieldByName(QStringLiteral("USR_PASSWORD")).asString();
}

void TFPassWord::btnOKClick()
{
    // An empty name is refused before counting, so it does not use up an attempt.
    if (d->UserName->text().isEmpty())
        throw Error(QStringLiteral("Debe especificar el usuario"));
    ++d->intentos;

    data::DataSet &q = dm().qryUsuarios;
    q.close();
    q.setSql(statements::allUsers());
    q.open();
    // With an empty users table the dialog accepts without setting any session value.
    if (q.isEmpty()) {
        // A suite without users: the session runs without one.
        accept();
        return;
    }
    // The query keeps the all-users SQL and gains the code condition; ClaveValida then binds
    // USR_CODIGO and reopens it.
    q.close();
    q.addSql(statements::userCodeCondition());

    if (!ClaveValida()) {
        // Attempts 1 to 4 throw and leave the dialog open; on the fifth, intentos is 5 and the
        // dialog ends.
        if (d->intentos < kIntentosPermitidos) {
            // The wrong text comes back selected: typing replaces it.
            QLineEdit *wrong = q.isEmpty() ? d->UserName : d->Password;
            wrong->setFocus();
            wrong->selectAll();
            throw Error(QStringLiteral("Nombre de usuario o clave de acceso Inválido"));
        }
        showMessage(QStringLiteral("Acceso Negado ... "));
        // Emitted before the dialog closes itself with Rejected.
        emit terminarAplicacion();
        done(QDialog::Rejected);
        return;
    }
    // Only "A" counts as active; any other value, empty included, is refused even with the right
    // password, and the attempt has already been counted.
    if (q.fieldByName(QStringLiteral("USR_ESTADO")).asString() != QLatin1String("A"))
        throw Error(QStringLiteral("Error... Este usuario ha sido inactivado, consulte con el administrador"));

    aplicarValoresDefecto();
    accept();
}

void TFPassWord::aplicarValoresDefecto()
{
    Session &s = session();
    data::DataSet &usuario = dm().qryUsuarios;
    // Read from qryUsuarios, still on the matched user's row from ClaveValida.
    s.UsuarioActual = d->UserName->text();
    s.CompaniaDefecto = usuario.fieldByName(QStringLiteral("cia_defecto")).asString();
    s.LocalidadDefecto = usuario.fieldByName(QStringLiteral("loc_defecto")).asString();
    s.TipoInventarioDefecto = usuario.fieldByName(QStringLiteral("tpi_defecto")).asString();

    const bool hayCompania = !s.CompaniaDefecto.trimmed().isEmpty();
    // A blank default company becomes a null string, passed on to the location and inventory-type
    // filters.
    const QString compania = hayCompania ? s.CompaniaDefecto : QString();

    // Filtering moves each query to the default row; its after-scroll makes
    // that row the session's company, location or inventory type.
    if (hayCompania) {
        data::DataSet &companias = dm().qry_companias;
        // Opened only when not already active, so open data is filtered where it stands.
        if (!companias.isActive())
            companias.open();
        companias.setFilter(statements::companyFilter(s.CompaniaDefecto));
        companias.setFiltered(true);
    }

    data::DataSet &localidades = dm().qryLocalidades;
    // Reopened on every login with the user's code, even when the user has no default location.
    localidades.close();
    localidades.setParam(QStringLiteral("usr_codigo"), s.UsuarioActual);
    localidades.open();
    if (!s.LocalidadDefecto.trimmed().isEmpty()) {
        localidades.setFilter(statements::locationFilter(compania, s.LocalidadDefecto));
        localidades.setFiltered(true);
    }

    if (!s.TipoInventarioDefecto.trimmed().isEmpty()) {
        data::DataSet &tipos = dm().qry_tipos_inventario;
        if (!tipos.isActive())
            tipos.open();
        tipos.setFilter(statements::inventoryTypeFilter(compania, s.TipoInventarioDefecto));
        tipos.setFiltered(true);
    }
}

void TFPassWord::btnCancelBtnClick()
{
    // Clearing the user means no earlier login value survives a cancel.
    session().UsuarioActual.clear();
    done(QDialog::Rejected);
}

void TFPassWord::reject()
{
    // Escape also clears the session's user through the Cancel handler.
    btnCancelBtnClick();
}

void TFPassWord::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *pantalla = screen()) {
        QRect marco = frameGeometry();
        // The frame is centred in the screen's available area; with no screen the dialog stays
        // where it was placed.
        marco.moveCenter(pantalla->availableGeometry().center());
        move(marco.topLeft());
    }
}

} // namespace rbi
