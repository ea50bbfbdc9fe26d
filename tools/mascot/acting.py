"""Acting helpers: the moves animations are made of (blink, talk, hop, reach,
wave...), written on top of the plain keys of `lottie.Take`.

Frames are counted from the start of the take, at 30 frames a second.
"""

import math

import lottie
import plimbo

REST = {name: ch.rest for name, ch in plimbo.rig.channels.items()}


class Act(lottie.Take):
    def __init__(self, name, seconds=None, frames=None, title="", ends_at_rest=True):
        frames = frames if frames is not None else int(round(seconds * lottie.FPS))
        super().__init__(plimbo.rig, name, frames, ends_at_rest=ends_at_rest, title=title)

    # ------------------------------------------------------------ face

    def blink(self, t, closed_for=1):
        """A quick blink starting at t (about a sixth of a second)."""
        self.key(t, eyes_s=self.value("eyes_s", t))
        self.key(t + 2, eyes_s=(100, 8), ease="in")
        self.key(t + 2 + closed_for, eyes_s=(100, 8))
        self.key(t + 5 + closed_for, eyes_s=(100, 100), ease="out")
        return self

    def eyes(self, t, mode, over=3):
        """Switches the eyes to "open", "happy" (^ ^) or "shut" (closed) at t:
        the open eyes squeeze shut over `over` frames before the arcs appear,
        and open over `over` frames after they go."""
        current = "happy" if self.value("eyes_happy", t) else "shut" if self.value("eyes_shut", t) else "open"
        if current == mode:
            return self
        # A shut eye still shows its outline as a line, so the open eyes
        # squeeze to a line and then vanish (scale 0) while the arcs show.
        if current == "open":
            self.key(t - over, eyes_s=self.value("eyes_s", t - over))
            self.key(t - 1, eyes_s=(100, 4), ease="in")
            self.key(t, eyes_s=(0, 0), ease=lottie.HOLD)
        self.key(t, eyes_happy=100 if mode == "happy" else 0, eyes_shut=100 if mode == "shut" else 0,
                 ease=lottie.HOLD)
        if mode == "open":
            self.key(t, eyes_s=(100, 4), ease=lottie.HOLD)
            self.key(t + over, eyes_s=(100, 100), ease="out")
        return self

    def wink(self, t0, t1):
        """The right eye closes to a happy arc from t0 to t1."""
        self.key(t0 - 3, eyeR_s=100)
        self.key(t0 - 1, eyeR_s=6, ease="in")
        self.key(t0, eyeR_s=0, wink_o=100, ease=lottie.HOLD)
        self.key(t1, eyeR_s=6, wink_o=0, ease=lottie.HOLD)
        self.key(t1 + 3, eyeR_s=100, ease="out")
        return self

    def look(self, t, x, y, ease="io"):
        self.key(t, pupils_p=(x, y), ease=ease)
        return self

    def mouth(self, t, name, ease="io"):
        self.key(t, mouth=name, ease=ease)
        return self

    def talk(self, t0, t1, pattern=("talk", "o", "ee", "talk", "smile", "ah", "talk", "o", "grin", "ee"),
             step=4, end="smile"):
        """Lip flaps from t0 to t1, one mouth every `step` frames."""
        t, k = t0, 0
        while t < t1 - step:
            self.key(t, mouth=pattern[k % len(pattern)], ease="lin")
            t += step if k % 3 != 2 else step + 1
            k += 1
        self.key(t1, mouth=end, ease="io")
        return self

    def brows(self, t, lift=0, tilt=0, left=None, right=None, ease="io"):
        """Raises (lift > 0) both brows and tilts them (tilt > 0: worried, < 0: cross)."""
        left_lift, right_lift = (lift if left is None else left), (lift if right is None else right)
        self.key(t, browL_p=(0, -left_lift), browR_p=(0, -right_lift), browL_r=-tilt, browR_r=tilt,
                 ease=ease)
        return self

    # ------------------------------------------------------------ body

    def hop(self, t, height=14, up=8, down=7, squash=True, dx=0):
        """A little jump starting at t: squash, rise, fall, squash, recover."""
        x0, y0 = self.value("root_p", t)
        if squash:
            self.key(t, root_s=(100, 100))
            self.key(t + 3, root_s=(108, 92), ease="out")
        start = t + (3 if squash else 0)
        self.key(start, root_p=(x0, y0))
        self.key(start + up, root_p=(x0 + dx / 2, y0 - height), root_s=(95, 106), ease="out")
        self.key(start + up + down, root_p=(x0 + dx, y0), root_s=(100, 100), ease="in")
        if squash:
            self.key(start + up + down + 3, root_s=(109, 91), ease="out")
            self.key(start + up + down + 9, root_s=(100, 100), ease="back")
        return start + up + down

    def sprout_wiggle(self, t, amount=14, step=5):
        """The sprout swings and settles (follow-through after a jolt)."""
        for k, share in enumerate((1.0, -0.65, 0.4, -0.2, 0)):
            self.key(t + k * step, sprout_r=amount * share, ease="io")
        return self

    def breathe(self, t0, t1, depth=1.0):
        mid = (t0 + t1) // 2
        self.key(t0, body_s=(100, 100))
        self.key(mid, body_s=(100 + 1.2 * depth, 100 + 2.6 * depth), ease="soft")
        self.key(t1, body_s=(100, 100), ease="soft")
        return self

    # ------------------------------------------------------------ arms

    def arm(self, t, side, shoulder, elbow, wrist=0, ease="io"):
        self.key(t, {"arm%s_s" % side: shoulder, "arm%s_e" % side: elbow, "arm%s_h" % side: wrist},
                 ease=ease)
        return self

    def reach(self, t, side, target, bend=1, wrist=0, ease="io", level=False):
        """Puts the wrist of arm `side` on `target` (figure coordinates, as at
        rest); bend=1 keeps the elbow out, -1 in.  With level=True the hand
        keeps its rest orientation (a mug stays upright, a string hangs)."""
        s, e = reach_angles(side, target, bend)
        if level:
            wrist = wrist - (s + e)
        self.arm(t, side, s, e, wrist, ease)
        return self

    def wave(self, t0, side="R", waves=3, period=12, high=True):
        """Raises the hand and waves it; returns the frame when the waving ends."""
        sign = plimbo.side_sign(side)
        shoulder = -sign * (112 if high else 95)
        self.arm(t0, side, shoulder, -sign * 55, 0, ease="back")
        t = t0 + 2
        for k in range(waves):
            self.arm(t + period // 2, side, shoulder + sign * 4, -sign * 28, sign * 16)
            self.arm(t + period, side, shoulder - sign * 3, -sign * 78, -sign * 16)
            t += period
        return t

    def show(self, t, prop, pop=True, over=8):
        """Shows a held prop at t, popping it up from nothing."""
        self.key(t, {prop + "_o": 100}, ease=lottie.HOLD)
        if pop and prop + "_s" in plimbo.rig.channels:
            self.key(t, {prop + "_s": (0, 0)}, ease=lottie.HOLD)
            self.key(t + over, {prop + "_s": (100, 100)}, ease="back")
        return self

    def hide(self, t, prop, shrink=True, over=6):
        """Shrinks a prop away, gone at t."""
        if shrink and prop + "_s" in plimbo.rig.channels:
            self.key(t - over, {prop + "_s": self.value(prop + "_s", t - over)})
            self.key(t, {prop + "_s": (0, 0)}, ease="in")
        self.key(t, {prop + "_o": 0}, ease=lottie.HOLD)
        return self

    def settle(self, t, *names, ease="io"):
        """Everything named (or every channel this take has moved) is back at rest by t."""
        names = names or sorted(self.used())
        for name in names:
            for channel in plimbo.rig.expand(name):
                if not lottie._close(self.value(channel, t), REST[channel]):
                    self.key(t, {channel: REST[channel]}, ease=ease)
        return self


def reach_angles(side, target, bend=1):
    """Shoulder and elbow angles (degrees) that put the wrist on `target`."""
    shoulder, _, _ = plimbo._arm_joints(side)
    a, b = plimbo.UPPER_ARM, plimbo.FOREARM
    dx, dy = target[0] - shoulder[0], target[1] - shoulder[1]
    d = max(abs(a - b) + 0.5, min(a + b - 0.5, math.hypot(dx, dy)))
    toward = math.atan2(-dx, dy)
    spread = math.acos((a * a + d * d - b * b) / (2 * a * d))
    # bend 1 puts the elbow away from the body on either side.
    s = toward + spread * bend * (1 if side == "L" else -1)
    ex = shoulder[0] - a * math.sin(s)
    ey = shoulder[1] + a * math.cos(s)
    tx = shoulder[0] + dx / math.hypot(dx, dy) * d if (dx or dy) else shoulder[0]
    ty = shoulder[1] + dy / math.hypot(dx, dy) * d if (dx or dy) else shoulder[1] + d
    fore = math.atan2(-(tx - ex), ty - ey)
    e = math.degrees(fore - s)
    e = (e + 180) % 360 - 180
    return round(math.degrees(s), 1), round(e, 1)
