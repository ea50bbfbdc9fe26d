#pragma once

#include <QSpinBox>

// A number field with up-down arrows that shows its value with leading
// zeros to a fixed number of digits ("001"), wraps at both ends of its range
// and, when left empty or unreadable, goes back to its last value.
class PaddedSpinBox : public QSpinBox {
    Q_OBJECT
public:
    PaddedSpinBox(int digits, int minimum, int maximum, QWidget* parent = nullptr);

protected:
    QString textFromValue(int value) const override;

private:
    int digits;
};
