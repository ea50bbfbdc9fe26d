#!/usr/bin/env bash
# End-to-end runs of the real program on a virtual X display with a window
# manager and a tray host.
#
#   tests/e2e/run.sh --binary PATH [--artifacts DIR] [-k PATTERN] [CASE_FILE...]
#
# Screenshots go to DIR (default ./e2e-artifacts); -k runs only the cases
# whose name contains PATTERN.
# Each file in cases/ holds functions named case_*; each such function is one
# case, run in a subshell with a fresh user (new_user / known_user), and
# fails by returning non-zero or calling fail. Every program copy a case
# starts is stopped after it; the X session is stopped when the run ends,
# however it ends. Screenshots go to the artifacts folder.
set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_BINARY=""
E2E_ARTIFACTS=""
case_files=()
pattern=""
while (($#)); do
    case "$1" in
    --binary) E2E_BINARY=$(realpath "$2"); shift 2 ;;
    --artifacts) E2E_ARTIFACTS=$2; shift 2 ;;
    -k) pattern=$2; shift 2 ;;
    -h | --help) sed -n '2,16p' "$0"; exit 0 ;;
    *) case_files+=("$1"); shift ;;
    esac
done
[[ -x "${E2E_BINARY}" ]] || { echo "e2e: --binary must name the built program" >&2; exit 2; }
((${#case_files[@]})) || case_files=("${here}"/cases/*.sh)
for tool in Xvfb openbox tint2 xdotool xprop xdpyinfo import hsetroot; do
    command -v "${tool}" >/dev/null || { echo "e2e: ${tool} is missing" >&2; exit 2; }
done

E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/vombrel-e2e.XXXXXX")
E2E_ARTIFACTS=${E2E_ARTIFACTS:-${PWD}/e2e-artifacts}
mkdir -p "${E2E_ARTIFACTS}"
E2E_ARTIFACTS=$(realpath "${E2E_ARTIFACTS}")
export E2E_BINARY E2E_ARTIFACTS E2E_WORK

source "${here}/lib/session.sh"
source "${here}/lib/program.sh"
E2E_PIDS_FILE="${E2E_WORK}/program-pids"
: >"${E2E_PIDS_FILE}"

finish() {
    stop_programs
    stop_x_session
    # E2E_KEEP=1 keeps the homes and logs of the run for a closer look.
    [[ -n "${E2E_KEEP:-}" ]] || rm -rf "${E2E_WORK}"
}
trap finish EXIT
trap 'exit 130' INT TERM

# fail MESSAGE: ends the current case as failed, with a screenshot.
fail() {
    echo "    FAIL: $*" >&2
    screenshot failure
    echo "    the program's windows:" >&2
    xwininfo -root -tree 2>/dev/null | grep -i 'vombrel' | sed 's/^ */      /' >&2
    exit 1
}

for file in "${case_files[@]}"; do
    source "${file}"
done

start_x_session || exit 1
echo "e2e: display ${DISPLAY}, screenshots in ${E2E_ARTIFACTS}"

passed=0
failed=()
for case_name in $(declare -F | awk '{print $3}' | grep '^case_'); do
    [[ -z "${pattern}" || "${case_name}" == *${pattern}* ]] || continue
    echo "--- ${case_name}"
    E2E_CASE=${case_name#case_}
    mkdir -p "${E2E_WORK}/${E2E_CASE}"
    rm -f "${E2E_ARTIFACTS}/${E2E_CASE}"-*.png
    (
        set -e
        "${case_name}"
    )
    status=$?
    stop_programs
    if ((status == 0)); then
        echo "    ok"
        passed=$((passed + 1))
    else
        failed+=("${case_name}")
        echo "    program output:" >&2
        sed 's/^/      /' "${E2E_WORK}/${E2E_CASE}/program.log" 2>/dev/null >&2
    fi
done

echo "e2e: ${passed} passed, ${#failed[@]} failed ${failed[*]:-}"
((${#failed[@]} == 0))
