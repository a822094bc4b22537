#!/usr/bin/env bash
# Billing movements (invoice and return lines of every company and location)
# on the demo database with INVOICE_LINES invoice lines (default 1,000,000),
# over the whole period of the demo, in RUNS paired runs (default 3):
#   1. the program in automation mode opens "Movimientos de Facturación",
#      types the date range and presses "Imprimir", which writes the filled
#      spreadsheet; its SQL trace keeps the statement it sent;
#   2. the sqlite3 command-line shell runs that same statement on the same
#      database and writes the rows as CSV.
# Prints each pair and the medians; the last line is
#   ratio=<median of the pairs' program CPU seconds / sqlite3 CPU seconds> peak_mb=<median program peak RSS in MB>
# (CPU time, user + system: on a shared machine wall time measures the other
# work as much as this one; wall seconds are printed beside it).
#
# The statement is translated for the shell only where it cannot read the
# program's SQL Server text (see shell_statement.py); dates come out of the
# shell as Julian day numbers, not as formatted dates, and no spreadsheet is
# written: the shell does less work than the program.
#
# Measured on the shared 2-core machine while other builds ran (load average
# about 20), 1,000,000 invoice lines, 960,685 result rows, a 182 MB workbook:
# program 115-178 s, sqlite3 61-100 s of wall-clock time (a wall ratio of
# 1.83, before the ratio was taken in CPU time), peak 49 MB. In CPU time, one
# pair on the 1,000,000-line demo: program 25.7 s, sqlite3 19.9 s, 1.29.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
lines=${1:-1000000}
runs=${RUNS:-${BENCH_REPEAT:-3}}
source "$root/bench/common.sh"

# BILLING_PROGRAM runs an already built program instead of building one.
program=${BILLING_PROGRAM:-}
if [ -z "$program" ]; then
    bench_build reporteria-bi
    program=$bench_build_dir/reporteria-bi
fi

# The aging benchmark's demo of the same size serves too.
home=$(bench_demo_home "$lines" "$program")
db=$home/demo.db

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The demo's documents start on 1 January two years back.
desde=${BILLING_FROM:-01/01/$(( $(date +%Y) - 2 ))}
hasta=${BILLING_TO:-$(date +%d/%m/%Y)}

for run in $(seq 1 "$runs"); do
    rm -f "$work/sql.log"
    /usr/bin/time -f "%e %U %S %M" -o "$work/app.time" \
        env DUVUVOD_HOME="$home" QT_QPA_PLATFORM=offscreen \
        "$program" --batch --user ADMIN --password ADMIN --sql-log "$work/sql.log" \
        --open mniMovimientosdeFacturacin1 --set "editfac_fechad=$desde" --set "editfac_fechah=$hasta" \
        --click btnImprimir >"$work/app.out" 2>"$work/app.err" || {
            echo "el programa falló:"; cat "$work/app.out" "$work/app.err"; exit 1; }
    xlsx=$(sed -n 's/^archivo: //p' "$work/app.out" | tail -1)
    if [ -z "$xlsx" ] || [ ! -f "$xlsx" ]; then
        echo "el programa no escribió la hoja:"; cat "$work/app.out" "$work/app.err"; exit 1
    fi

    /usr/bin/python3 "$root/bench/billing/shell_statement.py" "$work/sql.log" vwfacturas_detalle >"$work/query.sql"
    /usr/bin/time -f "%e %U %S %M" -o "$work/sqlite.time" \
        sqlite3 -bail -csv -header "$db" <"$work/query.sql" >"$work/rows.csv"

    read -r app_s app_u app_sys app_kb <"$work/app.time"
    read -r sql_s sql_u sql_sys sql_kb <"$work/sqlite.time"
    app_cpu=$(awk -v u="$app_u" -v s="$app_sys" 'BEGIN { printf "%.2f", u + s }')
    sql_cpu=$(awk -v u="$sql_u" -v s="$sql_sys" 'BEGIN { printf "%.2f", u + s }')
    csv_rows=$(( $(wc -l <"$work/rows.csv") - 1 ))
    echo "corrida $run: programa CPU ${app_cpu}s (reloj ${app_s}s) pico ${app_kb} KB; sqlite3 CPU ${sql_cpu}s (reloj ${sql_s}s) pico ${sql_kb} KB, $csv_rows filas CSV"
    echo "$app_cpu $sql_cpu $app_kb $app_s $sql_s" >>"$work/pairs"
done

echo "base: $db"
echo "hoja: $xlsx ($(du -h "$xlsx" | cut -f1))"
/usr/bin/python3 - "$work/pairs" <<'PY'
import statistics, sys
pairs = [tuple(map(float, l.split())) for l in open(sys.argv[1]) if l.strip()]
ratios = [p[0] / max(p[1], 0.01) for p in pairs]
peak = statistics.median(p[2] for p in pairs) / 1024.0
print("mediana: programa CPU %.2fs (reloj %.2fs), sqlite3 CPU %.2fs (reloj %.2fs)" % (
    statistics.median(p[0] for p in pairs), statistics.median(p[3] for p in pairs),
    statistics.median(p[1] for p in pairs), statistics.median(p[4] for p in pairs)))
print("ratio=%.2f peak_mb=%.0f" % (statistics.median(ratios), peak))
PY
