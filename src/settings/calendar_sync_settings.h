#pragma once

#include <QString>

class SettingsFile;

// Where the events are synced: section [CALENDAR] of settings.ini. The
// password is not among them (the secret store or the session keeps it).
struct CalendarSyncSettings {
    QString server;     // Server: the CalDAV server's address; empty: no sync
    QString user;       // User
    QString collection; // Collection: the calendar's name; empty: the first one

    bool isConfigured() const { return !server.trimmed().isEmpty(); }
    friend bool operator==(const CalendarSyncSettings&, const CalendarSyncSettings&) = default;
};

CalendarSyncSettings readCalendarSyncSettings(const SettingsFile& settings);
// Throws IniWriteError.
void writeCalendarSyncSettings(const SettingsFile& settings, const CalendarSyncSettings& values);
