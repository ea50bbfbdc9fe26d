/*
 * Derives a control's accessible name from its label and ties the two together.
 */
#include "settings/accessible_name.h"

#include <QLabel>
#include <QWidget>

QString accessibleNameFromLabel(const QString& labelText) {
    QString name = labelText.trimmed();
    // " Ideje : " trims to "Ideje :", loses the colon to "Ideje ", and the second trim gives
    // "Ideje".
    if (name.endsWith(u':'))
        name.chop(1);
    return name.trimmed();
}

void nameAfterLabel(QWidget& control, QLabel& label) {
    // The label's text is read at call time, so this has to run again whenever the label's text
    // changes.
    label.setBuddy(&control);
    control.setAccessibleName(accessibleNameFromLabel(label.text()));
}
