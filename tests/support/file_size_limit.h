#pragma once

#include <QtGlobal>

#include <functional>

// Runs action in a forked child whose files may not grow beyond limitBytes,
// as on a disk that is full: a write past the limit fails (EFBIG) instead of
// ending the child. Gives the child's exit code, action's answer, or -1 when
// the child did not end normally.
int runWithFileSizeLimit(qint64 limitBytes, const std::function<int()>& action);
