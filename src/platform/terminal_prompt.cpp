/*
 * Reads a password from a terminal with echo turned off around a single getline, then puts the
 * saved terminal settings back whether or not a line arrived.
 */
#include "platform/terminal_prompt.h"

#include <QTextStream>

#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

std::optional<QString> readHiddenLine(const QString& prompt) {
    if (::isatty(STDIN_FILENO) == 0)
        return std::nullopt;
    QTextStream(stderr) << prompt << Qt::flush;
    termios saved{};
    // Echo is changed only when the current settings could be read, so they can be restored
    // exactly.
    const bool echoOff = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (echoOff) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (echoOff)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    // The user's Enter was not echoed, so the line break is written here.
    QTextStream(stderr) << "\n";
    if (!read)
        return std::nullopt;
    return QString::fromLocal8Bit(line);
}
