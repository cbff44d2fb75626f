"""What every model script shares: a clean scene, palette materials, primitives placed by a chosen
origin, joining, origins, parenting and the glTF export.

Runs inside Blender (bpy). Blender is Z up and a model's front faces -Y (glTF's +Z once exported Y
up, the way the game's objects face). Primitives are built straight in world coordinates as meshes
with an identity transform; join() and set_origin() then give a part its pivot.
"""

import math
import os
import random
import sys
from pathlib import Path

import bmesh
import bpy
from mathutils import Matrix, Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import palette  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent.parent
OUT = Path(os.environ.get("MODELS_OUT", ROOT / "resources" / "models"))
SMOOTH_ANGLE = math.radians(40)


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def material(name):
    m = bpy.data.materials.get(name)
    if m:
        return m
    entry = palette.PALETTE[name]  # an unknown role is an error, not a new colour
    rgba = palette.linear_rgba(name)
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = rgba
    bsdf.inputs["Roughness"].default_value = entry.get("rough", 0.5)
    bsdf.inputs["Metallic"].default_value = entry.get("metal", 0.0)
    m.diffuse_color = rgba  # what the Workbench previews show
    if rgba[3] < 1.0:
        bsdf.inputs["Alpha"].default_value = rgba[3]
        m.blend_method = "BLEND"
    return m


def _object(name, bm, mat, smooth):
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    mesh.materials.append(material(mat))
    for p in mesh.polygons:
        p.use_smooth = smooth
    mesh.use_auto_smooth = smooth
    mesh.auto_smooth_angle = SMOOTH_ANGLE
    o = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(o)
    return o


def _place(bm, size_z, loc, origin):
    """Moves a shape built centred on the world origin so that its `origin` point lands on `loc`."""
    lift = size_z / 2 if origin == "bottom" else (-size_z / 2 if origin == "top" else 0.0)
    bmesh.ops.translate(bm, verts=bm.verts, vec=Vector(loc) + Vector((0, 0, lift)))


def box(size, loc=(0, 0, 0), mat="wood", origin="bottom", name="box"):
    """An axis-aligned box of `size` (x, y, z); `loc` is its bottom centre (or centre / top centre)."""
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    bmesh.ops.scale(bm, verts=bm.verts, vec=Vector(size))
    _place(bm, size[2], loc, origin)
    return _object(name, bm, mat, smooth=False)


def cylinder(radius, height, loc=(0, 0, 0), mat="metal", segments=12, radius_top=None, origin="bottom",
             axis="Z", name="cylinder", smooth=True):
    """A cylinder (a cone or frustum with radius_top) along `axis`; `loc` is its bottom centre."""
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, cap_tris=False, segments=segments, radius1=radius,
                          radius2=radius if radius_top is None else radius_top, depth=height)
    _turn(bm, axis)
    lift = {"bottom": height / 2, "top": -height / 2}.get(origin, 0.0)
    offset = {"X": Vector((lift, 0, 0)), "Y": Vector((0, lift, 0)), "Z": Vector((0, 0, lift))}[axis]
    bmesh.ops.translate(bm, verts=bm.verts, vec=Vector(loc) + offset)
    return _object(name, bm, mat, smooth)


def sphere(radius, loc=(0, 0, 0), mat="tomato", segments=12, rings=8, scale=(1, 1, 1), origin="center",
           name="sphere", smooth=True):
    """A UV sphere squashed by `scale`; `loc` is its centre (or bottom point)."""
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=segments, v_segments=rings, radius=radius)
    bmesh.ops.scale(bm, verts=bm.verts, vec=Vector(scale))
    _place(bm, 2 * radius * scale[2], loc, origin)
    return _object(name, bm, mat, smooth)


def ico(radius, loc=(0, 0, 0), mat="paper", subdivisions=1, scale=(1, 1, 1), name="ico", smooth=False):
    bm = bmesh.new()
    bmesh.ops.create_icosphere(bm, subdivisions=subdivisions, radius=radius)
    bmesh.ops.scale(bm, verts=bm.verts, vec=Vector(scale))
    bmesh.ops.translate(bm, verts=bm.verts, vec=Vector(loc))
    return _object(name, bm, mat, smooth)


def lathe(profile, loc=(0, 0, 0), mat="ceramic", segments=16, closed=False, name="lathe", smooth=True,
          scale=(1, 1, 1)):
    """Turns a profile of (radius, z) points about the Z axis. A point of radius 0 is a pole; a
    profile that starts or ends off the axis is left open there (a rim). `closed` joins the last
    point to the first (a ring)."""
    bm = bmesh.new()
    rings = []
    for (r, z) in profile:
        if r <= 1e-9:
            rings.append([bm.verts.new((0, 0, z))])
        else:
            rings.append([bm.verts.new((r * math.cos(2 * math.pi * i / segments),
                                        r * math.sin(2 * math.pi * i / segments), z)) for i in range(segments)])
    pairs = list(zip(rings, rings[1:])) + ([(rings[-1], rings[0])] if closed else [])
    for a, b in pairs:
        for i in range(segments):
            j = (i + 1) % segments
            if len(a) == 1 and len(b) == 1:
                continue
            if len(a) == 1:
                bm.faces.new((a[0], b[j], b[i]))
            elif len(b) == 1:
                bm.faces.new((a[i], a[j], b[0]))
            else:
                bm.faces.new((a[i], a[j], b[j], b[i]))
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    bmesh.ops.scale(bm, verts=bm.verts, vec=Vector(scale))
    bmesh.ops.translate(bm, verts=bm.verts, vec=Vector(loc))
    return _object(name, bm, mat, smooth)


def torus(major, minor, loc=(0, 0, 0), mat="onion_flesh", segments=16, sides=6, name="torus"):
    profile = [(major + minor * math.cos(2 * math.pi * k / sides), minor * math.sin(2 * math.pi * k / sides))
               for k in range(sides)]
    return lathe(profile, loc, mat, segments, closed=True, name=name)


def prism(points, height, loc=(0, 0, 0), mat="wood", axis="Z", name="prism"):
    """An extruded polygon: `points` are (u, v) in the plane across `axis`, extruded `height` along it
    from `loc` (for X: u, v are y, z; for Y: x, z; for Z: x, y)."""
    bm = bmesh.new()
    def at(u, v, w):
        return {"X": (w, u, v), "Y": (u, w, v), "Z": (u, v, w)}[axis]
    low = [bm.verts.new(at(u, v, 0)) for (u, v) in points]
    high = [bm.verts.new(at(u, v, height)) for (u, v) in points]
    bm.faces.new(low)
    bm.faces.new(high)
    n = len(points)
    for i in range(n):
        j = (i + 1) % n
        bm.faces.new((low[i], low[j], high[j], high[i]))
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    bmesh.ops.translate(bm, verts=bm.verts, vec=Vector(loc))
    return _object(name, bm, mat, smooth=False)


def polyhedron(points, faces, mat="metal", name="polyhedron", smooth=False):
    """A mesh from its corner points and faces (lists of point indexes)."""
    bm = bmesh.new()
    verts = [bm.verts.new(p) for p in points]
    for f in faces:
        bm.faces.new([verts[i] for i in f])
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    return _object(name, bm, mat, smooth)


def _turn(bm, axis):
    if axis == "X":
        bmesh.ops.rotate(bm, verts=bm.verts, cent=(0, 0, 0), matrix=Matrix.Rotation(math.pi / 2, 3, "Y"))
    elif axis == "Y":
        bmesh.ops.rotate(bm, verts=bm.verts, cent=(0, 0, 0), matrix=Matrix.Rotation(math.pi / 2, 3, "X"))


# ------------------------------------------------------------------------------ editing parts

def rotate(obj, axis, degrees, pivot=(0, 0, 0)):
    """Turns a part's mesh about `pivot` (world), leaving its transform alone."""
    p = Vector(pivot) - obj.location
    obj.data.transform(Matrix.Translation(p) @ Matrix.Rotation(math.radians(degrees), 4, axis)
                       @ Matrix.Translation(-p))
    return obj


def move(obj, offset):
    obj.data.transform(Matrix.Translation(Vector(offset)))
    return obj


def jitter(obj, amount, seed):
    """Pushes every vertex a little, the same way on every run: crumpled paper, a knobbly potato."""
    rng = random.Random(seed)
    for v in obj.data.vertices:
        v.co += Vector((rng.uniform(-amount, amount), rng.uniform(-amount, amount), rng.uniform(-amount, amount)))
    return obj


def mirror_x(obj, name=None):
    """A copy of a part mirrored across the YZ plane."""
    c = obj.copy()
    c.data = obj.data.copy()
    c.name = name or obj.name + "_mirror"
    bpy.context.scene.collection.objects.link(c)
    c.data.transform(Matrix.Scale(-1, 4, (1, 0, 0)))
    c.data.flip_normals()
    return c


def copy(obj, offset=(0, 0, 0), name=None):
    c = obj.copy()
    c.data = obj.data.copy()
    c.name = name or obj.name
    bpy.context.scene.collection.objects.link(c)
    move(c, offset)
    return c


def join(objs, name, origin=(0, 0, 0)):
    """One object of `objs` (all in world coordinates, identity transforms), named `name`, with its
    origin at the world point `origin`."""
    objs = [o for o in objs if o is not None]
    bpy.ops.object.select_all(action="DESELECT")
    for o in objs:
        o.select_set(True)
    bpy.context.view_layer.objects.active = objs[0]
    if len(objs) > 1:
        bpy.ops.object.join()
    o = bpy.context.view_layer.objects.active
    o.name = name
    o.data.name = name
    set_origin(o, origin)
    return o


def letters(text, size, loc, mat, facing=-1, extrude=0.0):
    """Letters standing in the xz plane at `loc`, read from -y (facing -1) or +y (facing +1):
    raised by `extrude` each way, or cut flat (no depth, so few triangles) with 0."""
    bpy.ops.object.text_add(location=(0, 0, 0))
    t = bpy.context.object
    t.data.body = text
    t.data.size = size
    t.data.extrude = extrude
    t.data.resolution_u = 2
    t.data.align_x = "CENTER"
    t.data.align_y = "CENTER"
    bpy.ops.object.convert(target="MESH")
    t = bpy.context.object
    t.data.materials.clear()
    t.data.materials.append(material(mat))
    t.rotation_euler = (math.pi / 2, 0, 0 if facing < 0 else math.pi)
    t.location = loc
    set_origin(t, (0, 0, 0))
    return t


def set_origin(obj, point):
    """Puts the object's origin on the world point `point` without moving its geometry."""
    bpy.context.view_layer.update()
    world = obj.matrix_world.copy()
    obj.data.transform(world)
    obj.matrix_world = Matrix.Identity(4)
    obj.data.transform(Matrix.Translation(-Vector(point)))
    obj.location = Vector(point)
    return obj


def stand(parts):
    """Moves the parts together so that their bounds' bottom centre is on the world origin."""
    bpy.context.view_layer.update()
    pts = [p.matrix_world @ v.co for p in parts for v in p.data.vertices]
    lo = Vector([min(q[a] for q in pts) for a in range(3)])
    hi = Vector([max(q[a] for q in pts) for a in range(3)])
    for p in parts:
        move(p, (-(lo.x + hi.x) / 2, -(lo.y + hi.y) / 2, -lo.z))
    return parts


def empty(name, loc=(0, 0, 0)):
    e = bpy.data.objects.new(name, None)
    e.location = Vector(loc)
    bpy.context.scene.collection.objects.link(e)
    return e


def parent(child, parent_obj):
    """Hangs `child` under `parent_obj`, keeping where it is in the world."""
    world = child.matrix_world.copy()
    child.parent = parent_obj
    child.matrix_parent_inverse = parent_obj.matrix_world.inverted()
    bpy.context.view_layer.update()
    child.matrix_world = world
    return child


def model(name, body_parts, moving=None):
    """The finished model: with no moving parts, one mesh object called `name` with its origin on
    the world origin; otherwise an empty `name` at the origin holding `body` (the fixed parts, if
    any) and each moving part (already named and pivoted)."""
    if not moving:
        return join(body_parts, name)
    root = empty(name)
    if body_parts:
        parent(join(body_parts, "body"), root)
    for part in moving:
        if part.parent is None:
            parent(part, root)
    return root


# ------------------------------------------------------------------------------ output

def triangles():
    total = 0
    for o in bpy.context.scene.objects:
        if o.type == "MESH":
            total += sum(len(p.vertices) - 2 for p in o.data.polygons)
    return total


def export(name):
    """Writes resources/models/<name>.glb from the scene and reports its triangles."""
    OUT.mkdir(parents=True, exist_ok=True)
    path = OUT / f"{name}.glb"
    bpy.ops.export_scene.gltf(filepath=str(path), export_format="GLB", export_apply=True, export_yup=True,
                              export_texcoords=False, export_materials="EXPORT", use_selection=False,
                              export_cameras=False, export_lights=False, export_extras=False)
    print(f"MODEL {name} {triangles()}", flush=True)


def build(models, only=None):
    """Runs each builder of `models` ({name: function}) in a clean scene and exports it. Command-line
    arguments after `--` pick a few by name."""
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    chosen = argv or only or list(models)
    for name in chosen:
        reset()
        models[name]()
        export(name)
