# Shared by run.sh and test.sh: Debian packages, the build, a virtual display.

# What building the program needs.
VOMBREL_BUILD_PACKAGES=(cmake ninja-build make g++ pkgconf qt6-base-dev qt6-svg-dev
    librlottie-dev libsqlite3-dev libsodium-dev libxcb1-dev liblz4-dev libbenchmark-dev
    libsecret-1-dev libical-dev fonts-dejavu-core)
# The checks of the test command: include order, formatting, the desktop
# entries, building and checking the Debian package, and a CalDAV server (Radicale)
# with a second client for the sync tests.
VOMBREL_CHECK_PACKAGES=(clang-format git desktop-file-utils appstream dpkg-dev file lintian
    python3-dateutil python3-icalendar radicale python3-caldav apache2-utils)
# A virtual display with a window manager and a tray panel.
VOMBREL_DISPLAY_PACKAGES=(xvfb openbox tint2 x11-utils)
# The end-to-end tests on top of that.
VOMBREL_E2E_PACKAGES=(xvfb openbox tint2 x11-utils xdotool imagemagick faketime hsetroot
    xcompmgr xterm x11-xserver-utils python3-pyatspi at-spi2-core dbus-daemon)
# The fuzz targets (fuzz/run.sh): libFuzzer and the sanitizers of clang 16,
# the first clang whose standard library support compiles the program.
VOMBREL_FUZZ_PACKAGES=(clang-16 libclang-rt-16-dev)

VOMBREL_BUILD_DIR=${VOMBREL_BUILD_DIR:-build}

# install_packages PACKAGE...: installs the ones that are missing, through
# sudo when not root.
install_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "${package}" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("${package}")
    done
    ((${#missing[@]})) || return 0
    echo "Installing Debian packages: ${missing[*]}"
    local as_root=()
    if [[ "$(id -u)" -ne 0 ]]; then
        command -v sudo >/dev/null || {
            echo "These packages are missing and there is no sudo to install them: ${missing[*]}" >&2
            exit 1
        }
        as_root=(sudo)
    fi
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${missing[@]}"
}

# build_program [CMAKE OPTION...]: configures (once) and builds in
# VOMBREL_BUILD_DIR, through ccache when it is installed.
build_program() {
    local generator=() launcher=()
    [[ -f "${VOMBREL_BUILD_DIR}/CMakeCache.txt" ]] || generator=(-G Ninja)
    command -v ccache >/dev/null &&
        launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S . -B "${VOMBREL_BUILD_DIR}" "${generator[@]}" "${launcher[@]}" "$@"
    cmake --build "${VOMBREL_BUILD_DIR}" -j "$(nproc)"
}

VOMBREL_DISPLAY_PIDS=()

# start_virtual_display: Xvfb on a free display number with openbox and the
# tint2 panel (its tray shows the program's icon); sets DISPLAY. They run in
# a session of their own, so that Ctrl+C reaches only the program, which
# then ends cleanly while its display is still there.
start_virtual_display() {
    local number
    for number in $(seq 20 99); do
        [[ -e /tmp/.X${number}-lock || -e /tmp/.X11-unix/X${number} ]] && continue
        setsid Xvfb ":${number}" -screen 0 1280x800x24 -noreset -nolisten tcp >/dev/null 2>&1 &
        VOMBREL_DISPLAY_PIDS+=($!)
        local tries
        for tries in $(seq 50); do
            xdpyinfo -display ":${number}" >/dev/null 2>&1 && break
            sleep 0.1
        done
        if xdpyinfo -display ":${number}" >/dev/null 2>&1; then
            export DISPLAY=":${number}"
            break
        fi
    done
    [[ -n "${DISPLAY:-}" ]] || { echo "Could not start a virtual display" >&2; return 1; }
    setsid openbox >/dev/null 2>&1 &
    VOMBREL_DISPLAY_PIDS+=($!)
    setsid tint2 >/dev/null 2>&1 &
    VOMBREL_DISPLAY_PIDS+=($!)
    sleep 1
}

stop_virtual_display() {
    local pid
    for pid in "${VOMBREL_DISPLAY_PIDS[@]}"; do kill "${pid}" 2>/dev/null || true; done
    VOMBREL_DISPLAY_PIDS=()
}
