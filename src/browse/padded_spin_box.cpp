/*
 * A spin box that shows its value padded with leading zeros to a fixed width.
 */
#include "browse/padded_spin_box.h"

#include <QLineEdit>

PaddedSpinBox::PaddedSpinBox(int fieldDigits, int minimum, int maximum, QWidget* parent)
    : QSpinBox(parent)
    , digits(fieldDigits) {
    setRange(minimum, maximum);
    setWrapping(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setAlignment(Qt::AlignRight);
    // Typing is capped at the padded width.
    lineEdit()->setMaxLength(digits);
}

QString PaddedSpinBox::textFromValue(int value) const {
    // With 3 digits the value 7 shows as "007".
    return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
}
