#pragma once

class QWidget;

// Moves a shown window so that its frame sits in the middle of the primary
// screen's work area, as the program's dialogs open.
void centreOnScreen(QWidget& window);
