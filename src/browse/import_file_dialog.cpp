/*
 * Opens a file-open dialog limited to XML exports or iCalendar files, starting at startPath, and
 * returns the chosen path.
 */
#include "browse/import_file_dialog.h"

#include <QFileDialog>

QString chooseImportFile(QWidget* parent, const QString& startPath) {
    return QFileDialog::getOpenFileName(
        parent, QString(), startPath,
        QStringLiteral("Vombrel e-Tirnel (*.xml);;iCalendar (*.ics *.ical *.ifb *.icalendar)"));
}
