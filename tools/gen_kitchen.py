"""The kitchen's stations, ingredients, plates and their templates, added to the
gameplay scene written by gen_diner.py.

The worktop (x 6..10, z -19, top at y = -0.1) carries the cutting board in the middle, the
burger-plate and fries-plate slots either side of it, and the tray's home and slot at its ends
(gen_customers.py). The stove stands under the extractor hood on the back wall, the fryer and the
bowl table at the right-hand end of the kitchen. The cut forms appear at the fixed poses next to
the cutting board that the kitchen's code uses."""
from gen_common import TURNED, box_collider, model_renderer, renderer
from gen_common import obj as _obj


def obj(*args, **kwargs):
    # Kitchen poses are kept to a tenth of a millimetre.
    return _obj(*args, digits=4, **kwargs)


FLOOR_Y = -1.0
TOP_Y = -0.1  # worktop and station tops
BOARD = (8.1, -0.05, -19.0)  # "Cutting Board Place" (gen_diner.py)
BOARD_TOP_Y = -0.07

# About a minute per dish for a player who knows the way.
COOKING_TIME = 8.0
FRYING_TIME = 8.0

# Dish ids are indexes into the game's menu items (gen_diner.py MENU: 0 fries, 1 burger).
FRIES_DISH = 0
BURGER_DISH = 1

OBJECT_SOUNDS = {"pickObjectSound": "obj_pick", "placeObjectSound": "obj_place", "throwObjectSound": "obj_throw"}
HELD = {"camChildScale": 1.0, "pickedPosition": [0, -0.1, 0.35]}

K = "Restaurant/Kitchen"
STATIONS = K + "/Stations"

MATERIALS = {
    # The griddle's plate, cold: the burning colour replaces it while the stove is on.
    "stove_griddle": {"color": "#2e3034", "texture": "metal", "textureColor": [0.2, 0.2, 0.22, 1], "smoothness": 0.4},
    "stove_burning": {"color": "#c24a1e", "emission": [0.9, 0.35, 0.1], "keywords": ["_EMISSION"]},
    # The oil's surface: it glows once the fryer is switched on.
    "fryer_oil": {"color": "#c89a2a", "smoothness": 0.8, "emission": [0.75, 0.4, 0.08]},
    "cutting_board": {"color": "#c79a5b", "texture": "wood", "textureColor": [0.6, 0.45, 0.25, 1]},
    "bun_warm": {"color": "#b8742e"},
    "patty_cooked": {"color": "#5a2e20"},
    "cheese_slice": {"color": "#f2c230"},
    "potato_peeled": {"color": "#efe0a8"},
    "smoke": {"color": [0.8, 0.8, 0.8, 0.4]},
}


def sound(name, clip, volume, position=(0, 0, 0)):
    """A station's running sound: looped, started and stopped by the station, heard in the kitchen
    and fading across the dining room."""
    return obj(name, list(position), [{"type": "AudioSource", "clip": clip, "loop": True, "playOnAwake": False,
                                       "volume": volume, "minDistance": 2.5, "maxDistance": 14}])


def body(mass=0.2):
    return {"type": "RigidBody", "mass": mass, "isKinematic": True}


def item(kind, label, **fields):
    c = {"type": kind, "gameObjectName": label}
    c.update(HELD)
    c.update(OBJECT_SOUNDS)
    c.update(fields)
    return c


def slot(name, position, kind, size, label, **fields):
    """A hidden slot: shown while the item that belongs there is held."""
    c = {"type": kind, "gameObjectName": label}
    c.update(fields)
    return obj(name, position, [c, renderer("box", size, ["slot_ghost"]), box_collider(size, trigger=True)],
               tag="Indicator", active=False)


def sub(*parts):
    return [round(a - b, 4) for a, b in zip(parts[0], parts[1])]


# ------------------------------------------------------------------------------ positions

STOVE = (5.5, FLOOR_Y, -21.45)
FRYER = (10.2, FLOOR_Y, -21.45)
BOWL_TABLE = (10.2, FLOOR_Y, -20.3)

BURGER_PLATE_SLOT = (7.2, TOP_Y, -18.8)
BURGER_PLATE_HOME = (7.2, TOP_Y, -19.2)
FRIES_PLATE_SLOT = (8.85, TOP_Y, -18.8)
FRIES_PLATE_HOME = (8.85, TOP_Y, -19.2)

BOARD_SLOTS = {  # world positions on the board
    "Bun Slot": (7.88, BOARD_TOP_Y, -19.1),
    "Onion Slot": (8.06, BOARD_TOP_Y, -19.1),
    "Tomato Slot": (8.22, BOARD_TOP_Y, -19.1),
    "Potato Slot": (8.38, BOARD_TOP_Y, -19.1),
    "Knife Slot": (8.1, BOARD_TOP_Y, -18.86),
    "Peeler Slot": (8.35, BOARD_TOP_Y, -18.86),
}
KNIFE_HOME = (7.62, TOP_Y + 0.01, -19.05)
PEELER_HOME = (8.6, TOP_Y + 0.01, -19.05)


# ------------------------------------------------------------------------------ templates

def ingredient_templates():
    """The shelf ingredients (the kitchen item classes replace the store's plain stand-ins) and the
    cut and cooked forms."""
    t = {}
    # Both halves are one model, drawn by the bottom half (its bottom 0.03 under the template's
    # origin): warming the bun on the stove gives the crust (slot 0) the warm bun's material.
    t["BunHalves"] = obj("BunHalves", components=[
        item("Burger", "Bun Halves", isBurgerIntoPieces=True), box_collider([0.14, 0.07, 0.14]), body()],
        children=[obj("Bottom Half", [0, -0.015, 0], [model_renderer("bun_halves", center=[0, -0.015, 0],
                                                                     materials=[None])]),
                  obj("Top Half", [0, 0.02, 0])])
    t["ChoppedOnion"] = obj("ChoppedOnion", components=[
        item("Onion", "Chopped Onion", onionChoopedIntoPieces=True),
        model_renderer("onion_rings", center=[0, -0.01, 0]), box_collider([0.09, 0.04, 0.09]), body()])
    t["ChoppedTomato"] = obj("ChoppedTomato", components=[
        item("Tomato", "Chopped Tomato", tomatoChooped=True),
        model_renderer("tomato_slices", center=[0, -0.01, 0]), box_collider([0.09, 0.04, 0.09]), body()])
    t["CutFries"] = obj("CutFries", components=[
        item("Fries", "Cut Fries"), model_renderer("fries_cut", center=[0, -0.015, 0]),
        box_collider([0.12, 0.05, 0.1]), body()])
    t["CookedPatty"] = obj("CookedPatty", components=[
        item("Beef", "Cooked Patty", isCookedbeef=True),
        model_renderer("patty_cooked", center=[0, -0.0125, 0]), box_collider([0.11, 0.04, 0.11]), body()])
    return t


CUT_FORMS = {"GroceryBun": "BunHalves", "GroceryOnion": "ChoppedOnion", "GroceryTomato": "ChoppedTomato",
             "GroceryPotato": "CutFries"}
KINDS = {"GroceryBun": "Burger", "GroceryPotato": "Potato", "GroceryOnion": "Onion", "GroceryTomato": "Tomato",
         "GroceryPatty": "Beef", "GroceryCheese": "Cheese"}
# Laid on its board slot, a usable item is queued for the cutting machine.
USABLE = {"GroceryBun", "GroceryOnion", "GroceryTomato"}


def kitchen_ingredients(files):
    for name, kind in KINDS.items():
        tpl = files[f"templates/{name}.json"]
        plain = next(c for c in tpl["components"] if c["type"] == "InteractableObjects")
        plain["type"] = kind
        if name in CUT_FORMS:
            plain["cutableObject"] = CUT_FORMS[name]
        if name in USABLE:
            plain["isUseableItem"] = True


def plate_slots(prefix):
    """The five layer slots of the burger plate, by index: bun, patty, chopped onion, cheese,
    chopped tomato."""
    size = [0.2, 0.08, 0.2]
    return [
        slot("Bun Layer Slot", [0, 0.04, 0], "BunIndicator", size, "Burger Bun"),
        slot("Patty Layer Slot", [0, 0.04, 0], "BeefIndicator", size, "Patty"),
        slot("Onion Layer Slot", [0, 0.04, 0], "OnionIndicator", size, "Chopped Onion", isChopedIndicator=True),
        slot("Cheese Layer Slot", [0, 0.04, 0], "CheeseIndicator", size, "Cheese"),
        slot("Tomato Layer Slot", [0, 0.04, 0], "Tomatoindicator", size, "Chopped Tomato"),
    ]


PLATE_TOP = 0.018  # a plate model's top over its bottom


def burger_plate():
    # Each layer's object is where its box was centred; its model stands on the layer below.
    def layer(name, y, model, bottom, children=None):
        return obj(name, [0, y, 0], [model_renderer(model, center=[0, round(bottom - y, 4), 0])], children,
                   active=False)

    return obj("Burger Plate", BURGER_PLATE_HOME, [
        item("Plate", "Burger Plate", isBurgerPlate=True, platePosition=K + "/Plate Homes/Burger Plate Home",
             deliverdOrderID=BURGER_DISH, readyDish="./Finished Burger", readySound="order_ready"),
        model_renderer("burger_plate"),
        box_collider([0.24, 0.04, 0.24], [0, 0.02, 0]), body(0.3)], children=[
        obj("Layer Slots", children=plate_slots("Burger Plate")),
        # The warm bun's model is both halves, its top half's object is kept empty; the layers are
        # piled on the bun as they come until the finished burger takes their place.
        layer("Bun", 0.025, "bun_warm", PLATE_TOP, children=[obj("Top Half", [0, 0.07, 0])]),
        layer("Patty", 0.05, "patty_cooked", PLATE_TOP + 0.07),
        layer("Tomato", 0.065, "tomato_slices", PLATE_TOP + 0.095),
        layer("Onion", 0.075, "onion_rings", PLATE_TOP + 0.115),
        layer("Cheese", 0.085, "cheese_slice", PLATE_TOP + 0.135),
        layer("Finished Burger", 0.06, "burger", PLATE_TOP),
    ])


def fries_plate():
    return obj("Fries Plate", FRIES_PLATE_HOME, [
        item("Plate", "Fries Plate", isFriesPlate=True, platePosition=K + "/Plate Homes/Fries Plate Home",
             deliverdOrderID=FRIES_DISH, readyDish="./Fries", readySound="order_ready"),
        model_renderer("fries_plate"),
        box_collider([0.2, 0.04, 0.2], [0, 0.02, 0]), body(0.3)], children=[
        obj("Fries", [0, 0.04, 0], [model_renderer("fries_portion", center=[0, PLATE_TOP - 0.04, 0])], active=False),
    ])


# ------------------------------------------------------------------------------ stations

def stations():
    board_slots = [
        slot("Bun Slot", sub(BOARD_SLOTS["Bun Slot"], BOARD), "BunIndicator", [0.14, 0.08, 0.14], "Bun Place"),
        slot("Onion Slot", sub(BOARD_SLOTS["Onion Slot"], BOARD), "OnionIndicator", [0.12, 0.1, 0.12], "Onion Place"),
        slot("Tomato Slot", sub(BOARD_SLOTS["Tomato Slot"], BOARD), "Tomatoindicator", [0.12, 0.1, 0.12],
             "Tomato Place"),
        slot("Potato Slot", sub(BOARD_SLOTS["Potato Slot"], BOARD), "Potato_Indicator", [0.12, 0.1, 0.12],
             "Potato Place", currentIndicator=0),
        slot("Knife Slot", sub(BOARD_SLOTS["Knife Slot"], BOARD), "Knife_Indicator", [0.3, 0.04, 0.06], "Knife Place"),
        slot("Peeler Slot", sub(BOARD_SLOTS["Peeler Slot"], BOARD), "PeelerIndicator", [0.16, 0.04, 0.06],
             "Peeler Place"),
    ]
    board = obj("Cutting Board", [0, 0, 0], [
        item("Machines", "Cutting Machine", isPickableItem=False),
        model_renderer("cutting_board", center=[0, -0.05, 0]),
        box_collider([0.72, 0.03, 0.46], [0, -0.035, 0])], children=board_slots)

    knife = obj("Knife", KNIFE_HOME, [
        item("knife", "Knife", Knife=K + "/Tool Homes/Knife Home", knifeCuttingSound="./Chop"),
        # Blade and handle are one model, its blade turned to +x as the kitchen lays the knife.
        model_renderer("knife", center=[0, -0.01, 0], size=TURNED),
        box_collider([0.26, 0.03, 0.05]), body()],
        children=[obj("Blade"), obj("Handle", [-0.09, 0, 0]), sound("Chop", "knife_chop", 0.7)])
    peeler = obj("Peeler", PEELER_HOME, [
        item("Peeler", "Peeler", peeler=K + "/Tool Homes/Peeler Home", peelerSound="./Scrape"),
        model_renderer("peeler", center=[0, -0.01, 0]), box_collider([0.14, 0.03, 0.04]), body()],
        children=[sound("Scrape", "peeler_scrape", 0.6)])

    stove_slots = [
        slot("Patty Slot", [-0.22, 0.9 + 0.02, 0], "BeefIndicator", [0.16, 0.06, 0.16], "Patty Place"),
        slot("Bun Slot", [0.22, 0.9 + 0.03, 0], "BunIndicator", [0.18, 0.08, 0.18], "Bun Place"),
    ]
    stove = obj("Stove", STOVE, [
        item("Stove", "Stove", isPickableItem=False, cookingTime=COOKING_TIME, stoveBurnColor="stove_burning",
             stoveSound="./Sizzle"),
        # The stove's first renderer is the griddle's plate, which the stove turns to its burning
        # colour; the model draws the rest.
        renderer("box", [0.34, 0.004, 0.38], ["stove_griddle"], center=[-0.22, 0.917, 0]),
        model_renderer("stove"),
        box_collider([1.0, 0.9, 0.66], [0, 0.45, 0])], children=[
        obj("Smoke", [0, 1.0, 0], [{"type": "ParticleSystem", "playOnAwake": False, "emissionRate": 12,
                                     "startSpeed": 0.4, "spreadAngle": 25, "startLifetime": 1.2,
                                     "startSize": 0.06, "startColor": [0.8, 0.8, 0.8, 0.4]}],
            rotation=[-90, 0, 0]),
        obj("Warm Pose", [0.22, 0.95, 0]),
    ] + stove_slots + [sound("Sizzle", "stove_sizzle", 0.45, (0, 0.95, 0))])

    basket_home = [0, 0.92, 0]
    fryer = obj("Fryer", FRYER, [
        item("Fryer", "Fryer", isPickableItem=False, smokeParticalSystem="./Smoke",
             fryerBasket=STATIONS + "/Fryer/Basket Home", oilSound="./Oil Sound"),
        # The first renderer is the oil's surface, which glows while the fryer is on; the model's
        # body draws the rest (its basket is the Basket's own).
        renderer("box", [0.6, 0.004, 0.41], ["fryer_oil"], center=[0, 0.845, 0.045]),
        model_renderer("fryer", node="body"),
        box_collider([0.7, 0.9, 0.6], [0, 0.45, 0])], children=[
        obj("Smoke", [0, 1.0, 0], [{"type": "ParticleSystem", "playOnAwake": False, "emissionRate": 10,
                                     "startSpeed": 0.3, "spreadAngle": 30, "startLifetime": 1.0,
                                     "startSize": 0.05, "startColor": [0.9, 0.9, 0.85, 0.35]}],
            rotation=[-90, 0, 0]),
        obj("Basket Home", basket_home),
        obj("Basket", basket_home, [
            item("Basket", "Fryer Basket", fryingTime=FRYING_TIME, fryerSound="./Sizzle"),
            model_renderer("fryer_basket", center=[0, -0.05, 0]), box_collider([0.28, 0.14, 0.22]), body()],
            children=[obj("Contents", children=[
                # A basket's load: the portions' models spread to fill its floor.
                obj("Raw Fries", [0, 0.03, 0], [model_renderer("fries_cut", center=[0, -0.015, 0],
                                                               size=[2.0, 1.0, 1.875])], active=False),
                obj("Fried Fries", [0, 0.03, 0], [model_renderer("fries_portion", center=[0, -0.015, 0],
                                                                 size=[2.0, 0.6, 1.875])], active=False)]),
                sound("Sizzle", "fryer_sizzle", 0.55)]),
        slot("Bowl Fryer Slot", [0, 1.15, 0.05], "Bowl_Indicator", [0.3, 0.2, 0.3], "Fryer", currentIndicator=1),
        sound("Oil Sound", "fryer_simmer", 0.35, (0, 0.9, 0)),
    ])

    bowl_table = obj("Bowl Table", BOWL_TABLE, [
        model_renderer("bowl_table"),
        box_collider([0.6, 0.9, 0.5], [0, 0.45, 0])], children=[
        slot("Bowl Table Slot", [0.1, 0.95, 0.05], "Bowl_Indicator", [0.26, 0.12, 0.26], "Bowl Place",
             currentIndicator=0),
        obj("Bowl Home", [-0.12, 0.9, -0.08]),
    ])
    bowl = obj("Bowl", [BOWL_TABLE[0] - 0.12, BOWL_TABLE[1] + 0.9, BOWL_TABLE[2] - 0.08], [
        item("Bowl", "Bowl", bowlPosition=STATIONS + "/Bowl Table/Bowl Home",
             indicator=[STATIONS + "/Bowl Table/Bowl Table Slot", STATIONS + "/Fryer/Bowl Fryer Slot"]),
        model_renderer("bowl"),
        box_collider([0.22, 0.1, 0.22], [0, 0.05, 0]), body()], children=[
        obj("Inside", children=[
            obj("Fries", [0, 0.07, 0], [model_renderer("fries_cut", center=[0, -0.02, 0], size=[1.4, 1.333, 1.5])],
                active=False)]),
        slot("Fries Slot", [0, 0.1, 0], "fries_Indicator", [0.2, 0.12, 0.2], "Bowl"),
    ])

    worktop_slots = [
        slot("Burger Plate Slot", BURGER_PLATE_SLOT, "Plate_Indicator", [0.26, 0.06, 0.26], "Burger Plate Place"),
        slot("Fries Plate Slot", FRIES_PLATE_SLOT, "Plate_Indicator", [0.22, 0.06, 0.22], "Fries Plate Place"),
        slot("Basket Slot", (FRIES_PLATE_SLOT[0], FRIES_PLATE_SLOT[1] + 0.3, FRIES_PLATE_SLOT[2]), "Basket_Indicator",
             [0.3, 0.16, 0.24], "Basket Place"),
    ]
    return [
        obj("Stations", children=[stove, fryer, bowl_table, bowl] + worktop_slots),
        obj("Tool Homes", children=[obj("Knife Home", KNIFE_HOME), obj("Peeler Home", PEELER_HOME)]),
        knife, peeler,
        obj("Plate Homes", children=[obj("Burger Plate Home", BURGER_PLATE_HOME),
                                     obj("Fries Plate Home", FRIES_PLATE_HOME)]),
        burger_plate(), fries_plate(),
    ], board


def recipes():
    bp = K + "/Burger Plate/Layer Slots/"
    burger = {
        "type": "BurgerRecipe",
        "cookedBeefCutlet": "CookedPatty",
        "warmBurgerBunPrefab": STATIONS + "/Stove/Warm Pose",
        "onionIndicator": K + "/Cutting Board Place/Cutting Board/Onion Slot",
        "tomatoIndicator": K + "/Cutting Board Place/Cutting Board/Tomato Slot",
        "placeBurgerOnStoveIndicator": STATIONS + "/Stove/Bun Slot",
        "uncookedBeefIndicatorStove": STATIONS + "/Stove/Patty Slot",
        "bunIndicatorOnCuttingbboard": K + "/Cutting Board Place/Cutting Board/Bun Slot",
        "burgerPlacingIndicator": bp + "Bun Layer Slot",
        "beefPlacingBunIndicator": bp + "Patty Layer Slot",
        "chopedOnionIndicator": bp + "Onion Layer Slot",
        "cheeseIndicatorOnBurger": bp + "Cheese Layer Slot",
        "chopedTomatoIndicator": bp + "Tomato Layer Slot",
        "servingPlateIndicator": STATIONS + "/Burger Plate Slot",
        "warmBurgerMaterial": "bun_warm",
        "totalIngredients": 5,
    }
    fries = {
        "type": "FriesRecipe",
        "bowl": STATIONS + "/Bowl",
        "plate": STATIONS + "/Fries Plate Slot",
        "friesIndicator": STATIONS + "/Bowl/Fries Slot",
        "fryerBasket": STATIONS + "/Fryer/Basket",
        "peeledPtatoMaterial": "potato_peeled",
        "potatoIndicatorOnCuttingBoard": K + "/Cutting Board Place/Cutting Board/Potato Slot",
    }
    return obj("Kitchen Recipes", components=[burger, fries])


# Each shelf display's slot list: the slot its ingredient is laid on first.
SHELF_SLOTS = {
    "Bun Shelf": ("Burger", K + "/Cutting Board Place/Cutting Board/Bun Slot"),
    "Potato Shelf": ("Potato", K + "/Cutting Board Place/Cutting Board/Potato Slot"),
    "Onion Shelf": ("Onion", K + "/Cutting Board Place/Cutting Board/Onion Slot"),
    "Tomato Shelf": ("Tomato", K + "/Cutting Board Place/Cutting Board/Tomato Slot"),
    "Patty Shelf": ("Beef", STATIONS + "/Stove/Patty Slot"),
    "Cheese Shelf": ("Cheese", None),
}


def find(children, name):
    return next(c for c in children if c["name"] == name)


def apply(scene, files):
    """Adds this part's objects to `scene` (the gameplay scene's JSON) and its templates and
    materials to `files` (resource path -> JSON)."""
    objects = {o["name"]: o for o in scene["objects"]}
    kitchen = find(objects["Restaurant"]["children"], "Kitchen")
    extra, board = stations()
    place = find(kitchen["children"], "Cutting Board Place")
    place["children"] = [board]
    kitchen["children"].extend(extra)

    shelf = find(kitchen["children"], "Grocery Shelf")
    for display in shelf["children"]:
        kind, first_slot = SHELF_SLOTS[display["name"]]
        fields = {"isShelfItem": True, "isPickableItem": False}
        if first_slot:
            fields["indicator"] = [first_slot]
        display["components"] = [item(kind, display["name"].replace(" Shelf", ""), **fields)] + [
            c for c in display["components"] if c["type"] != "GroceryItems"]

    # The registries and the kitchen inventory come first: the stations, tools and plates look them
    # up when they are first enabled.
    scene["objects"].remove(objects["KitchenInventory"])
    scene["objects"][0:0] = [recipes(), objects["KitchenInventory"]]
    inventory = next(c for c in objects["KitchenInventory"]["components"] if c["type"] == "KitchenInventory")
    inventory["cuttingBoard"] = K + "/Cutting Board Place/Cutting Board"
    inventory["knifeIndicator"] = K + "/Cutting Board Place/Cutting Board/Knife Slot"
    inventory["peelerIndicator"] = K + "/Cutting Board Place/Cutting Board/Peeler Slot"
    inventory["fryerBasketIndicator"] = STATIONS + "/Basket Slot"

    kitchen_ingredients(files)
    for name, tpl in ingredient_templates().items():
        files[f"templates/{name}.json"] = tpl
    for name, m in MATERIALS.items():
        files[f"materials/{name}.json"] = dict({"name": name}, **m)
