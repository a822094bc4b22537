#!/usr/bin/env bash
# Builds two copies of a small demo and compares every report window on them
# with scripts/compare-engines.sh: the kit that compares SQLite with SQL
# Server, run SQLite against SQLite so that it keeps working.
set -euo pipefail
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"
command -v pdftotext >/dev/null || { echo "pdftotext is not installed"; exit 77; }
/usr/bin/python3 -c "import openpyxl" 2>/dev/null || { echo "python3-openpyxl is not installed"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for side in a b; do
  DUVUVOD_HOME="$work/$side" "$program" --make-demo --invoice-lines 400 >/dev/null
done
REPORTERIA_PROGRAM="$program" bash "$here/../../scripts/compare-engines.sh" "$work/a" "$work/b" --out "$work/out"
