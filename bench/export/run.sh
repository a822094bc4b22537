#!/usr/bin/env bash
# Payables aging export, detailed shape, over a payables table inflated to
# about ROWS exported rows (default 500,000):
#   1. a small demo database is made once (or EXPORT_BASE_HOME's is copied), and its payables documents are
#      copied (new document numbers) until the open purchases the report
#      exports number about ROWS;
#   2. the program in automation mode opens "Antiguedad de Saldo Cuentas por
#      Pagar", chooses "Detallado" and presses "Imprimir", which exports the
#      hidden grid to a workbook; its SQL trace keeps the statement it sent;
#   3. the sqlite3 shell runs that same statement and writes CSV.
# The program and the shell run BENCH_REPEAT times each (default 3), in
# alternation. The last line is
#   ratio=<median program CPU s / median sqlite3 CPU s> peak_mb=<median program peak RSS>
# (CPU time, user + system: less sensitive than wall time to other load).
# The statement is translated for the shell as in bench/aging/run.sh.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
rows=${1:-500000}
source "$root/bench/common.sh"
build=$bench_build_dir
repeat=${BENCH_REPEAT:-3}

program=${EXPORT_PROGRAM:-}
if [ -z "$program" ]; then
    bench_build reporteria-bi
    program=$build/reporteria-bi
fi

home=${BENCH_DEMO_DIR:-$build}/export-home-$rows
db=$home/demo.db
cutoff=${EXPORT_CUTOFF:-$(date +%d/%m/%Y)}
cutoff_iso=$(echo "$cutoff" | awk -F/ '{ print $3 "-" $2 "-" $1 }')
if [ ! -f "$home/.inflated" ]; then
    rm -rf "$home"
    mkdir -p "$home"
    if [ -n "${EXPORT_BASE_HOME:-}" ]; then
        # A demo home made before (e.g. bench/aging's) is copied instead.
        cp "$EXPORT_BASE_HOME"/demo.db "$EXPORT_BASE_HOME"/*.txt "$home"/
        # The copied home names its own database file.
        echo "Provider=SQLite;Data Source=$db" >"$home/duvuvod.txt"
    else
        echo "Generando la base de demostración en $home ..."
        DUVUVOD_HOME=$home "$program" --make-demo --invoice-lines 20000 >/dev/null
    fi
    base=$(sqlite3 "$db" "select count(*) from viewtransacciones_cxp where cxp_fecha <= julianday('$cutoff_iso') and cxp_balance > 0.05 and cxp_estado <> 'R' and tdo_tipo = 'CO'")
    copies=$(( (rows + base - 1) / base - 1 ))
    echo "Copiando los $base documentos abiertos por pagar $copies veces ..."
    sqlite3 "$db" <<SQL
WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < $copies)
INSERT INTO transacciones_cxp
SELECT cia_codigo, loc_codigo, tdo_codigo, cxp_codigo + n * 10000000, cxp_fecha, cxp_fecha_vence, sup_codigo,
       mon_codigo, cxp_ncf, cxp_concepto, cxp_monto_original, cxp_balance, cxp_estado
  FROM transacciones_cxp, k
 WHERE cxp_codigo < 10000000 AND $copies > 0;
SQL
    touch "$home/.inflated"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_program() {
    /usr/bin/time -f "%e %U %S %M" -o "$1" \
        env DUVUVOD_HOME="$home" QT_QPA_PLATFORM=offscreen \
        "$program" --batch --user ADMIN --password ADMIN --sql-log "$work/sql.log" \
        --open mniAntiguedaddeSaldosSuplidores1 --set rgTipo=Detallado --set "editcxc_fecha_corte=$cutoff" \
        --click btnImprimir >"$work/app.out" 2>"$work/app.err" || {
            echo "el programa falló:"; cat "$work/app.out" "$work/app.err"; exit 1; }
    xlsx=$(sed -n 's/^archivo: //p' "$work/app.out" | tail -1)
    if [ -z "$xlsx" ] || [ ! -f "$xlsx" ]; then
        echo "el programa no escribió el libro:"; cat "$work/app.out" "$work/app.err"; exit 1
    fi
}

run_shell() {
    /usr/bin/time -f "%e %U %S %M" -o "$1" \
        sqlite3 -bail -csv -header "$db" <"$work/query.sql" >"$work/rows.csv"
}

for ((i = 0; i < repeat; ++i)); do
    run_program "$work/app.$i.time"
    if [ "$i" = 0 ]; then
        /usr/bin/python3 "$root/bench/aging/shell_statement.py" "$work/sql.log" viewtransacciones_cxp >"$work/query.sql"
    fi
    run_shell "$work/sqlite.$i.time"
done

csv_rows=$(( $(wc -l <"$work/rows.csv") - 1 ))
echo "base: $db"
echo "libro: $xlsx ($(du -h "$xlsx" | cut -f1))"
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
