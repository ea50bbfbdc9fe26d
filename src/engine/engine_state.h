#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// What the engine keeps for the whole run: the day it last saw, the start of
// the current random-animation interval, the user's choices and personal data.
struct EngineState {
    QDateTime lastDate;
    quint32 randomBase = 0;
    bool randomEnabled = true;
    bool halfRandom = false;
    bool birthdayEnabled = true;
    QString userName;
    std::optional<QDate> birthday; // none while no stored birthday could be read
    // The day the birthday wish was queued in this run, so that a flag that
    // could not be stored (a full disk) does not bring the wish back every tick.
    std::optional<QDate> birthdayWishedOn;
};
