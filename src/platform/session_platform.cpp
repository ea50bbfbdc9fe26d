/*
 * Holds two start-up helpers. One asks Qt to try its X11 back end first in a Wayland session,
 * unless a platform is already chosen. The other turns SIGTERM, SIGINT and SIGHUP into a handler
 * call on the Qt event loop: the signal handler writes a byte to a socket pair that a
 * QSocketNotifier watches.
 */
#include "platform/session_platform.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The signal handler writes to index 0 and the notifier reads index 1; both are -1 until set up.
int signalSockets[2] = {-1, -1};

void writeSignal(int) {
    const char byte = 1;
    // Only async-signal-safe calls here; a full pipe means a wake-up is
    // already pending.
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
}

} // namespace

void preferX11OnWayland() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1StringView("wayland") ||
                         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (wayland)
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

void handleTerminationSignals(QObject* context, std::function<void()> handler) {
    // A second call returns here, so only the first handler is ever installed.
    if (signalSockets[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalSockets) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context,
                     [handler = std::move(handler)] {
                         char buffer[16];
                         // The socket is drained, so several pending signals give one handler
                         // call. Because the socket is non-blocking, the loop stops once it is
                         // empty.
                         while (::read(signalSockets[1], buffer, sizeof buffer) > 0) {
                         }
                         handler();
                     });
    struct sigaction action {};
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by these signals resume.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signalNumber, &action, nullptr);
}
