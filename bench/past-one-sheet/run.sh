#!/usr/bin/env bash
# A report with more rows than a worksheet holds, end to end: fills the
# benchmark template with ROWS rows (default 1,100,000) from SQLite, has
# LibreOffice open the workbook headless and save it again (recalculating
# the total), then checks in what LibreOffice wrote that every row is there,
# on more than one worksheet, and that the total equals SQLite's sum.
# The last line is "ok sheets=N rows=R total=T" or "FALLO: ...".
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
rows=${1:-1100000}
source "$root/bench/common.sh"
build=$bench_build_dir
bench_build bench_xlsx_fill
tool=$build/bench/xlsx-fill/bench_xlsx_fill
command -v soffice >/dev/null || { echo "FALLO: LibreOffice (soffice) no está instalado"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$root/bench/xlsx-fill/make_template.py" "$work/plantilla.xlsx"
"$tool" prepare "$work/datos.db" "$rows"
echo "llenando la plantilla con $rows filas..."
/usr/bin/time -f "programa: %e s, %M KB" "$tool" engine "$work/datos.db" "$work/plantilla.xlsx" "$work/largo.xlsx" 1 >/dev/null
echo "LibreOffice abre y guarda el libro..."
/usr/bin/time -f "LibreOffice: %e s, %M KB" soffice "-env:UserInstallation=file://$work/perfil" --headless \
    --convert-to xlsx --outdir "$work/calc" "$work/largo.xlsx" >/dev/null
expected=$(sqlite3 "$work/datos.db" "select count(*) || ' ' || printf('%.2f', sum(monto)) from datos")
/usr/bin/python3 - "$work/calc/largo.xlsx" $expected <<'PY'
import re, sys, zipfile
path, want_rows, want_total = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
z = zipfile.ZipFile(path)
sheets = sorted(n for n in z.namelist() if re.fullmatch(r"xl/worksheets/sheet\d+\.xml", n))
data_rows, total = 0, None
number = re.compile(rb'<c r="K(\d+)"[^>]*t="n"[^>]*><v>')
for name in sheets:
    text = z.read(name)
    # Data rows: the "numero" column holds a number on every data row only.
    data_rows += len(number.findall(text))
    m = re.search(rb'<f[^>]*>SUM\([^<]*</f><v>([-0-9.Ee+]+)</v>', text)
    if m:
        total = float(m.group(1))
problems = []
if len(sheets) < 2: problems.append(f"{len(sheets)} hoja(s)")
if data_rows != want_rows: problems.append(f"{data_rows} filas de {want_rows}")
if total is None or abs(total - want_total) > 0.01:
    problems.append(f"total {total} en vez de {want_total}")
print("FALLO: " + "; ".join(problems) if problems else f"ok sheets={len(sheets)} rows={data_rows} total={total:.2f}")
sys.exit(1 if problems else 0)
PY
