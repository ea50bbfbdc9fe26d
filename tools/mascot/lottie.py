"""Lottie building blocks: shapes, groups, animated channels and the document.

The figure is drawn once as a tree of groups.  Everything that moves is a
`Channel`: a named value with a rest value.  Animations ("takes") put keys on
channels; the document assembler lays the takes one after another on the
timeline, inserts the rest keys at every take's edges and emits one Lottie
keyframe track per bound property.
"""

import json
import math

FPS = 30

# Cubic bezier easings as (out.x, out.y, in.x, in.y); the easing named on a key
# shapes the motion that arrives at that key.
EASES = {
    "io": (0.42, 0, 0.58, 1),       # gentle in and out
    "soft": (0.3, 0, 0.7, 1),       # even gentler, for breathing and drifting
    "in": (0.5, 0, 0.9, 0.7),       # accelerate: falling, leaving
    "out": (0.1, 0.4, 0.4, 1),      # decelerate: arriving, popping up
    "back": (0.3, 0, 0.3, 1.5),     # arrive with a small overshoot
    "snap": (0.6, 0, 0.1, 1),       # quick start after a wind-up
    "lin": (0.3, 0.3, 0.7, 0.7),
}
HOLD = "hold"  # the value jumps at this key


def num(value, places=2):
    """A number rounded for the document: short JSON, no float noise."""
    value = round(float(value), places)
    if value == int(value):
        return int(value)
    return value


def nums(values, places=2):
    return [num(v, places) for v in values]


def static(value):
    return {"a": 0, "k": value}


# ---------------------------------------------------------------- paths

class Path:
    """A bezier path: vertices with in/out tangents relative to each vertex."""

    def __init__(self, vertices, ins=None, outs=None, closed=True):
        self.vertices = [tuple(v) for v in vertices]
        self.ins = [tuple(t) for t in ins] if ins else [(0, 0)] * len(self.vertices)
        self.outs = [tuple(t) for t in outs] if outs else [(0, 0)] * len(self.vertices)
        self.closed = closed

    def to_json(self):
        return {"c": self.closed,
                "v": [nums(v, 1) for v in self.vertices],
                "i": [nums(t, 1) for t in self.ins],
                "o": [nums(t, 1) for t in self.outs]}

    def moved(self, dx, dy, sx=1.0, sy=1.0):
        return Path([(x * sx + dx, y * sy + dy) for x, y in self.vertices],
                    [(x * sx, y * sy) for x, y in self.ins],
                    [(x * sx, y * sy) for x, y in self.outs], self.closed)

    def mirrored(self):
        """Mirror image across the vertical axis x = 0."""
        return Path([(-x, y) for x, y in self.vertices], [(-x, y) for x, y in self.ins],
                    [(-x, y) for x, y in self.outs], self.closed)

    def svg(self):
        """The same path as SVG path data."""
        n = len(self.vertices)
        v, i, o = self.vertices, self.ins, self.outs
        parts = ["M%s,%s" % tuple(nums(v[0], 2))]
        segments = range(n if self.closed else n - 1)
        for k in segments:
            a, b = k, (k + 1) % n
            c1 = (v[a][0] + o[a][0], v[a][1] + o[a][1])
            c2 = (v[b][0] + i[b][0], v[b][1] + i[b][1])
            parts.append("C%s,%s %s,%s %s,%s" % tuple(nums(c1 + c2 + v[b], 2)))
        if self.closed:
            parts.append("Z")
        return " ".join(parts)


def smooth(points, tension=1.0, closed=True):
    """A smooth path through `points` (Catmull-Rom turned into beziers).

    A point given as (x, y, "corner") keeps a sharp corner there; the ends of an
    open path are corners too.
    """
    pts = [(p[0], p[1]) for p in points]
    corners = [len(p) > 2 and p[2] == "corner" for p in points]
    n = len(pts)
    ins, outs = [], []
    for k in range(n):
        if corners[k] or (not closed and k in (0, n - 1)):
            ins.append((0, 0))
            outs.append((0, 0))
            continue
        prev_pt, next_pt = pts[k - 1], pts[(k + 1) % n]
        tx = (next_pt[0] - prev_pt[0]) / 6 * tension
        ty = (next_pt[1] - prev_pt[1]) / 6 * tension
        ins.append((-tx, -ty))
        outs.append((tx, ty))
    return Path(pts, ins, outs, closed)


def ellipse_path(cx, cy, w, h):
    """An ellipse as a 4-vertex bezier path (morphable with other 4-vertex paths)."""
    k = 0.5523
    rx, ry = w / 2, h / 2
    return Path([(cx, cy - ry), (cx + rx, cy), (cx, cy + ry), (cx - rx, cy)],
                [(-rx * k, 0), (0, -ry * k), (rx * k, 0), (0, ry * k)],
                [(rx * k, 0), (0, ry * k), (-rx * k, 0), (0, -ry * k)])


def line(*points):
    return Path(points, closed=False)


# ---------------------------------------------------------------- channels

class Channel:
    """A named animatable value.  Values are in the designer's units (offsets in
    pixels, angles in degrees, scale in percent, names of path shapes...)."""

    def __init__(self, name, rest):
        self.name = name
        self.rest = rest
        self.keys = {}  # frame -> (value, ease)

    def __repr__(self):
        return "Channel(%s)" % self.name


class Bound:
    """A channel bound to one property, with the conversion to that property's value."""

    def __init__(self, channel, convert):
        self.channel, self.convert = channel, convert

    def to_json(self):
        ch = self.channel
        if not ch.keys:
            return static(self.convert(ch.rest))
        frames = sorted(ch.keys)
        values = [self.convert(ch.keys[t][0]) for t in frames]
        if all(v == values[0] for v in values):
            return static(values[0])
        # A key between two keys of the same value changes nothing: drop it.
        keep = [k for k in range(len(frames))
                if k in (0, len(frames) - 1) or not values[k - 1] == values[k] == values[k + 1]]
        eases = {frames[k]: ch.keys[frames[k]][1] for k in keep}
        frames = [frames[k] for k in keep]
        values = [values[k] for k in keep]
        wrap = (lambda v: v) if isinstance(values[0], list) else (lambda v: [v])
        track = []
        for k, t in enumerate(frames):
            key = {"t": t, "s": wrap(values[k])}
            if k + 1 < len(frames):
                following = eases[frames[k + 1]]
                if following == HOLD or values[k + 1] == values[k]:
                    key["h"] = 1
                else:
                    ox, oy, ix, iy = EASES[following]
                    key["o"] = {"x": ox, "y": oy}
                    key["i"] = {"x": ix, "y": iy}
            track.append(key)
        return {"a": 1, "k": track}


def as_prop(value):
    """A property value: a Bound channel, or a plain value made static."""
    if isinstance(value, Bound):
        return value.to_json()
    if isinstance(value, Path):
        return static(value.to_json())
    if isinstance(value, (list, tuple)):
        return static(nums(value))
    return static(num(value))


# ---------------------------------------------------------------- shapes

def color(hex_rgb):
    h = hex_rgb.lstrip("#")
    return [num(int(h[i:i + 2], 16) / 255, 3) for i in (0, 2, 4)] + [1]


def ellipse(cx, cy, w, h):
    return {"ty": "el", "p": as_prop((cx, cy)), "s": as_prop((w, h))}


def rect(cx, cy, w, h, radius=0):
    return {"ty": "rc", "p": as_prop((cx, cy)), "s": as_prop((w, h)), "r": as_prop(radius)}


def shape(path):
    """A path item; `path` may be a Path or a Bound path channel."""
    return {"ty": "sh", "ks": as_prop(path)}


def fill(hex_rgb, opacity=100):
    return {"ty": "fl", "c": static(color(hex_rgb)), "o": as_prop(opacity), "r": 1}


def stroke(hex_rgb, width, opacity=100, cap="round"):
    return {"ty": "st", "c": static(color(hex_rgb)), "o": as_prop(opacity), "w": as_prop(width),
            "lc": {"butt": 1, "round": 2}[cap], "lj": 2}


def gradient(start, end, stops, opacity=100):
    """A linear gradient fill; stops are (offset 0..1, "#rrggbb")."""
    flat = []
    for offset, hex_rgb in stops:
        flat += [num(offset, 3)] + color(hex_rgb)[:3]
    return {"ty": "gf", "o": as_prop(opacity), "r": 1, "t": 1, "s": as_prop(start),
            "e": as_prop(end), "g": {"p": len(stops), "k": static(flat)}}


def transform(anchor=(0, 0), position=None, scale=(100, 100), rotation=0, opacity=100):
    """A group transform; properties left at their defaults are not written."""
    position = position if position is not None else anchor
    tr = {"ty": "tr"}
    for key, value, default in (("a", anchor, (0, 0)), ("p", position, (0, 0)),
                                ("s", scale, (100, 100)), ("r", rotation, 0), ("o", opacity, 100)):
        if isinstance(value, Bound) or not _close(value, default):
            tr[key] = as_prop(value)
    return tr


def group(name, items, tr=None):
    return {"ty": "gr", "nm": name, "it": list(items) + [tr or transform()]}


def outlined(path_items, fill_item, outline, width):
    """Paths painted with a fill and a dark outline under it (outline drawn first,
    so only its outer half shows around the fill)."""
    return list(path_items) + [fill_item, stroke(outline, width)]


# ---------------------------------------------------------------- takes

def _close(a, b):
    if isinstance(a, (tuple, list)) and isinstance(b, (tuple, list)):
        return len(a) == len(b) and all(abs(x - y) < 1e-6 for x, y in zip(a, b))
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return abs(a - b) < 1e-6
    return a == b


class Take:
    """One marker: a named stretch of keys on the rig's channels, in frames
    counted from the take's own start."""

    def __init__(self, rig, name, frames, ends_at_rest=True, title=""):
        self.rig, self.name, self.frames = rig, name, int(frames)
        self.ends_at_rest = ends_at_rest
        self.title = title
        self.keys = {}  # channel name -> {frame: (value, ease)}

    # -- writing keys
    def key(self, t, pose=None, ease="io", **values):
        """Keys every channel of `pose` (a dict) and of the keyword values at frame t."""
        merged = dict(pose or {})
        merged.update(values)
        t = int(round(t))
        if not 0 <= t <= self.frames:
            raise ValueError("%s: key at %d outside 0..%d" % (self.name, t, self.frames))
        for name, value in merged.items():
            for channel_name in self.rig.expand(name):
                self.rig.channel(channel_name)
                self.keys.setdefault(channel_name, {})[t] = (value, ease)
        return self

    def rest(self, t, *names, ease="io"):
        """Returns the named channels (or channel groups) to their rest value at t."""
        for name in names:
            for channel_name in self.rig.expand(name):
                self.key(t, {channel_name: self.rig.channel(channel_name).rest}, ease=ease)
        return self

    def keep(self, t, *names):
        """Holds the named channels at the value they have reached, up to frame t."""
        for name in names:
            for channel_name in self.rig.expand(name):
                self.key(t, {channel_name: self.value(channel_name, t)}, ease="io")
        return self

    def value(self, channel_name, t):
        track = self.keys.get(channel_name, {})
        before = [f for f in track if f <= t]
        if not before:
            return self.rig.channel(channel_name).rest
        return track[max(before)][0]

    def used(self):
        return set(self.keys)


class Rig:
    """The set of channels a figure offers, with named channel groups."""

    def __init__(self):
        self.channels = {}
        self.groups = {}
        self.derivations = []

    def add(self, name, rest):
        if name in self.channels:
            raise ValueError("channel %s defined twice" % name)
        self.channels[name] = Channel(name, rest)
        return self.channels[name]

    def channel(self, name):
        if name not in self.channels:
            raise KeyError("no channel named %s" % name)
        return self.channels[name]

    def alias(self, name, channel_names):
        self.groups[name] = list(channel_names)

    def expand(self, name):
        return self.groups.get(name, [name])

    def bind(self, name, convert=lambda v: v):
        return Bound(self.channel(name), convert)


def lay_out(rig, takes, gap=1):
    """Places the takes on one timeline; returns [(take, start frame)] and the
    document's last frame.  Every take starts and (unless it says otherwise)
    ends on the rest pose, and the frame after a take's last key holds."""
    placed = []
    start = 0
    for take in takes:
        placed.append((take, start))
        start += take.frames + gap
    end_frame = start - gap + 1

    for channel in rig.channels.values():
        channel.keys = {}
    for take, start in placed:
        for derive in rig.derivations:
            derive(take)
        for name, track in take.keys.items():
            channel = rig.channel(name)
            frames = dict(track)
            if 0 not in frames:
                frames[0] = (channel.rest, "io")
            if take.ends_at_rest and take.frames not in frames:
                frames[take.frames] = (channel.rest, "io")
            if take.ends_at_rest and not _close(frames[take.frames][0], channel.rest):
                raise ValueError("take %s ends %s away from rest" % (take.name, name))
            for t, (value, ease) in frames.items():
                channel.keys[start + t] = (value, HOLD if t == 0 else ease)
    # A channel left away from rest by a take (the closing) is put back at the
    # next take's start, whether or not that take moves it.
    for channel in rig.channels.values():
        if not channel.keys:
            continue
        for take, start in placed:
            if start in channel.keys:
                continue
            before = [f for f in channel.keys if f < start]
            if before and not _close(channel.keys[max(before)][0], channel.rest):
                channel.keys[start] = (channel.rest, HOLD)
    return placed, end_frame


def document(width, height, layers, placed, end_frame, name):
    return {
        "v": "5.7.0", "nm": name, "fr": FPS, "ip": 0, "op": end_frame,
        "w": width, "h": height, "ddd": 0, "assets": [],
        "layers": layers,
        "markers": [{"cm": take.name, "tm": start, "dr": take.frames} for take, start in placed],
    }


def shape_layer(index, name, shapes, end_frame):
    return {"ddd": 0, "ind": index, "ty": 4, "nm": name, "sr": 1, "ao": 0,
            "ks": {"o": static(100), "r": static(0), "p": static([0, 0, 0]),
                   "a": static([0, 0, 0]), "s": static([100, 100, 100])},
            "shapes": shapes, "ip": 0, "op": end_frame, "st": 0, "bm": 0}


def dumps(doc):
    return json.dumps(doc, separators=(",", ":"), ensure_ascii=True)


def deg(angle):
    return math.radians(angle)
