#pragma once

#include <QString>

#include <optional>

// Shows prompt on standard error and reads a line from standard input with
// the terminal's echo off (a password). nullopt when standard input is no
// terminal or it ends.
std::optional<QString> readHiddenLine(const QString& prompt);
