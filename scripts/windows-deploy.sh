#!/usr/bin/env bash
# Copies what the Windows executables need at run time into a folder, beside
# them: the DLLs of Qt, SQLite, zlib and libdeflate (the toolchain's bin/;
# its libzip is not used: templates are read with zlib), the MinGW runtime, Qt's plugins (platforms windows, offscreen and
# minimal, the SQL drivers, the styles, the image formats), Qt's Spanish
# translations, the templates and the demo schema.
#
#   bash scripts/windows-deploy.sh TOOLCHAIN_PREFIX DEST
#
# Used by scripts/build-windows.sh (the tests' folder) and
# scripts/package-windows.sh (the installer's contents).
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$1
dest=$2
mkdir -p "$dest"

for dll in "$prefix"/bin/*.dll; do
  [ "$(basename "$dll")" = libzip.dll ] || cp -u "$dll" "$dest/"
done
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  path=$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")
  if [ ! -f "$path" ]; then
    echo "No se encontró $dll del compilador MinGW-w64." >&2
    exit 1
  fi
  cp -u "$path" "$dest/"
done
for plugins in platforms sqldrivers styles imageformats printsupport; do
  if [ -d "$prefix/plugins/$plugins" ]; then
    mkdir -p "$dest/$plugins"
    cp -u "$prefix/plugins/$plugins"/*.dll "$dest/$plugins/"
  fi
done

# Qt's dialogs in Spanish: qt_es.qm (the name windeployqt ships) names
# qtbase_es.qm and qtmultimedia_es.qm, which must be beside it.
translations=/usr/share/qt6/translations
mkdir -p "$dest/translations"
for qm in qt_es.qm qtbase_es.qm qtmultimedia_es.qm; do
  if [ ! -f "$translations/$qm" ]; then
    echo "No se encontró $translations/$qm (paquete qt6-translations-l10n)." >&2
    exit 1
  fi
  cp -u "$translations/$qm" "$dest/translations/"
done

mkdir -p "$dest/templates" "$dest/demo/schema"
cp -u templates/*.xlsx "$dest/templates/"
cp -u demo/schema/*.sql "$dest/demo/schema/"
