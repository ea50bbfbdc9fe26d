#pragma once

#include <QString>

class ProcessList;

// Whether a running process's executable has this file name, compared
// case-insensitively and as a whole name. When the process list cannot be
// read completely, "GetProcessList" is reported and the names read so far
// still count.
bool IsProgramRunning(const ProcessList& processes, const QString& programName);
