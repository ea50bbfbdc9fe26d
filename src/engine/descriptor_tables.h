#pragma once

#include <QString>

#include <vector>

// One entry of each kind of the descriptor file, as the engine uses them.
struct TimedEntry {
    int Month = 0; // 1 to 12; 0 = every month
    int Day = 0;   // 1 to 31; 0 = every day
    // Times of day as fractions of a day (0.5 = 12:00), as the file holds
    // them; the engine moves StartTime on, past midnight if need be.
    double StartTime = 0.0;
    double EndTime = 0.0;
    quint32 IntervalMinutes = 0;
    quint16 Probability = 0;
    int Animation = 0;
    QString Text;
};

struct RandomEntry {
    int Animation = 0;
    QString Text;
};

struct ProgramStartEntry {
    QString ProgramName;
    quint16 Probability = 0;
    int Animation = 0;
    QString Text;
};

// The animations the mascot plays by itself: at times of day, at random and
// when a program starts, with the random timing of the file's header.
struct DescriptorTables {
    static constexpr int defaultRandomIntervalMinutes = 5;
    static constexpr int defaultRandomProbability = 40;
    // The most entries of one kind a file may hold.
    static constexpr int maxEntries = 1001;

    std::vector<TimedEntry> timed;
    std::vector<RandomEntry> random;
    std::vector<ProgramStartEntry> programStarts;
    int randomIntervalMinutes = defaultRandomIntervalMinutes;
    int randomProbability = defaultRandomProbability;

    void clear() { *this = DescriptorTables(); }
};
