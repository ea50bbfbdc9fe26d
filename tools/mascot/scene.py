"""The whole movie: the figure with its props on three layers, and the takes
laid out on the timeline as markers."""

import lottie
import plimbo
import props

NAME = "Plimbo"


def layers(end_frame):
    w, h = plimbo.CANVAS
    front = [props.confetti("conf%d" % k, seed, (190, -150, 400, 150)) for k, seed in
             ((1, 11), (2, 23), (3, 37))]
    front_layer = lottie.shape_layer(
        1, "confetti",
        [lottie.group("confetti", front,
                      lottie.transform(opacity=plimbo.rig.bind("confetti_o", plimbo.percent)))],
        end_frame)
    figure = plimbo.figure(
        held_left=[props.cup()],
        held_right=[props.bell(), props.flowers(), props.yoyo(), props.wand()],
        carried=[props.cake(), props.book()],
        around=[props.juggling_balls(), props.puff((-80, -120)), props.zzz((58, -222)),
                props.sparkles((0, -160)), props.hearts((-70, -190)), props.music_notes((-78, -190)),
                props.poof((0, -215)), props.question((58, -230))])
    figure_layer = lottie.shape_layer(2, "plimbo", figure, end_frame)
    back_layer = lottie.shape_layer(3, "sky", [props.sun((366, 74))], end_frame)
    return [front_layer, figure_layer, back_layer]


def build(takes):
    placed, end_frame = lottie.lay_out(plimbo.rig, takes)
    w, h = plimbo.CANVAS
    return lottie.document(w, h, layers(end_frame), placed, end_frame, NAME)
