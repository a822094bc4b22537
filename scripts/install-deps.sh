#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, run and test.
# Only what is missing is installed; safe to run again.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config ccache lld
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libqt6sql6-sqlite libqt6sql6-odbc libgl-dev
  libsqlite3-dev sqlite3 zlib1g-dev libdeflate-dev libxlsxwriter-dev
  unixodbc-dev tdsodbc
  # The demo loader is tested through a real ODBC driver (SQLite's).
  libsqliteodbc
  # .ci/run checks the formatting and runs clang-tidy on changed files.
  clang-format clang-tidy
  fonts-dejavu-core fonts-liberation2 xvfb xauth
  python3 python3-openpyxl poppler-utils time dpkg-dev
  # Recalculates written workbooks for the tests that check formula results
  # (they are skipped without it) and turns outputs into PDF to look at.
  libreoffice-calc-nogui
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Instalando paquetes: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
