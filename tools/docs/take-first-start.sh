#!/usr/bin/env bash
# Takes the pictures of the README's first start from the built program on a
# virtual desktop (openbox, the tint2 panel, xcompmgr): the personal-data
# dialog, the set-password dialog when the program asks for a password, the
# greeting, the tray menu and a reminder set for a minute after the start.
#
#   tools/docs/take-first-start.sh [BUILD_DIR]
#
# Writes docs/first-start-*.png; needs the end-to-end test tools (Xvfb,
# openbox, tint2, xcompmgr, xdotool, ImageMagick, faketime).
set -u
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
E2E_BINARY=$(realpath "${1:-${source_dir}/build}/vombrel-etirnel")
docs="${source_dir}/docs"
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/vombrel-docs.XXXXXX")
E2E_ARTIFACTS="${E2E_WORK}/artifacts"
E2E_CASE=first-start
mkdir -p "${E2E_ARTIFACTS}" "${E2E_WORK}/${E2E_CASE}"
export E2E_BINARY E2E_WORK E2E_ARTIFACTS
source "${source_dir}/tests/e2e/lib/session.sh"
source "${source_dir}/tests/e2e/lib/program.sh"
E2E_PIDS_FILE="${E2E_WORK}/program-pids"
: >"${E2E_PIDS_FILE}"
trap 'stop_programs; stop_x_session; rm -rf "${E2E_WORK}"' EXIT
fail() {
    echo "take-first-start: $*" >&2
    exit 1
}

# corner_shot FILE: the bottom-right part of the screen, where the mascot
# plays above the panel.
corner_shot() {
    local screen width height
    screen=$(xdpyinfo | awk '/dimensions/ { print $2 }')
    width=${screen%x*}
    height=${screen#*x}
    import -window root -crop "520x400+$((width - 520))+$((height - 400))" +repage "$1"
}

# dialog_shot FILE: the active window with its frame.
dialog_shot() {
    import -frame -window "$(xdotool getactivewindow)" "$1"
}

# The program's windows other than the tray icon, its menus and the stage.
dialog_windows() {
    local window
    for window in $(program_windows); do
        xwininfo -id "${window}" | grep -q 'Override Redirect State: yes' && continue
        xprop -id "${window}" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q DIALOG && echo "${window}"
    done
}

start_x_session
xcompmgr >"${E2E_WORK}/xcompmgr.log" 2>&1 &
E2E_SESSION_PIDS+=($!)

# A user who has never started the program, with one event a minute after
# the start.
new_user Anna
mkdir -p "${E2E_DATA}"
events="${E2E_WORK}/events.xml"
events_file "${events}" 2026-05-27 09:05:00 "Fogorvos, 9:05" true
faketime '2026-05-27 08:00:00' "${E2E_BINARY}" --import "${events}" >/dev/null ||
    fail "the import failed"
start_program_at '2026-05-27 09:04:00'

has_dialog() {
    [[ -n "$(dialog_windows)" ]]
}

wait_until 10 has_dialog || fail "no personal-data dialog"
sleep 0.5
dialog_shot "${docs}/first-start-personal-data.png"
xdotool type --delay 50 "Anna"
xdotool key --clearmodifiers Return
sleep 0.3
xdotool key --clearmodifiers Return

# The set-password dialog follows when the program asks for a password.
sleep 1.5
if has_dialog; then
    dialog_shot "${docs}/first-start-password.png"
    # It closes only through its button: Enter twice chooses no password.
    xdotool key --clearmodifiers Return
    sleep 0.3
    xdotool key --clearmodifiers Return
fi

sleep 2.5
corner_shot "${docs}/first-start-greeting.png"

sleep 12
click_tray_icon 3
wait_until 5 popup_menu || fail "no tray menu"
sleep 0.5
corner_shot "${docs}/first-start-tray-menu.png"
xdotool key Escape

# The reminder comes at 9:05 and waits for a click.
sleep $((62 - (SECONDS - PROGRAM_STARTED)))
sleep 4
corner_shot "${docs}/first-start-reminder.png"
stop_programs

for image in "${docs}"/first-start-*.png; do
    convert "${image}" -strip "${image}"
done
echo "take-first-start: pictures in ${docs}"
