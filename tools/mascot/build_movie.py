#!/usr/bin/env python3
"""Builds Plimbo's movie (a Lottie JSON document) and writes it to
resources/animation.ori.

    python3 tools/mascot/build_movie.py            # write the movie
    python3 tools/mascot/build_movie.py --check    # build and check only
    python3 tools/mascot/build_movie.py --list     # print the marker table
"""

import argparse
import os
import sys

import lottie
import scene
import takes

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUTPUT = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "animation.ori"))

# The player refuses documents beyond these limits; the movie stays well inside.
MAX_BYTES = 2 * 1024 * 1024
MAX_SIDE = 2000
MAX_FRAMES = 30 * 600
MAX_LAYERS = 500
MAX_DEPTH = 64
TARGET_BYTES = 300 * 1024

# Animation numbers the program sends by itself, plus the ones the shipped
# event descriptor uses; each needs a marker.
REQUIRED_MARKERS = ["0", "9", "21", "70", "71", "72", "1", "20", "10", "22", "23", "3", "4", "5",
                    "6", "8", "2", "7", "11", "12", "13", "14", "15", "talk", "hold"]


def depth(value):
    """Nesting depth of a JSON value."""
    if isinstance(value, dict):
        return 1 + max((depth(v) for v in value.values()), default=0)
    if isinstance(value, list):
        return 1 + max((depth(v) for v in value), default=0)
    return 0


def problems(doc, data):
    """Everything in the built document that the player would refuse or that
    breaks the movie's own rules; empty when all is well."""
    found = []
    if len(data) > MAX_BYTES:
        found.append("document is %d bytes, more than %d" % (len(data), MAX_BYTES))
    if not (0 < doc["w"] <= MAX_SIDE and 0 < doc["h"] <= MAX_SIDE):
        found.append("canvas %dx%d out of range" % (doc["w"], doc["h"]))
    if not 1 <= doc["fr"] <= 120:
        found.append("frame rate %s out of range" % doc["fr"])
    if doc["ip"] != 0:
        found.append("document must start at frame 0")
    if doc["op"] - doc["ip"] > MAX_FRAMES:
        found.append("%d frames, more than %d" % (doc["op"] - doc["ip"], MAX_FRAMES))
    if len(doc["layers"]) > MAX_LAYERS:
        found.append("too many layers")
    if depth(doc) > MAX_DEPTH:
        found.append("nesting depth %d beyond %d" % (depth(doc), MAX_DEPTH))
    for layer in doc["layers"]:
        if layer["ty"] != 4:
            found.append("layer %s is not a shape layer" % layer.get("nm"))
    names = [m["cm"] for m in doc["markers"]]
    for name in REQUIRED_MARKERS:
        if name not in names:
            found.append("marker %s missing" % name)
    if len(set(names)) != len(names):
        found.append("marker names repeat")
    for marker in doc["markers"]:
        if marker["tm"] < 0 or marker["tm"] + marker["dr"] > doc["op"]:
            found.append("marker %s runs past the end" % marker["cm"])
        if not 2 * lottie.FPS <= marker["dr"] <= 6.5 * lottie.FPS:
            found.append("marker %s lasts %d frames" % (marker["cm"], marker["dr"]))
    if '"x":' in data and '"ty":"tm"' in data:
        found.append("unexpected expression or trim")
    return found


def build():
    doc = scene.build(takes.all_takes())
    return doc, lottie.dumps(doc)


def marker_table(doc):
    titles = {t.name: t.title for t in takes.all_takes()}
    lines = ["| Marker | Frames | Seconds | What Plimbo does |", "|---|---|---|---|"]
    order = sorted(doc["markers"], key=lambda m: (not m["cm"].isdigit(),
                                                  int(m["cm"]) if m["cm"].isdigit() else 0, m["cm"]))
    for m in order:
        lines.append("| %s | %d-%d | %.1f | %s |" % (m["cm"], m["tm"], m["tm"] + m["dr"],
                                                    m["dr"] / lottie.FPS, titles[m["cm"]]))
    return "\n".join(lines)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", default=DEFAULT_OUTPUT)
    parser.add_argument("--check", action="store_true", help="build and check, write nothing")
    parser.add_argument("--list", action="store_true", help="print the marker table")
    args = parser.parse_args(argv)

    doc, data = build()
    found = problems(doc, data)
    for problem in found:
        print("error: " + problem, file=sys.stderr)
    if found:
        return 1
    if args.list:
        print(marker_table(doc))
    print("%d markers, %d frames, %d bytes%s" % (
        len(doc["markers"]), doc["op"], len(data),
        "" if len(data) <= TARGET_BYTES else " (above the %d byte target)" % TARGET_BYTES))
    if not args.check:
        with open(args.output, "w", encoding="ascii") as out:
            out.write(data)
        print("wrote " + args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
