#pragma once

#include <QIcon>

// The program's icon (tray, windows): the mascot's face, drawn so that it
// stays sharp at every size the tray asks for.
QIcon applicationIcon();
