#pragma once

#include <functional>

class QWidget;

// Moves a shown window so that its frame sits in the middle of the primary
// screen's work area, as the program's dialogs open.
void centreOnScreen(QWidget& window);

// Opens a modeless window: one that shows already comes to the front;
// otherwise prepare fills it, and it is shown centred and in front.
void openModeless(QWidget& window, const std::function<void()>& prepare);
