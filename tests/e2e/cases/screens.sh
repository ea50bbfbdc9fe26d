# The mascot on real desktops: drawn at the screen's pixel density, in the
# corner of the primary monitor of two, dragged to a place of the user's own
# and back to the corner when that place's monitor goes.

# Wide enough for two monitors side by side: 1280 x 800 and 1024 x 768.
E2E_SCREEN_SIZE=2304x800

# Splits the screen into two RandR monitors, the left one primary, until the
# case ends; the panel puts one bar on each.
two_monitors() {
    xrandr --setmonitor left 1280/338x800/211+0+0 screen >/dev/null
    xrandr --setmonitor right 1024/270x768/203+1280+0 none >/dev/null
    trap 'xrandr --delmonitor right >/dev/null 2>&1; xrandr --delmonitor left >/dev/null 2>&1' EXIT
    wait_until 10 bash -c "xprop -root _NET_WORKAREA | grep -q ', 738'" ||
        fail "the panel did not follow the monitors"
}

# A user with an important (held) reminder, "Fogorvos", on 24 December 2026
# at 9:00, and no greeting to wait for.
anna_with_a_reminder() {
    known_user anna
    write_setting ORDER Greeting 0
    import_reminder
}

# Imports the reminder afresh, so that it is due again after a restart.
import_reminder() {
    local events="${E2E_WORK}/${E2E_CASE}/events.xml"
    events_file "${events}" 2026-12-24 09:00:00 "Fogorvos" true
    faketime '2026-12-24 08:00:00' "${E2E_BINARY}" --import "${events}" ||
        fail "the import failed"
}

# The mascot's window; fails when it is not shown.
mascot_window() {
    window_named '^Vombrel e-Tirnel$' || fail "the mascot is not shown"
}

# stage_at X,Y: the mascot's window stands there (screen pixels).
stage_at() {
    local geometry
    geometry=$(xdotool getwindowgeometry "$(mascot_window)" | awk '/Position/ { print $2 }')
    [[ "${geometry}" == "$1" ]] || fail "the mascot stands at ${geometry}, not at $1"
}

# plays_reminder: the reminder of 9:00 starts, in a copy started ten seconds
# before it.
plays_reminder() {
    local log="${E2E_WORK}/${E2E_CASE}/program.log"
    : >"${log}"
    start_program_at '2026-12-24 08:59:50' --trace
    wait_until 30 grep -q '^SetVariable _root.anim 70$' "${log}" || fail "the reminder did not play"
    sleep 2
}

animends() {
    grep -c '^FSCommand animend' "${E2E_WORK}/${E2E_CASE}/program.log" || true
}

case_sharp_at_twice_the_density() {
    export QT_SCALE_FACTOR=2
    anna_with_a_reminder
    plays_reminder
    local window
    window=$(mascot_window)
    eval "$(xdotool getwindowgeometry --shell "${window}")"
    # 400 x 300 device-independent pixels, in the bottom-right corner above
    # the 30-pixel panel.
    [[ "${WIDTH}x${HEIGHT}+${X}+${Y}" == "800x600+1504+170" ]] ||
        fail "the mascot is ${WIDTH}x${HEIGHT}+${X}+${Y}"
    screenshot twice-the-density
    local shot="${E2E_ARTIFACTS}/${E2E_CASE}-twice-the-density.png"
    local stage="${E2E_WORK}/${E2E_CASE}/stage.png" upscaled="${E2E_WORK}/${E2E_CASE}/upscaled.png"
    convert "${shot}" -crop "800x600+${X}+${Y}" +repage "${stage}"
    # The same picture had it been drawn at 100 % and scaled up by 2: every
    # 2 x 2 block one colour. A sharp rendering differs from it along every
    # outline and in the text.
    convert "${stage}" -scale 50% -scale 200% "${upscaled}"
    local finer
    finer=$(compare -metric AE "${stage}" "${upscaled}" null: 2>&1 || true)
    echo "    pixels finer than the 100 % grid: ${finer}"
    ((${finer%%.*} > 3000)) || fail "the mascot looks scaled up (${finer} pixels differ)"
}

case_two_monitors_drag_and_restart() {
    two_monitors
    anna_with_a_reminder
    plays_reminder
    # The primary monitor's bottom-right corner, above its own panel.
    stage_at 880,470
    screenshot primary-corner

    # Once its animation has ended the reminder is held. Dragged by the
    # figure onto the right monitor, it stays held.
    sleep 4
    local before
    before=$(animends)
    xdotool mousemove --window "$(mascot_window)" 330 200 mousedown 1 \
        sleep 0.2 mousemove_relative -- 300 -50 sleep 0.2 mousemove_relative -- 300 -50 \
        sleep 0.2 mouseup 1
    sleep 1
    stage_at 1480,370
    [[ "$(animends)" == "${before}" ]] || fail "the drag released the held reminder"
    [[ "$(read_setting POSITION Custom)" == 1 && "$(read_setting POSITION Left)" == 1480 &&
        "$(read_setting POSITION Top)" == 370 ]] || fail "the place was not kept: $(cat "${E2E_DATA}/settings.ini")"
    screenshot dragged

    # A click without movement releases it.
    xdotool mousemove --window "$(mascot_window)" 330 200 click 1
    wait_until 10 bash -c "(( \$(grep -c '^FSCommand animend' '${E2E_WORK}/${E2E_CASE}/program.log') >= ${before} + 2 ))" ||
        fail "the click did not release the reminder"

    # After a restart the next reminder plays at the place kept.
    kill -TERM "${PROGRAM_PID}"
    wait_for_exit "${PROGRAM_PID}" 10 || fail "the program did not end"
    import_reminder
    plays_reminder
    stage_at 1480,370
    screenshot after-restart
}

case_place_on_a_removed_monitor_falls_back_to_the_corner() {
    two_monitors
    anna_with_a_reminder
    write_setting POSITION Custom 1
    write_setting POSITION Left 1480
    write_setting POSITION Top 370
    local log="${E2E_WORK}/${E2E_CASE}/program.log"
    start_program_at '2026-12-24 08:59:50' --trace
    # Once the program runs, the right monitor goes; the reminder then plays
    # in the corner of the monitor that is left.
    wait_until 10 grep -q '^Movie ' "${log}" || fail "the movie was not loaded"
    xrandr --delmonitor right >/dev/null
    wait_until 30 grep -q '^SetVariable _root.anim 70$' "${log}" || fail "the reminder did not play"
    sleep 2
    stage_at 880,470
    screenshot removed-monitor
}
