"""The house puzzles of the puzzle lab, in the strip x from 5 to 15, wired as the house wires them:
  - the talking board (north): four chairs round the table, three candles on a rail, the
    objects they want and the lighter on a side table;
  - the book shelf (east wall): slots M O O R, the four books on a reading table, the ledger inside;
  - the goat head beside a stone door in a short wall, its three medals: one on a table, one
    under the nursery rug, one behind the crooked picture (a screwdriver drops it);
  - the screwed picture with its four screws and the glass behind them (a second screwdriver);
  - the buck trophy with the rabbit in its antlers and the boat hook;
  - the broken ladder to a low loft, its rungs on the floor.
Solve any of them from the console with the objects' Take and Use operations, e.g.
  call lighter#Lighter.Take
  call candle_1#CandleControl.Use
"""

WOOD = [0.3, 0.19, 0.11, 1]
DARK = [0.16, 0.1, 0.06, 1]
GOLD = [0.8, 0.65, 0.25, 1]
ITEM = [0.75, 0.62, 0.2, 1]
STONE = [0.45, 0.44, 0.42, 1]
PANEL = [0.38, 0.34, 0.3, 1]


def mesh(name, size, color, pos=(0, 0, 0), shape="Cube", rot=None, emission=None, unlit=False, active=True):
    mat = {"colors": {"_MainColor": list(color)}}
    if emission:
        mat["colors"]["_EmissionColor"] = list(emission)
        mat["emission"] = True
    if unlit:
        mat["unlit"] = True
    # Sizes are in metres; the round meshes are two units tall.
    scale = list(size)
    if shape in ("Cylinder", "Capsule"):
        scale[1] /= 2
    o = {"name": name, "transform": {"position": list(pos), "scale": scale},
         "components": [{"type": "MeshRenderer", "fields": {"mesh": shape, "material": mat}}]}
    if rot:
        o["transform"]["rotation"] = list(rot)
    if not active:
        o["active"] = False
    return o


def obj(name, pos=(0, 0, 0), rot=None, tag=None, layer=None, comps=(), children=(), active=True):
    o = {"name": name, "transform": {"position": list(pos)}, "components": list(comps), "children": list(children)}
    if rot:
        o["transform"]["rotation"] = list(rot)
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if not active:
        o["active"] = False
    return o


def collider(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "fields": {"size": list(size), "center": list(center)}}


def quest(q):
    return {"type": "QuestObject", "fields": {"questID": q}}


def light(color, intensity, rng, enabled=True):
    c = {"type": "Light", "fields": {"type": "Point", "color": list(color), "intensity": intensity, "range": rng}}
    if not enabled:
        c["enabled"] = False
    return c


def item(name, kind, pos, key, q, size=(0.2, 0.1, 0.14), color=ITEM, shape="Cube", extra=None, active=True,
         kinematic=True, rot=None):
    fields = {"questID": q}
    fields.update(extra or {})
    return obj(name, pos, rot=rot, tag="Item", layer="Item", active=active,
               comps=[collider(size), {"type": "Rigidbody", "fields": {"isKinematic": kinematic, "mass": 0.5}},
                      {"type": "ItemName", "fields": {"itemNameKey": key}}, {"type": kind, "fields": fields}],
               children=[mesh("Model", size, color, shape=shape)])


def table(name, pos, size=(1.4, 0.8, 0.7)):
    x, z = pos
    return obj(name, (x, size[1] / 2, z), tag="Ground", layer="Ground", comps=[collider(size)],
               children=[mesh("Mesh", size, WOOD)])


def target(name, pos, size, q, comp, children, rot=None, center=(0, 0, 0), extra_comps=()):
    return obj(name, pos, rot=rot, tag="Interact", layer="Interact",
               comps=[collider(size, center), quest(q), comp, *extra_comps], children=children)


def talking_board():
    tx, tz = 10.0, 10.0
    flame = dict(emission=[0.9, 0.55, 0.2, 1], unlit=True)
    table_model = obj("Model", children=[
        mesh("Table", (0.9, 0.7, 0.9), [0.22, 0.13, 0.08, 1], pos=(0, 0.35, 0), shape="Cylinder"),
        {**mesh("Board", (0.6, 0.02, 0.4), [0.95, 0.9, 0.8, 1], pos=(0, 0.72, 0))},
        mesh("Planchette", (0.07, 0.014, 0.09), [0.78, 0.66, 0.45, 1], pos=(0, 0.745, -0.14)),
        mesh("StubA", (0.04, 0.1, 0.04), [0.85, 0.82, 0.72, 1], pos=(-0.36, 0.76, 0.22), shape="Cylinder"),
        obj("FlameA", (-0.36, 0.83, 0.22), comps=[light([1, 0.62, 0.25, 1], 1.2, 4)],
            children=[mesh("Flame", (0.02, 0.04, 0.02), [1, 0.75, 0.3, 1], shape="Sphere", **flame)]),
        mesh("StubB", (0.04, 0.1, 0.04), [0.85, 0.82, 0.72, 1], pos=(0.36, 0.76, 0.22), shape="Cylinder"),
        obj("FlameB", (0.36, 0.83, 0.22), comps=[light([1, 0.62, 0.25, 1], 1.2, 4)],
            children=[mesh("Flame", (0.02, 0.04, 0.02), [1, 0.75, 0.3, 1], shape="Sphere", **flame)]),
        obj("Glow", (0, 1.4, 0), comps=[light([1, 0.3, 0.2, 1], 0.9, 4, enabled=False)]),
    ])
    table_model["children"][1]["components"][0]["fields"]["material"]["textures"] = {"_MainTex": {"file": "ouija_board.png"}}
    board = obj("ouija_table", (tx, 0, tz), comps=[
        collider((0.9, 0.74, 0.9), (0, 0.37, 0)),
        {"type": "Animator", "fields": {"controller": "Planchette"}},
        {"type": "OuijaTable", "fields": {"requireItemNumber": 4, "requireCandleNumber": 3, "defaultInsensity": 1.2,
                                          "lightGroup": ["ouija_table/Model/FlameA#Light", "ouija_table/Model/FlameB#Light"],
                                          "lightCandle": "ouija_table/Model/Glow#Light", "ouijaAnim": "ouija_table#Animator"}}],
        children=[table_model])
    chair_model = [mesh("Seat", (0.34, 0.04, 0.34), WOOD, pos=(0, 0.3, 0)),
                   mesh("Back", (0.34, 0.5, 0.04), WOOD, pos=(0, 0.55, -0.16)),
                   mesh("Legs", (0.3, 0.3, 0.3), DARK, pos=(0, 0.15, 0))]
    out = [board]
    for name, want, help_text, (dx, dz), yaw in (
            ("chair_doll", "doll_mandy", "Help_ChairDoll", (0, 0.8), 180),
            ("chair_music", "music_box", "Help_ChairMusic", (0.8, 0), 270),
            ("chair_rabbit", "rabbit_doll", "Help_ChairRabbit", (0, -0.8), 0),
            ("chair_globe", "snow_globe", "Help_ChairGlobe", (-0.8, 0), 90)):
        out.append(target(name, (tx + dx, 0, tz + dz), (0.45, 1.0, 0.45), 26,
                          {"type": "OuijaChair", "fields": {"requireItemName": want, "helpText": help_text,
                                                            "ouijaTable": "ouija_table#OuijaTable",
                                                            "boxCollider": name + "#BoxCollider"}},
                          [obj("Model", children=chair_model)], rot=(0, yaw, 0), center=(0, 0.5, 0)))
    for i, x in enumerate((8.8, 10.0, 11.2), 1):
        name = f"candle_{i}"
        out.append(target(name, (x, 0, 12.4), (0.25, 1.2, 0.25), 26,
                          {"type": "CandleControl", "fields": {"ouijaTable": "ouija_table#OuijaTable", "Fire": name + "/Model/Fire"}},
                          [obj("Model", children=[
                              mesh("Holder", (0.12, 0.9, 0.12), [0.4, 0.33, 0.18, 1], pos=(0, 0.45, 0), shape="Cylinder"),
                              mesh("Wax", (0.05, 0.16, 0.05), [0.85, 0.82, 0.72, 1], pos=(0, 0.98, 0), shape="Cylinder"),
                              obj("Fire", (0, 1.1, 0), active=False, comps=[light([1, 0.62, 0.25, 1], 0.8, 2.5)],
                                  children=[mesh("Flame", (0.025, 0.05, 0.025), [1, 0.75, 0.3, 1], shape="Sphere", **flame)])])],
                          center=(0, 0.6, 0)))
    # What the chairs want, the lighter and the wrench that frees the globe.
    out.append(table("table_board_items", (13.2, 9.0), size=(0.8, 0.8, 2.4)))
    out += [
        item("doll_mandy", "MandyDoll", (13.2, 0.9, 8.1), "Item_DollMandy", 11, size=(0.12, 0.2, 0.1), color=[0.9, 0.85, 0.8, 1]),
        item("music_box", "MusicBoxItem", (13.2, 0.86, 8.6), "Item_MusicBox", 16, size=(0.16, 0.1, 0.12), color=[0.5, 0.3, 0.2, 1]),
        item("snow_globe", "SnowGlobeItem", (13.2, 0.88, 9.1), "Item_SnowGlobe", 25, size=(0.14, 0.14, 0.14), shape="Sphere",
             color=[0.7, 0.8, 0.9, 1]),
        item("wrench", "WrenchItem", (13.2, 0.83, 9.6), "Item_Wrench", 25, size=(0.24, 0.04, 0.06), color=[0.5, 0.5, 0.55, 1]),
        item("lighter", "Lighter", (13.2, 0.84, 10.0), "Item_Lighter", 26, size=(0.05, 0.08, 0.03), color=[0.7, 0.15, 0.15, 1]),
    ]
    return out


def book_shelf():
    # Against the east wall, facing the room (-x); slots M O O R from the left as one faces it.
    sx, sz = 15.5, 1.0
    shelf_model = obj("Model", children=[
        mesh("Back", (0.06, 2.0, 1.9), DARK, pos=(0.2, 1.0, 0)),
        mesh("Board1", (0.42, 0.04, 1.9), WOOD, pos=(0, 0.98, 0)),
        mesh("Board2", (0.42, 0.04, 1.9), WOOD, pos=(0, 1.6, 0)),
        mesh("OldBooks", (0.3, 0.26, 1.6), [0.35, 0.22, 0.15, 1], pos=(0.02, 1.75, 0)),
        mesh("Top", (0.45, 0.04, 1.95), DARK, pos=(0, 2.0, 0))])
    slots = [("slot_m", "M", 0.6), ("slot_o1", "O", 0.2), ("slot_o2", "O", -0.2), ("slot_r", "R", -0.6)]
    # The upper board holds the ledger once it comes out.
    shelf_model["children"].append(obj("Board2Top", (0, 1.6, 0), comps=[collider((0.42, 0.04, 1.9))]))
    out = [obj("shelf_moor", (sx, 0, sz), comps=[
        quest(13),
        {"type": "DemonBookShelf", "fields": {"listSlotNeedCheck": [f"{n}#DemonBookShelfSlot" for n, _, _ in slots],
                                              "objSpawn": "book_moor#BookOfDemon"}}],
        children=[shelf_model])]
    for name, letter, dz in slots:
        out.append(target(name, (sx, 1.11, sz + dz), (0.36, 0.26, 0.3), 13,
                          {"type": "DemonBookShelfSlot", "fields": {"requireChar": letter, "rotateBook": [0, 270, 90],
                                                                    "mDemonBookShelf": "shelf_moor#DemonBookShelf",
                                                                    "mCollider": name + "#BoxCollider"}},
                          [mesh("Gap", (0.3, 0.02, 0.1), [0.05, 0.03, 0.02, 1], pos=(0, -0.1, 0))]))
    out.append(item("book_moor", "BookOfDemon", (sx - 0.05, 1.63, sz), "Item_BookMoor", 14, size=(0.32, 0.06, 0.24),
                    color=[0.25, 0.05, 0.05, 1], active=False, kinematic=False))
    out.append(table("table_books", (12.0, 1.0), size=(0.8, 0.8, 1.6)))
    for i, (name, letter, key) in enumerate((("book_m", "M", "Item_BookM"), ("book_o1", "O", "Item_BookO1"),
                                             ("book_o2", "O", "Item_BookO2"), ("book_r", "R", "Item_BookR"))):
        out.append(item(name, "BookOfShelf", (12.0, 0.84, 0.4 + i * 0.4), key, 13, size=(0.22, 0.06, 0.3),
                        color=[0.45, 0.1 + 0.08 * i, 0.08, 1], extra={"BookKey": letter}))
    return out


def goat_head():
    # A short wall with the stone door in it; the goat head hangs beside the door on the player's side.
    out = [obj("wall_chapel", (6.25, 1.6, -2.0), tag="Wall", layer="Wall", comps=[collider((2.5, 3.2, 0.3))],
               children=[mesh("Mesh", (2.5, 3.2, 0.3), PANEL)]),
           obj("wall_chapel_east", (9.0, 1.6, -2.0), tag="Wall", layer="Wall", comps=[collider((1.0, 3.2, 0.3))],
               children=[mesh("Mesh", (1.0, 3.2, 0.3), PANEL)])]
    # The door's frame faces +x, so the slab slides along the wall (its local z) into the east piece.
    out.append(obj("door_stone_frame", (8.0, 0, -2.0), rot=(0, 90, 0), children=[
        obj("door_stone_chapel", (0, 0, 0), tag="Door", layer="Door",
            comps=[collider((0.3, 2.2, 0.98), center=(0, 1.1, 0)), {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
                   {"type": "StoneDoor", "fields": {"IDDoor": 14, "doorStatus": 1, "targetOpen": 1.0, "speedStoneDoor": 1.2,
                                                    "center": "door_stone_frame/door_stone_chapel"}}],
            children=[obj("Slab", (0, 1.1, 0), tag="Door", children=[mesh("Mesh", (0.3, 2.2, 0.98), STONE)])])]))
    parts = [mesh(f"Medal{i}", (0.06, 0.01, 0.06), GOLD, pos=(x, y, -0.22), shape="Cylinder", rot=(90, 0, 0),
                  emission=[0.3, 0.22, 0.05, 1], active=False)
             for i, (x, y) in enumerate(((-0.08, 0.06), (0, 0.1), (0.08, 0.06)), 1)]
    out.append(target("goat_head_chapel", (9.0, 1.4, -2.2), (0.5, 0.6, 0.4), 19,
                      {"type": "GoatHead", "fields": {"doorToUnLock": "door_stone_frame/door_stone_chapel#StoneDoor",
                                                      "headParts": [f"goat_head_chapel/Model/Medal{i}" for i in (1, 2, 3)],
                                                      "assignAudio": "goat_head_chapel#AssignAudio"}},
                      [obj("Model", children=[
                          mesh("Plaque", (0.5, 0.6, 0.05), DARK, pos=(0, 0, 0.05)),
                          mesh("Head", (0.26, 0.32, 0.24), [0.45, 0.4, 0.35, 1], pos=(0, 0, -0.1), shape="Sphere"),
                          mesh("HornL", (0.05, 0.16, 0.05), [0.2, 0.18, 0.15, 1], pos=(-0.14, 0.2, -0.08), shape="Capsule", rot=(0, 0, 30)),
                          mesh("HornR", (0.05, 0.16, 0.05), [0.2, 0.18, 0.15, 1], pos=(0.14, 0.2, -0.08), shape="Capsule", rot=(0, 0, -30)),
                          *parts])],
                      center=(0, 0, -0.1),
                      extra_comps=[{"type": "AudioSource", "fields": {"clip": "door_locked", "spatialBlend": 1, "minDistance": 1, "maxDistance": 12}},
                                   {"type": "AssignAudio", "fields": {"is3DAudio": True, "audioSource": "goat_head_chapel#AudioSource"}}]))
    out.append(table("table_medal", (6.0, -5.0), size=(0.8, 0.8, 0.8)))
    out.append(item("medal_goat_2", "GoatHeadPart", (6.0, 0.82, -5.0), "Item_Medal2", 19, size=(0.08, 0.02, 0.08), color=GOLD,
                    shape="Cylinder", extra={"partID": 2}))
    # The nursery rug with the first medal under it.
    out.append(target("carpet_nursery", (7.0, 0, -8.0), (1.6, 0.05, 1.1), 21, {"type": "Carpet"},
                      [obj("Model", children=[mesh("Rug", (1.6, 0.02, 1.1), [0.45, 0.15, 0.12, 1], pos=(0, 0.012, 0)),
                                              mesh("Border", (1.4, 0.02, 0.9), [0.55, 0.35, 0.2, 1], pos=(0, 0.014, 0))])],
                      center=(0, 0.02, 0)))
    out.append(item("medal_goat_1", "GoatHeadPart", (7.0, 0.005, -8.0), "Item_Medal1", 19, size=(0.08, 0.01, 0.08), color=GOLD,
                    shape="Cylinder", extra={"partID": 1}))
    return out


def pictures():
    # A panel wall facing the player: the crooked picture (medal 3 behind it) and the screwed picture.
    out = [obj("panel_pictures", (11.0, 1.5, -8.6), tag="Wall", layer="Wall", comps=[collider((6.0, 3.0, 0.1))],
               children=[mesh("Mesh", (6.0, 3.0, 0.1), PANEL)])]
    out.append(obj("picture_loose", (13.0, 1.5, -8.7), tag="Interact", layer="Interact",
                   comps=[collider((0.6, 0.45, 0.05)), {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
                          quest(20), {"type": "PictureControlLoose", "fields": {"itemSpawn": "medal_goat_3", "pictureRigid": "picture_loose#Rigidbody"}}],
                   children=[obj("Model", children=[mesh("Frame", (0.6, 0.45, 0.04), [0.35, 0.25, 0.1, 1], rot=(0, 0, 7)),
                                                    mesh("Canvas", (0.5, 0.35, 0.01), [0.3, 0.32, 0.25, 1], pos=(0, 0, -0.021), rot=(0, 0, 7))])]))
    out.append(item("medal_goat_3", "GoatHeadPart", (13.0, 1.45, -8.62), "Item_Medal3", 19, size=(0.08, 0.08, 0.01), color=GOLD,
                    extra={"partID": 3}, active=False))
    gx, gy, gz = 9.5, 1.6, -8.68
    out.append(obj("picture_group_screws", (gx, gy, gz), comps=[
        quest(44), {"type": "PictureGroup", "fields": {"numberScrew": 4, "glassForSpawn": "glass_picture_group"}}],
        children=[obj("Model", children=[mesh("Frame", (0.9, 0.7, 0.04), [0.3, 0.22, 0.1, 1]),
                                         mesh("Canvas", (0.8, 0.6, 0.01), [0.25, 0.26, 0.28, 1], pos=(0, 0, -0.03))])]))
    out.append(item("glass_picture_group", "PictureGroupGlass", (gx, gy, gz - 0.05), "Item_PictureGlass", 43,
                    size=(0.78, 0.58, 0.01), color=[0.75, 0.85, 0.9, 1], active=False))
    for i, (x, y) in enumerate(((-0.4, 0.3), (0.4, 0.3), (-0.4, -0.3), (0.4, -0.3)), 1):
        name = f"screw_{i}"
        # The screw's axis is its forward; it faces the player (-z), so it backs out towards them.
        out.append(obj(name, (gx + x, gy + y, gz - 0.04), rot=(0, 180, 0), tag="Interact", layer="Interact",
                       comps=[collider((0.07, 0.07, 0.04)), {"type": "Rigidbody", "fields": {"isKinematic": True}},
                              {"type": "Screw", "fields": {"mPicture": "picture_group_screws#PictureGroup",
                                                           "mBoxCollider": name + "#BoxCollider", "mRigid": name + "#Rigidbody"}}],
                       children=[mesh("Head", (0.04, 0.01, 0.04), [0.6, 0.6, 0.62, 1], shape="Cylinder", rot=(90, 0, 0)),
                                 mesh("Slot", (0.03, 0.006, 0.004), [0.1, 0.1, 0.1, 1], pos=(0, 0, 0.006))]))
    out.append(table("table_tools", (11.0, -6.5), size=(1.6, 0.8, 0.6)))
    out.append(item("screwdriver", "ScrewDriverItem", (10.5, 0.83, -6.5), "Item_Screwdriver", 20, size=(0.2, 0.03, 0.03),
                    color=[0.7, 0.2, 0.1, 1]))
    out.append(item("screwdriver_df", "ScrewDriverItem", (11.5, 0.83, -6.5), "Item_ScrewdriverDF", 44, size=(0.2, 0.03, 0.03),
                    color=[0.45, 0.3, 0.2, 1]))
    return out


def buck():
    # The buck on the east wall with the rabbit caught in its antlers; the boat hook by the fire.
    out = [target("buck_trophy", (15.6, 0, -4.0), (0.4, 0.7, 0.6), 23, {"type": "BuckControl", "fields": {"doll": "rabbit_doll"}},
                  [obj("Model", children=[
                      mesh("Plaque", (0.05, 0.55, 0.45), DARK, pos=(0.05, 1.8, 0)),
                      mesh("Head", (0.2, 0.22, 0.2), [0.42, 0.3, 0.2, 1], pos=(-0.12, 1.78, 0), shape="Capsule", rot=(0, 0, 70)),
                      mesh("AntlerL", (0.04, 0.22, 0.04), [0.75, 0.7, 0.6, 1], pos=(-0.1, 2.05, -0.2), shape="Capsule", rot=(35, 0, 0)),
                      mesh("AntlerR", (0.04, 0.22, 0.04), [0.75, 0.7, 0.6, 1], pos=(-0.1, 2.05, 0.2), shape="Capsule", rot=(-35, 0, 0))])],
                  center=(-0.1, 1.85, 0))]
    out.append(item("rabbit_doll", "RabitDollItem", (15.4, 2.1, -4.0), "Item_RabbitDoll", 24, size=(0.12, 0.2, 0.1),
                    color=[0.8, 0.75, 0.7, 1]))
    out.append(item("stick_hook", "StickItem", (13.5, 0.03, -3.0), "Item_Hook", 23, size=(0.05, 0.05, 1.2), color=[0.4, 0.3, 0.2, 1]))
    return out


def stair():
    # A low loft in the south-east corner; its ladder lacks its rungs until they are fitted.
    rungs = [mesh(f"Rung{i}", (0.8, 0.05, 0.05), [0.55, 0.42, 0.28, 1], pos=(0, -0.4 + 0.3 * i, 0)) for i in range(4)]
    return [
        obj("loft", (14.0, 0.6, -14.0), tag="Ground", layer="Ground", comps=[collider((3.0, 1.2, 3.0))],
            children=[mesh("Mesh", (3.0, 1.2, 3.0), [0.4, 0.33, 0.26, 1])]),
        obj("stair_attic", (14.0, 0.8, -12.3), tag="Interact", layer="Interact",
            comps=[collider((1.0, 1.6, 0.4)), quest(22),
                   {"type": "WoodStair", "fields": {"part1": "stair_attic/Rails", "part2": "stair_attic/Rungs", "isComplete": False,
                                                    "centerDownPosition": "stair_attic/CenterDown", "centerUpPosition": "stair_attic/CenterUp",
                                                    "finishPositionDown": "stair_attic/FinishDown", "finishPositionUp": "stair_attic/FinishUp",
                                                    "mCollider": "stair_attic#BoxCollider", "finishPointRange": 0.6}}],
            children=[obj("CenterDown", (0, 0.8, 0.3)), obj("CenterUp", (0, 1.05, 0.3)),
                      obj("FinishDown", (0, 0.22, 0.8)), obj("FinishUp", (0, 1.45, -0.3)),
                      obj("Rails", children=[mesh("RailLeft", (0.07, 1.6, 0.07), [0.32, 0.22, 0.13, 1], pos=(-0.4, 0, 0)),
                                             mesh("RailRight", (0.07, 1.6, 0.07), [0.32, 0.22, 0.13, 1], pos=(0.4, 0, 0))]),
                      obj("Rungs", active=False, children=rungs)]),
        item("stair_part", "StairItem", (12.0, 0.05, -11.0), "Item_LadderRungs", 22, size=(0.8, 0.06, 0.3),
             color=[0.55, 0.42, 0.28, 1]),
    ]


def lamps():
    # The strip is far from the room's lamps: a warm lamp over each corner of it.
    spots = [("lamp_board", (10, 2.9, 10), 0.7, 6), ("lamp_shelf", (13.2, 2.8, 1.0), 1.2, 5),
             ("lamp_goat", (7.5, 2.8, -4.2), 1.2, 6), ("lamp_pictures", (11, 2.8, -10.2), 1.2, 5),
             ("lamp_buck", (14, 2.8, -4), 0.9, 4), ("lamp_stair", (13, 2.8, -11.5), 0.9, 5)]
    return [obj(name, pos, comps=[light([1, 0.8, 0.55, 1], i, r)]) for name, pos, i, r in spots]


def objects(shell):
    return talking_board() + book_shelf() + goat_head() + pictures() + buck() + stair() + lamps()
