#pragma once

#include <QString>

// The checks of the options dialog, without the window.

// A password is 0 to 16 characters long; the ask-password box takes no more.
inline constexpr int passwordMinLength = 0;
inline constexpr int passwordMaxLength = 16;

// What both password boxes hold while a stored password stays unchanged.
inline constexpr char passwordPlaceholder[] = "lBlMwLpXgRaPt";

// The protected-function bits as the options dialog shows them.
inline constexpr int protectViewingEvents = 1;
inline constexpr int protectEditingEvents = 2;
inline constexpr int protectShowingMessages = 4;

// A letter of code 'A' to 'z' (the six signs between 'Z' and 'a' included) or
// a digit.
bool isPasswordCharacter(QChar ch);
// The password rule: every character of the first box is a password
// character and the two boxes are equal.
bool passwordRuleHolds(const QString& password, const QString& repeated);
// The no-password rule: the "no password" warning shows while a function is
// protected.
bool noPasswordRuleHolds(bool noPasswordWarningShown, int protectedSet);
// The text of the length messages: "0-16".
QString passwordLengthRange();
