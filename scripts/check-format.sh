#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it
# with the repository's .clang-format; lists each such file with the lines.
#
#   scripts/check-format.sh [REPOSITORY]
set -euo pipefail
cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}"

command -v clang-format >/dev/null || { echo "clang-format is missing" >&2; exit 2; }
status=0
while IFS= read -r -d '' file; do
    if ! clang-format --dry-run --Werror "${file}" 2>/dev/null; then
        echo "${file} is not formatted:"
        clang-format --dry-run "${file}" 2>&1 | head -n 20
        status=1
    fi
done < <(git ls-files -z -- '*.cpp' '*.h')
((status == 0)) && echo "Every C++ file is formatted."
exit "${status}"
