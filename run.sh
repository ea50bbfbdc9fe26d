#!/usr/bin/env bash
# Builds Vombrel e-Tirnel in build/ and starts it; the arguments go to the
# program (./run.sh --data-dir /tmp/vombrel). Missing Debian packages are
# installed first, through sudo when not root. Without a display the program
# runs on a virtual one (Xvfb) with a tray panel.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
source scripts/common.sh

install_packages "${VOMBREL_BUILD_PACKAGES[@]}"
build_program
program="${VOMBREL_BUILD_DIR}/vombrel-etirnel"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display found (DISPLAY is not set): running Vombrel e-Tirnel on a virtual"
    echo "display (Xvfb) with the openbox window manager and the tint2 tray panel."
    install_packages "${VOMBREL_DISPLAY_PACKAGES[@]}"
    trap stop_virtual_display EXIT
    start_virtual_display
    echo "Virtual display ${DISPLAY}; stop the program with Ctrl+C."
    # The program ends itself on SIGTERM; the display goes only after it.
    "${program}" "$@" &
    program_pid=$!
    trap 'kill -TERM "${program_pid}" 2>/dev/null' INT TERM
    status=0
    wait "${program_pid}" || status=$?
    if kill -0 "${program_pid}" 2>/dev/null; then
        status=0
        wait "${program_pid}" || status=$?
    fi
    exit "${status}"
fi
exec "${program}" "$@"
