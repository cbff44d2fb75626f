"""Renders a contact sheet of exported models: each .glb is imported back (so the sheet shows what
the export holds), scaled to fit its cell, labelled with its name and seen from a three-quarter view.

  blender -b --factory-startup -P tools/models/preview.py -- /tmp/sheet.png resources/models/a.glb ...

With `--real-size` the models keep their sizes (to compare them with each other).
"""

import math
import sys

import bpy
import numpy
from mathutils import Vector

# Blender 3.4's glTF importer still says numpy.bool, which newer numpy builds have dropped.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

argv = sys.argv[sys.argv.index("--") + 1:]
real = "--real-size" in argv
argv = [a for a in argv if a != "--real-size"]
out, files = argv[0], argv[1:]

bpy.ops.wm.read_factory_settings(use_empty=True)
scene = bpy.context.scene
cols = max(1, math.ceil(math.sqrt(len(files))))
cell = 1.6


def bounds(objs):
    lo, hi = Vector((1e9,) * 3), Vector((-1e9,) * 3)
    for o in objs:
        if o.type != "MESH":
            continue
        for corner in o.bound_box:
            w = o.matrix_world @ Vector(corner)
            lo = Vector(map(min, lo, w))
            hi = Vector(map(max, hi, w))
    return lo, hi


biggest = 1.0
for i, f in enumerate(files):
    before = set(bpy.data.objects)
    bpy.ops.import_scene.gltf(filepath=f)
    new = [o for o in bpy.data.objects if o not in before]
    holder = bpy.data.objects.new("holder", None)
    scene.collection.objects.link(holder)
    for o in new:
        if o.parent is None:
            o.parent = holder
    bpy.context.view_layer.update()
    lo, hi = bounds(new)
    size = max(hi - lo)
    biggest = max(biggest, size)
    s = 1.0 if real else 1.0 / max(size, 1e-6)
    col, row = i % cols, i // cols
    holder.scale = (s, s, s)
    centre = (lo + hi) / 2
    holder.location = Vector((col * cell, -row * cell, 0)) - Vector((centre.x, centre.y, 0)) * s
    bpy.ops.object.text_add(location=(col * cell - 0.6, -row * cell - 0.75, 0))
    label = bpy.context.object
    label.data.body = f.rsplit("/", 1)[-1].replace(".glb", "")
    label.data.size = 0.12
    label.rotation_euler = (math.radians(50), 0, math.radians(40))
    label.data.materials.append(bpy.data.materials.get("label_ink") or bpy.data.materials.new("label_ink"))
    label.data.materials[0].diffuse_color = (0.05, 0.05, 0.08, 1)

rows = math.ceil(len(files) / cols)
mid = Vector(((cols - 1) * cell / 2, -(rows - 1) * cell / 2, 0.3))
cam_data = bpy.data.cameras.new("cam")
cam_data.type = "ORTHO"
cam_data.ortho_scale = max(cols, rows) * cell * 1.15 * (max(1.0, biggest / cell) if real else 1.0)
cam = bpy.data.objects.new("cam", cam_data)
scene.collection.objects.link(cam)
direction = Vector((1.0, -1.2, 0.9)).normalized()
cam.location = mid + direction * 30
cam.rotation_euler = (-direction).to_track_quat("-Z", "Y").to_euler()
scene.camera = cam

scene.world = bpy.data.worlds.new("backdrop")
scene.world.color = (0.55, 0.57, 0.6)
scene.render.engine = "BLENDER_WORKBENCH"
shading = scene.display.shading
shading.light = "STUDIO"
shading.color_type = "MATERIAL"
shading.show_shadows = True
shading.show_cavity = False
shading.show_object_outline = True
scene.display.render_aa = "8"
scene.render.resolution_x = scene.render.resolution_y = 1200
scene.render.filepath = out
bpy.ops.render.render(write_still=True)
