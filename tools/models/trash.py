"""The trash left on the diner's floor (a crushed can, a paper ball, a bottle, a cardboard box, a
flattened carton) and the full bag that emptying the trash bag drops.
Run: blender -b --factory-startup -P tools/models/trash.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402


def lowest(parts):
    return min(min(v.co.z for v in p.data.vertices) for p in parts)


def settle(parts):
    """Sets the lowest point of the parts on the floor."""
    lo = lowest(parts)
    for p in parts:
        c.move(p, (0, 0, -lo))
    return parts


def trash_can():
    # A drink can squashed in the middle, lying on its side along x.
    r, h = 0.033, 0.12
    body = c.lathe([(0.0, 0.0), (r * 0.8, 0.0), (r, 0.008), (r, 0.035), (r * 0.7, 0.06), (r, 0.085), (r, 0.11),
                    (r * 0.8, h), (0.0, h)], mat="can", segments=12, smooth=False)
    c.jitter(body, 0.003, 21)
    ends = [c.cylinder(r * 0.78, 0.002, (0, 0, h - 0.001), "can_top", segments=12),
            c.cylinder(r * 0.78, 0.002, (0, 0, -0.001), "can_top", segments=12),
            c.box((0.012, 0.008, 0.002), (0.01, 0, h + 0.001), "can_top")]
    parts = [body] + ends
    for p in parts:
        c.rotate(p, "Y", 90, (0, 0, h / 2))
    c.model("trash_can", c.stand(parts))


def trash_paper_ball():
    ball = c.ico(0.105, (0, 0, 0.105), "paper", subdivisions=2)
    c.jitter(ball, 0.014, 31)
    c.model("trash_paper_ball", settle([ball]))


def trash_bottle():
    # An empty bottle stood on the floor: 10 cm across, 25 cm high.
    r = 0.045
    body = c.lathe([(0.0, 0.0), (r * 0.9, 0.0), (r, 0.01), (r, 0.15), (r * 0.9, 0.17), (0.016, 0.205), (0.014, 0.235),
                    (0.0, 0.236)], mat="bottle_glass", segments=12)
    parts = [body, c.cylinder(r + 0.001, 0.06, (0, 0, 0.06), "label", segments=12),
             c.cylinder(0.016, 0.015, (0, 0, 0.235), "can_top", segments=10)]
    c.model("trash_bottle", parts)


def trash_box():
    # A cardboard box, 25 x 20 cm and 18 cm high (its flaps open), a strip of tape hanging off.
    w, d, h = 0.25, 0.2, 0.14
    t = 0.004
    parts = [c.box((w, d, t), (0, 0, 0), "cardboard")]
    for (sx, sy, x, y) in [(w, t, 0, -d / 2 + t / 2), (w, t, 0, d / 2 - t / 2), (t, d, -w / 2 + t / 2, 0),
                           (t, d, w / 2 - t / 2, 0)]:
        parts.append(c.box((sx, sy, h), (x, y, 0), "cardboard"))
    # Flaps: the long ones fall outwards, the short ones lean in.
    for side in (-1, 1):
        flap = c.box((w - 0.01, t, 0.08), (0, side * (d / 2 - t / 2), h), "cardboard")
        parts.append(c.rotate(flap, "X", side * 40, (0, side * d / 2, h)))
        flap = c.box((t, d - 0.01, 0.06), (side * (w / 2 - t / 2), 0, h), "cardboard")
        parts.append(c.rotate(flap, "Y", side * -25, (side * w / 2, 0, h)))
    parts.append(c.box((0.05, 0.002, 0.1), (0.04, -d / 2 - 0.002, h - 0.07), "paper"))
    c.model("trash_box", parts)


def trash_flat_box():
    # A takeaway carton trodden flat: 40 x 30 cm, its lid sprung a little open, paper left inside.
    w, d = 0.4, 0.3
    parts = [c.box((w, d, 0.012), (0, 0, 0), "cardboard")]
    lid = c.box((w - 0.01, d - 0.01, 0.008), (0, 0, 0.012), "cardboard")
    parts.append(c.rotate(lid, "X", -6, (0, d / 2, 0.012)))
    parts.append(c.box((0.16, 0.1, 0.006), (-0.06, -0.03, 0.012), "paper"))
    parts.append(c.box((0.07, 0.07, 0.004), (0.1, 0.05, 0.012), "trash_bag"))
    c.model("trash_flat_box", parts)


def bag(name, r, h, seed):
    """A tied-off rubbish bag: a round sack with a knot and two ears on top."""
    body = c.lathe([(0.0, 0.0), (r * 0.75, 0.0), (r * 0.98, h * 0.18), (r, h * 0.45), (r * 0.86, h * 0.7),
                    (r * 0.45, h * 0.86), (r * 0.12, h * 0.9), (0.0, h * 0.9)], mat="trash_bag", segments=12,
                   smooth=False)
    c.jitter(body, r * 0.05, seed)
    knot = c.sphere(r * 0.14, (0, 0, h * 0.92), "trash_bag", segments=8, rings=5)
    ears = []
    for side in (-1, 1):
        ear = c.box((r * 0.3, r * 0.06, h * 0.12), (side * r * 0.15, 0, h * 0.9), "trash_bag")
        ears.append(c.rotate(ear, "Y", side * 35, (0, 0, h * 0.9)))
    c.model(name, settle([body, knot] + ears))


MODELS = {
    "trash_can": trash_can,
    "trash_paper_ball": trash_paper_ball,
    "trash_bottle": trash_bottle,
    "trash_box": trash_box,
    "trash_flat_box": trash_flat_box,
    "trash_pack": lambda: bag("trash_pack", 0.225, 0.55, 41),
}

if __name__ == "__main__":
    c.build(MODELS)
