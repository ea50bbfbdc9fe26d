# The program's spine: first start, single instance, tray menu and exit,
# command line.

case_first_start_asks_personal_data() {
    new_user anna
    start_program
    wait_until 15 window_named '^Név:$' || fail "the personal-data dialog did not open"
    local waited=$((SECONDS - PROGRAM_STARTED))
    ((waited >= 2)) || fail "the dialog opened after ${waited} s, before the first tick"
    screenshot personal-data-dialog
    [[ -z "$(read_setting ORDER Name)" ]] || fail "the name was written before the dialog closed"

    press_keys "$(window_named '^Név:$')" Return Return
    wait_until 5 bash -c "grep -q '^Birthday=' '${E2E_DATA}/settings.ini'" ||
        fail "settings.ini has no birthday"
    [[ "$(read_setting ORDER Name)" == anna ]] || fail "Name is '$(read_setting ORDER Name)'"
    [[ "$(read_setting ORDER Birthday)" == 1980.01.01 ]] ||
        fail "Birthday is '$(read_setting ORDER Birthday)'"
    wait_until 5 bash -c "! xdotool search --onlyvisible --name '^Név:$'" ||
        fail "the dialog stayed open"
    # Then the password: an empty one means none.
    wait_until 5 window_named '^Jelszó beállítás:$' || fail "the set-password dialog did not open"
    screenshot set-password-dialog
    [[ -z "$(read_registry Paswd)" ]] || fail "a password value was written before the dialog closed"
    press_keys "$(window_named '^Jelszó beállítás:$')" Return Return
    wait_until 5 bash -c "! xdotool search --onlyvisible --name '^Jelszó beállítás:$'" ||
        fail "the set-password dialog stayed open"
    [[ "$(read_registry Paswd)" == empty ]] || fail "Paswd is '$(read_registry Paswd)'"
    wait_until 5 has_tray_icon || fail "no tray icon"
    screenshot after-personal-data

    # The next start does not ask again.
    kill -TERM "${PROGRAM_PID}"
    wait_for_exit "${PROGRAM_PID}" 10 || fail "the program did not end on SIGTERM"
    start_program
    sleep 5
    [[ -z "$(window_named '^Név:$')" ]] || fail "the dialog opened again on the next start"
    program_running "${PROGRAM_PID}" || fail "the second start ended"
}

case_second_copy_exits_silently() {
    known_user anna
    start_program
    wait_until 10 has_tray_icon || fail "the first copy shows no tray icon"
    local windows_before
    windows_before=$(program_windows | wc -l)

    local started=${SECONDS}
    local code=0
    env QT_QPA_PLATFORM=xcb timeout 20 "${E2E_BINARY}" >"${E2E_WORK}/${E2E_CASE}/second.log" 2>&1 ||
        code=$?
    ((code == 0)) || fail "the second copy ended with code ${code}"
    ((SECONDS - started <= 2)) || fail "the second copy took $((SECONDS - started)) s to end"
    [[ ! -s "${E2E_WORK}/${E2E_CASE}/second.log" ]] ||
        fail "the second copy printed: $(cat "${E2E_WORK}/${E2E_CASE}/second.log")"
    [[ "$(tray_icon_count)" -eq 1 ]] || fail "$(tray_icon_count) tray icons"
    [[ "$(program_windows | wc -l)" -eq "${windows_before}" ]] || fail "a window appeared"
    program_running "${PROGRAM_PID}" || fail "the first copy ended"
    screenshot one-tray-icon
}

case_killed_copy_does_not_block() {
    known_user anna
    start_program
    wait_until 10 has_tray_icon || fail "no tray icon"
    local killed=${PROGRAM_PID}
    kill -KILL "${killed}"
    { wait "${killed}" || true; } 2>/dev/null # reaped quietly: the shell reports killed jobs
    wait_until 5 bash -c "! xdotool search --onlyvisible --classname '^vombrel-etirnel$'" ||
        fail "the killed copy's tray icon stayed"

    start_program
    wait_until 10 has_tray_icon || fail "the next start shows no tray icon"
    sleep 1
    program_running "${PROGRAM_PID}" || fail "the next start ended"
    [[ "$(tray_icon_count)" -eq 1 ]] || fail "$(tray_icon_count) tray icons"
    screenshot next-start-after-kill
}

# Opens the tray menu and chooses Exit; PROMPT is the question window.
open_exit_question() {
    click_tray_icon 3 || fail "no tray icon to click"
    wait_until 5 popup_menu || fail "the tray menu did not open"
    screenshot "tray-menu-$1"
    click_last_menu_item
    wait_until 5 window_named '^Kérdés\.\.\.$' || fail "the exit question did not appear"
    PROMPT=$(window_named '^Kérdés\.\.\.$')
}

case_tray_menu_exit() {
    known_user anna
    start_program
    wait_until 10 has_tray_icon || fail "no tray icon"
    sleep 3.5 # past the first tick: the start-up has run

    open_exit_question no
    screenshot exit-question
    press_keys "${PROMPT}" Escape
    wait_until 5 bash -c "! xdotool search --onlyvisible --name '^Kérdés\.\.\.$'" ||
        fail "the question stayed open after No"
    sleep 1
    program_running "${PROGRAM_PID}" || fail "No ended the program"
    has_tray_icon || fail "No removed the tray icon"

    open_exit_question yes
    press_keys "${PROMPT}" Return
    wait_for_exit "${PROGRAM_PID}" 10 || fail "Yes did not end the program"
    ((EXIT_CODE == 0)) || fail "the program ended with code ${EXIT_CODE}"
    [[ "$(tray_icon_count)" -eq 0 ]] || fail "the tray icon stayed"
    screenshot after-exit
}

case_command_line() {
    new_user anna
    local output code=0
    output=$("${E2E_BINARY}" --version) || fail "--version failed"
    [[ "${output}" == "Vombrel e-Tirnel "* ]] || fail "--version printed '${output}'"
    output=$("${E2E_BINARY}" --help) || fail "--help failed"
    [[ "${output}" == *--data-dir* ]] || fail "--help does not name --data-dir"
    output=$("${E2E_BINARY}" --frobnicate 2>&1) || code=$?
    ((code == 2)) || fail "an unknown argument ended with code ${code}"
    [[ "${output}" == *"Usage:"* ]] || fail "an unknown argument printed no usage"
}

case_data_dir_option() {
    new_user anna
    local chosen="${E2E_WORK}/${E2E_CASE}/chosen data"
    start_program --data-dir "${chosen}"
    wait_until 15 window_named '^Név:$' || fail "the personal-data dialog did not open"
    press_keys "$(window_named '^Név:$')" Return Return
    wait_until 5 test -s "${chosen}/settings.ini" || fail "nothing was written to --data-dir"
    grep -q '^Name=anna$' "${chosen}/settings.ini" || fail "the name is not in --data-dir"
    [[ ! -e "${E2E_DATA}" ]] || fail "the default data folder was used too"
}
