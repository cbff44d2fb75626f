"""The decorations a diner can buy: a potted palm and a jukebox for the floor, a wall clock and a
framed burger poster for the walls.

The floor pieces stand on their bottom centre and face -y like the furniture. A wall piece hangs
from the bottom centre of its back: the back lies flat on the plane y = 0 (the wall) and the rest
stands out toward -y, into the room (+z once exported).
Run: blender -b --factory-startup -P tools/models/decor.py
"""

import math
import os
import random
import sys

import bmesh
from mathutils import Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402


# ------------------------------------------------------------------------------ shapes of our own

def faces(points, polygons, mat, name="faces", smooth=False):
    """A mesh of the given faces, each wound as given (no normals recalculated): for leaves and
    discs whose front is known and whose back is another face of its own."""
    bm = bmesh.new()
    verts = [bm.verts.new(p) for p in points]
    for f in polygons:
        bm.faces.new([verts[i] for i in f])
    return c._object(name, bm, mat, smooth)


def tube(path, radii, side, mat, sides=4, name="tube"):
    """A closed tube through the points of `path` (a plane curve), its rings spanned by `side` (a
    unit vector across the curve's plane) and the curve's normal; `radii` one per point."""
    bm = bmesh.new()
    rings = []
    n = len(path)
    for i, (p, r) in enumerate(zip(path, radii)):
        t = (path[min(i + 1, n - 1)] - path[max(i - 1, 0)]).normalized()
        u = side
        v = t.cross(u).normalized()
        angles = [2 * math.pi * k / sides for k in range(sides)]
        rings.append([bm.verts.new(p + r * (math.cos(a) * u + math.sin(a) * v)) for a in angles])
    for a, b in zip(rings, rings[1:]):
        for k in range(sides):
            j = (k + 1) % sides
            bm.faces.new((a[k], a[j], b[j], b[k]))
    bm.faces.new(rings[0])
    bm.faces.new(rings[-1])
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    return c._object(name, bm, mat, smooth=True)


def band(path, width, y0, y1, mat, name="band"):
    """A flat strip `width` wide along a path of (x, z) points in the front plane, from y0 to y1
    (y0 < y1): the chrome trims and light tubes of the jukebox."""
    bm = bmesh.new()
    n = len(path)
    cols = []
    for i in range(n):
        a = Vector(path[max(i - 1, 0)])
        b = Vector(path[min(i + 1, n - 1)])
        t = (b - a).normalized()
        normal = Vector((-t.y, t.x))
        p = Vector(path[i])
        cols.append([bm.verts.new((q.x, y, q.y)) for q in (p + normal * width / 2, p - normal * width / 2)
                     for y in (y0, y1)])
    # Each column: outer front, outer back, inner front, inner back.
    for a, b in zip(cols, cols[1:]):
        for i, j in ((0, 2), (2, 3), (3, 1), (1, 0)):
            bm.faces.new((a[i], a[j], b[j], b[i]))
    bm.faces.new((cols[0][0], cols[0][1], cols[0][3], cols[0][2]))
    bm.faces.new((cols[-1][0], cols[-1][2], cols[-1][3], cols[-1][1]))
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    return c._object(name, bm, mat, smooth=False)


def raised(points, front, back, mat, name="raised"):
    """A flat shape of (x, z) points standing proud of a surface: from y = front (nearer the room)
    back to y = back."""
    return c.prism(points, back - front, (0, front, 0), mat, axis="Y", name=name)


def ellipse_arch(rx, rz, spring, n):
    """n + 1 points over the upper half of an ellipse centred on (0, spring), from the right over to
    the left."""
    return [(rx * math.cos(math.pi * k / n), spring + rz * math.sin(math.pi * k / n)) for k in range(n + 1)]


def rounded_rect(w, h, r, z0, n=3):
    """A rectangle w x h from z0 up, centred on x = 0, its corners rounded with n steps."""
    pts = []
    for cx, cz, a0 in ((w / 2 - r, z0 + r, -90), (w / 2 - r, z0 + h - r, 0), (-w / 2 + r, z0 + h - r, 90),
                       (-w / 2 + r, z0 + r, 180)):
        for k in range(n + 1):
            a = math.radians(a0 + 90 * k / n)
            pts.append((cx + r * math.cos(a), cz + r * math.sin(a)))
    return pts


# ------------------------------------------------------------------------------ potted palm

POT_H = 0.4


def frond(azimuth, tilt, bend, length, leaf, rng, soil, pairs=9):
    """One palm frond: a slender stalk rising from the soil at `tilt` degrees off the vertical and
    arching out by a further `bend` toward its tip, with `pairs` pairs of long narrow leaflets along
    its outer part, each folded down its middle and hanging from the stalk."""
    out = Vector((math.cos(azimuth), math.sin(azimuth), 0))
    side = Vector((-math.sin(azimuth), math.cos(azimuth), 0))
    steps = 8
    p = Vector((0, 0, soil)) + out * 0.025
    path = [p.copy()]
    for k in range(steps):
        a = math.radians(tilt + bend * ((k + 0.5) / steps) ** 2)
        p = p + (out * math.sin(a) + Vector((0, 0, math.cos(a)))) * (length / steps)
        path.append(p.copy())
    radii = [0.009 * (1 - 0.75 * k / steps) for k in range(steps + 1)]
    parts = [tube(path, radii, side, "leaf_dark", sides=3, name="stalk")]

    def along(f):
        """The point and direction a fraction f of the way up the stalk."""
        x = f * steps
        k = min(int(x), steps - 1)
        t = (path[k + 1] - path[k]).normalized()
        return path[k].lerp(path[k + 1], x - k), t

    points, polys = [], []
    for n in range(pairs + 1):
        u = n / pairs  # 0 where the leaflets start, 1 at the tip
        base, t = along(0.3 + 0.7 * u)
        up = t.cross(side).normalized()  # the frond's own up, off the stalk
        if up.z < 0:
            up = -up
        tip_leaf = n == pairs
        span = 0.09 if tip_leaf else 0.08 + 0.15 * math.sin(math.pi * (0.2 + 0.75 * u))
        for s in ((0,) if tip_leaf else (-1, 1)):
            d = t if tip_leaf else (side * s * 0.6 + t * 0.55 - up * 0.65).normalized()
            d = (d + Vector((0, 0, -rng.uniform(0.1, 0.35)))).normalized()
            across = d.cross(up).normalized()
            width = 0.034 if not tip_leaf else 0.026
            mid = base + d * span * 0.4
            fold = -up * 0.007
            quad = [base, mid + across * width / 2 + fold, base + d * span, mid - across * width / 2 + fold]
            i = len(points)
            points += quad + quad  # the upper face, then the under face on copies of its corners
            polys += [(i, i + 1, i + 2), (i, i + 2, i + 3), (i + 4, i + 6, i + 5), (i + 4, i + 7, i + 6)]
    parts.append(faces(points, polys, leaf, name="leaflets"))
    return parts


def potted_palm():
    # A terracotta pot: narrow foot, flaring walls, a thick rolled rim, the soil a little below it.
    pot = c.lathe([(0.0, 0.0), (0.13, 0.0), (0.14, 0.02), (0.175, POT_H - 0.07), (0.192, POT_H - 0.07),
                   (0.198, POT_H - 0.035), (0.19, POT_H), (0.172, POT_H), (0.166, POT_H - 0.03)], mat="terracotta",
                  segments=16)
    soil_z = POT_H - 0.03
    soil = c.lathe([(0.167, soil_z), (0.09, soil_z + 0.012), (0.0, soil_z + 0.018)], mat="soil", segments=16)
    parts = [pot, soil]
    rng = random.Random(7)
    # Two tall fronds in the middle, the rest arching out all round, alternately lighter and darker.
    fronds = [(10, 3, 32, 1.0), (190, 4, 34, 0.95)] + \
        [(a, 6, 46, 0.8 + 0.05 * (k % 2)) for k, a in enumerate((45, 135, 225, 315))] + \
        [(a, 10, 44, 0.62) for a in (95, 275)]
    for k, (az, tilt, bend, length) in enumerate(fronds):
        az += rng.uniform(-10, 10)
        parts += frond(math.radians(az), tilt, bend, length, "leaf" if k % 2 == 0 else "leaf_dark", rng,
                       soil_z + 0.01)
    c.stand(parts)
    c.model("potted_palm", parts)


# ------------------------------------------------------------------------------ jukebox

JUKE_W, JUKE_D = 0.8, 0.47
SPRING, ARCH_RZ = 1.18, 0.32  # where the arched top springs from, and how high it rises
FRONT = -0.22  # the cabinet's front face (y)


def jukebox():
    rx = JUKE_W / 2
    outline = [(-rx, 0.0), (rx, 0.0)] + ellipse_arch(rx, ARCH_RZ, SPRING, 16)
    parts = [c.prism(outline, JUKE_D, (0, FRONT, 0), "wood_dark", axis="Y", name="cabinet")]
    # A plinth with a chrome kick strip.
    parts.append(c.box((JUKE_W + 0.02, JUKE_D + 0.02, 0.06), (0, FRONT + JUKE_D / 2, 0), "metal_dark"))
    parts.append(c.box((JUKE_W + 0.03, 0.012, 0.03), (0, FRONT - 0.016, 0.015), "chrome"))

    # Round the arch: a chrome trim, the light tube (amber over the top, red down the pilasters)
    # and an inner chrome line.
    def u_path(rx_, rz_, z_low):
        return [(rx_, z_low)] + ellipse_arch(rx_, rz_, SPRING, 14) + [(-rx_, z_low)]
    parts.append(band(u_path(rx - 0.018, ARCH_RZ - 0.018, 0.08), 0.028, FRONT - 0.012, FRONT + 0.002, "chrome"))
    parts.append(band(ellipse_arch(rx - 0.07, ARCH_RZ - 0.065, SPRING, 14), 0.07, FRONT - 0.02, FRONT + 0.002,
                      "light_amber"))
    for s in (-1, 1):
        parts.append(band([(s * (rx - 0.07), 0.1), (s * (rx - 0.07), SPRING)], 0.07, FRONT - 0.02, FRONT + 0.002,
                          "light_red"))
        # Chrome bands across the pilasters, like the tube's holders.
        for z in (0.25, 0.5, 0.75, 1.0):
            parts.append(c.box((0.08, 0.012, 0.018), (s * (rx - 0.07), FRONT - 0.022, z), "chrome"))
    parts.append(band(u_path(rx - 0.115, ARCH_RZ - 0.11, 0.1), 0.018, FRONT - 0.014, FRONT + 0.002, "chrome"))

    # The window under the arch: a lit well, a record on its turntable with the arm over it, glass.
    wx, wz0 = rx - 0.135, 0.86
    window = [(wx, wz0)] + ellipse_arch(wx, ARCH_RZ - 0.13, SPRING, 12) + [(-wx, wz0)]
    parts.append(raised(window, FRONT - 0.003, FRONT + 0.001, "light", name="well"))
    parts.append(c.cylinder(0.15, 0.004, (0, FRONT - 0.008, 1.12), "record", segments=20, axis="Y"))
    parts.append(c.cylinder(0.05, 0.003, (0, FRONT - 0.011, 1.12), "light_red", segments=12, axis="Y"))
    parts.append(c.cylinder(0.008, 0.004, (0, FRONT - 0.014, 1.12), "chrome", segments=6, axis="Y"))
    arm = c.box((0.015, 0.006, 0.2), (0.2, FRONT - 0.016, 1.02), "chrome", name="arm")
    parts.append(c.rotate(arm, "Y", -25, (0.2, 0, 1.02)))
    parts.append(c.cylinder(0.018, 0.01, (0.2, FRONT - 0.014, 1.02), "chrome", segments=8, axis="Y"))
    # A rack of records standing on edge behind the one playing.
    for k in range(5):
        parts.append(c.box((0.006, 0.003, 0.12), (-0.2 + 0.012 * k, FRONT - 0.0045, wz0 + 0.02), "record"))
    parts.append(raised(window, FRONT - 0.024, FRONT - 0.02, "glass", name="glass"))

    # The selector: a chrome panel of title cards and a row of buttons.
    parts.append(c.box((2 * wx, 0.02, 0.16), (0, FRONT - 0.01, 0.66), "chrome"))
    for z in (0.755, 0.705):
        for k in range(4):
            parts.append(c.box((0.1, 0.006, 0.035), (-0.18 + 0.12 * k, FRONT - 0.021, z), "label"))
    for k in range(8):
        parts.append(c.box((0.03, 0.014, 0.022), (-0.21 + 0.06 * k, FRONT - 0.026, 0.672),
                           "light_red" if k % 2 else "sign_letters"))

    # The speaker: a dark cloth behind upright chrome bars, a chrome boss in the middle.
    gw, gz0, gz1 = 2 * wx - 0.02, 0.14, 0.6
    parts.append(c.box((gw + 0.03, 0.01, gz1 - gz0 + 0.03), (0, FRONT - 0.005, gz0 - 0.015), "chrome"))
    parts.append(c.box((gw, 0.004, gz1 - gz0), (0, FRONT - 0.012, gz0), "grille"))
    for k in range(9):
        x = -gw / 2 + gw * (k + 0.5) / 9
        parts.append(c.box((0.012, 0.012, gz1 - gz0), (x, FRONT - 0.018, gz0), "chrome"))
    parts.append(c.box((gw, 0.014, 0.03), (0, FRONT - 0.022, (gz0 + gz1) / 2 - 0.015), "chrome"))
    parts.append(c.cylinder(0.05, 0.02, (0, FRONT - 0.034, (gz0 + gz1) / 2), "chrome", segments=12, axis="Y",
                            radius_top=0.03))
    parts.append(c.sphere(0.025, (0, FRONT - 0.002, SPRING + ARCH_RZ - 0.003), "chrome", segments=8, rings=5,
                          scale=(1.6, 1, 0.6)))
    c.model("jukebox", parts)


# ------------------------------------------------------------------------------ wall clock

CLOCK_R = 0.225


def disc(radius, z, mat, segments, inner=0.0, name="disc"):
    """A flat disc (or a ring, from `inner` out) facing +z."""
    if inner <= 0:
        pts = [(radius * math.cos(2 * math.pi * k / segments), radius * math.sin(2 * math.pi * k / segments), z)
               for k in range(segments)]
        return faces(pts, [list(range(segments))], mat, name=name)
    pts = []
    for r in (inner, radius):
        pts += [(r * math.cos(2 * math.pi * k / segments), r * math.sin(2 * math.pi * k / segments), z)
                for k in range(segments)]
    quads = [(k, segments + k, segments + (k + 1) % segments, (k + 1) % segments) for k in range(segments)]
    return faces(pts, quads, mat, name=name)


def hand(length, width, tail, angle, z, thickness, mat):
    """A clock hand from the centre, `angle` degrees clockwise from twelve (+y here), tapering to a point."""
    pts = [(-width * 0.35, -tail), (width * 0.35, -tail), (width / 2, length * 0.15), (width * 0.3, length * 0.85),
           (0, length), (-width * 0.3, length * 0.85), (-width / 2, length * 0.15)]
    h = c.prism(pts, thickness, (0, 0, z), mat, name="hand")
    return c.rotate(h, "Z", -angle)


def wall_clock():
    # Built lying on its back with the face up (+z) and twelve at +y, then stood up against the wall.
    r = CLOCK_R
    depth = 0.07
    face_z = 0.048
    case = c.lathe([(0.0, 0.0), (r - 0.012, 0.0), (r, 0.012), (r, depth - 0.01), (r - 0.008, depth),
                    (r - 0.022, depth - 0.004), (r - 0.026, face_z)], mat="chrome", segments=32)
    parts = [case, disc(r - 0.025, face_z, "clock_face", 32, name="face"),
             disc(r - 0.03, face_z + 0.001, "light_red", 32, inner=r - 0.04, name="ring")]
    for k in range(12):
        quarter = k % 3 == 0
        size = (0.018, 0.05, 0.004) if quarter else (0.009, 0.03, 0.003)
        mark = c.box(size, (0, r - 0.06 - size[1] / 2 - (0.004 if quarter else 0), face_z), "clock_ink")
        parts.append(c.rotate(mark, "Z", -30 * k))
    # Ten past ten, the second hand sweeping by the seven.
    parts.append(hand(0.11, 0.024, 0.025, (10 + 8 / 60) * 30, face_z + 0.003, 0.003, "clock_ink"))
    parts.append(hand(0.16, 0.016, 0.03, 8 * 6, face_z + 0.006, 0.003, "clock_ink"))
    parts.append(hand(0.17, 0.005, 0.045, 212, face_z + 0.009, 0.002, "light_red"))
    parts.append(c.cylinder(0.011, 0.012, (0, 0, face_z + 0.004), "chrome", segments=10))
    for p in parts:
        c.rotate(p, "X", 90)
        c.move(p, (0, 0, r))
    c.model("wall_clock", parts)


# ------------------------------------------------------------------------------ burger poster

POSTER_W, POSTER_H, POSTER_D = 0.6, 0.8, 0.04
GROUND = -0.006  # the poster's face (y)


def burger_poster():
    w, h, d, f = POSTER_W, POSTER_H, POSTER_D, 0.035
    parts = [c.box((w - 0.02, -GROUND, h - 0.02), (0, GROUND / 2, 0.01), "poster_teal")]
    # The frame: four dark wooden battens round the edge, the back flush with the wall.
    parts += [c.box((w, d, f), (0, -d / 2, 0), "wood_dark"), c.box((w, d, f), (0, -d / 2, h - f), "wood_dark"),
              c.box((f, d, h - 2 * f), (-(w - f) / 2, -d / 2, f), "wood_dark"),
              c.box((f, d, h - 2 * f), ((w - f) / 2, -d / 2, f), "wood_dark")]
    # The title band across the top.
    parts.append(c.box((w - 2 * f, 0.004, 0.13), (0, GROUND - 0.002, h - f - 0.16), "sign_red"))
    parts.append(c.letters("BURGERS", 0.085, (0, GROUND - 0.005, h - f - 0.095), "sign_letters"))

    # The burger, drawn in layers that stand a little prouder the higher up they lie over the one below.
    def layer(points, front, mat):
        parts.append(raised(points, GROUND - front, GROUND + 0.001, mat))
    layer(rounded_rect(0.34, 0.07, 0.03, 0.1), 0.004, "bun")
    layer(rounded_rect(0.37, 0.065, 0.028, 0.16), 0.006, "patty_cooked")
    top, bottom = [(0.19, 0.25), (-0.19, 0.25)], [(-0.19, 0.228)]
    for x in (-0.11, 0.0, 0.11):  # three drips hanging over the patty
        bottom += [(x - 0.03, 0.228), (x, 0.19), (x + 0.03, 0.228)]
    bottom.append((0.19, 0.228))
    layer(top + bottom, 0.008, "cheese")
    layer(rounded_rect(0.34, 0.03, 0.012, 0.245), 0.007, "tomato")
    lettuce = [(0.2, 0.3), (-0.2, 0.3)]
    for k in range(11):
        x = -0.2 + 0.4 * k / 10
        lettuce.append((x, 0.265 if k % 2 else 0.28))
    layer(lettuce, 0.009, "leaf")
    dome = [(0.19, 0.29)] + ellipse_arch(0.19, 0.17, 0.29, 10)[1:-1] + [(-0.19, 0.29)]
    layer(dome, 0.011, "bun")
    rng = random.Random(3)
    for (x, z) in ((-0.1, 0.36), (-0.02, 0.41), (0.07, 0.37), (0.12, 0.33), (-0.14, 0.32), (0.02, 0.34),
                   (-0.06, 0.43), (0.1, 0.41)):
        a = math.radians(rng.uniform(-40, 40))
        seed = [(x + 0.014 * math.cos(a), z + 0.014 * math.sin(a)), (x - 0.005 * math.sin(a), z + 0.005 * math.cos(a)),
                (x - 0.014 * math.cos(a), z - 0.014 * math.sin(a)), (x + 0.005 * math.sin(a), z - 0.005 * math.cos(a))]
        layer(seed, 0.013, "sesame")
    c.model("burger_poster", parts)


MODELS = {"potted_palm": potted_palm, "jukebox": jukebox, "wall_clock": wall_clock, "burger_poster": burger_poster}

if __name__ == "__main__":
    c.build(MODELS)
