#pragma once

#include <QString>

class QLabel;
class QWidget;

// The name a screen reader gives a control: the text of the label that names
// it, without a trailing colon and the blanks around it ("Ideje:" -> "Ideje").
QString accessibleNameFromLabel(const QString& labelText);
// Names the control after the label's current text and makes the label its buddy.
void nameAfterLabel(QWidget& control, QLabel& label);
