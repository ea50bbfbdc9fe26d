#pragma once

#include <QString>

#include "platform/process_list.h"

// Whether a running process's executable has this file name, compared
// case-insensitively and as a whole name. When the process list cannot be
// read completely, "GetProcessList" is reported and the names read so far
// still count.
bool IsProgramRunning(const ProcessList& processes, const QString& programName);

// The running programs at this moment; a list that cannot be read completely
// is reported with "GetProcessList" and what was read is given.
ProcessSnapshot takeProcessSnapshot(const ProcessList& processes);
