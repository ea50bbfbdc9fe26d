#pragma once

#include "mascot/movie_player.h"

#include <QStringList>

// Records every call into the player, one line each, and lets a test raise
// the movie's commands.
class FakeMoviePlayer final : public MoviePlayer {
public:
    QStringList calls;

    void Movie(const QString& path) override { calls.append(QStringLiteral("Movie ") + path); }
    void SetVariable(const QString& name, const QString& value) override {
        calls.append(QStringLiteral("SetVariable ") + name + u' ' + value);
    }
    void Stop() override { calls.append(QStringLiteral("Stop")); }
    void sendCommand(const QString& command) { raiseFSCommand(command, QString()); }

protected:
    void setPlayerProperty(const QString& name, const QString& value) override {
        calls.append(name + u' ' + value);
    }
};
