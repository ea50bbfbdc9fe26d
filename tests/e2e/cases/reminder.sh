# Reminders and the mascot: an event stored for a set moment is queued at its
# warning moment and played in the corner of the screen.

# events_file PATH DATE TIME TITLE IMPORTANT: an export file holding one
# one-off event of category 1 without warning lead.
events_file() {
    local fields="" name
    for name in ID:autoinc Title:string:1024 Category:string:30 Repeat:integer Date:date \
        Time:time SelectedDays:string:7 RepeatDayNr:integer ShowTimeDay:integer \
        ShowTimeHour:integer ShowTimeMinute:integer Important:boolean Source:integer \
        DeleteTime:integer Last:boolean AdmonishDate:date AdmonishTime:time \
        OriginalDate:date OriginalTime:time; do
        IFS=: read -r field type size <<<"${name}"
        fields+="<Field name=\"${field}\" type=\"${type}\"${size:+ size=\"${size}\"}/>"
    done
    cat >"$1" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<EventTable version="1"><Fields>${fields}</Fields><Events>
<Event ID="1" Title="$4" Category="1" Repeat="0" Date="$2" Time="$3" SelectedDays=""
 RepeatDayNr="1" ShowTimeDay="0" ShowTimeHour="0" ShowTimeMinute="0" Important="$5" Source="0"
 DeleteTime="15" Last="false" AdmonishDate="$2" AdmonishTime="$3" OriginalDate="$2"
 OriginalTime="$3"/>
</Events></EventTable>
XML
}

# start_program_at MOMENT [ARGUMENTS]: starts a copy whose clock starts at
# MOMENT and runs on.
start_program_at() {
    local moment=$1
    shift
    env -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
        faketime "${moment}" "${E2E_BINARY}" "$@" >>"${E2E_WORK}/${E2E_CASE}/program.log" 2>&1 &
    PROGRAM_PID=$!
    echo "${PROGRAM_PID}" >>"${E2E_PIDS_FILE}"
    PROGRAM_STARTED=${SECONDS}
}

# ends_after_reminder LOG: how many "animend" came after the reminder started.
ends_after_reminder() {
    sed -n '/^SetVariable _root.anim 70$/,$p' "$1" | grep -c '^FSCommand animend'
}

case_reminder_queued_at_its_warning_moment() {
    command -v faketime >/dev/null || fail "faketime is missing"
    known_user anna
    write_setting ORDER Greeting 0
    local events="${E2E_WORK}/${E2E_CASE}/events.xml"
    events_file "${events}" 2026-12-24 09:00:00 "Fogorvos" true
    faketime '2026-12-24 08:00:00' "${E2E_BINARY}" --import "${events}" ||
        fail "the import failed"

    # Started ten seconds before the event: the first tick comes after three
    # seconds, so the reminder is due some seven seconds after the start-up.
    local log="${E2E_WORK}/${E2E_CASE}/program.log"
    start_program_at '2026-12-24 08:59:50' --trace
    wait_until 30 grep -q '^queue 70 1 1 ' "${log}" || fail "no reminder was queued"
    local waited=$((SECONDS - PROGRAM_STARTED))
    ((waited >= 9 && waited <= 12)) ||
        fail "queued ${waited} s after a start ten seconds before its moment"
    grep -q '^queue 70 1 1 .*<B>2026.12.24 - 9:00:00</B><BR><BR>Fogorvos$' "${log}" ||
        fail "unexpected reminder: $(grep '^queue 70' "${log}")"

    # The stage plays it in the bottom-right corner and holds it.
    wait_until 5 grep -q '^SetVariable _root.anim 70$' "${log}" || fail "the reminder did not play"
    sleep 3
    screenshot reminder-playing
    local window geometry
    window=$(program_windows | head -n 1)
    [[ -n "${window}" ]] || fail "no mascot window"
    geometry=$(xdotool getwindowgeometry "${window}" | awk '/Position/ { print $2 }')
    screen=$(xdpyinfo | awk '/dimensions/ { print $2 }')
    [[ "${geometry%%,*}" -eq $((${screen%x*} - 400)) ]] ||
        fail "the mascot stands at ${geometry} on a ${screen} screen"

    # A held reminder stays until clicked, then closes.
    sleep 5
    [[ "$(ends_after_reminder "${log}")" -eq 0 ]] || fail "the held reminder ended by itself"
    xdotool mousemove --window "${window}" 330 200 click 1
    wait_until 10 bash -c "[[ \$(sed -n '/^SetVariable _root.anim 70\$/,\$p' '${log}' | grep -c '^FSCommand animend') -ge 2 ]]" ||
        fail "the reminder did not close after the click"
    wait_until 5 bash -c "[[ -z \$(xdotool search --onlyvisible --name '^Vombrel e-Tirnel\$') ]]" ||
        fail "the mascot stayed on the screen"
}
