#pragma once
// The statements of the window register (table `ayuda`: one row per window
// the program has opened, by object name in capitals, with its caption).
//
//   registeredWindow("TFX")  -> "select *", "  from ayuda", " where ayuda_nombre = 'TFX'"
//   registerWindow()         -> "insert into ayuda (ayuda_nombre, ayuda_descripcion)",
//                               "values (:ayuda_nombre, :ayuda_descripcion)"

#include <QString>
#include <QStringList>

namespace rbi::statements {

// The register's row of a window (the name spliced as quoted text).
QStringList registeredWindow(const QString &name);

// Registers a window: :ayuda_nombre, :ayuda_descripcion.
QStringList registerWindow();

} // namespace rbi::statements
