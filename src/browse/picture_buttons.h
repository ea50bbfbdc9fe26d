#pragma once

#include <QIcon>

// The small pictures of the browsing windows' buttons, drawn in code so they
// follow the screen's scale: a calendar page for the date buttons.
QIcon calendarIcon();
