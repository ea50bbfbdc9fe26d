"""Plimbo's animations.  Each take becomes one marker named by its animation
number (or "talk" / "hold").  Every take starts on the rest pose and, except
the closing "0", ends on it; frames count from the take's own start at 30
frames a second.
"""

from acting import Act

# Hand positions used by several takes (figure coordinates, as at rest).
CHEST_L, CHEST_R = (-9, -46), (9, -46)
CAKE_L, CAKE_R = (-40, -36), (40, -36)
BOOK_L, BOOK_R = (-37, -38), (37, -38)


def closing():
    a = Act("0", 2.8, title="waves goodbye and hops away", ends_at_rest=False)
    a.brows(6, lift=3)
    a.mouth(8, "grin")
    a.key(6, head_r=-5)
    end = a.wave(4, "R", waves=3, period=11)
    a.eyes(14, "happy")
    a.eyes(end - 2, "open")
    a.mouth(end, "smile")
    a.key(end, head_r=0)
    a.arm(end + 6, "R", -18, -12, 0)
    a.brows(end + 6)
    # turn towards the way out and hop twice, the second hop off the canvas
    a.key(end + 4, face_p=(0, 0), pupils_p=(0, 0))
    a.key(end + 9, face_p=(9, -1), pupils_p=(6, 0), ease="out")
    a.arm(end + 9, "L", 40, 30, 10)
    landed = a.hop(end + 8, height=18, up=7, down=6, dx=40)
    a.sprout_wiggle(landed, -12, 4)
    a.key(landed + 3, root_p=(40, 0))
    a.key(landed + 6, root_s=(106, 94), ease="out")
    a.key(landed + 13, root_p=(140, -38), root_s=(94, 106), ease="out")
    a.key(a.frames, root_p=(270, 10), root_s=(100, 100), ease="in")
    return a


def morning():
    a = Act("9", 6.0, title="morning: sunrise, stretch and yawn, a cup of coffee")
    # the sun comes up behind Plimbo
    a.key(0, sun_p=(0, 90), sun_r=0)
    a.key(4, sun_o=100, ease="hold")
    a.key(70, sun_p=(0, 0), ease="out")
    a.key(174, sun_r=40, ease="lin")
    # sleepy start, then a big stretch
    a.eyes(10, "shut")
    a.key(10, head_r=0)
    a.key(24, head_r=-4, body_s=(100, 100))
    a.key(12, root_s=(100, 100))
    a.arm(12, "L", 18, 12)
    a.arm(12, "R", -18, -12)
    a.arm(34, "L", 128, -12, -20, ease="io")
    a.arm(34, "R", -128, 12, 20, ease="io")
    a.key(36, root_s=(95, 107), ease="io")
    a.brows(30, lift=4)
    a.mouth(20, "o")
    a.mouth(34, "ah")
    a.key(52, root_s=(96, 106), head_r=4)
    a.arm(52, "L", 134, -6, -30)
    a.arm(52, "R", -134, 6, 30)
    a.mouth(58, "ah")
    a.mouth(68, "flat")
    a.key(70, root_s=(100, 100), head_r=0)
    a.arm(72, "L", 18, 12)
    a.arm(72, "R", -18, -12)
    a.brows(70)
    # wakes up, sees the sun
    a.eyes(78, "open")
    a.mouth(80, "smile")
    a.look(84, 5, -5)
    a.key(84, face_p=(4, -2))
    a.look(98, 0, 0)
    a.key(98, face_p=(0, 0))
    a.eyes(96, "happy")
    a.mouth(96, "grin")
    # a mug of coffee
    a.show(98, "cup")
    a.show(98, "steam", pop=False)
    a.reach(98, "L", (-42, -30), level=True)
    a.reach(112, "L", (-6, -104), level=True, wrist=10, ease="io")
    a.key(112, head_r=-5)
    a.mouth(108, "kiss")
    a.key(126, head_r=-7, cheeks_o=85)
    a.reach(130, "L", (-6, -104), level=True, wrist=16)
    a.eyes(128, "open")
    a.mouth(134, "grin")
    a.reach(144, "L", (-42, -40), level=True)
    a.key(144, head_r=3, cheeks_o=55)
    a.hide(156, "cup")
    a.key(156, steam_o=0, ease="hold")
    a.settle(168, "armL", "head_r")
    a.mouth(168, "smile")
    a.key(150, sun_p=(0, 0), sun_o=100)
    a.key(174, sun_p=(0, 70), ease="in")
    a.key(176, sun_o=0, ease="hold")
    a.key(176, sun_p=(0, 0), ease="hold")
    a.key(176, sun_r=0, ease="hold")
    a.blink(172)
    return a


def greeting():
    a = Act("21", 3.4, title="hops up and waves hello")
    landed = a.hop(0, height=16, up=7, down=6)
    a.sprout_wiggle(landed - 2, 12, 4)
    a.arm(3, "L", 30, 20)
    a.arm(landed + 4, "L", 18, 12)
    a.mouth(4, "grin")
    a.brows(6, lift=4)
    end = a.wave(10, "R", waves=4, period=12)
    a.key(14, head_r=-6, body_r=-3, ease="io")
    a.eyes(20, "happy")
    a.eyes(46, "open")
    a.talk(50, 74, pattern=("o", "talk", "ee", "grin", "talk", "o"))
    a.key(end, head_r=0, body_r=0)
    a.arm(end + 8, "R", -18, -12, 0)
    a.brows(end + 4)
    a.blink(84)
    return a


def reminder():
    a = Act("70", 5.2, title="rings a bell, then listens while the message is read")
    # brings up the bell
    a.arm(0, "R", -18, -12, 0)
    a.arm(10, "R", -140, -18, 150, ease="back")
    a.show(6, "bell")
    a.brows(8, lift=5)
    a.mouth(8, "o")
    a.key(10, head_r=4)
    # ring-a-ding
    t = 14
    a.key(t, ding_o=100, ding_s=(80, 80), ease="hold")
    for k in range(8):
        a.key(t + 3, armR_h=150 + 26, ding_s=(110, 110), ease="io")
        a.key(t + 6, armR_h=150 - 26, ding_s=(85, 85), ease="io")
        t += 6
    a.key(t, armR_h=150, ding_s=(100, 100))
    a.key(t + 1, ding_o=0, ease="hold")
    a.talk(16, t - 2, pattern=("grin", "o", "grin", "ah"), step=6, end="smile")
    a.key(t, head_r=4)
    # puts it away and listens, looking at the message
    a.arm(t + 10, "R", -40, -40, 60)
    a.hide(t + 12, "bell")
    a.brows(t + 6, lift=0)
    listen = t + 16
    a.rest(listen - 12, "armL")
    a.reach(listen, "L", CHEST_L, bend=1, wrist=-20)
    a.reach(listen, "R", CHEST_R, bend=1, wrist=20)
    a.key(listen, head_r=-7, face_p=(-5, -2), pupils_p=(-5, -5))
    a.brows(listen, lift=2, tilt=4)
    a.mouth(listen, "smile")
    a.blink(listen + 18)
    a.key(listen + 30, head_p=(0, 0), head_r=-7)
    a.key(listen + 36, head_p=(0, 3), head_r=-9)
    a.key(listen + 44, head_p=(0, 0), head_r=-7)
    a.key(listen + 50, head_p=(0, 3), head_r=-9)
    a.key(listen + 58, head_p=(0, 0), head_r=-7, pupils_p=(-5, -5), face_p=(-5, -2))
    a.settle(a.frames - 8, "arms", "head_r", "face_p", "pupils_p", "brows")
    a.blink(a.frames - 12)
    return a


def name_day():
    a = Act("71", 5.0, title="brings a bunch of flowers")
    a.arm(0, "R", -18, -12, 0)
    a.arm(8, "R", 10, -20, 0, ease="io")            # hand swings behind
    a.key(8, body_r=3)
    a.show(14, "flowers", over=10)
    a.reach(16, "R", (-6, -62), bend=1, wrist=-30, ease="back")
    a.key(16, body_r=-3, head_r=-6)
    a.key(14, spark_o=100, spark_p=(-14, 95), spark_s=(40, 40), spark_r=0, ease="hold")
    a.key(32, spark_s=(120, 120), spark_r=40, ease="out")
    a.key(34, spark_o=0, ease="hold")
    a.mouth(16, "grin")
    a.eyes(22, "happy")
    a.key(30, cheeks_o=100)
    # offers them, swaying shyly, hearts rise
    a.key(26, hearts_o=100, hearts_p=(0, 30), hearts_s=(60, 60), ease="hold")
    a.key(90, hearts_p=(-10, -40), hearts_s=(110, 110), ease="soft")
    a.key(96, hearts_o=0, ease="hold")
    for k, lean in enumerate((4, -3, 4, -3)):
        a.key(30 + k * 16, body_r=lean, head_r=-6 - lean, ease="io")
    a.key(94, body_r=0, head_r=-4)
    a.eyes(84, "open")
    a.talk(86, 104, pattern=("talk", "o", "grin"), end="smile")
    a.reach(108, "R", (-6, -62), bend=1, wrist=-30)
    a.hide(120, "flowers")
    a.arm(126, "R", -18, -12, 0)
    a.key(126, body_r=0, head_r=0)
    a.key(140, cheeks_o=55)
    a.blink(134)
    return a


def birthday():
    a = Act("72", 6.4, title="a birthday cake with candles, confetti and a wish")
    a.reach(12, "L", CAKE_L, bend=1, wrist=-35, ease="back")
    a.reach(12, "R", CAKE_R, bend=1, wrist=35, ease="back")
    a.show(8, "cake", over=10)
    a.key(8, flames_o=100, ease="hold")
    a.mouth(10, "grin")
    a.brows(10, lift=4)
    # the candles flicker all the time they burn
    for k, t in enumerate(range(8, 118, 5)):
        a.key(t, flames_s=(92, 110) if k % 2 else (106, 94), ease="io")
    # confetti rains down
    a.key(14, confetti_o=100, ease="hold")
    for sheet, (drop, sway) in (("conf1", (610, 30)), ("conf2", (540, -25)), ("conf3", (660, 20))):
        a.key(14, {sheet + "_p": (0, -330), sheet + "_r": 0}, ease="hold")
        a.key(170, {sheet + "_p": (0, -330 + drop), sheet + "_r": sway}, ease="lin")
    a.key(171, confetti_o=0, ease="hold")
    for sheet in ("conf1", "conf2", "conf3"):
        a.key(171, {sheet + "_p": (0, 0), sheet + "_r": 0}, ease="hold")
    # happy bounces
    a.eyes(20, "happy")
    first = a.hop(18, height=10, up=6, down=5)
    second = a.hop(first + 6, height=10, up=6, down=5)
    a.sprout_wiggle(second, 10, 4)
    a.eyes(62, "open")
    # a deep breath and a puff: the candles go out
    a.mouth(66, "smile")
    a.key(68, body_s=(100, 100), head_p=(0, 0))
    a.key(82, body_s=(103, 105), head_p=(0, -3), cheeks_o=80)
    a.mouth(82, "o")
    a.brows(82, lift=5)
    a.key(92, body_s=(98, 97), head_p=(0, 3), cheeks_o=55, ease="snap")
    a.mouth(88, "kiss")
    a.key(112, flames_s=(100, 100))
    a.key(118, flames_s=(0, 0), ease="in")
    a.key(120, flames_o=0, ease="hold")
    a.key(120, flames_s=(100, 100), ease="hold")
    a.key(118, smoke_o=100, smoke_p=(0, 6), ease="hold")
    a.key(150, smoke_p=(0, -20), ease="out")
    a.key(151, smoke_o=0, smoke_p=(0, 0), ease="hold")
    a.key(106, body_s=(100, 100), head_p=(0, 0))
    a.brows(108)
    # hooray
    a.mouth(122, "grin")
    a.eyes(124, "happy")
    a.key(122, spark_o=100, spark_p=(0, 70), spark_s=(40, 40), spark_r=0, ease="hold")
    a.key(146, spark_s=(140, 140), spark_r=30, ease="out")
    a.key(147, spark_o=0, ease="hold")
    a.hop(124, height=8, up=5, down=5)
    a.eyes(150, "open")
    a.reach(146, "L", CAKE_L, bend=1, wrist=-35)
    a.reach(146, "R", CAKE_R, bend=1, wrist=35)
    a.hide(160, "cake")
    a.settle(176, "arms")
    a.mouth(170, "smile")
    a.brows(150)
    a.blink(180)
    return a


def talk():
    a = Act("talk", 3.0, title="talks, with a hand that explains")
    a.talk(4, 78)
    a.arm(10, "R", -60, -70, -30, ease="back")
    a.brows(10, lift=3)
    a.key(12, head_r=3)
    for k, t in enumerate((22, 36, 50, 64)):
        a.arm(t, "R", -62 - 6 * (k % 2), -62 - 10 * (k % 2), -20 - 10 * (k % 2))
        a.key(t, head_p=(0, 2 if k % 2 == 0 else 0))
    a.brows(44, lift=1)
    a.blink(46)
    a.settle(84, "armR", "head_r", "head_p", "brows")
    return a


def hold():
    a = Act("hold", 4.0, title="calm idle loop: breathing, blinking, a glance")
    a.breathe(0, 60)
    a.breathe(60, 120)
    a.key(0, sprout_r=0)
    a.key(34, sprout_r=4, ease="soft")
    a.key(80, sprout_r=-3, ease="soft")
    a.key(120, sprout_r=0, ease="soft")
    a.look(14, -3, -2)
    a.look(44, -3, -2)
    a.look(58, 0, 0)
    a.key(20, head_r=-2, ease="soft")
    a.key(96, head_r=1, ease="soft")
    a.key(120, head_r=0, ease="soft")
    a.blink(72)
    return a


# ------------------------------------------------------------------ tricks

def dance():
    a = Act("1", 5.0, title="dances to a little tune")
    a.key(4, notes_o=100, notes_p=(0, 30), notes_r=-10, ease="hold")
    a.key(140, notes_p=(-16, -50), notes_r=10, ease="soft")
    a.key(141, notes_o=0, ease="hold")
    a.eyes(8, "happy")
    a.mouth(8, "grin")
    beat = 15
    for k in range(8):
        t = 8 + k * beat
        side = 1 if k % 2 == 0 else -1
        a.key(t + beat // 2, body_r=5 * side, head_r=-7 * side, root_p=(4 * side, 0), ease="io")
        a.key(t + beat // 2, footL_p=(0, -6 if side > 0 else 0), footR_p=(0, 0 if side > 0 else -6),
              ease="io")
        a.key(t + beat, footL_p=(0, 0), footR_p=(0, 0), ease="in")
        if k % 4 in (0, 1):
            a.arm(t + beat // 2, "L", 150 if side > 0 else 60, -30 if side > 0 else 40, -20)
            a.arm(t + beat // 2, "R", -60 if side > 0 else -150, -40 if side > 0 else 30, 20)
        else:
            a.arm(t + beat // 2, "L", 100, -40 * side, 10)
            a.arm(t + beat // 2, "R", -100, -40 * side, -10)
    a.key(8 + 8 * beat, body_r=0, head_r=0, root_p=(0, 0))
    a.eyes(134, "open")
    a.settle(140, "arms")
    a.mouth(140, "smile")
    a.blink(142)
    return a


def juggle():
    a = Act("20", 5.0, title="juggles three balls")
    hands = {"L": (-40, -46), "R": (40, -46)}
    a.reach(8, "L", hands["L"], bend=1, wrist=-30)
    a.reach(8, "R", hands["R"], bend=1, wrist=30)
    a.key(6, balls_o=100, ease="hold")
    # a shower: up from the left hand over the head, down into the right
    # hand, then a quick low pass back to the left.
    loop = [((-40, -40), 0), ((-34, -180), 10), ((0, -232), 16), ((34, -180), 22), ((40, -40), 32),
            ((0, -52), 36), ((-40, -40), 40)]
    period = 40
    ball_rest = (0, 0)
    for n, ball in enumerate(("ball1", "ball2", "ball3")):
        phase = n * period // 3
        a.key(8, {ball + "_p": (-40 + 40 * 0, 0)}, ease="hold")
        start = 12 + phase
        # wait in a hand until its turn
        a.key(8, {ball + "_p": (-40, 0) if n != 1 else (40, 0)}, ease="hold")
        a.key(start, {ball + "_p": (-40, 0) if n != 1 else (40, 0)})
        first = True
        for cycle in range(3):
            for (x, y), dt in loop:
                t = start + cycle * period + dt
                if t > 128:
                    break
                if first and n == 1 and dt == 0:
                    continue
                ease = "out" if dt in (10, 16) else "in" if dt in (22, 32) else "lin"
                a.key(t, {ball + "_p": (x, y + 40)}, ease=ease)
            first = False
        a.keep(132, ball + "_p")
    a.key(134, balls_o=0, ease="hold")
    for ball in ("ball1", "ball2", "ball3"):
        a.key(134, {ball + "_p": ball_rest}, ease="hold")
    # eyes and head follow the balls
    for t in range(12, 124, 20):
        a.look(t, -4, -6)
        a.look(t + 10, 4, -6)
        a.key(t, head_r=-3)
        a.key(t + 10, head_r=3)
        a.reach(t, "L", (hands["L"][0], hands["L"][1] - 10), bend=1, wrist=-30)
        a.reach(t + 6, "L", hands["L"], bend=1, wrist=-30)
        a.reach(t + 10, "R", hands["R"], bend=1, wrist=30)
        a.reach(t + 16, "R", (hands["R"][0], hands["R"][1] - 8), bend=1, wrist=30)
    a.mouth(10, "smirk")
    a.brows(12, lift=3, tilt=2)
    a.look(126, 0, 0)
    a.key(126, head_r=0)
    a.eyes(134, "happy")
    a.mouth(134, "grin")
    a.settle(140, "arms", "brows")
    a.eyes(142, "open")
    a.mouth(144, "smile")
    return a


def jump():
    a = Act("10", 3.2, title="a big star jump")
    a.key(0, root_s=(100, 100), root_p=(0, 0))
    a.key(10, root_s=(112, 86), ease="io")
    a.arm(10, "L", 40, 40)
    a.arm(10, "R", -40, -40)
    a.brows(10, lift=-2)
    a.mouth(10, "flat")
    a.key(10, root_p=(0, 0))
    a.key(22, root_p=(0, -32), root_s=(92, 110), ease="out")
    a.key(30, root_p=(0, -38), root_s=(100, 100), ease="out")
    a.arm(20, "L", 140, -10, 0, ease="out")
    a.arm(20, "R", -140, 10, 0, ease="out")
    a.key(20, footL_p=(-6, 0), footR_p=(6, 0), footL_r=20, footR_r=-20)
    a.eyes(20, "happy")
    a.mouth(20, "grin")
    a.brows(20, lift=5)
    a.key(22, spark_o=100, spark_p=(0, -30), spark_s=(60, 60), spark_r=0, ease="hold")
    a.key(40, spark_s=(150, 150), spark_r=30, ease="out")
    a.key(41, spark_o=0, ease="hold")
    a.key(40, root_p=(0, 0), root_s=(96, 104), ease="in")
    a.key(36, footL_p=(0, 0), footR_p=(0, 0), footL_r=0, footR_r=0)
    a.key(44, root_s=(112, 88), ease="out")
    a.key(54, root_s=(100, 100), ease="back")
    a.sprout_wiggle(40, 16, 5)
    a.arm(50, "L", 18, 12)
    a.arm(50, "R", -18, -12)
    a.eyes(60, "open")
    a.brows(60)
    a.mouth(80, "smile")
    a.blink(82)
    return a


def spin():
    a = Act("22", 3.6, title="spins round and gets a bit dizzy")
    a.key(0, root_s=(100, 100))
    a.key(8, root_s=(108, 92))
    a.key(8, root_p=(0, 0))
    a.key(16, root_p=(0, -24), ease="out")
    a.key(40, root_p=(0, -24))
    a.key(48, root_p=(0, 0), ease="in")
    # two turns: squeeze to a sliver, show the back, come round again
    turns = [(12, 100, 0, 100), (17, 2, 14, 0), (22, -100, 0, 0), (27, -2, -14, 0), (32, 100, 0, 100),
             (36, 2, 14, 0), (40, -100, 0, 0), (44, -2, -14, 0), (48, 100, 0, 100)]
    for t, sx, face, visible in turns:
        a.key(t, root_s=(sx, 100), face_p=(face, 0), ease="lin")
        a.key(t, face_o=visible, ease="hold")
    a.arm(14, "L", 120, 20)
    a.arm(14, "R", -120, -20)
    a.key(14, sprout_r=-25)
    a.key(46, sprout_r=20)
    a.key(52, root_s=(110, 90), ease="out")
    a.key(58, root_s=(100, 100), ease="back")
    a.arm(52, "L", 18, 12)
    a.arm(52, "R", -18, -12)
    # dizzy: head and eyes wobble in circles
    a.mouth(52, "wow")
    for k, t in enumerate(range(54, 90, 6)):
        x, y = ((4, -3), (-4, -3), (-4, 3), (4, 3))[k % 4]
        a.look(t, x, y, ease="lin")
        a.key(t, head_r=6 if k % 2 == 0 else -6, sprout_r=-8 if k % 2 == 0 else 8)
    a.look(92, 0, 0)
    a.key(92, head_r=0, sprout_r=0)
    a.mouth(94, "grin")
    a.brows(94, lift=3)
    a.eyes(96, "happy")
    a.eyes(104, "open")
    a.brows(104)
    a.mouth(104, "smile")
    return a


def read_book():
    a = Act("23", 5.0, title="reads a book and giggles")
    a.reach(12, "L", BOOK_L, bend=1, wrist=-20, ease="back")
    a.reach(12, "R", BOOK_R, bend=1, wrist=20, ease="back")
    a.show(6, "book", over=10)
    a.key(16, head_r=0, head_p=(0, 4), face_p=(0, 4))
    a.brows(16, lift=-1)
    # reads line by line
    for k, t in enumerate(range(18, 54, 9)):
        a.look(t, -5, 5, ease="io")
        a.look(t + 7, 5, 7, ease="lin")
    a.mouth(20, "flat")
    a.key(56, page=100)
    a.reach(56, "R", BOOK_R, bend=1, wrist=20)
    a.reach(62, "R", (20, -56), bend=1, wrist=10)
    a.key(66, page=-100, ease="io")
    a.reach(70, "R", BOOK_R, bend=1, wrist=20)
    for k, t in enumerate(range(70, 100, 9)):
        a.look(t, -5, 5, ease="io")
        a.look(t + 7, 5, 7, ease="lin")
    # something funny
    a.look(102, 0, 2)
    a.brows(100, lift=6)
    a.mouth(102, "wow")
    a.key(102, head_p=(0, -2), face_p=(0, 1))
    a.eyes(110, "happy")
    a.mouth(110, "grin")
    for k, t in enumerate(range(112, 128, 4)):
        a.key(t, body_p=(0, -2 if k % 2 == 0 else 0), ease="io")
    a.key(130, body_p=(0, 0))
    a.eyes(128, "open")
    a.hide(134, "book")
    a.key(135, page=100, ease="hold")
    a.settle(144, "arms", "head_p", "face_p", "pupils_p", "brows")
    a.mouth(140, "smile")
    return a


def sneeze():
    a = Act("3", 4.0, title="a tickle... a-a-atchoo!")
    # a-a-a... (the head rises and tips back a little more each time)
    a.brows(8, lift=5, tilt=3)
    a.key(8, eyeL_s=70, eyeR_s=70)
    a.mouth(8, "o")
    windup = [(22, 5, -4, (2, -3), 2, (100.5, 101.5)), (28, 3, -3, (1, -2), 1, (100, 100.5)),
              (40, 7, -6, (3, -4), 3, (101, 103)), (46, 6, -5, (2, -3), 2, (100.5, 102)),
              (54, 8, -8, (3, -5), 3, (102, 105))]
    a.key(8, head_r=0, head_p=(0, 0), face_p=(0, 0), body_r=0, body_s=(100, 100))
    for t, tilt, rise, face, lean, chest in windup:
        a.key(t, head_r=tilt, head_p=(0, rise), face_p=face, body_r=lean, body_s=chest)
    a.mouth(22, "ah")
    a.key(40, eyeL_s=45, eyeR_s=45)
    a.arm(12, "L", 18, 12)
    a.arm(50, "L", 40, 40)
    # ...choo!
    a.key(58, head_r=-12, head_p=(-3, 4), face_p=(-8, 2), body_r=-5, body_s=(99, 96), ease="snap")
    a.key(57, eyeL_s=100, eyeR_s=100, ease="hold")
    a.eyes(58, "shut", over=1)
    a.mouth(58, "kiss", ease="snap")
    a.brows(58, lift=-2, tilt=-3, ease="snap")
    a.arm(58, "L", 20, 10)
    a.key(58, puff_o=100, puff_s=(30, 30), puff_p=(14, 6), ease="hold")
    a.key(72, puff_s=(115, 115), puff_p=(-6, -4), ease="out")
    a.key(86, puff_s=(135, 135), puff_p=(-12, -8))
    a.key(87, puff_o=0, ease="hold")
    a.sprout_wiggle(58, -24, 4)
    a.key(58, root_p=(0, 0))
    a.key(62, root_p=(4, -7), ease="out")
    a.key(68, root_p=(0, 0), ease="in")
    # sniff, recover
    a.key(74, head_r=-4, head_p=(0, 0), face_p=(-3, 0), body_r=-1, body_s=(100, 100))
    a.eyes(76, "open")
    a.key(76, eyeL_s=100, eyeR_s=100)
    a.brows(78, lift=2, tilt=2)
    a.mouth(78, "flat")
    a.blink(92)
    a.mouth(96, "smile")
    a.settle(104, "head_r", "face_p", "body_r", "brows")
    return a


def yo_yo():
    a = Act("4", 4.8, title="plays with a yo-yo")
    held = (60, -56)
    a.reach(8, "R", held, bend=1, level=True, ease="back")
    a.show(6, "yoyo", over=6)
    a.mouth(8, "smirk")
    a.key(0, yoyo_len=0, yoyo_spin=0)
    t = 16
    for k in range(3):
        length = (52, 46, 58)[k]
        a.reach(t - 3, "R", (held[0], held[1] - 8), bend=1, level=True)
        a.reach(t + 2, "R", (held[0], held[1] + 6), bend=1, level=True, ease="snap")
        a.key(t, yoyo_len=0)
        a.key(t + 9, yoyo_len=length, ease="in")
        a.key(t + 12, yoyo_len=length)
        a.key(t + 21, yoyo_len=0, ease="out")
        a.reach(t + 12, "R", (held[0], held[1] - 6), bend=1, level=True)
        a.reach(t + 20, "R", held, bend=1, level=True)
        a.look(t + 9, 3, 7)
        a.look(t + 21, 2, -2)
        t += 30
    a.key(t - 9, yoyo_spin=1080, ease="lin")
    a.eyes(t - 8, "happy")
    a.mouth(t - 8, "grin")
    a.hide(t + 8, "yoyo")
    a.key(t + 9, yoyo_spin=0, ease="hold")
    a.look(t, 0, 0)
    a.eyes(t + 16, "open")
    a.settle(t + 18, "armR")
    a.mouth(t + 20, "smile")
    a.blink(t + 24)
    return a


def magic():
    a = Act("5", 5.0, title="a magic trick: a flower blooms on the sprout")
    a.show(6, "wand", over=8)
    a.reach(10, "R", (52, -64), bend=1, wrist=-10, ease="back")
    a.brows(10, lift=4, tilt=-2)
    a.mouth(10, "smirk")
    a.look(10, 4, -6)
    # swirls the wand over the head
    a.arm(22, "R", -150, -30, -20)
    a.arm(30, "R", -170, -10, 0)
    a.arm(38, "R", -150, -30, -20)
    a.arm(46, "R", -170, -10, 0)
    a.key(20, spark_o=100, spark_p=(40, -82), spark_s=(40, 40), spark_r=0, ease="hold")
    a.key(48, spark_p=(20, -74), spark_s=(90, 90), spark_r=120, ease="io")
    a.key(49, spark_o=0, ease="hold")
    # poof!
    a.arm(54, "R", -140, -40, -10, ease="snap")
    a.key(52, poof_o=100, poof_s=(30, 30), ease="hold")
    a.key(66, poof_s=(130, 130), ease="out")
    a.key(76, poof_s=(150, 150))
    a.key(77, poof_o=0, ease="hold")
    a.key(56, bloom_s=(0, 0))
    a.key(68, bloom_s=(125, 125), ease="out")
    a.key(74, bloom_s=(100, 100), ease="io")
    a.sprout_wiggle(60, 12, 5)
    a.look(70, 0, -8)
    a.mouth(66, "wow")
    a.brows(66, lift=7)
    a.key(70, head_r=-4)
    a.eyes(86, "happy")
    a.mouth(86, "grin")
    a.brows(86, lift=2)
    a.key(90, head_r=5)
    a.key(100, head_r=-5)
    a.key(110, head_r=0)
    a.reach(96, "R", (46, -40), bend=1)
    a.look(96, 0, 0)
    # and back, with another poof
    a.eyes(112, "open")
    a.reach(114, "R", (52, -64), bend=1, wrist=-10)
    a.key(118, poof_o=100, poof_s=(30, 30), ease="hold")
    a.key(130, poof_s=(120, 120), ease="out")
    a.key(134, poof_o=0, ease="hold")
    a.key(118, bloom_s=(100, 100))
    a.key(124, bloom_s=(0, 0), ease="in")
    a.hide(132, "wand")
    a.settle(140, "armR", "brows")
    a.mouth(140, "smile")
    a.blink(144)
    return a


def doze():
    a = Act("6", 5.0, title="dozes off... and wakes with a start")
    a.key(0, eyes_s=(100, 100))
    a.key(14, eyes_s=(100, 55), ease="soft")
    a.key(18, eyes_s=(100, 70))
    a.key(30, eyes_s=(100, 40), ease="soft")
    a.eyes(38, "shut", over=4)
    a.brows(20, lift=-2, tilt=2)
    a.mouth(24, "flat")
    a.key(20, head_r=0, head_p=(0, 0))
    a.key(44, head_r=10, head_p=(0, 5), body_r=3, ease="soft")
    a.key(20, root_s=(100, 100))
    a.key(44, root_s=(102, 97), ease="soft")
    # snoring
    for t in (48, 72, 96):
        a.mouth(t, "flat")
        a.mouth(t + 10, "o", ease="soft")
        a.key(t, body_s=(100, 100))
        a.key(t + 10, body_s=(102, 104), ease="soft")
        a.key(t + 22, body_s=(100, 100), ease="soft")
        a.mouth(t + 22, "flat", ease="soft")
    a.key(44, zzz_o=100, zzz_p=(0, 20), zzz_s=(50, 50), ease="hold")
    a.key(110, zzz_p=(12, -20), zzz_s=(110, 110), ease="soft")
    a.key(111, zzz_o=0, zzz_p=(0, 0), ease="hold")
    a.key(110, sprout_r=0)
    # startled awake
    wake = 118
    a.eyes(wake, "open", over=2)
    a.key(wake, eyes_s=(112, 125), ease="hold")
    a.key(wake + 12, eyes_s=(100, 100))
    a.mouth(wake, "wow", ease="snap")
    a.brows(wake, lift=7, ease="snap")
    a.key(wake - 2, head_r=10, head_p=(0, 5), body_r=3, root_s=(102, 97), root_p=(0, 0))
    a.rest(wake - 1, "arms")
    a.key(wake + 5, head_r=0, head_p=(0, -4), body_r=0, root_s=(96, 106), root_p=(0, -12), ease="snap")
    a.key(wake + 11, head_p=(0, 0), root_s=(100, 100), root_p=(0, 0), ease="in")
    a.arm(wake + 4, "L", 60, 20)
    a.arm(wake + 4, "R", -60, -20)
    a.sprout_wiggle(wake + 2, 18, 4)
    a.mouth(wake + 16, "grin")
    a.key(wake + 14, cheeks_o=95)
    a.brows(wake + 16, lift=2, tilt=3)
    a.settle(wake + 20, "arms")
    a.key(a.frames - 2, cheeks_o=55)
    a.mouth(a.frames - 6, "smile")
    return a


def peek():
    a = Act("8", 5.0, title="hides, peeks in from the corner, peekaboo!")
    a.key(0, root_s=(100, 100), root_p=(0, 0))
    a.key(8, root_s=(106, 94), ease="io")
    a.mouth(6, "o")
    a.key(22, root_p=(0, 290), root_s=(100, 100), ease="in")
    a.arm(10, "L", 160, 0)
    a.arm(10, "R", -160, 0)
    a.key(22, pupils_p=(0, 0))
    # only the top of the head and the eyes come back
    a.key(40, root_p=(34, 290))
    a.key(40, pupils_p=(-6, -2), face_p=(-6, 0), mouth="smile", ease="hold")
    a.arm(22, "L", 18, 12, ease="hold")
    a.arm(22, "R", -18, -12, ease="hold")
    a.key(40, body_r=-12, ease="hold")
    a.key(62, root_p=(34, 112), ease="out")
    a.look(70, -6, -2)
    a.look(84, 6, -3)
    a.key(84, face_p=(6, 0))
    a.blink(88)
    a.look(98, -6, -1)
    a.key(98, face_p=(-6, 0))
    a.key(102, root_p=(34, 124))
    # peekaboo!
    a.key(114, root_p=(0, -12), body_r=0, ease="snap")
    a.key(118, root_p=(0, 0), ease="in")
    a.key(104, root_s=(100, 100))
    a.key(114, root_s=(95, 106))
    a.key(120, root_s=(108, 93), ease="out")
    a.key(128, root_s=(100, 100), ease="back")
    a.arm(114, "L", 145, -20, 0, ease="snap")
    a.arm(114, "R", -145, 20, 0, ease="snap")
    a.key(114, face_p=(0, 0), pupils_p=(0, 0))
    a.eyes(114, "happy")
    a.mouth(114, "grin")
    a.brows(114, lift=5)
    a.sprout_wiggle(116, 15, 4)
    a.eyes(136, "open")
    a.settle(138, "arms", "brows")
    a.mouth(142, "smile")
    return a


# ------------------------------------------------------------------ short variants

def nod():
    a = Act("2", 2.2, title="nods yes")
    for k, t in enumerate((6, 20)):
        a.key(t, head_p=(0, 0), head_r=0)
        a.key(t + 6, head_p=(0, 6), head_s=(102, 96), ease="io")
        a.key(t + 13, head_p=(0, 0), head_s=(100, 100), ease="io")
    a.eyes(18, "happy")
    a.mouth(8, "grin")
    a.brows(8, lift=2)
    a.eyes(46, "open")
    a.mouth(50, "smile")
    a.brows(50)
    a.sprout_wiggle(34, 8, 4)
    return a


def wink():
    a = Act("7", 2.2, title="winks")
    a.key(4, head_r=0)
    a.key(14, head_r=7)
    a.wink(16, 36)
    a.mouth(14, "smirk")
    a.brows(14, left=4, right=-2)
    a.key(16, spark_o=100, spark_p=(30, 10), spark_s=(20, 20), spark_r=0, ease="hold")
    a.key(32, spark_s=(55, 55), spark_r=45, ease="out")
    a.key(33, spark_o=0, ease="hold")
    a.key(44, head_r=0)
    a.mouth(48, "smile")
    a.brows(48)
    return a


def look_around():
    a = Act("11", 3.4, title="looks around, wondering")
    a.key(6, face_p=(0, 0), pupils_p=(0, 0))
    a.key(18, face_p=(-8, -1), pupils_p=(-6, -1), head_r=-5)
    a.key(34, face_p=(-8, -1), pupils_p=(-6, -1), head_r=-5)
    a.key(48, face_p=(8, -1), pupils_p=(6, -1), head_r=5)
    a.key(64, face_p=(8, -1), pupils_p=(6, -1), head_r=5)
    a.key(74, face_p=(0, -2), pupils_p=(0, -6), head_r=0)
    a.brows(16, left=4, right=0)
    a.brows(46, left=0, right=4)
    a.brows(74, lift=4, tilt=2)
    a.mouth(16, "flat")
    a.key(70, question_o=100, question_s=(0, 0), ease="hold")
    a.key(78, question_s=(100, 100), ease="back")
    a.key(92, question_s=(100, 100))
    a.key(98, question_s=(0, 0), ease="in")
    a.key(99, question_o=0, ease="hold")
    a.mouth(76, "o")
    a.blink(60)
    a.look(92, 0, 0)
    a.settle(94, "face_p", "head_r", "brows")
    a.mouth(94, "smile")
    return a


def stretch():
    a = Act("12", 3.4, title="a good stretch to each side")
    a.arm(14, "L", 130, -10, -20)
    a.arm(14, "R", -130, 10, 20)
    a.key(14, root_s=(97, 104))
    a.eyes(16, "shut")
    a.mouth(16, "ee")
    a.key(14, body_r=0, head_r=0)
    a.key(34, body_r=-10, head_r=-6, root_p=(-3, 0))
    a.key(40, body_r=-10, head_r=-6)
    a.key(60, body_r=7, head_r=5, root_p=(-6, 0))
    a.key(66, body_r=7, head_r=5)
    a.key(80, body_r=0, head_r=0, root_p=(0, 0), root_s=(100, 100))
    a.sprout_wiggle(80, -8, 5)
    a.eyes(78, "happy")
    a.mouth(78, "grin")
    a.settle(88, "arms")
    a.eyes(94, "open")
    a.mouth(98, "smile")
    return a


def shrug():
    a = Act("13", 2.4, title="shrugs: who knows?")
    a.arm(12, "L", 55, 70, -30, ease="back")
    a.arm(12, "R", -55, -70, 30, ease="back")
    a.key(12, head_r=-7, head_p=(0, 3), body_p=(0, -2))
    a.brows(12, left=6, right=1, tilt=2)
    a.mouth(12, "smirk")
    a.look(12, -3, -4)
    a.key(12, question_o=100, question_s=(0, 0), ease="hold")
    a.key(22, question_s=(100, 100), ease="back")
    a.key(40, question_s=(100, 100))
    a.key(48, question_s=(0, 0), ease="in")
    a.key(49, question_o=0, ease="hold")
    a.key(36, head_r=-7, head_p=(0, 3), body_p=(0, -2))
    a.arm(36, "L", 55, 70, -30)
    a.arm(36, "R", -55, -70, 30)
    a.settle(60, "arms", "head_r", "head_p", "body_p", "brows", "pupils_p")
    a.mouth(60, "smile")
    return a


def clap():
    a = Act("14", 3.0, title="claps happily")
    a.eyes(8, "happy")
    a.mouth(8, "grin")
    a.brows(8, lift=3)
    a.reach(8, "L", (-22, -58), bend=1, wrist=-40)
    a.reach(8, "R", (22, -58), bend=1, wrist=40)
    for k, t in enumerate(range(12, 64, 10)):
        a.reach(t, "L", (-5, -60), bend=1, wrist=-60, ease="in")
        a.reach(t, "R", (5, -60), bend=1, wrist=60, ease="in")
        a.reach(t + 5, "L", (-24, -58), bend=1, wrist=-40, ease="out")
        a.reach(t + 5, "R", (24, -58), bend=1, wrist=40, ease="out")
        a.key(t, body_p=(0, 2))
        a.key(t + 5, body_p=(0, 0))
    a.key(12, spark_o=100, spark_p=(0, 106), spark_s=(30, 30), spark_r=0, ease="hold")
    a.key(64, spark_s=(110, 110), spark_r=90, ease="out")
    a.key(65, spark_o=0, ease="hold")
    a.eyes(70, "open")
    a.settle(80, "arms", "brows")
    a.mouth(82, "smile")
    return a


def blow_kiss():
    a = Act("15", 2.8, title="blows a kiss")
    a.reach(12, "R", (10, -104), bend=1, wrist=30, ease="io")
    a.key(12, head_r=-5)
    a.mouth(10, "kiss")
    a.eyes(12, "shut")
    a.key(14, cheeks_o=90)
    a.reach(26, "R", (70, -90), bend=1, wrist=-30, ease="snap")
    a.mouth(26, "grin")
    a.eyes(30, "open")
    a.key(26, hearts_o=100, hearts_p=(40, 70), hearts_s=(30, 30), ease="hold")
    a.key(60, hearts_p=(-20, 10), hearts_s=(100, 100), ease="out")
    a.key(72, hearts_p=(-34, -10))
    a.key(73, hearts_o=0, ease="hold")
    a.key(30, head_r=3)
    a.settle(64, "armR", "head_r", "cheeks_o")
    a.wink(40, 56)
    a.mouth(70, "smile")
    return a


def all_takes():
    """Every take, in the order they sit on the timeline."""
    return [hold(), talk(), greeting(), morning(), reminder(), name_day(), birthday(),
            dance(), nod(), sneeze(), yo_yo(), magic(), doze(), wink(), peek(), jump(),
            look_around(), stretch(), shrug(), clap(), blow_kiss(), juggle(), spin(), read_book(),
            closing()]
