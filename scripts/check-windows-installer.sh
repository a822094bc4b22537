#!/usr/bin/env bash
# Installs the Windows installer silently under Wine in a fresh Wine prefix,
# builds the demo database and runs two reports (a workbook and a PDF) from
# the installed folder with reporteria-bi-cli.exe, then uninstalls and checks that nothing of
# the program is left. Run after scripts/package-windows.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-windows}
version=$(sed -n 's/^project(ReporteriaBI VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
setup=$PWD/$BUILD_DIR/reporteria-bi-$version-setup.exe
[ -f "$setup" ] || { echo "Falta $setup (scripts/package-windows.sh)." >&2; exit 1; }

export WINEPREFIX=$PWD/$BUILD_DIR/wineprefix-installer
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8
rm -rf "$WINEPREFIX"
wineboot -i >/dev/null 2>&1
wineserver -w
bash scripts/windows-fonts.sh
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

drive_c=$WINEPREFIX/drive_c
folder="$drive_c/Program Files/Reportería (BI)"
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Reportería (BI)"
fail() { echo "instalador: $*" >&2; exit 1; }

wine "$setup" /S
wineserver -w
for f in reporteria-bi.exe reporteria-bi-cli.exe desinstalar.exe Qt6Core.dll libsqlite3-0.dll \
         platforms/qwindows.dll platforms/qoffscreen.dll sqldrivers/qsqlite.dll sqldrivers/qsqlodbc.dll \
         translations/qt_es.qm translations/qtbase_es.qm templates/t_antiguedad_saldos_cxc_resumen.xlsx \
         demo/schema/10_core.sql; do
  [ -f "$folder/$f" ] || fail "no instaló $f"
done
[ -f "$menu/Reportería (BI).lnk" ] || fail "no creó el acceso del menú Inicio"

# From the installed folder, with the base folder of a Windows workstation
# (C:\duvuvod): the demo, then one report.
cli="C:\\Program Files\\Reportería (BI)\\reporteria-bi-cli.exe"
wine "$cli" --make-demo --invoice-lines 600
out=$(wine "$cli" --batch --user ADMIN --password ADMIN --open mniAntiguedaddeSaldos1 \
        --set rgTipo=Resumido --click btnImprimir | tr -d '\r')
echo "$out"
written=$(sed -n 's/^archivo: //p' <<< "$out" | head -1)
[ -n "$written" ] || fail "el reporte no escribió ningún archivo"
unix=$(winepath -u "$written" 2>/dev/null)
[ -s "$unix" ] || fail "no existe $written"
[ "$(head -c 4 "$unix" | od -An -tx1 | tr -d ' ')" = "504b0304" ] || fail "$written no es un libro de Excel"

# A band report written as PDF: its text needs the fonts the program finds
# by itself (this prefix sets no QT_QPA_FONTDIR).
out=$(wine "$cli" --batch --user ADMIN --password ADMIN --open mniResumenOperacionalVentas1 \
        --click btn1 | tr -d '\r')
echo "$out"
written=$(sed -n 's/^archivo: //p' <<< "$out" | head -1)
[ -n "$written" ] || fail "el reporte de bandas no escribió ningún archivo"
unix=$(winepath -u "$written" 2>/dev/null)
[ "$(head -c 5 "$unix")" = "%PDF-" ] || fail "$written no es un PDF"
grep -q "/FontFile" "$unix" || fail "$written no tiene fuentes: su texto falta"

wine "$folder/desinstalar.exe" /S "_?=C:\\Program Files\\Reportería (BI)"
wineserver -w
# Run in place (_?=), the uninstaller cannot remove itself.
rm -f "$folder/desinstalar.exe"
rmdir "$folder" 2>/dev/null || true
[ ! -e "$folder" ] || fail "la desinstalación dejó $(find "$folder" | head -5)"
[ ! -e "$menu" ] || fail "la desinstalación dejó el menú Inicio"
echo "instalador: instalado, demo y reporte desde la carpeta instalada, desinstalado"
