#pragma once
// The program's fixed folders. The base folder stands for "c:\duvuvod\":
// C:\duvuvod\ on Windows, $HOME/duvuvod/ elsewhere, and the environment
// variable DUVUVOD_HOME overrides it everywhere. Paths end with a separator.

#include <QString>

namespace rbi::paths {

QString baseFolder(); // ".../duvuvod/"
QString documentsFolder(); // baseFolder() + "documentos/", or the folder set below
// Sends this process's outputs to another folder (the automation mode's
// --documents); an empty folder restores the default.
void setDocumentsFolder(const QString &folder);
QString demoDatabase(); // baseFolder() + "demo.db"

} // namespace rbi::paths
