# The tray menu while the program's windows are open, its commands, and the
# options dialog moving the mascot to another corner.

# open_tray_menu NAME: opens the tray menu and takes a screenshot of it.
open_tray_menu() {
    click_tray_icon 3 || fail "no tray icon to click"
    wait_until 5 popup_menu || fail "the tray menu did not open ($1)"
    sleep 0.3
    screenshot "$1"
}

# choose_menu_item KEY: the English captions carry access keys.
choose_menu_item() {
    xdotool key --clearmodifiers "$1"
}

# stage_position: the mascot window's top left corner as "X,Y".
stage_position() {
    local window
    window=$(xdotool search --onlyvisible --name '^Vombrel e-Tirnel$' | head -n 1)
    [[ -n "${window}" ]] || return 1
    xdotool getwindowgeometry "${window}" | awk '/Position/ { print $2 }'
}

case_tray_menu_answers_while_options_are_open() {
    known_user anna
    write_setting ORDER Greeting 0
    write_setting ORDER RandomAnimation 0
    write_setting LANGUAGE FileName ENGLISH
    local events="${E2E_WORK}/${E2E_CASE}/events.xml"
    events_file "${events}" 2026-12-24 09:00:40 "Fogorvos" false
    faketime '2026-12-24 08:00:00' "${E2E_BINARY}" --import "${events}" ||
        fail "the import failed"
    local log="${E2E_WORK}/${E2E_CASE}/program.log"
    start_program_at '2026-12-24 09:00:00' --trace
    wait_until 10 has_tray_icon || fail "no tray icon"
    sleep 3.5 # past the first tick: the start-up has run

    open_tray_menu menu
    choose_menu_item o
    wait_until 5 window_named '^Options$' || fail "the options did not open"
    screenshot options-open

    # The menu opens while the options are open, and its commands work.
    open_tray_menu menu-over-options
    choose_menu_item r
    wait_until 5 grep -qE '^SetVariable _root.anim (1|20|10|22|23|3|4|5|6|8)$' "${log}" ||
        fail "the random mascot did not play"
    sleep 1
    screenshot random-mascot
    [[ "$(stage_position)" == "624,"* ]] || fail "the mascot plays at $(stage_position)"

    # Top left, confirmed with Enter: the next reminder plays there.
    press_keys "$(window_named '^Options$')" alt+l Return
    wait_until 5 bash -c "! xdotool search --onlyvisible --name '^Options$'" ||
        fail "the options stayed open"
    [[ "$(read_setting POSITION Position)" == 0 ]] ||
        fail "Position is '$(read_setting POSITION Position)'"
    wait_until 40 grep -q '^SetVariable _root.anim 70$' "${log}" || fail "the reminder did not play"
    sleep 1
    screenshot reminder-top-left
    [[ "$(stage_position)" == "0,0" ]] || fail "the reminder plays at $(stage_position)"

    # Exit, answered Yes: the program ends.
    open_tray_menu menu-before-exit
    choose_menu_item x
    wait_until 5 window_named '^Question' || fail "the exit question did not appear"
    press_keys "$(window_named '^Question')" Return
    wait_for_exit "${PROGRAM_PID}" 10 || fail "Yes did not end the program"
    ((EXIT_CODE == 0)) || fail "the program ended with code ${EXIT_CODE}"
}

case_tray_menu_greyed_while_personal_data_is_asked() {
    new_user anna
    start_program
    wait_until 15 window_named '^Név:$' || fail "the personal-data dialog did not open"
    open_tray_menu menu-during-personal-data
    # Exit is greyed as every entry is: its access key does nothing.
    choose_menu_item k
    sleep 1
    [[ -z "$(window_named '^Kérdés')" ]] || fail "the exit question opened"
    xdotool key Escape
    press_keys "$(window_named '^Név:$')" Return Return
    wait_until 5 bash -c "grep -q '^Birthday=' '${E2E_DATA}/settings.ini'" ||
        fail "the dialog did not take the answers after the menu"
}

case_tray_menu_answers_while_an_event_is_entered() {
    known_user anna
    write_setting ORDER Greeting 0
    write_setting LANGUAGE FileName ENGLISH
    start_program
    wait_until 10 has_tray_icon || fail "no tray icon"
    sleep 3.5
    open_tray_menu menu
    choose_menu_item e
    wait_until 5 window_named '^Event editor$' || fail "the event editor did not open"
    open_tray_menu menu-over-editor
    xdotool key Escape
    press_keys "$(window_named '^Event editor$')" alt+n
    wait_until 5 window_named '^Event$' || fail "the event dialog did not open"
    # The event view and Exit are greyed now.
    open_tray_menu menu-over-event-dialog
    choose_menu_item x
    sleep 1
    [[ -z "$(window_named '^Question')" ]] || fail "Exit asked while an event was entered"
}
