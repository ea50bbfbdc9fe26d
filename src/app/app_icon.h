#pragma once

#include <QIcon>
#include <QString>

// The program's icon (tray, windows): the mascot's head, rendered from the
// compiled-in drawing at every size the desktop asks for.
QIcon applicationIcon();

// The 16 x 16 image of a tray menu item by its name ("exit", "options",
// ...); Qt greys it for a disabled item.
QIcon menuIcon(const QString& name);
