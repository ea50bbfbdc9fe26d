# The data folder going bad under a running program: it fills up, it turns
# read-only, or it is removed. The program reports the failed settings write once and runs on,
# and nothing already stored is lost.

# start_program_fast: starts a copy whose clock runs ten times as fast, so a
# minute's settings write comes every six seconds.
start_program_fast() {
    env -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
        LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1 FAKETIME="+0 x10" \
        "${E2E_BINARY}" "$@" >>"${E2E_WORK}/${E2E_CASE}/program.log" 2>&1 &
    PROGRAM_PID=$!
    echo "${PROGRAM_PID}" >>"${E2E_PIDS_FILE}"
}

# count_error_messages SECONDS: watches the screen for SECONDS, closing every
# error message that opens; ERROR_MESSAGES is how many opened, and the case
# fails as soon as the program has ended.
count_error_messages() {
    local deadline=$((SECONDS + $1)) window
    ERROR_MESSAGES=0
    while ((SECONDS < deadline)); do
        program_running "${PROGRAM_PID}" || fail "the program ended"
        window=$(window_named '^Hiba\.\.\.$') || window=""
        if [[ -n "${window}" ]]; then
            ERROR_MESSAGES=$((ERROR_MESSAGES + 1))
            ((ERROR_MESSAGES > 1)) || screenshot settings-write-failed
            press_keys "${window}" Return
            wait_until 5 bash -c "! xdotool search --onlyvisible --name '^Hiba\.\.\.$'" ||
                fail "the message did not close"
        fi
        sleep 0.3
    done
}

# survives_a_spoilt_folder SPOIL MEND: the program runs on a fast clock
# while SPOIL spoils its data folder: the failed settings write is reported
# once, the settings and the events stay whole, and once MEND has run the
# next minute's write succeeds.
survives_a_spoilt_folder() {
    start_program_fast
    wait_until 20 test -s "${E2E_DATA}/database.dat" || fail "the database was not created"
    sleep 1
    local events
    events=$("${E2E_BINARY}" --list) || fail "--list failed before the folder was spoilt"
    "$1"
    # Three minutes of the program's clock.
    count_error_messages 20
    ((ERROR_MESSAGES == 1)) || fail "${ERROR_MESSAGES} messages instead of one"
    [[ "$(read_setting ORDER Name)" == anna ]] || fail "the name is gone from settings.ini"
    [[ "$(read_setting ORDER Birthday)" == 1980.01.01 ]] || fail "the birthday is gone"
    grep -q 'LastVerify=' "${E2E_DATA}/settings.ini" || fail "settings.ini lost its last check"
    [[ "$("${E2E_BINARY}" --list)" == "${events}" ]] || fail "the events changed"

    "$2"
    local before
    before=$(grep '^LastVerify=' "${E2E_DATA}/settings.ini")
    wait_until 15 bash -c '[[ "$(grep "^LastVerify=" "$1")" != "$2" ]]' _ \
        "${E2E_DATA}/settings.ini" "${before}" ||
        fail "the settings were not written again once the folder was mended"
}

fill_data_folder() {
    dd if=/dev/zero of="${E2E_DATA}/filler" bs=4k 2>/dev/null || true
}

empty_data_folder() {
    rm -f "${E2E_DATA}/filler"
}

case_full_data_folder_keeps_the_settings() {
    new_user anna
    mkdir -p "${E2E_DATA}"
    if ! mount -t tmpfs -o size=2m tmpfs "${E2E_DATA}" 2>/dev/null; then
        echo "    skipped: a small file system cannot be mounted here"
        return 0
    fi
    trap 'umount -l "${E2E_DATA}"' EXIT
    known_user anna
    write_setting ORDER Greeting 0
    survives_a_spoilt_folder fill_data_folder empty_data_folder
}

# Root writes whatever the permissions say, so for root the folder is
# mounted read-only over itself.
make_data_folder_read_only() {
    if [[ "$(id -u)" == 0 ]]; then
        mount --bind "${E2E_DATA}" "${E2E_DATA}" &&
            mount -o remount,bind,ro "${E2E_DATA}" || fail "the folder cannot be made read-only"
    else
        chmod a-w "${E2E_DATA}" "${E2E_DATA}"/*
    fi
}

make_data_folder_writable() {
    if [[ "$(id -u)" == 0 ]]; then
        umount "${E2E_DATA}"
    else
        chmod u+w "${E2E_DATA}" "${E2E_DATA}"/*
    fi
}

case_read_only_data_folder_keeps_the_settings() {
    known_user anna
    write_setting ORDER Greeting 0
    if [[ "$(id -u)" == 0 ]] && ! mount --bind "${E2E_DATA}" "${E2E_DATA}" 2>/dev/null; then
        echo "    skipped: a folder cannot be mounted over itself here"
        return 0
    fi
    [[ "$(id -u)" != 0 ]] || umount "${E2E_DATA}"
    trap 'mountpoint -q "${E2E_DATA}" && umount -l "${E2E_DATA}"' EXIT
    survives_a_spoilt_folder make_data_folder_read_only make_data_folder_writable
}

case_removed_data_folder_is_reported() {
    known_user bela
    write_setting ORDER Greeting 0
    start_program_fast
    wait_until 20 test -s "${E2E_DATA}/database.dat" || fail "the database was not created"
    sleep 1
    rm -rf "${E2E_DATA}"
    count_error_messages 20
    ((ERROR_MESSAGES == 1)) || fail "${ERROR_MESSAGES} messages instead of one"
}
