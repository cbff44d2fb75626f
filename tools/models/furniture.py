"""The dining tables of the store, each with its seats, and the entrance: a door leaf and the sign
board.

A customer sits beside a table on its +x side, half the table's width plus 0.3 m from its centre,
facing the table (-x); the seat there is centred on that point with its top at SEAT_Y. A second
seat faces it on the -x side. Run: blender -b --factory-startup -P tools/models/furniture.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

SEAT_Y = 0.45
TABLE_Y = 0.76
# Table widths along x, as the store's records have them: the sitting point is width / 2 + 0.3 out.
WIDTH = {"diner_table": 1.2, "round_cafe_table": 0.9, "booth_table": 1.4}


def seat_x(name):
    return WIDTH[name] / 2 + 0.3


def chair(x, side, round_seat=False):
    """A chrome-legged chair centred on (x, 0), facing the table: side +1 sits on the +x side."""
    parts = []
    s = 0.42
    leg_h = SEAT_Y - 0.06
    for dx in (-1, 1):
        for dy in (-1, 1):
            parts.append(c.cylinder(0.014, leg_h, (x + dx * 0.17, dy * 0.17, 0), "chrome", segments=6))
    if round_seat:
        parts.append(c.cylinder(0.2, 0.02, (x, 0, leg_h), "wood_dark", segments=16))
        parts.append(c.cylinder(0.19, 0.04, (x, 0, leg_h + 0.02), "cushion", segments=16))
        # A bent backrest: three slats round the back edge.
        for k, dy in enumerate((-0.12, 0.0, 0.12)):
            parts.append(c.box((0.03, 0.1, 0.04), (x + side * 0.19, dy, 0.78 - 0.01 * abs(k - 1)), "wood_dark"))
        for dy in (-0.15, 0.15):
            parts.append(c.cylinder(0.012, 0.82 - leg_h, (x + side * 0.19, dy, leg_h), "chrome", segments=6))
    else:
        parts.append(c.box((s, s, 0.025), (x, 0, leg_h), "chrome"))
        parts.append(c.box((s - 0.02, s - 0.02, 0.05), (x, 0, leg_h + 0.01), "cushion"))
        for dy in (-0.17, 0.17):
            parts.append(c.cylinder(0.014, 0.9 - leg_h, (x + side * 0.19, dy, leg_h), "chrome", segments=6))
        parts.append(c.box((0.05, s - 0.04, 0.3), (x + side * 0.19, 0, 0.57), "cushion"))
    # Cross rails between the legs.
    parts.append(c.box((0.34, 0.02, 0.02), (x, 0.17, 0.15), "chrome"))
    parts.append(c.box((0.34, 0.02, 0.02), (x, -0.17, 0.15), "chrome"))
    return parts


def diner_table():
    w, d = WIDTH["diner_table"], 0.8
    parts = [c.box((w, d, 0.035), (0, 0, TABLE_Y - 0.035), "table_top"),
             c.box((w + 0.01, d + 0.01, 0.02), (0, 0, TABLE_Y - 0.05), "chrome")]
    for dx in (-1, 1):
        for dy in (-1, 1):
            parts.append(c.cylinder(0.022, TABLE_Y - 0.05, (dx * (w / 2 - 0.08), dy * (d / 2 - 0.08), 0), "chrome",
                                    segments=8))
            parts.append(c.cylinder(0.03, 0.015, (dx * (w / 2 - 0.08), dy * (d / 2 - 0.08), 0), "rubber", segments=8))
    parts.append(c.box((w - 0.16, 0.03, 0.05), (0, d / 2 - 0.08, TABLE_Y - 0.1), "wood"))
    parts.append(c.box((w - 0.16, 0.03, 0.05), (0, -(d / 2 - 0.08), TABLE_Y - 0.1), "wood"))
    parts += chair(seat_x("diner_table"), 1) + chair(-seat_x("diner_table"), -1)
    c.model("diner_table", parts)


def round_cafe_table():
    r = WIDTH["round_cafe_table"] / 2
    parts = [c.cylinder(r, 0.035, (0, 0, TABLE_Y - 0.035), "wood_dark", segments=24),
             c.cylinder(r - 0.02, 0.02, (0, 0, TABLE_Y - 0.055), "chrome", segments=24),
             c.cylinder(0.04, TABLE_Y - 0.08, (0, 0, 0.03), "chrome", segments=10),
             c.cylinder(0.26, 0.03, (0, 0, 0), "metal_dark", segments=16, radius_top=0.22)]
    x = seat_x("round_cafe_table")
    parts += chair(x, 1, round_seat=True) + chair(-x, -1, round_seat=True)
    c.model("round_cafe_table", parts)


def bench(x, side, length):
    """A booth bench along y, centred on (x, 0), its high back on the far side from the table."""
    parts = [c.box((0.5, length, SEAT_Y - 0.08), (x, 0, 0), "wood_dark"),
             c.box((0.48, length - 0.04, 0.08), (x - side * 0.02, 0, SEAT_Y - 0.08), "cushion"),
             c.box((0.1, length, 1.1), (x + side * 0.25, 0, 0), "wood_dark"),
             c.box((0.07, length - 0.06, 0.55), (x + side * 0.18, 0, SEAT_Y), "cushion"),
             c.box((0.52, length + 0.01, 0.04), (x + side * 0.01, 0, 0), "rubber")]
    # Piping along the cushion's front edge.
    parts.append(c.cylinder(0.012, length - 0.04, (x - side * 0.26, -(length - 0.04) / 2, SEAT_Y - 0.012), "chrome",
                            segments=6, axis="Y", origin="bottom"))
    return parts


def booth_table():
    w, d = WIDTH["booth_table"], 1.2
    top_w = w - 0.1
    parts = [c.box((top_w, d - 0.2, 0.04), (0, 0, TABLE_Y - 0.04), "table_top"),
             c.box((top_w + 0.01, d - 0.19, 0.025), (0, 0, TABLE_Y - 0.06), "chrome"),
             c.cylinder(0.06, TABLE_Y - 0.09, (0, 0, 0.03), "chrome", segments=10),
             c.box((0.5, 0.5, 0.03), (0, 0, 0), "metal_dark"),
             c.box((0.12, 0.6, 0.04), (0, 0, TABLE_Y - 0.1), "metal_dark")]
    # A napkin box and a sugar pourer by the wall end.
    parts.append(c.box((0.1, 0.06, 0.08), (0, d / 2 - 0.22, TABLE_Y), "chrome"))
    parts.append(c.box((0.08, 0.01, 0.05), (0, d / 2 - 0.25, TABLE_Y + 0.03), "paper"))
    parts.append(c.cylinder(0.03, 0.09, (0.12, d / 2 - 0.22, TABLE_Y), "glass", segments=10))
    parts.append(c.cylinder(0.032, 0.03, (0.12, d / 2 - 0.22, TABLE_Y + 0.09), "chrome", segments=10, radius_top=0.01))
    x = seat_x("booth_table")
    parts += bench(x, 1, d) + bench(-x, -1, d)
    c.model("booth_table", parts)


# One leaf of the entrance's double door: 1.37 m wide, 1.98 m high, 6 cm thick, from the hinge
# (the origin) along +x; the window is 0.84 x 0.6 m round 1.3 m up.
LEAF = (1.37, 0.06, 1.98)
HINGE_GAP = 0.015


def door():
    w, t, h = LEAF
    x0, x1 = HINGE_GAP, HINGE_GAP + w
    wx0, wx1, wz0, wz1 = x0 + (w - 0.84) / 2, x1 - (w - 0.84) / 2, 1.0, 1.6
    cx = (x0 + x1) / 2
    parts = [c.box((w, t, wz0), (cx, 0, 0), "door_green"), c.box((w, t, h - wz1), (cx, 0, wz1), "door_green"),
             c.box((wx0 - x0, t, wz1 - wz0), ((x0 + wx0) / 2, 0, wz0), "door_green"),
             c.box((x1 - wx1, t, wz1 - wz0), ((wx1 + x1) / 2, 0, wz0), "door_green"),
             c.box((wx1 - wx0, 0.012, wz1 - wz0), (cx, 0, wz0), "glass")]
    for side in (-1, 1):
        y = side * (t / 2 + 0.004)
        # Raised panels below the window, a brass kick plate and a push bar on both faces.
        parts.append(c.box((w - 0.3, 0.008, 0.55), (cx, y, 0.3), "door_green"))
        parts.append(c.box((w - 0.04, 0.004, 0.2), (cx, side * (t / 2 + 0.002), 0.02), "brass"))
        parts.append(c.cylinder(0.015, 0.5, (x1 - 0.6, side * (t / 2 + 0.05), 1.0), "brass", segments=8, axis="X"))
        for x in (x1 - 0.55, x1 - 0.15):
            parts.append(c.box((0.02, 0.05, 0.02), (x, side * (t / 2 + 0.025), 0.99), "brass"))
        # Glazing beads round the window.
        for (sx, sz, x, z) in [(wx1 - wx0 + 0.04, 0.02, cx, wz0 - 0.02), (wx1 - wx0 + 0.04, 0.02, cx, wz1),
                               (0.02, wz1 - wz0, wx0 - 0.01, wz0), (0.02, wz1 - wz0, wx1 + 0.01, wz0)]:
            parts.append(c.box((sx, 0.01, sz), (x, side * (t / 2 + 0.005), z), "door_green"))
    for z in (0.2, 1.0, 1.8):
        parts.append(c.cylinder(0.012, 0.12, (0.012, 0, z), "brass", segments=8))
    leaf = c.join(parts, "door_leaf", origin=(0, 0, 0))
    c.model("door", [], moving=[leaf])


def sign_board():
    # Two posts on feet and a bar across their tops; the board hangs between them.
    pole_h, arm_z = 1.5, 1.48
    stand = [c.box((0.98, 0.04, 0.04), (0, 0, arm_z), "sign_board")]
    for x in (-0.47, 0.47):
        stand += [c.box((0.06, 0.36, 0.03), (x, 0, 0), "sign_board"),
                  c.cylinder(0.02, pole_h, (x, 0, 0.03), "sign_board", segments=8),
                  c.sphere(0.028, (x, 0, pole_h + 0.03), "brass", segments=8, rings=5)]
    hook_z = arm_z - 0.005
    top = hook_z - 0.06
    board = [c.box((0.8, 0.04, 0.4), (0, 0, top - 0.4), "sign_red"),
             c.box((0.82, 0.046, 0.02), (0, 0, top - 0.01), "sign_board"),
             c.box((0.82, 0.046, 0.02), (0, 0, top - 0.41), "sign_board")]
    for x in (-0.3, 0.3):
        board.append(c.box((0.008, 0.008, 0.06), (x, 0, top), "brass"))
        board.append(c.torus(0.012, 0.003, (x, 0, hook_z), "brass", segments=8, sides=4))
        c.rotate(board[-1], "X", 90, (x, 0, hook_z))
    for facing in (-1, 1):
        board.append(c.letters("OPEN", 0.22, (0, facing * 0.021, top - 0.2), "sign_letters", facing, extrude=0.002))
    c.model("sign_board", stand, moving=[c.join(board, "board", origin=(0, 0, hook_z))])


MODELS = {"diner_table": diner_table, "round_cafe_table": round_cafe_table, "booth_table": booth_table,
          "door": door, "sign_board": sign_board}

if __name__ == "__main__":
    c.build(MODELS)
