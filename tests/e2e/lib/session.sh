# The virtual X session of the end-to-end runs: Xvfb, openbox, tint2 (the
# tray host) and a wallpaper. Every process started here is stopped by
# stop_x_session, which the runner calls from its exit trap.

E2E_SESSION_PIDS=()

# Sets DISPLAY to a fresh Xvfb on the first free display number, with a
# screen of E2E_SCREEN_SIZE (width x height, default 1024x768).
start_x_session() {
    local number
    for number in $(seq 90 199); do
        [[ -e /tmp/.X${number}-lock || -e /tmp/.X11-unix/X${number} ]] && continue
        Xvfb ":${number}" -screen 0 "${E2E_SCREEN_SIZE:-1024x768}x24" -noreset -nolisten tcp \
            >"${E2E_WORK}/xvfb.log" 2>&1 &
        local xvfb_pid=$!
        if wait_until 10 xdpyinfo -display ":${number}"; then
            E2E_SESSION_PIDS+=("${xvfb_pid}")
            export DISPLAY=":${number}"
            break
        fi
        # Another server took the number first; try the next one.
        kill "${xvfb_pid}" 2>/dev/null
        wait "${xvfb_pid}" 2>/dev/null
    done
    [[ -n "${DISPLAY:-}" ]] || { echo "e2e: no free X display" >&2; return 1; }

    # The window manager and the panel keep their settings in a home of
    # their own, not in the user's.
    mkdir -p "${E2E_WORK}/session-home"
    HOME="${E2E_WORK}/session-home" openbox >"${E2E_WORK}/openbox.log" 2>&1 &
    E2E_SESSION_PIDS+=($!)
    wait_until 10 xprop -root _NET_SUPPORTING_WM_CHECK ||
        { echo "e2e: openbox did not start" >&2; return 1; }
    HOME="${E2E_WORK}/session-home" tint2 >"${E2E_WORK}/tint2.log" 2>&1 &
    E2E_SESSION_PIDS+=($!)
    wait_until 10 xdotool search --classname '^tint2$' ||
        { echo "e2e: tint2 did not start" >&2; return 1; }
    hsetroot -solid '#3a6ea5' >/dev/null 2>&1
    # The panel takes the tray selection right after its window appears.
    sleep 1
}

stop_x_session() {
    local index
    for ((index = ${#E2E_SESSION_PIDS[@]} - 1; index >= 0; index--)); do
        kill "${E2E_SESSION_PIDS[index]}" 2>/dev/null
    done
    for index in "${E2E_SESSION_PIDS[@]}"; do
        wait "${index}" 2>/dev/null
    done
    E2E_SESSION_PIDS=()
}

# wait_until SECONDS COMMAND...: runs the command every 0.1 s until it
# succeeds; fails when the time is up.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS >= deadline)) && return 1
        sleep 0.1
    done
}

# screenshot NAME: the whole screen as ARTIFACTS/CASE-NAME.png.
screenshot() {
    local file="${E2E_ARTIFACTS}/${E2E_CASE:-session}-$1.png"
    import -window root "${file}" 2>/dev/null && echo "    screenshot ${file}"
}
