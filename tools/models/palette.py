"""The diner's one palette: a material name is a role, and a role has one colour in every model.

Colours are sRGB hex as a painter picks them; common.material() turns them into the linear base
colour that Blender and glTF store. `rough` is the roughness, `metal` the metalness, `alpha` below 1
makes a blended (see-through) material. Where a scene material of the same look exists in
resources/materials/, the colour here is that one, so a model and the box it replaces read alike.
"""

PALETTE = {
    # furniture
    "wood": {"color": "#b98a56", "rough": 0.7},
    "wood_dark": {"color": "#6b4428", "rough": 0.7},
    "cushion": {"color": "#a02a30", "rough": 0.5},
    "chrome": {"color": "#d4d8dc", "rough": 0.25, "metal": 0.9},
    "table_top": {"color": "#e8e0cc", "rough": 0.4},
    "rubber": {"color": "#26262a", "rough": 0.8},
    # kitchen
    "metal": {"color": "#c4c8cc", "rough": 0.35, "metal": 0.8},
    "metal_dark": {"color": "#3a3d42", "rough": 0.5, "metal": 0.6},
    "burner": {"color": "#1c1c1f", "rough": 0.6},
    "knob": {"color": "#2b2b2b", "rough": 0.5},
    "handle": {"color": "#2b2b2b", "rough": 0.5},
    "oil": {"color": "#d9a12a", "rough": 0.15},
    "basket_wire": {"color": "#70757a", "rough": 0.4, "metal": 0.7},
    "ceramic": {"color": "#f4f1ea", "rough": 0.3},
    "cutting_board": {"color": "#c79a5b", "rough": 0.7},
    "blade": {"color": "#d9dde0", "rough": 0.2, "metal": 0.9},
    "peeler": {"color": "#3f8f4f", "rough": 0.5},
    "tray": {"color": "#b3262e", "rough": 0.4},
    "water": {"color": "#8fc4d8", "rough": 0.1},
    "glass": {"color": "#b4d8ea", "rough": 0.1, "alpha": 0.45},
    "light": {"color": "#fff3c8", "rough": 0.5},
    # food
    "bun": {"color": "#d9a05b", "rough": 0.6},
    "bun_warm": {"color": "#b8742e", "rough": 0.6},
    "crumb": {"color": "#f0dcae", "rough": 0.8},
    "crumb_toasted": {"color": "#d9a664", "rough": 0.8},
    "sesame": {"color": "#f6ecd0", "rough": 0.6},
    "patty_raw": {"color": "#c2565a", "rough": 0.7},
    "patty_cooked": {"color": "#5a2e20", "rough": 0.8},
    "grill_mark": {"color": "#2e1710", "rough": 0.9},
    "tomato": {"color": "#d8342c", "rough": 0.35},
    "tomato_flesh": {"color": "#ef6a52", "rough": 0.5},
    "leaf": {"color": "#4d8a3a", "rough": 0.6},
    "onion": {"color": "#c99a5c", "rough": 0.6},
    "onion_flesh": {"color": "#efe6d0", "rough": 0.5},
    "cheese": {"color": "#f2c230", "rough": 0.5},
    "potato": {"color": "#b08a55", "rough": 0.8},
    "potato_eye": {"color": "#6e5330", "rough": 0.9},
    "potato_peeled": {"color": "#efe0a8", "rough": 0.7},
    "fries_raw": {"color": "#f1dc9a", "rough": 0.7},
    "fries": {"color": "#e3a93a", "rough": 0.6},
    "fries_paper": {"color": "#c8302c", "rough": 0.6},
    # trash
    "can": {"color": "#c23b32", "rough": 0.3, "metal": 0.7},
    "can_top": {"color": "#b8bcc0", "rough": 0.3, "metal": 0.8},
    "paper": {"color": "#d6d0bc", "rough": 0.9},
    "bottle_glass": {"color": "#3f7a4a", "rough": 0.15},
    "label": {"color": "#efe3c2", "rough": 0.8},
    "cardboard": {"color": "#a67c4e", "rough": 0.9},
    "trash_bag": {"color": "#23262a", "rough": 0.4},
    # player tools
    "tool_blue": {"color": "#2f7fd0", "rough": 0.4},
    "tool_yellow": {"color": "#e8c030", "rough": 0.8},
    "tool_grey": {"color": "#6a6e72", "rough": 0.4, "metal": 0.6},
    # entrance
    "door_green": {"color": "#2f5d4a", "rough": 0.6},
    "brass": {"color": "#c9a14a", "rough": 0.3, "metal": 0.9},
    "sign_board": {"color": "#1f1f24", "rough": 0.6},
    "sign_red": {"color": "#e84a3c", "rough": 0.5},
    "sign_letters": {"color": "#fff6e0", "rough": 0.5},
    # decorations
    "terracotta": {"color": "#b8613a", "rough": 0.8},
    "soil": {"color": "#3b2a1e", "rough": 0.95},
    "leaf_dark": {"color": "#2f6a30", "rough": 0.6},
    "light_red": {"color": "#ff4a3d", "rough": 0.3},
    "light_amber": {"color": "#ffb02e", "rough": 0.3},
    "record": {"color": "#141416", "rough": 0.3},
    "grille": {"color": "#4a3226", "rough": 0.9},
    "clock_face": {"color": "#f7f3e6", "rough": 0.4},
    "clock_ink": {"color": "#1c1c22", "rough": 0.5},
    "poster_teal": {"color": "#3aa6a0", "rough": 0.7},
    # people: each look's colours are their own roles
    "skin_light": {"color": "#f0c8a8", "rough": 0.6},
    "skin_tan": {"color": "#d09a6e", "rough": 0.6},
    "skin_dark": {"color": "#8a5a3c", "rough": 0.6},
    "shirt_red": {"color": "#c8553d", "rough": 0.8},
    "shirt_green": {"color": "#3d8c6e", "rough": 0.8},
    "shirt_yellow": {"color": "#e0a030", "rough": 0.8},
    "trousers_navy": {"color": "#2d3142", "rough": 0.8},
    "trousers_brown": {"color": "#4a3b2a", "rough": 0.8},
    "trousers_denim": {"color": "#283c5a", "rough": 0.8},
    "hair_brown": {"color": "#5a3a22", "rough": 0.7},
    "hair_black": {"color": "#1e1a18", "rough": 0.7},
    "hair_blond": {"color": "#d8b060", "rough": 0.7},
    "shoe": {"color": "#2a2420", "rough": 0.6},
    "face": {"color": "#1a1414", "rough": 0.5},
}


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def linear_rgba(name):
    """The base colour of `name` as linear RGBA."""
    entry = PALETTE[name]
    h = entry["color"].lstrip("#")
    rgb = [srgb_to_linear(int(h[i:i + 2], 16) / 255.0) for i in (0, 2, 4)]
    return rgb + [entry.get("alpha", 1.0)]
