#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The mascot movie: one Lottie JSON document whose markers name the
// animations ("0", "21", "70", ..., plus "talk" and "hold"). The renderer
// crashes on some malformed input, so a document is checked and its size
// capped here before the renderer ever sees it.
struct MovieMarker {
    QString name;
    int startFrame = 0;
    int frameCount = 0;
};

struct MovieDocument {
    QByteArray json;
    int width = 0;
    int height = 0;
    double frameRate = 0;
    int totalFrames = 0;
    QList<MovieMarker> markers;

    // The marker of that name, or nullptr.
    const MovieMarker* marker(const QString& name) const;
};

namespace MovieLimits {
constexpr qint64 maxFileBytes = 2 * 1024 * 1024;
constexpr int maxSide = 2000;
constexpr int maxTotalFrames = 18000;
constexpr double minFrameRate = 1;
constexpr double maxFrameRate = 120;
} // namespace MovieLimits

enum class MovieDocumentError {
    None,
    Unreadable,    // missing file, no permission, read error
    TooLarge,      // above MovieLimits::maxFileBytes
    NotJson,       // not JSON, or not an object at the top
    NotLottie,     // no "layers" array
    BadSize,       // "w" or "h" missing or outside 1..maxSide
    BadFrameRate,  // "fr" missing or outside minFrameRate..maxFrameRate
    BadStartFrame, // "ip" other than 0
    BadFrameCount, // "op" not after "ip", or more than maxTotalFrames frames
    BadMarker,     // a marker without a name or outside the document's frames
};

struct MovieDocumentResult {
    std::optional<MovieDocument> document;
    MovieDocumentError error = MovieDocumentError::None;
};

MovieDocumentResult parseMovieDocument(const QByteArray& json);
MovieDocumentResult readMovieDocument(const QString& path);

// The "LoadSWFFile" error message for the movie at path.
void reportMovieLoadFailure(const QString& path);
