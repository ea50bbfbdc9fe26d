#!/usr/bin/env python3
"""Builds the program's icons from Plimbo's palette and shapes:

    resources/icons/vombrel-etirnel.svg   tray and window icon: Plimbo's head
    resources/icons/menu/<item>.svg       16 x 16 images of the tray menu items

    python3 tools/mascot/build_icons.py

The SVGs use only what Qt's SVG renderer draws (paths, circles, rectangles,
linear gradients, plain strokes).  The greyed menu images are made by Qt.
"""

import os
import sys

import lottie
import plimbo
from plimbo import (GOLD, HAND, INK, LEAF, LEAF_LIGHT, PLUM, PLUM_DARK, PLUM_LIGHT, STEM, WHITE,
                    CHEEK, MOUTH)

HERE = os.path.dirname(os.path.abspath(__file__))
ICONS = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "icons"))

TEAL = "#2fb5a8"
PAPER = "#fffdf6"
RED = "#ff6f91"


def svg(view, body, size=None, defs=""):
    size_attr = ' width="%d" height="%d"' % (size, size) if size else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" version="1.1" viewBox="%s"%s>\n%s%s\n</svg>\n'
            % (view, size_attr, ("<defs>%s</defs>\n" % defs) if defs else "", body))


def gradient_def(ident, x1, y1, x2, y2, stops):
    inner = "".join('<stop offset="%s" stop-color="%s"/>' % (o, c) for o, c in stops)
    return ('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s'
            '</linearGradient>' % (ident, x1, y1, x2, y2, inner))


def path(d, fill="none", stroke=None, width=None, extra=""):
    s = '<path d="%s" fill="%s"' % (d, fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"' % (stroke, width)
    return s + extra + "/>"


def circle(cx, cy, r, fill, stroke=None, width=None):
    s = '<circle cx="%s" cy="%s" r="%s" fill="%s"' % (cx, cy, r, fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, width)
    return s + "/>"


def ellipse(cx, cy, rx, ry, fill, stroke=None, width=None):
    s = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"' % (cx, cy, rx, ry, fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, width)
    return s + "/>"


# ---------------------------------------------------------------- Plimbo's head

def head_paths():
    """Plimbo's skull and sprout outlines in figure coordinates (as in the movie)."""
    half = [(0, -202), (21, -210), (47, -203), (65, -180), (71, -151), (65, -121), (46, -99),
            (20, -89)]
    skull = lottie.smooth(half + [(0, -87)] + [(-x, y) for x, y in reversed(half[1:])])
    leaf = lottie.smooth([(5, -226, "corner"), (14, -243), (33, -249), (44, -247, "corner"),
                          (36, -234), (20, -226)])
    small_leaf = lottie.smooth([(4, -225, "corner"), (-6, -238), (-21, -240, "corner"), (-14, -230),
                                (-4, -225)])
    stem = lottie.smooth([plimbo.SPROUT_BASE, (1, -216), (6, -229)], closed=False)
    return skull, leaf, small_leaf, stem


def head_icon(outline, detail=True):
    """Plimbo's head; `outline` is the ink width in figure units (thicker for
    small sizes)."""
    skull, leaf, small_leaf, stem = head_paths()
    eye = []
    for sx in (-1, 1):
        x = sx * 26
        eye.append(ellipse(x, -152, 19, 23, WHITE, INK, outline * 0.7))
        eye.append(ellipse(x + 2, -149, 12, 15, INK))
        eye.append(circle(x + 6, -156, 5, WHITE))
    smile = lottie.Path(*[[tuple(v) for v in plimbo.MOUTHS["grin" if not detail else "smile"][0].to_json()[k]]
                          for k in ("v", "i", "o")])
    parts = [
        path(stem.svg(), stroke=INK, width=outline + 5),
        path(stem.svg(), stroke=STEM, width=5),
        path(small_leaf.svg(), fill=LEAF, stroke=INK, width=outline * 0.8),
        path(leaf.svg(), fill="url(#leaf)", stroke=INK, width=outline * 0.8),
        path(skull.svg(), fill="url(#plum)", stroke=INK, width=outline),
    ]
    if detail:
        parts.append(path(lottie.smooth([(-52, -175), (-44, -192), (-28, -201), (-34, -192), (-46, -176)]).svg(),
                          fill=WHITE, extra=' fill-opacity="0.45"'))
        parts.append(ellipse(-46, -126, 11, 6.5, CHEEK, None, None)[:-2] + ' fill-opacity="0.6"/>')
        parts.append(ellipse(46, -126, 11, 6.5, CHEEK, None, None)[:-2] + ' fill-opacity="0.6"/>')
    parts += eye
    mouth = smile.moved(*plimbo.MOUTH_AT, sx=1.2, sy=1.2)
    parts.append(path(mouth.svg(), fill=MOUTH, stroke=INK, width=outline * 0.6))
    defs = (gradient_def("plum", -40, -205, 35, -92, [(0, PLUM_LIGHT), (0.5, PLUM), (1, PLUM_DARK)])
            + gradient_def("leaf", 10, -250, 40, -225, [(0, LEAF_LIGHT), (1, LEAF)]))
    return parts, defs


def app_icon():
    parts, defs = head_icon(outline=9)
    return svg("-84 -254 168 168", "\n".join(parts), defs=defs)


def mini_head(outline=9, eyes="open"):
    """A small Plimbo head for 16 px menu images (figure units, scaled by the caller)."""
    skull, leaf, small_leaf, stem = head_paths()
    leaf_stub = lottie.smooth([(4, -206, "corner"), (14, -226), (34, -230, "corner"), (24, -212)])
    parts = [
        path(leaf_stub.svg(), fill=LEAF, stroke=INK, width=outline * 0.9),
        path(skull.svg(), fill="url(#plum)", stroke=INK, width=outline),
    ]
    for sx in (-1, 1):
        x = sx * 27
        if eyes == "open":
            parts.append(ellipse(x, -150, 22, 28, WHITE))
            parts.append(ellipse(x + 3, -146, 14, 18, INK))
        else:
            parts.append(path("M%d,-146 Q%d,-128 %d,-146" % (x - 19, x, x + 19), stroke=INK, width=13))
    defs = gradient_def("plum", -40, -205, 35, -92, [(0, PLUM_LIGHT), (0.5, PLUM), (1, PLUM_DARK)])
    return parts, defs


# ---------------------------------------------------------------- menu images (16 x 16)

LINE = 1.1     # ink width of the 16 px images


def calendar(extra):
    body = [
        '<rect x="1.5" y="2.5" width="12" height="11.5" rx="1.6" fill="%s" stroke="%s" stroke-width="%s"/>'
        % (PAPER, INK, LINE),
        '<path d="M1.5,6 V4.1 Q1.5,2.5 3.1,2.5 H11.9 Q13.5,2.5 13.5,4.1 V6 Z" fill="%s" stroke="%s" '
        'stroke-width="%s" stroke-linejoin="round"/>' % (PLUM, INK, LINE),
        '<path d="M4.5,1.2 V3.6 M10.5,1.2 V3.6" stroke="%s" stroke-width="1.3" stroke-linecap="round"/>' % INK,
    ]
    return body + extra


def menu_images():
    images = {}
    images["event-editor"] = svg("0 0 16 16", "\n".join(calendar([
        '<path d="M4,8.5 H9 M4,10.8 H7.5" stroke="%s" stroke-width="1" stroke-linecap="round"/>' % PLUM_LIGHT,
        # the pencil
        '<path d="M9.2,14.6 L9.6,12.2 L14.2,7.6 L16,9.4 L11.4,14 Z" fill="%s" stroke="%s" stroke-width="%s" '
        'stroke-linejoin="round"/>' % (GOLD, INK, LINE),
        '<path d="M9.2,14.6 L9.6,12.2 L11.4,14 Z" fill="%s"/>' % INK,
    ])), 16)
    cells = []
    for row, y in enumerate((7.3, 10.3)):
        for col, x in enumerate((3, 6, 9)):
            colour = GOLD if (row, col) == (1, 1) else PLUM_LIGHT
            cells.append('<rect x="%s" y="%s" width="2.2" height="2" rx="0.5" fill="%s"/>' % (x, y, colour))
    images["event-view"] = svg("0 0 16 16", "\n".join(calendar(cells + [
        '<circle cx="12.3" cy="12.3" r="2.6" fill="%s" fill-opacity="0.6" stroke="%s" stroke-width="%s"/>'
        % (WHITE, INK, LINE),
        '<path d="M14.2,14.2 L15.4,15.4" stroke="%s" stroke-width="1.6" stroke-linecap="round"/>' % INK,
    ])), 16)

    head, defs = mini_head()
    star = lottie.Path([(0, -6), (1.6, -1.6), (6, 0), (1.6, 1.6), (0, 6), (-1.6, 1.6), (-6, 0),
                        (-1.6, -1.6)])
    place = '<g transform="translate(7.2,23.4) scale(0.094)">%s</g>'
    images["random-mascot"] = svg("0 0 16 16", "\n".join([
        place % "".join(head),
        '<g transform="translate(12.4,12.2) scale(0.6)">%s</g>'
        % path(star.svg(), fill=GOLD, stroke=INK, width=1.5),
    ]), 16, defs)
    sleepy, defs = mini_head(eyes="shut")
    images["hide-animation"] = svg("0 0 16 16", "\n".join([
        place % "".join(sleepy),
        '<path d="M10.8,1 H14.8 L10.8,5.2 H14.8" fill="none" stroke="%s" stroke-width="3" '
        'stroke-linecap="round" stroke-linejoin="round"/>' % WHITE,
        '<path d="M10.8,1 H14.8 L10.8,5.2 H14.8" fill="none" stroke="%s" stroke-width="1.3" '
        'stroke-linecap="round" stroke-linejoin="round"/>' % PLUM_DARK,
    ]), 16, defs)

    teeth = []
    import math
    for k in range(8):
        a = math.radians(k * 45)
        cx, cy = 8 + 5.6 * math.cos(a), 8 + 5.6 * math.sin(a)
        teeth.append('<rect x="%.2f" y="%.2f" width="3" height="3.2" rx="0.6" fill="%s" stroke="%s" '
                     'stroke-width="%s" transform="rotate(%d %.2f %.2f)"/>'
                     % (cx - 1.5, cy - 1.6, PLUM, INK, LINE, k * 45 + 90, cx, cy))
    images["options"] = svg("0 0 16 16", "\n".join(teeth + [
        circle(8, 8, 5.2, PLUM, INK, LINE),
        circle(8, 8, 2.1, PAPER, INK, LINE),
    ]), 16)

    images["about"] = svg("0 0 16 16", "\n".join([
        circle(8, 8, 6.8, TEAL, INK, LINE),
        path("M5.8,6.2 Q5.8,3.8 8,3.8 Q10.3,3.8 10.3,5.9 Q10.3,7.3 8.8,7.9 Q8,8.3 8,9.4",
             stroke=WHITE, width=1.7),
        circle(8, 11.9, 1.05, WHITE),
    ]), 16)

    images["news"] = svg("0 0 16 16", "\n".join([
        '<path d="M3,2.5 H14 V12.6 Q14,14 12.6,14 H3.4 Q2,14 2,12.6 V5" fill="%s" stroke="%s" '
        'stroke-width="%s" stroke-linejoin="round"/>' % (PAPER, INK, LINE),
        '<path d="M2,5 H3.2 V12.8" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
        % (INK, LINE),
        '<rect x="5" y="4.4" width="7" height="2.4" rx="0.5" fill="%s"/>' % PLUM,
        '<path d="M5,9 H8 M5,11.3 H8 M9.6,9 H12 M9.6,11.3 H12" stroke="%s" stroke-width="1" '
        'stroke-linecap="round"/>' % PLUM_LIGHT,
    ]), 16)

    images["update"] = svg("0 0 16 16", "\n".join([
        path("M13,6.4 A5.2,5.2 0 0 0 3.6,5", stroke=INK, width=3.6),
        path("M3,9.6 A5.2,5.2 0 0 0 12.4,11", stroke=INK, width=3.6),
        path("M13,6.4 A5.2,5.2 0 0 0 3.6,5", stroke=TEAL, width=1.6),
        path("M3,9.6 A5.2,5.2 0 0 0 12.4,11", stroke=TEAL, width=1.6),
        path("M14.6,2.8 L13.6,7.2 L9.4,5.8 Z", fill=TEAL, stroke=INK, width=LINE),
        path("M1.4,13.2 L2.4,8.8 L6.6,10.2 Z", fill=TEAL, stroke=INK, width=LINE),
    ]), 16)

    images["exit"] = svg("0 0 16 16", "\n".join([
        '<path d="M2,14.5 V2.6 Q2,1.5 3.1,1.5 H9.4 Q10.5,1.5 10.5,2.6 V14.5 Z" fill="%s" stroke="%s" '
        'stroke-width="%s" stroke-linejoin="round"/>' % (PLUM, INK, LINE),
        '<path d="M2,14.5 L7,13 V3 L2,1.6" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
        % (PLUM_DARK, INK, LINE),
        circle(5.7, 8.4, 0.8, GOLD),
        path("M9,8 H14.6", stroke=INK, width=3.4),
        path("M12.4,5.6 L14.9,8 L12.4,10.4", stroke=INK, width=3.4),
        path("M9,8 H14.6", stroke=GOLD, width=1.4),
        path("M12.4,5.6 L14.9,8 L12.4,10.4", stroke=GOLD, width=1.4),
    ]), 16)
    return images


MENU_ITEMS = ("event-editor", "event-view", "random-mascot", "hide-animation", "options", "about",
              "news", "update", "exit")


def main():
    os.makedirs(os.path.join(ICONS, "menu"), exist_ok=True)
    with open(os.path.join(ICONS, "vombrel-etirnel.svg"), "w", encoding="utf-8") as out:
        out.write(app_icon())
    images = menu_images()
    assert set(images) == set(MENU_ITEMS)
    for name in MENU_ITEMS:
        with open(os.path.join(ICONS, "menu", name + ".svg"), "w", encoding="utf-8") as out:
            out.write(images[name])
    print("wrote %d icons to %s" % (len(images) + 1, ICONS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
