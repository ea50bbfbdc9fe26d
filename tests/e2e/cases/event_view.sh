# The event view from the tray menu, and the editor's export and import,
# driven by name as a screen reader sees them (AT-SPI).

VIEW='Esemény nézet:'
EXPORT_DIALOG='Adatbázis exportálása:'

# start_with_events FILE LANGUAGE: a known user whose database holds the
# events of FILE, the program started on 2026-09-15 at 08:59.
start_with_events() {
    known_user anna
    write_setting ORDER Greeting 0
    write_setting ORDER RandomAnimation 0
    write_setting LANGUAGE FileName "$2"
    faketime '2026-09-15 08:00:00' "${E2E_BINARY}" --import "$1" >/dev/null ||
        fail "the first import failed"
    PROGRAM_ENV=(LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1
        "FAKETIME=@2026-09-15 08:59:00")
    start_accessible_program || fail "the program did not start"
    wait_until 10 has_tray_icon || fail "no tray icon"
    sleep 3.5 # past the first tick: the database is open
}

# open_event_view TITLE: the second entry of the tray menu.
open_event_view() {
    click_tray_icon 3 || fail "no tray icon to click"
    wait_until 5 popup_menu || fail "the tray menu did not open"
    xdotool key Down Down Return
    atspi window "$1" || fail "the event view did not open"
}

case_view_export_and_import() {
    local folder="${E2E_WORK}/${E2E_CASE}"
    mkdir -p "${folder}"
    events_file "${folder}/first.xml" 2026-09-15 10:00:00 Fogorvos true
    events_file "${folder}/second.xml" 2026-09-17 18:30:00 Színház true
    start_with_events "${folder}/first.xml" HUNGARIAN

    open_event_view "${VIEW}"
    atspi find "${VIEW}" Fogorvos || fail "the view does not list today's event"
    screenshot view-day
    atspi press "${VIEW}" 'Heti nézet' || fail "no week button"
    screenshot view-week
    atspi press "${VIEW}" 'Dátum nézet' || fail "no range button"
    screenshot view-range

    atspi press "${VIEW}" "${EDITOR}" || fail "no editor button"
    atspi window "${EDITOR}" || fail "the editor did not open from the view"
    atspi press "${EDITOR}" Export || fail "no Export button"
    atspi window "${EXPORT_DIALOG}" || fail "the export dialog did not open"
    sleep 0.5
    screenshot export-dialog
    atspi press "${EXPORT_DIALOG}" Kivitel || fail "no Kivitel button"
    wait_until 5 test -s "${HOME}/anna.xml" || fail "no export file in the home folder"
    grep -q 'Title="Fogorvos"' "${HOME}/anna.xml" || fail "the export lacks the event"

    atspi press "${EDITOR}" Import || fail "no Import button"
    sleep 1.5 # the file-open dialog takes the keyboard
    xdotool type --delay 20 "${folder}/second.xml"
    xdotool key Return
    atspi press 'Kérdés...' Igen || fail "no overwrite question"
    atspi find "${EDITOR}" Színház || fail "the editor does not list the imported event"

    local listed
    listed=$("${E2E_BINARY}" --list) || fail "--list failed"
    grep -q $'^2026\\.09\\.17\t18:30:00\t[^\t]*\t[^\t]*\tSzínház$' <<<"${listed}" ||
        fail "--list shows: ${listed}"
    ! grep -q Fogorvos <<<"${listed}" || fail "the old event is still listed: ${listed}"
    [[ "$(read_setting IMPORT FileName)" == "${folder}/second.xml" ]] ||
        fail "the imported file is not remembered"
}

case_view_in_english() {
    local folder="${E2E_WORK}/${E2E_CASE}"
    mkdir -p "${folder}"
    events_file "${folder}/first.xml" 2026-09-15 10:00:00 Dentist true
    start_with_events "${folder}/first.xml" ENGLISH

    open_event_view 'Event view'
    atspi find 'Event view' Dentist || fail "the view does not list today's event"
    screenshot view-day.en
    atspi press 'Event view' 'Week view' || fail "no week button"
    screenshot view-week.en
    atspi press 'Event view' 'Date range view' || fail "no range button"
    screenshot view-range.en
    atspi press 'Event view' 'Event editor' || fail "no editor button"
    atspi window 'Event editor' || fail "the editor did not open from the view"
    atspi press 'Event editor' Export || fail "no Export button"
    atspi window 'Export database' || fail "the export dialog did not open"
    sleep 0.5
    screenshot export-dialog.en
}
