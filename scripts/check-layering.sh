#!/usr/bin/env bash
# Fails when a source folder includes a header of a folder above it. The
# folders link in one order, lowest first; a file may include its own folder
# and the ones below. Tests are held to the order of the folder they test.
#
#   scripts/check-layering.sh [REPOSITORY]
set -euo pipefail
cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}"

order=(platform settings store ical caldav engine mascot browse app)
declare -A rank
for index in "${!order[@]}"; do rank[${order[index]}]=${index}; done

status=0
for root in src tests; do
    for folder in "${order[@]}"; do
        [[ -d "${root}/${folder}" ]] || continue
        while IFS=: read -r file line include; do
            target=${include#*\"}
            target=${target%%/*}
            [[ -n "${rank[${target}]+set}" ]] || continue
            if ((rank[${target}] > rank[${folder}])); then
                echo "${file}:${line}: ${folder} must not include ${target} (${include#*#include })"
                status=1
            fi
        done < <(grep -rnE --include='*.cpp' --include='*.h' '^\s*#\s*include\s+"[a-z_]+/' \
            "${root}/${folder}" || true)
    done
done
((status == 0)) && echo "Every include points to its own folder or a lower one."
exit "${status}"
