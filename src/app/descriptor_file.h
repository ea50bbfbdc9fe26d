#pragma once

#include "engine/descriptor_tables.h"

#include <QString>

#include <functional>

// The names of the pristine copies in the program folder.
QString pristineMoviePath(const QString& programFolder);      // "animation.ori"
QString pristineDescriptorPath(const QString& programFolder); // "events.ori"

// Load descriptor: restores a missing file from the pristine copy and reads
// it, with the random timing back at 5 minutes and 40 percent first, so a
// file that cannot be read leaves those. A failure is reported with
// "LoadRedFile". Then resetEntryStates starts the engine's per-entry state
// afresh for the tables as they are now (timed entries not fired, running
// programs noted so that only a later start counts); a failure raised there
// is reported the same way.
void loadDescriptor(const QString& path, const QString& programFolder, DescriptorTables& tables,
                    const std::function<void()>& resetEntryStates);

// The name of a file in the data folder as settings.ini gives it: a plain
// file name is used; anything else (empty, a path, "." or "..") would put
// the copied file outside the folder and gives the default name.
QString dataFileName(const QString& setting, const QString& defaultName);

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
