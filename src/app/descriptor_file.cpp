/*
 * Restores the movie and event-descriptor files in the data folder from the pristine copies in the
 * program folder when they are missing, then loads them. A failure while loading is shown in an
 * error dialog rather than passed on to the caller. dataFileName keeps the file names from
 * settings inside the data folder.
 */
#include "app/descriptor_file.h"

#include "engine/descriptor_format.h"
#include "mascot/movie_document.h"
#include "settings/message_dialog.h"

#include <QDir>
#include <QFile>

#include <exception>

namespace {

void reportDescriptorLoadFailure(const QString& path) {
    showErrorMessage(QStringLiteral("LoadRedFile"),
                     QStringLiteral("Nem sikerült betölteni az esemény leíró file-t!"), path);
}

} // namespace

QString pristineMoviePath(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("animation.ori"));
}

QString pristineDescriptorPath(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("events.ori"));
}

void loadDescriptor(const QString& path, const QString& programFolder, DescriptorTables& tables,
                    const std::function<void()>& resetEntryStates) {
    try {
        tables.randomIntervalMinutes = DescriptorTables::defaultRandomIntervalMinutes;
        tables.randomProbability = DescriptorTables::defaultRandomProbability;
        if (!QFile::exists(path))
            copyReplace(pristineDescriptorPath(programFolder), path);
        if (!readDescriptorFile(path, tables))
            reportDescriptorLoadFailure(path);
        // Also runs after a read that reported failure, but an exception from the copy or the read
        // skips it.
        resetEntryStates();
    } catch (const std::exception&) {
        reportDescriptorLoadFailure(path);
    }
}

QString dataFileName(const QString& setting, const QString& defaultName) {
    // Only "/" counts as a path separator. For example, "my.red" is kept, while "sub/my.red" and
    // ".." give defaultName.
    if (setting.isEmpty() || setting.contains(u'/') || setting.contains(QChar(0)) ||
        setting == u"." || setting == u"..")
        return defaultName;
    return setting;
}

bool copyReplace(const QString& source, const QString& target) {
    // If the target cannot be removed, nothing is copied and the answer is false.
    if (QFile::exists(target) && !QFile::remove(target))
        return false;
    return QFile::copy(source, target);
}

bool ensureMovieFile(const QString& path, const QString& programFolder) {
    if (QFile::exists(path) || copyReplace(pristineMoviePath(programFolder), path))
        return true;
    reportMovieLoadFailure(path);
    return false;
}

void loadMovie(const QString& path, const QString& programFolder,
               const std::function<void(const QString& path)>& showMovie) {
    try {
        // The answer is not checked here: showMovie runs whether or not the file was restored.
        ensureMovieFile(path, programFolder);
        showMovie(path);
    } catch (const std::exception&) {
        reportMovieLoadFailure(path);
    }
}
