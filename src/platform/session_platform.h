#pragma once

#include <QObject>

#include <functional>

// On a Wayland session the program asks Qt for X11 (XWayland), where a
// window may place itself and stay on top; Wayland remains the fallback.
// A QT_QPA_PLATFORM the user has set is left alone. Call before the
// application object exists.
void preferX11OnWayland();

// Runs handler on the event loop when the process receives SIGTERM, SIGINT
// or SIGHUP, so that the program shuts down as it does from its menu
// instead of dying in the middle of a write. Call once, after the
// application object exists; context owns the watcher.
void handleTerminationSignals(QObject* context, std::function<void()> handler);
