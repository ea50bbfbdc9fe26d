#pragma once

#include <QRect>

// The primary screen: its whole area and the work area that panels leave free.
class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    virtual QRect screenGeometry() const = 0;
    virtual QRect workArea() const = 0;
};

// Asks the GUI application's primary screen; empty rectangles without one.
class PrimaryScreenInfo final : public ScreenInfo {
public:
    QRect screenGeometry() const override;
    QRect workArea() const override;
};
