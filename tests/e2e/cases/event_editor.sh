# The event editor and the event dialog, driven by name as a screen reader
# sees them (AT-SPI).

case_new_event_from_the_editor() {
    known_user anna
    write_setting ORDER Greeting 0
    PROGRAM_ENV=(LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1
        "FAKETIME=@2026-09-15 08:59:00")
    start_accessible_program --trace || fail "the program did not start"
    wait_until 10 has_tray_icon || fail "no tray icon"
    sleep 3.5 # past the first tick: the database is open

    open_event_editor
    atspi press "${EDITOR}" Hozzáad || fail "no New button"
    atspi window "${EVENT_DIALOG}" || fail "the event dialog did not open"
    atspi set-text "${EVENT_DIALOG}" 'Esemény leírása' 'Fogorvos' || fail "no text box"
    atspi set-text "${EVENT_DIALOG}" 'Esemény napja' '2026.09.15' || fail "no date box"
    atspi set-text "${EVENT_DIALOG}" 'Ideje' '09:00' || fail "no time box"
    atspi set-text "${EVENT_DIALOG}" 'Kategória' 'Munka' || fail "no category box"
    atspi set-text "${EVENT_DIALOG}" 'Óra' '00' || fail "no lead hours box"
    screenshot event-dialog
    atspi press "${EVENT_DIALOG}" Ok || fail "no OK button"

    wait_until 5 bash -c "! xdotool search --onlyvisible --name '^${EVENT_DIALOG}\$'" ||
        fail "the event dialog stayed open"
    atspi find "${EDITOR}" Fogorvos || fail "the editor does not list the new event"
    screenshot editor-with-event
    local listed
    listed=$("${E2E_BINARY}" --list) || fail "--list failed"
    grep -q $'^2026\\.09\\.15\t9:00:00\tMunka\t[^\t]*\tFogorvos$' <<<"${listed}" ||
        fail "--list shows: ${listed}"

    atspi press "${EDITOR}" Bezár || fail "no Close button"
    # The running program reminds of it at 9:00 without a restart.
    local log="${E2E_WORK}/${E2E_CASE}/program.log"
    wait_until 90 bash -c "sed -n '/^SetVariable _root.mess .*Fogorvos/,\$p' '${log}' |
        grep -q '^SetVariable _root.anim 70\$'" || fail "the new event was not reminded"
}
