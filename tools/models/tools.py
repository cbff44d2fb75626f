"""The tools in the player's hands: the water spray gun, the trash bag, the wall roller, the floor
hammer and the ceiling roller on its rod. Each is sized as the tool it replaces, stands on its
bottom centre and points its business end forward (-y) or up.
Run: blender -b --factory-startup -P tools/models/tools.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402
import trash  # noqa: E402


def tool_water_shower():
    # A pistol-grip spray gun 7 x 22 cm, 14 cm high: the tank under the body, the barrel forward.
    parts = [c.box((0.06, 0.12, 0.05), (0, 0.01, 0.085), "tool_blue"),
             c.cylinder(0.035, 0.06, (0, 0.03, 0.025), "tool_blue", segments=12),
             c.cylinder(0.03, 0.025, (0, 0.03, 0.0), "tool_grey", segments=12),
             c.box((0.04, 0.035, 0.075), (0, 0.085, 0.02), "tool_blue"),
             c.box((0.012, 0.014, 0.035), (0, 0.05, 0.05), "tool_yellow"),
             c.cylinder(0.012, 0.09, (0, -0.05, 0.11), "tool_grey", segments=8, axis="Y", origin="top"),
             c.cylinder(0.016, 0.02, (0, -0.14, 0.11), "tool_yellow", segments=8, axis="Y", origin="top",
                        radius_top=0.01)]
    c.rotate(parts[3], "X", -15, (0, 0.085, 0.085))
    c.model("tool_water_shower", parts)


def roller(name, handle_h, mat_handle):
    """A paint roller: a handle up to a bent frame and a 22 cm roller across it, 3 cm forward."""
    parts = [c.cylinder(0.015, handle_h * 0.5, (0, 0, 0), mat_handle, segments=8),
             c.cylinder(0.009, handle_h * 0.5, (0, 0, handle_h * 0.5), "tool_grey", segments=6),
             c.box((0.12, 0.008, 0.008), (0.06, 0, handle_h), "tool_grey"),
             c.box((0.008, 0.008, 0.05), (0.12, 0, handle_h), "tool_grey"),
             c.box((0.008, 0.04, 0.008), (0.12, -0.02, handle_h + 0.04), "tool_grey"),
             c.cylinder(0.03, 0.22, (0, -0.03, handle_h + 0.04), "tool_yellow", segments=12, axis="X",
                        origin="center"),
             c.cylinder(0.032, 0.008, (-0.114, -0.03, handle_h + 0.04), "tool_grey", segments=12, axis="X",
                        origin="center")]
    c.model(name, parts)


def tool_floor_hammer():
    parts = [c.box((0.03, 0.03, 0.28), (0, 0, 0), "wood"),
             c.box((0.16, 0.06, 0.06), (0, 0, 0.25), "tool_grey"),
             c.box((0.035, 0.035, 0.05), (0, 0, 0.0), "rubber"),
             c.box((0.02, 0.065, 0.065), (0.08, 0, 0.2475), "metal")]
    claw = c.box((0.06, 0.05, 0.02), (-0.1, 0, 0.27), "tool_grey")
    parts.append(c.rotate(claw, "Y", -25, (-0.08, 0, 0.28)))
    c.model("tool_floor_hammer", parts)


MODELS = {
    "tool_water_shower": tool_water_shower,
    "tool_trash_bag": lambda: trash.bag("tool_trash_bag", 0.13, 0.3, 51),
    "tool_wall_roller": lambda: roller("tool_wall_roller", 0.3, "rubber"),
    "tool_floor_hammer": tool_floor_hammer,
    "tool_ceiling_roller": lambda: roller("tool_ceiling_roller", 0.7, "tool_grey"),
}

if __name__ == "__main__":
    c.build(MODELS)
