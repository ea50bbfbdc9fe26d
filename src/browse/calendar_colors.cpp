/*
 * Resolves calendar colours against a palette and keeps text readable. System-colour names map
 * onto palette roles, some of them mixed or flattened onto the base colour. readableTextColor uses
 * the WCAG relative luminance and contrast ratio to replace text that blends into its background
 * with a light or dark shade of the same hue.
 */
#include "browse/calendar_colors.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

// Below this contrast ratio text is hard to read on its background.
constexpr double minimumContrast = 2.0;

// Blends each channel linearly, where firstShare 1 gives first and 0 gives second. For example,
// 0.5 of pure red and pure blue gives (0.5, 0, 0.5). The result is opaque.
QColor mix(const QColor& first, const QColor& second, double firstShare) {
    auto channel = [&](double a, double b) { return a * firstShare + b * (1.0 - firstShare); };
    return QColor::fromRgbF(static_cast<float>(channel(first.redF(), second.redF())),
                            static_cast<float>(channel(first.greenF(), second.greenF())),
                            static_cast<float>(channel(first.blueF(), second.blueF())));
}

// A colour with transparency, as it looks painted over base.
QColor flattened(const QColor& color, const QColor& base) {
    // An opaque colour is returned unchanged; otherwise its alpha is the share it keeps against
    // base.
    return color.alpha() == 255 ? color : mix(color, base, color.alphaF());
}

double relativeLuminance(const QColor& color) {
    // Undoes the sRGB gamma before the channels are weighted.
    auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

double contrastRatio(const QColor& first, const QColor& second) {
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    // The ratio runs from 1 for equal luminance to 21 for black against white: (1 + 0.05) / (0 +
    // 0.05).
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace

QColor resolveSystemColor(SystemColor color, const QPalette& palette) {
    switch (color) {
    case SystemColor::Window:
        return palette.color(QPalette::Base);
    case SystemColor::WindowText:
        return palette.color(QPalette::Text);
    case SystemColor::BtnFace:
        return palette.color(QPalette::Button);
    case SystemColor::BtnText:
        return palette.color(QPalette::ButtonText);
    case SystemColor::ActiveCaption:
        return palette.color(QPalette::Highlight);
    case SystemColor::CaptionText:
        return palette.color(QPalette::HighlightedText);
    case SystemColor::GradientActiveCaption:
        return mix(palette.color(QPalette::Highlight), palette.color(QPalette::Base), 0.5);
    case SystemColor::InactiveCaptionText:
        return flattened(palette.color(QPalette::PlaceholderText), palette.color(QPalette::Base));
    }
    // Reached only for a value that is none of the enumerators.
    return palette.color(QPalette::Base);
}

QColor ThemeColor::resolve(const QPalette& palette) const {
    // The fixed colour is used only when no system colour is set.
    return system ? resolveSystemColor(*system, palette) : fixed;
}

QFont CalendarFont::resolve(const QFont& widgetFont) const {
    // A stored face replaces the widget font entirely, and bold can only be added, never removed.
    QFont font = face.value_or(widgetFont);
    if (bold)
        font.setBold(true);
    return font;
}

QColor readableTextColor(const QColor& text, const QColor& background) {
    if (contrastRatio(text, background) >= minimumContrast)
        return text;
    // Example: dark red (0.5, 0, 0) has a luminance of about 0.045, so against black the ratio is
    // about 1.9, below 2. Black's luminance is below 0.18, so the shade gets lightness 0.8. The
    // shade is not checked against the background again.
    const bool darkBackground = relativeLuminance(background) < 0.18;
    QColor shade = text.toHsl();
    // An achromatic colour reports hue -1; any hue will do for a grey.
    shade.setHslF(std::max(shade.hslHueF(), 0.0f), shade.hslSaturationF(),
                  darkBackground ? 0.8f : 0.2f);
    return shade.toRgb();
}
