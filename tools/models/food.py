"""Every food item in each of its forms: the bun (whole, cut in halves, warmed), the patty (raw,
cooked), tomato and onion (whole, cut), the cheese slice, the potato (whole, peeled, cut into fries),
the finished burger and a portion of fried fries. Sizes follow today's items; each stands on its
bottom centre. Run: blender -b --factory-startup -P tools/models/food.py
"""

import math
import os
import random
import sys

import bmesh

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402


def dome(r, h, z0, mat, segments=16, base=0.0):
    """A bun top: flat underneath at z0, swelling out and rounding over to height h."""
    profile = [(0.0, z0), (r * 0.92, z0), (r, z0 + h * 0.2)]
    for k in range(1, 5):
        a = k / 5 * math.pi / 2
        profile.append((r * math.cos(a), z0 + h * 0.2 + (h * 0.8) * math.sin(a)))
    profile.append((0.0, z0 + h))
    return c.lathe(profile, mat=mat, segments=segments)


def heel(r, h, z0, mat, segments=16):
    """A bun's bottom half: rounded underneath, flat on top."""
    return c.lathe([(0.0, z0), (r * 0.85, z0), (r * 0.98, z0 + h * 0.35), (r, z0 + h), (0.0, z0 + h)], mat=mat,
                   segments=segments)


def sesame(r, z_of, count, seed):
    """Seeds scattered over a dome of radius r: z_of(d) gives the dome's height at distance d."""
    rng = random.Random(seed)
    seeds = []
    for k in range(count):
        a = 2 * math.pi * k / count + rng.uniform(-0.3, 0.3)
        d = r * rng.uniform(0.15, 0.6)
        s = c.box((0.008, 0.004, 0.002), (d * math.cos(a), d * math.sin(a), z_of(d) - 0.0005), "sesame")
        seeds.append(c.rotate(s, "Z", math.degrees(a) + rng.uniform(-40, 40), (d * math.cos(a), d * math.sin(a), 0)))
    return seeds


def bun_whole():
    r, h = 0.06, 0.07
    parts = [heel(r, 0.02, 0.0, "bun"), dome(r, h - 0.02, 0.02, "bun")]
    parts += sesame(r, lambda d: 0.02 + (h - 0.02) * math.sqrt(max(0.0, 1 - (d / r) ** 2)), 9, 1)
    c.model("bun_whole", parts)


def halves(name, crust, crumb):
    # The two halves lie as they came off the knife, a finger's gap apart so the crumb shows.
    r = 0.06
    parts = [heel(r, 0.026, 0.0, crust), c.cylinder(r * 0.96, 0.002, (0, 0, 0.026), crumb, segments=16),
             c.cylinder(r * 0.96, 0.002, (0, 0, 0.034), crumb, segments=16), dome(r, 0.034, 0.036, crust)]
    parts += sesame(r, lambda d: 0.036 + 0.034 * math.sqrt(max(0.0, 1 - (d / r) ** 2)), 8, 2)
    c.model(name, parts)


def patty(name, mat, marks):
    r, h = 0.05, 0.025
    body = c.lathe([(0.0, 0.0), (r * 0.9, 0.0), (r, h * 0.3), (r, h * 0.7), (r * 0.9, h), (0.0, h)], mat=mat,
                   segments=14)
    c.jitter(body, 0.0015, 3)
    parts = [body]
    if marks:
        for k in (-1, 0, 1):
            m = c.box((0.075 - 0.02 * abs(k), 0.006, 0.002), (0, k * 0.018, h - 0.0008), "grill_mark")
            parts.append(c.rotate(m, "Z", 35))
    c.model(name, parts)


def tomato_whole():
    r = 0.04
    body = c.lathe([(0.0, 0.0), (r * 0.55, 0.002), (r * 0.9, 0.012), (r, 0.03), (r * 0.93, 0.05), (r * 0.6, 0.066),
                    (0.0, 0.068)], mat="tomato", segments=14)
    parts = [body]
    for k in range(5):
        leaf = c.box((0.022, 0.006, 0.002), (0.011, 0, 0.067), "leaf")
        c.rotate(leaf, "Y", -12, (0, 0, 0.068))
        parts.append(c.rotate(leaf, "Z", 72 * k))
    parts.append(c.cylinder(0.003, 0.008, (0, 0, 0.066), "leaf", segments=6))
    c.model("tomato_whole", parts)


def tomato_slice(x, y, z, tilt, seed):
    r, t = 0.033, 0.008
    parts = [c.cylinder(r, t, (x, y, z), "tomato", segments=14),
             c.cylinder(r * 0.86, 0.001, (x, y, z + t), "tomato_flesh", segments=14)]
    rng = random.Random(seed)
    for k in range(4):
        a = math.pi / 2 * k + rng.uniform(-0.2, 0.2)
        p = c.box((0.01, 0.006, 0.001), (x + 0.015 * math.cos(a), y + 0.015 * math.sin(a), z + t + 0.0005), "tomato")
        parts.append(c.rotate(p, "Z", math.degrees(a), (x + 0.015 * math.cos(a), y + 0.015 * math.sin(a), 0)))
    parts.append(c.cylinder(0.005, 0.001, (x, y, z + t + 0.0005), "tomato", segments=6))
    for p in parts:
        c.rotate(p, "Y", tilt, (x, y, z))
    return parts


def tomato_slices():
    # Two slices, the top one slid over the first as the knife laid them.
    parts = tomato_slice(-0.002, 0, 0.0, 0, 1) + tomato_slice(0.006, 0.003, 0.009, 6, 2)
    c.model("tomato_slices", parts)


def onion_whole():
    r = 0.04
    body = c.lathe([(0.0, 0.0), (r * 0.45, 0.003), (r * 0.85, 0.014), (r, 0.032), (r * 0.85, 0.052), (r * 0.45, 0.066),
                    (r * 0.12, 0.075), (0.0, 0.08)], mat="onion", segments=14)
    # The root's tuft underneath.
    parts = [body]
    parts.append(c.cylinder(0.008, 0.003, (0, 0, 0.0), "potato_eye", segments=8))
    c.model("onion_whole", parts)


def onion_rings():
    parts = []
    for k, (r, x, y) in enumerate([(0.033, 0, 0), (0.025, 0.006, -0.004), (0.018, -0.005, 0.006)]):
        minor = 0.0035
        ring = c.torus(r, minor, (x, y, minor + k * 0.006), "onion_flesh", segments=18, sides=5)
        parts.append(c.rotate(ring, "X", 4 * (k - 1), (x, y, 0)))
    c.model("onion_rings", parts)


def cheese_slice():
    # A square slice, its corners slumped a little.
    bm = bmesh.new()
    bmesh.ops.create_grid(bm, x_segments=5, y_segments=5, size=0.045)
    bmesh.ops.solidify(bm, geom=bm.faces[:], thickness=0.004)
    for v in bm.verts:
        d = max(abs(v.co.x), abs(v.co.y)) / 0.045
        v.co.z += 0.006 - 0.006 * max(0.0, d - 0.3) ** 2
    o = c._object("cheese_slice", bm, "cheese", smooth=False)
    lo = min(v.co.z for v in o.data.vertices)
    c.move(o, (0, 0, -lo))
    c.model("cheese_slice", [o])


def potato_shape(name, mat, smooth, eyes):
    # 8 cm across, 10 cm long (along y), 6 cm high.
    body = c.sphere(0.05, (0, 0, 0.03), mat, segments=12 if smooth else 9, rings=8 if smooth else 6,
                    scale=(0.8, 1.0, 0.6), smooth=smooth)
    c.jitter(body, 0.003, 5 if smooth else 6)
    lo = min(v.co.z for v in body.data.vertices)
    c.move(body, (0, 0, -lo))
    parts = [body]
    if eyes:
        for (x, y, z) in [(0.036, 0.01, 0.03), (-0.02, 0.035, 0.045), (0.012, -0.04, 0.035), (-0.03, -0.015, 0.05)]:
            parts.append(c.sphere(0.004, (x, y, z), "potato_eye", segments=6, rings=4))
    c.model(name, parts)


def sticks(count, size, mat, layers, seed, length=(0.055, 0.08), side=0.01):
    """A pile of fries in a footprint of size (x, y), `layers` deep."""
    rng = random.Random(seed)
    parts = []
    per = count // layers
    for layer in range(layers):
        for k in range(per):
            length_k = rng.uniform(*length)
            x = rng.uniform(-size[0] / 2 + 0.03, size[0] / 2 - 0.03)
            y = -size[1] / 2 + side + (size[1] - 2 * side) * (k + 0.5) / per
            z = layer * side * 0.9
            s = c.box((length_k, side, side), (x, y, z), mat)
            c.rotate(s, "Z", rng.uniform(-35, 35) + (90 if layer % 2 else 0), (x, y, 0))
            c.rotate(s, "Y", rng.uniform(-6, 6) * layer, (x, y, z))
            parts.append(s)
    return parts


def fries_cut():
    c.model("fries_cut", sticks(12, (0.1, 0.08), "fries_raw", 2, 11, length=(0.05, 0.07)))


def fries_portion():
    parts = sticks(24, (0.1, 0.08), "fries", 4, 12, length=(0.05, 0.075))
    lo = min(min((p.matrix_world @ v.co).z for v in p.data.vertices) for p in parts)
    for p in parts:
        c.move(p, (0, 0, -lo))
    c.model("fries_portion", parts)


def burger():
    r = 0.06
    parts = [heel(r, 0.024, 0.0, "bun_warm", segments=12),
             c.lathe([(0.0, 0.024), (0.055, 0.024), (0.058, 0.03), (0.057, 0.038), (0.0, 0.04)], mat="patty_cooked",
                     segments=12)]
    cheese = c.box((0.09, 0.09, 0.004), (0, 0, 0.04), "cheese")
    parts.append(c.rotate(cheese, "Z", 20))
    parts.append(c.cylinder(0.052, 0.007, (0, 0, 0.044), "tomato", segments=12))
    parts.append(c.cylinder(0.046, 0.001, (0, 0, 0.051), "tomato_flesh", segments=12))
    for k, (rr, x, y) in enumerate([(0.04, 0.005, 0), (0.03, -0.01, 0.008)]):
        parts.append(c.torus(rr, 0.0032, (x, y, 0.054 + 0.001 * k), "onion_flesh", segments=10, sides=3))
    parts.append(dome(r, 0.032, 0.058, "bun_warm", segments=12))
    parts += sesame(r, lambda d: 0.058 + 0.032 * math.sqrt(max(0.0, 1 - (d / r) ** 2)), 6, 3)
    c.model("burger", parts)


MODELS = {
    "bun_whole": bun_whole,
    "bun_halves": lambda: halves("bun_halves", "bun", "crumb"),
    "bun_warm": lambda: halves("bun_warm", "bun_warm", "crumb_toasted"),
    "patty_raw": lambda: patty("patty_raw", "patty_raw", False),
    "patty_cooked": lambda: patty("patty_cooked", "patty_cooked", True),
    "tomato_whole": tomato_whole,
    "tomato_slices": tomato_slices,
    "onion_whole": onion_whole,
    "onion_rings": onion_rings,
    "cheese_slice": cheese_slice,
    "potato_whole": lambda: potato_shape("potato_whole", "potato", True, True),
    "potato_peeled": lambda: potato_shape("potato_peeled", "potato_peeled", False, False),
    "fries_cut": fries_cut,
    "fries_portion": fries_portion,
    "burger": burger,
}

if __name__ == "__main__":
    c.build(MODELS)
