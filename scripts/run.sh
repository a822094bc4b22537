#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo database when absent and
# starts the program on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
base=${DUVUVOD_HOME:-$HOME/duvuvod}
if [ ! -f "$base/demo.db" ]; then
  "$BUILD_DIR/reporteria-bi" --make-demo
fi
if [ -f "$base/demo.db" ] && [ $# -eq 0 ]; then
  echo "Demo: entre como GERENTE / GERENTE (todos los reportes) o ADMIN / ADMIN (también los perfiles);" \
       "los demás usuarios están en demo/README.md."
fi
exec "$BUILD_DIR/reporteria-bi" "$@"
