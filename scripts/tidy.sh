#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy: checks that find real faults) on the C++
# files a change touches, using the build folder's compilation database.
#   RBI_TIDY_BASE  the commit the change starts from (default HEAD~1);
#                  "all" checks every file of the tree (slow).
#   BUILD_DIR      the configured build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
base=${RBI_TIDY_BASE:-HEAD~1}
if [ "$base" = "all" ]; then
    mapfile -t files < <(git ls-files '*.cpp')
elif git rev-parse -q --verify "$base^{commit}" >/dev/null; then
    mapfile -t files < <(git diff --name-only --diff-filter=AMR "$base" HEAD -- '*.cpp')
else
    # A clone without the base commit (a shallow one): nothing to compare
    # with. Checking every file instead would take the better part of an
    # hour; RBI_TIDY_BASE=all asks for that on purpose.
    echo "clang-tidy: no se encontró el commit $base; no se revisa nada"
    exit 0
fi
# Only the files the build compiles (a deleted or generated file is not in it).
checked=()
for f in "${files[@]}"; do
    grep -q "\"file\": \"$PWD/$f\"" "$BUILD_DIR/compile_commands.json" && checked+=("$f")
done
if [ ${#checked[@]} -eq 0 ]; then
    echo "clang-tidy: ningún archivo C++ cambiado"
    exit 0
fi
echo "clang-tidy: ${#checked[@]} archivo(s)"
printf '%s\n' "${checked[@]}" | xargs -P"$(nproc)" -n1 clang-tidy -p "$BUILD_DIR" --quiet
