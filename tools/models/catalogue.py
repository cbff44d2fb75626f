"""Every model: the script that builds it, what it stands in for today, the size of that box
(x, y up, z, metres, as the scene files give it), its triangle budget, the nodes the game moves and
where its origin is. check_models.py holds the exported files to this; build_all.py prints the
tables of the README and placements.md from it."""

TABLE, CUSTOMER, FOOD = 3000, 2500, 600

# name: (script, replaces, box today, budget, moving nodes, origin, note). The origin is "bottom"
# (the bottom centre of the whole model), "body" (the bottom centre of its main part, a handle or
# nozzle reaching out to one side), "hinge" (the door) or "back" (a wall piece: the bottom centre of
# its back, which lies on the wall).
MODELS = {
    "diner_table": ("furniture", "template TableDiner (box 1.2 x 0.76 x 0.8)", (2.22, 0.9, 0.8), TABLE, (), "bottom",
                    "chairs at x = +-0.9 (the sitting point), seat top 0.45 m"),
    "round_cafe_table": ("furniture", "template TableRound (box 0.9 x 0.76 x 0.9)", (1.9, 0.82, 0.9), TABLE, (), "bottom",
                         "chairs at x = +-0.75 (the sitting point), seat top 0.45 m"),
    "booth_table": ("furniture", "template TableBooth (box 1.4 x 1.1 x 1.2)", (2.6, 1.1, 1.2), TABLE, (), "bottom",
                    "benches at x = +-1.0 (the sitting point), seat top 0.45 m, backs 1.1 m high out to x +-1.3"),
    "door": ("furniture", "Entrance/Entrance Door, Entrance Door Right (and their Window)", (1.37, 1.98, 0.2), 1500,
             ("door_leaf",), "hinge",
             "origin on the hinge, the leaf along +x (6 cm thick, 19 cm over its push bars); the right-hand door is the same model turned 180 deg"),
    "sign_board": ("furniture", "Entrance/Sign Board: Stand and Open Sign (collider 0.9 x 1.5 x 0.2)", (1.0, 1.56, 0.36), 1500, ("board",),
                   "bottom", "`board` pivots on its hooks 1.475 m up (Open Sign sits at 1.1 today)"),
    "refrigerator": ("kitchen", "template Refrigerator", (0.8, 1.9, 0.7), 2000, (), "bottom", ""),
    "refrigerator_double": ("kitchen", "template RefrigeratorDouble", (1.3, 1.9, 0.7), 2000, (), "bottom", ""),
    "sink": ("kitchen", "template Sink", (1.0, 0.9, 0.6), 2000, (), "bottom", "the tap rises to 1.17 m"),
    "crockery_shelf": ("kitchen", "template CrockeryShelf (its own renderer)", (1.0, 1.0, 0.4), 2000, (), "bottom",
                       "the four Plate children keep their places on top"),
    "crockery_plate": ("kitchen", "template CrockeryShelf/Plate 0..3", (0.18, 0.02, 0.18), FOOD, (), "bottom",
                       "today's plates are centred: lower by 0.01"),
    "extractor_hood": ("kitchen", "template ExtractorHood", (1.2, 0.5, 0.7), 2000, (), "bottom", ""),
    "stove": ("kitchen", "Restaurant/Kitchen/Stations/Stove", (1.0, 0.9, 0.66), 2000, (), "bottom",
              "griddle under the Patty Slot (x -0.22), burner under the Bun Slot (x +0.22)"),
    "fryer": ("kitchen", "Restaurant/Kitchen/Stations/Fryer", (0.7, 0.9, 0.6), 2000, ("basket",), "bottom",
              "`basket` stands at its home: its origin (the basket's bottom) is 0.87 up; the Basket object is "
              "its centre, 0.92 up"),
    "fryer_basket": ("kitchen", "Restaurant/Kitchen/Stations/Fryer/Basket", (0.26, 0.1, 0.47), FOOD, (), "body",
                     "the handle reaches 0.27 forward (-z in the scene); today's box is centred: lower by 0.05"),
    "bowl": ("kitchen", "Restaurant/Kitchen/Stations/Bowl", (0.22, 0.1, 0.22), FOOD, (), "bottom", ""),
    "bowl_table": ("kitchen", "Restaurant/Kitchen/Stations/Bowl Table", (0.6, 0.9, 0.5), 2000, (), "bottom", ""),
    "cutting_board": ("kitchen", "Restaurant/Kitchen/Cutting Board Place/Cutting Board", (0.72, 0.03, 0.46), FOOD,
                      (), "bottom", "today's box is centred 0.035 below its object: put the model 0.05 below"),
    "knife": ("kitchen", "Restaurant/Kitchen/Knife (Blade and Handle)", (0.26, 0.02, 0.05), FOOD, (), "bottom",
              "blade to +x as today; centred today: lower by 0.01"),
    "peeler": ("kitchen", "Restaurant/Kitchen/Peeler", (0.14, 0.02, 0.03), FOOD, (), "bottom",
               "centred today: lower by 0.01"),
    "burger_plate": ("kitchen", "Restaurant/Kitchen/Burger Plate", (0.24, 0.02, 0.24), FOOD, (), "bottom", ""),
    "fries_plate": ("kitchen", "Restaurant/Kitchen/Fries Plate", (0.2, 0.02, 0.2), FOOD, (), "bottom", ""),
    "serving_tray": ("kitchen", "Serving Tray", (0.5, 0.03, 0.36), FOOD, (), "bottom", ""),
    "bun_whole": ("food", "template GroceryBun, Grocery Shelf/Bun Shelf", (0.12, 0.07, 0.12), FOOD, (), "bottom",
                  "centred today: lower by 0.035"),
    "bun_halves": ("food", "template BunHalves (Bottom Half and Top Half)", (0.12, 0.07, 0.12), FOOD, (), "bottom",
                   "the template's origin is 0.03 above its bottom"),
    "bun_warm": ("food", "Burger Plate/Bun (with Top Half), the bun warmed on the stove", (0.12, 0.07, 0.12), FOOD, (),
                 "bottom", "toasted crust and crumb"),
    "patty_raw": ("food", "template GroceryPatty, Grocery Shelf/Patty Shelf", (0.1, 0.025, 0.1), FOOD, (), "bottom",
                  "centred today: lower by 0.0125"),
    "patty_cooked": ("food", "template CookedPatty, Burger Plate/Patty", (0.1, 0.025, 0.1), FOOD, (), "bottom",
                     "centred today: lower by 0.0125"),
    "tomato_whole": ("food", "template GroceryTomato, Grocery Shelf/Tomato Shelf", (0.08, 0.07, 0.08), FOOD, (),
                     "bottom", "centred today: lower by 0.035"),
    "tomato_slices": ("food", "template ChoppedTomato, Burger Plate/Tomato", (0.07, 0.02, 0.07), FOOD, (), "bottom",
                      "centred today: lower by 0.01"),
    "onion_whole": ("food", "template GroceryOnion, Grocery Shelf/Onion Shelf", (0.08, 0.08, 0.08), FOOD, (),
                    "bottom", "centred today: lower by 0.04"),
    "onion_rings": ("food", "template ChoppedOnion, Burger Plate/Onion", (0.07, 0.02, 0.07), FOOD, (), "bottom",
                    "centred today: lower by 0.01"),
    "cheese_slice": ("food", "template GroceryCheese, Grocery Shelf/Cheese Shelf, Burger Plate/Cheese",
                     (0.09, 0.01, 0.09), FOOD, (), "bottom", "centred today: lower by 0.005"),
    "potato_whole": ("food", "template GroceryPotato, Grocery Shelf/Potato Shelf", (0.08, 0.06, 0.1), FOOD, (),
                     "bottom", "centred today: lower by 0.03"),
    "potato_peeled": ("food", "the potato once peeled (today the potato_peeled material on GroceryPotato)",
                      (0.08, 0.06, 0.1), FOOD, (), "bottom", "same size and origin as potato_whole"),
    "fries_cut": ("food", "template CutFries; Bowl/Inside/Fries and Fryer/Basket/Contents/Raw Fries (scaled)",
                  (0.1, 0.03, 0.08), FOOD, (), "bottom", "centred today: lower by 0.015"),
    "fries_portion": ("food", "Fries Plate/Fries; Fryer/Basket/Contents/Fried Fries (scaled)", (0.1, 0.05, 0.08),
                      FOOD, (), "bottom", "centred today: lower by 0.025"),
    "burger": ("food", "Burger Plate/Finished Burger", (0.12, 0.09, 0.12), FOOD, (), "bottom",
               "centred today: lower by 0.045"),
    "trash_can": ("trash", "a floor trash piece (new kind; stands in for some cylinders)", (0.12, 0.07, 0.07), FOOD,
                  (), "bottom", "lies on its side along x"),
    "trash_paper_ball": ("trash", "TrashContainer/Trash n, the 0.22 spheres", (0.22, 0.22, 0.22), FOOD, (), "bottom",
                         ""),
    "trash_bottle": ("trash", "TrashContainer/Trash n, the 0.1 x 0.25 cylinders", (0.1, 0.25, 0.1), FOOD, (),
                     "bottom", ""),
    "trash_box": ("trash", "TrashContainer/Trash n, the 0.25 x 0.18 x 0.2 boxes", (0.25, 0.18, 0.2), FOOD, (),
                  "bottom", ""),
    "trash_flat_box": ("trash", "TrashContainer/Trash n, the 0.4 x 0.05 x 0.3 slabs", (0.4, 0.05, 0.3), FOOD, (),
                       "bottom", ""),
    "trash_pack": ("trash", "template TrashPack", (0.45, 0.55, 0.45), FOOD, (), "bottom",
                   "centred today: lower by 0.275"),
    "tool_water_shower": ("tools", "template ToolWaterShower (body and Nozzle)", (0.07, 0.14, 0.22), 1000, (),
                          "body", "the nozzle's tip is 0.16 forward, 0.11 up: where Nozzle/Spray is today"),
    "tool_trash_bag": ("tools", "template ToolTrashBag", (0.26, 0.3, 0.26), 1000, (), "bottom",
                       "centred today: lower by 0.15"),
    "tool_wall_roller": ("tools", "template ToolWallRoller (handle and Roller)", (0.22, 0.37, 0.06), 1000, (),
                         "body", "centred today: lower by 0.15"),
    "tool_floor_hammer": ("tools", "template ToolFloorHammer (handle and Head)", (0.16, 0.31, 0.06), 1000, (),
                          "bottom", "centred today: lower by 0.14"),
    "tool_ceiling_roller": ("tools", "template ToolCeilingRoller (rod and Roller)", (0.22, 0.77, 0.06), 1000, (),
                            "body", "centred today: lower by 0.35"),
}
for _look, _note in (("a", "CustomerA"), ("b", "CustomerB"), ("c", "CustomerC")):
    _h = {"a": 1.7, "b": 1.615, "c": 1.785}[_look]
    MODELS[f"customer_{_look}"] = (
        "people", f"template {_note}: its capsule, Legs and Head", (0.7, _h, 0.32), CUSTOMER,
        ("torso", "head", "arm_l", "arm_r", "leg_l", "leg_r"), "bottom",
        "pivots: torso and legs at the hips, head at the neck, arms at the shoulders")

# Decorations: floor pieces stand on their bottom centre; a wall piece's origin is the bottom centre of
# its back ("back"), the back flat on the wall plane z = 0 and the rest out to +z.
MODELS.update({
    "potted_palm": ("decor", "new: decoration template PottedPalm", (0.55, 1.4, 0.55), 1500, (), "bottom",
                    "a terracotta pot 0.4 high and 0.4 across its rim; the fronds spread about 0.7 m and "
                    "rise to 1.41"),
    "jukebox": ("decor", "new: decoration template Jukebox", (0.8, 1.5, 0.55), 2000, (), "bottom",
                "its front to +z; the cabinet is 0.47 deep (the plinth 0.49), its trim stands up to 3.4 cm "
                "out of the front"),
    "wall_clock": ("decor", "new: decoration template WallClock", (0.45, 0.45, 0.07), 800, (), "back",
                   "the back on the wall, the face out to +z; its centre is 0.225 above the origin"),
    "burger_poster": ("decor", "new: decoration template BurgerPoster", (0.6, 0.8, 0.04), 800, (), "back",
                      "the back on the wall, the picture out to +z"),
})

# The diner in service: what is on screen at once, for the whole-scene budget.
SERVICE = {"booth_table": 2, "diner_table": 2, "round_cafe_table": 2, "customer_a": 2, "customer_b": 2,
           "customer_c": 2, "refrigerator_double": 1, "sink": 1, "crockery_shelf": 1, "crockery_plate": 4,
           "extractor_hood": 1, "stove": 1, "fryer": 1, "bowl": 1, "bowl_table": 1, "cutting_board": 1, "knife": 1,
           "peeler": 1, "burger_plate": 1, "fries_plate": 1, "serving_tray": 3, "burger": 3, "fries_portion": 3,
           "bun_whole": 1, "bun_halves": 1, "bun_warm": 1, "patty_raw": 1, "patty_cooked": 1, "tomato_whole": 1,
           "tomato_slices": 1, "onion_whole": 1, "onion_rings": 1, "cheese_slice": 1, "potato_whole": 1,
           "potato_peeled": 1, "fries_cut": 1, "trash_box": 8, "trash_paper_ball": 8, "trash_bottle": 7,
           "trash_flat_box": 7, "trash_can": 4, "door": 2, "sign_board": 1, "tool_water_shower": 1,
           "potted_palm": 1, "jukebox": 1, "wall_clock": 1, "burger_poster": 1}
SERVICE_BUDGET = 150_000
