/*
 * Each call reads the process list once. An incomplete read is reported through an error dialog,
 * and the partial snapshot is still used for matching.
 */
#include "engine/running_programs.h"

#include "platform/process_list.h"
#include "settings/message_dialog.h"

ProcessSnapshot takeProcessSnapshot(const ProcessList& processes) {
    ProcessSnapshot snapshot = processes.snapshot();
    if (!snapshot.complete)
        showErrorMessage(QStringLiteral("GetProcessList"),
                         QStringLiteral("Nem sikerült lekérni a futó folyamatok listáját!"));
    return snapshot;
}

bool IsProgramRunning(const ProcessList& processes, const QString& programName) {
    return snapshotHoldsProgram(takeProcessSnapshot(processes), programName);
}
