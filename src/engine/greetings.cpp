/*
 * Queues the mascot's greeting and birthday messages. buildGreeting takes the text for the current
 * part of day from the language file, or the built-in text, and expands it for one moment. It then
 * queues the text with the morning or the general greeting animation. birthdayCheck queues the
 * wish once per birthday and keeps a settings flag, together with the run's EngineState, so that
 * the wish is not repeated that day and can come again on the next birthday.
 */
#include "engine/greetings.h"

#include "engine/engine_state.h"
#include "engine/message_queue.h"
#include "platform/clock.h"
#include "settings/clock_snapshot.h"
#include "settings/language_file.h"
#include "settings/settings_file.h"
#include "store/message_template.h"

#include <array>

namespace {

struct GreetingText {
    const char* key;
    const char* defaultText;
};

// Indexed by the part of day.
const std::array<GreetingText, 4> greetingTexts = {{
    {"Morning", "<B>Jó reggelt $USERNAME!</B>$NSG$NSD"},
    {"Daytime", "<B>Jó napot $USERNAME!</B>$NSG$NSD"},
    {"Evening", "<B>Jó estét $USERNAME!</B>$NSG$NSD"},
    {"Night", "<B>Jó éjszakát $USERNAME!</B>$NSG$NSD"},
}};

// Date and time are taken from one moment, so they cannot fall on either side of midnight.
QString expandNow(const QString& text, const QDateTime& now, const QString& userName) {
    return expandTemplate(text, now.date(), now.time(), now, userName);
}

} // namespace

void buildGreeting(MessageQueue& queue, const Clock& clock, const EngineState& state) {
    const ClockSnapshot snapshot = takeClockSnapshot(clock);
    // The part of day is used as the index, so the array's order must follow the numeric values of
    // PartOfDay.
    const GreetingText& greeting = greetingTexts[static_cast<std::size_t>(snapshot.partOfDay)];
    const QString text = languageText(QStringLiteral("GREETING"), QLatin1StringView(greeting.key),
                                      QString::fromUtf8(greeting.defaultText));
    const int animation =
        snapshot.partOfDay == PartOfDay::Morning ? morningGreetingAnimation : greetingAnimation;
    queue.queueMessage(expandNow(text, snapshot.moment, state.userName), animation, -1, false);
}

void birthdayCheck(MessageQueue& queue, const Clock& clock, EngineState& state,
                   const SettingsFile& settings) {
    // When the wish is turned off, the stored flag is left as it is.
    if (!state.birthdayEnabled)
        return;
    const QString order = QStringLiteral("ORDER");
    const QString flagKey = QStringLiteral("BirthdayFlag");
    const QDateTime now = clock.now();
    const bool wished =
        settings.readBool(order, flagKey, false) || state.birthdayWishedOn == now.date();
    // Without a readable birthday there is no birthday to wish for.
    const bool isBirthday = state.birthday && state.birthday->isValid() &&
                            now.date().month() == state.birthday->month() &&
                            now.date().day() == state.birthday->day();
    // Only month and day are compared, so the wish comes each year; a 29 February birthday matches
    // only in leap years.
    if (!wished && isBirthday) {
        queue.queueMessage(expandNow(birthdayTextTemplate(), now, state.userName),
                           birthdayAnimation, birthdayCategory, true);
        state.birthdayWishedOn = now.date();
        settings.writeBool(order, flagKey, true);
    } else if (wished && !isBirthday) {
        state.birthdayWishedOn.reset();
        settings.writeBool(order, flagKey, false);
    }
}
