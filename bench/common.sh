# Sourced by the benchmark scripts: where the program is built and where the
# demo databases are kept.
#
#   BENCH_BUILD_DIR   an existing build folder: its programs are used as they
#                     are and nothing is configured or built. Without it the
#                     benchmarks configure and build build-bench (Release) in
#                     the checkout.
#   BENCH_DEMO_DIR    where the generated demo databases go (default: the
#                     build folder). Demos of a million lines take 640 MB.

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench_build_dir=${BENCH_BUILD_DIR:-$bench_root/build-bench}

# Builds the targets named unless BENCH_BUILD_DIR was given.
bench_build() {
    if [ -n "${BENCH_BUILD_DIR:-}" ]; then
        return 0
    fi
    cmake -S "$bench_root" -B "$bench_build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$bench_build_dir" --target "$@" >/dev/null
}

# The folder holding a demo of $1 invoice lines, made with the program $2
# when missing; prints its path.
bench_demo_home() {
    local home=${BENCH_DEMO_DIR:-$bench_build_dir}/aging-home-$1
    if [ ! -f "$home/demo.db" ]; then
        mkdir -p "$home"
        echo "Generando la base de demostración ($1 líneas de factura) en $home ..." >&2
        DUVUVOD_HOME=$home "$2" --make-demo --invoice-lines "$1" >/dev/null
    fi
    echo "$home"
}
