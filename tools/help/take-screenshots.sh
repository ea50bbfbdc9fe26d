#!/usr/bin/env bash
# Takes the pictures of the help pages from the built program on a virtual
# display: the tray menu, the five pages of the options, the about box (each
# in Hungarian and in English) and the mascot telling a reminder.
#
#   tools/help/take-screenshots.sh [BUILD_DIR]
#
# Writes resources/help/images/*.png; needs the end-to-end test tools
# (Xvfb, openbox, tint2, xdotool, ImageMagick, faketime).
set -u
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
E2E_BINARY=$(realpath "${1:-${source_dir}/build}/vombrel-etirnel")
images="${source_dir}/resources/help/images"
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/vombrel-help.XXXXXX")
E2E_ARTIFACTS="${E2E_WORK}/artifacts"
mkdir -p "${E2E_ARTIFACTS}" "${images}"
export E2E_BINARY E2E_WORK E2E_ARTIFACTS
source "${source_dir}/tests/e2e/lib/session.sh"
source "${source_dir}/tests/e2e/lib/program.sh"
E2E_PIDS_FILE="${E2E_WORK}/program-pids"
: >"${E2E_PIDS_FILE}"
trap 'stop_programs; stop_x_session; rm -rf "${E2E_WORK}"' EXIT
fail() {
    echo "take-screenshots: $*" >&2
    exit 1
}

# window_shot WINDOW FILE: the window with its frame.
window_shot() {
    import -frame -window "$1" "$2"
}

# shots LANGUAGE SUFFIX OPTIONS_TITLE ABOUT_TITLE OPTIONS_KEY ABOUT_KEY
shots() {
    local language=$1 suffix=$2 options_title=$3 about_title=$4 options_key=$5 about_key=$6
    E2E_CASE=${language}
    mkdir -p "${E2E_WORK}/${E2E_CASE}"
    known_user Anna
    write_setting ORDER Greeting 0
    write_setting LANGUAGE FileName "${language}"
    start_program
    wait_until 10 has_tray_icon || fail "no tray icon"
    sleep 4

    click_tray_icon 3
    wait_until 5 popup_menu || fail "no tray menu"
    sleep 0.5
    window_shot "$(popup_menu)" "${images}/tray-menu${suffix}.png"
    xdotool key "${options_key}"
    wait_until 5 window_named "^${options_title}\$" || fail "no options window"
    local options page
    options=$(window_named "^${options_title}\$")
    sleep 0.5
    for page in position password language other calendar; do
        window_shot "${options}" "${images}/options-${page}${suffix}.png"
        press_keys "${options}" ctrl+Tab
        sleep 0.5
    done
    press_keys "${options}" Escape

    click_tray_icon 3
    wait_until 5 popup_menu || fail "no tray menu"
    xdotool key "${about_key}"
    wait_until 5 window_named "^${about_title}\$" || fail "no about box"
    sleep 0.5
    window_shot "$(window_named "^${about_title}\$")" "${images}/about${suffix}.png"
    stop_programs
}

# mascot_shot: the mascot telling a reminder in the bottom right corner.
mascot_shot() {
    E2E_CASE=mascot
    mkdir -p "${E2E_WORK}/${E2E_CASE}"
    known_user Anna
    write_setting ORDER Greeting 0
    write_setting ORDER RandomAnimation 0
    local events="${E2E_WORK}/events.xml"
    events_file "${events}" 2026-05-27 09:05:00 "Fogorvos" true
    faketime '2026-05-27 08:00:00' "${E2E_BINARY}" --import "${events}" >/dev/null ||
        fail "the import failed"
    start_program_at '2026-05-27 09:04:54'
    sleep 14
    local screen width height
    screen=$(xdpyinfo | awk '/dimensions/ { print $2 }')
    width=${screen%x*}
    height=${screen#*x}
    import -window root -crop "400x300+$((width - 400))+$((height - 330))" +repage \
        "${images}/mascot.png"
    stop_programs
}

start_x_session
shots HUNGARIAN "" 'Beállítások:' 'Programról:' b j
shots ENGLISH .en 'Options' 'About' o a
mascot_shot
for image in "${images}"/*.png; do
    convert "${image}" -strip "${image}"
done
echo "take-screenshots: pictures in ${images}"
