#!/usr/bin/env bash
# The footprint of the real program on a virtual display (Xvfb, openbox and
# the tint2 panel), and of KAlarm beside it when it is installed:
#
#   - start to tray icon: from the launch to the moment the panel takes the
#     icon in (for KAlarm: its first window, icon or main window), median of
#     several starts, and the CPU time the program had used by then;
#   - RSS and PSS 30 s after the start;
#   - CPU time and voluntary context switches while it sits hidden in the
#     tray with nothing due, over --idle seconds;
#   - the same while it plays a held reminder (an important event due now),
#     over --play seconds (0: not measured), without and with a compositing
#     manager (xcompmgr), and the X server's CPU time meanwhile.
#
# Ours runs with a fresh database (only the built-in feasts) and with
# --events one-off events in the future; KAlarm with an empty calendar and
# with the same events in an iCalendar file as its calendar. Every copy has
# a home and XDG folders of its own. The idle copies run side by side, so
# they see the same load; CPU time, not wall time, is what is compared.
#
#   bench/footprint.sh [--binary build/vombrel-etirnel] [--events 10000]
#                      [--idle 300] [--play 20] [--starts 5] [--no-kalarm]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
binary="${root}/build/vombrel-etirnel"
events=10000
idle_seconds=300
play_seconds=20
starts=5
with_kalarm=1
while (($#)); do
    case "$1" in
    --binary) binary=$(realpath "$2") && shift ;;
    --events) events=$2 && shift ;;
    --idle) idle_seconds=$2 && shift ;;
    --play) play_seconds=$2 && shift ;;
    --starts) starts=$2 && shift ;;
    --no-kalarm) with_kalarm=0 ;;
    *)
        sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
        exit 2
        ;;
    esac
    shift
done
[[ -x "${binary}" ]] || { echo "footprint: no program at ${binary}" >&2; exit 1; }
command -v kalarm >/dev/null || with_kalarm=0

source "${root}/scripts/common.sh"
source "${root}/tests/e2e/lib/program.sh"
work=$(mktemp -d /tmp/footprint.XXXXXX)
PIDS=()
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill "${pid}" 2>/dev/null || true; done
    stop_virtual_display
    [[ -n "${FOOTPRINT_KEEP:-}" ]] || rm -rf "${work}"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# --- the processes' figures from /proc ---------------------------------------

# CPU time of PID in nanoseconds, user and system, of every thread it has
# run, also of those that have ended (Qt's pooled threads end after 30 s
# without work): /proc/PID/stat, in steps of a clock tick (10 ms).
cpu_ns() {
    awk -v tick="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%d\n", ($12 + $13) * 1e9 / tick }' \
        /proc/"$1"/stat 2>/dev/null || echo 0
}

# Voluntary context switches of each thread PID has now: "TID COUNT" lines.
voluntary_switches() {
    local task
    for task in /proc/"$1"/task/*; do
        awk -v tid="${task##*/}" '/^voluntary_ctxt_switches/ { print tid, $2 }' \
            "${task}/status" 2>/dev/null
    done
}

# switches_since BEFORE PID: the voluntary context switches since BEFORE (a
# voluntary_switches listing) of the threads that were there both times.
switches_since() {
    voluntary_switches "$2" | awk -v before="$1" '
        BEGIN { n = split(before, lines, "\n"); for (i = 1; i <= n; i++) {
            split(lines[i], f, " "); if (f[1] != "") was[f[1]] = f[2] } }
        $1 in was { sum += $2 - was[$1] } END { printf "%d\n", sum }'
}

# memory_kb PID FIELD: Rss or Pss of PID in kB.
memory_kb() {
    awk -v field="$2:" '$1 == field { print $2 }' /proc/"$1"/smaps_rollup
}

seconds() { awk -v ns="$1" 'BEGIN { printf "%.3f", ns / 1e9 }'; }
megabytes() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : "-" }'; }

# --- who comes into the tray and when ----------------------------------------

# Every window reparented on the screen, with the moment it was seen:
# "SECONDS.MICROSECONDS WINDOW" lines in work/reparented. The panel takes a
# tray icon in, and the window manager a new window, by reparenting it.
watch_reparenting() {
    stdbuf -oL xev -root -event substructure 2>/dev/null | while IFS= read -r line; do
        [[ "${line}" == *"window 0x"*", parent 0x"* ]] || continue
        line=${line#*window }
        echo "${EPOCHREALTIME} ${line%%,*}"
    done >>"${work}/reparented" &
    PIDS+=($!)
}

# first_window_after LAUNCHED CLASS: milliseconds from LAUNCHED to the first
# window of class CLASS reparented after it; empty when there is none.
first_window_after() {
    local moment window
    while read -r moment window; do
        awk -v a="${moment}" -v b="$1" 'BEGIN { exit !(a >= b) }' || continue
        xprop -id "${window}" WM_CLASS 2>/dev/null | grep -qi "\"$2\"" || continue
        awk -v a="${moment}" -v b="$1" 'BEGIN { printf "%d\n", (a - b) * 1000 }'
        return 0
    done <"${work}/reparented"
}

# wait_for_window LAUNCHED CLASS: waits up to 20 s; prints the milliseconds.
wait_for_window() {
    local tries elapsed
    for tries in $(seq 200); do
        elapsed=$(first_window_after "$1" "$2")
        [[ -n "${elapsed}" ]] && { echo "${elapsed}"; return 0; }
        sleep 0.1
    done
    echo "footprint: no $2 window came up" >&2
    return 1
}

# --- our program --------------------------------------------------------------

# fresh_home NAME: HOME and XDG folders of its own for one copy.
fresh_home() {
    export HOME="${work}/$1"
    export XDG_CONFIG_HOME="${HOME}/.config" XDG_DATA_HOME="${HOME}/.local/share"
    export XDG_CACHE_HOME="${HOME}/.cache" XDG_RUNTIME_DIR="${HOME}/runtime"
    mkdir -p "${HOME}" "${XDG_CONFIG_HOME}" "${XDG_DATA_HOME}" "${XDG_RUNTIME_DIR}"
    chmod 700 "${XDG_RUNTIME_DIR}"
}

# A user who has given the personal data and chosen no password, so no
# dialog opens; GREETING 0 starts without the greeting.
our_user() {
    local data="${XDG_DATA_HOME}/Vombrel_E-Tirnel"
    mkdir -p "${data}" "${XDG_CONFIG_HOME}/Vombrel_E-Tirnel"
    printf '[ORDER]\nName=Anna\nBirthday=1980.01.01\nGreeting=%s\n' "$1" >"${data}/settings.ini"
    printf '[Software]\nVombrel_E-Tirnel\\Paswd=empty\n' \
        >"${XDG_CONFIG_HOME}/Vombrel_E-Tirnel/registry.ini"
}

# The events of the runs: COUNT one-off events on the days after today, at
# spread times, as "DATE TIME" lines.
event_moments() {
    awk -v count="$1" -v today="$(date +%s)" 'BEGIN {
        for (n = 1; n <= count; n++) {
            t = today + 86400 * (1 + n % 3650) + 60 * (n % 1440)
            print strftime("%Y-%m-%d", t), strftime("%H:%M", t) ":00"
        }
    }'
}

# our_events_file PATH COUNT [now]: an export file of the program; "now"
# adds an important event whose warning is due at once.
our_events_file() {
    {
        export_file_head
        {
            event_moments "$2"
            # Three minutes ahead with a warning five minutes before: due now.
            if [[ "${3:-}" == now ]]; then date -d '+3 minutes' '+%Y-%m-%d %H:%M:00 true 5'; fi
        } | awk '{
            printf "<Event ID=\"%d\" Title=\"Event %d\" Category=\"1\" Repeat=\"0\" " \
                "Date=\"%s\" Time=\"%s\" SelectedDays=\"\" RepeatDayNr=\"1\" " \
                "ShowTimeDay=\"0\" ShowTimeHour=\"0\" ShowTimeMinute=\"%d\" " \
                "Important=\"%s\" Source=\"0\" DeleteTime=\"15\" Last=\"false\" " \
                "AdmonishDate=\"%s\" AdmonishTime=\"%s\" OriginalDate=\"%s\" " \
                "OriginalTime=\"%s\"/>\n", NR, NR, $1, $2, $4 + 0, $3 == "" ? "false" : $3,
                $1, $2, $1, $2
        }'
        printf '</Events></EventTable>\n'
    } >"$1"
}

# prepare_ours NAME COUNT GREETING [now]: a home with COUNT events (none:
# the database the program makes itself).
prepare_ours() {
    fresh_home "$1"
    our_user "$3"
    if [[ "$2" != none ]]; then
        our_events_file "${HOME}/events.xml" "$2" "${4:-}"
        env -u DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM=offscreen "${binary}" \
            --import "${HOME}/events.xml" >/dev/null 2>&1 ||
            { echo "footprint: the import of $2 events failed" >&2; exit 1; }
    fi
}

# start_ours NAME: starts the copy of home NAME; PROGRAM_PID, LAUNCHED.
start_ours() {
    fresh_home "$1"
    LAUNCHED=${EPOCHREALTIME}
    env -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
        "${binary}" --trace >>"${HOME}/program.log" 2>&1 &
    PROGRAM_PID=$!
    PIDS+=("${PROGRAM_PID}")
}

# --- KAlarm -------------------------------------------------------------------

# prepare_kalarm NAME COUNT: a home whose active-alarm calendar holds COUNT
# display alarms at the same moments as our events.
prepare_kalarm() {
    fresh_home "$1"
    local calendars="${XDG_DATA_HOME}/kalarm"
    mkdir -p "${calendars}"
    {
        printf 'BEGIN:VCALENDAR\r\nPRODID:-//K Desktop Environment//NONSGML KAlarm 3.5.4.2//EN\r\n'
        printf 'VERSION:2.0\r\nX-KDE-ICAL-IMPLEMENTATION-VERSION:1.0\r\n'
        printf 'X-KDE-KALARM-VERSION:2.7.0\r\n'
        event_moments "$2" | awk '{
            gsub(/[-:]/, "")
            stamp = $1 "T" $2
            printf "BEGIN:VEVENT\r\nDTSTAMP:%s\r\nCREATED:%s\r\nUID:KAlarm-footprint-%d\r\n" \
                "SEQUENCE:1\r\nX-KDE-KALARM-FLAGS:\r\nX-KDE-KALARM-TYPE:ACTIVE\r\n" \
                "DTSTART:%s\r\nSUMMARY:Event %d\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n" \
                "TRIGGER;VALUE=DATE-TIME:%s\r\nDESCRIPTION:Event %d\r\n" \
                "X-KDE-KALARM-TYPE:MAIN\r\nEND:VALARM\r\nEND:VEVENT\r\n",
                stamp, stamp, NR, stamp, NR, stamp, NR
        }'
        printf 'END:VCALENDAR\r\n'
    } >"${calendars}/calendar.ics"
    # The file as its only calendar of active alarms, and no look for older
    # calendars to migrate (which would start Akonadi).
    printf '[General]\nLastId=1\n\n[Resource_1]\nId=1\nType=File\nPath=%s\nName=Active Alarms\n' \
        "${calendars}/calendar.ics" >"${XDG_CONFIG_HOME}/kalarmresources"
    printf 'AlarmTypes=Active\nEnabled=Active\nStandard=Active\n' >>"${XDG_CONFIG_HOME}/kalarmresources"
    printf '[General]\nBackend=FileResources\nVersion=3.5.4.2\n' >"${XDG_CONFIG_HOME}/kalarmrc"
}

# start_kalarm NAME: KAlarm in a D-Bus session of its own; PROGRAM_PID, LAUNCHED.
start_kalarm() {
    fresh_home "$1"
    rm -f "${HOME}/pid"
    LAUNCHED=${EPOCHREALTIME}
    dbus-run-session -- bash -c 'echo $$ >"$1/pid"; exec kalarm' bash "${HOME}" \
        >>"${HOME}/program.log" 2>&1 &
    PIDS+=($!)
    local tries
    for tries in $(seq 100); do
        [[ -s "${HOME}/pid" ]] && break
        sleep 0.05
    done
    PROGRAM_PID=$(cat "${HOME}/pid")
    PIDS+=("${PROGRAM_PID}")
}

# --- the runs -----------------------------------------------------------------

# stop PID: asks a copy to end and waits for it.
stop() {
    kill "$1" 2>/dev/null || true
    local tries
    for tries in $(seq 50); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -9 "$1" 2>/dev/null || true
}

# start_time KIND NAME CLASS: starts the copy --starts times and keeps the
# median milliseconds to its first window in figure[NAME,start], and the
# median CPU time it had used once that window was seen (a figure that the
# load of the machine hardly changes) in figure[NAME,start_cpu]; the last
# start keeps running (PROGRAM_PID).
start_time() {
    local times=() cpu=() run
    for run in $(seq "${starts}"); do
        "start_$1" "$2"
        times+=("$(wait_for_window "${LAUNCHED}" "$3")")
        cpu+=("$(($(cpu_ns "${PROGRAM_PID}") / 1000000))")
        ((run == starts)) && break
        stop "${PROGRAM_PID}"
        # The KAlarm session's bus ends with it.
        sleep 0.5
    done
    figure[$2,start]=$(printf '%s\n' "${times[@]}" | median)
    figure[$2,start_cpu]=$(printf '%s\n' "${cpu[@]}" | median)
}

# measure_idle NAME...: RSS and PSS now, then CPU and switches over the
# idle time, for every PID side by side.
measure_idle() {
    local pid label index=0 before=() switches=()
    for label in "$@"; do
        pid=${pid_of[${label}]}
        figure[${label},rss]=$(megabytes "$(memory_kb "${pid}" Rss)")
        figure[${label},pss]=$(megabytes "$(memory_kb "${pid}" Pss)")
    done
    sleep 15
    for label in "$@"; do
        pid=${pid_of[${label}]}
        before[index]=$(cpu_ns "${pid}")
        switches[index]=$(voluntary_switches "${pid}")
        index=$((index + 1))
    done
    sleep "${idle_seconds}"
    index=0
    for label in "$@"; do
        pid=${pid_of[${label}]}
        figure[${label},idle_cpu]=$(seconds $(($(cpu_ns "${pid}") - before[index])))
        figure[${label},idle_switches]=$(switches_since "${switches[index]}" "${pid}")
        index=$((index + 1))
    done
}

# measure_playing LABEL COUNT: a copy with the events and a held reminder due now,
# measured once the reminder holds; with the X server's CPU time beside it.
measure_playing() {
    local label=$1 count=$2
    prepare_ours "${label}" "${count}" 0 now
    start_ours "${label}"
    local log="${HOME}/program.log" tries
    for tries in $(seq 300); do
        grep -qs '^SetVariable _root.anim 70$' "${log}" && break
        sleep 0.1
    done
    grep -q '^SetVariable _root.anim 70$' "${log}" ||
        { echo "footprint: the reminder did not play" >&2; exit 1; }
    # The reminder's own segment first; the hold loop is what is measured.
    sleep 8
    local server_before program_before switches_before
    server_before=$(cpu_ns "${server_pid}")
    program_before=$(cpu_ns "${PROGRAM_PID}")
    switches_before=$(voluntary_switches "${PROGRAM_PID}")
    sleep "${play_seconds}"
    local program_ns=$(($(cpu_ns "${PROGRAM_PID}") - program_before))
    local server_ns=$(($(cpu_ns "${server_pid}") - server_before))
    figure[${label},play_share]=$(awk -v ns="${program_ns}" -v s="${play_seconds}" \
        'BEGIN { printf "%.1f %%", ns / 1e7 / s }')
    figure[${label},server_share]=$(awk -v ns="${server_ns}" -v s="${play_seconds}" \
        'BEGIN { printf "%.1f %%", ns / 1e7 / s }')
    figure[${label},play_switches]=$(switches_since "${switches_before}" "${PROGRAM_PID}")
    stop "${PROGRAM_PID}"
}

declare -A figure pid_of title

start_virtual_display
server_pid=$(tr -d ' ' <"/tmp/.X${DISPLAY#:}-lock")
watch_reparenting
sleep 0.5

columns=(ours-empty ours-full)
title[ours-empty]="ours, feasts only"
title[ours-full]="ours, ${events}"
for name in ours-empty ours-full; do
    prepare_ours "${name}" "$([[ ${name} == ours-empty ]] && echo none || echo "${events}")" 1
    start_time ours "${name}" vombrel-etirnel
    pid_of[${name}]=${PROGRAM_PID}
done
if ((with_kalarm)); then
    columns+=(kalarm-empty kalarm-full)
    title[kalarm-empty]="KAlarm, empty"
    title[kalarm-full]="KAlarm, ${events}"
    prepare_kalarm kalarm-empty 0
    prepare_kalarm kalarm-full "${events}"
    for name in kalarm-empty kalarm-full; do
        start_time kalarm "${name}" kalarm
        pid_of[${name}]=${PROGRAM_PID}
    done
fi

# Everything has settled 30 s after the last start; the idle time starts
# 45 s after it, once the pooled threads of a greeting have ended.
sleep 30
measure_idle "${columns[@]}"
for label in "${columns[@]}"; do stop "${pid_of[${label}]}"; done

if ((play_seconds > 0)); then
    measure_playing playing "${events}"
    setsid xcompmgr >/dev/null 2>&1 &
    PIDS+=($!)
    sleep 1
    measure_playing composited "${events}"
fi

print_row() {
    local title=$1 key=$2 label
    printf '%-44s' "${title}"
    for label in "${columns[@]}"; do printf '%20s' "${figure[${label},${key}]:--}"; done
    printf '\n'
}
echo
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-44s' ""
for label in "${columns[@]}"; do printf '%20s' "${title[${label}]}"; done
printf '\n'
print_row "start to tray icon / first window, ms" start
print_row "CPU time used by then, ms" start_cpu
print_row "RSS after 30 s, MB" rss
print_row "PSS after 30 s, MB" pss
print_row "CPU over ${idle_seconds} s idle, s" idle_cpu
print_row "voluntary context switches, idle" idle_switches
((play_seconds > 0)) || exit 0
echo
echo "Playing a held reminder with ${events} events, over ${play_seconds} s:"
for label in playing composited; do
    printf '  %-12s program %s of one core, X server %s, %s voluntary context switches\n' \
        "$([[ ${label} == playing ]] && echo "no compositor" || echo "xcompmgr")" \
        "${figure[${label},play_share]}" "${figure[${label},server_share]}" \
        "${figure[${label},play_switches]}"
done
