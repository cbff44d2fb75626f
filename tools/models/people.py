"""The customers: three looks, each a root holding the parts the game moves, every part pivoted at
its joint: `torso` at the hips, `head` at the neck, `arm_l` / `arm_r` at the shoulders and `leg_l` /
`leg_r` at the hips. Left is the customer's own left (+x, as they face -y). Heights follow the
customers' scale today (1.7 m at scale 1).
Run: blender -b --factory-startup -P tools/models/people.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402
from mathutils import Matrix  # noqa: E402

# (model, scale, shirt, trousers, hair, skin, hair style)
LOOKS = [
    ("customer_a", 1.0, "shirt_red", "trousers_navy", "hair_brown", "skin_light", "short"),
    ("customer_b", 0.95, "shirt_green", "trousers_brown", "hair_black", "skin_dark", "bun"),
    ("customer_c", 1.05, "shirt_yellow", "trousers_denim", "hair_blond", "skin_tan", "quiff"),
]


def leg(side, s, trousers):
    hip = (side * 0.09 * s, 0, 0.82 * s)
    parts = [c.cylinder(0.075 * s, 0.74 * s, (hip[0], 0, 0.08 * s), trousers, segments=8, radius_top=0.085 * s),
             c.box((0.1 * s, 0.2 * s, 0.08 * s), (hip[0], -0.03 * s, 0), "shoe"),
             c.cylinder(0.05 * s, 0.02 * s, (hip[0], -0.13 * s, 0), "shoe", segments=8)]
    return c.join(parts, "leg_l" if side > 0 else "leg_r", origin=hip)


def arm(side, s, shirt, skin):
    shoulder = (side * 0.23 * s, 0, 1.38 * s)
    x = shoulder[0] + side * 0.03 * s
    parts = [c.sphere(0.058 * s, (shoulder[0] - side * 0.01 * s, 0, shoulder[2] - 0.01 * s), shirt, segments=10, rings=6),
             c.cylinder(0.06 * s, 0.26 * s, (x, 0, 1.12 * s), shirt, segments=8, radius_top=0.065 * s),
             c.cylinder(0.042 * s, 0.28 * s, (x, 0, 0.86 * s), skin, segments=8, radius_top=0.048 * s),
             c.sphere(0.052 * s, (x, -0.005 * s, 0.83 * s), skin, segments=8, rings=6, scale=(0.8, 1.0, 1.2))]
    for p in parts[1:]:
        c.rotate(p, "Y", side * 6, shoulder)
    return c.join(parts, "arm_l" if side > 0 else "arm_r", origin=shoulder)


def torso(s, shirt, trousers):
    hips = (0, 0, 0.82 * s)
    body = c.lathe([(0.0, 0.8 * s), (0.17 * s, 0.8 * s), (0.17 * s, 0.95 * s), (0.2 * s, 1.25 * s), (0.22 * s, 1.38 * s),
                    (0.12 * s, 1.44 * s), (0.0, 1.45 * s)], mat=shirt, segments=10, scale=(1.0, 0.62, 1.0))
    # A belt round the waist, its buckle, the collar and a row of buttons down the front.
    belt = c.cylinder(0.172 * s, 0.05 * s, (0, 0, 0.8 * s), trousers, segments=10)
    belt.data.transform(Matrix.Diagonal((1.0, 0.64, 1.0, 1.0)))
    parts = [body, belt, c.box((0.05 * s, 0.02 * s, 0.035 * s), (0, -0.105 * s, 0.807 * s), "brass"),
             c.cylinder(0.07 * s, 0.03 * s, (0, 0, 1.42 * s), shirt, segments=10, radius_top=0.075 * s)]
    for k in range(3):
        parts.append(c.sphere(0.009 * s, (0, -0.128 * s, (1.02 + 0.12 * k) * s), "sesame", segments=6, rings=4))
    return c.join(parts, "torso", origin=hips)


def head(s, skin, hair, style):
    neck = (0, 0, 1.43 * s)
    cz = 1.58 * s
    r = 0.12 * s
    parts = [c.cylinder(0.05 * s, 0.06 * s, (0, 0, neck[2]), skin, segments=8),
             c.sphere(r, (0, 0, cz), skin, segments=12, rings=8, scale=(0.92, 1.0, 1.12)),
             c.sphere(0.022 * s, (0, -r * 0.98, cz - 0.01 * s), skin, segments=6, rings=4),
             c.sphere(0.025 * s, (0.11 * s, 0, cz), skin, segments=6, rings=4, scale=(0.5, 1, 1)),
             c.sphere(0.025 * s, (-0.11 * s, 0, cz), skin, segments=6, rings=4, scale=(0.5, 1, 1))]
    # The face: two dark eyes, brows, and a small smile.
    for side in (-1, 1):
        parts.append(c.sphere(0.014 * s, (side * 0.042 * s, -0.106 * s, cz + 0.02 * s), "face", segments=6, rings=4,
                              scale=(1, 0.6, 1.2)))
        brow = c.box((0.035 * s, 0.01 * s, 0.008 * s), (side * 0.044 * s, -0.104 * s, cz + 0.05 * s), hair)
        parts.append(c.rotate(brow, "Y", side * -8, (side * 0.044 * s, 0, cz + 0.05 * s)))
    parts.append(c.box((0.045 * s, 0.012 * s, 0.01 * s), (0, -0.112 * s, cz - 0.05 * s), "face"))
    for side in (-1, 1):
        corner = c.box((0.014 * s, 0.012 * s, 0.008 * s), (side * 0.026 * s, -0.108 * s, cz - 0.046 * s), "face")
        parts.append(c.rotate(corner, "Y", side * -35, (side * 0.022 * s, 0, cz - 0.046 * s)))
    # Hair: a cap over the top and back, and the look's own style on it.
    parts.append(c.sphere(r * 1.07, (0, 0.022 * s, cz + 0.03 * s), hair, segments=12, rings=8, scale=(0.92, 1.0, 1.0)))
    if style == "bun":
        parts.append(c.sphere(0.055 * s, (0, 0.1 * s, cz + 0.09 * s), hair, segments=10, rings=6))
    elif style == "quiff":
        quiff = c.box((0.16 * s, 0.1 * s, 0.05 * s), (0, -0.05 * s, cz + 0.1 * s), hair)
        parts.append(c.rotate(quiff, "X", -15, (0, -0.05 * s, cz + 0.1 * s)))
    else:
        parts.append(c.box((0.18 * s, 0.04 * s, 0.03 * s), (0, -0.085 * s, cz + 0.08 * s), hair))
    return c.join(parts, "head", origin=neck)


def customer(name, s, shirt, trousers, hair, skin, style):
    parts = [torso(s, shirt, trousers), head(s, skin, hair, style), arm(1, s, shirt, skin), arm(-1, s, shirt, skin),
             leg(1, s, trousers), leg(-1, s, trousers)]
    c.model(name, [], moving=parts)


MODELS = {look[0]: (lambda look=look: customer(*look)) for look in LOOKS}

if __name__ == "__main__":
    c.build(MODELS)
