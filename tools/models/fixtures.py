"""Writes the small model files the loader and renderer tests read, into tests/fixtures/models/.

    blender -b --factory-startup -P tools/models/fixtures.py

(Blender's glTF exporter needs numpy: Debian's python3-numpy.)

good.glb       a red body 1 m on a side standing on the origin, with a blue lid (its child) on top,
               shifted 0.25 m along Blender's +X: two nodes, two materials.
no_meshes.glb  one empty node and nothing else.
truncated.glb  good.glb cut in half.

Blender is Z up with the front facing -Y; the exporter turns that into glTF's Y up with the front
facing +Z. The outputs are committed; run this again only when a fixture has to change.
"""

import os

import bpy

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "tests", "fixtures", "models"))


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def material(name, rgba, emission=None):
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = rgba
    bsdf.inputs["Metallic"].default_value = 0.0
    bsdf.inputs["Roughness"].default_value = 0.5
    if emission:
        bsdf.inputs["Emission"].default_value = (*emission, 1.0)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    return m


def box(name, lo, hi, mat, location=(0.0, 0.0, 0.0), parent=None):
    """A box mesh object from corner lo to corner hi (in its own space), placed at location."""
    (x0, y0, z0), (x1, y1, z1) = lo, hi
    verts = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0),
             (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]
    faces = [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata(verts, [], faces)
    mesh.update()
    mesh.materials.append(mat)
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)
    obj.location = location
    if parent is not None:
        obj.parent = parent
    return obj


def export(name):
    path = os.path.join(OUT, name)
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_apply=True, export_yup=True)
    return path


def main():
    os.makedirs(OUT, exist_ok=True)

    reset()
    red = material("Red", (1.0, 0.0, 0.0, 1.0))
    blue = material("Blue", (0.0, 0.0, 1.0, 1.0), emission=(0.0, 0.0, 0.5))
    body = box("Body", (-0.5, -0.5, 0.0), (0.5, 0.5, 1.0), red)
    box("Lid", (-0.25, -0.25, 0.0), (0.25, 0.25, 0.5), blue, location=(0.25, 0.0, 1.0), parent=body)
    good = export("good.glb")

    reset()
    empty = bpy.data.objects.new("Marker", None)
    bpy.context.scene.collection.objects.link(empty)
    export("no_meshes.glb")

    with open(good, "rb") as f:
        data = f.read()
    with open(os.path.join(OUT, "truncated.glb"), "wb") as f:
        f.write(data[: len(data) // 2])


main()
