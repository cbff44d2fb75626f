"""The kitchen: the store's equipment (refrigerators, sink, crockery shelf and its plates, extractor
hood), the stove, the fryer and its basket, the bowl and its table, the cutting board, knife and
peeler, the two serving plates and the serving tray. Fronts face -y (the cook's side).
Run: blender -b --factory-startup -P tools/models/kitchen.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402


def feet(w, d, h=0.04, inset=0.06):
    return [c.cylinder(0.025, h, (dx * (w / 2 - inset), dy * (d / 2 - inset), 0), "rubber", segments=6)
            for dx in (-1, 1) for dy in (-1, 1)]


def fridge_door(x0, x1, z0, z1, front, handle_x):
    """A door panel on the front face between x0..x1 and z0..z1, with an upright handle."""
    w = x1 - x0 - 0.01
    parts = [c.box((w, 0.03, z1 - z0 - 0.01), ((x0 + x1) / 2, front - 0.015, z0 + 0.005), "metal")]
    hz = min(0.45, (z1 - z0) * 0.6)
    parts.append(c.box((0.025, 0.04, hz), (handle_x, front - 0.05, (z0 + z1) / 2 - hz / 2), "handle"))
    for dz in (0, hz - 0.02):
        parts.append(c.box((0.02, 0.03, 0.02), (handle_x, front - 0.03, (z0 + z1) / 2 - hz / 2 + dz), "handle"))
    return parts


def refrigerator(name, w):
    h, d = 1.9, 0.7
    front = -d / 2 + 0.03
    parts = [c.box((w, d - 0.03, h - 0.04), (0, 0.015, 0.04), "metal"), c.box((w - 0.04, 0.02, 0.08), (0, front - 0.01, 0.04), "metal_dark")]
    parts += feet(w, d)
    split = 1.3
    if w < 1.0:
        parts += fridge_door(-w / 2, w / 2, 0.12, split, front, w / 2 - 0.08)
        parts += fridge_door(-w / 2, w / 2, split, h, front, w / 2 - 0.08)
    else:
        for side in (-1, 1):
            x0, x1 = sorted((0.0, side * w / 2))
            parts += fridge_door(x0, x1, 0.12, h, front, side * 0.07)
    # Vent grille at the kick plate and a maker's badge strip at the top.
    for k in range(4):
        parts.append(c.box((w - 0.2, 0.005, 0.008), (0, front - 0.022, 0.06 + 0.014 * k), "burner"))
    parts.append(c.box((0.16, 0.005, 0.03), (0, front - 0.032, h - 0.12), "brass"))
    c.model(name, parts)


def sink():
    w, d, h = 1.0, 0.6, 0.9
    front = -d / 2
    top = 0.04
    parts = [c.box((w - 0.04, d - 0.06, h - top - 0.1), (0, 0.03, 0.1), "metal"),
             c.box((w - 0.08, d - 0.1, 0.1), (0, 0.05, 0), "metal_dark")]
    for side in (-1, 1):
        parts.append(c.box((w / 2 - 0.04, 0.02, h - top - 0.16), (side * (w / 4 - 0.005), front + 0.04, 0.13), "metal"))
        parts.append(c.box((0.12, 0.03, 0.02), (side * 0.08, front + 0.02, h - top - 0.12), "handle"))
    # The worktop round the basin (x -0.28..0.28, y -0.16..0.18).
    bx0, bx1, by0, by1 = -0.28, 0.28, -0.17, 0.17
    z = h - top
    parts += [c.box((bx0 + w / 2, d, top), ((-w / 2 + bx0) / 2, 0, z), "metal"),
              c.box((w / 2 - bx1, d, top), ((w / 2 + bx1) / 2, 0, z), "metal"),
              c.box((bx1 - bx0, by0 + d / 2, top), (0, (-d / 2 + by0) / 2, z), "metal"),
              c.box((bx1 - bx0, d / 2 - by1, top), (0, (d / 2 + by1) / 2, z), "metal")]
    # The basin: walls and a floor, a little water and the drain.
    depth = 0.2
    parts += [c.box((bx1 - bx0, by1 - by0, 0.02), (0, 0, z - depth), "metal_dark"),
              c.box((bx1 - bx0 - 0.02, by1 - by0 - 0.02, 0.03), (0, 0, z - depth + 0.02), "water"),
              c.cylinder(0.03, 0.005, (0, 0, z - depth + 0.05), "burner", segments=10)]
    for sx, sy, x, y in [(0.01, by1 - by0, bx0, 0), (0.01, by1 - by0, bx1, 0), (bx1 - bx0, 0.01, 0, by0),
                         (bx1 - bx0, 0.01, 0, by1)]:
        parts.append(c.box((sx, sy, depth), (x, y, z - depth), "metal"))
    # The tap: a column at the back with a spout over the basin and two handles.
    parts.append(c.box((w, 0.04, 0.12), (0, d / 2 - 0.02, h), "metal"))
    parts.append(c.cylinder(0.02, 0.28, (0, by1 + 0.05, h), "chrome", segments=10))
    parts.append(c.cylinder(0.015, 0.2, (0, by1 + 0.05, h + 0.27), "chrome", segments=8, axis="Y", origin="top"))
    parts.append(c.cylinder(0.015, 0.05, (0, by1 - 0.14, h + 0.23), "chrome", segments=8))
    for side in (-1, 1):
        parts.append(c.cylinder(0.018, 0.04, (side * 0.12, by1 + 0.05, h), "chrome", segments=8))
        parts.append(c.box((0.06, 0.015, 0.015), (side * 0.12, by1 + 0.05, h + 0.04), "cushion" if side < 0 else "tool_blue"))
    c.model("sink", parts)


def crockery_shelf():
    w, d, h = 1.0, 0.4, 1.0
    t = 0.03
    parts = [c.box((t, d, h), (-w / 2 + t / 2, 0, 0), "wood_dark"), c.box((t, d, h), (w / 2 - t / 2, 0, 0), "wood_dark"),
             c.box((w - 2 * t, 0.015, h - 0.05), (0, d / 2 - 0.0075, 0.05), "wood")]
    for z in (0.05, 0.37, 0.69):
        parts.append(c.box((w - 2 * t, d - 0.015, t), (0, -0.0075, z), "wood_dark"))
    parts.append(c.box((w, d, t), (0, 0, h - t), "wood_dark"))
    parts.append(c.box((w - 2 * t, 0.02, 0.05), (0, -d / 2 + 0.01, 0), "wood_dark"))
    # What stands on the shelves: a pile of bowls, mugs and stacked saucers.
    for k in range(3):
        parts.append(c.lathe([(0.045, 0), (0.07, 0.04), (0.065, 0.04), (0.0, 0.005)], (-0.28, 0, 0.08 + 0.03 * k),
                             "ceramic", segments=12))
    for k in range(3):
        x = 0.08 + 0.12 * k
        parts.append(c.cylinder(0.035, 0.08, (x, 0.02, 0.08), "ceramic", segments=10))
        parts.append(c.torus(0.022, 0.006, (x + 0.04, 0.02, 0.12), "ceramic", segments=8, sides=4))
    for k in range(5):
        parts.append(c.cylinder(0.08, 0.012, (-0.2, 0, 0.4 + 0.013 * k), "ceramic", segments=14, radius_top=0.09))
    for k in range(2):
        parts.append(c.lathe([(0.04, 0), (0.09, 0.06), (0.0, 0.004)], (0.2, 0, 0.4 + 0.02 * k), "ceramic",
                             segments=14))
    c.model("crockery_shelf", parts)


def plate(name, diameter):
    r = diameter / 2
    profile = [(0.0, 0.0), (r * 0.55, 0.0), (r * 0.6, 0.004), (r * 0.68, 0.006), (r * 0.95, 0.016), (r, 0.02),
               (r * 0.97, 0.02), (r * 0.66, 0.01), (0.0, 0.01)]
    c.model(name, [c.lathe(profile, mat="ceramic", segments=20)])


def extractor_hood():
    w, d = 1.2, 0.7
    canopy = 0.3
    # The canopy: a frustum from the full footprint up to the duct, a skirt round its bottom.
    top_w, top_d = 0.4, 0.32
    # Underneath: the grease filter (dark, with slats) and a lamp strip, just inside the skirt.
    parts = [c.box((w, d, 0.06), (0, 0, 0), "metal"), frustum((w, d), (top_w, top_d), 0.06, canopy, "metal"),
             c.box((top_w - 0.04, top_d - 0.04, 0.5 - canopy), (0, 0.05, canopy), "metal"),
             c.box((w - 0.1, d - 0.1, 0.01), (0, 0, 0.002), "metal_dark"),
             c.box((0.5, 0.08, 0.01), (0, 0.2, 0.001), "light")]
    for k in range(6):
        parts.append(c.box((0.015, d - 0.3, 0.004), (-0.4 + 0.16 * k, -0.05, 0.0005), "burner"))
    c.model("extractor_hood", parts)


def frustum(bottom, top, z0, z1, mat):
    (bw, bd), (tw, td) = bottom, top
    pts = [(-bw / 2, -bd / 2, z0), (bw / 2, -bd / 2, z0), (bw / 2, bd / 2, z0), (-bw / 2, bd / 2, z0),
           (-tw / 2, -td / 2 + (bd - td) / 2 * 0.6, z1), (tw / 2, -td / 2 + (bd - td) / 2 * 0.6, z1),
           (tw / 2, td / 2 + (bd - td) / 2 * 0.6, z1), (-tw / 2, td / 2 + (bd - td) / 2 * 0.6, z1)]
    faces = [(0, 1, 2, 3), (4, 7, 6, 5), (0, 4, 5, 1), (1, 5, 6, 2), (2, 6, 7, 3), (3, 7, 4, 0)]
    return c.polyhedron(pts, faces, mat)


def stove():
    w, d, h = 1.0, 0.66, 0.9
    front = -d / 2
    parts = [c.box((w, d, h - 0.04), (0, 0, 0), "metal_dark"), c.box((w, d, 0.04), (0, 0, h - 0.04), "metal"),
             c.box((w, 0.04, 0.14), (0, d / 2 - 0.02, h), "metal")]
    # Left: the griddle the patties cook on; right: a burner ring under a grate (the bun warms there).
    parts.append(c.box((0.36, 0.4, 0.015), (-0.22, 0, h), "burner"))
    parts.append(c.box((0.36, 0.02, 0.02), (-0.22, -0.2, h), "metal"))
    parts.append(c.torus(0.07, 0.012, (0.22, 0, h + 0.012), "burner", segments=12, sides=4))
    parts.append(c.cylinder(0.035, 0.015, (0.22, 0, h), "burner", segments=10))
    for k in (-1, 0, 1):
        parts.append(c.box((0.3, 0.015, 0.015), (0.22, k * 0.1, h + 0.02), "burner"))
        parts.append(c.box((0.015, 0.3, 0.015), (0.22 + k * 0.1, 0, h + 0.02), "burner"))
    # The oven door with its window, the handle bar and the knobs.
    parts.append(c.box((w - 0.1, 0.02, 0.5), (0, front - 0.01, 0.12), "metal"))
    parts.append(c.box((w - 0.4, 0.01, 0.22), (0, front - 0.02, 0.25), "glass"))
    parts.append(c.cylinder(0.012, w - 0.2, (-(w - 0.2) / 2, front - 0.06, 0.66), "chrome", segments=6, axis="X"))
    for dx in (-0.3, 0.3):
        parts.append(c.box((0.02, 0.05, 0.02), (dx, front - 0.035, 0.65), "chrome"))
    for k in range(4):
        parts.append(c.cylinder(0.025, 0.03, (-0.3 + 0.2 * k, front, 0.78), "knob", segments=10, axis="Y",
                                origin="top"))
    c.model("stove", parts)


BASKET = (0.26, 0.2, 0.1)  # x, y, z of the wire basket
BASKET_HOME_Z = 0.92  # the basket's centre over the fryer's floor point


def basket_parts(cx, cy, z0):
    """A wire basket standing on (cx, cy, z0), its handle out to the front."""
    bx, by, bz = BASKET
    t = 0.008
    parts = [c.box((bx, by, t), (cx, cy, z0), "basket_wire")]
    for (sx, sy, x, y) in [(bx, t, cx, cy - by / 2), (bx, t, cx, cy + by / 2), (t, by, cx - bx / 2, cy),
                           (t, by, cx + bx / 2, cy)]:
        parts.append(c.box((sx, sy, t), (x, y, z0 + bz - t), "basket_wire"))
    for x in (-bx / 2, bx / 2):
        for y in (-by / 2, by / 2):
            parts.append(c.box((t, t, bz), (cx + x, cy + y, z0), "basket_wire"))
    # Uprights of the mesh on the long sides and the short ones.
    for k in range(1, 6):
        x = -bx / 2 + bx * k / 6
        for y in (-by / 2, by / 2):
            parts.append(c.box((0.004, 0.004, bz), (cx + x, cy + y, z0), "basket_wire"))
    for k in range(1, 4):
        y = -by / 2 + by * k / 4
        for x in (-bx / 2, bx / 2):
            parts.append(c.box((0.004, 0.004, bz), (cx + x, cy + y, z0), "basket_wire"))
    # The handle: a bar from the front rim forward and a grip on it.
    parts.append(c.box((0.02, 0.14, 0.012), (cx, cy - by / 2 - 0.07, z0 + bz - 0.012), "basket_wire"))
    parts.append(c.box((0.035, 0.12, 0.03), (cx, cy - by / 2 - 0.2, z0 + bz - 0.02), "handle"))
    return parts


def fryer():
    w, d, h = 0.7, 0.6, 0.9
    front = -d / 2
    parts = [c.box((w, d, h - 0.12), (0, 0, 0.1), "metal"), c.box((w - 0.04, d - 0.04, 0.1), (0, 0, 0), "metal_dark")]
    # The oil well fills the top but for a rim; the control panel rises at the back.
    rim = 0.05
    z = h - 0.02
    parts += [c.box((w, rim, 0.02), (0, front + rim / 2, z), "metal"), c.box((w, 0.14, 0.02), (0, d / 2 - 0.07, z), "metal"),
              c.box((rim, d, 0.02), (-w / 2 + rim / 2, 0, z), "metal"), c.box((rim, d, 0.02), (w / 2 - rim / 2, 0, z), "metal"),
              c.box((w - 2 * rim, d - rim - 0.14, 0.02), (0, -0.045, z - 0.06), "oil"),
              c.box((w, 0.1, 0.2), (0, d / 2 - 0.05, h), "metal"),
              c.box((0.2, 0.01, 0.06), (-0.12, d / 2 - 0.105, h + 0.1), "burner"),
              c.cylinder(0.02, 0.02, (0.15, d / 2 - 0.1, h + 0.12), "knob", segments=10, axis="Y", origin="top"),
              c.box((0.02, 0.01, 0.02), (0.05, d / 2 - 0.105, h + 0.12), "sign_red")]
    for k in range(3):
        parts.append(c.box((w - 0.12, 0.01, 0.006), (0, front - 0.004, 0.3 + 0.12 * k), "metal_dark"))
    bottom = BASKET_HOME_Z - BASKET[2] / 2
    basket = c.join(basket_parts(0, 0, bottom), "basket", origin=(0, 0, bottom))
    c.model("fryer", parts, moving=[basket])


def fryer_basket():
    c.model("fryer_basket", basket_parts(0, 0, 0))


def bowl():
    r, h = 0.11, 0.1
    profile = [(0.0, 0.0), (r * 0.55, 0.0), (r * 0.9, h * 0.45), (r, h), (r - 0.006, h), (r * 0.86, h * 0.45),
               (r * 0.5, 0.008), (0.0, 0.008)]
    c.model("bowl", [c.lathe(profile, mat="metal", segments=20)])


def bowl_table():
    w, d, h = 0.6, 0.5, 0.9
    parts = [c.box((w, d, 0.04), (0, 0, h - 0.04), "metal"), c.box((w - 0.06, d - 0.06, 0.02), (0, 0, 0.18), "metal"),
             c.box((w, 0.02, 0.06), (0, d / 2 - 0.01, h), "metal")]
    for dx in (-1, 1):
        for dy in (-1, 1):
            parts.append(c.cylinder(0.02, h - 0.04, (dx * (w / 2 - 0.03), dy * (d / 2 - 0.03), 0), "metal", segments=8))
    # Crates on the under-shelf: potatoes wait there.
    parts.append(c.box((0.3, 0.24, 0.12), (-0.08, 0.04, 0.2), "wood"))
    for k in range(5):
        parts.append(c.sphere(0.035, (-0.18 + 0.05 * k, 0.02 + 0.03 * (k % 2), 0.33), "potato", segments=8, rings=5,
                              scale=(1.2, 0.9, 0.8)))
    c.model("bowl_table", parts)


def cutting_board():
    w, d, t = 0.72, 0.46, 0.03
    k = 0.04
    pts = [(-w / 2 + k, -d / 2), (w / 2 - k, -d / 2), (w / 2, -d / 2 + k), (w / 2, d / 2 - k), (w / 2 - k, d / 2),
           (-w / 2 + k, d / 2), (-w / 2, d / 2 - k), (-w / 2, -d / 2 + k)]
    parts = [c.prism(pts, t, (0, 0, 0), "cutting_board")]
    # A juice groove round the top, drawn as four dark strips.
    g = 0.03
    for (sx, sy, x, y) in [(w - 2 * g, 0.008, 0, -d / 2 + g), (w - 2 * g, 0.008, 0, d / 2 - g),
                           (0.008, d - 2 * g, -w / 2 + g, 0), (0.008, d - 2 * g, w / 2 - g, 0)]:
        parts.append(c.box((sx, sy, 0.001), (x, y, t), "wood_dark"))
    c.model("cutting_board", parts)


def knife():
    # Lying flat along x as the kitchen lays it: the blade to +x, the handle to -x; 0.26 m long.
    blade = c.prism([(-0.03, -0.0175), (0.11, -0.0175), (0.13, 0.0), (0.1, 0.0175), (-0.03, 0.0175)], 0.004,
                    (0, 0, 0.008), "blade")
    parts = [blade, c.box((0.08, 0.025, 0.02), (-0.09, 0, 0), "handle"),
             c.box((0.012, 0.03, 0.022), (-0.045, 0, 0), "metal")]
    for x in (-0.11, -0.075):
        parts.append(c.cylinder(0.004, 0.001, (x, 0, 0.02), "chrome", segments=6))
    c.model("knife", parts)


def peeler():
    # A straight peeler along x: a green handle, a steel fork and the swivel blade across it.
    parts = [c.box((0.08, 0.026, 0.018), (-0.03, 0, 0), "peeler"),
             c.box((0.05, 0.004, 0.006), (0.035, -0.01, 0.006), "metal"),
             c.box((0.05, 0.004, 0.006), (0.035, 0.01, 0.006), "metal"),
             c.box((0.045, 0.02, 0.002), (0.035, 0, 0.008), "blade"),
             c.box((0.006, 0.026, 0.008), (0.062, 0, 0.005), "metal")]
    c.model("peeler", parts)


def serving_tray():
    w, d, t = 0.5, 0.36, 0.03
    parts = [c.box((w - 0.02, d - 0.02, 0.008), (0, 0, 0), "tray")]
    for (sx, sy, x, y) in [(w, 0.012, 0, -d / 2 + 0.006), (w, 0.012, 0, d / 2 - 0.006), (0.012, d, -w / 2 + 0.006, 0),
                           (0.012, d, w / 2 - 0.006, 0)]:
        parts.append(c.box((sx, sy, t), (x, y, 0), "tray"))
    # Grips cut in the short ends, shown as dark slots.
    for x in (-w / 2 + 0.006, w / 2 - 0.006):
        parts.append(c.box((0.014, 0.1, 0.01), (x, 0, 0.012), "rubber"))
    c.model("serving_tray", parts)


MODELS = {
    "refrigerator": lambda: refrigerator("refrigerator", 0.8),
    "refrigerator_double": lambda: refrigerator("refrigerator_double", 1.3),
    "sink": sink,
    "crockery_shelf": crockery_shelf,
    "crockery_plate": lambda: plate("crockery_plate", 0.18),
    "extractor_hood": extractor_hood,
    "stove": stove,
    "fryer": fryer,
    "fryer_basket": fryer_basket,
    "bowl": bowl,
    "bowl_table": bowl_table,
    "cutting_board": cutting_board,
    "knife": knife,
    "peeler": peeler,
    "burger_plate": lambda: plate("burger_plate", 0.24),
    "fries_plate": lambda: plate("fries_plate", 0.2),
    "serving_tray": serving_tray,
}

if __name__ == "__main__":
    c.build(MODELS)
