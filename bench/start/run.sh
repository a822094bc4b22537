#!/usr/bin/env bash
# A short window's batch run from start to exit against a Qt "hello": see
# run.py. The demo has INVOICE_LINES invoice lines (default 10,000).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
lines=${1:-10000}
shift || true
source "$root/bench/common.sh"
bench_build reporteria-bi bench_hello
program=$bench_build_dir/reporteria-bi
home=$(bench_demo_home "$lines" "$program")
exec /usr/bin/python3 "$root/bench/start/run.py" "$program" "$bench_build_dir/bench/start/bench_hello" "$home" "$@"
