/*
 * Keeps a process-wide on/off flag and a replaceable sink. traceLine escapes line breaks and hands
 * the line to the sink, or writes it with a newline to standard error when the sink is empty.
 */
#include "platform/trace.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace {

bool enabled = false;
// A function-local static, so the sink exists from its first use.
TraceSink& sink() {
    static TraceSink installed;
    return installed;
}

} // namespace

void setTraceEnabled(bool on) {
    enabled = on;
}

bool traceEnabled() {
    return enabled;
}

void traceLine(const QString& line) {
    if (!enabled)
        return;
    // A line break inside a value would split one call over two lines.
    QString oneLine = line;
    // A value x, newline, y is traced as x\ny with a literal backslash and n, which keeps one call
    // on one line.
    oneLine.replace(QLatin1Char('\r'), QStringLiteral("\\r"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    if (sink()) {
        sink()(oneLine);
        return;
    }
    const QByteArray bytes = oneLine.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    // Flushed after each line so it appears at once.
    std::fflush(stderr);
}

TraceSink installTraceSink(TraceSink newSink) {
    return std::exchange(sink(), std::move(newSink));
}

void traceCaughtFailure(const QString& step) {
    QString reason = QStringLiteral("unknown error");
    try {
        // Rethrows the exception being handled, so this must run inside a catch block; with no
        // active exception std::terminate is called.
        throw;
    } catch (const std::exception& error) {
        reason = QString::fromLocal8Bit(error.what());
    } catch (...) {
    }
    // A thrown non-std value during step "Load" gives "Load failed: unknown error".
    traceLine(QStringLiteral("%1 failed: %2").arg(step, reason));
}
