#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR). Extra configure options
# come from $CMAKE_ARGS (e.g. CMAKE_ARGS=-DRBI_WERROR=ON: warnings are errors).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
read -r -a extra_args <<< "${CMAKE_ARGS:-}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "${extra_args[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
