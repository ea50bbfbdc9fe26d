#pragma once

#include "core/descriptor_tables.h"

#include <QString>

#include <functional>
#include <vector>

// The names of the pristine copies in the program folder.
QString pristineMoviePath(const QString& programFolder);      // "animation.ori"
QString pristineDescriptorPath(const QString& programFolder); // "events.ori"

// Read descriptor file: replaces tables with the file's content and answers
// true, or answers false and leaves tables as they were when the file cannot
// be read or is no descriptor file (see decodeDescriptor).
bool readDescriptorFile(const QString& path, DescriptorTables& tables);

// What the engine keeps per descriptor entry besides the entry itself.
struct TimedEntryState {
    bool Fired = false;
    bool Saved = false;
    double SavedTime = 0.0;
};

struct DescriptorEntryState {
    std::vector<TimedEntryState> timed; // one per timed entry
    std::vector<bool> programRunning;   // one per program-start entry
};

// Load descriptor: restores a missing file from the pristine copy, reads it
// (random timing back to 5 minutes and 40 percent first, so a file that
// cannot be read leaves those), reports a failure with "LoadRedFile", and
// starts the engine's per-entry state afresh: timed entries not fired, and
// for each program-start entry whether its program runs now, so that only a
// later start counts.
void loadDescriptor(const QString& path, const QString& programFolder, DescriptorTables& tables,
                    DescriptorEntryState& state,
                    const std::function<bool(const QString& programName)>& isProgramRunning);

// Copy replace: deletes target when it exists, then copies source there.
// Answers whether the copy was made.
bool copyReplace(const QString& source, const QString& target);

// The first step of loading the movie: a missing movie file is restored from
// the pristine copy. When that fails, "LoadSWFFile" is reported and the
// answer is false; loading goes on all the same.
bool ensureMovieFile(const QString& path, const QString& programFolder);

// Load movie: ensureMovieFile, then showMovie(path) hands the movie to the
// stage (hide the window, prepare the player, set its Movie, reset the
// movie variables, place the window). A failure raised by showMovie is
// reported with "LoadSWFFile". Pausing the engine's timer around the load
// is the caller's part.
void loadMovie(const QString& path, const QString& programFolder,
               const std::function<void(const QString& path)>& showMovie);
