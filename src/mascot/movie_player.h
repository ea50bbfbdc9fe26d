#pragma once

#include <QString>

#include <functional>
#include <utility>

// The calls the program makes into the mascot's movie player, and the one
// event it raises. The stage drives the player through this interface only,
// so its protocol can be tested with a fake player.
//
// The movie protocol: SetVariable("_root.mess", text) and
// SetVariable("_root.holdEnd", "0" or "1") prepare a message; setting
// "_root.anim" to an animation number plays that animation with the message.
// When it has ended (for a held message: when the user has clicked it away)
// the player raises OnFSCommand("animend", "").
class MoviePlayer {
public:
    using FSCommandHandler = std::function<void(const QString& command, const QString& args)>;

    virtual ~MoviePlayer() = default;

    // Presentation properties. A player accepts every one of them; those that
    // mean nothing to it are ignored.
    void SAlign(const QString& value) { setPlayerProperty(QStringLiteral("SAlign"), value); }
    void AllowScriptAccess(const QString& value) {
        setPlayerProperty(QStringLiteral("AllowScriptAccess"), value);
    }
    void Quality2(const QString& value) { setPlayerProperty(QStringLiteral("Quality2"), value); }
    void BGColor(const QString& value) { setPlayerProperty(QStringLiteral("BGColor"), value); }
    void WMode(const QString& value) { setPlayerProperty(QStringLiteral("WMode"), value); }

    // Loads the movie from the file at path; nothing plays until an
    // animation is chosen with "_root.anim".
    virtual void Movie(const QString& path) = 0;
    virtual void SetVariable(const QString& name, const QString& value) = 0;
    // Stops whatever plays, without raising any command.
    virtual void Stop() = 0;

    // The handler of the movie's commands; it is always called from the
    // event loop, never from inside one of the calls above.
    void setOnFSCommand(FSCommandHandler handler) { onFSCommand = std::move(handler); }

protected:
    virtual void setPlayerProperty(const QString& name, const QString& value) = 0;
    void raiseFSCommand(const QString& command, const QString& args) {
        if (onFSCommand)
            onFSCommand(command, args);
    }

private:
    FSCommandHandler onFSCommand;
};
