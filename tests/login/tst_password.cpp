// The login dialog: refusals and their messages, the attempt counter, the
// end after five failures, and the defaults a successful login leaves in the
// session.

#include "login/suiteprueba.h"

#include "app/password.h"
#include "common/datamodulo.h"
#include "data/scrambler.h"
#include "data/sqlsplice.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace rbi;

namespace {

// usuario returns one INSERT for the usuarios table with no column list, so the eight values go in
// by position and their order has to follow the table's columns.
QString usuario(const QString &codigo, int id, const QString &clave, const QString &estado, const QString &cia,
                const QString &loc, const QString &tpi)
{
    // A null QString, as passed by {} below, becomes the bare SQL keyword NULL, which leaves that
    // default column empty; any other value, even an empty one, goes through sql::quoted.
    auto valor = [](const QString &v) { return v.isNull() ? QStringLiteral("NULL") : sql::quoted(v); };
    // The name column is "Nombre " plus the code, for example "Nombre ANA", and the password is
    // stored as CifrarTexto(clave) rather than as typed; the last five values are filled by one
    // multi-argument arg call into %4 to %8.
    return QStringLiteral("INSERT INTO usuarios VALUES (%1, %2, %3, %4, %5, %6, %7, %8);\n")
        .arg(sql::quoted(codigo))
        .arg(id)
        .arg(sql::quoted(QStringLiteral("Nombre ") + codigo))
        .arg(sql::quoted(CifrarTexto(clave)), sql::quoted(estado), valor(cia), valor(loc), valor(tpi));
}

// Two companies; location "01" exists in both. ANA defaults to company 01,
// location 02, type A; PEDRO has only a default location; LUIS is inactive.
QString filas()
{
    // LUIS is stored with state "I" and the others with "A"; the refusals test shows that state
    // refusing LUIS even with the right password.
    return QStringLiteral(
               "INSERT INTO companias (cia_codigo, cia_descripcion, mon_codigo) VALUES ('01','Uno','DOP'),('02','Dos','USD');\n"
               "INSERT INTO localidades (cia_codigo, loc_codigo, loc_descripcion, div_codigo) VALUES"
               " ('01','01','Principal','D1'),('01','02','Santiago','D1'),('02','01','Sucursal','D1');\n"
               "INSERT INTO tipos_inventario VALUES ('01','A','Mercancía'),('01','Z','Otro'),('02','B','Otro');\n"
               "INSERT INTO parametros_inv (cia_codigo, par_costo_utilizado) VALUES ('01','P'),('02','U');\n"
               "INSERT INTO usuario_compania VALUES ('ANA','01'),('PEDRO','01'),('PEDRO','02');\n"
               "INSERT INTO usuarios_localidades VALUES ('01','ANA','01'),('01','ANA','02'),('01','PEDRO','01'),('02','PEDRO','01');\n")
        + usuario(QStringLiteral("ANA"), 1, QStringLiteral("CLAVE"), QStringLiteral("A"), QStringLiteral("01"),
                  QStringLiteral("02"), QStringLiteral("A"))
        + usuario(QStringLiteral("LUIS"), 2, QStringLiteral("CLAVE"), QStringLiteral("I"), {}, {}, {})
        + usuario(QStringLiteral("PEDRO"), 3, QStringLiteral("SECRETO"), QStringLiteral("A"), {}, QStringLiteral("01"),
                  {});
}

// Fills the fields as typed and presses OK; false when a refusal was raised.
bool entrar(TFPassWord &dlg, const QString &nombre, const QString &clave)
{
    // Setting the text does not by itself run the check made when the user leaves the field, so
    // UserNameExit is called explicitly before the password is typed, as a user tabbing out would
    // trigger it.
    dlg.userName()->setText(nombre);
    dlg.UserNameExit();
    dlg.password()->setText(clave);
    return guarded([&] { dlg.btnOKClick(); });
}

} // namespace

// Each test builds a fresh SuitePrueba from filas() before creating the dialog, then reads the
// outcome from suite.mensajes, the dialog and session().
class TestPassword : public QObject {
    Q_OBJECT
private slots:
    void refusals_data();
    void refusals();
    void wrongTextComesBackSelected_data();
    void wrongTextComesBackSelected();
    void lowerCaseTyping();
    void userNameExit_data();
    void userNameExit();
    void fifthPressSucceeds();
    void fiveFailuresEndTheProgram();
    void emptyUserTable();
    void defaultsBecomeCurrent();
    void defaultLocationWithoutCompany();
    void cancelClearsUser();
};

void TestPassword::refusals_data()
{
    // mensajes holds the informational messages, error the single refusal error, and intentos the
    // attempt counter after one press of OK.
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QStringList>("mensajes");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("intentos");

    const QString invalido = QStringLiteral("Nombre de usuario o clave de acceso Inválido");
    // An empty name is refused before anything is counted, so the counter stays at 0 while every
    // other row reaches 1.
    QTest::newRow("empty name is not an attempt") << ""
                                                  << "CLAVE" << QStringList{} << "Debe especificar el usuario" << 0;
    QTest::newRow("wrong password") << "ANA"
                                    << "OTRA" << QStringList{} << invalido << 1;
    QTest::newRow("unknown user") << "NADIE"
                                  << "CLAVE" << QStringList{"Usuario no encontrado."} << invalido << 1;
    // Three blanks are not an empty string, so the press goes on to the lookup, reports the user
    // as not found and counts one attempt.
    QTest::newRow("blank name passes the empty test")
        << "   "
        << "CLAVE" << QStringList{"Usuario no encontrado."} << invalido << 1;
    // The password matches here, so the refusal can only come from LUIS's state.
    QTest::newRow("inactive user with the right password")
        << "LUIS"
        << "CLAVE" << QStringList{} << "Error... Este usuario ha sido inactivado, consulte con el administrador" << 1;
    // The quote is kept as part of the name: the lookup simply finds nobody instead of failing as
    // a broken statement.
    QTest::newRow("quote in the name matches nobody")
        << "AN'A"
        << "CLAVE" << QStringList{"Usuario no encontrado."} << invalido << 1;
}

void TestPassword::refusals()
{
    QFETCH(QString, nombre);
    QFETCH(QString, clave);
    QFETCH(QStringList, mensajes);
    QFETCH(QString, error);
    QFETCH(int, intentos);

    test::SuitePrueba suite(filas());
    TFPassWord dlg;
    // Messages raised while the suite and the dialog were being built are dropped, so the
    // comparisons below see only what the press produced.
    suite.mensajes.clear();
    // UserNameExit is not called, so these refusals come from btnOKClick itself and not from the
    // OK button being disabled.
    dlg.userName()->setText(nombre);
    dlg.password()->setText(clave);
    QVERIFY(!guarded([&] { dlg.btnOKClick(); }));

    QCOMPARE(suite.mensajes.messages(), mensajes);
    QCOMPARE(suite.mensajes.errors(), QStringList{error});
    QCOMPARE(dlg.intentos(), intentos);
    QVERIFY(dlg.result() != QDialog::Accepted);
    // A refused login leaves the session's user a null QString.
    QCOMPARE(session().UsuarioActual, QString());
    // The dialog keeps the fields as they were.
    QCOMPARE(dlg.userName()->text(), nombre);
}

void TestPassword::wrongTextComesBackSelected_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("clave");
    // campo is the objectName of the QLineEdit looked up after the refusal.
    QTest::addColumn<QString>("campo"); // the field whose text is selected
    QTest::newRow("wrong password") << "ANA"
                                    << "OTRA"
                                    << "Password";
    QTest::newRow("unknown user") << "NADIE"
                                  << "CLAVE"
                                  << "UserName";
}

void TestPassword::wrongTextComesBackSelected()
{
    QFETCH(QString, nombre);
    QFETCH(QString, clave);
    QFETCH(QString, campo);
    test::SuitePrueba suite(filas());
    TFPassWord dlg;
    // The dialog is shown, exposed and activated before the press so that the selection is checked
    // on line edits of a live window.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.activateWindow();
    dlg.userName()->setText(nombre);
    dlg.password()->setText(clave);
    QVERIFY(!guarded([&] { dlg.btnOKClick(); }));
    // Typing again replaces the wrong text.
    auto *field = dlg.findChild<QLineEdit *>(campo);
    QVERIFY(field);
    QCOMPARE(field->selectedText(), field->text());
    // Without this check, an empty field would pass the comparison above trivially, since an empty
    // selection equals empty text.
    QVERIFY(!field->text().isEmpty());
}

void TestPassword::lowerCaseTyping()
{
    test::SuitePrueba suite(filas());
    TFPassWord dlg;
    // Lower-case "ana" and "clave" are accepted.
    QVERIFY(entrar(dlg, QStringLiteral("ana"), QStringLiteral("clave")));
    // The password field reads back upper case, so typed text is upper-cased before the
    // comparison.
    QCOMPARE(dlg.password()->text(), QStringLiteral("CLAVE"));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(session().UsuarioActual, QStringLiteral("ANA"));
    // A successful login raises no message and no error at all.
    QVERIFY(suite.mensajes.texts().isEmpty());
}

void TestPassword::userNameExit_data()
{
    QTest::addColumn<QString>("nombre");
    // habilitado is whether OK is enabled after leaving the name field.
    QTest::addColumn<bool>("habilitado");
    QTest::addColumn<QStringList>("mensajes");

    QTest::newRow("known user") << "ANA" << true << QStringList{};
    // Leaving the field only checks that the user exists; the inactive state is refused later, at
    // the press of OK.
    QTest::newRow("inactive user still exists") << "LUIS" << true << QStringList{};
    QTest::newRow("unknown user") << "NADIE" << false << QStringList{"Usuario no encontrado."};
    // Unlike the OK press, which reports three blanks as not found, leaving the field with blanks
    // only disables OK and says nothing.
    QTest::newRow("only blanks") << "   " << false << QStringList{};
    QTest::newRow("empty") << "" << false << QStringList{};
}

void TestPassword::userNameExit()
{
    QFETCH(QString, nombre);
    QFETCH(bool, habilitado);
    QFETCH(QStringList, mensajes);

    test::SuitePrueba suite(filas());
    TFPassWord dlg;
    // OK starts disabled, and ANA enables it first so that each later row shows whether a bad name
    // turns it off again.
    QVERIFY(!dlg.okButton()->isEnabled());
    // A previous valid name enabled OK: leaving the field re-decides.
    dlg.userName()->setText(QStringLiteral("ANA"));
    dlg.UserNameExit();
    QVERIFY(dlg.okButton()->isEnabled());

    dlg.userName()->setText(nombre);
    dlg.UserNameExit();
    QCOMPARE(dlg.okButton()->isEnabled(), habilitado);
    QCOMPARE(suite.mensajes.messages(), mensajes);
}

// Four failures followed by a correct login: the counter reaches 5 but the program is not ended,
// so the limit is the fifth failure, not the fifth press.
void TestPassword::fifthPressSucceeds()
{
    test::SuitePrueba suite(filas());
    TFPassWord dlg;
    QSignalSpy fin(&dlg, &TFPassWord::terminarAplicacion);
    for (int i = 0; i < 4; ++i)
        QVERIFY(!entrar(dlg, QStringLiteral("ANA"), QStringLiteral("MAL")));
    QVERIFY(entrar(dlg, QStringLiteral("ANA"), QStringLiteral("CLAVE")));
    QCOMPARE(dlg.intentos(), 5);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(fin.count(), 0);
    // One refusal error is recorded for each of the four failed presses.
    QCOMPARE(suite.mensajes.errors().size(), 4);
}

void TestPassword::fiveFailuresEndTheProgram()
{
    test::SuitePrueba suite(filas());
    TFPassWord dlg;
    QSignalSpy fin(&dlg, &TFPassWord::terminarAplicacion);
    for (int i = 0; i < 4; ++i) {
        QVERIFY(!entrar(dlg, QStringLiteral("ANA"), QStringLiteral("MAL")));
        QCOMPARE(fin.count(), 0);
    }
    // The four earlier refusals are dropped so that only the fifth failure's texts are compared.
    suite.mensajes.clear();
    entrar(dlg, QStringLiteral("ANA"), QStringLiteral("MAL"));
    QCOMPARE(fin.count(), 1);
    // The only text recorded for the fifth failure is "Acceso Negado ... ", and terminarAplicacion
    // is emitted exactly once.
    QCOMPARE(suite.mensajes.texts(), QStringList{QStringLiteral("Acceso Negado ... ")});
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(session().UsuarioActual, QString());
}

void TestPassword::emptyUserTable()
{
    // The DELETE runs after the fixtures, leaving usuarios empty.
    test::SuitePrueba suite(filas() + QStringLiteral("DELETE FROM usuarios;"));
    TFPassWord dlg;
    // With no users at all, any name and a null password are accepted, while the session's user
    // and defaults stay empty.
    QVERIFY(entrar(dlg, QStringLiteral("CUALQUIERA"), QString()));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(session().UsuarioActual, QString());
    QCOMPARE(session().CompaniaDefecto, QString());
    QCOMPARE(session().LocalidadDefecto, QString());
}

// ANA's stored defaults (company 01, location 02, type A) become both the default and the current
// values, and CostoUtilizado "P" is the parametros_inv row of company 01.
void TestPassword::defaultsBecomeCurrent()
{
    test::SuitePrueba suite(filas());
    TFPassWord dlg;
    QVERIFY(entrar(dlg, QStringLiteral("ANA"), QStringLiteral("CLAVE")));
    const Session &s = session();
    QCOMPARE(s.CompaniaDefecto, QStringLiteral("01"));
    QCOMPARE(s.LocalidadDefecto, QStringLiteral("02"));
    QCOMPARE(s.TipoInventarioDefecto, QStringLiteral("A"));
    QCOMPARE(s.CompaniaActual, QStringLiteral("01"));
    QCOMPARE(s.LocalidadActual, QStringLiteral("02"));
    QCOMPARE(s.TipoInventarioActual, QStringLiteral("A"));
    QCOMPARE(s.CostoUtilizado, QStringLiteral("P"));
}

void TestPassword::defaultLocationWithoutCompany()
{
    test::SuitePrueba suite(filas());
    TFPassWord dlg;
    QVERIFY(entrar(dlg, QStringLiteral("PEDRO"), QStringLiteral("SECRETO")));
    // Without a company term the code matches the location "01" of both
    // companies; the first becomes current.
    data::DataSet &localidades = dm().qryLocalidades;
    // PEDRO has only a default location, so qryLocalidades holds two rows with code "01", one for
    // each company, and the current record is row 0, company 01.
    QCOMPARE(localidades.recordCount(), 2);
    QCOMPARE(localidades.recNo(), 0);
    QCOMPARE(localidades.fieldByName(QStringLiteral("cia_codigo")).asString(), QStringLiteral("01"));
    QCOMPARE(session().LocalidadActual, QStringLiteral("01"));
    // The company default stays empty because PEDRO's row stores NULL there.
    QCOMPARE(session().CompaniaDefecto, QString());
}

void TestPassword::cancelClearsUser()
{
    test::SuitePrueba suite(filas());
    // The user is preset so that Cancel clearing it can be seen.
    session().UsuarioActual = QStringLiteral("ANA");
    TFPassWord dlg;
    dlg.btnCancelBtnClick();
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(session().UsuarioActual, QString());
}

QTEST_MAIN(TestPassword)
#include "tst_password.moc"
