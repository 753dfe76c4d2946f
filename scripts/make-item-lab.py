#!/usr/bin/env python3
"""Writes content/scenes/ItemLab.json: one object of every carried-item kind on
two tables, a drop spot against a wall, a short flight of stairs, the player and
the HUD, so every item can be taken, stowed and dropped from the console."""
import importlib.util
import json
import os

HERE = os.path.dirname(__file__)
spec = importlib.util.spec_from_file_location("shell", os.path.join(HERE, "make-shell-scenes.py"))
shell = importlib.util.module_from_spec(spec)
# The shell script writes its scenes when run; only its helpers are wanted here.
src = open(os.path.join(HERE, "make-shell-scenes.py")).read().split("\nITEM = ")[0]
exec(compile(src, "make-shell-scenes.py", "exec"), shell.__dict__)

KINDS = [
    "KeyItem", "WoodKey", "StoneKey", "RubyKey", "WrenchItem", "HammerItem", "AxeItem", "KnobDoorHidden",
    "Alcohol", "Wiper", "Mirror2Item", "Mirror5Item", "MirrorNum3Part", "UtilityPliers", "PictureGroupGlass",
    "SilverBottle", "QuartzRuby", "RubyStone", "MaidenSculpture", "PictureItem", "BookOfDemon", "StairItem",
    "FireExtinguisherItem", "BuffaloHead", "GoatHeadItem", "Lighter", "MandyDoll", "MusicBoxItem",
    "ScrewDriverItem", "StickItem", "GoatHeadPart", "RabitDollItem", "SnowGlobeItem", "PasswordPaper", "BookOfShelf",
]
COLORS = [[0.75, 0.62, 0.2, 1], [0.55, 0.35, 0.2, 1], [0.6, 0.6, 0.65, 1], [0.7, 0.15, 0.15, 1]]


def item(kind, i, x, z):
    name = f"{kind}_{i:02d}"
    fields = {"questID": 0, "configPositionModel": [0, 0, 0]}
    extra = {}
    if kind in ("MirrorNum3Part", "RubyStone", "GoatHeadPart"):
        extra["partID"] = 1
    if kind == "BookOfShelf":
        extra["BookKey"] = "R"
    comps = [
        {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 0.5}},
        {"type": "ItemName", "fields": {"itemNameKey": "Item_" + kind}},
        {"type": kind, "fields": {**fields, **extra}},
        {"type": "MakeSound"},
    ]
    o = shell.box(name, (x, 0.98, z), (0.22, 0.12, 0.22), COLORS[i % len(COLORS)], tag="Item", layer="Item", comps=comps)
    # The model carries the outline and its own collider, as items in the house do.
    o["children"][0]["components"] += [{"type": "Outline", "fields": {"onlyWhenHighlighted": True}}, {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]
    if kind == "Lighter":
        o["children"].append({"name": "Flame", "transform": {"position": [0, 0.12, 0]},
                              "components": [{"type": "Light", "fields": {"type": "Point", "color": [1, 0.7, 0.35, 1],
                                                                          "intensity": 1.2, "range": 4}, "enabled": False}]})
        next(c for c in o["components"] if c["type"] == "Lighter")["fields"]["light"] = f"{name}/Flame#Light"
    return o


objects = shell.room(half=8) + [shell.player((0, 1.02, -5)), shell.game_manager(points=False)]
# Two long tables with the items in rows.
objects.append(shell.box("TableWest", (-3, 0.45, 1), (1.4, 0.9, 9), [0.3, 0.2, 0.12, 1], tag="Ground", layer="Ground"))
objects.append(shell.box("TableEast", (3, 0.45, 1), (1.4, 0.9, 9), [0.3, 0.2, 0.12, 1], tag="Ground", layer="Ground"))
for i, kind in enumerate(KINDS):
    side = -3 if i % 2 == 0 else 3
    z = -3 + (i // 2) * 0.5
    objects.append(item(kind, i, side + (0.35 if (i // 2) % 2 else -0.35), z))
# A drop spot against the north wall and a short flight of stairs in the east.
objects.append({"name": "DropSpot", "transform": {"position": [0, 0.1, 7.4]}})
steps = {"name": "Stairs", "children": []}
for s in range(6):
    steps["children"].append(shell.box(f"Step{s}", (6.5, 0.1 * (s + 1), -4 + s * 0.35), (2, 0.2 * (s + 1), 0.35),
                                       [0.34, 0.3, 0.26, 1], tag="Ground", layer="Ground"))
objects.append(steps)
# The guns and loose bullets on a small table in the south-west corner.
objects.append(shell.box("WeaponsTable", (-6, 0.4, -4), (0.8, 0.8, 1.4), [0.3, 0.22, 0.15, 1], tag="Ground", layer="Ground"))
objects += [
    shell.gun("Pistol", (-6, 0.87, -4.4), 1, start_bullets=3, rot=(0, 90, 90)),
    shell.gun("FlarePistol", (-6, 0.87, -3.9), 2, rot=(0, 90, 90)),
    shell.bullet("BulletNormal1", (-5.8, 0.82, -3.45), 1),
    shell.bullet("BulletNormal2", (-6.0, 0.82, -3.4), 1),
    shell.bullet("BulletSpecial1", (-6.2, 0.82, -3.45), 2),
    shell.apple("Apple", (-5.8, 0.85, -4.6)),
    shell.game_options(),
    shell.shooting_target("ShootingTarget", (-6, 0, 5)),
]
objects.append(shell.start_hint("StartHint"))
objects.append(shell.hud())
shell.write("ItemLab", objects)
