# Running the program under test: a fresh user per case, starting and
# stopping copies, finding its windows and tray icon, reading its files.

E2E_PIDS_FILE=""

# new_user NAME: a fresh home folder named NAME with its own XDG folders;
# the program's data folder is then E2E_DATA.
new_user() {
    local root="${E2E_WORK}/${E2E_CASE}"
    export HOME="${root}/home/$1"
    export XDG_CONFIG_HOME="${HOME}/.config"
    export XDG_DATA_HOME="${HOME}/.local/share"
    export XDG_CACHE_HOME="${HOME}/.cache"
    export XDG_RUNTIME_DIR="${root}/runtime"
    mkdir -p "${HOME}" "${XDG_RUNTIME_DIR}"
    chmod 700 "${XDG_RUNTIME_DIR}"
    E2E_DATA="${XDG_DATA_HOME}/Vombrel_E-Tirnel"
}

# write_setting SECTION KEY VALUE: prepares settings.ini before a start.
write_setting() {
    mkdir -p "${E2E_DATA}"
    local file="${E2E_DATA}/settings.ini"
    if ! grep -q "^\[$1\]" "${file}" 2>/dev/null; then
        printf '[%s]\n' "$1" >>"${file}"
    fi
    sed -i "/^\[$1\]/a $2=$3" "${file}"
}

# read_setting SECTION KEY: the value in settings.ini, empty when missing.
read_setting() {
    awk -F= -v section="[$1]" -v key="$2" '
        /^\[/ { inside = ($0 == section) }
        inside && $1 == key { sub(/^[^=]*=/, ""); print; exit }
    ' "${E2E_DATA}/settings.ini" 2>/dev/null
}

# A user who has given the personal data and chosen no password already,
# so no dialog opens.
known_user() {
    new_user "$1"
    write_setting ORDER Name "$1"
    write_setting ORDER Birthday 1980.01.01
    write_registry Paswd empty
}

# write_registry NAME VALUE: a value of the program's registry key.
write_registry() {
    local folder="${XDG_CONFIG_HOME}/Vombrel_E-Tirnel"
    mkdir -p "${folder}"
    grep -q '^\[Software\]' "${folder}/registry.ini" 2>/dev/null ||
        printf '[Software]\n' >>"${folder}/registry.ini"
    printf 'Vombrel_E-Tirnel\\%s=%s\n' "$1" "$2" >>"${folder}/registry.ini"
}

# read_registry NAME: a value of the program's registry key, empty when missing.
read_registry() {
    sed -n "s/^Vombrel_E-Tirnel\\\\$1=//p" "${XDG_CONFIG_HOME}/Vombrel_E-Tirnel/registry.ini" \
        2>/dev/null
}

# start_program [ARGUMENTS]: starts a copy in the background; PROGRAM_PID.
start_program() {
    env -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
        "${E2E_BINARY}" "$@" >>"${E2E_WORK}/${E2E_CASE}/program.log" 2>&1 &
    PROGRAM_PID=$!
    echo "${PROGRAM_PID}" >>"${E2E_PIDS_FILE}"
    PROGRAM_STARTED=${SECONDS}
}

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# start_accessible_program [ARGUMENTS]: starts a copy inside a D-Bus session
# of its own with the accessibility bus, so that atspi reaches its windows;
# PROGRAM_PID is the program, ATSPI_BUS the session's address. The variables
# in the array PROGRAM_ENV (NAME=VALUE) are set for the program alone.
start_accessible_program() {
    local folder="${E2E_WORK}/${E2E_CASE}"
    rm -f "${folder}/bus" "${folder}/pid"
    dbus-run-session -- bash -c '
        echo "${DBUS_SESSION_BUS_ADDRESS}" >"$1/bus"
        /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
        echo $$ >"$1/pid"
        shift
        exec env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
    ' bash "${folder}" "${PROGRAM_ENV[@]}" "${E2E_BINARY}" "$@" >>"${folder}/program.log" 2>&1 &
    echo "$!" >>"${E2E_PIDS_FILE}"
    wait_until 10 test -s "${folder}/pid" || return 1
    PROGRAM_PID=$(cat "${folder}/pid")
    echo "${PROGRAM_PID}" >>"${E2E_PIDS_FILE}"
    ATSPI_BUS=$(cat "${folder}/bus")
    PROGRAM_STARTED=${SECONDS}
}

# atspi COMMAND ...: lib/atspi.py on the bus of start_accessible_program.
atspi() {
    DBUS_SESSION_BUS_ADDRESS="${ATSPI_BUS}" /usr/bin/python3 "${E2E_LIB_DIR}/atspi.py" "$@"
}

# The titles of the event editor and the event dialog.
EDITOR='Esemény szerkesztő'
EVENT_DIALOG='Esemény:'

# Opens the event editor from the tray menu of an accessible program.
open_event_editor() {
    click_tray_icon 3 || fail "no tray icon to click"
    wait_until 5 popup_menu || fail "the tray menu did not open"
    click_first_menu_item
    atspi window "${EDITOR}" || fail "the event editor did not open"
}

program_running() {
    kill -0 "$1" 2>/dev/null && [[ "$(ps -o stat= -p "$1")" != Z* ]]
}

# wait_for_exit PID SECONDS: sets EXIT_CODE.
wait_for_exit() {
    wait_until "$2" bash -c "! kill -0 $1 2>/dev/null || ps -o stat= -p $1 | grep -q '^Z'" ||
        return 1
    # Quietly: the shell would report a killed job on standard error.
    { wait "$1"; } 2>/dev/null
    EXIT_CODE=$?
}

# export_file_head: the start of an export file as the program writes it,
# up to the opening of its events.
export_file_head() {
    local fields="" name
    for name in ID:autoinc Title:string:1024 Category:string:30 Repeat:integer Date:date \
        Time:time SelectedDays:string:7 RepeatDayNr:integer ShowTimeDay:integer \
        ShowTimeHour:integer ShowTimeMinute:integer Important:boolean Source:integer \
        DeleteTime:integer Last:boolean AdmonishDate:date AdmonishTime:time \
        OriginalDate:date OriginalTime:time; do
        IFS=: read -r field type size <<<"${name}"
        fields+="<Field name=\"${field}\" type=\"${type}\"${size:+ size=\"${size}\"}/>"
    done
    printf '<?xml version="1.0" encoding="UTF-8"?>\n'
    printf '<EventTable version="1"><Fields>%s</Fields><Events>\n' "${fields}"
}

# events_file PATH DATE TIME TITLE IMPORTANT [COUNT]: an export file holding
# one one-off event of category 1 without warning lead, or COUNT of them
# titled "TITLE 1" to "TITLE COUNT".
events_file() {
    {
        export_file_head
        awk -v count="${6:-}" -v title="$4" -v day="$2" -v at="$3" -v important="$5" 'BEGIN {
            for (id = 1; id <= (count == "" ? 1 : count); id++)
                printf "<Event ID=\"%d\" Title=\"%s\" Category=\"1\" Repeat=\"0\" " \
                    "Date=\"%s\" Time=\"%s\" SelectedDays=\"\" RepeatDayNr=\"1\" " \
                    "ShowTimeDay=\"0\" ShowTimeHour=\"0\" ShowTimeMinute=\"0\" " \
                    "Important=\"%s\" Source=\"0\" DeleteTime=\"15\" Last=\"false\" " \
                    "AdmonishDate=\"%s\" AdmonishTime=\"%s\" OriginalDate=\"%s\" " \
                    "OriginalTime=\"%s\"/>\n", id, count == "" ? title : title " " id, day,
                    at, important, day, at, day, at
        }'
        printf '</Events></EventTable>\n'
    } >"$1"
}

# start_program_at MOMENT [ARGUMENTS]: starts a copy whose clock starts at
# MOMENT and runs on. libfaketime is preloaded into the program itself (the
# faketime command would stand between as a parent that a stop does not
# pass on to).
start_program_at() {
    local moment=$1
    shift
    env -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
        LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1 FAKETIME="@${moment}" \
        "${E2E_BINARY}" "$@" >>"${E2E_WORK}/${E2E_CASE}/program.log" 2>&1 &
    PROGRAM_PID=$!
    echo "${PROGRAM_PID}" >>"${E2E_PIDS_FILE}"
    PROGRAM_STARTED=${SECONDS}
}

# Stops every copy this case started, gently first.
stop_programs() {
    [[ -s "${E2E_PIDS_FILE}" ]] || return 0
    local pid
    while read -r pid; do kill -TERM "${pid}" 2>/dev/null; done <"${E2E_PIDS_FILE}"
    sleep 0.5
    while read -r pid; do kill -KILL "${pid}" 2>/dev/null; done <"${E2E_PIDS_FILE}"
    : >"${E2E_PIDS_FILE}"
}

# Every visible window of the program, its tray icon included.
visible_program_windows() {
    xdotool search --onlyvisible --classname '^vombrel-etirnel$' 2>/dev/null
    return 0
}

# The program's visible windows other than its tray icon.
program_windows() {
    local window
    for window in $(visible_program_windows); do
        is_tray_icon "${window}" || echo "${window}"
    done
}

# A window is a tray icon when the tray host (tint2 or trayer) has taken it
# in: one of its ancestors belongs to the host.
is_tray_icon() {
    local window=$1 root
    root=$(xwininfo -root | awk '/Window id:/ {print $4}')
    while [[ -n "${window}" && "${window}" != 0x0 && $((window)) -ne $((root)) ]]; do
        window=$(xwininfo -children -id "${window}" 2>/dev/null | awk '/Parent window id:/ {print $4}')
        [[ -n "${window}" && "${window}" != 0x0 ]] || return 1
        xprop -id "${window}" WM_CLASS 2>/dev/null | grep -qiE '"(tint2|trayer)"' && return 0
    done
    return 1
}

# The program's tray icons that the panel shows.
tray_icons() {
    local window
    for window in $(visible_program_windows); do
        is_tray_icon "${window}" && echo "${window}"
    done
    return 0
}

tray_icon_count() {
    tray_icons | wc -l
}

has_tray_icon() {
    [[ "$(tray_icon_count)" -ge 1 ]]
}

# click_tray_icon BUTTON: clicks the middle of the (first) tray icon.
click_tray_icon() {
    local icon width height
    icon=$(tray_icons | head -n 1)
    [[ -n "${icon}" ]] || return 1
    eval "$(xdotool getwindowgeometry --shell "${icon}")"
    xdotool mousemove --window "${icon}" $((WIDTH / 2)) $((HEIGHT / 2)) click "$1"
}

# window_named REGEX: the visible window whose title matches.
window_named() {
    local window
    window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [[ -n "${window}" ]] && echo "${window}"
}

# The open popup menu of the program: a visible window that the window
# manager does not manage (override-redirect) and that is no tray icon.
popup_menu() {
    local window
    for window in $(program_windows); do
        if xwininfo -id "${window}" | grep -q 'Override Redirect State: yes'; then
            echo "${window}"
            return 0
        fi
    done
    return 1
}

# Clicks the first item of the open popup menu (the event editor in the tray menu).
click_first_menu_item() {
    local menu
    menu=$(popup_menu) || return 1
    eval "$(xdotool getwindowgeometry --shell "${menu}")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + 12)) click 1
}

# Clicks the last item of the open popup menu (Exit in the tray menu).
click_last_menu_item() {
    local menu
    menu=$(popup_menu) || return 1
    eval "$(xdotool getwindowgeometry --shell "${menu}")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 12)) click 1
}

# press_keys WINDOW KEY...: activates the window and types the keys.
press_keys() {
    local window=$1
    shift
    xdotool windowactivate --sync "${window}" >/dev/null 2>&1 || xdotool windowfocus --sync "${window}"
    local key
    for key in "$@"; do
        xdotool key --clearmodifiers "${key}"
        sleep 0.2
    done
}
