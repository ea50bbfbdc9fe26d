// The movie check that stands before the renderer over an arbitrary
// document, and for every document it accepts the renderer's load and one
// frame, as the player draws them.
#include "fuzz_input.h"

#include "mascot/movie_document.h"

#include <rlottie.h>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const MovieDocumentResult result = parseMovieDocument(fuzz::bytes(data, size));
    if (!result.document)
        return 0;
    const MovieDocument& document = *result.document;
    auto animation = rlottie::Animation::loadFromData(
        std::string(document.json.constData(), static_cast<size_t>(document.json.size())),
        "fuzz-movie", std::string(), false);
    if (!animation)
        return 0;
    // A small surface keeps each run fast; the frame drawn is the first of
    // the last marker, or the document's last one.
    constexpr size_t side = 64;
    std::vector<uint32_t> pixels(side * side);
    rlottie::Surface surface(pixels.data(), side, side, side * sizeof(uint32_t));
    const int frame =
        document.markers.isEmpty() ? document.totalFrames - 1 : document.markers.back().startFrame;
    animation->renderSync(static_cast<size_t>(frame), surface);
    return 0;
}
