#pragma once

#include <QString>

class QWidget;

// The import's file-open dialog: XML exports ("Vombrel e-Tirnel (*.xml)")
// or iCalendar files, starting at startPath (a file or a folder). Gives the chosen
// file, or an empty text when the user cancels.
QString chooseImportFile(QWidget* parent, const QString& startPath);
