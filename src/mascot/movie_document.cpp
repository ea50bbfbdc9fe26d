#include "mascot/movie_document.h"

#include "settings/language_file.h"
#include "settings/message_dialog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {

MovieDocumentResult failure(MovieDocumentError error) {
    return {std::nullopt, error};
}

// A JSON number that is a whole number within [low, high].
std::optional<int> wholeNumber(const QJsonValue& value, int low, int high) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::floor(number) || number < low || number > high)
        return std::nullopt;
    return static_cast<int>(number);
}

// A frame position: a JSON number within [0, high], to the nearest frame.
// Exporters write positions such as 59.0000024 for frame 59.
std::optional<int> framePosition(const QJsonValue& value, int low, int high) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!(number >= low - 0.5) || !(number < high + 0.5))
        return std::nullopt;
    return static_cast<int>(std::lround(number));
}

std::optional<QList<MovieMarker>> readMarkers(const QJsonValue& value, int totalFrames) {
    QList<MovieMarker> markers;
    if (value.isUndefined())
        return markers;
    if (!value.isArray())
        return std::nullopt;
    for (const QJsonValue& item : value.toArray()) {
        const QJsonObject marker = item.toObject();
        const QString name = marker.value(QLatin1String("cm")).toString();
        const auto start = framePosition(marker.value(QLatin1String("tm")), 0, totalFrames - 1);
        const auto length =
            framePosition(marker.value(QLatin1String("dr")), 0, MovieLimits::maxTotalFrames);
        if (name.isEmpty() || !start || !length)
            return std::nullopt;
        // A marker running past the end plays up to the last frame.
        markers.append({name, *start, std::min(*length, totalFrames - *start)});
    }
    return markers;
}

} // namespace

const MovieMarker* MovieDocument::marker(const QString& name) const {
    for (const MovieMarker& candidate : markers) {
        if (candidate.name == name)
            return &candidate;
    }
    return nullptr;
}

MovieDocumentResult parseMovieDocument(const QByteArray& json) {
    if (json.size() > MovieLimits::maxFileBytes)
        return failure(MovieDocumentError::TooLarge);
    QJsonParseError parseError;
    const QJsonDocument parsed = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !parsed.isObject())
        return failure(MovieDocumentError::NotJson);
    const QJsonObject root = parsed.object();
    if (!root.value(QLatin1String("layers")).isArray())
        return failure(MovieDocumentError::NotLottie);

    const auto width = wholeNumber(root.value(QLatin1String("w")), 1, MovieLimits::maxSide);
    const auto height = wholeNumber(root.value(QLatin1String("h")), 1, MovieLimits::maxSide);
    if (!width || !height)
        return failure(MovieDocumentError::BadSize);

    const QJsonValue frameRate = root.value(QLatin1String("fr"));
    if (!frameRate.isDouble() || !(frameRate.toDouble() >= MovieLimits::minFrameRate) ||
        frameRate.toDouble() > MovieLimits::maxFrameRate)
        return failure(MovieDocumentError::BadFrameRate);

    // The renderer adds the start frame to every frame it is asked for, while
    // markers count from the document's start: only documents starting at
    // frame 0 keep the two in step.
    const QJsonValue inPoint = root.value(QLatin1String("ip"));
    if (!inPoint.isDouble() || inPoint.toDouble() != 0)
        return failure(MovieDocumentError::BadStartFrame);
    const auto outPoint =
        framePosition(root.value(QLatin1String("op")), 1, MovieLimits::maxTotalFrames);
    if (!outPoint)
        return failure(MovieDocumentError::BadFrameCount);

    auto markers = readMarkers(root.value(QLatin1String("markers")), *outPoint);
    if (!markers)
        return failure(MovieDocumentError::BadMarker);

    MovieDocument document;
    document.json = json;
    document.width = *width;
    document.height = *height;
    document.frameRate = frameRate.toDouble();
    document.totalFrames = *outPoint;
    document.markers = std::move(*markers);
    return {std::move(document), MovieDocumentError::None};
}

MovieDocumentResult readMovieDocument(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(MovieDocumentError::Unreadable);
    if (file.size() > MovieLimits::maxFileBytes)
        return failure(MovieDocumentError::TooLarge);
    // Read one byte past the cap, so a file that grows meanwhile is still caught.
    const QByteArray json = file.read(MovieLimits::maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return failure(MovieDocumentError::Unreadable);
    return parseMovieDocument(json);
}

void reportMovieLoadFailure(const QString& path) {
    // The path is part of the default text: a language file that defines the
    // key shows its own text without it.
    ShowMsgDialog(languageText(QStringLiteral("ERROR"), QStringLiteral("LoadSWFFile"),
                               QStringLiteral("Nem sikerült betölteni az animációs file-t! (") +
                                   path + QLatin1Char(')')),
                  MsgKind::Error, MsgButton::Ok);
}
