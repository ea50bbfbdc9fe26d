#!/usr/bin/env python3
"""Renders pictures of the shipped movie with rlottie (the same renderer the
program uses): docs/contact-sheet.png with every marker at five moments, and
docs/plimbo.apng playing the greeting, the reminder and the birthday.  It first
checks that every marker starts (and, but for the closing, ends) on the rest pose.

    python3 tools/mascot/render_docs.py [--movie resources/animation.ori] [--out docs]
"""

import argparse
import os
import sys

import font
import raster

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

LIGHT = (246, 244, 238)
DARK = (43, 46, 56)
INK = (42, 28, 61, 255)
GREY = (120, 112, 134, 255)
MOMENTS = (0.12, 0.32, 0.5, 0.68, 0.88)
SHOWREEL = ("21", "70", "72")
SHOWREEL_CROP = (130, 0, 270, 300)   # the part of the canvas Plimbo and its props use

CELL_SCALE = 0.6            # contact sheet cells: the canvas at 60 %
CELL_LEFT = 130             # canvas x where a cell starts (the figure stands on the right)


def marker_order(name):
    return (not name.isdigit(), int(name) if name.isdigit() else 0, name)


def cell(movie, frame, background):
    w, h = round(400 * CELL_SCALE), round(300 * CELL_SCALE)
    image = movie.render_over(frame, w, h, background)
    left = round(CELL_LEFT * CELL_SCALE)
    return image.crop(left, 0, w - left, h)


def contact_sheet(movie, path):
    markers = sorted(movie.markers(), key=lambda m: marker_order(m[0]))
    sample = cell(movie, 0, LIGHT)
    cw, ch = sample.width, sample.height
    label_w, gap, pad = 82, 24, 10
    columns = 2
    rows = (len(markers) + columns - 1) // columns
    block_w = label_w + len(MOMENTS) * (cw + 2)
    header = 72 + ch
    width = pad * 2 + columns * block_w + (columns - 1) * gap
    height = header + rows * (ch + 18) + pad
    sheet = raster.Frame.filled(width, height, (255, 255, 255, 255))
    font.draw_text(sheet, pad, pad, "plimbo - every marker at five moments", INK, 3)
    font.draw_text(sheet, pad, pad + 28, "rest pose on light and dark desktops", GREY, 2)
    sheet.composite(cell(movie, 0, LIGHT), pad, 56)
    sheet.composite(cell(movie, 0, DARK), pad + cw + 2, 56)
    for index, (name, start, end) in enumerate(markers):
        col, row = divmod(index, rows)
        x0 = pad + col * (block_w + gap)
        y0 = header + row * (ch + 18)
        font.draw_text(sheet, x0, y0 + ch // 2 - 10, name, INK, 3)
        font.draw_text(sheet, x0, y0 + ch // 2 + 16, "%d-%d" % (start, end), GREY, 1)
        for k, moment in enumerate(MOMENTS):
            frame = start + round((end - start) * moment)
            sheet.composite(cell(movie, frame, LIGHT), x0 + label_w + k * (cw + 2), y0)
            font.draw_text(sheet, x0 + label_w + k * (cw + 2) + 3, y0 + ch + 3, str(frame), GREY, 1)
    raster.write_png(path, sheet, palette=True)


def showreel(movie, path, step=2):
    frames = []
    marks = {name: (start, end) for name, start, end in movie.markers()}
    for name in SHOWREEL:
        start, end = marks[name]
        for frame in range(start, end + 1, step):
            frames.append(movie.render_over(frame, 400, 300, LIGHT).crop(*SHOWREEL_CROP))
        # a short pause on the rest pose between the animations
        frames.extend([frames[-1]] * 6)
    raster.write_apng(path, frames, fps=30 // step)


def joins(movie):
    """Markers whose first or last frame differs from the rest pose (frame 0 of
    the document), as rendered: those would jump when they follow each other.
    The closing "0" may end elsewhere: the window hides after it."""
    size = (200, 150)
    rest = movie.render_over(0, *size, LIGHT).rgba
    wrong = []
    for name, start, end in movie.markers():
        if movie.render_over(start, *size, LIGHT).rgba != rest:
            wrong.append("%s starts away from the rest pose" % name)
        if name != "0" and movie.render_over(end, *size, LIGHT).rgba != rest:
            wrong.append("%s ends away from the rest pose" % name)
    return wrong


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--movie", default=os.path.join(ROOT, "resources", "animation.ori"))
    parser.add_argument("--out", default=os.path.join(ROOT, "docs"))
    args = parser.parse_args(argv)
    with open(args.movie, "rb") as f:
        data = f.read()
    os.makedirs(args.out, exist_ok=True)
    with raster.Movie(data) as movie:
        wrong = joins(movie)
        for problem in wrong:
            print("error: " + problem, file=sys.stderr)
        if wrong:
            return 1
        contact_sheet(movie, os.path.join(args.out, "contact-sheet.png"))
        showreel(movie, os.path.join(args.out, "plimbo.apng"))
    print("wrote contact-sheet.png and plimbo.apng to " + args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
