#pragma once

#include <QString>

#include <functional>

// The --trace output: one line per call into the movie player and per command
// from it (and whatever else wants to be seen from outside, such as the
// queue). Lines go to standard error while tracing is enabled.
void setTraceEnabled(bool enabled);
bool traceEnabled();
void traceLine(const QString& line);

// Where trace lines go instead of standard error; tests install a recorder.
// Returns the previous sink (an empty function means standard error).
using TraceSink = std::function<void(const QString& line)>;
TraceSink installTraceSink(TraceSink sink);

// Inside a catch block: traces "<step> failed: <what the exception says>",
// for failures the program deliberately does not show to its user.
void traceCaughtFailure(const QString& step);
