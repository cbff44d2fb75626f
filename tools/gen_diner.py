#!/usr/bin/env python3
"""Writes the diner's authored content from the compact layout below:

  resources/scenes/gameplay.json     the restaurant scene
  resources/scenes/main_menu.json    the menu scene with the objects kept across scene loads
  resources/templates/*.json         trash and stains containers, finishes, furniture, equipment
  resources/materials/*.json         the looks those use
  resources/DataLoad/<Category>/     the store catalogue
  resources/audio/                   the synthesised sounds and their clip records (gen_sounds.py)

The generated files are committed. Run it after changing the layout; `--check` fails (exit 1)
when a committed file differs from what the layout gives, which the test suite runs.
"""

import json
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import gen_sounds  # noqa: E402
import gen_kitchen  # noqa: E402
import gen_customers  # noqa: E402
from gen_common import box_collider, model_renderer, obj, renderer  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
RES = ROOT / "resources"

# The diner: x 0..12, z -22..-12 (12 m x 10 m), floor top at y = -1, ceiling at y = 2. The
# entrance is in the front wall (z = -12), the dining room in front, the service counter along
# z = -17.6 and the kitchen behind the partition at z = -18.
FLOOR_Y = -1.0
CEILING_Y = 2.0
WALL_H = CEILING_Y - FLOOR_Y
WALL_T = 0.2

# ------------------------------------------------------------------------------------ catalogue

# (file stem, itemID, name, price, template) per sub-category. Prices keep a new player's 600
# cash enough for one finish of each kind, every slot's equipment and tables, and first
# groceries (see the README's economy section).
FURNITURE = {
    0: ("Dining Tables", [
        ("diner_table", 0, "Diner Table", 40, "TableDiner"),
        ("round_cafe_table", 1, "Round Cafe Table", 55, "TableRound"),
        ("booth_table", 2, "Booth Table", 80, "TableBooth"),
        ("cherry_diner_table", 3, "Cherry Diner Table", 70, "TableCherry"),
    ]),
    # Decorations are for looks: they stand in slots of their own, which no task counts and where
    # no customer sits. Career sells them as the levels come.
    1: ("Decorations", [
        ("potted_palm", 0, "Potted Palm", 35, "DecorPalm"),
        ("jukebox", 1, "Jukebox", 120, "DecorJukebox"),
    ]),
    2: ("Wall Decorations", [
        ("wall_clock", 0, "Diner Clock", 30, "DecorClock"),
        ("burger_poster", 1, "Burger Poster", 40, "DecorPoster"),
    ]),
}
# The decorations' sizes (x, y up, z; m); a wall piece's back lies on its slot, its front out to +z.
DECOR_SIZES = {
    "DecorPalm": ([0.7, 1.41, 0.7], False),
    "DecorJukebox": ([0.83, 1.51, 0.51], False),
    "DecorClock": ([0.45, 0.45, 0.07], True),
    "DecorPoster": ([0.6, 0.8, 0.04], True),
}
KITCHEN = {
    0: ("Refrigerators", [
        ("steel_refrigerator", 0, "Steel Refrigerator", 60, "Refrigerator"),
        ("double_refrigerator", 1, "Double Refrigerator", 95, "RefrigeratorDouble"),
    ]),
    1: ("Sinks", [("kitchen_sink", 0, "Kitchen Sink", 40, "Sink")]),
    2: ("Crockery Shelves", [("crockery_shelf", 0, "Crockery Shelf", 30, "CrockeryShelf")]),
    3: ("Extractor Hoods", [("extractor_hood", 0, "Extractor Hood", 40, "ExtractorHood")]),
}
# Finishes: (stem, itemID, name, price, template, material, colour, texture)
PAINTS = {
    0: ("Wall Paints", [
        ("cream_paint", 0, "Cream Paint", 20, "WallPaintCream", "wall_cream", "#efe3c2", "paint"),
        ("mint_paint", 1, "Mint Paint", 30, "WallPaintMint", "wall_mint", "#a8dcc0", "paint"),
        ("cherry_paint", 2, "Cherry Red Paint", 40, "WallPaintCherry", "wall_cherry", "#b8323a", "paint"),
        ("sunflower_paint", 3, "Sunflower Paint", 45, "WallPaintSunflower", "wall_sunflower", "#f0c24a", "paint"),
    ]),
    1: ("Floor Finishes", [
        ("checker_tiles", 0, "Checker Tiles", 25, "FloorCheckerTiles", "floor_checker", "#f2f2f2", "tiles"),
        ("oak_boards", 1, "Oak Boards", 35, "FloorOakBoards", "floor_oak", "#a0703c", "wood"),
        ("terracotta_tiles", 2, "Terracotta Tiles", 45, "FloorTerracotta", "floor_terracotta", "#c0643c", "tiles"),
        ("marble_tiles", 3, "Marble Tiles", 60, "FloorMarble", "floor_marble", "#e4e0d8", "tiles"),
    ]),
    2: ("Ceiling Paints", [
        ("white_ceiling", 0, "White Ceiling", 15, "CeilingWhite", "ceiling_white", "#f7f7f4", "plaster"),
        ("sky_blue_ceiling", 1, "Sky Blue Ceiling", 25, "CeilingSkyBlue", "ceiling_skyblue", "#b6d8f0", "plaster"),
        ("warm_grey_ceiling", 2, "Warm Grey Ceiling", 30, "CeilingWarmGrey", "ceiling_warmgrey", "#b5ada3", "plaster"),
        ("midnight_ceiling", 3, "Midnight Blue Ceiling", 50, "CeilingMidnight", "ceiling_midnight", "#3a4a78", "plaster"),
    ]),
}
# The level a Career player needs before the store sells an item (by file stem; the rest: 0, from
# the start). Classic's store leaves these out.
UNLOCK_LEVELS = {
    "sunflower_paint": 1,
    "potted_palm": 1,
    "wall_clock": 1,
    "cherry_diner_table": 2,
    "marble_tiles": 2,
    "burger_poster": 2,
    "midnight_ceiling": 3,
    "jukebox": 4,
}
# Groceries: the item ids are the kitchen's item ids.
GROCERIES = [
    ("bun", 1, "Burger Bun", 3),
    ("potato", 2, "Potato", 2),
    ("onion", 3, "Onion", 2),
    ("tomato", 4, "Tomato", 2),
    ("patty", 5, "Beef Patty", 5),
    ("cheese", 6, "Cheese Slice", 3),
]
MENU = [
    {"itemCategory": "fries", "itemName": "Fries", "itemId": 0, "makingTime": 8.0, "itemPrice": 12,
     "itemDisplayImg": "dish_fries", "isUnlocked": True},
    {"itemCategory": "burger", "itemName": "Cheese Burger", "itemId": 1, "makingTime": 15.0, "itemPrice": 25,
     "itemDisplayImg": "dish_burger", "isUnlocked": True},
]

MATERIALS = {
    "wall_rundown": {"color": "#8f8574", "texture": "grime", "textureColor": [0.35, 0.3, 0.22, 1], "textureScale": [1.5, 1.5]},
    "floor_rundown": {"color": "#6d6357", "texture": "grime", "textureColor": [0.25, 0.2, 0.15, 1], "textureScale": [2, 2]},
    "ceiling_rundown": {"color": "#9c968a", "texture": "plaster", "textureColor": [0.45, 0.42, 0.36, 1]},
    "trash": {"color": "#5b5448", "texture": "grime", "textureColor": [0.2, 0.18, 0.12, 1]},
    "stain": {"color": "#4a3a22cc", "texture": "grime", "textureColor": [0.2, 0.14, 0.06, 1]},
    "wood_dark": {"color": "#6b4428", "texture": "wood", "textureColor": [0.3, 0.18, 0.1, 1]},
    "wood_light": {"color": "#b98a56", "texture": "wood", "textureColor": [0.5, 0.35, 0.2, 1]},
    "steel": {"color": "#c4c8cc", "texture": "metal", "textureColor": [0.6, 0.62, 0.65, 1], "smoothness": 0.7},
    "booth_red": {"color": "#a02a30"},
    "table_top_cherry": {"color": "#c23a3e", "smoothness": 0.6},
    "counter_top": {"color": "#d8d2c4", "texture": "tiles", "textureColor": [0.7, 0.68, 0.62, 1], "textureScale": [3, 3]},
    "slot_ghost": {"color": [0.3, 0.9, 0.4, 0.35]},
    "player_body": {"color": "#3c6ea8"},
    "ui_panel": {"color": [0.08, 0.08, 0.1, 0.85]},
    "skin": {"color": "#e0b08c"},
}
for kind in PAINTS.values():
    for (_, _, _, _, _, mat, colour, texture) in kind[1]:
        MATERIALS[mat] = {"color": colour, "texture": texture, "textureColor": [0.8, 0.8, 0.8, 1]}


def body(mass, kinematic=True):
    # Kinematic until thrown: items stand still where the scene or a slot puts them.
    return {"type": "RigidBody", "mass": mass, "isKinematic": kinematic}


# Sounds of things picked up, put down and thrown.
OBJECT_SOUNDS = {"pickObjectSound": "obj_pick", "placeObjectSound": "obj_place", "throwObjectSound": "obj_throw"}


def catalogue_records():
    files = {}

    def add(category, sub_id, sub_name, stem, item_id, name, price, template, order, spawn=False):
        record = {"mainCatID": category, "subCatID": sub_id, "itemID": item_id, "itemName": name,
                  "subCatName": sub_name, "unlockLevel": UNLOCK_LEVELS.get(stem, 0), "itemPrice": price, "oneTimePurchaseItem": False,
                  "isSpawnOnSelection": spawn, "itemSprite": "item_" + stem, "itemPrefab": template}
        files[f"DataLoad/{category}/{order:02d}_{stem}.json"] = record

    order = 0
    for sub_id, (sub_name, items) in FURNITURE.items():
        for (stem, item_id, name, price, template) in items:
            add("Furniture", sub_id, sub_name, stem, item_id, name, price, template, order)
            order += 1
    order = 0
    for sub_id, (sub_name, items) in KITCHEN.items():
        for (stem, item_id, name, price, template) in items:
            add("KitchenEquipment", sub_id, sub_name, stem, item_id, name, price, template, order)
            order += 1
    order = 0
    for sub_id, (sub_name, items) in PAINTS.items():
        for (stem, item_id, name, price, template, *_rest) in items:
            add("RestaurantPaint", sub_id, sub_name, stem, item_id, name, price, template, order, spawn=True)
            order += 1
    for order, (stem, item_id, name, price) in enumerate(GROCERIES):
        add("Grocery", 0, "Groceries", stem, item_id, name, price, None, order)
    return files


def categories_ui():
    def subs(table):
        return [{"subName": name, "subSprite": "sub_" + name.lower().replace(" ", "_")} for name, _ in table.values()]

    return [
        {"catName": "Furniture", "catSprite": "cat_furniture", "subCategoriesUIData": subs(FURNITURE)},
        {"catName": "Kitchen", "catSprite": "cat_kitchen", "subCategoriesUIData": subs(KITCHEN)},
        {"catName": "Renovation", "catSprite": "cat_paint", "subCategoriesUIData": subs(PAINTS)},
        {"catName": "Groceries", "catSprite": "cat_grocery",
         "subCategoriesUIData": [{"subName": "Groceries", "subSprite": "sub_groceries"}]},
    ]

# ------------------------------------------------------------------------------------ templates


def furniture_template(name, size, model, children=None, shelf=False, materials=None, on_wall=False,
                       face_the_player=False):
    # Carried small in front of the camera, at its normal size again once thrown.
    hold_scale = round(min(1.0, 0.7 / max(size)), 3)
    furniture = {"type": "Furniture", "gameObjectName": name_label(name), "camChildScale": hold_scale,
                 "normalScale": 1.0, "pickedPosition": [0, -0.25, 0.5],
                 # A piece with a front (a decoration) is carried with its front to the player.
                 "pickedAngle": [0, 180 if face_the_player else 0, 0]}
    furniture.update(OBJECT_SOUNDS)
    if shelf:
        furniture["isCrockeryShelf"] = True
    # The model stands on the object's origin, as the box of `size` did.
    # A wall piece stands out from the wall its back lies on.
    center = [0, size[1] / 2, size[2] / 2 if on_wall else 0]
    comps = [furniture, model_renderer(model, materials=materials), box_collider(size, center), body(20.0)]
    return obj(name, components=comps, children=children)


def name_label(template):
    labels = {"TableDiner": "Diner Table", "TableRound": "Round Cafe Table", "TableBooth": "Booth Table",
              "TableCherry": "Cherry Diner Table",
              "Refrigerator": "Refrigerator", "RefrigeratorDouble": "Double Refrigerator", "Sink": "Sink",
              "CrockeryShelf": "Crockery Shelf", "ExtractorHood": "Extractor Hood",
              "DecorPalm": "Potted Palm", "DecorJukebox": "Jukebox", "DecorClock": "Diner Clock",
              "DecorPoster": "Burger Poster"}
    return labels[template]


def table_points(depth):
    return [obj("SittingPoint", [0, 0, -depth / 2 - 0.45]), obj("StandPoint", [0, 0, -depth / 2 - 0.9]),
            obj("TrayPoint", [0, 0.76, 0])]


def templates():
    t = {}
    t["TableDiner"] = furniture_template("TableDiner", [1.2, 0.76, 0.8], "diner_table", table_points(0.8))
    t["TableRound"] = furniture_template("TableRound", [0.9, 0.76, 0.9], "round_cafe_table", table_points(0.9))
    t["TableBooth"] = furniture_template("TableBooth", [1.4, 1.1, 1.2], "booth_table", table_points(1.2))
    # The diner table's model with a cherry-red top and red seats (its slots 0 and 4).
    t["TableCherry"] = furniture_template("TableCherry", [1.2, 0.76, 0.8], "diner_table", table_points(0.8),
                                          materials=["table_top_cherry", None, None, None, "booth_red"])
    for sub in (1, 2):
        for (stem, _id, _name, _price, template) in FURNITURE[sub][1]:
            size, on_wall = DECOR_SIZES[template]
            t[template] = furniture_template(template, size, stem, on_wall=on_wall, face_the_player=True)
    t["Refrigerator"] = furniture_template("Refrigerator", [0.8, 1.9, 0.7], "refrigerator")
    t["RefrigeratorDouble"] = furniture_template("RefrigeratorDouble", [1.3, 1.9, 0.7], "refrigerator_double")
    t["Sink"] = furniture_template("Sink", [1.0, 0.9, 0.6], "sink")
    # The plates' objects are centred on their boxes; the model stands on its bottom.
    plates = [obj(f"Plate {i}", [-0.3 + 0.2 * i, 1.02, 0],
                  [model_renderer("crockery_plate", center=[0, -0.01, 0]), box_collider([0.18, 0.02, 0.18]), body(0.3)])
              for i in range(4)]
    t["CrockeryShelf"] = furniture_template("CrockeryShelf", [1.0, 1.0, 0.4], "crockery_shelf", plates, shelf=True)
    t["ExtractorHood"] = furniture_template("ExtractorHood", [1.2, 0.5, 0.7], "extractor_hood")
    for kind in PAINTS.values():
        for (_, _, _, _, template, mat, _, _) in kind[1]:
            t[template] = obj(template, components=[renderer("box", [0.3, 0.3, 0.05], [mat])])

    # The pieces are put on the floor by place_trash() once the scene's furniture is known.
    t["TrashContainer"] = obj("TrashContainer")
    # Left where a piece of trash lay when it goes into the bag: a puff of dust, pointing up.
    t["TrashPuff"] = obj("TrashPuff", rotation=[-90, 0, 0], components=[{
        "type": "ParticleSystem", "emissionRate": 0, "burstCount": 32, "startSpeed": 1.8, "speedVariation": 0.7,
        "spreadAngle": 80, "drag": 4.0, "gravityModifier": -0.04, "startLifetime": 0.9, "startSize": 0.08,
        "endSize": 0.32, "startColor": [0.86, 0.82, 0.74, 0.55], "randomSeed": 7}])

    stains = []
    # (x, y, z, yaw): on the inner faces of the walls, a little off the surface.
    spots = [(1.8, 0.2, -12.12, 180), (9.0, 0.6, -12.12, 180), (0.12, 0.4, -14.5, 90), (0.12, -0.2, -16.2, 90),
             (11.88, 0.3, -13.4, -90), (11.88, 0.8, -15.8, -90), (2.0, 0.5, -17.88, 0), (11.0, 0.1, -17.88, 0),
             (6.0, 0.7, -21.88, 0), (10.2, 0.2, -21.88, 0)]
    for i, (x, y, z, yaw) in enumerate(spots):
        width = 0.6 + 0.1 * (i % 3)
        # The mask starts fully showing, so the counted share is what is left of the stain: clean
        # is one minus it. The painting parts wake when the spray first reaches the stain.
        stains.append(obj(f"Stain {i}", [x, y, z],
                          [{"type": "Stains", "gameObjectName": "Stain", "inverse": True, "counterRatio": 0.95},
                           renderer("quad", [width, 0.5, 1], ["stain"]),
                           box_collider([width, 0.5, 0.02]),
                           {"type": "PaintableTexture", "width": 48, "height": 40, "color": [1, 1, 1, 1],
                            "enabled": False},
                           {"type": "PaintableMesh", "size": [width, 0.5], "enabled": False},
                           {"type": "ChannelCounter", "threshold": 0.5, "enabled": False}],
                          rotation=[0, yaw, 0]))
    t["StainsContainer"] = obj("StainsContainer", children=stains)
    t.update(tool_templates())
    return t


def tool_templates():
    """The tools held in front of the camera. Each tool's object keeps the centre of the box it
    had (the hand's anchor); its model is lowered to stand where the box stood, and the parts that
    were boxes of their own (the nozzle, the rollers, the hammer's head) keep their objects."""
    spray = obj("Spray", [0, 0, 0.08], [{
        "type": "ParticleSystem", "playOnAwake": False, "emissionRate": 80, "startSpeed": 7, "spreadAngle": 6,
        "startLifetime": 0.5, "gravityModifier": 0.4, "collides": True, "maxParticles": 200, "startSize": 0.03,
        "startColor": [0.7, 0.85, 1.0, 0.8]}, {"type": "PaintSpray", "radius": 0.1}])
    return {
        "ToolHands": obj("ToolHands", children=[
            obj("Right", [0.22, 0, 0], [renderer("box", [0.09, 0.07, 0.2], ["skin"])]),
            obj("Left", [-0.22, 0, 0], [renderer("box", [0.09, 0.07, 0.2], ["skin"])])]),
        # The spray sits at child 0 / child 0: the use control looks for it there.
        # The model's nozzle tip (0.16 forward, 0.11 up from its origin) is where the spray is.
        "ToolWaterShower": obj("ToolWaterShower", components=[model_renderer("tool_water_shower", center=[0, -0.07, 0.04])],
                               children=[obj("Nozzle", [0, 0.04, 0.12], children=[spray])]),
        "ToolTrashBag": obj("ToolTrashBag", components=[model_renderer("tool_trash_bag", center=[0, -0.15, 0])]),
        "ToolWallRoller": obj("ToolWallRoller", components=[model_renderer("tool_wall_roller", center=[0, -0.15, 0])],
                              children=[obj("Roller", [0, 0.17, 0.03], rotation=[0, 0, 90])]),
        "ToolFloorHammer": obj("ToolFloorHammer", components=[model_renderer("tool_floor_hammer", center=[0, -0.14, 0])],
                               children=[obj("Head", [0, 0.15, 0])]),
        "ToolCeilingRoller": obj("ToolCeilingRoller",
                                 components=[model_renderer("tool_ceiling_roller", center=[0, -0.35, 0])],
                                 children=[obj("Roller", [0, 0.37, 0.03], rotation=[0, 0, 90])]),
        # A full bag left in the world when the trash bag is emptied.
        "TrashPack": obj("TrashPack", components=[model_renderer("trash_pack", center=[0, -0.275, 0]),
                                                  box_collider([0.45, 0.55, 0.45]), body(2.0, kinematic=False)]),
    }


# The tool table, one record per hand state in value order: (state, name, wear capacity, wear per
# use, template, hand anchor, icon, sound, hands' position and angles, model's position and angles).
TOOLS = [
    ("EmptyHand", "Hands", 0, 0, "ToolHands", "Both", "icon_hand", None, [0, -0.3, 0.4], [0, 0, 0], [0, 0, 0], [0, 0, 0]),
    ("waterShower", "Water Spray", 100, 1, "ToolWaterShower", "RightHand", "icon_water_shower", "tool_spray",
     [0, -0.3, 0.4], [0, 0, 0], [0, 0, 0], [0, 0, 0]),
    ("Dustbin", "Trash Bag", 60, 1, "ToolTrashBag", "RightHand", "icon_trash_bag", "tool_bag",
     [0, -0.35, 0.4], [0, 0, 0], [0.05, -0.1, 0.05], [0, 0, 0]),
    ("WallBrush", "Wall Roller", 100, 1, "ToolWallRoller", "RightHand", "icon_wall_roller", "tool_roller",
     [0, -0.3, 0.4], [0, 0, 0], [0, 0, 0], [-20, 0, 0]),
    ("FloorHammer", "Floor Hammer", 100, 1, "ToolFloorHammer", "RightHand", "icon_floor_hammer", "tool_hammer",
     [0, -0.3, 0.4], [20, 0, 0], [0, 0, 0], [-30, 0, 0]),
    ("CeilingBrushRod", "Ceiling Roller", 100, 1, "ToolCeilingRoller", "RightHand", "icon_ceiling_roller", "tool_brush",
     [0, -0.25, 0.35], [-35, 0, 0], [0, 0, 0], [0, 0, 0]),
]


def tool_records():
    records = []
    for (state, name, health, wear, template, anchor, icon, sound, hand_pos, hand_rot, in_pos, in_rot) in TOOLS:
        records.append({"itemName": name, "health": health, "currentHealth": health, "decreaseAmount": wear,
                        "itemPower": 1.0, "canBePlacedInEnv": False, "handPosition": hand_pos,
                        "handRotation": hand_rot, "handScale": [1, 1, 1], "inHandPosition": in_pos,
                        "inHandRotation": in_rot, "inHandScale": [1, 1, 1], "itemPosition": anchor,
                        "playerState": state, "displayImage": icon, "itemRef": template, "toolSound": sound})
    return records

# ------------------------------------------------------------------------------------ scenes


def walls():
    y = FLOOR_Y + WALL_H / 2
    spans = [
        # (name, centre x, centre y, centre z, size x, size y, size z)
        ("Front Left", 2.5, y, -12.0, 5.0, WALL_H, WALL_T),
        ("Front Lintel", 6.0, 1.5, -12.0, 2.0, 1.0, WALL_T),
        ("Front Right", 9.5, y, -12.0, 5.0, WALL_H, WALL_T),
        ("Back Left", 2.0, y, -22.0, 4.0, WALL_H, WALL_T),
        ("Back Middle", 6.0, y, -22.0, 4.0, WALL_H, WALL_T),
        ("Back Right", 10.0, y, -22.0, 4.0, WALL_H, WALL_T),
        ("Left Front", 0.0, y, -14.5, WALL_T, WALL_H, 5.0),
        ("Left Back", 0.0, y, -19.5, WALL_T, WALL_H, 5.0),
        ("Right Front", 12.0, y, -14.5, WALL_T, WALL_H, 5.0),
        ("Right Back", 12.0, y, -19.5, WALL_T, WALL_H, 5.0),
        ("Kitchen Left", 2.0, y, -18.0, 4.0, WALL_H, WALL_T),
        ("Kitchen Right", 11.0, y, -18.0, 2.0, WALL_H, WALL_T),
    ]
    out = []
    for i, (label, x, yy, z, sx, sy, sz) in enumerate(spans):
        out.append(obj(f"Wall {i}", [x, yy, z],
                       [{"type": "WallsPaint", "gameObjectName": "Wall", "subCatId": 0},
                        renderer("box", [sx, sy, sz], ["wall_rundown"]), box_collider([sx, sy, sz])],
                       layer=2))
    return out, [s[0] for s in spans]


def grid_panels(kind, component, sub_id, y, thickness, material):
    out = []
    i = 0
    for row, (z0, z1) in enumerate([(-17.0, -12.0), (-22.0, -17.0)]):
        for col in range(4):
            x = 1.5 + 3.0 * col
            out.append(obj(f"{kind} {i}", [x, y, (z0 + z1) / 2],
                           [{"type": component, "gameObjectName": kind, "subCatId": sub_id},
                            renderer("box", [3.0, thickness, 5.0], [material]),
                            box_collider([3.0, thickness, 5.0])],
                           layer=2))
            i += 1
    return out


TABLE_SLOTS = [(2.2, -13.6), (2.2, -15.2), (2.2, -16.8), (9.8, -13.6), (9.8, -15.2), (9.8, -16.8)]
# The decorations' slots, after the tables' (a save from before they were there has only the
# tables' entries): (name, sub-category, position, yaw, ghost size). The floor ones stand in the
# front corners, turned to face the room, clear of the tables, the door and the sign board; the
# wall ones hang 1.5 m up on the inner faces of the side walls and of the kitchen's partition,
# clear of the stains.
DECOR_SLOTS = [
    ("Decoration Slot 0", 1, (0.62, FLOOR_Y, -12.62), 135, [0.7, 1.41, 0.7]),
    ("Decoration Slot 1", 1, (11.25, FLOOR_Y, -12.6), -135, [0.83, 1.51, 0.51]),
    ("Wall Decoration Slot 0", 2, (0.1, 0.5, -15.35), 90, [0.6, 0.8, 0.07]),
    ("Wall Decoration Slot 1", 2, (11.9, 0.5, -14.6), -90, [0.6, 0.8, 0.07]),
    ("Wall Decoration Slot 2", 2, (3.0, 0.5, -17.9), 0, [0.6, 0.8, 0.07]),
]
# (name, sub-category, position, yaw, ghost size)
KITCHEN_SLOTS = [
    ("Refrigerator Slot", 0, (1.0, FLOOR_Y, -21.4), 0, [0.8, 1.9, 0.7]),
    ("Sink Slot", 1, (3.0, FLOOR_Y, -21.5), 0, [1.0, 0.9, 0.6]),
    ("Crockery Shelf Slot", 2, (11.5, FLOOR_Y, -20.5), -90, [1.0, 1.0, 0.4]),
    ("Extractor Hood Slot", 3, (5.5, 1.1, -21.5), 0, [1.2, 0.5, 0.7]),
]
TRIGGER_KINDS = [
    ("Wall", "wallRvTrigger", [(1.5, -14.0), (10.5, -20.0)]),
    ("Floor", "floorRvTriggers", [(6.0, -14.5), (4.0, -20.5)]),
    ("Ceiling", "ceillingRvTrigger", [(3.5, -16.0), (8.5, -19.5)]),
    ("Trash", "trashRvTriggers", [(8.5, -13.5), (2.5, -19.0)]),
    ("Stains", "wallStainsRvTrigger", [(10.5, -16.5), (6.5, -20.8)]),
]


def diner_lights():
    # Daylight through the entrance side, a little ambient light, the light bounced up from the
    # floor, and four ceiling lamps over the dining room, the counter and the kitchen.
    lamps = [(3.0, -14.5), (9.0, -14.5), (3.5, -19.5), (8.5, -19.5)]
    return obj("Lights", children=[
        obj("Sun", rotation=[50, 150, 0], components=[
            {"type": "Light", "lightType": "directional", "color": [1.0, 0.96, 0.88], "intensity": 0.7}]),
        obj("Ambient", components=[
            {"type": "Light", "lightType": "ambient", "color": [0.75, 0.78, 0.85], "intensity": 0.35}]),
        # What the floor and the tables throw back up: it lights the ceiling's finish.
        obj("Bounce", components=[
            {"type": "Light", "lightType": "bounce", "color": [1.0, 0.95, 0.88], "intensity": 0.55}]),
    ] + [obj(f"Lamp {i}", [x, CEILING_Y - 0.3, z], components=[
            {"type": "Light", "lightType": "point", "color": [1.0, 0.9, 0.75], "intensity": 1.2, "range": 7.0}])
         for i, (x, z) in enumerate(lamps)])


def gameplay_scene():
    wall_objs, _ = walls()
    floors = grid_panels("Floor", "FloorPaint", 1, FLOOR_Y - 0.05, 0.1, "floor_rundown")
    ceilings = grid_panels("Ceiling", "CeilPaint", 2, CEILING_Y + 0.05, 0.1, "ceiling_rundown")

    table_slots = []
    for i, (x, z) in enumerate(TABLE_SLOTS):
        table_slots.append(obj(f"Table Slot {i}", [x, FLOOR_Y, z],
                               [{"type": "Indicator", "gameObjectName": "Table Place", "objectId": i},
                                renderer("box", [1.2, 0.76, 0.8], ["slot_ghost"], center=[0, 0.38, 0]),
                                box_collider([1.2, 0.76, 0.8], [0, 0.38, 0], trigger=True)],
                               tag="Indicator"))
    for i, (label, sub, pos, yaw, size) in enumerate(DECOR_SLOTS):
        # A wall slot's ghost stands out from the wall as its piece will.
        center = [0, size[1] / 2, size[2] / 2 if sub == 2 else 0]
        table_slots.append(obj(label, pos,
                               [{"type": "Indicator", "gameObjectName": "Wall Decoration Place" if sub == 2
                                 else "Decoration Place", "objectId": len(TABLE_SLOTS) + i},
                                renderer("box", size, ["slot_ghost"], center=center),
                                box_collider(size, center, trigger=True)],
                               tag="Indicator", rotation=[0, yaw, 0]))
    kitchen_slots = []
    for i, (label, _, pos, yaw, size) in enumerate(KITCHEN_SLOTS):
        kitchen_slots.append(obj(label, pos,
                                 [{"type": "Indicator", "gameObjectName": label.replace(" Slot", " Place"),
                                   "objectId": i},
                                  renderer("box", size, ["slot_ghost"], center=[0, size[1] / 2, 0]),
                                  box_collider(size, [0, size[1] / 2, 0], trigger=True)],
                                 tag="Indicator", rotation=[0, yaw, 0]))

    triggers = []
    restaurant_fields = {}
    for kind, field, spots in TRIGGER_KINDS:
        names = []
        for i, (x, z) in enumerate(spots):
            name = f"{kind} Shortcut {i}"
            triggers.append(obj(name, [x, FLOOR_Y + 1.0, z], shortcut_trigger_components(kind)))
            names.append(f"Restaurant/Shortcuts/{name}")
        restaurant_fields[field] = names

    restaurant = {
        "resturantID": 0,
        "resturantName": "Diner",
        "placableItems": [
            {"categoryName": "Furniture", "subCatId": 0, "itemId": -1, "indicatorPos": f"Restaurant/Tables/Table Slot {i}",
             "taskId": 6} for i in range(len(TABLE_SLOTS))] + [
            # Decorations count toward no task.
            {"categoryName": "Furniture", "subCatId": sub, "itemId": -1, "indicatorPos": f"Restaurant/Tables/{label}",
             "taskId": -1} for (label, sub, _, _, _) in DECOR_SLOTS],
        "placableKitchenEquipments": [
            {"categoryName": "KitchenEquipment", "subCatId": sub, "itemId": -1,
             "indicatorPos": f"Restaurant/Kitchen/{label}", "taskId": 5}
            for (label, sub, _, _, _) in KITCHEN_SLOTS],
        "walls": [f"Restaurant/Walls/Wall {i}" for i in range(len(wall_objs))],
        "floors": [f"Restaurant/Floors/Floor {i}" for i in range(len(floors))],
        "ceilings": [f"Restaurant/Ceilings/Ceiling {i}" for i in range(len(ceilings))],
        "trashObjectsPrefab": "TrashContainer",
        "wallStainsPrefab": "StainsContainer",
    }
    restaurant.update(restaurant_fields)

    kitchen_fixed = [
        # The counter leaves a 1.2 m passage into the kitchen at its left end (x 4.0 to 5.2).
        obj("Counter", [7.6, FLOOR_Y, -17.6], [renderer("box", [4.8, 1.0, 0.6], ["counter_top"], center=[0, 0.5, 0]),
                                              box_collider([4.8, 1.0, 0.6], [0, 0.5, 0])]),
        obj("Worktop", [8.0, FLOOR_Y, -19.0], [renderer("box", [4.0, 0.9, 0.7], ["steel"], center=[0, 0.45, 0]),
                                              box_collider([4.0, 0.9, 0.7], [0, 0.45, 0])]),
        # The cutting board lies here; the kitchen's fixed cut positions expect it.
        obj("Cutting Board Place", [8.1, -0.05, -19.0]),
    ]

    objects = [
        obj("GameController", components=[{
            "type": "GameController", "activeRestaurant": "Restaurant", "player": "Player",
            "playerStartingPoint": "PlayerStart", "cameraChild": "Player/Camera/Hold",
            "placeableItem": "PlaceableItems", "trashPickingPosition": "Player/Camera/Trash Bin/Inside",
            "adShowTime": 120}]),
        obj("PlayerStart", [6.0, FLOOR_Y, -12.8], rotation=[0, 180, 0]),
        player(),
        obj("PlaceableItems"),
        obj("Restaurant", components=[{"type": "RestaurantManager", "restaurantData": restaurant}], children=[
            obj("Walls", children=wall_objs),
            obj("Floors", children=floors),
            obj("Ceilings", children=ceilings),
            obj("Tables", children=table_slots),
            obj("Kitchen", children=kitchen_slots + kitchen_fixed),
            obj("Shortcuts", children=triggers),
        ]),
        diner_lights(),
        obj("CustomerManager", components=[{"type": "CustomerManager"}]),
        obj("InstructionTaskManager", components=[{"type": "InstructionTaskManager"}]),
        hud(),
        shortcut_panels(),
        # The menu's hub is kept across scene loads and this copy then removes itself; it serves
        # when the gameplay scene is started on its own.
        sound_hub(),
    ]
    return {"name": "Gameplay", "objects": objects}


def player():
    hands_animator = {"type": "Animator", "defaultState": "EmptyHand", "parameters": ["Apply"],
                      "states": [{"name": state, "motion": "swing" if state != "EmptyHand" else "idle", "length": 0.6}
                                 for (state, *_rest) in TOOLS]}
    return obj("Player", [6.0, FLOOR_Y, -12.8], tag="Player", components=[
        # The body is not drawn: the camera stands inside it.
        dict(renderer("capsule", [0.5, 1.8, 0.5], ["player_body"], center=[0, 0.9, 0]), enabled=False),
        {"type": "FirstPersonController", "viewObject": "Player/Camera", "handsAnimator": "Player/Camera/Hands",
         "touchPadRef": "HUD/Look Pad", "JoystickRef": "HUD/Joystick", "footstepSource": "Player/Footsteps",
         "footstepSounds": ["footstep_a", "footstep_b"], "startHorSensitvity": 2.0, "startVerSensitivity": 2.0},
        {"type": "PlayerController", "plHandStateParentRef": "Player/Camera/Hands"},
        {"type": "PlayerInventory",
         "spawnedToolParents": ["Player/Camera/Hands/Right Hand", "Player/Camera/Hands/Left Hand",
                                "Player/Camera/Hands/Both Hands"],
         "trashpack": "TrashPack", "trashBagSpawndObject": "Player/Trash Drop", "availableItems": tool_records()},
    ], children=[
        obj("Camera", [0, 1.6, 0], components=[
            {"type": "Camera", "fieldOfView": 65},
            # The ray reaches the default layer only: surfaces are on it while their tool is in hand.
            {"type": "PlayerIntraction", "envInteractionDistance": 3.5, "interactionLayers": 1}], children=[
            obj("Hold", [0, -0.3, 0.6]),
            obj("Trash Bin", [0.3, -0.5, 0.5], children=[obj("Inside", [0, 0.1, 0])]),
            obj("Hands", [0, -0.3, 0.4], components=[hands_animator], children=[
                obj("Right Hand", [0.22, 0, 0.05]), obj("Left Hand", [-0.22, 0, 0.05]), obj("Both Hands")]),
        ]),
        obj("Footsteps", components=[{"type": "AudioSource", "playOnAwake": False, "volume": 0.6}]),
        obj("Trash Drop", [0, 0.3, 0.8]),
    ])


def sound_hub():
    def source(name, **fields):
        c = {"type": "AudioSource", "playOnAwake": False}
        c.update(fields)
        return obj(name, components=[c])

    return obj("SoundController", components=[{
        "type": "SoundController", "bgMusicPlayer": "SoundController/Music",
        "buttonClickSound": "SoundController/Buttons", "toolSound": "SoundController/Tool",
        "interactingobjectSound": "SoundController/Objects", "soundImages": ["sound_off", "sound_on"]}],
        children=[source("Music", clip="music_loop", loop=True, volume=0.45, bus="Music"), source("Buttons"),
                  source("Tool", volume=0.8), source("Objects")])


def rect(anchor_min, anchor_max, pos, size, pivot=None):
    r = {"type": "RectTransform", "anchorMin": anchor_min, "anchorMax": anchor_max, "anchoredPosition": pos,
         "sizeDelta": size}
    if pivot:
        r["pivot"] = pivot
    return r


def text(value, size=28, align="MiddleCenter", color="#ffffff"):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}


def image(color, sprite=None):
    i = {"type": "Image", "color": color}
    if sprite:
        i["sprite"] = sprite
    return i


# The screen behind a dialog is dimmed, and a tap outside the dialog reaches nothing behind it.
DIALOG_BACKDROP = [0, 0, 0, 0.55]


def dialog_image(color):
    return dict(image(color), backdrop=DIALOG_BACKDROP)


def button(target, method, component):
    return {"type": "Button", "onClick": [{"target": target, "component": component, "method": method}]}


def label(value, size=28):
    return obj("Label", components=[rect([0, 0], [1, 1], [0, 0], [0, 0]), text(value, size)])


def icon(sprite, pos, size, anchor=(0, 0.5), tint=(1, 1, 1, 1)):
    """A button's picture: a square child that keeps the picture's shape, the button itself stays
    a plain coloured panel under it (a picture stretched over a whole button reads badly)."""
    return obj("Icon", components=[rect(list(anchor), list(anchor), pos, [size, size], list(anchor)),
                                   dict(image(list(tint), sprite), keepAspect=True, raycastTarget=False)])


def side_label(value, size, left):
    """A caption to the right of a button's icon: the button's width from `left` on."""
    return obj("Label", components=[rect([0, 0], [1, 1], [left / 2, 0], [-left, 0]), text(value, size)])


BURGER_STEPS = ["Cook a beef patty on the stove.", "Cut a bun, an onion and a tomato on the cutting board.",
                "Warm the bun halves on the stove.",
                "On a plate: bun, patty, tomato, onion, then cheese.", "Put the plate on the tray and serve."]
FRIES_STEPS = ["Peel a potato and cut it on the cutting board.", "Carry the bowl to the fryer and fry.",
               "Pour the fries onto the fries plate.", "Put the plate on the tray and serve."]


def hud():
    # The steps fill the panel under the Burger/Fries tabs (whose bottom is 110 below the top):
    # 130 from the top, 30 from the bottom, 40 in from each side.
    steps_rect = rect([0, 0], [1, 1], [0, -50], [-80, -160])
    recipe_panels = [
        obj("Burger Recipe", active=False, components=[steps_rect, text("\n".join(BURGER_STEPS), 26, "UpperLeft")]),
        obj("Fries Recipe", active=False, components=[dict(steps_rect), text("\n".join(FRIES_STEPS), 26, "UpperLeft")]),
    ]
    return obj("HUD", components=[
        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
        {"type": "UIController",
         "instructionPanelText": "HUD/Steps Panel/Steps Text",
         "instructionText": "HUD/Instruction Line",
         "initializeTaskTxt": "HUD/Start Task Text",
         "recipePanelButton": "HUD/Recipe Button",
         "recipeMainPanel": "HUD/Recipe Panel",
         "recipeButtons": ["HUD/Recipe Panel/Burger", "HUD/Recipe Panel/Fries"],
         "recipePanels": ["HUD/Recipe Panel/Burger Recipe", "HUD/Recipe Panel/Fries Recipe"],
         "topPlayerCashTxt": "HUD/Top Cash/Cash Text",
         "adTimerText": "HUD/Ad Timer/Ad Timer Text",
         "actionHandBtn": "HUD/Action Button",
         "playerInventoryPanel": "HUD/Inventory Panel",
         "playerInventoryBtn": "HUD/Inventory Button",
         "restStoreBtn": "HUD/Store Button",
         "hoverItemNameText": "HUD/Hover Label",
         "defaultButtonSprite": "icon_hand",
         "useControl": "HUD/Bindings/Use",
         "settingPanel": "HUD/Settings Panel",
         "senSitivitySlider": "HUD/Settings Panel/Sensitivity Slider",
         "sensitivityTxt": "HUD/Settings Panel/Sensitivity Text",
         "soundBtnTxt": "HUD/Settings Panel/Sound Button/Label",
         "soundButton": "HUD/Settings Panel/Sound Button/Icon",
         "buttonClickedSound": "ui_click", **SWITCH_COLOURS},
        {"type": "RecipeInstruction", "burgerRecipeInstructions": BURGER_STEPS, "friesRecipeInstructions": FRIES_STEPS},
        {"type": "PauseMenu", "pausePanel": "HUD/Pause Menu", "gameplayControls": "HUD/Bindings",
         "buttonClickedSound": "ui_click", "menuSceneIndex": 0},
        game_options(),
        career_hud_fields(),
    ], children=[
        obj("Steps Panel", components=[rect([0, 1], [0, 1], [30, -30], [620, 110], [0, 1]), image([0.08, 0.08, 0.1, 0.75])],
            children=[obj("Steps Text", components=[rect([0, 0], [1, 1], [0, 0], [-30, -20]),
                                                    text("", 26, "MiddleLeft")])]),
        obj("Instruction Line", active=False,
            components=[rect([0.5, 0.5], [0.5, 0.5], [0, 260], [1000, 70]), text("", 34)]),
        obj("Start Task Text", active=False,
            components=[rect([0.5, 0.5], [0.5, 0.5], [0, 180], [900, 60]), text("", 30)]),
        obj("Top Cash", components=[rect([1, 1], [1, 1], [-30, -30], [260, 70], [1, 1]), image([0.08, 0.08, 0.1, 0.75])],
            children=[icon("icon_coin", [14, 0], 46),
                      obj("Cash Text", components=[rect([0, 0], [1, 1], [0, 0], [-20, 0]), text("0", 34, "MiddleRight")])]),
        # Under the top row (the pause and settings buttons end 100 below the top), clear of the
        # steps panel on its left.
        obj("Ad Timer", active=False, components=[rect([0.5, 1], [0.5, 1], [0, -120], [600, 60], [0.5, 1]),
                                                  image([0.08, 0.08, 0.1, 0.75])],
            children=[obj("Ad Timer Text", components=[rect([0, 0], [1, 1], [0, 0], [0, 0]), text("", 28)])]),
        obj("Crosshair", components=[rect([0.5, 0.5], [0.5, 0.5], [0, 0], [10, 10]),
                                     dict(image([1, 1, 1, 0.8]), raycastTarget=False)]),
        obj("Hover Label", active=False, components=[rect([0.5, 0.5], [0.5, 0.5], [0, -70], [700, 50]), text("", 30)]),
        # Tapped: interact or throw. Held while a tool is in hand: the use control (the "Use"
        # binding below).
        # Drawn without its sprites it must still read as a button: an amber disc-like square
        # with a caption (a placement slot renames it "Place Here").
        obj("Action Button", active=False,
            components=[rect([1, 0], [1, 0], [-200, 220], [200, 200]), image([0.96, 0.62, 0.18, 0.92], "action_button"),
                        button("HUD", "OnInteractBtnPressed", "UIController")],
            children=[obj("Icon", components=[rect([0, 0], [1, 1], [0, 0], [-40, -40]),
                                              dict(image([1, 1, 1, 0.25], "icon_hand"), raycastTarget=False)],
                          children=[label("ACTION", 30)])]),
        obj("Inventory Button", components=[rect([1, 0], [1, 0], [-430, 120], [160, 120]), image([0.25, 0.45, 0.7, 1]),
                                            button("HUD", "PlayerInventoryPanelBtnClick", "UIController")],
            children=[icon("icon_bag", [0, -8], 66, anchor=(0.5, 1)),
                      obj("Label", components=[rect([0, 0], [1, 0], [0, 24], [0, 40]), text("Bag", 26)])]),
        # The store opens from here once the store is part of the HUD.
        obj("Store Button", components=[rect([1, 1], [1, 1], [-310, -30], [160, 70], [1, 1]), image([0.2, 0.6, 0.35, 1]),
                                        {"type": "Button"}],
            children=[label("Store", 28)]),
        obj("Pause Button", components=[rect([0, 1], [0, 1], [670, -30], [90, 70], [0, 1]), image([0.35, 0.35, 0.4, 1]),
                                        button("HUD", "PauseBtnClick", "PauseMenu")],
            children=[label("II", 30)]),
        obj("Settings Button", components=[rect([0, 1], [0, 1], [780, -30], [170, 70], [0, 1]), image([0.35, 0.35, 0.4, 1]),
                                           button("HUD", "SettingBtnClick", "UIController")],
            children=[icon("icon_settings", [10, 0], 46), side_label("Settings", 26, 52)]),
        obj("Inventory Panel", active=False,
            components=[rect([0.5, 0], [0.5, 0], [0, 140], [1000, 160]), image([0.08, 0.08, 0.1, 0.85])],
            children=[obj("Tools", components=[rect([0, 0], [1, 1], [0, 0], [0, 0])], children=tool_buttons())]),
    ] + career_hud_widgets() + [
        pause_menu(),
        settings_panel(),
        # The touch controls the character controller reads: joystick on the left, look pad on the right.
        obj("Joystick", components=[{"type": "Joystick", "center": [220, 220], "handleRange": 90}]),
        obj("Look Pad", components=[{"type": "TouchPad"}]),
        obj("Bindings", children=bindings()),
        # Outside the gameplay bindings, which the pause menu switches off while it is open.
        obj("Pause Control", components=[{"type": "InputActionBinding", "action": "Pause", "button": "HUD/Pause Button"}]),
        obj("Recipe Button", active=False,
            components=[rect([0, 1], [0, 1], [30, -160], [200, 70], [0, 1]), image([0.95, 0.75, 0.2, 1]),
                        button("HUD", "OnRecipeButtonClicked", "UIController")],
            children=[label("Recipes")]),
        obj("Recipe Panel", active=False,
            components=[rect([0.5, 0.5], [0.5, 0.5], [0, 0], [1100, 700]), image([0.08, 0.08, 0.1, 0.92])],
            children=[
                obj("Burger", components=[rect([0, 1], [0, 1], [40, -40], [240, 70], [0, 1]), image([0.9, 0.4, 0.2, 1]),
                                          {"type": "Button"}], children=[label("Burger")]),
                obj("Fries", components=[rect([0, 1], [0, 1], [300, -40], [240, 70], [0, 1]), image([0.95, 0.8, 0.25, 1]),
                                         {"type": "Button"}], children=[label("Fries")]),
                obj("Close", components=[rect([1, 1], [1, 1], [-40, -40], [70, 70], [1, 1]), image([0.7, 0.2, 0.2, 1]),
                                         button("HUD", "RecipeMainPanelCloseButtton", "UIController")],
                    children=[label("X")]),
            ] + recipe_panels),
    ])


CAREER_PANEL = "HUD/Career Panel"
SUMMARY_PANEL = "HUD/Day Summary Panel"


def career_hud_fields():
    return {"type": "CareerHud", "careerPanel": CAREER_PANEL, "levelTxt": CAREER_PANEL + "/Level",
            "xpTxt": CAREER_PANEL + "/Bar/XP", "xpFill": CAREER_PANEL + "/Bar/Fill",
            "levelUpPanel": "HUD/Level Up", "levelUpTitle": "HUD/Level Up/Title", "levelUpText": "HUD/Level Up/Text",
            "summaryPanel": SUMMARY_PANEL, "summaryTitle": SUMMARY_PANEL + "/Title",
            "summaryLabels": SUMMARY_PANEL + "/Labels", "summaryValues": SUMMARY_PANEL + "/Values",
            "levelUpSound": "order_ready", "buttonClickedSound": "ui_click"}


def career_hud_widgets():
    """Career only (hidden in Classic): the level and experience bar under the cash, the level-up
    banner (below the crosshair, clear of the instruction line) and the day's summary."""
    bar = obj("Bar", components=[rect([0, 0.5], [1, 0.5], [70, 0], [-160, 30]), image([0.2, 0.2, 0.24, 1])], children=[
        obj("Fill", components=[rect([0, 0], [0, 1], [0, 0], [0, 0], [0, 0.5]),
                                dict(image([0.3, 0.75, 0.95, 1]), raycastTarget=False)]),
        obj("XP", components=[rect([0, 0], [1, 1], [0, 0], [0, 0]), text("0 / 50 XP", 22)]),
    ])
    panel = obj("Career Panel", active=False,
                components=[rect([1, 1], [1, 1], [-30, -112], [440, 56], [1, 1]), image([0.08, 0.08, 0.1, 0.75])],
                children=[obj("Level", components=[rect([0, 0], [0, 1], [14, 0], [130, 0], [0, 0.5]),
                                                   text("LEVEL 0", 26, "MiddleLeft", "#ffd34d")]), bar])
    level_up = obj("Level Up", active=False,
                   components=[rect([0.5, 0.5], [0.5, 0.5], [0, -240], [1000, 150]), image([0.12, 0.1, 0.04, 0.9])],
                   children=[obj("Title", components=[rect([0, 1], [1, 1], [0, -12], [0, 70], [0.5, 1]),
                                                      text("LEVEL 1!", 56, color="#ffd34d")]),
                             obj("Text", components=[rect([0, 0], [1, 0], [0, 14], [-40, 50], [0.5, 0]),
                                                     text("", 28)])])
    summary = obj("Day Summary Panel", active=False,
                  components=[rect([0.5, 0.5], [0.5, 0.5], [0, 0], [900, 640]), dialog_image([0.08, 0.08, 0.1, 0.96])],
                  children=[
                      obj("Title", components=[rect([0.5, 1], [0.5, 1], [0, -36], [800, 80], [0.5, 1]),
                                               text("End of Day 1", 50, color="#ffd34d")]),
                      obj("Labels", components=[rect([0, 0.5], [0, 0.5], [70, 10], [480, 360], [0, 0.5]),
                                                text("", 32, "MiddleLeft")]),
                      obj("Values", components=[rect([1, 0.5], [1, 0.5], [-70, 10], [300, 360], [1, 0.5]),
                                                text("", 32, "MiddleRight")]),
                      obj("Close", components=[rect([0.5, 0], [0.5, 0], [0, 40], [360, 90], [0.5, 0]),
                                               image([0.2, 0.55, 0.3, 1]), button("HUD", "CloseDaySummary", "CareerHud")],
                          children=[label("Close", 34)]),
                  ])
    return [panel, level_up, summary]


TOOL_LABELS = {"EmptyHand": "Hands", "waterShower": "Water Spray", "Dustbin": "Trash Bag", "WallBrush": "Wall Roller",
               "FloorHammer": "Floor Hammer", "CeilingBrushRod": "Ceiling Roller"}


def tool_buttons():
    """One button per hand state, in value order (the HUD wires each to its state)."""
    out = []
    for i, (state, _name, _h, _w, _t, _a, sprite, *_rest) in enumerate(TOOLS):
        out.append(obj(state, components=[rect([0, 0.5], [0, 0.5], [20 + 165 * i, 0], [150, 130], [0, 0.5]),
                                          image([0.25, 0.25, 0.3, 1]), {"type": "Button"}],
                       children=[icon(sprite, [0, -6], 78, anchor=(0.5, 1)),
                                 obj("Label", components=[rect([0, 0], [1, 0], [0, 20], [0, 40]),
                                                          text(TOOL_LABELS[state], 22)])]))
    return out


SETTINGS_PANEL = "HUD/Settings Panel"


def option_caption(name, caption, x, y, width=420):
    return obj(name, components=[rect([0, 1], [0, 1], [x, y], [width, 70], [0, 1]), text(caption, 30, "MiddleLeft")])


# An on/off switch's colours; the game recolours a switch when it shows its value.
SWITCH_ON = [0.2, 0.55, 0.3, 1]
SWITCH_OFF = [0.4, 0.4, 0.44, 1]
SWITCH_COLOURS = {"switchOnColor": SWITCH_ON, "switchOffColor": SWITCH_OFF}
# A button that shows a value other than on or off (the frame rate).
VALUE_BUTTON = [0.3, 0.4, 0.6, 1]


def switch_colour(value):
    return {"ON": SWITCH_ON, "OFF": SWITCH_OFF}.get(value, VALUE_BUTTON)


def option_button(name, method, x, y, value="OFF", component="GameOptions", sprite=None):
    """A setting switched by a tap; its label shows the value (beside its picture, if it has one)."""
    children = [icon(sprite, [10, 0], 50), side_label(value, 30, 56)] if sprite else [label(value, 30)]
    return obj(name, components=[rect([0, 1], [0, 1], [x, y], [180, 70], [0, 1]), image(switch_colour(value)),
                                 button("HUD", method, component)], children=children)


def option_value(name, x, y, value):
    return obj(name, components=[rect([0, 1], [0, 1], [x, y], [180, 60], [0, 1]), text(value, 30, "MiddleRight")])


def option_slider(name, method, x, y, low, high, value, component="GameOptions"):
    return obj(name, components=[
        rect([0, 1], [0, 1], [x, y], [600, 50], [0, 1]), image([0.3, 0.3, 0.35, 1]),
        {"type": "Slider", "minValue": low, "maxValue": high, "wholeNumbers": True, "value": value,
         "onValueChanged": [{"target": "HUD", "component": component, "method": method}]}])


def settings_panel():
    # Two columns: the sound and look settings on the left, the controls and the display on the
    # right. Each row is a caption with a value or a switch at its right end.
    left, right, value_x = 60, 800, 480
    return obj("Settings Panel", active=False,
               components=[rect([0.5, 0.5], [0.5, 0.5], [0, 0], [1500, 900]), image([0.08, 0.08, 0.1, 0.96])],
               children=[
                   obj("Title", components=[rect([0.5, 1], [0.5, 1], [0, -25], [600, 70], [0.5, 1]), text("Settings", 44)]),
                   option_caption("Sound Caption", "Music and sound", left, -120),
                   option_button("Sound Button", "OnChangeMusic", left + value_x, -120, "ON", "UIController",
                                 sprite="sound_on"),
                   option_caption("Sensitivity Caption", "Look sensitivity", left, -220),
                   option_value("Sensitivity Text", left + value_x, -225, "Medium"),
                   option_slider("Sensitivity Slider", "OnUpdateSensitivityGamePlay", left, -295, 0, 12, 6, "UIController"),
                   option_caption("Music Volume Caption", "Music volume", left, -390),
                   option_value("Music Volume Text", left + value_x, -395, "100%"),
                   option_slider("Music Volume Slider", "OnMusicVolumeChanged", left, -465, 0, 10, 10),
                   option_caption("Effects Volume Caption", "Effects volume", left, -560),
                   option_value("Effects Volume Text", left + value_x, -565, "100%"),
                   option_slider("Effects Volume Slider", "OnEffectsVolumeChanged", left, -635, 0, 10, 10),
                   option_caption("Invert Look Caption", "Invert look", right, -120),
                   option_button("Invert Look Button", "OnInvertLookBtnClick", right + value_x, -120),
                   option_caption("Floating Joystick Caption", "Floating joystick", right, -210),
                   option_button("Floating Joystick Button", "OnFloatingJoystickBtnClick", right + value_x, -210),
                   option_caption("Dead Zone Caption", "Joystick dead zone", right, -300),
                   option_value("Dead Zone Text", right + value_x, -305, "10%"),
                   option_slider("Dead Zone Slider", "OnDeadZoneChanged", right, -375, 0, 40, 10),
                   option_caption("Left Handed Caption", "Left-handed layout", right, -460),
                   option_button("Left Handed Button", "OnLeftHandedBtnClick", right + value_x, -460),
                   option_caption("Button Size Caption", "Button size", right, -550),
                   option_value("Button Size Text", right + value_x, -555, "100%"),
                   option_slider("Button Size Slider", "OnButtonScaleChanged", right, -625, 75, 150, 100),
                   option_caption("Frame Rate Caption", "Frames per second", right, -710),
                   option_button("Frame Rate Button", "OnFrameRateBtnClick", right + value_x, -710, "60"),
                   obj("Close", components=[rect([0.5, 0], [0.5, 0], [0, 30], [260, 80], [0.5, 0]), image([0.7, 0.2, 0.2, 1]),
                                            button("HUD", "HideSettingPanel", "UIController")],
                       children=[label("Close", 32)]),
               ])


def game_options():
    p = SETTINGS_PANEL
    return {"type": "GameOptions",
            "musicVolumeSlider": f"{p}/Music Volume Slider", "musicVolumeTxt": f"{p}/Music Volume Text",
            "effectsVolumeSlider": f"{p}/Effects Volume Slider", "effectsVolumeTxt": f"{p}/Effects Volume Text",
            "invertLookBtnTxt": f"{p}/Invert Look Button/Label",
            "floatingJoystickBtnTxt": f"{p}/Floating Joystick Button/Label",
            "deadZoneSlider": f"{p}/Dead Zone Slider", "deadZoneTxt": f"{p}/Dead Zone Text",
            "leftHandedBtnTxt": f"{p}/Left Handed Button/Label",
            "buttonScaleSlider": f"{p}/Button Size Slider", "buttonScaleTxt": f"{p}/Button Size Text",
            "frameRateBtnTxt": f"{p}/Frame Rate Button/Label",
            "buttonClickedSound": "ui_click", **SWITCH_COLOURS,
            # The thumb's controls: mirrored by the left-handed layout, grown by the button size.
            "touchButtons": ["HUD/Action Button", "HUD/Inventory Button"],
            "joystick": "HUD/Joystick"}


def pause_menu():
    def entry(name, method, y, colour, caption):
        return obj(name, components=[rect([0.5, 0.5], [0.5, 0.5], [0, y], [460, 110]), image(colour),
                                     button("HUD", method, "PauseMenu")], children=[label(caption, 38)])

    # A dimmed screen that takes every tap, with the three choices in the middle.
    return obj("Pause Menu", active=False, components=[rect([0, 0], [1, 1], [0, 0], [0, 0]), image([0, 0, 0, 0.55])],
               children=[
                   obj("Box", components=[rect([0.5, 0.5], [0.5, 0.5], [0, 0], [620, 620]), image([0.08, 0.08, 0.1, 0.94])],
                       children=[
                           obj("Title", components=[rect([0.5, 1], [0.5, 1], [0, -40], [560, 80], [0.5, 1]), text("Paused", 52)]),
                           entry("Resume", "ResumeBtnClick", 90, [0.2, 0.65, 0.3, 1], "Resume"),
                           entry("Settings", "PauseSettingsBtnClick", -40, [0.3, 0.4, 0.6, 1], "Settings"),
                           entry("Quit To Menu", "QuitToMenuBtnClick", -170, [0.6, 0.25, 0.25, 1], "Quit to menu"),
                       ]),
               ])


def bindings():
    """The desktop's named controls on the HUD's widgets."""
    def bind(name, action, target, **fields):
        c = {"type": "InputActionBinding", "action": action, "button": target}
        c.update(fields)
        return obj(name, components=[c])

    use = bind("Use", "Use", "HUD/Action Button", hold=True,
               onPressed=[{"target": "Player", "component": "PlayerController", "method": "PointerDown"},
                          {"target": "HUD", "component": "UIController", "method": "OnInteractBtnPressed"}],
               onReleased=[{"target": "Player", "component": "PlayerController", "method": "PointerUp"}])
    # Switched on by the HUD while a tool is in hand.
    use["components"][0]["enabled"] = False
    return [bind("Action", "Action", "HUD/Action Button"), use,
            bind("ToolPanel", "ToolPanel", "HUD/Inventory Button"), bind("Store", "Store", "HUD/Store Button"),
            bind("Settings", "Settings", "HUD/Settings Button")]


def main_menu_scene():
    loading = obj("Loading Screen", active=False, components=[
        {"type": "Canvas", "sortingOrder": 100, "referenceResolution": [1920, 1080]},
        rect([0, 0], [1, 1], [0, 0], [0, 0]), image([0.05, 0.05, 0.07, 1])],
        children=[obj("Loading Text", components=[rect([0.5, 0.5], [0.5, 0.5], [0, 0], [600, 80]),
                                                  text("Loading...", 40)])])
    objects = [
        obj("Main Camera", [0, 1.6, -4]),
        # Kept across scene loads, with the loading screen below it.
        obj("GameManager", components=[{"type": "GameManager", "levelLoadingScreen": "GameManager/Loading Screen",
                                        "menuItems": MENU, "categoriesUIData": categories_ui()}],
            children=[loading]),
        obj("PlayerData", components=[{"type": "PlayerData"}]),
        sound_hub(),
        obj("Menu", components=[
            {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
            dict({"type": "MainMenu", "playerCash": "Menu/Cash/Cash Text", "playSceneIndex": 1,
                  "gameModeTxt": "Menu/Game Mode/Label", "gameModeHint": "Menu/Game Mode Hint"}, **main_menu_fields())],
            children=[
                obj("Title", components=[rect([0.5, 1], [0.5, 1], [0, -160], [1200, 140], [0.5, 1]),
                                         text("Diner Revival", 96)]),
                obj("Cash", components=[rect([1, 1], [1, 1], [-30, -30], [260, 70], [1, 1]), image([0.08, 0.08, 0.1, 0.75])],
                    children=[icon("icon_coin", [14, 0], 46),
                              obj("Cash Text", components=[rect([0, 0], [1, 1], [0, 0], [-20, 0]),
                                                           text("0", 34, "MiddleRight")])]),
                # The way to play, chosen before play: Classic or Career.
                menu_button("Game Mode", [0, 130], [420, 90], VALUE_BUTTON, "OnChangeGameMode", "MODE: CLASSIC", 34),
                obj("Game Mode Hint", components=[rect([0.5, 0.5], [0.5, 0.5], [0, 60], [1000, 44]),
                                                  text("", 26, color="#d8d8e0")]),
                obj("Play", components=[rect([0.5, 0.5], [0.5, 0.5], [0, -60], [420, 120]), image([0.2, 0.65, 0.3, 1]),
                                        button("Menu", "OnPressPlay", "MainMenu")],
                    children=[label("PLAY", 48)]),
            ] + main_menu_widgets()),
        ads_object(),
    ]
    return {"name": "MainMenu", "objects": objects}


# ------------------------------------------------------------------------------------ store
# The store's panels in the HUD, its widget templates, the grocery shelf with its ingredient
# templates and the slot components of the restaurant's furniture and equipment slots. The store
# builds itself from the templates by child index (see src/store/ui_controller_store.h).

STORE_TEMPLATES = ["StoreCategoryButton", "StoreCategoryPanel", "StoreSubCategoryButton", "StoreSubCategoryPanel",
                   "StoreItem"]
# (template, kitchen item id, shape, size, material, colour)
# (template, kitchen item id, model, size of its box): the objects are centred on their boxes, the
# models stand on their bottoms.
INGREDIENTS = [
    ("GroceryBun", 1, "bun_whole", [0.12, 0.07, 0.12]),
    ("GroceryPotato", 2, "potato_whole", [0.08, 0.06, 0.1]),
    ("GroceryOnion", 3, "onion_whole", [0.08, 0.08, 0.08]),
    ("GroceryTomato", 4, "tomato_whole", [0.08, 0.07, 0.08]),
    ("GroceryPatty", 5, "patty_raw", [0.1, 0.025, 0.1]),
    ("GroceryCheese", 6, "cheese_slice", [0.09, 0.01, 0.09]),
]


def ingredient_renderer(model, size):
    # Slot 0 is the skin: the peeler puts the peeled potato's material there.
    return model_renderer(model, center=[0, -size[1] / 2, 0], materials=[None])
GROCERY_SHELF = (8.0, FLOOR_Y, -21.65)


def store_templates():
    files = {}
    t = {
        "StoreCategoryButton": obj("StoreCategoryButton", components=[
            rect([0.5, 1], [0.5, 1], [0, 0], [280, 90], [0.5, 1]), image([0.2, 0.45, 0.7, 1]), {"type": "Button"}],
            children=[obj("Label", components=[rect([0, 0], [1, 1], [40, 0], [-80, 0]), text("", 28)]),
                      obj("Icon", components=[rect([0, 0.5], [0, 0.5], [45, 0], [60, 60]),
                                              dict(image([1, 1, 1, 1]), raycastTarget=False)])]),
        "StoreCategoryPanel": obj("StoreCategoryPanel", components=[rect([0, 0], [1, 1], [0, 0], [0, 0])], children=[
            obj("Sub Category Buttons", components=[rect([0, 1], [1, 1], [0, 0], [0, 80], [0.5, 1])]),
            obj("Sub Category Panels", components=[rect([0, 0], [1, 1], [0, -50], [0, -100])])]),
        "StoreSubCategoryButton": obj("StoreSubCategoryButton", components=[
            rect([0, 1], [0, 1], [0, 0], [240, 64], [0, 1]), image([0.3, 0.3, 0.36, 1]), {"type": "Button"}],
            children=[label("", 24)]),
        "StoreSubCategoryPanel": obj("StoreSubCategoryPanel", components=[rect([0, 0], [1, 1], [0, 0], [0, 0])], children=[
            obj("Viewport", components=[rect([0, 0], [1, 1], [0, 0], [0, 0])], children=[
                obj("Content", components=[rect([0, 0], [1, 1], [0, 0], [0, 0])])])]),
        "StoreItem": obj("StoreItem", components=[
            rect([0, 1], [0, 1], [0, 0], [250, 210], [0, 1]), image([0.16, 0.16, 0.2, 1]), {"type": "Button"}],
            children=[obj("Name", components=[rect([0, 1], [1, 1], [0, -10], [-20, 50], [0.5, 1]), text("", 24)]),
                      obj("Price", components=[rect([0, 0], [1, 0], [0, 10], [-20, 44], [0.5, 0]),
                                               text("", 28, color="#ffd75a")]),
                      obj("Picture", components=[rect([0.5, 0.5], [0.5, 0.5], [0, 0], [100, 90]),
                                                 dict(image([1, 1, 1, 1]), raycastTarget=False)]),
                      # Shown by the store while the player has one of the item to sell back.
                      obj("Sell", active=False, components=[
                          rect([1, 0], [1, 0], [-8, 12], [70, 40], [1, 0]), image([0.72, 0.25, 0.2, 1]),
                          {"type": "Button"}], children=[label("SELL", 20)])]),
    }
    for (name, _id, model, size) in INGREDIENTS:
        grocery = {"type": "InteractableObjects", "gameObjectName": name[len("Grocery"):], "camChildScale": 1.0,
                   "pickedPosition": [0, -0.1, 0.35]}
        grocery.update(OBJECT_SOUNDS)
        t[name] = obj(name, components=[grocery, ingredient_renderer(model, size), box_collider(size), body(0.2)])
    for name, tpl in t.items():
        files[f"templates/{name}.json"] = tpl
    return files


def with_table_seats(files):
    """Gives the dining tables' Furniture component its seating points."""
    for (_stem, _id, _name, _price, template) in FURNITURE[0][1]:
        path = f"templates/{template}.json"
        tpl = files[path]
        furniture = next(c for c in tpl["components"] if c["type"] == "Furniture")
        furniture["tables"] = {"customerSittingPoint": "./SittingPoint", "customerStandPoint": "./StandPoint",
                               "tableTrayPoint": "./TrayPoint"}
    return files


def store_panels():
    def btn(name, method, pos, size, colour, caption, anchor=(0.5, 0), pivot=(0.5, 0)):
        call = [{"target": "HUD", "component": "UIController", "method": method}] if method else []
        return obj(name, components=[rect(list(anchor), list(anchor), pos, size, list(pivot)), image(colour),
                                     {"type": "Button", "onClick": call}], children=[label(caption, 30)])

    store = obj("Store Panel", active=False,
                components=[rect([0.5, 0.5], [0.5, 0.5], [0, 0], [1500, 860]), image([0.08, 0.08, 0.1, 0.95])],
                children=[
                    obj("Title", components=[rect([0.5, 1], [0.5, 1], [0, -20], [600, 70], [0.5, 1]), text("Store", 44)]),
                    obj("Cash", components=[rect([1, 1], [1, 1], [-130, -25], [260, 60], [1, 1]),
                                            text("0", 34, "MiddleRight", "#ffd75a")]),
                    obj("Categories", components=[rect([0, 1], [0, 1], [20, -100], [300, 0], [0, 1])]),
                    obj("Items", components=[rect([0, 0], [1, 1], [160, -40], [-360, -120])]),
                    btn("Close", "HideRestaurantStorePanel", [-20, -20], [90, 70], [0.7, 0.2, 0.2, 1], "X",
                        anchor=(1, 1), pivot=(1, 1)),
                ])
    def confirm_panel(name, action, colour, cancel):
        return obj(name, active=False,
                   components=[rect([0.5, 0.5], [0.5, 0.5], [0, 0], [700, 460]), dialog_image([0.1, 0.1, 0.13, 1])],
                   children=[
                       obj("Item Name", components=[rect([0.5, 1], [0.5, 1], [0, -30], [640, 60], [0.5, 1]), text("", 36)]),
                       obj("Item Image", components=[rect([0.5, 0.5], [0.5, 0.5], [0, 40], [140, 120]),
                                                     dict(image([1, 1, 1, 1]), raycastTarget=False)]),
                       obj("Price", components=[rect([0.5, 0.5], [0.5, 0.5], [0, -60], [300, 60]),
                                                text("", 36, color="#ffd75a")]),
                       btn("Confirm", None, [-150, 30], [240, 80], colour, action),
                       btn("Cancel", cancel, [150, 30], [240, 80], [0.7, 0.2, 0.2, 1], "Cancel"),
                   ])

    confirm = confirm_panel("Buy Confirm Panel", "Buy", [0.2, 0.6, 0.35, 1], "DisableStoreBuyConfirmPanel")
    sell = confirm_panel("Sell Confirm Panel", "Sell", [0.2, 0.45, 0.7, 1], "DisableStoreSellConfirmPanel")
    response = obj("Buy Response Panel", active=False,
                   components=[rect([0.5, 0.5], [0.5, 0.5], [0, 0], [760, 300]), dialog_image([0.1, 0.1, 0.13, 1])],
                   children=[
                       obj("Message", components=[rect([0.5, 1], [0.5, 1], [0, -40], [700, 120], [0.5, 1]), text("", 34)]),
                       btn("OK", "DisableResponsePanel", [0, 30], [240, 80], [0.2, 0.45, 0.7, 1], "OK"),
                   ])
    return [store, confirm, sell, response]


STORE_HUD_FIELDS = {
    "restStorePanel": "HUD/Store Panel",
    "restStoreCatContent": "HUD/Store Panel/Categories",
    "restStoreSubItemsParent": "HUD/Store Panel/Items",
    "playerCashInProductPanel": "HUD/Store Panel/Cash",
    "storeCategoryBtnPrefab": "StoreCategoryButton",
    "storeCategoryPanelPrefab": "StoreCategoryPanel",
    "storeSubCategoryBtnPrefab": "StoreSubCategoryButton",
    "storeSubCategoryPanelPrefab": "StoreSubCategoryPanel",
    "storeItemPrefab": "StoreItem",
    "storeBuyConfirmPanel": "HUD/Buy Confirm Panel",
    "confirmPanelPriceTxt": "HUD/Buy Confirm Panel/Price",
    "confirmPanelItemName": "HUD/Buy Confirm Panel/Item Name",
    "confirmPanelItemImg": "HUD/Buy Confirm Panel/Item Image",
    "confirmPanelBtn": "HUD/Buy Confirm Panel/Confirm",
    "storeBuyResponsePanel": "HUD/Buy Response Panel",
    "buyResponseText": "HUD/Buy Response Panel/Message",
    "storeSellConfirmPanel": "HUD/Sell Confirm Panel",
    "sellPanelPriceTxt": "HUD/Sell Confirm Panel/Price",
    "sellPanelItemName": "HUD/Sell Confirm Panel/Item Name",
    "sellPanelItemImg": "HUD/Sell Confirm Panel/Item Image",
    "sellPanelBtn": "HUD/Sell Confirm Panel/Confirm",
}


def with_store(scene):
    """The gameplay scene with the store: its panels and fields on the HUD, the slot components,
    the kitchen inventory and the grocery shelf."""
    objects = {o["name"]: o for o in scene["objects"]}
    hud_obj = objects["HUD"]
    controller = next(c for c in hud_obj["components"] if c["type"] == "UIController")
    controller.update(STORE_HUD_FIELDS)
    for child in hud_obj["children"]:
        if child["name"] == "Store Button":
            for c in child["components"]:
                if c["type"] == "Button":
                    c["onClick"] = [{"target": "HUD", "component": "UIController",
                                     "method": "RestaurantStorePanelBtnClick"}]
    hud_obj["children"].extend(store_panels())

    groups = {g["name"]: g for g in objects["Restaurant"]["children"]}
    for group, kind in (("Tables", "Furniture_Indicator"), ("Kitchen", "KitchenEquipmentIndicator")):
        for slot in groups[group]["children"]:
            for c in slot.get("components", []):
                if c["type"] == "Indicator":
                    c["type"] = kind
                    c["itemName"] = c.get("gameObjectName", "")
    x0, y0, z0 = GROCERY_SHELF
    displays = []
    for i, (name, item_id, model, size) in enumerate(INGREDIENTS):
        displays.append(obj(name[len("Grocery"):] + " Shelf", [-0.75 + 0.3 * i, 1.0, 0],
                            [{"type": "GroceryItems"}, ingredient_renderer(model, size), box_collider(size)]))
    # Index = the kitchen item id; id 0 has no ingredient.
    shelf_templates = [None] + [name for (name, *_rest) in INGREDIENTS]
    groups["Kitchen"]["children"].append(obj("Grocery Shelf", [x0, y0, z0], [
        {"type": "GroceryShelfItem", "groceryShelfItem": shelf_templates},
        renderer("box", [1.8, 1.0, 0.4], ["wood_dark"], center=[0, 0.5, 0]),
        box_collider([1.8, 1.0, 0.4], [0, 0.5, 0])], children=displays))
    scene["objects"].append(obj("KitchenInventory", components=[{
        "type": "KitchenInventory", "cuttingBoard": "Restaurant/Kitchen/Cutting Board Place",
        "kitchenBuyableItems": [{"itemId": item_id, "quantity": 0} for (_n, item_id, *_r) in INGREDIENTS]}]))
    return scene


# ---------------------------------------------------- main menu, advertising and shortcuts
# The menu's settings, quit and rewarded-cash widgets, the persistent advertising object, and the
# rewarded renovation shortcuts of the gameplay scene (trigger components and their panels).

# Minimum seconds between an advert and the next interstitial.
INTERSTITIAL_AD_DELAY = 30.0
SHORTCUT_TRIGGER_TYPES = {"Wall": "WallRvRequest", "Floor": "FloorRvRequest", "Ceiling": "CeillingRvRequest",
                          "Trash": "TrashRvRequest", "Stains": "StainsRvRequest"}
# (kind, ShortcutPanels field, offer text)
SHORTCUT_PANELS = [
    ("Wall", "wallRvPanel", "Watch a video to paint a fifth of the walls."),
    ("Floor", "floorRvPanel", "Watch a video to redo a fifth of the floor."),
    ("Ceiling", "ceillingRvPanel", "Watch a video to paint a fifth of the ceiling."),
    ("Trash", "trashRvPanel", "Watch a video to clear a fifth of the trash."),
    ("Stains", "stainsRvPanel", "Watch a video to wash off a fifth of the stains."),
]


def menu_button(name, pos, size, colour, target_method, caption, size_text=36, active=True, ink="#ffffff"):
    caption_obj = obj("Label", components=[rect([0, 0], [1, 1], [0, 0], [0, 0]), text(caption, size_text, color=ink)])
    return obj(name, active=active, components=[rect([0.5, 0.5], [0.5, 0.5], pos, size), image(colour),
                                                button("Menu", target_method, "MainMenu")],
               children=[caption_obj])


def menu_panel(name, children):
    return obj(name, active=False, components=[rect([0.5, 0.5], [0.5, 0.5], [0, 0], [900, 560]),
                                               dialog_image([0.08, 0.08, 0.1, 1])], children=children)


def main_menu_fields():
    return {"settingPanel": "Menu/Settings Panel", "quitPanel": "Menu/Quit Panel",
            "soundButton": "Menu/Settings Panel/Sound/Icon", "soundBtnTxt": "Menu/Settings Panel/Sound/Label",
            "moreGamesAddress": "", "messageText": "Menu/Message", **SWITCH_COLOURS}


def main_menu_widgets():
    sound = obj("Sound", components=[rect([0.5, 0.5], [0.5, 0.5], [0, 20], [360, 110]),
                                     image(SWITCH_ON), button("Menu", "OnChangeMusic", "MainMenu")],
                children=[icon("sound_on", [24, 0], 80), side_label("ON", 40, 104)])
    settings = menu_panel("Settings Panel", [
        obj("Title", components=[rect([0.5, 1], [0.5, 1], [0, -40], [800, 80], [0.5, 1]), text("Settings", 48)]),
        obj("Sound Caption", components=[rect([0.5, 0.5], [0.5, 0.5], [0, 120], [600, 60]), text("Sound", 34)]),
        sound,
        menu_button("Close", [0, -190], [300, 90], [0.7, 0.2, 0.2, 1], "OnpressRevert", "Close"),
    ])
    quit_panel = menu_panel("Quit Panel", [
        obj("Question", components=[rect([0.5, 0.5], [0.5, 0.5], [0, 120], [800, 100]), text("Quit the game?", 48)]),
        menu_button("Yes", [-180, -120], [300, 100], [0.7, 0.2, 0.2, 1], "QuitGame", "Yes"),
        menu_button("No", [180, -120], [300, 100], [0.2, 0.55, 0.3, 1], "CloseQuitPanel", "No"),
    ])
    return [
        menu_button("Free Cash", [0, -220], [420, 110], [0.95, 0.75, 0.2, 1], "OnRewardedCashAd", "+50 CASH (VIDEO)", 34,
                    ink="#2a2110"),
        menu_button("Settings", [-560, -420], [300, 100], [0.3, 0.4, 0.6, 1], "OnpressSettings", "SETTINGS"),
        menu_button("More Games", [0, -420], [300, 100], [0.3, 0.4, 0.6, 1], "OpenMoreGames", "MORE GAMES"),
        menu_button("Quit", [560, -420], [300, 100], [0.6, 0.25, 0.25, 1], "EnableQuitPanel", "QUIT"),
        # A short-lived line under the video button ("Ad not loaded").
        obj("Message", active=False, components=[rect([0.5, 0.5], [0.5, 0.5], [0, -315], [1000, 60]), text("", 34)]),
        settings,
        quit_panel,
    ]


def ads_object():
    # Kept across scene loads with the two network controllers and the consent component.
    return obj("Ads", components=[{"type": "AdsMediationManager", "interstitialAdDelay": INTERSTITIAL_AD_DELAY},
                                  {"type": "ConsentController"}, {"type": "DirectAdsController"},
                                  {"type": "MediationAdsController"}])


def shortcut_trigger_components(kind):
    return [{"type": SHORTCUT_TRIGGER_TYPES[kind]}, box_collider([1.6, 2.0, 1.6], trigger=True)]


def shortcut_panels():
    # Each panel's video button is the third child of its first child.
    panels = []
    fields = {"type": "ShortcutPanels"}
    for kind, field, offer in SHORTCUT_PANELS:
        name = f"{kind} Shortcut Panel"
        fields[field] = f"Shortcut Panels/{name}"
        panels.append(obj(name, active=False, components=[rect([0.5, 0.5], [0.5, 0.5], [0, 0], [900, 460]),
                                                          dialog_image([0.08, 0.08, 0.1, 0.95])], children=[
            obj("Content", components=[rect([0, 0], [1, 1], [0, 0], [0, 0])], children=[
                obj("Title", components=[rect([0.5, 1], [0.5, 1], [0, -30], [800, 70], [0.5, 1]), text("Shortcut", 44)]),
                obj("Offer", components=[rect([0.5, 0.5], [0.5, 0.5], [0, 40], [820, 120]), text(offer, 32)]),
                obj("Watch", components=[rect([0.5, 0.5], [0.5, 0.5], [-170, -140], [300, 100]),
                                         image([0.2, 0.65, 0.3, 1]), {"type": "Button"}], children=[label("WATCH")]),
                obj("Close", components=[rect([0.5, 0.5], [0.5, 0.5], [170, -140], [300, 100]), image([0.7, 0.2, 0.2, 1]),
                                         button("Shortcut Panels", "CloseRVPanels", "ShortcutPanels")],
                    children=[label("NO THANKS")]),
            ])]))
    return obj("Shortcut Panels", components=[
        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5, "sortingOrder": 10},
        rect([0, 0], [1, 1], [0, 0], [0, 0]), fields], children=panels)


def footprints(objects, offset=(0.0, 0.0, 0.0)):
    """Floor rectangles (x0, z0, x1, z1) of the scene's box colliders and slot volumes, through
    the parents' positions; a quarter turn swaps a box's sides."""
    out = []
    for o in objects:
        p = o.get("position", [0, 0, 0])
        pos = (offset[0] + p[0], offset[1] + p[1], offset[2] + p[2])
        yaw = round(o.get("rotation", [0, 0, 0])[1]) % 180
        kinds = {c["type"] for c in o.get("components", [])}
        for c in o.get("components", []):
            # Floors and ceilings are walked on; of the trigger volumes only the slots are kept clear.
            if c["type"] != "BoxCollider" or kinds & {"FloorPaint", "CeilPaint"}:
                continue
            if c.get("isTrigger") and o.get("tag") != "Indicator":
                continue
            sx, _, sz = c["size"]
            cx, _, cz = c.get("center", [0, 0, 0])
            if yaw == 90:
                sx, sz, cx, cz = sz, sx, cz, cx
            out.append((pos[0] + cx - sx / 2, pos[2] + cz - sz / 2, pos[0] + cx + sx / 2, pos[2] + cz + sz / 2))
        out += footprints(o.get("children", []), pos)
    return out


def place_trash(container, scene):
    """Scatters the trash over the floor, a hand's width clear of every wall, counter, station
    and slot, so that every piece can be seen and reached."""
    keep_out = [(x0 - 0.3, z0 - 0.3, x1 + 0.3, z1 + 0.3) for (x0, z0, x1, z1) in footprints(scene["objects"])]
    rng = random.Random(7)
    # (model, the size of the piece's box): every eighth piece of the bottles' turn is a can.
    shapes = [("trash_box", [0.25, 0.18, 0.2]), ("trash_paper_ball", [0.22, 0.22, 0.22]),
              ("trash_bottle", [0.1, 0.25, 0.1]), ("trash_flat_box", [0.4, 0.05, 0.3])]
    trash = []
    for i in range(30):
        # Two thirds in the dining room, the rest in the kitchen.
        z_range = (-17.0, -12.6) if i < 20 else (-21.4, -18.6)
        for _attempt in range(1000):
            x, z = rng.uniform(0.6, 11.4), rng.uniform(*z_range)
            if not any(x0 < x < x1 and z0 < z < z1 for (x0, z0, x1, z1) in keep_out):
                break
        else:
            raise SystemExit(f"no free floor for Trash {i}")
        model, size = shapes[i % len(shapes)]
        if i % 8 == 6:
            model = "trash_can"
        trash.append(obj(f"Trash {i}", [x, FLOOR_Y, z],
                         [{"type": "TrashObject", "gameObjectName": "Trash", "camChildScale": 1.0,
                           "pickedPosition": [0, -0.1, 0.2], "pickObjectSound": "obj_pick",
                           "throwObjectSound": "obj_throw", "bagEffect": "TrashPuff", "bagSound": "trash_puff"},
                          model_renderer(model), box_collider(size, [0, size[1] / 2, 0]), body(0.5)],
                         rotation=[0, round(rng.uniform(0, 360), 1), 0]))
    container["children"] = trash


def outputs():
    files = {}
    files["scenes/gameplay.json"] = with_store(gameplay_scene())
    files["scenes/main_menu.json"] = main_menu_scene()
    for name, t in templates().items():
        files[f"templates/{name}.json"] = t
    for name, m in MATERIALS.items():
        files[f"materials/{name}.json"] = dict({"name": name}, **m)
    files.update(catalogue_records())
    files.update(store_templates())
    with_table_seats(files)
    # The kitchen's stations and the customers' content add their objects to the gameplay scene
    # and their templates and materials to the files.
    gen_kitchen.apply(files["scenes/gameplay.json"], files)
    gen_customers.apply(files["scenes/gameplay.json"], files)
    place_trash(files["templates/TrashContainer.json"], files["scenes/gameplay.json"])
    files.update(gen_sounds.audio_files())
    return {path: content if isinstance(content, bytes) else (json.dumps(content, indent=1) + "\n").encode()
            for path, content in files.items()}


# Every file in these folders is written by this generator.
GENERATED_FOLDERS = ("scenes", "templates", "materials")


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    generated = outputs()
    outputs_seen = set(generated)
    for path, data in sorted(generated.items()):
        target = RES / path
        current = target.read_bytes() if target.exists() else None
        if current == data:
            continue
        if check:
            stale.append(path)
        else:
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(data)
            print("wrote", target.relative_to(ROOT))
    # A file left in a generated folder that no longer comes out of the generator is stale too.
    for folder in GENERATED_FOLDERS:
        for target in sorted((RES / folder).glob("*.json")):
            path = f"{folder}/{target.name}"
            if path in outputs_seen:
                continue
            if check:
                stale.append(path + " (no longer generated)")
            else:
                target.unlink()
                print("removed", target.relative_to(ROOT))
    if stale:
        print("out of date (run tools/gen_diner.py):", ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
