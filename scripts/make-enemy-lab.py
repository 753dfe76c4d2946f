#!/usr/bin/env python3
"""Writes content/scenes/EnemyLab.json: the boss and two zombies in two rooms, a loft
reached by stairs, a door between the rooms, a bed and a closet, waypoints and spawn
points, the player and the HUD. Bake its navigation mesh with build/tools/navbake EnemyLab."""
import os

HERE = os.path.dirname(__file__)
lab = {"__file__": os.path.join(HERE, "make-door-lab.py")}
src = open(os.path.join(HERE, "make-door-lab.py")).read().split("\nobjects = ")[0]
exec(compile(src, "make-door-lab.py", "exec"), lab)
obj, mesh, collider, door, room, partition, hinge, write, sound = (
    lab[n] for n in ("obj", "mesh", "collider", "door", "room", "partition", "hinge", "write", "sound"))

STONE = [0.4, 0.38, 0.36, 1]
BED = [0.35, 0.3, 0.4, 1]
CLOSET = [0.3, 0.22, 0.15, 1]

# Two storeys high, so the loft has headroom.
objects = room(half=10, height=6.4) + [
    {"name": "NavMesh", "components": [{"type": "NavMeshSurface", "fields": {
        "agentRadius": 0.4, "agentHeight": 1.8, "agentClimb": 0.25, "agentSlope": 45, "cellSize": 0.15, "cellHeight": 0.1}}]},
    partition([-6.0, 4.0]),
]
# The door between the rooms (the boss opens it by bumping into it), and an open arch at x = -6.
objects += door("door_rooms", hinge(4.0), 1)

# A loft over the south-west corner, 3 m up, with stairs of 0.2 m risers along +x.
objects.append(obj("Loft", (-7.5, 1.5, -6.5), tag="Ground", layer="Ground", comps=[collider((5, 3, 7))],
                   children=[mesh((5, 3, 7), STONE)]))
stairs = obj("Stairs")
for i in range(15):
    top = 0.2 * (i + 1)
    x = -5.0 + 0.3 * (14 - i) + 0.15
    stairs["children"].append(obj(f"Step{i}", (x, top / 2, -8.0), tag="Ground", layer="Ground",
                                  comps=[collider((0.3, top, 2.2))], children=[mesh((0.3, top, 2.2), STONE)]))
objects.append(stairs)

# Hiding places and a closet the boss and the zombies look into.
# The bed's first child is where the player lies hidden.
objects.append(obj("Bed", (6.5, 0.3, 7.5), tag="Bed", layer="Interact", comps=[collider((2.0, 0.6, 1.2))],
                   children=[obj("HidePoint", (0, -0.05, 0), tag="HidePoint"), mesh((2.0, 0.6, 1.2), BED)]))
objects.append(obj("Closet", (-8.8, 1.0, 6.0), tag="Closet", layer="Interact", comps=[collider((1.2, 2.0, 0.8))],
                   children=[mesh((1.2, 2.0, 0.8), CLOSET)]))

# Waypoints: the boss's on both floors, the zombies' by tag.
boss_wp = [(-8, 0, 3), (7, 0, 4), (6, 0, -6), (-7.5, 3.0, -5.0), (0, 0, -3)]
objects.append(obj("BossWaypoints", children=[obj(f"BossWP{i}", p) for i, p in enumerate(boss_wp)]))
objects.append(obj("ZombieWaypoints", children=[obj(f"ZombieWP{i}", p, tag="Wapoints")
                                                   for i, p in enumerate([(2, 0, 6), (-3, 0, 7), (8, 0, 1)])]))
objects.append(obj("SpawnPoints", children=[obj("SpawnNorth", (-8, 0, 8)), obj("SpawnSouth", (8, 0, -8))]))

objects.append({"name": "PLAYER", "tag": "Player", "layer": "Player", "transform": {"position": [2, 1.02, -7]},
                "components": [{"type": "CharacterController", "fields": {"height": 2, "radius": 0.4, "stepOffset": 0.3, "slopeLimit": 45}},
                               {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
                               {"type": "PlayerController", "fields": {"playerData": "PlayerData", "cameraMain": "PLAYER/Main Camera",
                                                                        "targetPlayer": "PLAYER/Feet"}},
                               {"type": "HealthManager"},
                               {"type": "AudioSource", "fields": {"clip": "footstep_1", "volume": 0.6, "outputAudioMixerGroup": "Sound"}},
                               {"type": "AssignAudio", "fields": {"is2DSound": True, "audioSource": "PLAYER#AudioSource"}},
                               {"type": "FootStepsController", "fields": {"assignAudio": "PLAYER#AssignAudio", "audioSource": "PLAYER#AudioSource",
                                                                          "defaultFootsteps": ["footstep_1", "footstep_2", "footstep_3"]}}],
                "children": [{"name": "Main Camera", "layer": "Camera", "transform": {"position": [0, 0.9, 0]},
                              "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.05, "farClipPlane": 60,
                                                                           "backgroundColor": [0.01, 0.01, 0.015, 1]}},
                                             {"type": "AudioListener"}]},
                             {"name": "Feet", "tag": "TargetPlayer", "transform": {"position": [0, -1.02, 0]}}]})

boss = obj("Boss", (-2, 0, 5), tag="Boss", layer="Enemy", comps=[
    {"type": "NavMeshAgent", "fields": {"speed": 2, "acceleration": 8, "updateRotation": False, "radius": 0.4, "height": 2}},
    {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.0, 2.0, 1.0], "center": [0, 1, 0]}},
    {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
    {"type": "AudioSource", "fields": {"clip": "boss_step", "spatialBlend": 1, "minDistance": 1.5, "maxDistance": 20,
                                       "outputAudioMixerGroup": "Sound"}},
    {"type": "EnemyMoverment"},
    {"type": "Attack"}, {"type": "Idle"}, {"type": "Howl"}, {"type": "ChasePlayer"}, {"type": "ChaseSound"},
    {"type": "LookAround"}, {"type": "BossDying", "fields": {"bossCollider": "Boss#BoxCollider"}},
    {"type": "Pantrol", "fields": {"waypoints": [f"BossWaypoints/BossWP{i}" for i in range(len(boss_wp))]}},
    {"type": "BossFootsteps", "fields": {"stepSource": "Boss#AudioSource"}},
    {"type": "EnemyBase", "fields": {"viewAngle": 110, "targetMask": 256, "minNextLaughTime": 12, "maxNextLaughTime": 25,
                                     "spawnPoints": ["SpawnPoints/SpawnNorth", "SpawnPoints/SpawnSouth"],
                                     "headBone": "Boss/Figure/Hips/Spine/Chest/Neck/Head",
                                     "assignAudio": "Boss/Voice#AssignAudio", "bossAudioSource": "Boss/Voice#AudioSource"}}],
    children=[{"name": "Figure", "prefab": "BossFigure"},
              obj("Voice", (0, 1.8, 0), comps=[
                  {"type": "AudioSource", "fields": {"clip": "boss_laugh", "spatialBlend": 1, "minDistance": 2, "maxDistance": 30}},
                  {"type": "AssignAudio", "fields": {"is3DAudio": True, "audioSource": "Boss/Voice#AudioSource"}}])])
objects.append(boss)


def zombie(name, pos):
    return obj(name, pos, layer="Enemy", comps=[
        {"type": "NavMeshAgent", "fields": {"speed": 0.3, "updateRotation": False, "radius": 0.4, "height": 1.8}},
        {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 1.0, "center": [0, 1, 0]}},
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": "ZombieBehaviourAI", "fields": {"viewRadius": 10, "viewAngle": 110, "targetMask": 256, "obstacleMask": 32768}},
        {"type": "HashIDs"}],
        children=[{"name": "Figure", "prefab": "ZombieFigure"},
                  obj("Hands", comps=[{"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.8, "center": [0, 1, 0]}},
                                      {"type": "ZombieOpenDoor"}])])


objects.append(zombie("Zombie1", (5, 0, 6)))
objects.append(zombie("Zombie2", (-4, 0, 6.5)))
objects.append({"name": "GameManager", "components": [{"type": "GameManager"}]})
objects.append(obj("SoundCues", comps=[{"type": "Canvas", "fields": {"sortingOrder": 5}}, {"type": "RectTransform"}],
                   children=[obj("Caption", comps=[
                       {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -210],
                                                            "sizeDelta": [900, 50]}},
                       {"type": "Text", "fields": {"fontSize": 30, "color": [0.9, 0.85, 0.7, 1], "raycastTarget": False}},
                       {"type": "SoundCueIndicator", "fields": {"caption": "SoundCues/Caption#Text"}}])]))
objects.append({"name": "HUD", "prefab": "HUD"})
write("EnemyLab", objects)
