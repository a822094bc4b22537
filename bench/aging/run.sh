#!/usr/bin/env bash
# Receivables aging, detailed shape, on the demo database with INVOICE_LINES
# invoice lines (default 1,000,000):
#   1. the program in automation mode opens the window, sets the cut-off date,
#      chooses "Detallado" and presses "Imprimir", which writes the filled
#      spreadsheet; its SQL trace keeps the statement it sent;
#   2. the sqlite3 command-line shell runs that same statement on the same
#      database and writes the rows as CSV.
# Each runs BENCH_REPEAT times (default 3), in alternation. Prints the median
# times and peak memories; the last line is
#   ratio=<program CPU seconds / sqlite3 CPU seconds> peak_mb=<program peak RSS in MB>
# (CPU time, user + system: less sensitive than wall time to other load).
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
source "$root/bench/common.sh"

# AGING_PROGRAM runs an already built program instead of building one.
program=${AGING_PROGRAM:-}
if [ -z "$program" ]; then
    bench_build reporteria-bi
    program=$bench_build_dir/reporteria-bi
fi

home=$(bench_demo_home "$lines" "$program")
db=$home/demo.db

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cutoff=${AGING_CUTOFF:-$(date +%d/%m/%Y)}

repeat=${BENCH_REPEAT:-3}

# Runs the program once; its CPU seconds, wall seconds and peak (KB) go to
# the file $1.
run_program() {
    /usr/bin/time -f "%e %U %S %M" -o "$1" \
        env DUVUVOD_HOME="$home" QT_QPA_PLATFORM=offscreen \
        "$program" --batch ${AGING_LOGIN:---user ADMIN --password ADMIN} --sql-log "$work/sql.log" \
        --open mniAntiguedaddeSaldos1 --set rgTipo=Detallado --set "editcxc_fecha_corte=$cutoff" \
        --click btnImprimir >"$work/app.out" 2>"$work/app.err" || {
            echo "el programa falló:"; cat "$work/app.out" "$work/app.err"; exit 1; }
    xlsx=$(sed -n 's/^archivo: //p' "$work/app.out" | tail -1)
    if [ -z "$xlsx" ] || [ ! -f "$xlsx" ]; then
        echo "el programa no escribió la hoja:"; cat "$work/app.out" "$work/app.err"; exit 1
    fi
}

run_shell() {
    /usr/bin/time -f "%e %U %S %M" -o "$1" \
        sqlite3 -bail -csv -header "$db" <"$work/query.sql" >"$work/rows.csv"
}

# The program and the shell run in alternation, $repeat times each (the
# first program run also gives the statement for the shell).
for ((i = 0; i < repeat; ++i)); do
    run_program "$work/app.$i.time"
    if [ "$i" = 0 ]; then
        /usr/bin/python3 "$root/bench/aging/shell_statement.py" "$work/sql.log" vwtransacciones_cxc >"$work/query.sql"
    fi
    run_shell "$work/sqlite.$i.time"
done

csv_rows=$(( $(wc -l <"$work/rows.csv") - 1 ))
echo "base: $db"
echo "hoja: $xlsx ($(du -h "$xlsx" | cut -f1))"
/usr/bin/python3 - "$work" "$repeat" "$csv_rows" <<'PY'
import statistics, sys
work, repeat, rows = sys.argv[1], int(sys.argv[2]), sys.argv[3]
def read(name):
    runs = []
    for i in range(repeat):
        wall, user, system, kb = open("%s/%s.%d.time" % (work, name, i)).read().split()[-4:]
        runs.append((float(wall), float(user) + float(system), int(kb)))
    return (statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs),
            statistics.median(r[2] for r in runs) / 1024.0)
app, shell = read("app"), read("sqlite")
print("medianas de %d corridas alternadas de cada uno:" % repeat)
print("programa: %.2fs reloj, %.2fs CPU, pico %.0f MB" % app)
print("sqlite3:  %.2fs reloj, %.2fs CPU, pico %.0f MB, %s filas CSV" % (shell + (rows,)))
print("razón de reloj %.2f" % (app[0] / max(shell[0], 0.01)))
print("ratio=%.2f peak_mb=%.0f" % (app[1] / max(shell[1], 0.01), app[2]))
PY
