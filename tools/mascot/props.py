"""Things Plimbo holds and the little effects around it.

Each prop is drawn about its own origin and placed with `placed`, which binds
the prop's channels (opacity `<name>_o`, offset `<name>_p`, scale `<name>_s`,
rotation `<name>_r` where the rig has them).  All props are hidden at rest.
"""

import random

import lottie
from lottie import (Path, ellipse, fill, gradient, group, line, rect, shape, smooth, stroke,
                    transform)
from plimbo import (GOLD, GOLD_DARK, HAND, INK, LEAF, LEAF_LIGHT, MINT, OUTLINE_THIN, PLUM,
                    PLUM_LIGHT, SKY_PINK, SUN, SUN_RAY, WHITE, angle_from, offset_from, percent,
                    rig, scale_pair)

CREAM = "#fff4e3"
BERRY = "#e9487a"
TEAL = "#2fb5a8"
TEAL_DARK = "#208a80"
SKY = "#58b7ff"
CHOCOLATE = "#8a5237"
PAPER = "#fffdf6"


def placed(name, at, items, base_scale=100, centre=(0, 0)):
    """A prop group drawn about its origin and put at `at`; it turns and scales
    about `centre` (in its own coordinates) and is moved, turned, scaled and
    faded by its channels."""
    channels = rig.channels

    def bound(suffix, convert, fallback):
        key = name + suffix
        return rig.bind(key, convert) if key in channels else fallback

    def scaled(v):
        return scale_pair((v[0] * base_scale / 100, v[1] * base_scale / 100))

    spot = (at[0] + centre[0], at[1] + centre[1])
    return group(name, items, transform(
        anchor=centre,
        position=bound("_p", offset_from(spot), spot),
        scale=bound("_s", scaled, (base_scale, base_scale)),
        rotation=bound("_r", angle_from(), 0),
        opacity=bound("_o", percent, 100)))


def inked(items, colour, width=OUTLINE_THIN):
    """Filled shapes with the figure's dark outline."""
    return lottie.outlined(items, colour if isinstance(colour, dict) else fill(colour), INK, width)


# ---------------------------------------------------------------- world props

def sun(at):
    rays = [shape(line((0, -33), (0, -43)))]
    ray_groups = [group("ray", rays + [stroke(SUN_RAY, 5), stroke(INK, 9)],
                        transform(rotation=a)) for a in range(0, 360, 30)]
    face = [
        group("smile", [shape(smooth([(-8, 6), (0, 11), (8, 6)], closed=False)), stroke(INK, 2.4)]),
        group("eyes", [ellipse(-8, -3, 4, 5), ellipse(8, -3, 4, 5), fill(INK)]),
        group("cheeks", [ellipse(-14, 5, 7, 4), ellipse(14, 5, 7, 4), fill(SKY_PINK, 60)]),
    ]
    disc = group("disc", inked([ellipse(0, 0, 54, 54)],
                               gradient((-15, -20), (15, 25), [(0, "#fff1a8"), (1, SUN)]), 2.6))
    glow = group("glow", [ellipse(0, 0, 100, 100), fill(SUN, 22)])
    spinning = group("rays", ray_groups, transform(rotation=rig.bind("sun_r", angle_from())))
    return placed("sun", at, face + [disc, spinning, glow], base_scale=80)


def confetti(name, seed, region):
    """A sheet of confetti pieces spread over `region` (x0, y0, x1, y1), its
    centre at the origin, so the sheet can fall and sway as one."""
    rnd = random.Random(seed)
    x0, y0, x1, y1 = region
    colours = [SKY_PINK, GOLD, MINT, SKY, PLUM_LIGHT, BERRY, LEAF]
    pieces = []
    for k in range(11):
        x = rnd.uniform(x0, x1) - (x0 + x1) / 2
        y = rnd.uniform(y0, y1) - (y0 + y1) / 2
        colour = colours[k % len(colours)]
        if k % 3 == 0:
            item = [ellipse(x, y, 7, 7)]
        else:
            item = [rect(x, y, 5, 11, 1.5)]
        pieces.append(group("bit", item + [fill(colour)],
                            transform(anchor=(x, y), rotation=rnd.uniform(-70, 70))))
    return placed(name, ((x0 + x1) / 2, (y0 + y1) / 2), pieces)


# ---------------------------------------------------------------- held props

def bell():
    """A hand bell hanging from the fist (origin: palm centre)."""
    body = smooth([(-5, 12), (-7, 17), (-10, 28), (-16, 36, "corner"), (16, 36, "corner"),
                   (10, 28), (7, 17), (5, 12)])
    arcs = []
    for sx in (-1, 1):
        for r in (7, 12):
            arcs.append(shape(smooth([(sx * (16 + r * 0.3), -r), (sx * (17 + r), 0),
                                      (sx * (16 + r * 0.3), r)], closed=False)))
    rings = placed("ding", (0, 26), [group("lines", arcs + [stroke(GOLD_DARK, 2)])])
    return placed("bell", (0, 0), base_scale=125, items=[
        rings,
        group("handle", inked([rect(0, 6, 7, 13, 3)], CHOCOLATE)),
        group("clapper", inked([ellipse(0, 38, 8, 8)], GOLD_DARK)),
        group("rim", inked([ellipse(0, 36, 34, 7)], GOLD_DARK)),
        group("body", inked([shape(body)], gradient((-12, 0), (12, 30), [(0, "#ffe9a0"), (1, GOLD)]))),
    ])


def flower(x, y, petal, size=1.0):
    petals = [ellipse(x + dx * size, y + dy * size, 10 * size, 10 * size) for dx, dy in
              ((0, -6.5), (6.2, -2), (3.8, 5.3), (-3.8, 5.3), (-6.2, -2))]
    return [group("centre", inked([ellipse(x, y, 7 * size, 7 * size)], GOLD)),
            group("petals", inked(petals, petal))]


def flowers():
    """A bouquet standing up out of the fist (origin: palm centre)."""
    cone = smooth([(-4, 6, "corner"), (-17, -26, "corner"), (17, -26, "corner"), (4, 6, "corner")])
    stems = [shape(line((0, -4), (-9, -40))), shape(line((0, -4), (9, -38))),
             shape(line((0, -4), (0, -48)))]
    leaf = smooth([(0, -26, "corner"), (-12, -38), (-20, -36, "corner"), (-10, -28)])
    return placed("flowers", (0, 0), base_scale=125, items=[
        group("cone", inked([shape(cone)], gradient((-15, -20), (15, 0), [(0, "#ffd6e4"), (1, "#ff9fbf")]))),
        group("ribbon", inked([ellipse(0, -2, 10, 7)], BERRY)),
        *[group("f", flower(x, y, c, s)) for x, y, c, s in
          ((-12, -42, SKY_PINK, 1.0), (12, -41, "#ff9b54", 0.95), (0, -52, PLUM_LIGHT, 1.05))],
        group("leaf", inked([shape(leaf)], LEAF)),
        group("leaf2", inked([shape(leaf.mirrored())], LEAF_LIGHT)),
        group("stems", stems + [stroke(LEAF, 3.5), stroke(INK, 6.5)]),
    ])


def cup():
    """A steaming mug held upright beside the fist (origin: palm centre)."""
    mug = smooth([(-11, -20, "corner"), (11, -20, "corner"), (10, 4), (6, 8, "corner"),
                  (-6, 8, "corner"), (-10, 4)])
    handle = smooth([(10, -14), (19, -12), (19, -2), (10, 0)], closed=False)
    steam = [shape(smooth([(x, -26), (x - 4, -33), (x + 3, -40), (x - 2, -48)], closed=False))
             for x in (-4, 5)]
    return placed("cup", (-14, 0), [
        placed("steam", (0, 0), [group("wisps", steam + [stroke(WHITE, 3), stroke(INK, 5.5, 35)])]),
        group("coffee", [ellipse(0, -19, 19, 4), fill(CHOCOLATE)]),
        group("mug", inked([shape(mug)], gradient((-10, -20), (10, 8), [(0, "#7fe0d6"), (1, TEAL)]))),
        group("handle", [shape(handle), stroke(TEAL_DARK, 4), stroke(INK, 7.5)]),
        group("heart", [shape(heart_path(0, -8, 0.5)), fill(WHITE, 85)]),
    ])


def yoyo():
    """A yo-yo on its string below the fist; `yoyo_len` is the string's length."""
    def string(length):
        return lottie.line((0, 6), (0, 6 + length)).to_json()

    disc = group("disc", [
        group("mark", [shape(line((-6, 0), (6, 0))), stroke(WHITE, 2.5)]),
        group("hub", inked([ellipse(0, 0, 7, 7)], WHITE, 1.6)),
        group("face", inked([ellipse(0, 0, 22, 22)], gradient((-8, -8), (8, 8), [(0, "#ff8aa8"), (1, BERRY)]))),
    ], transform(position=rig.bind("yoyo_len", lambda v: [0, lottie.num(6 + v, 1)]),
                 rotation=rig.bind("yoyo_spin", angle_from())))
    return placed("yoyo", (0, 0), [
        disc,
        group("string", [shape(rig.bind("yoyo_len", string)), stroke(INK, 1.6)]),
    ])


def wand():
    """A magic wand pointing out of the fist (origin: palm centre)."""
    return placed("wand", (0, 0), [
        group("star", inked([shape(star5(0, -44, 9))], GOLD)),
        group("tip", inked([rect(0, -33, 5, 7, 1)], WHITE, 1.6)),
        group("stick", [shape(line((0, 4), (0, -36))), stroke("#3b2b52", 4.5), stroke(INK, 7)]),
    ])


# ---------------------------------------------------------------- carried props

def cake():
    """A birthday cake carried in front of the belly (figure coordinates)."""
    candles = []
    flames = []
    for x, c in ((-13, SKY), (0, SKY_PINK), (13, MINT)):
        candles.append(group("candle", [
            group("stripe", [shape(line((x - 2, -79), (x + 2, -83))), shape(line((x - 2, -73), (x + 2, -77))),
                             stroke(WHITE, 1.6)]),
            group("stick", inked([rect(x, -77, 6, 17, 1.5)], c, 1.8)),
            group("wick", [shape(line((x, -86), (x, -88))), stroke(INK, 1.6)]),
        ]))
        flame = smooth([(x, -103), (x + 4.5, -94), (x + 3.5, -89), (x, -87.5), (x - 3.5, -89),
                        (x - 4.5, -94)])
        flames.append(group("flame", [
            group("core", [shape(smooth([(x, -96), (x + 2, -91), (x, -89), (x - 2, -91)])), fill(WHITE, 90)]),
            group("outer", inked([shape(flame)], gradient((x, -103), (x, -88), [(0, SUN_RAY), (1, "#ff7a3d")]), 1.6)),
        ]))
    drips = smooth([(-36, -50, "corner"), (-36, -58), (-33, -61), (33, -61), (36, -58), (36, -50, "corner"),
                    (30, -46), (26, -50), (21, -43), (15, -50), (8, -45), (0, -51), (-8, -44), (-15, -50),
                    (-21, -45), (-28, -50), (-32, -46)])
    top_drips = smooth([(-22, -63, "corner"), (-22, -70), (-19, -72), (19, -72), (22, -70),
                        (22, -63, "corner"), (17, -60), (12, -64), (6, -59), (0, -64), (-7, -60),
                        (-13, -64), (-18, -60)])
    smoke = [shape(smooth([(x, -90), (x - 4, -98), (x + 3, -106), (x - 1, -114)], closed=False))
             for x in (-13, 0, 13)]
    sprinkles = [group("s", [shape(line((x - 2, y), (x + 2, y - 2))), stroke(c, 2)])
                 for x, y, c in ((-24, -36, SKY_PINK), (-10, -31, MINT), (6, -36, GOLD), (20, -32, SKY),
                                 (28, -38, BERRY), (-30, -30, GOLD), (-3, -38, PLUM_LIGHT))]
    return placed("cake", (0, 0), centre=(0, -50), items=[
        placed("smoke", (0, 0), [group("puffs", smoke + [stroke("#d9d3e3", 3), stroke(INK, 5, 30)])]),
        group("flames", flames, transform(anchor=(0, -88), position=(0, -88),
                                          scale=rig.bind("flames_s", scale_pair),
                                          opacity=rig.bind("flames_o", percent))),
        *candles,
        group("topIcing", inked([shape(top_drips)], CREAM, 2.2)),
        group("topTier", inked([rect(0, -64, 44, 18, 4)], "#f6a6c1", 2.4)),
        *sprinkles,
        group("icing", inked([shape(drips)], CREAM, 2.4)),
        group("tier", inked([rect(0, -40, 72, 30, 5)], gradient((0, -55), (0, -25), [(0, "#ffb8cf"), (1, "#f08bb0")]), 2.6)),
        group("plate", inked([ellipse(0, -25, 88, 10)], "#e8f1ff", 2.4)),
    ])


def book():
    """An open book held in front of the chest (figure coordinates)."""
    def page_lines(x0, x1):
        return [shape(line((x0, y), (x1, y))) for y in (-66, -60, -54, -48, -42)]

    turning = group("turning", [
        group("lines", page_lines(5, 27) + [stroke("#b9b0c9", 1.4)]),
        group("sheet", inked([shape(smooth([(1, -71, "corner"), (32, -73, "corner"), (32, -36, "corner"),
                                            (1, -35, "corner")]))], "#fbf7ff", 1.8)),
    ], transform(anchor=(0, -53), position=(0, -53), scale=rig.bind("page", lambda v: [lottie.num(v, 1), 100])))
    return placed("book", (0, 0), centre=(0, -52), items=[
        turning,
        group("linesL", page_lines(-27, -5) + [stroke("#b9b0c9", 1.4)]),
        group("linesR", page_lines(5, 27) + [stroke("#b9b0c9", 1.4)]),
        group("spine", [shape(line((0, -72), (0, -34))), stroke(INK, 1.8)]),
        group("pages", inked([shape(smooth([(-33, -73, "corner"), (0, -70, "corner"), (33, -73, "corner"),
                                            (33, -35, "corner"), (0, -33, "corner"), (-33, -35, "corner")]))],
                             PAPER, 2)),
        group("cover", inked([shape(smooth([(-38, -70, "corner"), (0, -67, "corner"), (38, -70, "corner"),
                                            (38, -30, "corner"), (0, -28, "corner"), (-38, -30, "corner")]))],
                             TEAL, 2.4)),
    ])


# ---------------------------------------------------------------- effects near the figure

def heart_path(x, y, k=1.0):
    return smooth([(x, y - 6 * k, "corner"), (x + 6 * k, y - 12 * k), (x + 12 * k, y - 7 * k),
                   (x + 10 * k, y + 1 * k), (x, y + 10 * k, "corner"), (x - 10 * k, y + 1 * k),
                   (x - 12 * k, y - 7 * k), (x - 6 * k, y - 12 * k)])


def hearts(at):
    return placed("hearts", at, [
        group("h", inked([shape(heart_path(0, 0, 1.0))], SKY_PINK)),
        group("h", inked([shape(heart_path(-26, -30, 0.7))], BERRY)),
        group("h", inked([shape(heart_path(10, -52, 0.55))], SKY_PINK)),
    ])


def star4(x, y, r):
    i = r * 0.28
    return smooth([(x, y - r, "corner"), (x + i, y - i), (x + r, y, "corner"), (x + i, y + i),
                   (x, y + r, "corner"), (x - i, y + i), (x - r, y, "corner"), (x - i, y - i)], 0.6)


def star5(x, y, r):
    import math
    pts = []
    for k in range(10):
        a = math.radians(-90 + k * 36)
        rr = r if k % 2 == 0 else r * 0.45
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a), "corner"))
    return smooth(pts)


def sparkles(at):
    stars = [(0, -30, 9, GOLD), (27, -10, 6, WHITE), (18, 24, 7.5, GOLD), (-20, 22, 6, MINT),
             (-28, -8, 7, WHITE)]
    return placed("spark", at, [group("st", inked([shape(star4(x, y, r))], c, 1.8)) for x, y, r, c in stars])


def poof(at):
    puffs = [(0, -18, 22), (17, -6, 20), (12, 14, 21), (-12, 14, 20), (-18, -5, 21), (0, 0, 26)]
    return placed("poof", at, [group("cloud", inked([ellipse(x, y, d, d) for x, y, d in puffs], "#f4efff", 2.2))])


def zzz(at):
    def z(x, y, k):
        return shape(lottie.line((x - 5 * k, y - 6 * k), (x + 5 * k, y - 6 * k), (x - 5 * k, y + 6 * k),
                                 (x + 5 * k, y + 6 * k)))
    return placed("zzz", at, [group("z", [z(0, 0, 1.0), z(17, -22, 1.3), z(40, -50, 1.7),
                                          stroke(PLUM_LIGHT, 3.6), stroke(INK, 7)])])


def puff(at):
    return placed("puff", at, [
        group("drops", inked([ellipse(-30, -8, 6, 6), ellipse(-34, 10, 5, 5), ellipse(-40, 1, 4, 4)], "#bfe6ff", 1.6)),
        group("cloud", inked([ellipse(0, 0, 30, 26), ellipse(-16, -9, 22, 20), ellipse(-15, 10, 20, 18),
                              ellipse(-28, 0, 16, 16)], "#f7f4ff", 2.2)),
    ])


def music_notes(at):
    def note(x, y, k):
        head = ellipse(x, y, 11 * k, 8.5 * k)
        return [group("head", inked([head], PLUM), transform(anchor=(x, y), position=(x, y), rotation=-20)),
                group("stem", [shape(line((x + 4.8 * k, y - 1 * k), (x + 4.8 * k, y - 24 * k),
                                          (x + 12 * k, y - 17 * k))),
                               stroke(INK, 2.8 * k)])]
    return placed("notes", at, [group("n1", note(0, 0, 1.0)), group("n2", note(-30, 26, 0.8))])


def question(at):
    hook = smooth([(-8, -10), (-6, -18), (2, -21), (8, -15), (5, -8), (0, -3), (0, 3)], closed=False)
    return placed("question", at, [
        group("dot", inked([ellipse(0, 11, 6, 6)], GOLD, 1.8)),
        group("hook", [shape(hook), stroke(GOLD, 4.5), stroke(INK, 8)]),
    ])


def juggling_balls():
    colours = (SKY_PINK, GOLD, MINT)
    balls = []
    for k, c in enumerate(colours, start=1):
        balls.append(placed("ball%d" % k, (0, -40), [group("b", [
            group("shine", [ellipse(-2.5, -2.5, 4, 4), fill(WHITE, 80)]),
            group("ball", inked([ellipse(0, 0, 15, 15)], c, 2))])]))
    return group("balls", balls, transform(opacity=rig.bind("balls_o", percent)))
