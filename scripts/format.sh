#!/usr/bin/env bash
# Formats every C++ source of the tree with clang-format (.clang-format).
# --check changes nothing and fails, naming the files, when one is not
# formatted (.ci/run uses it).
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
    # A merge left unresolved in any tracked file.
    if git grep -n -E '^(<<<<<<<|>>>>>>>) ' -- . ':!*.xlsx'; then
        echo "marcas de conflicto sin resolver"
        exit 1
    fi
    if ! clang-format --dry-run -Werror "${files[@]}" 2>/tmp/rbi-format.$$; then
        grep -o '^[^:]*:[0-9]*:[0-9]*: error' /tmp/rbi-format.$$ | cut -d: -f1 | sort -u \
            | sed 's/^/sin formato: /'
        rm -f /tmp/rbi-format.$$
        echo "Ejecute: bash scripts/format.sh"
        exit 1
    fi
    rm -f /tmp/rbi-format.$$
else
    clang-format -i "${files[@]}"
fi
