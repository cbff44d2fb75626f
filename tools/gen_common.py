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
