#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include <array>

// One screen (monitor) of the desktop in the program's device-independent
// coordinates: its whole area and the work area that panels leave free.
struct ScreenArea {
    QRect geometry;
    QRect workArea;
    friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

// The space a panel reserves along the edges of the desktop, as a panel
// announces it (_NET_WM_STRUT_PARTIAL): the widths left, right, top,
// bottom, then the start and end of each strip along its edge (left start
// y, left end y, right start y, right end y, top start x, top end x,
// bottom start x, bottom end x), in device pixels of the whole desktop.
using PanelStrut = std::array<int, 12>;

// The part of screen (device pixels) that the panels' strips leave free:
// a strip narrows the screen from the edge it lies on when it overlaps the
// screen. desktop is the size of the whole desktop, whose edges the strips
// are measured from.
QRect workAreaOf(const QRect& screen, const QSize& desktop, const QList<PanelStrut>& struts);

// The screens of the desktop, the primary screen first.
class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    virtual QList<ScreenArea> screens() const = 0;
};

// Asks the GUI application's screens. On X11 each screen's work area is
// worked out from the panels' reserved strips, because the desktop's one
// work area (_NET_WORKAREA) does not tell what is free on which of several
// monitors; elsewhere, or when the window manager lists no windows, the
// screens' own available geometry serves.
class DesktopScreenInfo final : public ScreenInfo {
public:
    QList<ScreenArea> screens() const override;
};
