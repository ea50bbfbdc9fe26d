#pragma once

#include <QString>

// --sync: one two-way sync of the events with the calendar collection named
// in the settings, then exit. The password comes from the environment
// variable VOMBREL_CALDAV_PASSWORD, else from the secret store, else it is
// asked on the terminal. Prints what the sync did on standard output, or
// the reason it failed on standard error with exit code 1; a failed sync
// leaves the events as they were. Refused while the program runs (it syncs
// by itself).
int syncEventsCommand(const QString& dataFolder, bool programRunning);

// The environment variable --sync takes the password from.
inline constexpr char syncPasswordVariable[] = "VOMBREL_CALDAV_PASSWORD";
