// The descriptor reader over an arbitrary file, then the engine ticking over
// what it read across a day with a change of daylight saving, the queue
// emptied as the stage would, and the tables written back.
#include "fuzz_input.h"

#include "engine/descriptor_format.h"
#include "engine/engine_state.h"
#include "engine/message_queue.h"
#include "engine/reminder_engine.h"
#include "platform/clock.h"

#include <QTimeZone>

namespace {

class SteppedClock final : public Clock {
public:
    QDateTime now() const override { return current; }
    quint32 tickCount() const override { return ticks; }
    void advance(qint64 milliseconds) {
        current = current.addMSecs(milliseconds);
        ticks += static_cast<quint32>(milliseconds);
    }

    // The night before the spring change of daylight saving in Budapest.
    QDateTime current{QDate(2026, 3, 28), QTime(23, 0), QTimeZone("Europe/Budapest")};
    quint32 ticks = 0xFFFF0000u; // wraps during the run
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    DescriptorTables tables;
    if (!readDescriptorFile(fuzz::writeInputFile(QStringLiteral("events.red"), input), tables))
        return 0;

    SteppedClock clock;
    MessageQueue queue;
    EngineState state;
    state.lastDate = clock.now();
    // Draws and running programs follow a generator seeded by the input, so
    // a run is the same every time.
    quint32 seed = static_cast<quint32>(size) * 2654435761u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    ReminderEngine engine(
        clock, queue, state, tables,
        ReminderEngine::Steps{
            .runMaintenance = [] {},
            .showNextMessage = [&queue] { queue.takeOldest(); },
            .birthdayCheck = [] {},
            .isProgramRunning = [&next](const QString&) { return next() % 2; },
            .drawNumber =
                [&next](int maximum) { return static_cast<int>(next() % (quint32(maximum) + 1)); },
        });
    engine.resetEntryStates();
    for (int tick = 0; tick < 300; ++tick) {
        // Mostly a second, now and then a jump of up to two hours.
        clock.advance(next() % 8 == 0 ? qint64(next() % 7200) * 1000 : 1000);
        engine.tick();
        state.halfRandom = next() % 4 == 0;
    }

    try {
        encodeDescriptor(tables);
    } catch (const DescriptorEncodeError&) {
        // Texts the file could hold but the code page cannot are refused.
    }
    return 0;
}
