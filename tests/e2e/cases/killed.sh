# The program killed (SIGKILL) at moments drawn with a fixed seed: while the
# event editor saves events, and while --import writes a file. After each
# kill the database opens and holds everything whose save had returned.

# listed_titles: the titles --list prints, one a line; fails when the
# database cannot be read.
listed_titles() {
    "${E2E_BINARY}" --list | cut -f 5
}

# no_error_message SECONDS: the program runs for SECONDS without ending and
# without showing an error message (it opened its database).
no_error_message() {
    local deadline=$((SECONDS + $1))
    while ((SECONDS < deadline)); do
        program_running "${PROGRAM_PID}" || fail "the program ended after the kill"
        if window_named '^Hiba\.\.\.$' >/dev/null; then
            fail "an error message opened after the kill"
        fi
        sleep 0.3
    done
}

case_killed_while_the_editor_saves() {
    known_user anna
    write_setting ORDER Greeting 0
    write_setting ORDER RandomAnimation 0
    RANDOM=15
    local saved=() round number=0 title tomorrow
    # Tomorrow's events are listed among the first rows of the editor.
    tomorrow=$(date -d tomorrow +%Y.%m.%d)
    for round in 1 2 3; do
        start_accessible_program || fail "the program did not start"
        wait_until 10 has_tray_icon || fail "no tray icon"
        sleep 3.5 # past the first tick: the database is open
        open_event_editor
        # The kill comes during the first, second or third save, up to a
        # second after its OK is pressed.
        local kill_at delay save
        kill_at=$((1 + RANDOM % 3))
        delay=0.$((RANDOM % 10))
        for ((save = 1; ; save++)); do
            number=$((number + 1))
            title="Mentés ${number}"
            atspi press "${EDITOR}" Hozzáad 2>/dev/null || break
            atspi set-text "${EVENT_DIALOG}" 'Esemény leírása' "${title}" 2>/dev/null || break
            atspi set-text "${EVENT_DIALOG}" 'Esemény napja' "${tomorrow}" 2>/dev/null || break
            atspi set-text "${EVENT_DIALOG}" 'Kategória' 'Munka' 2>/dev/null || break
            if ((save == kill_at)); then
                (
                    sleep "${delay}"
                    kill -KILL "${PROGRAM_PID}"
                ) &
            fi
            atspi press "${EVENT_DIALOG}" Ok 2>/dev/null || break
            # The save has returned once the editor lists the event.
            ATSPI_TIMEOUT=5 atspi find "${EDITOR}" "${title}" 2>/dev/null || break
            saved+=("${title}")
        done
        # Only the kill ends the saves.
        wait_for_exit "${PROGRAM_PID}" 10 || fail "save ${save} failed before the kill"
        echo "    round ${round}: killed ${delay} s into save ${kill_at}," \
            "${#saved[@]} saves returned so far"
    done
    ((${#saved[@]} > 0)) || fail "no save returned before a kill"

    start_program
    wait_until 10 has_tray_icon || fail "no tray icon after the kills"
    no_error_message 4
    local listed
    listed=$(listed_titles) || fail "--list cannot read the database"
    for title in "${saved[@]}"; do
        grep -qxF "${title}" <<<"${listed}" || fail "'${title}' was saved and is gone"
    done
}

case_killed_while_importing() {
    known_user bela
    local folder="${E2E_WORK}/${E2E_CASE}" count=10000
    events_file "${folder}/few.xml" 2026-09-15 09:00:00 Kevés false 3
    events_file "${folder}/many.xml" 2026-09-15 09:00:00 Sok false "${count}"
    # How long a whole import takes here, to kill at moments within it.
    "${E2E_BINARY}" --import "${folder}/few.xml" || fail "the first import failed"
    local began=${EPOCHREALTIME/./} took
    "${E2E_BINARY}" --import "${folder}/many.xml" || fail "the whole import failed"
    took=$((${EPOCHREALTIME/./} - began))
    RANDOM=15
    local round delay listed events
    for round in 1 2 3 4; do
        "${E2E_BINARY}" --import "${folder}/few.xml" ||
            fail "round ${round}: an import after a kill failed"
        # Reading the file takes the first part of the time, writing the rest.
        delay=$((took * (40 + RANDOM % 61) / 100))
        "${E2E_BINARY}" --import "${folder}/many.xml" &
        local importer=$!
        sleep "$((delay / 1000000)).$(printf '%06d' $((delay % 1000000)))"
        kill -KILL "${importer}" 2>/dev/null || true
        wait "${importer}" 2>/dev/null || true
        listed=$(listed_titles) || fail "round ${round}: --list cannot read the database"
        events=$(grep -c . <<<"${listed}")
        echo "    round ${round}: killed after $((delay / 1000)) ms, ${events} events"
        # All of the file or none of it.
        if [[ "${events}" != 3 && "${events}" != "${count}" ]]; then
            fail "round ${round}: ${events} events after the kill"
        fi
    done

    start_program
    wait_until 10 has_tray_icon || fail "no tray icon after the kills"
    no_error_message 4
}
