"""The customers, the counter places, the serving tray, the entrance door and the sign board, added to the
gameplay scene written by gen_diner.py."""

from gen_common import TURNED, box_collider, model_nodes, model_renderer, obj, renderer


FLOOR_Y = -1.0

# Counter places along the front of the counter (x 5.2..10, front face at z = -17.3), clear of the
# table slots at x 9.8: (x of the stand point and of the delivery spot on the counter top).
COUNTER_PLACES = [5.8, 7.0, 8.2]
STAND_Z = -16.7
COUNTER_TOP_Y = 0.0
COUNTER_Z = -17.6

# Outside the entrance (the doorway in the front wall at z = -12), more than the doors' 3 m
# customer check away from their hinges.
SPAWN_POINTS = [(2.5, -7.5), (6.0, -7.0), (9.5, -7.5)]
SIDEWALK = (0.0, -12.0, 12.0, -6.0)  # x0, z0, x1, z1

# The serving tray's home and the kitchen's tray slot, at the two ends of the worktop (x 6..10,
# z -19, top at y = -0.1); the cutting board lies between them.
WORKTOP_TOP_Y = -0.1
TRAY_HOME = (6.5, WORKTOP_TOP_Y, -19.0)
TRAY_SLOT = (9.5, WORKTOP_TOP_Y, -19.0)
TRAY_SIZE = [0.5, 0.03, 0.36]

# Customer variants: (template, model, height scale). The models are made at their heights and
# in their own clothes.
CUSTOMERS = [
    ("CustomerA", "customer_a", 1.0),
    ("CustomerB", "customer_b", 0.95),
    ("CustomerC", "customer_c", 1.05),
]
# A customer's moving parts, each on an object of its own at its joint, for the renderer's poses.
BODY_PARTS = ["torso", "head", "arm_l", "arm_r", "leg_l", "leg_r"]

MATERIALS = {
    "delivery_spot": {"color": [1.0, 0.85, 0.2, 0.45]},
    "sign_board": {"color": "#1f1f24"},
    "sidewalk": {"color": "#8a8a86", "texture": "tiles", "textureColor": [0.45, 0.45, 0.43, 1], "textureScale": [6, 3]},
}


def customer_template(name, model, scale):
    h = 1.7 * scale
    joints = model_nodes(model)
    return obj(name, tag="Customer", layer=2, components=[
        {"type": "Customer", "orderitemSprites": "./Order Bubble", "trayPlacingPoint": "./Tray Point", "orderItemIds": [],
         "payPopup": "PayPopup", "paySound": "till"},
        {"type": "Animator", "defaultState": "Idle", "parameters": ["moving", "sit", "pick"],
         "states": [{"name": "Idle", "motion": "idle", "length": 2.0},
                    {"name": "Walk", "motion": "walk", "length": 0.9},
                    {"name": "Sit", "motion": "sit", "length": 2.5},
                    {"name": "Carry", "motion": "carry", "length": 1.0}]},
        # Switched on when the customer is sent on its way; it walks at this speed to the counter.
        {"type": "NavMeshAgent", "speed": 1.4, "angularSpeed": 300, "acceleration": 6, "radius": 0.25,
         "height": round(h, 2), "enabled": False},
        # What the entrance door's customer check finds.
        {"type": "CapsuleCollider", "radius": 0.25, "height": round(h, 2), "center": [0, round(h / 2, 3), 0],
         "isTrigger": True},
    ], children=[
        obj("Legs"),
        obj("Head", [0, 1.52 * scale, 0]),
        # Where a delivered tray is carried, in front of the body at hand height.
        obj("Tray Point", [0, 0.95 * scale, 0.32]),
        # The order bubble over the head, shown once the order is taken: a panel facing the player
        # with the ordered dish's picture (its name when there is no picture).
        obj("Order Bubble", [0, 2.0 * scale, 0], active=False, components=[
            {"type": "Image", "color": [1, 1, 1, 1]},
            {"type": "Billboard", "color": [1, 1, 1, 0.95], "size": [0.46, 0.38]}]),
    ] + [obj(part, joints[part], [model_renderer(model, node=part)]) for part in BODY_PARTS])


def pay_popup():
    """What a paying customer shows over its head: the cash it adds, in gold on a dark pill, popping
    up, rising and fading in a second and a half (the customer sets the text)."""
    return obj("PayPopup", components=[
        {"type": "Billboard", "text": "+0", "color": [0.1, 0.08, 0.06, 0.88], "textColor": [1.0, 0.8, 0.18, 1.0],
         "textScale": 1.7, "size": [0.6, 0.3], "offset": [0, 2.0, 0]},
        {"type": "RisingBillboard", "lifetime": 1.5, "rise": 0.45, "fadeAfter": 0.55}])


def counter_places():
    places = []
    for i, x in enumerate(COUNTER_PLACES):
        places.append(obj(f"Counter Place {i}", children=[
            obj("Stand Point", [x, FLOOR_Y, STAND_Z], rotation=[0, 180, 0]),
            obj("Delivery Spot", [x, COUNTER_TOP_Y, COUNTER_Z], components=[
                {"type": "DeliverdTray", "gameObjectName": "Deliverd Order", "isPickableItem": False,
                 "placeObjectSound": "obj_place"},
                renderer("box", [0.5, 0.01, 0.38], ["delivery_spot"], center=[0, 0.005, 0]),
                box_collider([0.5, 0.1, 0.38], [0, 0.05, 0], trigger=True)]),
        ]))
    return places


def serving_tray():
    def plate_spot(name, x):
        # The kitchen's plate slots on the tray; hidden until a finished plate is in hand.
        return obj(name, [x, TRAY_SIZE[1], 0], tag="Indicator", active=False, components=[
            {"type": "Plate_Indicator", "gameObjectName": "Plate Place", "isPlaceOnTrayIndicator": True},
            renderer("cylinder", [0.2, 0.01, 0.2], ["slot_ghost"]),
            box_collider([0.2, 0.06, 0.2], [0, 0.03, 0], trigger=True)])

    tray = obj("Serving Tray", list(TRAY_HOME), components=[
        {"type": "Tray", "gameObjectName": "Tray", "camChildScale": 1.0, "pickedPosition": [0, -0.25, 0.5],
         "trayPosition": "Service/Tray Home", "pickObjectSound": "obj_pick", "placeObjectSound": "obj_place",
         "throwObjectSound": "obj_throw"},
        model_renderer("serving_tray"),
        box_collider([TRAY_SIZE[0], 0.06, TRAY_SIZE[2]], [0, 0.03, 0]),
        {"type": "RigidBody", "mass": 0.5, "isKinematic": True},
    ], children=[plate_spot("Burger Plate Spot", -0.12), plate_spot("Fries Plate Spot", 0.12)])
    slot = obj("Tray Slot", list(TRAY_SLOT), tag="Indicator", components=[
        {"type": "TrayIdicator", "gameObjectName": "Tray Place"},
        renderer("box", TRAY_SIZE, ["slot_ghost"], center=[0, TRAY_SIZE[1] / 2, 0]),
        box_collider([TRAY_SIZE[0], 0.08, TRAY_SIZE[2]], [0, 0.04, 0], trigger=True)])
    return [obj("Tray Home", list(TRAY_HOME)), slot], tray


# The doorway in the front wall (z = -12), widened to 2.8 m: a customer walking out and one
# walking in must pass each other in it without either stopping to give way.
DOORWAY = (4.6, 7.4)
FRONT_WALLS = {"Wall 0": (0.0, DOORWAY[0]), "Wall 1": DOORWAY, "Wall 2": (DOORWAY[1], 12.0)}


def widen_doorway(restaurant):
    walls = next(g for g in restaurant["children"] if g["name"] == "Walls")
    for wall in walls["children"]:
        if wall["name"] not in FRONT_WALLS:
            continue
        x0, x1 = FRONT_WALLS[wall["name"]]
        wall["position"][0] = round((x0 + x1) / 2, 3)
        for c in wall["components"]:
            if c["type"] in ("MeshRenderer", "BoxCollider"):
                c["size"][0] = round(x1 - x0, 3)


SIGN_HOOKS_Y = 1.475

# The Career day's numbers. A customer's patience runs from the moment its order shows: the base
# and a share per second of the dish's making time (a burger is slower than fries), and 10 s more
# for each decoration standing in the diner. A cook who
# knows the recipes makes a burger in about a minute and a half, so a level-0 diner (two
# customers at a time at most) keeps everyone happy with time to spare; a serve with 60 % of the
# patience left tips. Levels are reached at these totals of experience.
CAREER = {
    "patienceSeconds": 150, "patiencePerMakingSecond": 4, "patiencePerDecoration": 10, "quickServeShare": 0.6, "quickServeTip": 4,
    "xpPerOrder": 10, "xpQuickBonus": 5, "levelThresholds": [50, 150, 300, 500, 800],
    "startMaxCustomers": 2, "startMinCustomerDelay": 25, "startMaxCustomerDelay": 40,
}


def entrance():
    # Two leaves hinged at the sides of the doorway; they swing out onto the sidewalk (a quarter
    # turn the short way) so that they never sweep the dining room.
    leaf = (DOORWAY[1] - DOORWAY[0]) / 2

    def door(name, hinge_x, side, open_angle):
        cx = side * leaf / 2
        return obj(name, [hinge_x, FLOOR_Y, -12.0], components=[
            {"type": "DoorOpen", "gameObjectName": "Door", "isPickableItem": False, "isLock": False,
             "doorOpenAngle": open_angle, "doorCloseAngle": 0, "smooth": 1.6, "doorSound": "door_swing"},
            # The model's leaf lies along -x from its hinge: the left-hand door is turned round.
            model_renderer("door", size=TURNED if side > 0 else None),
            box_collider([leaf - 0.03, 1.98, 0.06], [cx, 0.99, 0]),
            # Customers walk through the doorway whatever the door's angle: it opens as they come.
            {"type": "NavMeshModifier"},
        ], children=[obj("Window", [cx, 1.3, 0])])

    doors = [door("Entrance Door", DOORWAY[0], 1, 270), door("Entrance Door Right", DOORWAY[1], -1, 90)]
    # Standing inside, left of the doorway; child 1 is the sign that swings on its hooks once open.
    sign = obj("Sign Board", [3.6, FLOOR_Y, -12.6], rotation=[0, 180, 0], components=[
        {"type": "SignBoard", "gameObjectName": "Sign Board", "isPickableItem": False},
        # A trigger: the ray finds it, and it stands in nobody's way on the navigation mesh.
        box_collider([0.9, 1.5, 0.2], [0, 0.75, 0], trigger=True),
    ], children=[
        obj("Stand", components=[model_renderer("sign_board", node="body")]),
        # The board hangs on its hooks, 1.475 m up.
        obj("Open Sign", [0, 1.1, 0], components=[
            {"type": "Animator", "enabled": False, "defaultState": "Swing",
             "states": [{"name": "Swing", "motion": "swing", "length": 1.2}]},
            model_renderer("sign_board", node="board", center=[0, SIGN_HOOKS_Y - 1.1, 0])]),
    ])
    return doors + [sign]


def outside():
    x0, z0, x1, z1 = SIDEWALK
    cx, cz, sx, sz = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    fences = []
    # Waist-high rails round the sidewalk, so that nobody walks off its edge.
    for i, (fx, fz, fsx, fsz) in enumerate([(x0 - 0.05, cz, 0.1, sz), (x1 + 0.05, cz, 0.1, sz), (cx, z1 + 0.05, sx, 0.1)]):
        fences.append(obj(f"Rail {i}", [fx, FLOOR_Y, fz], layer=2, components=[
            renderer("box", [fsx, 1.0, fsz], ["sign_board"], center=[0, 0.5, 0]),
            box_collider([fsx, 1.0, fsz], [0, 0.5, 0])]))
    sidewalk = obj("Sidewalk", [cx, FLOOR_Y - 0.05, cz], layer=2, components=[
        renderer("box", [sx, 0.1, sz], ["sidewalk"]), box_collider([sx, 0.1, sz]), {"type": "NavMeshSurface"}])
    return obj("Outside", children=[sidewalk] + fences)


def table_seats(files):
    """Seats the customers beside each dining table, on its +x side: the dining room's aisle for the
    left row of slots and the passage along the right wall for the right row. The points the
    table records come with would put the stand point of a front table inside the table behind it."""
    widths = {"TableDiner": 1.2, "TableRound": 0.9, "TableBooth": 1.4, "TableCherry": 1.2}
    for template, width in widths.items():
        tpl = files[f"templates/{template}.json"]
        points = {c["name"]: c for c in tpl["children"]}
        points["SittingPoint"]["position"] = [round(width / 2 + 0.3, 3), 0, 0]
        points["SittingPoint"]["rotation"] = [0, 270, 0]
        points["StandPoint"]["position"] = [round(width / 2 + 0.7, 3), 0, 0]


def apply(scene, files):
    """Adds this part's objects to `scene` (the gameplay scene's JSON) and its templates and
    materials to `files` (resource path -> JSON)."""
    objects = {o["name"]: o for o in scene["objects"]}

    manager = objects["CustomerManager"]
    manager["components"] = [{
        "type": "CustomerManager", "maxCustomers": len(COUNTER_PLACES), "minCustomerDelay": 15, "maxCustomerDelay": 30,
        "customerSpawnPoints": [f"CustomerManager/Spawn Point {i}" for i in range(len(SPAWN_POINTS))],
        "customers": [t for (t, *_rest) in CUSTOMERS],
        "trays": [{"customerStandPoint": f"Service/Counter Place {i}/Stand Point",
                   "trayOnCounter": f"Service/Counter Place {i}/Delivery Spot"} for i in range(len(COUNTER_PLACES))],
    }, dict({"type": "CareerDay"}, **CAREER)]
    manager["children"] = [obj(f"Spawn Point {i}", [x, FLOOR_Y, z], rotation=[0, 180, 0])
                           for i, (x, z) in enumerate(SPAWN_POINTS)]

    # The walkable ground: the diner's floor panels and the sidewalk.
    widen_doorway(objects["Restaurant"])
    floors = next(g for g in objects["Restaurant"]["children"] if g["name"] == "Floors")
    floors.setdefault("components", []).append({"type": "NavMeshSurface"})

    kitchen = next(c for c in objects["KitchenInventory"]["components"] if c["type"] == "KitchenInventory")
    kitchen["trayIndicator"] = "Service/Tray Slot"

    places, tray = serving_tray()
    scene["objects"].append(obj("Service", children=counter_places() + places))
    scene["objects"].append(tray)
    scene["objects"].append(obj("Entrance", children=entrance()))
    scene["objects"].append(outside())

    for (template, model, scale) in CUSTOMERS:
        files[f"templates/{template}.json"] = customer_template(template, model, scale)
    files["templates/PayPopup.json"] = pay_popup()
    for name, m in MATERIALS.items():
        files[f"materials/{name}.json"] = dict({"name": name}, **m)
    table_seats(files)
