# Reminders and the mascot: an event stored for a set moment is queued at its
# warning moment and played in the corner of the screen.

# ends_after_reminder LOG: how many "animend" came after the reminder started.
ends_after_reminder() {
    sed -n '/^SetVariable _root.anim 70$/,$p' "$1" | grep -c '^FSCommand animend'
}

# A user with one important reminder of category 1, "Fogorvos", on
# 24 December 2026 at 9:00, and no greeting to wait for.
user_with_a_reminder() {
    known_user anna
    write_setting ORDER Greeting 0
    local events="${E2E_WORK}/${E2E_CASE}/events.xml"
    events_file "${events}" 2026-12-24 09:00:00 "Fogorvos" true
    faketime '2026-12-24 08:00:00' "${E2E_BINARY}" --import "${events}" ||
        fail "the import failed"
}

# start_helper COMMAND...: a program the case needs beside ours (a
# compositing manager, a full-screen window); stopped with the case's copies.
start_helper() {
    "$@" >>"${E2E_WORK}/${E2E_CASE}/helpers.log" 2>&1 &
    echo $! >>"${E2E_PIDS_FILE}"
}

# The wallpaper's colour, as ImageMagick writes a pixel.
wallpaper_pixel='srgb(58,110,165)'

# pixel_at PNG X Y
pixel_at() {
    convert "$1" -format "%[pixel:p{$2,$3}]" info:
}

# stage_shows_wallpaper_around_the_figure NAME: takes a screenshot and checks
# that, inside the mascot's 400 x 300 window in the bottom-right corner, the
# corners away from the figure and the bubble show the wallpaper's own pixels.
stage_shows_wallpaper_around_the_figure() {
    screenshot "$1"
    local shot="${E2E_ARTIFACTS}/${E2E_CASE}-$1.png" window geometry
    window=$(xdotool search --onlyvisible --name '^Vombrel e-Tirnel$' | head -n 1)
    [[ -n "${window}" ]] || fail "no mascot window"
    geometry=$(xdotool getwindowgeometry "${window}" | awk '/Position/ { print $2 }')
    local left=${geometry%%,*} top=${geometry##*,} screen
    screen=$(xdpyinfo | awk '/dimensions/ { print $2 }')
    ((left == ${screen%x*} - 400)) || fail "the mascot stands at ${geometry} on a ${screen} screen"
    local spot
    for spot in "380 20" "60 280"; do
        read -r x y <<<"${spot}"
        local seen
        seen=$(pixel_at "${shot}" $((left + x)) $((top + y)))
        [[ "${seen}" == "${wallpaper_pixel}" ]] ||
            fail "the window shows ${seen} at (${x}, ${y}) instead of the wallpaper"
    done
}

# The reminder of user_with_a_reminder, started ten seconds before it: the
# first tick comes after three seconds, so it is due some seven seconds
# after the start-up.
start_before_the_reminder() {
    start_program_at '2026-12-24 08:59:50' --trace
}

case_reminder_queued_at_its_warning_moment() {
    command -v faketime >/dev/null || fail "faketime is missing"
    user_with_a_reminder
    local log="${E2E_WORK}/${E2E_CASE}/program.log"
    start_before_the_reminder
    wait_until 30 grep -q '^queue 70 1 1 ' "${log}" || fail "no reminder was queued"
    local waited=$((SECONDS - PROGRAM_STARTED))
    ((waited >= 9 && waited <= 12)) ||
        fail "queued ${waited} s after a start ten seconds before its moment"
    grep -q '^queue 70 1 1 .*<B>2026.12.24 - 9:00:00</B><BR><BR>Fogorvos$' "${log}" ||
        fail "unexpected reminder: $(grep '^queue 70' "${log}")"

    # The stage plays it in the bottom-right corner, cut to the figure and
    # the bubble, and holds it.
    wait_until 5 grep -q '^SetVariable _root.anim 70$' "${log}" || fail "the reminder did not play"
    sleep 3
    stage_shows_wallpaper_around_the_figure reminder-playing

    # A held reminder stays until clicked, then closes.
    sleep 5
    [[ "$(ends_after_reminder "${log}")" -eq 0 ]] || fail "the held reminder ended by itself"
    local window
    window=$(xdotool search --onlyvisible --name '^Vombrel e-Tirnel$' | head -n 1)
    xdotool mousemove --window "${window}" 330 200 click 1
    wait_until 10 bash -c "[[ \$(sed -n '/^SetVariable _root.anim 70\$/,\$p' '${log}' | grep -c '^FSCommand animend') -ge 2 ]]" ||
        fail "the reminder did not close after the click"
    wait_until 5 bash -c "[[ -z \$(xdotool search --onlyvisible --name '^Vombrel e-Tirnel\$') ]]" ||
        fail "the mascot stayed on the screen"
}

case_reminder_under_a_compositing_manager() {
    command -v xcompmgr >/dev/null || fail "xcompmgr is missing"
    start_helper xcompmgr
    wait_until 10 bash -c "xprop -root | grep -q '_NET_WM_CM\|_XROOTPMAP\|.'" || true
    user_with_a_reminder
    local log="${E2E_WORK}/${E2E_CASE}/program.log"
    start_before_the_reminder
    wait_until 30 grep -q '^SetVariable _root.anim 70$' "${log}" || fail "the reminder did not play"
    sleep 3
    stage_shows_wallpaper_around_the_figure reminder-composited
}

case_full_screen_program_holds_the_reminder_back() {
    user_with_a_reminder
    start_helper xterm -fullscreen -title full-screen-program
    wait_until 10 xdotool search --onlyvisible --name '^full-screen-program$' ||
        fail "the full-screen xterm did not appear"
    local xterm_window
    xterm_window=$(xdotool search --onlyvisible --name '^full-screen-program$' | head -n 1)
    xdotool windowactivate --sync "${xterm_window}" 2>/dev/null || true

    local log="${E2E_WORK}/${E2E_CASE}/program.log"
    start_before_the_reminder
    wait_until 30 grep -q '^queue 70 1 1 ' "${log}" || fail "no reminder was queued"
    sleep 5
    ! grep -q '^SetVariable _root.anim 70$' "${log}" ||
        fail "the reminder played over the full-screen program"
    screenshot full-screen-program

    # It plays on the first tick after the full-screen program has gone.
    xdotool windowkill "${xterm_window}"
    wait_until 5 grep -q '^SetVariable _root.anim 70$' "${log}" ||
        fail "the reminder did not play after the full-screen program left"
    sleep 3
    screenshot after-full-screen
}
