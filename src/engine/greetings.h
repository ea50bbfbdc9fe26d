#pragma once

class Clock;
class MessageQueue;
class SettingsFile;
struct EngineState;

// The animations of the greeting: a morning stretch, or a wave at other times.
inline constexpr int morningGreetingAnimation = 9;
inline constexpr int greetingAnimation = 21;
inline constexpr int birthdayAnimation = 72;
inline constexpr int birthdayCategory = 7;

// Build greeting: queues the greeting of the current part of day.
void buildGreeting(MessageQueue& queue, const Clock& clock, const EngineState& state);

// Birthday check: on the user's birthday queues the wish once (held until
// clicked) and sets ORDER/BirthdayFlag; on any other day clears the flag.
void birthdayCheck(MessageQueue& queue, const Clock& clock, EngineState& state,
                   const SettingsFile& settings);
