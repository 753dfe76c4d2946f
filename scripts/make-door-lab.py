#!/usr/bin/env python3
"""Writes content/scenes/DoorLab.json: the doors, locks and containers lab.

A 20 m room split by a wall with seven doors in it (plain, key, unlock side, the
boss's door, the electric gate, the padlocked door, the stone door). On the
player's side: the power box behind its cover door, the valve, the code chest with
its wheels, the drawers, the cabinet, the tied wardrobe, the glass case, the hidden
panel, a low passage and a window with lightning. Beyond the wall: a door scare and
a figure scare. The keys and tools lie on the table in front of the player.

Door convention (the scene builder's template uses the same): the door object sits
on the hinge and faces the door's front; the leaf hangs to its local -x; the centre
marker stands in the doorway facing the front. A door opened from the front swings
to the back.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..")

WOOD = [0.34, 0.21, 0.12, 1]
DARK_WOOD = [0.22, 0.14, 0.09, 1]
IRON = [0.25, 0.26, 0.28, 1]
STONE = [0.45, 0.44, 0.42, 1]
BRASS = [0.75, 0.6, 0.25, 1]
ITEM = [0.75, 0.62, 0.2, 1]
WALL = [0.42, 0.4, 0.37, 1]


def mesh(size, color, pos=(0, 0, 0), shape="Cube", name="Mesh", emission=None, rot=None):
    mat = {"colors": {"_MainColor": color}}
    if emission:
        mat["colors"]["_EmissionColor"] = emission
        mat["emission"] = True
    o = {"name": name, "transform": {"position": list(pos), "scale": list(size)},
         "components": [{"type": "MeshRenderer", "fields": {"mesh": shape, "material": mat}}]}
    if rot:
        o["transform"]["rotation"] = list(rot)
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


def collider(size, center=(0, 0, 0), trigger=False):
    return {"type": "BoxCollider", "fields": {"size": list(size), "center": list(center), "isTrigger": trigger}}


def kinematic():
    # Moving furniture is not part of the baked floor: a kinematic body keeps it out.
    return {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}


def sound(path, clip, kind="is3DAudio"):
    return [{"type": "AudioSource", "fields": {"clip": clip, "spatialBlend": 1 if kind == "is3DAudio" else 0,
                                               "minDistance": 1, "maxDistance": 18}},
            {"type": "AssignAudio", "fields": {kind: True, "audioSource": path + "#AudioSource"}}]


def item(name, kind, pos, key, size=(0.22, 0.06, 0.08), color=ITEM, active=True, quest=0, extra=None):
    fields = {"questID": quest} if quest else {}
    fields.update(extra or {})
    return obj(name, pos, tag="Item", layer="Item", active=active,
               comps=[collider(size), {"type": "Rigidbody", "fields": {"isKinematic": True}},
                      {"type": "ItemName", "fields": {"itemNameKey": key}}, {"type": kind, "fields": fields}],
               children=[mesh(size, color, name="Model")])


def door(name, hinge, door_id, yaw=180, width=0.96, height=2.1, extra=None, color=WOOD, kind="DoorController"):
    """A hinged door in an opening whose -x edge (as seen from the front) is the hinge."""
    fields = {"IDDoor": door_id, "center": name + "_center", "doorModel": name + "/Leaf",
              "modelCollider": name + "/Leaf#BoxCollider", "audioSource": name + "#AudioSource",
              "assignAudio": name + "#AssignAudio", "audioClipLock": "door_locked", "audioClipUnLock": "door_open",
              "audioClipClose": "door_close"}
    fields.update(extra or {})
    half = width / 2
    # The look ray meets the door object's own collider; the leaf's blocks bodies (and tells
    # the boss it touched a door) but is never what the player aims at.
    leaf = obj("Leaf", (-half, height / 2, 0), tag="Door", layer="Ignore Raycast",
               comps=[collider((width, height, 0.06)),
                      {"type": "NavMeshObstacle", "fields": {"size": [width + 0.04, height, 0.4], "carving": False,
                                                             "carveOnlyStationary": True, "carvingTimeToStationary": 0.5}}],
               children=[mesh((width, height, 0.05), color),
                         mesh((0.08, 0.08, 0.14), BRASS, pos=(-half + 0.1, -0.05, 0), name="Knob", shape="Sphere")])
    d = obj(name, hinge, rot=(0, yaw, 0), tag="Door", layer="Door",
            comps=[collider((width, height, 0.08), center=(-half, height / 2, 0)), kinematic(), {"type": kind, "fields": fields}]
            + sound(name, "door_open"),
            children=[leaf])
    # The centre marker stands in the middle of the doorway, facing the door's front.
    import math
    r = math.radians(yaw)
    cx = hinge[0] - half * math.cos(r)
    cz = hinge[2] + half * math.sin(r)
    centre = obj(name + "_center", (cx, height / 2, cz), rot=(0, yaw, 0))
    return [d, centre]


def room(half=10, height=3.2):
    h = half
    return [
        {"name": "Settings", "components": [
            {"type": "RenderSettings", "fields": {"ambientLight": [0.07, 0.07, 0.085, 1], "fog": True, "fogMode": "ExponentialSquared",
                                                  "fogColor": [0.015, 0.015, 0.02, 1], "fogDensity": 0.035}},
            {"type": "PostProcessVolume", "fields": {"isGlobal": True, "weight": 1, "profile": {
                "filmGrain": {"active": True, "intensity": 0.25},
                "vignette": {"active": True, "intensity": 0.4, "smoothness": 0.45, "color": [0, 0, 0, 1]}}}}]},
        obj("Floor", (0, -0.5, 0), tag="Ground", layer="Ground", comps=[collider((2 * h, 1, 2 * h))],
            children=[mesh((2 * h, 1, 2 * h), [0.36, 0.31, 0.26, 1])]),
        obj("Ceiling", (0, height + 0.1, 0), tag="Wall", layer="Wall", comps=[collider((2 * h, 0.2, 2 * h))],
            children=[mesh((2 * h, 0.2, 2 * h), [0.3, 0.28, 0.26, 1])]),
        obj("Walls", children=[
            obj("WallNorth", (0, height / 2, h), tag="Wall", layer="Wall", comps=[collider((2 * h, height, 0.3))],
                children=[mesh((2 * h, height, 0.3), WALL)]),
            obj("WallSouth", (0, height / 2, -h), tag="Wall", layer="Wall", comps=[collider((2 * h, height, 0.3))],
                children=[mesh((2 * h, height, 0.3), WALL)]),
            obj("WallEast", (h, height / 2, 0), tag="Wall", layer="Wall", comps=[collider((0.3, height, 2 * h))],
                children=[mesh((0.3, height, 2 * h), WALL)]),
            # The west wall leaves a window open at the player's end.
            obj("WallWestNorth", (-h, height / 2, 1.0), tag="Wall", layer="Wall", comps=[collider((0.3, height, 18))],
                children=[mesh((0.3, height, 18), WALL)]),
            obj("WallWestLow", (-h, 0.7, -9.0), tag="Wall", layer="Wall", comps=[collider((0.3, 1.4, 2))],
                children=[mesh((0.3, 1.4, 2), WALL)]),
            obj("WallWestHigh", (-h, 2.85, -9.0), tag="Wall", layer="Wall", comps=[collider((0.3, 0.7, 2))],
                children=[mesh((0.3, 0.7, 2), WALL)]),
        ]),
        obj("Lamp", (0, height - 0.4, -5), comps=[
            {"type": "Light", "fields": {"type": "Point", "color": [1, 0.8, 0.55, 1], "intensity": 1.7, "range": 13}},
            {"type": "LightFlicker", "fields": {"minIntensity": 1.3, "maxIntensity": 1.8, "speed": 5, "bulb": "Lamp/Bulb#MeshRenderer"}}],
            children=[{"name": "Bulb", "transform": {"scale": [0.14, 0.14, 0.14]},
                       "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere", "material": {"colors": {"_MainColor": [1, 0.9, 0.7, 1]}, "unlit": True}}}]}]),
        obj("LampBeyond", (0, height - 0.4, 5), comps=[
            {"type": "Light", "fields": {"type": "Point", "color": [0.7, 0.75, 1, 1], "intensity": 0.9, "range": 10}}]),
    ]


def partition(openings, width=1.0, height=3.2, half=10):
    """The wall across the room at z = 0 with a doorway at each x in openings."""
    segs, x = [], -half
    for cx in sorted(openings):
        a, b = cx - width / 2, cx + width / 2
        if a > x:
            segs.append((x, a))
        x = b
    segs.append((x, half))
    parts = []
    for i, (a, b) in enumerate(segs):
        w = b - a
        parts.append(obj(f"Wall{i}", ((a + b) / 2, height / 2, 0), tag="Wall", layer="Wall",
                         comps=[collider((w, height, 0.2))], children=[mesh((w, height, 0.2), WALL)]))
    for i, cx in enumerate(sorted(openings)):
        lintel_h = height - 2.15
        parts.append(obj(f"Lintel{i}", (cx, 2.15 + lintel_h / 2, 0), tag="Wall", layer="Wall",
                         comps=[collider((width, lintel_h, 0.2))], children=[mesh((width, lintel_h, 0.2), WALL)]))
    return obj("Partition", children=parts)


DOORS = [-7.5, -5.0, -2.5, 0.0, 2.5, 5.0, 7.5]


def hinge(cx):
    # Doors face the player's side (-z): yaw 180, so the leaf's local -x is the world +x.
    return (cx - 0.48, 0, 0)


def write(name, objects):
    with open(os.path.join(ROOT, "content/scenes", name + ".json"), "w") as f:
        json.dump({"objects": objects}, f, indent=1, ensure_ascii=False)
        f.write("\n")


objects = room() + [partition(DOORS)]

objects += [
    obj("NavMesh", comps=[{"type": "NavMeshSurface", "fields": {
        "agentRadius": 0.35, "agentHeight": 1.8, "agentClimb": 0.4, "agentSlope": 45, "cellSize": 0.1,
        "cellHeight": 0.1, "tileSize": 48}}]),
    # Where the boss of a later build comes in: beyond the wall, in front of the door she has to open.
    obj("boss_spawn", (0, 0, 6)),
]

# The seven doors of the partition.
objects += door("door_plain", hinge(-7.5), 1)
objects += door("door_key", hinge(-5.0), 2, extra={"doorStatus": 1, "requireItemName": "key_lab", "questID": 12})
objects += door("door_side", hinge(-2.5), 3, extra={"doorStatus": 1, "sideUnlock": 1})
objects += door("door_boss", hinge(0.0), 4)
objects += door("gate_electric", hinge(2.5), 5, color=IRON,
                extra={"doorStatus": 1, "isElectricDoor": True, "requireItemName": "key_gate_lab"})
objects += door("door_padlocked", hinge(5.0), 6, color=DARK_WOOD, extra={"doorStatus": 1})

# The stone door slides into the wall beside it along its frame's z (the frame faces +x).
objects.append(obj("door_stone_frame", (7.5, 0, 0), rot=(0, 90, 0), children=[
    obj("door_stone", (0, 0, 0), tag="Door", layer="Door",
        comps=[collider((0.2, 2.1, 0.98), center=(0, 1.05, 0)), kinematic(),
               {"type": "StoneDoor", "fields": {"IDDoor": 7, "doorStatus": 1, "targetOpen": 1.0, "speedStoneDoor": 1.2,
                                                "center": "door_stone_frame/door_stone", "audioSource": "door_stone_frame/door_stone#AudioSource",
                                                "assignAudio": "door_stone_frame/door_stone#AssignAudio", "audioClipLock": "door_locked"}}]
        + sound("door_stone_frame/door_stone", "door_locked"),
        children=[obj("Slab", (0, 1.05, 0), tag="Door", children=[mesh((0.2, 2.1, 0.98), STONE)])]),
]))

# The padlock on its door: the first ending plays when it opens.
objects.append(obj("padlock_lab", (5.0, 1.1, -0.12), tag="Interact", layer="Interact",
                   comps=[collider((0.16, 0.2, 0.1)), {"type": "QuestObject", "fields": {"questID": 28}},
                          {"type": "LockControl", "fields": {"requireKeyName": "key_blood_lab", "doorToOpen": "door_padlocked#DoorController"}}],
                   children=[mesh((0.14, 0.16, 0.06), IRON), mesh((0.1, 0.08, 0.02), IRON, pos=(0, 0.11, 0), name="Shackle")]))

# The power box beside the gate, behind a small locked cover. The cover's unlock hands its key to the box.
objects += door("door_fusebox_cover", (3.62, 0.95, -0.16), 8, width=0.44, height=0.55, color=IRON,
                extra={"doorStatus": 1, "requireItemName": "key_fusebox_lab", "openAngle": 100,
                       "OnTracking": [{"target": "power_box#ElectricBoxControl", "operation": "Interact",
                                       "argument": "table_lab/key_fusebox_lab"}]})
objects.append(obj("power_box", (3.84, 1.22, -0.14), tag="Interact", layer="Interact",
                   comps=[collider((0.4, 0.5, 0.08)),
                          {"type": "ElectricBoxControl", "fields": {"requireItemName": "key_fusebox_lab", "doorToOpen": "gate_electric"}},
                          {"type": "Animator", "fields": {"controller": "PowerBox"}}],
                   children=[mesh((0.4, 0.5, 0.06), [0.3, 0.32, 0.3, 1]),
                             obj("Lever", (0.1, 0.05, -0.06), children=[mesh((0.04, 0.18, 0.04), [0.7, 0.1, 0.08, 1], pos=(0, 0.09, 0))])]))

# The valve on the partition, right of the gate.
objects.append(obj("tube_lab", (6.3, 1.3, -0.2), tag="Interact", layer="Interact",
                   comps=[collider((0.5, 0.5, 0.15)), {"type": "QuestObject", "fields": {"questID": 30}},
                          {"type": "TubeControl", "fields": {"mAnim": "tube_lab/Wheel#Animator"}}],
                   children=[mesh((0.08, 0.08, 0.3), IRON, pos=(0, 0, 0.1), shape="Cylinder", rot=(90, 0, 0), name="Pipe"),
                             obj("Wheel", (0, 0, -0.05), comps=[{"type": "Animator", "fields": {"controller": "Valve"}}],
                                 children=[mesh((0.44, 0.04, 0.44), [0.55, 0.12, 0.1, 1], shape="Cylinder", rot=(90, 0, 0)),
                                           mesh((0.44, 0.05, 0.05), [0.55, 0.12, 0.1, 1], name="Spoke")])]))

# The table with everything the locks want.
objects.append(obj("table_lab", (-4.5, 0, -4.5), comps=[collider((2.0, 0.8, 0.9), center=(0, 0.4, 0))],
                   children=[mesh((2.0, 0.08, 0.9), DARK_WOOD, pos=(0, 0.76, 0))]
                   + [mesh((0.07, 0.72, 0.07), DARK_WOOD, pos=(x, 0.36, z), name=f"Leg{i}")
                      for i, (x, z) in enumerate(((-0.92, -0.38), (0.92, -0.38), (-0.92, 0.38), (0.92, 0.38)))]
                   + [
                             item("key_lab", "KeyItem", (-0.8, 0.84, 0), "Item_KeyLab", quest=12),
                             item("key_gate_lab", "KeyItem", (-0.5, 0.84, 0), "Item_KeyGateLab", color=IRON),
                             item("key_fusebox_lab", "KeyItem", (-0.2, 0.84, 0), "Item_KeyFuseboxLab", size=(0.12, 0.04, 0.05)),
                             item("key_blood_lab", "KeyItem", (0.1, 0.84, 0), "Item_KeyBloodLab", color=[0.6, 0.05, 0.05, 1]),
                             item("hammer_lab", "HammerItem", (0.45, 0.84, 0), "Item_Hammer", size=(0.3, 0.06, 0.1), color=IRON, quest=10),
                             item("shears_lab", "ItemBase", (0.8, 0.84, 0), "Item_ShearsLab", size=(0.2, 0.03, 0.08), color=IRON, quest=16)]))

# A single drawer with the panel's knob in it.
objects.append(obj("drawers_lab", (-9.5, 0, -4.5), rot=(0, 90, 0), children=[
    mesh((0.9, 0.8, 0.8), WOOD, pos=(0, 0.4, 0.1), name="Body"),
    obj("Drawer", (0, 0.6, 0.55), tag="Interact", layer="Interact",
        comps=[collider((0.7, 0.2, 0.1)), kinematic(), {"type": "Animator", "fields": {"controller": "Drawer"}},
               {"type": "Drawers", "fields": {"animator": "drawers_lab/Drawer#Animator", "assignAudio": "drawers_lab/Drawer#AssignAudio"}}]
        + sound("drawers_lab/Drawer", "door_close"),
        children=[mesh((0.7, 0.2, 0.05), DARK_WOOD),
                  item("knob_lab", "KnobDoorHidden", (0, 0, -0.25), "Item_KnobHidden", size=(0.08, 0.08, 0.08), color=BRASS, quest=18)]),
]))

# The hidden panel in the west wall: no knob until one is fitted.
objects.append(obj("door_hidden_panel", (-9.82, 0, -6.0), rot=(0, -90, 0), tag="Interact", layer="Interact",
                   comps=[collider((0.9, 2.0, 0.06), center=(-0.45, 1.0, 0)), kinematic(),
                          {"type": "QuestObject", "fields": {"questID": 18}},
                          {"type": "Animator", "fields": {"controller": "SwingDoor"}},
                          {"type": "DoorHidden", "fields": {"anim": "door_hidden_panel#Animator", "knobModel": "door_hidden_panel/Knob"}}],
                   children=[mesh((0.9, 2.0, 0.05), [0.4, 0.38, 0.35, 1], pos=(-0.45, 1.0, 0), name="Panel"),
                             obj("Knob", (-0.8, 1.0, -0.05), active=False, children=[mesh((0.08, 0.08, 0.08), BRASS, shape="Sphere")])]))

# The glass case: the hammer breaks it, the doll inside can then be taken.
shards = [obj(f"Shard{i}", (-0.2 + 0.2 * (i % 3), 0.25 + 0.3 * (i // 3), 0), layer="Interact",
              comps=[collider((0.18, 0.26, 0.02)), {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 0.2}}],
              children=[mesh((0.18, 0.26, 0.015), [0.7, 0.85, 0.9, 1], emission=[0.05, 0.07, 0.08, 1])]) for i in range(6)]
objects.append(obj("case_lab", (-9.6, 0, -2.2), children=[
    mesh((0.6, 0.9, 0.7), DARK_WOOD, pos=(0, 0.45, 0), name="Stand"),
    item("doll_lab", "MandyDoll", (0, 1.05, 0), "Item_DollMandy", size=(0.12, 0.25, 0.1), color=[0.9, 0.85, 0.8, 1], active=False, quest=11),
    obj("glass_lab", (0.36, 0.9, 0), rot=(0, 90, 0), tag="Interact", layer="Interact",
        comps=[collider((0.6, 0.6, 0.04), center=(0, 0.3, 0)),
               {"type": "QuestObject", "fields": {"questID": 11}},
               {"type": "GlassBreak", "fields": {"ObjectSpawn": "case_lab/doll_lab", "myCollider": "case_lab/glass_lab#BoxCollider",
                                                 "assignAudio": "case_lab/glass_lab#AssignAudio", "refusalText": "Help_MirrorWC",
                                                 "shatterParticles": "case_lab/glass_lab/Shatter#ParticleSystem"}}]
        + sound("case_lab/glass_lab", "glass_break"),
        children=shards + [obj("Shatter", (0, 0.3, 0), comps=[{"type": "ParticleSystem", "fields": {
            "playOnAwake": False, "loop": False, "emissionRate": 0, "maxParticles": 80, "startLifetime": 1.1, "startSpeed": 1.6,
            "startSize": 0.05, "endSize": 0.02, "shapeRadius": 0.25, "spreadAngle": 70, "gravity": [0, -4, 0],
            "startColor": [0.85, 0.95, 1, 0.9], "endColor": [0.7, 0.8, 0.9, 0], "additive": True}}])]),
]))

# The cabinet: three drawers, one open at a time.
def drawer_row(parent, i, y):
    return obj(f"Drawer{i}", (0, y, 0.47), comps=[{"type": "Animator", "fields": {"controller": "Drawer"}}],
               children=[mesh((0.8, 0.22, 0.05), DARK_WOOD), mesh((0.12, 0.03, 0.04), BRASS, pos=(0, 0, 0.04), name="Handle")])


objects.append(obj("cabinet_lab", (9.4, 0, -3.0), rot=(0, -90, 0), tag="Interact", layer="Interact",
                   comps=[collider((0.9, 1.0, 0.9), center=(0, 0.5, 0)),
                          {"type": "CabinetMulti", "fields": {"drawersList": [f"cabinet_lab/Drawer{i}#Animator" for i in (1, 2, 3)],
                                                              "assignAudio": "cabinet_lab#AssignAudio"}}]
                   + sound("cabinet_lab", "door_close"),
                   children=[mesh((0.9, 1.0, 0.9), WOOD, pos=(0, 0.5, 0), name="Body")]
                   + [drawer_row("cabinet_lab", i, y) for i, y in ((1, 0.82), (2, 0.52), (3, 0.22))]))

# The code chest: four wheels read left to right; the lid lifts when the code is right.
WHEELS = [f"chest_lab/lock_code_lab/wheel_lab_{i}" for i in range(1, 5)]
objects.append(obj("chest_lab", (9.2, 0, -5.8), rot=(0, 90, 0), tag="Interact", layer="Interact",
                   comps=[collider((1.0, 0.62, 0.6), center=(0, 0.31, 0)), {"type": "QuestObject", "fields": {"questID": 17}},
                          {"type": "Chest", "fields": {"drawersList": ["chest_lab/Lid#Animator"], "assignAudio": "chest_lab#AssignAudio",
                                                       "itemLock": "chest_lab/lock_code_lab#LockUsePass", "mBoxCollider": "chest_lab#BoxCollider",
                                                       "modelCollider": "chest_lab/Body#BoxCollider"}}]
                   + sound("chest_lab", "door_close"),
                   children=[obj("Body", (0, 0.25, 0), comps=[collider((1.0, 0.5, 0.6))], children=[mesh((1.0, 0.5, 0.6), DARK_WOOD)]),
                             obj("Lid", (0, 0.5, 0.3), comps=[{"type": "Animator", "fields": {"controller": "ChestLid"}}],
                                 children=[mesh((1.02, 0.1, 0.62), WOOD, pos=(0, 0.05, -0.31))]),
                             item("key_ruby_lab", "RubyKey", (0, 0.53, 0), "Item_KeyRubyLab", color=[0.7, 0.05, 0.1, 1]),
                             obj("lock_code_lab", (0, 0.36, -0.33), comps=[
                                 {"type": "LockUsePass", "fields": {"passsword": "1907", "chestObj": "chest_lab#Chest",
                                                                    "lockPassWheel": [w + "#LockPassWheel" for w in WHEELS]}}],
                                 children=[mesh((0.5, 0.16, 0.04), IRON, name="Plate")]
                                 + [obj(f"wheel_lab_{i}", (-0.18 + 0.12 * (i - 1), 0, -0.04), tag="Interact", layer="Interact",
                                        comps=[collider((0.09, 0.12, 0.12)),
                                               {"type": "LockPassWheel", "fields": {"mLockUsePass": "chest_lab/lock_code_lab#LockUsePass"}}],
                                        children=[mesh((0.12, 0.045, 0.12), BRASS, shape="Cylinder", rot=(0, 0, 90)),
                                                  mesh((0.02, 0.03, 0.01), [0.1, 0.08, 0.05, 1], pos=(0, 0.05, -0.05), name="Mark")])
                                    for i in range(1, 5)])]))
objects.append(obj("paper_code_lab", (-3.5, 0.84, -4.5), tag="Item", layer="Item",
                   comps=[collider((0.2, 0.01, 0.14)), {"type": "Rigidbody", "fields": {"isKinematic": True}},
                          {"type": "ItemName", "fields": {"itemNameKey": "Item_PaperCode"}}, {"type": "PasswordPaper", "fields": {"questID": 17}}],
                   children=[mesh((0.2, 0.005, 0.14), [0.85, 0.8, 0.65, 1], name="Model")]))

# The wardrobe, tied shut with a rope the shears cut.
objects.append(obj("wardrobe_lab", (9.3, 0, -8.4), rot=(0, 90, 0), tag="Interact", layer="Interact",
                   comps=[collider((1.3, 2.1, 0.7), center=(0, 1.05, 0)),
                          {"type": "BigWardrobe", "fields": {"drawersList": ["wardrobe_lab/DoorLeft#Animator", "wardrobe_lab/DoorRight#Animator"],
                                                             "assignAudio": "wardrobe_lab#AssignAudio", "itemLock": "wardrobe_lab/rope_lab#TheRope"}}]
                   + sound("wardrobe_lab", "door_close"),
                   children=[mesh((1.3, 2.1, 0.6), DARK_WOOD, pos=(0, 1.05, 0.05), name="Body"),
                             obj("DoorLeft", (0.63, 1.05, -0.27), rot=(0, 180, 0), comps=[{"type": "Animator", "fields": {"controller": "SwingDoor"}}],
                                 children=[mesh((0.62, 2.0, 0.04), WOOD, pos=(0.31, 0, 0))]),
                             obj("DoorRight", (-0.63, 1.05, -0.27), rot=(180, 0, 0), comps=[{"type": "Animator", "fields": {"controller": "SwingDoor"}}],
                                 children=[mesh((0.62, 2.0, 0.04), WOOD, pos=(0.31, 0, 0))]),
                             item("music_box_lab", "MusicBoxItem", (0, 1.0, 0.05), "Item_MusicBox", size=(0.18, 0.12, 0.12), color=[0.5, 0.3, 0.5, 1]),
                             obj("rope_lab", (0, 1.1, -0.32), tag="Interact", layer="Interact",
                                 comps=[collider((1.35, 0.3, 0.08)), {"type": "QuestObject", "fields": {"questID": 16}},
                                        {"type": "TheRope", "fields": {"itemNameRequire": "shears_lab"}}],
                                 children=[mesh((1.35, 0.05, 0.05), [0.6, 0.5, 0.3, 1], pos=(0, 0.06, 0)),
                                           mesh((1.35, 0.05, 0.05), [0.6, 0.5, 0.3, 1], pos=(0, -0.06, 0), name="Mesh2")])]))

# A low passage along the south wall: crouched inside, the player cannot stand up.
objects.append(obj("low_passage_lab", (4.5, 0, -9.2), children=[
    obj("Beam", (0, 1.45, 0), tag="Wall", layer="Wall", comps=[collider((3.0, 0.5, 1.4))], children=[mesh((3.0, 0.5, 1.4), STONE)]),
    obj("Inside", (0, 0.6, 0), layer="Trigger", comps=[collider((3.0, 1.2, 1.4), trigger=True), {"type": "WallBreak"}]),
]))

# Lightning through the window in the west wall: two directional lights and the thunder after them.
objects.append(obj("window_lab", (-9.86, 2.0, -9.0), children=[
    mesh((0.04, 1.0, 1.9), [0.05, 0.07, 0.12, 1], emission=[0.03, 0.05, 0.1, 1], name="Pane"),
    mesh((0.08, 1.1, 0.06), DARK_WOOD, name="Mullion"),
]))
objects.append(obj("lightning_lab", (-12, 6, -9), comps=[
    {"type": "RandomOnOffLinght", "fields": {"lighting1": "lightning_lab/Flash1#Light", "lighting2": "lightning_lab/Flash2#Light",
                                             "timeDelay": [4, 9], "delayBetweenEachLighting": 0.08, "lightingDuration": 0.12,
                                             "delayBetweenEachLighting2nd": 0.15, "lightingDuration2nd": 0.1,
                                             "thunder": "lightning_lab#AssignAudio", "thunderDelay": [0.8, 2.4]}}]
    + sound("lightning_lab", "thunder", kind="is2DSound"),
    # The flashes light the whole room as if through its windows: a shadow map would keep them out.
    children=[obj("Flash1", rot=(30, 40, 0), comps=[{"type": "Light", "fields": {"type": "Directional", "color": [0.75, 0.82, 1, 1], "intensity": 0, "shadows": False}}]),
              obj("Flash2", rot=(42, 55, 0), comps=[{"type": "Light", "fields": {"type": "Directional", "color": [0.85, 0.9, 1, 1], "intensity": 0, "shadows": False}}])]))

# Scares beyond the wall: the plain door slams behind whoever goes through it; a figure at the far wall.
objects.append(obj("scare_door_trigger", (-7.5, 1.0, 1.2), layer="Trigger",
                   comps=[collider((1.2, 2.0, 0.6), trigger=True),
                          {"type": "JumpScareTrigger", "fields": {"mBoxCollider": "scare_door_trigger#BoxCollider", "jumpScareObj": "scare_door#JumpScareDoor"}}]))
objects.append(obj("scare_door", (-7.5, 1.5, 0.5),
                   comps=[{"type": "JumpScareDoor", "fields": {"assignAudio": "scare_door#AssignAudio", "mDoorController": "door_plain#DoorController"}}]
                   + sound("scare_door", "jumpscare_sting_1", kind="is2DSound")))
objects.append(obj("scare_figure_trigger", (0, 1.0, 1.2), layer="Trigger",
                   comps=[collider((1.2, 2.0, 0.6), trigger=True),
                          {"type": "JumpScareTrigger", "fields": {"mBoxCollider": "scare_figure_trigger#BoxCollider", "jumpScareObj": "scare_figure#JumpScareHeat"}}]))
objects.append(obj("scare_figure", (0, 0, 8.5), rot=(0, 180, 0),
                   comps=[{"type": "JumpScareHeat", "fields": {"assignAudio": "scare_figure#AssignAudio", "heatObj": "scare_figure/Figure", "seconds": 4}}]
                   + sound("scare_figure", "jumpscare_sting_2", kind="is2DSound"),
                   children=[{"name": "Figure", "prefab": "GirlFigure", "active": False}]))

objects += [
    {"name": "PLAYER", "tag": "Player", "layer": "Player", "transform": {"position": [-2.5, 1.02, -7.5]},
     "components": [{"type": "CharacterController", "fields": {"height": 2, "radius": 0.4, "stepOffset": 0.3, "slopeLimit": 45}},
                    {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
                    {"type": "PlayerController", "fields": {"playerData": "PlayerData", "cameraMain": "PLAYER/Main Camera",
                                                             "minRotateCamera": -70, "maxRotateCamera": 70}}],
     "children": [{"name": "Main Camera", "layer": "Camera", "transform": {"position": [0, 0.9, 0]},
                   "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.05, "farClipPlane": 60,
                                                                "backgroundColor": [0.01, 0.01, 0.015, 1]}},
                                  {"type": "AudioListener"}]}]},
    {"name": "GameManager", "components": [{"type": "GameManager"}]},
    {"name": "HUD", "prefab": "HUD"},
]

write("DoorLab", objects)
