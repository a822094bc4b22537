#!/usr/bin/env bash
# Receivables aging, detailed shape, on the demo database with INVOICE_LINES
# invoice lines (default 1,000,000):
#   1. the program in automation mode opens the window, sets the cut-off date,
#      chooses "Detallado" and presses "Imprimir", which writes the filled
#      spreadsheet; its SQL trace keeps the statement it sent;
#   2. the sqlite3 command-line shell runs that same statement on the same
#      database and writes the rows as CSV.
# Prints both times and peak memories; the last line is
#   ratio=<program seconds / sqlite3 seconds> peak_mb=<program peak RSS in MB>
#
# What is translated for the sqlite3 shell, and why (nothing else changes):
#   - the date parameters (:cxc_fecha, :fecha1 .. :fecha6) are given with
#     ".parameter set" as the Julian day number the program binds, since the
#     shell has no date type;
#   - "char(39)+pag_codigo" becomes "char(39)||pag_codigo": the program's
#     SQL Server text concatenates with "+", which SQLite reads as addition
#     (the program's own SQLite layer makes the same rewrite).
# Dates therefore come out of the shell as Julian day numbers, not as
# formatted dates: the shell does less work than the program there.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
lines=${1:-1000000}
build=${BENCH_BUILD_DIR:-$root/build-bench}   # the benchmarks' Release build

# AGING_PROGRAM runs an already built program instead of building one.
program=${AGING_PROGRAM:-}
if [ -z "$program" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" --target reporteria-bi >/dev/null
    program=$build/reporteria-bi
fi

home=$build/aging-home-$lines
if [ ! -f "$home/demo.db" ]; then
    mkdir -p "$home"
    echo "Generando la base de demostración ($lines líneas de factura) en $home ..."
    DUVUVOD_HOME=$home "$program" --make-demo --invoice-lines "$lines" >/dev/null
fi
db=$home/demo.db

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cutoff=${AGING_CUTOFF:-$(date +%d/%m/%Y)}

# 1. The program.
/usr/bin/time -f "%e %M" -o "$work/app.time" \
    env DUVUVOD_HOME="$home" QT_QPA_PLATFORM=offscreen \
    "$program" --batch ${AGING_LOGIN:---user ADMIN --password ADMIN} --sql-log "$work/sql.log" \
    --open mniAntiguedaddeSaldos1 --set rgTipo=Detallado --set "editcxc_fecha_corte=$cutoff" \
    --click btnImprimir >"$work/app.out" 2>"$work/app.err" || {
        echo "el programa falló:"; cat "$work/app.out" "$work/app.err"; exit 1; }
xlsx=$(sed -n 's/^archivo: //p' "$work/app.out" | tail -1)
if [ -z "$xlsx" ] || [ ! -f "$xlsx" ]; then
    echo "el programa no escribió la hoja:"; cat "$work/app.out" "$work/app.err"; exit 1
fi

# 2. The same statement through the sqlite3 shell.
/usr/bin/python3 "$root/bench/aging/shell_statement.py" "$work/sql.log" vwtransacciones_cxc >"$work/query.sql"
/usr/bin/time -f "%e %M" -o "$work/sqlite.time" \
    sqlite3 -bail -csv -header "$db" <"$work/query.sql" >"$work/rows.csv"

read -r app_s app_kb <"$work/app.time"
read -r sql_s sql_kb <"$work/sqlite.time"
csv_rows=$(( $(wc -l <"$work/rows.csv") - 1 ))
echo "base: $db"
echo "hoja: $xlsx ($(du -h "$xlsx" | cut -f1))"
echo "programa: ${app_s}s, pico ${app_kb} KB"
echo "sqlite3:  ${sql_s}s, pico ${sql_kb} KB, $csv_rows filas CSV"
/usr/bin/python3 - "$app_s" "$sql_s" "$app_kb" <<'PY'
import sys
app, shell, kb = float(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3])
print("ratio=%.2f peak_mb=%.0f" % (app / max(shell, 0.01), kb / 1024.0))
PY
