#!/usr/bin/env bash
# Every report window on demos of INVOICE_LINES and INVOICE_LINES/10 invoice
# lines (default 1,000,000), against the sqlite3 shell: see run.py.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
lines=${1:-1000000}
shift || true
source "$root/bench/common.sh"

program=${WINDOWS_PROGRAM:-}
if [ -z "$program" ]; then
    bench_build reporteria-bi
    program=$bench_build_dir/reporteria-bi
fi
[ -x "$program" ] || { echo "no existe el programa $program" >&2; exit 1; }

big=$(bench_demo_home "$lines" "$program")
small=$(bench_demo_home "$(( lines / 10 ))" "$program")
echo "programa: $program"
echo "bases: $big/demo.db, $small/demo.db"
exec /usr/bin/python3 "$root/bench/windows/run.py" "$program" "$big" "$small" "$@"
