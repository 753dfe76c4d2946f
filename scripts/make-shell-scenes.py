#!/usr/bin/env python3
"""Writes the shell lab and the stand-in story scenes.

ShellLab.json is the play-scene shell's lab: the player, one object of each
interaction tag, the random item slots and the HUD. The stand-ins
(CUTSCENE_INTRO, OUTDOOR, GamePlay, DARKFLOORS, CREDITscene) are small rooms
that let the scene flow run end to end until the scene and cutscene issues
replace them; each says on screen that it is a stand-in.
"""
import json
import os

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


def stand_in_caption(text):
    # Only the stand-ins carry this: it is not a game text and is not translated.
    return {"name": "StandInCaption", "layer": "UI", "components": [
        {"type": "Canvas", "fields": {"sortingOrder": 1}}, {"type": "RectTransform"}],
        "children": [{"name": "Text", "layer": "UI", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 40], "sizeDelta": [1000, 50]}},
            {"type": "Text", "fields": {"text": text, "fontSize": 26, "color": [0.6, 0.58, 0.52, 1], "raycastTarget": False}}]}]}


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
    hud(),
])

write("CUTSCENE_INTRO", [
    {"name": "Camera", "components": [{"type": "Camera", "fields": {"backgroundColor": [0, 0, 0, 1]}}]},
    {"name": "SceneFlow", "components": [{"type": "SceneFlow"}]},
    {"name": "Intro", "components": [{"type": "StartupPresentation", "fields": {
        "duration": 2.0, "onFinished": [{"target": "SceneFlow#SceneFlow", "operation": "IntroEnded"}]}}]},
    stand_in_caption("Intro cutscene (stand-in): the moor at night"),
])

write("OUTDOOR", room(half=12, height=4, floor=(0.2, 0.24, 0.18, 1), wall=(0.16, 0.17, 0.2, 1)) + [
    player((0, 1.02, 2)),
    game_manager(points=False),
    box("FrontDoor", (0, 1.2, 11.7), (1.4, 2.4, 0.15), [0.3, 0.18, 0.1, 1], tag="Interact", layer="Door",
        comps=[{"type": "DoorOutDoor"}]),
    {"name": "PorchLamp", "transform": {"position": [0, 3.0, 10.8]},
     "components": [{"type": "Light", "fields": {"type": "Point", "color": [1, 0.82, 0.6, 1], "intensity": 1.6, "range": 7}}]},
    start_hint("StartHintOutdoor"),
    hints(),
    hud(),
    stand_in_caption("OUTDOOR (stand-in): the front door leads into the house"),
])

write("GamePlay", room() + [
    player(),
    game_manager(),
    slots(hidden=[(-6, 0.15, 6), (-3, 0.15, 6), (0, 0.15, 6)], visible=[(3, 0.9, 6), (6, 0.9, 6)]),
    # Taking the key unlocks the library key's hint, so the hint screen has something to show.
    box("Key", (-1, 0.8, 0), (0.3, 0.1, 0.1), ITEM, tag="Item", layer="Item",
        comps=[{"type": "ItemName", "fields": {"itemNameKey": "Key"}}, {"type": "ItemLoad", "fields": {"modeLoadLevel": 1}},
               {"type": "KeyItem", "fields": {"questID": 12, "IconDisplay": "ui/key"}}]),
    box("DarkFloorDoor", (0, 1.1, 7.8), (1.0, 2.2, 0.12), [0.25, 0.1, 0.1, 1], tag="Door", layer="Door",
        comps=[{"type": "GoToDarkFloor"}]),
    hints(),
    hud(),
    stand_in_caption("GamePlay (stand-in): the red door leads to the dark floors"),
])

write("DARKFLOORS", room(wall=(0.25, 0.2, 0.22, 1)) + [
    player(),
    game_manager(points=False),
    {"name": "SceneFlow", "components": [{"type": "SceneFlow"}]},
    box("Daughter", (0, 0.6, 6), (0.4, 1.2, 0.3), [0.7, 0.68, 0.75, 1], tag="Interact", layer="Interact"),
    hints(),
    hud(),
    stand_in_caption("DARKFLOORS (stand-in): SceneFlow.DaughterRescued ends the game"),
])

write("CREDITscene", [
    {"name": "Camera", "components": [{"type": "Camera", "fields": {"backgroundColor": [0, 0, 0, 1]}}]},
    {"name": "SceneFlow", "components": [{"type": "SceneFlow"}]},
    {"name": "Credits", "components": [{"type": "StartupPresentation", "fields": {
        "duration": 3.0, "onFinished": [{"target": "SceneFlow#SceneFlow", "operation": "CreditsEnded"}]}}]},
    stand_in_caption("Credits (stand-in)"),
])
