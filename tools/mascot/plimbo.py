"""Plimbo: the figure, drawn once from named parts, with the channels that move it.

Coordinates: every part is drawn in the figure's own frame, whose origin is
the point on the ground between the feet (y grows downwards, so the head is
at negative y).  Each moving part is a group whose anchor is its pivot (hip,
neck, shoulder, elbow, wrist...) in that same frame, so a part is drawn where
it sits in the rest pose and its channels only turn, move or scale it about
its pivot.  The figure's frame is placed at FEET on the canvas.

Screen sides: "L" parts are on the left of the picture (Plimbo's own right),
"R" parts on the right.
"""

import lottie
from lottie import (Path, ellipse, ellipse_path, fill, gradient, group, line, rect, shape,
                    smooth, stroke, transform)

CANVAS = (400, 300)
FEET = (306, 289)          # where the figure's ground point sits on the canvas
SIZE = 92                  # the figure's size in percent of its drawing

# ---------------------------------------------------------------- palette
INK = "#2a1c3d"            # the outline: a very dark plum that holds on any desktop
PLUM_LIGHT = "#b99ff4"
PLUM = "#8f6fdd"
PLUM_DARK = "#6c4cc0"
PLUM_DEEP = "#55399e"
BELLY = "#e6dafb"
HAND = "#f1e8ff"
CHEEK = "#ff8fb3"
MOUTH = "#5d1f42"
TONGUE = "#ff7d9f"
WHITE = "#ffffff"
LEAF = "#63c95a"
LEAF_LIGHT = "#a6e889"
STEM = "#6b4a2e"
GOLD = "#ffc83d"
GOLD_DARK = "#e0962a"
SKY_PINK = "#ff6f91"
MINT = "#4fd1c5"
SUN = "#ffd447"
SUN_RAY = "#ffb938"

OUTLINE = 3.0              # outline width of big shapes
OUTLINE_THIN = 2.2         # outline width of small shapes

# ---------------------------------------------------------------- key points
HIP = (0, -14)
NECK = (0, -90)
HEAD_CENTER = (0, -150)
FACE = (0, -148)
EYE_Y = -153
EYE_X = 24
MOUTH_AT = (0, -119)
SPROUT_BASE = (2, -204)
SHOULDER_X, SHOULDER_Y = 25, -71
UPPER_ARM = 24             # shoulder to elbow
FOREARM = 23               # elbow to wrist
ARM_WIDTH = 10.5

# Rest angles (degrees, clockwise positive; an arm at 0 hangs straight down).
ARM_REST = {"L": (18, 12, 0), "R": (-18, -12, 0)}

# ---------------------------------------------------------------- mouths
# Every mouth is the same four vertices (left corner, top middle, right corner,
# bottom middle) so any mouth morphs into any other; the tongue follows with
# its own four vertices.  Offsets are from MOUTH_AT.


def _mouth(left, top, right, bottom, top_pull, bottom_pull, round_corners=0):
    """left/right corners, top/bottom middles; pulls are the half-widths of the
    top and bottom curves; round_corners > 0 rounds the corners (an "o")."""
    rc = round_corners
    return Path([left, top, right, bottom],
                [(0, rc), (-top_pull, 0), (0, -rc), (bottom_pull, 0)],
                [(0, -rc), (top_pull, 0), (0, rc), (-bottom_pull, 0)])


def _tongue(cx, cy, w, h):
    return ellipse_path(cx, cy, w, h)


_HIDDEN_TONGUE = _tongue(0, 4, 0, 0)

MOUTHS = {
    # name: (mouth, tongue)
    "smile": (_mouth((-14, -4), (0, -0.5), (14, -4), (0, 7.5), 6, 8), _HIDDEN_TONGUE),
    "grin": (_mouth((-16, -5), (0, -1), (16, -5), (0, 15), 8, 11), _tongue(0, 10.5, 15, 7)),
    "talk": (_mouth((-11, -2), (0, -3), (11, -2), (0, 10), 6, 7, 2), _tongue(0, 7, 10, 4.5)),
    "o": (_mouth((-6, 3), (0, -4), (6, 3), (0, 10), 3.5, 3.5, 4), _tongue(0, 7.5, 6, 3)),
    "ah": (_mouth((-10, 3), (0, -8), (10, 3), (0, 21), 6, 6.5, 7), _tongue(0, 15, 11, 7)),
    "ee": (_mouth((-16, -2), (0, -1), (16, -2), (0, 8), 8, 9), _HIDDEN_TONGUE),
    "flat": (_mouth((-8, 1), (0, 0.5), (8, 1), (0, 2.5), 4, 4), _HIDDEN_TONGUE),
    "kiss": (_mouth((-3.5, 1), (0, -2.5), (3.5, 1), (0, 4), 2, 2, 2), _HIDDEN_TONGUE),
    "smirk": (_mouth((-11, -1), (2, 0), (14, -6), (2, 5), 6, 6), _HIDDEN_TONGUE),
    "wow": (_mouth((-8, 2), (0, -6), (8, 2), (0, 14), 5, 5, 6), _tongue(0, 10, 8, 4)),
}

# ---------------------------------------------------------------- the rig

rig = lottie.Rig()


def offset_from(base):
    return lambda v: lottie.nums((base[0] + v[0], base[1] + v[1]), 1)


def scale_pair(v):
    return lottie.nums(v if isinstance(v, (tuple, list)) else (v, v), 1)


def _figure_scale(v):
    return lottie.nums((v[0] * SIZE / 100, v[1] * SIZE / 100), 1)


def angle_from(base=0):
    return lambda v: lottie.num(base + v, 1)


def _scale_y(v):
    return [100, lottie.num(v, 1)]


def percent(v):
    return lottie.num(v, 1)


def pivot(point, offset=None, rotation=None, scale=None, opacity=None):
    """A group transform turning about `point`; channel names may be None."""
    return transform(
        anchor=point,
        position=rig.bind(offset, offset_from(point)) if offset else point,
        rotation=rig.bind(rotation, angle_from()) if rotation else 0,
        scale=rig.bind(scale, scale_pair) if scale else (100, 100),
        opacity=rig.bind(opacity, percent) if opacity else 100)


def _channels():
    ch = rig.add
    ch("root_p", (0, 0))          # the whole figure moves (hops, exits)
    ch("root_s", (100, 100))      # squash and stretch about the feet
    ch("root_r", 0)
    ch("body_p", (0, 0))
    ch("body_r", 0)               # lean, about the hips
    ch("body_s", (100, 100))      # breathing
    ch("head_p", (0, 0))
    ch("head_r", 0)               # tilt, about the neck
    ch("head_s", (100, 100))
    ch("sprout_r", 0)
    ch("bloom_s", 0)              # a flower that grows on the sprout
    ch("face_p", (0, 0))          # features slide: the head turns
    ch("face_o", 100)             # the face hides while Plimbo shows its back
    ch("eyes_s", (100, 100))      # blink: (100, 8); (0, 0) hides the open eyes
    ch("eyeL_s", 100)             # one eye's vertical scale; 0 hides it
    ch("eyeR_s", 100)
    ch("wink_o", 0)               # a ^ arc in place of the right eye
    ch("pupils_p", (0, 0))        # where Plimbo looks
    ch("eyes_happy", 0)           # ^ ^ eyes
    ch("eyes_shut", 0)            # closed, relaxed eyes
    ch("browL_p", (0, 0))
    ch("browL_r", 0)
    ch("browR_p", (0, 0))
    ch("browR_r", 0)
    ch("cheeks_o", 55)
    ch("mouth", "smile")
    for side in "LR":
        s, e, h = ARM_REST[side]
        ch("arm%s_s" % side, s)   # shoulder
        ch("arm%s_e" % side, e)   # elbow
        ch("arm%s_h" % side, h)   # wrist
        ch("foot%s_p" % side, (0, 0))
        ch("foot%s_r" % side, 0)
    rig.alias("armL", ["armL_s", "armL_e", "armL_h"])
    rig.alias("armR", ["armR_s", "armR_e", "armR_h"])
    rig.alias("arms", ["armL_s", "armL_e", "armL_h", "armR_s", "armR_e", "armR_h"])
    rig.alias("brows", ["browL_p", "browL_r", "browR_p", "browR_r"])
    rig.alias("feet", ["footL_p", "footL_r", "footR_p", "footR_r"])
    rig.alias("eyes", ["eyes_s", "eyeL_s", "eyeR_s", "eyes_happy", "eyes_shut"])
    # Props and effects: hidden at rest.
    for name in ("sun", "bell", "ding", "question", "flowers", "hearts", "cake", "flames", "smoke",
                 "confetti", "book", "yoyo", "balls", "wand", "spark", "poof", "zzz", "puff",
                 "notes", "cup", "steam"):
        ch(name + "_o", 0)
    for name in ("sun", "hearts", "cake", "smoke", "book", "spark", "zzz", "puff", "notes",
                 "steam", "conf1", "conf2", "conf3", "ball1", "ball2", "ball3", "poof"):
        ch(name + "_p", (0, 0))
    for name in ("sun", "spark", "conf1", "conf2", "conf3", "notes"):
        ch(name + "_r", 0)
    for name in ("flowers", "hearts", "cake", "flames", "spark", "poof", "puff", "zzz",
                 "ding", "question", "bell", "cup", "wand", "yoyo", "book"):
        ch(name + "_s", (100, 100))
    ch("yoyo_len", 0)             # string length in pixels
    ch("yoyo_spin", 0)            # the yo-yo turning on its string
    ch("page", 100)               # page turn: horizontal scale of the turning page


_channels()


def side_sign(side):
    return -1 if side == "L" else 1


# ---------------------------------------------------------------- parts


def shadow():
    # The shadow stays on the ground: it follows the figure sideways and
    # shrinks as the figure rises.
    def place(v):
        return lottie.nums((FEET[0] + v[0], FEET[1] + 1), 1)

    def size(v):
        rise = max(0.0, -v[1])
        gone = v[1] > 30
        k = 0 if gone else max(35.0, 100 - rise * 0.55)
        return lottie.nums((k, k), 1)

    return group("shadow", [ellipse(0, 0, 108, 14), fill("#000000", 17)],
                 transform(position=rig.bind("root_p", place), scale=rig.bind("root_p", size)))


def foot(side):
    sx = side_sign(side)
    sole = smooth([(sx * 8, -15), (sx * 24, -17), (sx * 38, -11), (sx * 39, -3), (sx * 24, 1),
                   (sx * 9, -1), (sx * 5, -8)])
    return group("foot" + side,
                 lottie.outlined([shape(sole)], gradient((0, -18), (0, 2), [(0, PLUM_DARK), (1, PLUM_DEEP)]),
                                 INK, OUTLINE),
                 pivot((sx * 18, -8), "foot%s_p" % side, "foot%s_r" % side))


BODY_GRADIENT = ((-30, -90), (30, -10), [(0, PLUM_LIGHT), (0.55, PLUM), (1, PLUM_DARK)])


def shoulders():
    """Body-coloured patches over the tops of the arms, so the arms grow out of
    the body instead of showing their round ends."""
    return group("shoulders", [ellipse(-SHOULDER_X, SHOULDER_Y, 17.4, 17.4),
                               ellipse(SHOULDER_X, SHOULDER_Y, 17.4, 17.4),
                               gradient(*BODY_GRADIENT)])


def body_shape():
    half = [(0, -97), (22, -93), (35, -74), (40, -45), (35, -21), (20, -9)]
    pts = half + [(0, -7)] + [(-x, y) for x, y in reversed(half[1:])]
    body = smooth(pts)
    belly = smooth([(0, -67), (15, -61), (22, -42), (16, -20), (0, -14), (-16, -20), (-22, -42),
                    (-15, -61)])
    return [
        group("belly", [shape(belly), fill(BELLY, 90)]),
        group("torso", lottie.outlined(
            [shape(body)], gradient(*BODY_GRADIENT),
            INK, OUTLINE)),
    ]


def sprout():
    stem = smooth([SPROUT_BASE, (1, -216), (6, -229)], closed=False)
    leaf_big = smooth([(5, -226, "corner"), (14, -243), (33, -249), (44, -247, "corner"),
                       (36, -234), (20, -226)])
    vein_big = smooth([(8, -227), (22, -238), (40, -246)], closed=False)
    leaf_small = smooth([(4, -225, "corner"), (-6, -238), (-21, -240, "corner"), (-14, -230),
                         (-4, -225)])
    bloom = group("bloom", [
        group("centre", lottie.outlined([ellipse(6, -236, 9, 9)], fill(GOLD), INK, OUTLINE_THIN)),
        group("petals", lottie.outlined(
            [ellipse(6 + dx, -236 + dy, 11, 11) for dx, dy in
             ((0, -8), (7.6, -2.5), (4.7, 6.5), (-4.7, 6.5), (-7.6, -2.5))],
            fill(SKY_PINK), INK, OUTLINE_THIN)),
    ], pivot((6, -230), scale="bloom_s"))
    return group("sprout", [
        bloom,
        group("vein", [shape(vein_big), stroke(LEAF_LIGHT, 1.6)]),
        group("leafBig", lottie.outlined([shape(leaf_big)], gradient((10, -250), (40, -225),
                                          [(0, LEAF_LIGHT), (1, LEAF)]), INK, OUTLINE_THIN)),
        group("leafSmall", lottie.outlined([shape(leaf_small)], fill(LEAF), INK, OUTLINE_THIN)),
        group("stem", [shape(stem), stroke(STEM, 4.5), stroke(INK, 8.5)]),
    ], pivot(SPROUT_BASE, rotation="sprout_r"))


def eye(side):
    x = side_sign(side) * EYE_X
    highlight = [ellipse(x + 5, EYE_Y - 6, 7.5, 8.5), ellipse(x - 4, EYE_Y + 6, 3.6, 3.6),
                 fill(WHITE)]
    pupil = group("pupil" + side, [
        group("shine", highlight),
        group("iris", [ellipse(x + 1, EYE_Y + 2, 19, 23),
                       gradient((0, EYE_Y - 8), (0, EYE_Y + 12), [(0, INK), (0.6, INK), (1, "#5a3f98")])]),
    ], transform(anchor=(0, 0), position=rig.bind("pupils_p", lottie.nums)))
    white = group("white", lottie.outlined([ellipse(x, EYE_Y, 31, 39)], fill(WHITE), INK, 2.6))
    return group("eye" + side, [pupil, white],
                 transform(anchor=(x, EYE_Y), position=(x, EYE_Y),
                           scale=rig.bind("eye%s_s" % side, lambda v: [100 if v > 0 else 0, lottie.num(v, 1)])))


def eye_arcs(name, bend, opacity_channel, sides="LR"):
    arcs = []
    for side in sides:
        x = side_sign(side) * EYE_X
        arcs.append(shape(smooth([(x - 12, EYE_Y + bend * 0.45), (x, EYE_Y - bend * 0.55),
                                  (x + 12, EYE_Y + bend * 0.45)], closed=False)))
    return group(name, arcs + [stroke(INK, 4.2)],
                 transform(opacity=rig.bind(opacity_channel, percent)))


def brow(side):
    sx = side_sign(side)
    arc = smooth([(sx * 15, -180), (sx * 24, -184.5), (sx * 33, -182)], closed=False)
    return group("brow" + side, [shape(arc), stroke(INK, 4.2)],
                 pivot((sx * 24, -183), "brow%s_p" % side, "brow%s_r" % side))


def mouth():
    # Drawn about the mouth's own centre so the many mouth keys stay short.
    def mouth_path(name):
        return MOUTHS[name][0].to_json()

    def tongue_path(name):
        return MOUTHS[name][1].to_json()

    return group("mouth", [
        group("tongue", [shape(rig.bind("mouth", tongue_path)), fill(TONGUE)]),
        group("lips", [shape(rig.bind("mouth", mouth_path)), fill(MOUTH), stroke(INK, 2.4)]),
    ], transform(position=MOUTH_AT))


def face():
    cheeks = group("cheeks", [ellipse(-45, -127, 21, 12), ellipse(45, -127, 21, 12), fill(CHEEK)],
                   transform(opacity=rig.bind("cheeks_o", percent)))
    eyes = group("eyes", [eye("L"), eye("R")],
                 transform(anchor=(0, EYE_Y), position=(0, EYE_Y), scale=rig.bind("eyes_s", scale_pair)))
    return group("face", [
        brow("L"), brow("R"),
        eye_arcs("happyEyes", 9, "eyes_happy"),
        eye_arcs("shutEyes", -7, "eyes_shut"),
        eye_arcs("wink", 9, "wink_o", sides="R"),
        eyes, mouth(), cheeks,
    ], pivot(FACE, offset="face_p", opacity="face_o"))


def head_shape():
    half = [(0, -202), (21, -210), (47, -203), (65, -180), (71, -151), (65, -121), (46, -99),
            (20, -89)]
    pts = half + [(0, -87)] + [(-x, y) for x, y in reversed(half[1:])]
    crease = smooth([(5, -201), (26, -190), (40, -170)], closed=False)
    shine = smooth([(-52, -175), (-44, -192), (-28, -201), (-34, -192), (-46, -176)])
    return [
        group("shine", [shape(shine), fill(WHITE, 45)]),
        group("crease", [shape(crease), stroke(PLUM_DARK, 2.4, opacity=70)]),
        group("skull", lottie.outlined(
            [shape(smooth(pts))],
            gradient((-40, -205), (35, -92), [(0, PLUM_LIGHT), (0.5, PLUM), (1, PLUM_DARK)]),
            INK, OUTLINE)),
    ]


def head():
    return group("head", [face()] + head_shape() + [sprout()],
                 pivot(NECK, "head_p", "head_r", "head_s"))


def _arm_joints(side):
    sx = side_sign(side)
    shoulder = (sx * SHOULDER_X, SHOULDER_Y)
    elbow = (shoulder[0], shoulder[1] + UPPER_ARM)
    wrist = (shoulder[0], elbow[1] + FOREARM)
    return shoulder, elbow, wrist


def arm(side):
    """The arm itself: two segments stroked as one, so the elbow shows no seam."""
    shoulder, elbow, wrist = _arm_joints(side)
    forearm = group("forearm", [shape(line(elbow, wrist))],
                    pivot(elbow, rotation="arm%s_e" % side))
    upper = group("upper", [shape(line(shoulder, elbow)), forearm],
                  pivot(shoulder, rotation="arm%s_s" % side))
    return group("arm" + side, [upper, stroke(PLUM, ARM_WIDTH), stroke(INK, ARM_WIDTH + 2 * OUTLINE)])


def hand(side, held):
    """The mitten hand and whatever it holds, following the same shoulder and
    elbow channels as the arm."""
    sx = side_sign(side)
    shoulder, elbow, wrist = _arm_joints(side)
    palm = lottie.outlined([ellipse(wrist[0], wrist[1] + 5, 19, 18)], fill(HAND), INK, OUTLINE_THIN)
    # The thumb leans towards the wrist on the inner side of the mitten.
    thumb_at = (wrist[0] - sx * 6, wrist[1] - 1)
    thumb = [group("thumb", lottie.outlined([ellipse(thumb_at[0], thumb_at[1], 8.5, 14)], fill(HAND), INK,
                                            OUTLINE_THIN),
                   transform(anchor=thumb_at, position=thumb_at, rotation=-sx * 40))]
    grip = group("held", list(held), transform(anchor=(0, 0), position=(wrist[0], wrist[1] + 5)))
    mitten = group("wrist", [group("palm", palm), *thumb, grip],
                   pivot(wrist, rotation="arm%s_h" % side))
    fore = group("fore", [mitten], pivot(elbow, rotation="arm%s_e" % side))
    return group("hand" + side, [fore], pivot(shoulder, rotation="arm%s_s" % side))


def arm_wrist(side):
    return _arm_joints(side)[2]


def figure(held_left=(), held_right=(), carried=(), around=()):
    """The whole figure; `held_*` go into a hand, `carried` sits in front of the
    body under both hands (a cake, a book), `around` are effects that move
    with the figure (drawn in front of it)."""
    body = group("body", [
        hand("L", held_left), hand("R", held_right),
        *carried,
        shoulders(),
        arm("L"), arm("R"),
        head(),
        *body_shape(),
    ], pivot(HIP, "body_p", "body_r", "body_s"))
    root = group("plimbo", [*around, body, foot("L"), foot("R")],
                 transform(anchor=(0, 0), position=rig.bind("root_p", offset_from(FEET)),
                           scale=rig.bind("root_s", _figure_scale), rotation=rig.bind("root_r", angle_from())))
    return [root, shadow()]
