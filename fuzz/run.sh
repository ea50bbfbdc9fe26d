#!/usr/bin/env bash
# Builds the fuzz targets with clang 16, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, and runs each until it has had
# SECONDS of processor time, at low priority and at most JOBS (default 2) at
# once.
#
#   fuzz/run.sh SECONDS [TARGET...]      (targets: every one by default)
#
# Each target starts from its seeds (fuzz/corpus/TARGET, the shipped files
# the target names in fuzz/CMakeLists.txt, and fuzz/regressions/TARGET) and
# keeps what it finds new in build-fuzz/fuzz/corpus/TARGET. A crash, hang,
# leak or sanitizer report leaves its input in build-fuzz/fuzz/artifacts/
# and its log in build-fuzz/fuzz/logs/; the script then ends with 1. Copy
# such an input into fuzz/regressions/TARGET once the fault is mended: the
# test run replays it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/common.sh

(($# >= 1)) && [[ "$1" =~ ^[0-9]+$ ]] || { sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
seconds=$1
shift
jobs=${JOBS:-2}
all_targets=(date_time movie ini_file descriptor name_days event_xml filter_expression
    ical_calendar dav_multistatus)
targets=("${@:-${all_targets[@]}}")

# The longest input each target tries: a little above its largest seed.
declare -A max_len=([ini_file]=20000 [descriptor]=20000 [name_days]=16000 [event_xml]=8192
    [filter_expression]=1024 [date_time]=1024 [movie]=262144 [ical_calendar]=8192
    [dav_multistatus]=8192)

install_packages "${VOMBREL_BUILD_PACKAGES[@]}" "${VOMBREL_FUZZ_PACKAGES[@]}"
build=build-fuzz
[[ -f "${build}/CMakeCache.txt" ]] || cmake -S . -B "${build}" -G Ninja \
    -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 -DVOMBREL_BUILD_FUZZ=ON \
    -DVOMBREL_BUILD_TESTS=OFF -DVOMBREL_BUILD_BENCH=OFF
cmake --build "${build}" -j "$(nproc)" --target fuzz_targets

out=${build}/fuzz
command -v llvm-symbolizer >/dev/null && export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-$(command -v llvm-symbolizer)}
# fuzz_one TARGET: one run; its exit status is the fuzzer's.
fuzz_one() {
    local target=$1
    local seeds=${out}/seeds/${target}
    rm -rf "${seeds}" "${out}/artifacts/${target}"
    mkdir -p "${seeds}" "${out}/corpus/${target}" "${out}/artifacts/${target}" "${out}/logs"
    cp fuzz/corpus/"${target}"/* fuzz/regressions/"${target}"/* "${seeds}/" 2>/dev/null || true
    local shipped
    for shipped in $(cat "${out}/${target}.shipped" | tr ';' ' '); do cp "${shipped}" "${seeds}/"; done
    echo "fuzzing ${target} for ${seconds} s of processor time"
    : >"${out}/logs/${target}.log"
    # Rounds until the target has had its processor time: on a busy machine
    # a round of SECONDS real seconds gets less than that. Each round goes on
    # from the corpus the previous ones kept.
    local spent_ms=0 round_ms user system
    while ((spent_ms < seconds * 1000)); do
        local round_seconds=$(((seconds * 1000 - spent_ms + 999) / 1000))
        read -r user system < <(
            TIMEFORMAT='%3U %3S'
            {
                # One worker process that goes on after a finding, so that a
                # round lasts its whole time and collects every finding of it.
                # Time limits are of real time: at low priority on a busy
                # machine an input that takes a tenth of a second of
                # processor can take seconds.
                time nice -n 15 "${out}/fuzz_${target}" -fork=1 -ignore_crashes=1 \
                    -ignore_timeouts=1 -ignore_ooms=1 -max_total_time="${round_seconds}" \
                    -timeout=60 -report_slow_units=60 -rss_limit_mb=2048 \
                    -max_len="${max_len[${target}]}" \
                    -artifact_prefix="${out}/artifacts/${target}/" \
                    "${out}/corpus/${target}" "${seeds}" >>"${out}/logs/${target}.log" 2>&1
            } 2>&1
        ) || true
        round_ms=$(awk -v u="${user}" -v s="${system}" 'BEGIN { printf "%d", (u + s) * 1000 }')
        # A round that got no processor at all would never end the loop.
        ((round_ms > 0)) || round_ms=1000
        spent_ms=$((spent_ms + round_ms))
    done
    echo "cpu: $((spent_ms / 1000)) s" >>"${out}/logs/${target}.log"
    # Each finding leaves its input (crash-, timeout-, oom-, leak-...).
    [[ -z "$(ls -A "${out}/artifacts/${target}")" ]]
}

failed=()
running=0
declare -A pid_target
for target in "${targets[@]}"; do
    if ((running >= jobs)); then
        wait -n -p done_pid || failed+=("${pid_target[${done_pid}]}")
        running=$((running - 1))
    fi
    fuzz_one "${target}" &
    pid_target[$!]=${target}
    running=$((running + 1))
done
while ((running > 0)); do
    wait -n -p done_pid || failed+=("${pid_target[${done_pid}]}")
    running=$((running - 1))
done

for target in "${targets[@]}"; do
    echo "${target}: $(grep -E '^#[0-9]+: cov' "${out}/logs/${target}.log" | tail -n 1)"
    echo "${target}: $(grep '^cpu:' "${out}/logs/${target}.log")"
done
if ((${#failed[@]})); then
    echo "Findings in: ${failed[*]} (inputs in ${out}/artifacts/, logs in ${out}/logs/)" >&2
    exit 1
fi
echo "No findings in ${seconds} s per target."
