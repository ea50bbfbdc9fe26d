#pragma once

#include <QColor>
#include <QFont>

#include <optional>

class QPalette;

// The system colours the calendar's defaults are named after. Each maps onto
// a role of the current style's palette, so the calendar follows light and
// dark themes.
enum class SystemColor {
    Window,                // base
    WindowText,            // text
    BtnFace,               // button
    BtnText,               // button text
    ActiveCaption,         // highlight
    CaptionText,           // highlighted text (the text on ActiveCaption)
    GradientActiveCaption, // highlight mixed halfway into base
    InactiveCaptionText,   // placeholder text
};

// A colour given either by system-colour name (resolved against a palette
// when drawn) or as a fixed value.
class ThemeColor {
public:
    ThemeColor()
        : system(SystemColor::Window) {}
    ThemeColor(SystemColor color)
        : system(color) {}
    ThemeColor(const QColor& color)
        : fixed(color) {}
    ThemeColor(Qt::GlobalColor color)
        : fixed(color) {}

    QColor resolve(const QPalette& palette) const;
    const std::optional<SystemColor>& systemColor() const { return system; }

    bool operator==(const ThemeColor&) const = default;

private:
    std::optional<SystemColor> system;
    QColor fixed;
};

QColor resolveSystemColor(SystemColor color, const QPalette& palette);

// A font of the calendar: its colour, and its face when it is not the
// calendar's own font.
struct CalendarFont {
    ThemeColor color = SystemColor::BtnText;
    bool bold = false;
    std::optional<QFont> face;

    QFont resolve(const QFont& widgetFont) const;
    bool operator==(const CalendarFont&) const = default;
};

// The text colour itself when it stands out from the background; otherwise
// a lighter or darker shade of it that does (dark red on a dark theme's
// base becomes a light red).
QColor readableTextColor(const QColor& text, const QColor& background);
