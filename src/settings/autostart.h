#pragma once

class AutostartEntry;

// Whether the desktop starts the program at log-in. False when the entry is
// missing or cannot be read.
bool IsAutoStartOn(const AutostartEntry& entry);
// Writes the entry (again) when on, deletes it when off and it exists.
// Throws AutostartError when the entry cannot be written or deleted; the
// caller reports it as "AutoStart".
void SetAutoStart(AutostartEntry& entry, bool on);
