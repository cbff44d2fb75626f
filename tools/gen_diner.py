#!/usr/bin/env python3
"""Writes the diner's authored content from the compact layout below:

  resources/scenes/gameplay.json     the restaurant scene
  resources/scenes/main_menu.json    the menu scene with the objects kept across scene loads
  resources/templates/*.json         trash and stains containers, finishes, furniture, equipment
  resources/materials/*.json         the looks those use
  resources/DataLoad/<Category>/     the store catalogue

The generated files are committed. Run it after changing the layout; `--check` fails (exit 1)
when a committed file differs from what the layout gives, which the test suite runs.
"""

import json
import random
import sys
from pathlib import Path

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
    ]),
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
    ]),
    1: ("Floor Finishes", [
        ("checker_tiles", 0, "Checker Tiles", 25, "FloorCheckerTiles", "floor_checker", "#f2f2f2", "tiles"),
        ("oak_boards", 1, "Oak Boards", 35, "FloorOakBoards", "floor_oak", "#a0703c", "wood"),
        ("terracotta_tiles", 2, "Terracotta Tiles", 45, "FloorTerracotta", "floor_terracotta", "#c0643c", "tiles"),
    ]),
    2: ("Ceiling Paints", [
        ("white_ceiling", 0, "White Ceiling", 15, "CeilingWhite", "ceiling_white", "#f7f7f4", "plaster"),
        ("sky_blue_ceiling", 1, "Sky Blue Ceiling", 25, "CeilingSkyBlue", "ceiling_skyblue", "#b6d8f0", "plaster"),
        ("warm_grey_ceiling", 2, "Warm Grey Ceiling", 30, "CeilingWarmGrey", "ceiling_warmgrey", "#b5ada3", "plaster"),
    ]),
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
    "trash_paper": {"color": "#d6d0bc", "texture": "none"},
    "stain": {"color": "#4a3a22cc", "texture": "grime", "textureColor": [0.2, 0.14, 0.06, 1]},
    "wood_dark": {"color": "#6b4428", "texture": "wood", "textureColor": [0.3, 0.18, 0.1, 1]},
    "wood_light": {"color": "#b98a56", "texture": "wood", "textureColor": [0.5, 0.35, 0.2, 1]},
    "steel": {"color": "#c4c8cc", "texture": "metal", "textureColor": [0.6, 0.62, 0.65, 1], "smoothness": 0.7},
    "ceramic": {"color": "#f4f1ea", "smoothness": 0.6},
    "booth_red": {"color": "#a02a30"},
    "counter_top": {"color": "#d8d2c4", "texture": "tiles", "textureColor": [0.7, 0.68, 0.62, 1], "textureScale": [3, 3]},
    "slot_ghost": {"color": [0.3, 0.9, 0.4, 0.35]},
    "player_body": {"color": "#3c6ea8"},
    "ui_panel": {"color": [0.08, 0.08, 0.1, 0.85]},
}
for kind in PAINTS.values():
    for (_, _, _, _, _, mat, colour, texture) in kind[1]:
        MATERIALS[mat] = {"color": colour, "texture": texture, "textureColor": [0.8, 0.8, 0.8, 1]}


def obj(name, position=None, components=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if position is not None:
        o["position"] = [round(v, 3) for v in position]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def renderer(shape, size, materials, center=None):
    r = {"type": "MeshRenderer", "shape": shape, "size": [round(v, 3) for v in size], "materials": materials}
    if center:
        r["center"] = center
    return r


def catalogue_records():
    files = {}

    def add(category, sub_id, sub_name, stem, item_id, name, price, template, order, spawn=False):
        record = {"mainCatID": category, "subCatID": sub_id, "itemID": item_id, "itemName": name,
                  "subCatName": sub_name, "unlockLevel": 0, "itemPrice": price, "oneTimePurchaseItem": False,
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


def furniture_template(name, size, material, children=None, shelf=False, shape="box"):
    comps = [{"type": "Furniture", "gameObjectName": name_label(name)}]
    if shelf:
        comps[0]["isCrockeryShelf"] = True
    comps.append(renderer(shape, size, [material], center=[0, size[1] / 2, 0]))
    return obj(name, components=comps, children=children)


def name_label(template):
    labels = {"TableDiner": "Diner Table", "TableRound": "Round Cafe Table", "TableBooth": "Booth Table",
              "Refrigerator": "Refrigerator", "RefrigeratorDouble": "Double Refrigerator", "Sink": "Sink",
              "CrockeryShelf": "Crockery Shelf", "ExtractorHood": "Extractor Hood"}
    return labels[template]


def table_points(depth):
    return [obj("SittingPoint", [0, 0, -depth / 2 - 0.45]), obj("StandPoint", [0, 0, -depth / 2 - 0.9]),
            obj("TrayPoint", [0, 0.76, 0])]


def templates():
    t = {}
    t["TableDiner"] = furniture_template("TableDiner", [1.2, 0.76, 0.8], "wood_light", table_points(0.8))
    t["TableRound"] = furniture_template("TableRound", [0.9, 0.76, 0.9], "wood_dark", table_points(0.9), shape="cylinder")
    t["TableBooth"] = furniture_template("TableBooth", [1.4, 1.1, 1.2], "booth_red", table_points(1.2))
    t["Refrigerator"] = furniture_template("Refrigerator", [0.8, 1.9, 0.7], "steel")
    t["RefrigeratorDouble"] = furniture_template("RefrigeratorDouble", [1.3, 1.9, 0.7], "steel")
    t["Sink"] = furniture_template("Sink", [1.0, 0.9, 0.6], "steel")
    plates = [obj(f"Plate {i}", [-0.3 + 0.2 * i, 1.02, 0], [renderer("cylinder", [0.18, 0.02, 0.18], ["ceramic"])])
              for i in range(4)]
    t["CrockeryShelf"] = furniture_template("CrockeryShelf", [1.0, 1.0, 0.4], "wood_dark", plates, shelf=True)
    t["ExtractorHood"] = furniture_template("ExtractorHood", [1.2, 0.5, 0.7], "steel")
    for kind in PAINTS.values():
        for (_, _, _, _, template, mat, _, _) in kind[1]:
            t[template] = obj(template, components=[renderer("box", [0.3, 0.3, 0.05], [mat])])

    rng = random.Random(7)
    trash = []
    shapes = [("box", [0.25, 0.18, 0.2], "trash"), ("sphere", [0.22, 0.22, 0.22], "trash_paper"),
              ("cylinder", [0.1, 0.25, 0.1], "trash"), ("box", [0.4, 0.05, 0.3], "trash_paper")]
    for i in range(30):
        # Dining room, the counter's front and the kitchen; kept off the walls and the counter.
        if i < 20:
            x, z = rng.uniform(0.6, 11.4), rng.uniform(-17.0, -12.6)
        else:
            x, z = rng.uniform(0.6, 11.4), rng.uniform(-21.4, -18.6)
        shape, size, mat = shapes[i % len(shapes)]
        trash.append(obj(f"Trash {i}", [x, FLOOR_Y, z],
                         [{"type": "TrashObject", "gameObjectName": "Trash"},
                          renderer(shape, size, [mat], center=[0, size[1] / 2, 0])],
                         rotation=[0, round(rng.uniform(0, 360), 1), 0]))
    t["TrashContainer"] = obj("TrashContainer", children=trash)

    stains = []
    # (x, y, z, yaw): on the inner faces of the walls, a little off the surface.
    spots = [(1.8, 0.2, -12.12, 180), (9.0, 0.6, -12.12, 180), (0.12, 0.4, -14.5, 90), (0.12, -0.2, -16.2, 90),
             (11.88, 0.3, -13.4, -90), (11.88, 0.8, -15.8, -90), (2.0, 0.5, -17.88, 0), (11.0, 0.1, -17.88, 0),
             (6.0, 0.7, -21.88, 0), (10.2, 0.2, -21.88, 0)]
    for i, (x, y, z, yaw) in enumerate(spots):
        stains.append(obj(f"Stain {i}", [x, y, z],
                          [{"type": "Stains", "gameObjectName": "Stain"},
                           renderer("quad", [0.6 + 0.1 * (i % 3), 0.5, 1], ["stain"])],
                          rotation=[0, yaw, 0]))
    t["StainsContainer"] = obj("StainsContainer", children=stains)
    return t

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
                        renderer("box", [sx, sy, sz], ["wall_rundown"])],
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
                            renderer("box", [3.0, thickness, 5.0], [material])],
                           layer=2))
            i += 1
    return out


TABLE_SLOTS = [(2.2, -13.6), (2.2, -15.2), (2.2, -16.8), (9.8, -13.6), (9.8, -15.2), (9.8, -16.8)]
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


def gameplay_scene():
    wall_objs, _ = walls()
    floors = grid_panels("Floor", "FloorPaint", 1, FLOOR_Y - 0.05, 0.1, "floor_rundown")
    ceilings = grid_panels("Ceiling", "CeilPaint", 2, CEILING_Y + 0.05, 0.1, "ceiling_rundown")

    table_slots = []
    for i, (x, z) in enumerate(TABLE_SLOTS):
        table_slots.append(obj(f"Table Slot {i}", [x, FLOOR_Y, z],
                               [{"type": "PlacableItem", "gameObjectName": "Table Place", "objectId": i},
                                renderer("box", [1.2, 0.76, 0.8], ["slot_ghost"], center=[0, 0.38, 0])],
                               tag="Indicator"))
    kitchen_slots = []
    for i, (label, _, pos, yaw, size) in enumerate(KITCHEN_SLOTS):
        kitchen_slots.append(obj(label, pos,
                                 [{"type": "PlacableItem", "gameObjectName": label.replace(" Slot", " Place"),
                                   "objectId": i},
                                  renderer("box", size, ["slot_ghost"], center=[0, size[1] / 2, 0])],
                                 tag="Indicator", rotation=[0, yaw, 0]))

    triggers = []
    restaurant_fields = {}
    for kind, field, spots in TRIGGER_KINDS:
        names = []
        for i, (x, z) in enumerate(spots):
            name = f"{kind} Shortcut {i}"
            triggers.append(obj(name, [x, FLOOR_Y + 1.0, z]))
            names.append(f"Restaurant/Shortcuts/{name}")
        restaurant_fields[field] = names

    restaurant = {
        "resturantID": 0,
        "resturantName": "Diner",
        "placableItems": [
            {"categoryName": "Furniture", "subCatId": 0, "itemId": -1, "indicatorPos": f"Restaurant/Tables/Table Slot {i}",
             "taskId": 6} for i in range(len(TABLE_SLOTS))],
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
        obj("Counter", [7.0, FLOOR_Y, -17.6], [renderer("box", [6.0, 1.0, 0.6], ["counter_top"], center=[0, 0.5, 0])]),
        obj("Worktop", [8.0, FLOOR_Y, -19.0], [renderer("box", [4.0, 0.9, 0.7], ["steel"], center=[0, 0.45, 0])]),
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
        obj("Player", [6.0, FLOOR_Y, -12.8], [renderer("capsule", [0.5, 1.8, 0.5], ["player_body"], center=[0, 0.9, 0])],
            tag="Player", children=[
                obj("Camera", [0, 1.6, 0], children=[
                    obj("Hold", [0, -0.3, 0.6]),
                    obj("Trash Bin", [0.3, -0.5, 0.5], children=[obj("Inside", [0, 0.1, 0])]),
                ])]),
        obj("PlaceableItems"),
        obj("Restaurant", components=[{"type": "RestaurantManager", "restaurantData": restaurant}], children=[
            obj("Walls", children=wall_objs),
            obj("Floors", children=floors),
            obj("Ceilings", children=ceilings),
            obj("Tables", children=table_slots),
            obj("Kitchen", children=kitchen_slots + kitchen_fixed),
            obj("Shortcuts", children=triggers),
        ]),
        obj("CustomerManager", components=[{"type": "CustomerManager"}]),
        obj("InstructionTaskManager", components=[{"type": "InstructionTaskManager"}]),
        hud(),
    ]
    return {"name": "Gameplay", "objects": objects}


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


def button(target, method, component):
    return {"type": "Button", "onClick": [{"target": target, "component": component, "method": method}]}


def label(value, size=28):
    return obj("Label", components=[rect([0, 0], [1, 1], [0, 0], [0, 0]), text(value, size)])


BURGER_STEPS = ["Cook a beef patty on the stove.", "Cut a bun, an onion and a tomato on the cutting board.",
                "Warm the bun halves on the stove.",
                "On a plate: bun, patty, tomato, onion, then cheese.", "Put the plate on the tray and serve."]
FRIES_STEPS = ["Peel a potato and cut it on the cutting board.", "Carry the bowl to the fryer and fry.",
               "Pour the fries onto the fries plate.", "Put the plate on the tray and serve."]


def hud():
    recipe_panels = [
        obj("Burger Recipe", active=False, components=[rect([0, 0], [1, 1], [0, 0], [-40, -160]),
                                                       text("\n".join(BURGER_STEPS), 26, "UpperLeft")]),
        obj("Fries Recipe", active=False, components=[rect([0, 0], [1, 1], [0, 0], [-40, -160]),
                                                      text("\n".join(FRIES_STEPS), 26, "UpperLeft")]),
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
         "playerInventoryPanel": "HUD/Inventory Panel"},
        {"type": "RecipeInstruction", "burgerRecipeInstructions": BURGER_STEPS, "friesRecipeInstructions": FRIES_STEPS},
    ], children=[
        obj("Steps Panel", components=[rect([0, 1], [0, 1], [30, -30], [620, 110], [0, 1]), image([0.08, 0.08, 0.1, 0.75])],
            children=[obj("Steps Text", components=[rect([0, 0], [1, 1], [0, 0], [-30, -20]),
                                                    text("", 26, "MiddleLeft")])]),
        obj("Instruction Line", active=False,
            components=[rect([0.5, 0.5], [0.5, 0.5], [0, 260], [1000, 70]), text("", 34)]),
        obj("Start Task Text", active=False,
            components=[rect([0.5, 0.5], [0.5, 0.5], [0, 180], [900, 60]), text("", 30)]),
        obj("Top Cash", components=[rect([1, 1], [1, 1], [-30, -30], [260, 70], [1, 1]), image([0.08, 0.08, 0.1, 0.75])],
            children=[obj("Cash Text", components=[rect([0, 0], [1, 1], [0, 0], [-20, 0]), text("0", 34, "MiddleRight")])]),
        obj("Ad Timer", active=False, components=[rect([0.5, 1], [0.5, 1], [0, -40], [620, 60], [0.5, 1]),
                                                  image([0.08, 0.08, 0.1, 0.75])],
            children=[obj("Ad Timer Text", components=[rect([0, 0], [1, 1], [0, 0], [0, 0]), text("", 28)])]),
        obj("Action Button", active=False,
            components=[rect([1, 0], [1, 0], [-200, 220], [200, 200]), image([1, 1, 1, 0.9], "action_hand"),
                        {"type": "Button"}],
            children=[obj("Icon", components=[rect([0, 0], [1, 1], [0, 0], [-40, -40]), image([1, 1, 1, 1], "action_hand")],
                          children=[label("", 24)])]),
        obj("Inventory Panel", active=False,
            components=[rect([0.5, 0], [0.5, 0], [0, 140], [900, 160]), image([0.08, 0.08, 0.1, 0.85])],
            children=[obj("Tools")]),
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
        obj("Menu", components=[
            {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
            {"type": "MainMenu", "playerCash": "Menu/Cash/Cash Text", "playSceneIndex": 1}],
            children=[
                obj("Title", components=[rect([0.5, 1], [0.5, 1], [0, -160], [1200, 140], [0.5, 1]),
                                         text("Diner Revival", 96)]),
                obj("Cash", components=[rect([1, 1], [1, 1], [-30, -30], [260, 70], [1, 1]), image([0.08, 0.08, 0.1, 0.75])],
                    children=[obj("Cash Text", components=[rect([0, 0], [1, 1], [0, 0], [-20, 0]),
                                                           text("0", 34, "MiddleRight")])]),
                obj("Play", components=[rect([0.5, 0.5], [0.5, 0.5], [0, -60], [420, 120]), image([0.2, 0.65, 0.3, 1]),
                                        button("Menu", "OnPressPlay", "MainMenu")],
                    children=[label("PLAY", 48)]),
            ]),
    ]
    return {"name": "MainMenu", "objects": objects}


def outputs():
    files = {}
    files["scenes/gameplay.json"] = gameplay_scene()
    files["scenes/main_menu.json"] = main_menu_scene()
    for name, t in templates().items():
        files[f"templates/{name}.json"] = t
    for name, m in MATERIALS.items():
        files[f"materials/{name}.json"] = dict({"name": name}, **m)
    files.update(catalogue_records())
    return {path: json.dumps(content, indent=1) + "\n" for path, content in files.items()}


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for path, text_out in sorted(outputs().items()):
        target = RES / path
        current = target.read_text() if target.exists() else None
        if current == text_out:
            continue
        if check:
            stale.append(path)
        else:
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_text(text_out)
            print("wrote", target.relative_to(ROOT))
    if stale:
        print("out of date (run tools/gen_diner.py):", ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
