// What playing the mascot costs: rendering a frame, cutting the window to
// it, laying out the speech bubble, painting, and one second of playing at
// the paint rate. Runs on the fixture movie, on resources/animation.ori when
// it exists, and on the file named by VOMBREL_BENCH_MOVIE. Without a display
// it runs on the offscreen platform; under X11 it also measures the shaped
// window used when no compositing manager runs.

#include "mascot/lottie_player.h"
#include "mascot/movie_document.h"
#include "mascot/speech_bubble.h"
#include "mascot/window_shape.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <rlottie.h>

#include <ctime>
#include <memory>
#include <string>

namespace {

// Size of every image the benchmarks render into, of the player window and of the bubble's canvas,
// so all measurements work on the same number of pixels.
const QSize stageSize(400, 300);
// The message put into the player's bubble; it carries the same markup tags as a real reminder, so
// the bubble's layout handles them too.
const QString sampleText =
    QStringLiteral("<B>2026.12.24</B><BR>Holnap délelőtt tíz órakor fogorvos, ne felejtsd el!");

// CPU time used by the whole process, not wall time, as seconds: a reading of 2 s and 500,000,000
// ns gives 2.5. The difference of two readings is the work done in between, however long the wait
// lasted.
double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Returns null and leaves document untouched when the movie cannot be read. Otherwise it copies
// the document out, so callers know totalFrames, and hands its JSON to rlottie with the path as
// key; the final false turns off rlottie's model cache, so every load parses afresh.
std::unique_ptr<rlottie::Animation> loadAnimation(const QString& path, MovieDocument& document) {
    MovieDocumentResult result = readMovieDocument(path);
    if (!result.document)
        return nullptr;
    document = *result.document;
    return rlottie::Animation::loadFromData(
        std::string(document.json.constData(), static_cast<size_t>(document.json.size())),
        path.toStdString(), std::string(), false);
}

// Wraps the image's own pixel buffer without copying, so rlottie draws straight into the QImage.
// Passing bytesPerLine as the stride respects any row padding. The image must stay alive and keep
// its 32-bit format while the surface is in use.
rlottie::Surface surfaceOf(QImage& image) {
    return rlottie::Surface(reinterpret_cast<uint32_t*>(image.bits()),
                            static_cast<size_t>(image.width()), static_cast<size_t>(image.height()),
                            static_cast<size_t>(image.bytesPerLine()));
}

// Steps through every frame in turn, so the time is an average over the whole movie rather than
// one frame: with 60 frames, frame 59 is followed by frame 0.
void renderFrame(benchmark::State& state, const QString& path) {
    MovieDocument document;
    const auto animation = loadAnimation(path, document);
    if (!animation) {
        state.SkipWithError("the movie cannot be read");
        return;
    }
    QImage image(stageSize, QImage::Format_ARGB32_Premultiplied);
    size_t frame = 0;
    for (auto _ : state) {
        animation->renderSync(frame, surfaceOf(image));
        frame = (frame + 1) % static_cast<size_t>(document.totalFrames);
    }
}

// The middle frame is rendered once before the loop (frame 60 of 120), so only the opaque-region
// computation is timed, on a frame that is likely to show the figure.
void opaqueRegionOfFrame(benchmark::State& state, const QString& path) {
    MovieDocument document;
    const auto animation = loadAnimation(path, document);
    if (!animation) {
        state.SkipWithError("the movie cannot be read");
        return;
    }
    QImage image(stageSize, QImage::Format_ARGB32_Premultiplied);
    animation->renderSync(static_cast<size_t>(document.totalFrames / 2), surfaceOf(image));
    for (auto _ : state)
        benchmark::DoNotOptimize(opaqueRegion(image));
}

// Builds a text of exactly range(0) characters by repeating the sentence and cutting it, e.g. 40
// gives the first 40 characters, and times only setText on a bubble with a fixed canvas.
void bubbleLayout(benchmark::State& state) {
    QString text;
    while (text.size() < state.range(0))
        text += QStringLiteral("Holnap délelőtt tíz órakor fogorvos, ne felejtsd el! ");
    text.truncate(state.range(0));
    SpeechBubble bubble;
    bubble.setCanvasSize(stageSize);
    for (auto _ : state)
        bubble.setText(text);
}

// A player that plays the reminder animation over and over, with a message
// in the bubble and no reading pause between the rounds.
struct PlayingPlayer {
    PlayingPlayer(const QString& path, bool masked)
        : player(path) {
        // masked true makes the probe report no compositing, which steers the player to the shaped
        // window.
        player.setCompositingProbe([masked] { return !masked; });
        player.setReadingTime([](int) { return 0; });
        // Each command the movie sends starts the next round, which keeps it playing without end.
        // The lambda captures this, so the object must stay where it was built.
        player.setOnFSCommand([this](const QString&, const QString&) { playOnce(); });
        player.resize(stageSize);
        // The movie is loaded only after every hook is in place, so the first command already
        // finds its handler.
        player.Movie(path);
    }
    // Sets the bubble text and then the animation variable. It is called once by each benchmark
    // and again on every command from the movie.
    void playOnce() {
        player.SetVariable(QStringLiteral("_root.mess"), sampleText);
        player.SetVariable(QStringLiteral("_root.anim"), QStringLiteral("70"));
    }
    LottiePlayer player;
};

void paintPlayer(benchmark::State& state, const QString& path) {
    PlayingPlayer playing(path, false);
    playing.playOnce();
    QImage target(stageSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Cleared on every pass, so each paint starts from a transparent image as a fresh window
        // would, and no earlier frame shows through.
        target.fill(Qt::transparent);
        playing.player.render(&target);
    }
}

void playOneSecond(benchmark::State& state, const QString& path, bool masked) {
    PlayingPlayer playing(path, masked);
    // The window is shown, so its timers and painting run as on a desktop.
    playing.player.show();
    playing.playOnce();
    double cpuSeconds = 0;
    // Each iteration runs the event loop for one second of wall time. cpu_percent is the average
    // share of one core: 0.06 s of CPU over 3 iterations gives 2.
    for (auto _ : state) {
        const double before = processCpuSeconds();
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        cpuSeconds += processCpuSeconds() - before;
    }
    state.counters["cpu_percent"] =
        benchmark::Counter(100 * cpuSeconds / double(state.iterations()));
}

// Paths are taken relative to this source file's folder as the compiler saw it, so the fixture and
// shipped movie are found only while the source tree stays there.
QStringList benchmarkMovies() {
    const QDir source(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/.."));
    QStringList movies = {
        source.filePath(QStringLiteral("tests/mascot/fixtures/placeholder_movie.json"))};
    const QString shipped = source.filePath(QStringLiteral("resources/animation.ori"));
    if (QFileInfo::exists(shipped))
        movies.append(shipped);
    if (const QString chosen = qEnvironmentVariable("VOMBREL_BENCH_MOVIE"); !chosen.isEmpty())
        movies.append(chosen);
    return movies;
}

} // namespace

int main(int argc, char** argv) {
    // The platform is fixed when QApplication is constructed, so the variable must be set before
    // it. A platform already chosen by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");

    benchmark::RegisterBenchmark("BubbleLayout", bubbleLayout)
        ->Arg(40)
        ->Arg(250)
        ->Arg(1024)
        ->Unit(benchmark::kMicrosecond);
    // Benchmarks are registered at run time because the movie list depends on files and the
    // environment. The file name in each benchmark name lets a filter pick out one movie.
    for (const QString& movie : benchmarkMovies()) {
        const std::string name = QFileInfo(movie).fileName().toStdString();
        benchmark::RegisterBenchmark(("RenderFrame/" + name).c_str(), renderFrame, movie)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("OpaqueRegion/" + name).c_str(), opaqueRegionOfFrame, movie)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("PaintPlayer/" + name).c_str(), paintPlayer, movie)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("PlayOneSecond/translucent/" + name).c_str(), playOneSecond,
                                     movie, false)
            ->Iterations(3)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        if (x11)
            benchmark::RegisterBenchmark(("PlayOneSecond/shaped/" + name).c_str(), playOneSecond,
                                         movie, true)
                ->Iterations(3)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
    }
    // Called after QApplication, which has already removed the Qt arguments it recognises, so only
    // the benchmark flags remain here.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
