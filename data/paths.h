#pragma once
// The program's fixed folders. The base folder stands for "c:\duvuvod\":
// C:\duvuvod\ on Windows, $HOME/duvuvod/ elsewhere, and the environment
// variable DUVUVOD_HOME overrides it everywhere. Paths end with a separator.

#include <QString>

namespace rbi::paths {

QString baseFolder();        // ".../duvuvod/"
QString documentsFolder();   // baseFolder() + "documentos/"
QString demoDatabase();      // baseFolder() + "demo.db"

} // namespace rbi::paths
