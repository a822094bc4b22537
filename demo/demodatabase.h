#pragma once
// The demo suite database: an SQLite file with every table and view the
// program reads or writes, filled with deterministic, realistic data of
// three Dominican companies. Dates are stored as Julian day numbers.
//
// createSchema() builds the empty schema (tests use it for small fixtures);
// generateDemo() builds a complete demo; makeDemoMain() is the body of
// "reporteria-bi --make-demo [--invoice-lines N]".

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace rbi::demo {

// The schema files, in the order they must run (absolute paths).
QStringList schemaFiles();

// Creates every table and view of the schema in the database file at
// databasePath (created when missing; it must not hold the schema yet).
// Throws std::runtime_error with SQLite's message on failure.
void createSchema(const QString &databasePath);

// One item of the program's menu, in menu order: its name (the key of the
// permissions), its caption and its level (0 a top item, 1 an entry of a
// top menu). The demo's option groups get one permission row per item.
struct MenuOption {
    QString name;
    QString caption;
    int level = 0;
};

struct DemoOptions {
    int invoiceLines = 24000; // invoice lines over the whole history
    quint32 seed = 20261212; // same seed and day, same database
    QDate today = QDate::currentDate(); // "now" of the data: ages, budgets, open balances
    // The program's menu (the program hands it over: it lists the windows);
    // without it the demo cannot give its option groups their rows, and
    // generateDemo() refuses.
    QList<MenuOption> menu;
};

// Builds a complete demo database at databasePath. The database is built in
// a temporary file beside it and renamed over databasePath only when
// complete, so an older demo stays intact on failure. Throws
// std::runtime_error on failure.
void generateDemo(const QString &databasePath, const DemoOptions &options = {});

// The demo's users: name, password and what each may open.
struct DemoUser {
    QString user;
    QString password;
    QString access;
};
QList<DemoUser> demoUsers();

// Reads "--invoice-lines N" (or "--invoice-lines=N") of arguments into
// options; false with a Spanish message in error when N is not a positive
// number.
bool readDemoOptions(const QStringList &arguments, DemoOptions &options, QString *error);

// "--make-demo [--invoice-lines N]" with the program's menu: generates the demo at
// rbi::paths::demoDatabase(), writes "vadorussl.txt" and "duvuvod.txt"
// into the base folder unless they exist, prints where the database is and
// the table of demo users, and returns 0; prints a Spanish message to
// stderr and returns 1 on failure.
int makeDemoMain(const QStringList &arguments, const QList<MenuOption> &menu);

} // namespace rbi::demo
