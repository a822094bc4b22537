#!/usr/bin/env bash
# Runs every report window on two base folders (HOME_A, HOME_B: each with its
# connection files) with the same parameters and lists every difference in
# what they write: workbooks cell by cell, PDF files page by page. Exit 0
# when both gave the same results, 1 when they differ. See
# scripts/compare_engines.py for the options; REPORTERIA_PROGRAM names the
# program (default: build/reporteria-bi of this checkout, else the installed one).
#
#   bash scripts/compare-engines.sh HOME_A HOME_B [--user U --password P] [--company C]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ -z "${REPORTERIA_PROGRAM:-}" ]; then
  if [ -x "$here/../${BUILD_DIR:-build}/reporteria-bi" ]; then
    REPORTERIA_PROGRAM="$here/../${BUILD_DIR:-build}/reporteria-bi"
  else
    REPORTERIA_PROGRAM="$(command -v reporteria-bi || true)"
  fi
fi
export REPORTERIA_PROGRAM
exec /usr/bin/python3 "$here/compare_engines.py" "$@"
