"""The small builders of scene JSON that every content module uses."""


def obj(name, position=None, components=None, children=None, digits=3, **extra):
    o = {"name": name}
    o.update(extra)
    if position is not None:
        o["position"] = [round(v, digits) for v in position]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def renderer(shape, size, materials, center=None):
    r = {"type": "MeshRenderer", "shape": shape, "size": [round(v, 3) for v in size], "materials": materials}
    if center:
        r["center"] = [round(v, 3) for v in center]
    return r


def box_collider(size, center=None, trigger=False):
    c = {"type": "BoxCollider", "size": [round(v, 3) for v in size]}
    if center:
        c["center"] = [round(v, 3) for v in center]
    if trigger:
        c["isTrigger"] = True
    return c


def model_renderer(name, node=None, center=None, size=None, materials=None):
    """A renderer that draws resources/models/<name>.glb (or one node of it) at its authored size
    times `size`, moved by `center`. `materials` lists slots by the file's material index; a slot
    left None keeps the file's colour."""
    r = {"type": "MeshRenderer", "shape": "model", "model": name}
    if node:
        r["node"] = node
    r["size"] = [round(v, 4) for v in (size or [1, 1, 1])]
    if center:
        r["center"] = [round(v, 4) for v in center]
    if materials:
        r["materials"] = materials
    return r


# A turn of half a circle about the up axis, as a model's size: the loader mirrors the file's X
# into the scene's frame, so a model whose parts lie to the file's +x (the door's leaf, the knife's
# blade) is drawn turned round to put them on the object's +x.
TURNED = [-1, 1, -1]


def model_nodes(name):
    """The origins of a model's nodes in the scene's frame (X mirrored as the loader does), read
    from the committed file: {node name: [x, y, z]}. Only a node's own translation is read; the
    moving parts of a model sit straight under its root."""
    import json
    import struct
    from pathlib import Path
    data = (Path(__file__).resolve().parent.parent / "resources" / "models" / f"{name}.glb").read_bytes()
    length = struct.unpack("<I", data[12:16])[0]
    gltf = json.loads(data[20:20 + length])
    out = {}
    for node in gltf["nodes"]:
        x, y, z = node.get("translation", [0, 0, 0])
        out[node["name"]] = [round(-x, 4) + 0.0, round(y, 4), round(z, 4)]
    return out
