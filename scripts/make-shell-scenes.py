#!/usr/bin/env python3
"""Writes the shell lab.

ShellLab.json is the play-scene shell's lab: the player, one object of each
interaction tag, the random item slots and the HUD.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from weapons import apple, bullet, game_options, gun, shooting_target  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..")


def box(name, pos, size, color, tag=None, layer=None, solid=True, comps=(), children=(), rot=None):
    o = {"name": name, "transform": {"position": list(pos)}, "components": [], "children": []}
    if rot:
        o["transform"]["rotation"] = list(rot)
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    o["components"].append({"type": "BoxCollider", "fields": {"size": list(size), "isTrigger": not solid}})
    o["components"].extend(comps)
    o["children"].append({"name": "Mesh", "transform": {"scale": list(size)},
                          "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "material": {"colors": {"_MainColor": color}}}}]})
    o["children"].extend(children)
    return o


def room(half=8, height=3.2, floor=(0.36, 0.31, 0.26, 1), wall=(0.42, 0.4, 0.37, 1)):
    h = half
    return [
        {"name": "Settings", "components": [
            {"type": "RenderSettings", "fields": {"ambientLight": [0.05, 0.05, 0.065, 1], "fog": True, "fogMode": "ExponentialSquared",
                                                  "fogColor": [0.015, 0.015, 0.02, 1], "fogDensity": 0.05}},
            {"type": "PostProcessVolume", "fields": {"isGlobal": True, "weight": 1, "profile": {
                "filmGrain": {"active": True, "intensity": 0.3}, "chromaticAberration": {"active": True, "intensity": 0.2},
                "vignette": {"active": True, "intensity": 0.45, "smoothness": 0.45, "color": [0, 0, 0, 1]}}}}]},
        box("Floor", (0, -0.5, 0), (2 * h, 1, 2 * h), list(floor), tag="Ground", layer="Ground"),
        {"name": "Walls", "children": [
            box("WallNorth", (0, height / 2, h), (2 * h, height, 0.3), list(wall), tag="Wall", layer="Wall"),
            box("WallSouth", (0, height / 2, -h), (2 * h, height, 0.3), list(wall), tag="Wall", layer="Wall"),
            box("WallEast", (h, height / 2, 0), (0.3, height, 2 * h), list(wall), tag="Wall", layer="Wall"),
            box("WallWest", (-h, height / 2, 0), (0.3, height, 2 * h), list(wall), tag="Wall", layer="Wall"),
        ]},
        {"name": "FillLamp", "transform": {"position": [0, height - 0.6, -h + 1.5]},
         "components": [{"type": "Light", "fields": {"type": "Point", "color": [0.9, 0.75, 0.55, 1], "intensity": 1.1, "range": 11}}]},
        {"name": "Lamp", "transform": {"position": [0, height - 0.4, 0]},
         "components": [{"type": "Light", "fields": {"type": "Point", "color": [1, 0.8, 0.55, 1], "intensity": 1.8, "range": 12}},
                        {"type": "LightFlicker", "fields": {"minIntensity": 1.2, "maxIntensity": 1.9, "speed": 5, "bulb": "Lamp/Bulb#MeshRenderer"}}],
         "children": [{"name": "Bulb", "transform": {"scale": [0.14, 0.14, 0.14]},
                       "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere", "material": {"colors": {"_MainColor": [1, 0.9, 0.7, 1]}, "unlit": True}}}]}]},
    ]


def player(pos=(0, 1.02, -5)):
    return {"name": "PLAYER", "tag": "Player", "layer": "Player", "transform": {"position": list(pos)},
            "components": [{"type": "CharacterController", "fields": {"height": 2, "radius": 0.4, "stepOffset": 0.3, "slopeLimit": 45}},
                           {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
                           {"type": "PlayerController", "fields": {"playerData": "PlayerData", "cameraMain": "PLAYER/Main Camera",
                                                                    "minRotateCamera": -70, "maxRotateCamera": 70,
                                                                    "holdItemPoint": "PLAYER/Main Camera/HoldPoint",
                                                                    "dropItemPoint": "PLAYER/DropPoint"}}],
            "children": [{"name": "Main Camera", "layer": "Camera", "transform": {"position": [0, 0.9, 0]},
                          "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.05, "farClipPlane": 60,
                                                                       "backgroundColor": [0.01, 0.01, 0.015, 1]}}],
                          "children": [{"name": "HoldPoint", "transform": {"position": [0.3, -0.25, 0.55]}}]},
                         {"name": "DropPoint", "transform": {"position": [0, -0.6, 0.9]}}]}


def game_manager(points=True):
    f = {"ItemPointObject": "ItemPoints"} if points else {}
    return {"name": "GameManager", "components": [{"type": "GameManager", "fields": f}]}


def slots(hidden, visible):
    def group(name, pts):
        return {"name": name, "children": [{"name": f"{name}Slot{i}", "transform": {"position": list(p)}} for i, p in enumerate(pts)]}
    return {"name": "ItemPoints", "children": [group("Hidden", hidden), group("Visible", visible)]}


def start_hint(term):
    return {"name": "StartMap", "components": [{"type": "StartMap", "fields": {"helpText": term}}]}


def hints():
    # The hint system of the scene; the location marker is part of the HUD. The stand-ins
    # lack most of the design's quest objects, so their entries are left out quietly.
    return {"name": "Hints", "components": [{"type": "HintManager"}, {"type": "HintDataModel", "fields": {"standIn": True}}]}


def hud():
    return {"name": "HUD", "prefab": "HUD"}


def write(name, objects):
    with open(os.path.join(ROOT, "content/scenes", name + ".json"), "w") as f:
        json.dump({"objects": objects}, f, indent=1, ensure_ascii=False)
        f.write("\n")


ITEM = [0.75, 0.62, 0.2, 1]


def weapons_table(pos):
    """A table with both guns and loose bullets of each kind, right of the player's start."""
    x, z = pos
    return [
        box("WeaponsTable", (x, 0.4, z), (0.8, 0.8, 1.4), [0.3, 0.22, 0.15, 1]),
        gun("Pistol", (x, 0.87, z - 0.4), 1, start_bullets=3, rot=(0, -90, 90)),
        gun("FlarePistol", (x, 0.87, z + 0.1), 2, rot=(0, -90, 90)),
        bullet("BulletNormal1", (x - 0.2, 0.82, z + 0.45), 1),
        bullet("BulletNormal2", (x, 0.82, z + 0.5), 1),
        bullet("BulletSpecial1", (x + 0.2, 0.82, z + 0.45), 2),
        shooting_target("ShootingTarget", (0, 0, 5)),
    ]

# The lab: each tag in a row in front of the player, then the slots behind it.
write("ShellLab", room() + [
    player(),
    game_manager(),
    slots(hidden=[(-6, 0.15, 6), (-4, 0.15, 6), (-2, 0.15, 6)], visible=[(4, 0.9, 6), (6, 0.9, 6)]),
    box("Door", (-5, 1.1, 0), (1.0, 2.2, 0.12), [0.32, 0.2, 0.12, 1], tag="Door", layer="Door"),
    box("Bed", (-3, 0.3, 0), (1.0, 0.6, 2.0), [0.35, 0.3, 0.4, 1], tag="Bed", layer="Interact"),
    box("Item", (-1, 0.8, 0), (0.3, 0.1, 0.1), ITEM, tag="Item", layer="Item",
        comps=[{"type": "ItemName", "fields": {"itemNameKey": " Key "}}, {"type": "ItemLoad", "fields": {"modeLoadLevel": 1}},
               {"type": "KeyItem"}]),
    box("Closet", (1, 1.0, 0), (1.0, 2.0, 0.6), [0.3, 0.22, 0.15, 1], tag="Closet", layer="Interact"),
    box("Interact", (3, 0.5, 0), (0.6, 1.0, 0.6), [0.3, 0.35, 0.4, 1], tag="Interact", layer="Interact"),
    box("Weapon", (5, 0.8, 0), (0.25, 0.15, 0.05), [0.2, 0.2, 0.22, 1], tag="Weapon", layer="Item",
        comps=[{"type": "ItemName", "fields": {"itemNameKey": "Gun"}}]),
    box("HiddenItem", (0, 0.15, 3), (0.2, 0.2, 0.2), ITEM, tag="Item", layer="Item",
        comps=[{"type": "ItemName", "fields": {"itemNameKey": "Key"}}, {"type": "ItemLoad", "fields": {"modeLoadLevel": 0}},
               {"type": "KeyItem"}]),
    start_hint("StartHint"),
    hints(),
    game_options(),
] + weapons_table((4.5, -4)) + [
    hud(),
])

# OUTDOOR, GamePlay and DARKFLOORS are built from the level design by build/tools/scenebuild.

# CUTSCENE_INTRO and CREDITscene are written by scripts/make-story-cutscenes.py.
