#!/usr/bin/env python3
"""Holds the exported models to the conventions, reading the .glb files themselves (no Blender):
every catalogued model is there and nothing else; materials are palette roles with the palette's
colour; triangles within budget; the origin at the bottom centre (on the hinge, or for a wall piece
at the bottom centre of its back, the back on the plane z = 0); the size
close to the box it replaces; the moving parts present as named nodes; the diner in service
within its budget.

  tools/models/check_models.py [models folder]     exit 1 and a line per fault when any
"""

import json
import math
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import catalogue  # noqa: E402
import palette  # noqa: E402

HERE = Path(__file__).resolve().parent
DEFAULT_DIR = HERE.parent.parent / "resources" / "models"
FLOOR_TOLERANCE = 0.005  # m: how far the lowest point may sit off the origin's height
COLOUR_TOLERANCE = 1e-3


def read_glb(path):
    data = Path(path).read_bytes()
    magic, _version, _length = struct.unpack_from("<4sII", data, 0)
    if magic != b"glTF":
        raise ValueError(f"{path}: not a binary glTF file")
    size, kind = struct.unpack_from("<I4s", data, 12)
    if kind != b"JSON":
        raise ValueError(f"{path}: the first chunk is not JSON")
    return json.loads(data[20:20 + size])


def _mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


def _local(node):
    if "matrix" in node:
        m = node["matrix"]
        return [[m[c * 4 + r] for c in range(4)] for r in range(4)]
    x, y, z, w = node.get("rotation", [0, 0, 0, 1])
    sx, sy, sz = node.get("scale", [1, 1, 1])
    tx, ty, tz = node.get("translation", [0, 0, 0])
    r = [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
         [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
         [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]
    return [[r[0][0] * sx, r[0][1] * sy, r[0][2] * sz, tx], [r[1][0] * sx, r[1][1] * sy, r[1][2] * sz, ty],
            [r[2][0] * sx, r[2][1] * sy, r[2][2] * sz, tz], [0, 0, 0, 1]]


def summary(gltf):
    """Node names, material names and colours, triangles and world bounds of a parsed glTF."""
    nodes = gltf.get("nodes", [])
    meshes = gltf.get("meshes", [])
    accessors = gltf.get("accessors", [])
    lo, hi = [math.inf] * 3, [-math.inf] * 3
    triangles = 0

    def visit(index, parent):
        nonlocal triangles
        node = nodes[index]
        world = _mat_mul(parent, _local(node))
        if "mesh" in node:
            for prim in meshes[node["mesh"]]["primitives"]:
                if prim.get("mode", 4) != 4:
                    continue
                count = accessors[prim["indices"]]["count"] if "indices" in prim else \
                    accessors[prim["attributes"]["POSITION"]]["count"]
                triangles += count // 3
                pos = accessors[prim["attributes"]["POSITION"]]
                for corner in range(8):
                    p = [pos["max"][a] if corner >> a & 1 else pos["min"][a] for a in range(3)]
                    w = [sum(world[r][k] * p[k] for k in range(3)) + world[r][3] for r in range(3)]
                    for a in range(3):
                        lo[a], hi[a] = min(lo[a], w[a]), max(hi[a], w[a])
        for child in node.get("children", []):
            visit(child, world)

    identity = [[1 if i == j else 0 for j in range(4)] for i in range(4)]
    scene = gltf.get("scenes", [{}])[gltf.get("scene", 0)]
    for root in scene.get("nodes", []):
        visit(root, identity)
    materials = {m.get("name", ""): m.get("pbrMetallicRoughness", {}).get("baseColorFactor", [1, 1, 1, 1])
                 for m in gltf.get("materials", [])}
    return {"nodes": [n.get("name", "") for n in nodes], "materials": materials, "triangles": triangles,
            "min": lo, "max": hi}


def faults(name, s, entry):
    """What is wrong with model `name` (its summary `s`) against its catalogue entry."""
    _script, _replaces, box, budget, moving, origin, _note = entry
    out = []
    if s["triangles"] == 0:
        return [f"{name}: no triangles"]
    for mat, colour in s["materials"].items():
        if mat not in palette.PALETTE:
            out.append(f"{name}: material '{mat}' is not a palette role")
        elif any(abs(a - b) > COLOUR_TOLERANCE for a, b in zip(colour, palette.linear_rgba(mat))):
            out.append(f"{name}: material '{mat}' is not the palette's colour")
    if s["triangles"] > budget:
        out.append(f"{name}: {s['triangles']} triangles, over its budget of {budget}")
    size = [s["max"][a] - s["min"][a] for a in range(3)]
    if abs(s["min"][1]) > FLOOR_TOLERANCE:
        out.append(f"{name}: its lowest point is {s['min'][1]:+.3f} m off the origin")
    if origin == "bottom":
        for a, axis in ((0, "x"), (2, "z")):
            centre = (s["min"][a] + s["max"][a]) / 2
            if abs(centre) > max(0.02, 0.1 * size[a]):
                out.append(f"{name}: off centre by {centre:+.3f} m along {axis}")
    elif origin == "hinge" and s["min"][0] < -FLOOR_TOLERANCE:
        out.append(f"{name}: reaches {s['min'][0]:+.3f} m behind its hinge")
    elif origin == "back":
        centre = (s["min"][0] + s["max"][0]) / 2
        if abs(centre) > max(0.02, 0.1 * size[0]):
            out.append(f"{name}: off centre by {centre:+.3f} m along x")
        if abs(s["min"][2]) > FLOOR_TOLERANCE:
            out.append(f"{name}: its back is {s['min'][2]:+.3f} m off the wall plane")
    for a, axis in enumerate("xyz"):
        if size[a] > box[a] * 1.3 + 0.03 or size[a] < box[a] * 0.6 - 0.01:
            out.append(f"{name}: {size[a]:.3f} m along {axis}, its box is {box[a]} m")
    for node in moving:
        if node not in s["nodes"]:
            out.append(f"{name}: no node '{node}'")
    return out


def check(folder):
    folder = Path(folder)
    problems, counts = [], {}
    present = {p.stem for p in folder.glob("*.glb")}
    for stray in sorted(present - set(catalogue.MODELS)):
        problems.append(f"{stray}: not in the catalogue")
    for name, entry in catalogue.MODELS.items():
        if name not in present:
            problems.append(f"{name}: no {name}.glb")
            continue
        s = summary(read_glb(folder / f"{name}.glb"))
        counts[name] = s["triangles"]
        problems += faults(name, s, entry)
    service = sum(counts.get(n, 0) * k for n, k in catalogue.SERVICE.items())
    if service > catalogue.SERVICE_BUDGET:
        problems.append(f"the diner in service: {service} triangles, over {catalogue.SERVICE_BUDGET}")
    return problems, counts, service


def main(argv):
    folder = argv[1] if len(argv) > 1 else DEFAULT_DIR
    problems, counts, service = check(folder)
    for p in problems:
        print(p)
    print(f"{len(counts)} models, the diner in service {service} triangles")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
