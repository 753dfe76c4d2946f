#!/usr/bin/env python3
"""Writes the story's cutscenes: their timelines, the scene builder's cutscene template,
and the two scenes that are nothing but a cutscene (CUTSCENE_INTRO and CREDITscene).

Each play-scene cutscene is a stage: a root object carrying the timeline and the
cutscene class, with its own camera, greybox figures, lights and sounds as children.
Stages of a place stand at the origin of their storey, so the keys below are world
cells (x east, z south) plus metres above that storey's floor; the stages that play
wherever the player is (the attack, the spray, game over, the dark-floor time-out)
ride on the player and are keyed around the player's body.

Subtitle timings and lines come from content/design/walkthrough.json ("subtitles"):
each line waits its startAfterTime after the previous one has gone.

Run it after changing a beat, then build/tools/scenebuild to rebuild the play scenes.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(__file__), "..")
DESIGN = json.load(open(os.path.join(ROOT, "content/design/walkthrough.json")))
SUBS = DESIGN["subtitles"]
UI = "CutsceneUI/SafeArea"
SKIP = UI + "/SkipPanel/SkipButton"


def P(x, y, z):
    """A point from cells east (x), metres up (y) and cells south (z)."""
    return [round(x, 3), round(y, 3), round(-z, 3)]


def look(frm, to):
    """Euler angles (pitch, yaw, 0) that turn +z from frm toward to (both world points)."""
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def key(t, pos, rot):
    return {"time": round(t, 3), "position": pos, "rotation": rot}


def cam_keys(shots):
    """[(time, eye, target)] -> transform keys of a camera looking at each target."""
    return [key(t, eye, look(eye, target)) for t, eye, target in shots]


def walk_keys(points, face=None):
    """[(time, pos)] -> keys of a figure facing where it goes (or `face` when still)."""
    keys = []
    for i, (t, p) in enumerate(points):
        nxt = points[i + 1][1] if i + 1 < len(points) else None
        prv = points[i - 1][1] if i > 0 else None
        if face is not None and (nxt is None or nxt == p):
            yaw = face
        elif nxt is not None and nxt != p:
            yaw = look(p, [nxt[0], p[1], nxt[2]])[1]
        elif prv is not None:
            yaw = look(prv, [p[0], prv[1], p[2]])[1]
        else:
            yaw = 0
        keys.append(key(t, p, [0, round(yaw, 2), 0]))
    return keys


def subtitle_track(name):
    entries, t = [], 0.0
    for line in SUBS[name]:
        t += line["startAfterTime"]
        entries.append({"start": round(t, 3), "duration": line["duration"], "term": line["key"]})
        t += line["duration"]
    return {"name": name, "type": "subtitle", "entries": entries}, t


def track_end(track):
    return max(e["start"] + e["duration"] for e in track["entries"])


# ---- stage pieces ----

def camera(name="Camera", fov=55, far=40):
    return {"name": name, "components": [{"type": "Camera", "fields": {
        "fieldOfView": fov, "nearClipPlane": 0.05, "farClipPlane": far, "depth": 10,
        "backgroundColor": [0.004, 0.004, 0.006, 1]}}]}


def figure(name, prefab, pos=(0, 0, 0), yaw=0, scale=None, active=True):
    o = {"name": name, "prefab": prefab, "transform": {"position": list(pos), "rotation": [0, yaw, 0]}}
    if scale:
        o["transform"]["scale"] = [scale, scale, scale]
    if not active:
        o["active"] = False
    return o


def light(name, pos, color, intensity, rng, kind="Point", active=False, flicker=None, rot=None, spot=None):
    fields = {"type": kind, "color": list(color) + [1], "intensity": intensity, "range": rng}
    if spot:
        fields["spotAngle"] = spot
    o = {"name": name, "transform": {"position": list(pos)}, "components": [{"type": "Light", "fields": fields}]}
    if rot:
        o["transform"]["rotation"] = list(rot)
    if flicker:
        o["components"].append({"type": "LightFlicker", "fields": {
            "minIntensity": flicker[0], "maxIntensity": flicker[1], "speed": flicker[2]}})
    if not active:
        o["active"] = False
    return o


def block(name, pos, size, color, emission=None, active=True, rot=None, mesh="Cube"):
    mat = {"colors": {"_MainColor": list(color) + [1]}}
    if emission:
        mat["colors"]["_EmissionColor"] = list(emission) + [1]
        mat["emission"] = True
    o = {"name": name, "transform": {"position": list(pos), "scale": list(size)},
         "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh, "material": mat}}]}
    if rot:
        o["transform"]["rotation"] = list(rot)
    if not active:
        o["active"] = False
    return o


def activation(binding, spans, post=None):
    t = {"name": binding.split("/")[-1].lower(), "type": "activation", "binding": binding,
         "items": [{"start": round(a, 3), "duration": round(b - a, 3)} for a, b in spans]}
    if post:
        t["postPlayback"] = post
    return t


def sounds(items):
    return {"name": "sound", "type": "audio",
            "items": [{"start": round(t, 3), "clip": c, "volume": v} for t, c, v in items]}


def cues(signals):
    out = []
    for t, call, args in signals:
        s = {"time": round(t, 3), "call": call}
        if isinstance(args, list):
            s["arguments"] = args
        else:
            s["argument"] = args
        out.append(s)
    return {"name": "cues", "type": "signal", "signals": out}


def transform(name, binding, keys, interp=None):
    t = {"name": name, "type": "transform", "binding": binding, "keys": keys}
    if interp:  # cuts and hard moves: smooth keys would overshoot between close keys
        t["interpolation"] = interp
    return t


STAGES = {}
TIMELINES = {}


def stage(cid, timeline, tracks, children, level=0, on_player=False, fields=None, tail=0.8, points=None,
          min_duration=0.0, face_boss=False):
    subs = [t for t in tracks if t["type"] == "subtitle"]
    end = max([min_duration] + [track_end(t) for t in subs]) + tail
    TIMELINES[timeline] = {"duration": round(end, 2), "tracks": tracks}
    STAGES[cid] = {"timeline": timeline, "level": level, "onPlayer": on_player,
                   "subtitles": bool(subs), "fields": fields or {}, "children": children}
    if points:
        STAGES[cid]["points"] = points
    if on_player:
        # Turned when it starts: toward the boss, or the open way, not into a wall.
        STAGES[cid]["components"] = [{"type": "CutsceneStageAim", "fields": {"faceBoss": face_boss, "eyeHeight": 0.9,
                                                                              "wantedRoom": 3.0}}]
    return end


# ---- GamePlay ----

# Lily by the service door of the foyer, dragged through into the kitchen; the door slams.
sub, end = subtitle_track("sub_lost_daughter")
eye0, eye1 = P(14.5, 1.62, 19.6), P(13.6, 1.6, 18.9)
lily_at, door_at, kitchen = P(10.6, 0, 17.5), P(9.5, 0, 17.5), P(6.8, 0, 17.3)
stage("cs_lost_daughter", "story_lost_daughter", [
    transform("camera", "~/Camera", cam_keys([(0, eye0, P(10.6, 1.1, 17.5)), (3.0, eye1, P(10.3, 1.0, 17.5)),
                                               (5.6, eye1, P(9.2, 1.0, 17.4)), (end + 0.8, P(13.0, 1.6, 18.6), P(9.5, 1.2, 17.5))])),
    transform("lily", "~/Lily", walk_keys([(0, lily_at), (2.9, lily_at), (3.6, P(10.0, 0, 17.5)), (5.2, door_at),
                                           (6.0, kitchen)], face=90)),
    transform("hand", "~/Agatha", walk_keys([(0, P(8.4, 0, 17.5)), (2.6, P(8.4, 0, 17.5)), (3.4, P(9.2, 0, 17.5)),
                                             (5.4, P(8.6, 0, 17.5)), (6.2, P(6.6, 0, 17.2))], face=90)),
    activation("~/Agatha", [(2.6, 6.2)], post="inactive"),
    activation("~/Lily", [(0, 6.0)], post="inactive"),
    activation("~/DoorGlow", [(0, 6.3)], post="inactive"),
    cues([(0, "~/Lily#Animator.SetBool", ["isMoving", False]), (3.0, "~/Lily#Animator.SetBool", ["isMoving", True]),
          (2.7, "~/Agatha#Animator.SetBool", ["isWalking", True])]),
    sounds([(2.7, "jumpscare_sting_1", 0.8), (4.6, "boss_step", 0.8), (6.3, "door_close", 1.0)]),
    sub,
], [
    camera(),
    figure("Lily", "GirlFigure", lily_at, 90, scale=0.82),
    figure("Agatha", "BossFigure", P(8.4, 0, 17.5), 90, active=False),
    light("DoorGlow", P(9.9, 2.1, 17.5), (1.0, 0.78, 0.52), 1.4, 4.5, active=True, flicker=(1.0, 1.5, 6)),
    # Edith calling for Lily now and then for the rest of the house: the sound and its line.
    {"name": "Call", "components": [
        {"type": "AudioSource", "fields": {"clip": "call_lily", "volume": 0.8, "spatialBlend": 0}},
        {"type": "AssignAudio", "fields": {"is2DSound": True, "audioSource": "Cutscenes/cs_lost_daughter/Call#AudioSource"}},
        {"type": "SubTextControl", "fields": {"mySub": "sub_call", "playOnStart": False, "textSub": UI + "/SubtitleBox/Label",
                                              "background": UI + "/SubtitleBox"}}]},
], level=0, fields={"daughter": "{self}/Lily", "camera": "{self}/Camera", "assignAudio": "{self}/Call#AssignAudio",
                    "callLine": "{self}/Call#SubTextControl"})

# Agatha on the landing: she walks out of the dark toward the top of the stair.
sub, end = subtitle_track("sub_meet_mom")
eye = P(17.6, 1.6, 8.5)
stage("cs_meet_mom", "story_meet_mom", [
    transform("camera", "~/Camera", cam_keys([(0, eye, P(11.5, 1.5, 9.5)), (4.5, eye, P(13.0, 1.55, 9.4)),
                                               (end, P(17.2, 1.58, 8.6), P(14.6, 1.6, 9.2))])),
    transform("agatha", "~/Agatha", walk_keys([(0, P(11.2, 0, 9.6)), (5.5, P(14.2, 0, 9.3)), (end, P(14.6, 0, 9.2))],
                                              face=look(P(14.6, 0, 9.2), eye)[1])),
    cues([(0.3, "~/Agatha#Animator.SetBool", ["isWalking", True]), (5.5, "~/Agatha#Animator.SetBool", ["isWalking", False]),
          (end - 2.8, "~/Agatha#Animator.SetTrigger", "LookAround")]),
    activation("~/Flash", [(7.9, 8.15), (8.35, 8.5)]),
    sounds([(0.6, "boss_step", 0.8), (1.9, "boss_step", 0.8), (3.2, "boss_step", 0.9), (4.5, "boss_step", 0.9),
            (7.9, "thunder", 0.9), (end - 2.6, "boss_laugh", 1.0)]),
    sub,
], [
    camera(),
    figure("Agatha", "BossFigure", P(11.2, 0, 9.6), 90),
    light("Flash", P(14.5, 2.9, 7.4), (0.75, 0.8, 1.0), 3.0, 12),
    light("Moon", P(12.0, 2.8, 9.5), (0.45, 0.5, 0.7), 0.9, 6, active=True),
], level=1, fields={"boss": "Boss/boss_agatha"})

# The talking board speaks with Lily's voice; the candles gutter; Agatha hears it.
sub, end = subtitle_track("sub_key_blood")
eye = P(33.5, 2.1, 17.0)
table = P(33.5, 1.0, 13.5)
stage("cs_key_blood", "story_key_blood", [
    transform("camera", "~/Camera", cam_keys([(0, eye, table), (6.0, P(33.5, 2.0, 16.2), table),
                                               (11.0, P(33.3, 1.9, 15.8), P(33.5, 1.0, 13.5)),
                                               (end, P(33.5, 1.6, 15.6), P(33.5, 1.4, 11.0))])),
    activation("~/BoardGlow", [(0.6, end)]),
    activation("~/KeyLight", [(8.0, end + 0.2)], post="active"),
    activation("~/Flash", [(11.55, 11.8), (12.0, 12.1)]),
    activation("~/Shade", [(11.6, 12.3)]),
    sounds([(0.4, "hint_chime", 0.6), (7.9, "hint_chime", 0.8), (11.5, "thunder", 1.0), (11.6, "jumpscare_sting_2", 0.9)]),
    sub,
], [
    camera(fov=50),
    light("BoardGlow", P(33.5, 1.4, 13.5), (1.0, 0.55, 0.35), 1.6, 3.5, flicker=(1.1, 1.9, 8)),
    light("KeyLight", P(33.5, 1.2, 13.5), (1.0, 0.15, 0.1), 1.8, 2.0),
    light("Flash", P(33.5, 3.2, 11.0), (0.8, 0.85, 1.0), 3.5, 14),
    figure("Shade", "BossFigure", P(33.4, 0, 10.6), 180, active=False),
], level=0, fields={"bloodKey": "Objects/key_blood#BoxCollider"})

# The kitchen trapdoor: Agatha comes up behind Edith and throws her down into the dark.
sub, end = subtitle_track("sub_ending_beta")
hatch = P(7.5, 0.1, 19.5)
eye = P(6.6, 1.62, 17.2)
fall = end - 1.6
stage("cs_ending_beta", "story_ending_beta", [
    transform("camera", "~/Camera", cam_keys([(0, eye, hatch), (2.4, eye, hatch), (3.6, P(6.5, 1.6, 17.3), P(5.2, 1.55, 15.2)),
                                               (fall - 0.4, P(6.9, 1.55, 18.2), P(5.6, 1.6, 16.0)),
                                               (fall, P(7.3, 1.2, 19.0), P(7.6, -1.5, 19.8)),
                                               (fall + 0.9, P(7.5, -2.6, 19.6), P(7.0, -3.2, 18.0)),
                                               (end + 2.2, P(7.5, -2.9, 19.5), P(6.6, -3.15, 18.2))]), "linear"),
    transform("agatha", "~/Agatha", walk_keys([(0, P(5.0, 0, 15.0)), (2.4, P(5.0, 0, 15.0)), (fall - 0.5, P(6.2, 0, 17.4)),
                                               (end + 2.2, P(6.4, 0, 17.8))], face=look(P(6.4, 0, 17.8), hatch)[1])),
    cues([(2.5, "~/Agatha#Animator.SetBool", ["isWalking", True]), (fall - 0.6, "~/Agatha#Animator.SetBool", ["isWalking", False]),
          (fall - 0.5, "~/Agatha#Animator.SetTrigger", "Attack")]),
    activation("~/HatchLight", [(0, fall + 0.6)]),
    activation("~/Flash", [(fall - 0.3, fall - 0.1)]),
    activation("~/CellarDark", [(fall + 0.9, end + 2.5)], post="active"),
    sounds([(0.5, "door_open", 0.8), (2.6, "boss_step", 0.8), (3.8, "boss_step", 0.9), (fall - 0.4, "jumpscare_sting_1", 1.0),
            (fall + 0.8, "item_drop", 1.0), (fall + 0.95, "door_close", 1.0)]),
    sub,
], [
    camera(),
    figure("Agatha", "BossFigure", P(5.0, 0, 15.0), 135),
    light("HatchLight", P(7.5, 1.3, 19.2), (1.0, 0.7, 0.45), 1.2, 4, active=True),
    light("Flash", P(6.0, 2.6, 16.0), (0.85, 0.85, 1.0), 3.0, 10),
    light("CellarDark", P(7.5, -1.4, 19.3), (0.3, 0.32, 0.42), 1.0, 5),
], level=0, tail=0.3)

# Edith wakes on the crypt floor among the coffins and hears Lily below.
sub, end = subtitle_track("sub_wake_up")
wake = (16.5, 15.5)
stage("cs_wake_up", "story_wake_up", [
    transform("camera", "~/Camera", [key(0, P(16.5, 0.25, 15.5), [-60, 200, 25]), key(2.0, P(16.5, 0.35, 15.5), [-35, 220, 12]),
                                      key(4.2, P(16.4, 0.9, 15.5), [-5, 250, 4]), key(6.5, P(16.5, 1.55, 15.5), [4, 300, 0]),
                                      key(end, P(16.5, 1.6, 15.5), [10, 340, 0])]),
    activation("~/Torch", [(0, end)], post="active"),
    activation("~/Below", [(3.9, 6.9)]),
    sounds([(0.3, "amb_basement", 0.6), (4.0, "hint_chime", 0.5)]),
    sub,
], [
    camera(fov=58),
    light("Torch", P(14.0, 2.0, 13.0), (0.75, 0.55, 0.35), 1.8, 8, flicker=(1.4, 2.0, 4)),
    light("Below", P(17.0, 0.2, 11.5), (0.5, 0.6, 0.9), 0.9, 5),
    block("CoffinA", P(14.5, 0.3, 16.5), (0.8, 0.6, 2.0), (0.22, 0.15, 0.1)),
    block("CoffinB", P(18.5, 0.3, 14.5), (0.8, 0.6, 2.0), (0.2, 0.14, 0.1), rot=(0, 80, 0)),
], level=-1, points=[{"name": "point_wake_up", "cell": list(wake), "up": 1.02, "yaw": 340}],
   fields={"pointToTele": "Cutscenes/point_wake_up"})

# ---- on the player: the attack, the spray, game over, the dark-floor time-out ----
# The stage's origin is the player's body centre (1.02 m above the floor), +z its facing.
FLOOR = -1.02
EYE = 0.9


def attack_stage(cid, timeline):
    # Agatha's arm comes down; the picture flashes red. With spray the timeline waits at 0.2 s.
    stage(cid, timeline, [
        transform("camera", "~/Camera", [key(0, [0, EYE, 0], [0, 0, 0]), key(0.9, [0, EYE, 0.1], [-6, 0, 0]),
                                          key(1.1, [0.06, EYE - 0.08, 0.12], [10, 6, 12]), key(1.5, [0.0, EYE - 0.5, 0.1], [28, -4, 30]),
                                          key(2.6, [0.0, FLOOR + 0.35, 0.0], [-40, 10, 70])], "linear"),
        transform("boss", "~/Agatha", [key(0, [0, FLOOR, 1.25], [0, 180, 0]), key(1.0, [0, FLOOR, 0.95], [0, 180, 0])]),
        cues([(0.05, "~/Agatha#Animator.SetTrigger", "Attack")]),
        activation("~/Flash", [(1.05, 1.3)]),
        activation("~/Dark", [(2.2, 2.9)], post="active"),
        sounds([(0.25, "jumpscare_sting_1", 1.0), (1.1, "item_drop", 1.0)]),
    ], [
        camera(fov=60, far=20),
        figure("Agatha", "BossFigure", [0, FLOOR, 1.25], 180),
        light("Flash", [0, EYE + 0.6, 0.6], (1.0, 0.1, 0.05), 3.0, 5),
        light("Dark", [0, EYE, 0.5], (0.2, 0.02, 0.02), 0.6, 3),
    ], on_player=True, min_duration=2.4, tail=0.5, face_boss=True,
        fields={"bossModel": "{self}/Agatha", "cameraCutScene": "{self}/Camera"})


def spray_stage(cid, timeline):
    stage(cid, timeline, [
        transform("camera", "~/Camera", [key(0, [0, EYE, 0], [2, 0, 0]), key(0.6, [0.05, EYE, -0.05], [0, 3, 0]),
                                          key(2.6, [0, EYE, -0.25], [-4, -2, 0])]),
        transform("boss", "~/Agatha", [key(0, [0, FLOOR, 1.0], [0, 180, 0]), key(0.8, [0, FLOOR, 1.05], [0, 180, 0]),
                                        key(2.6, [0.3, FLOOR, 1.9], [0, 200, 0])]),
        cues([(0.8, "~/Agatha#Animator.SetTrigger", "LookAround"), (0.21, "~/Spray#ParticleSystem.Play", [])]),
        activation("~/Spray", [(0.2, 1.6)]),
        activation("~/Glare", [(0.2, 1.4)]),
        sounds([(0.2, "gun_empty", 1.0), (0.9, "boss_laugh", 0.7)]),
    ], [
        camera(fov=60, far=20),
        figure("Agatha", "BossFigure", [0, FLOOR, 1.0], 180),
        {"name": "Spray", "active": False, "transform": {"position": [0.15, EYE - 0.12, 0.35]},
         "components": [{"type": "ParticleSystem", "fields": {
             "emissionRate": 120, "maxParticles": 200, "startLifetime": 0.7, "startSpeed": 2.4, "startSize": 0.06,
             "endSize": 0.3, "shapeRadius": 0.04, "spreadAngle": 14, "startColor": [0.95, 0.6, 0.35, 0.7],
             "endColor": [0.95, 0.6, 0.35, 0]}}]},
        light("Glare", [0.1, EYE, 0.6], (1.0, 0.6, 0.35), 1.5, 3),
    ], on_player=True, min_duration=2.6, tail=0.4, face_boss=True,
        fields={"bossModel": "{self}/Agatha", "cameraCutScene": "{self}/Camera"})


def kill_stage(cid, timeline):
    sub, end = subtitle_track("sub_kill")
    stage(cid, timeline, [
        transform("camera", "~/Camera", [key(0, [0, EYE, 0], look([0, EYE, 0], [0, 0.5, 1.6])),
                                          key(1.2, [0, EYE - 0.6, 0.05], look([0, EYE - 0.6, 0.05], [0, 0.6, 1.2])[:2] + [18]),
                                          key(end, [0, FLOOR + 0.5, 0], look([0, FLOOR + 0.5, 0], [0, 0.7, 0.8])[:2] + [30])], "linear"),
        transform("boss", "~/Agatha", [key(0, [0, FLOOR, 1.6], [0, 180, 0]), key(end * 0.6, [0, FLOOR, 0.8], [0, 180, 0])]),
        cues([(0.3, "~/Agatha#Animator.SetBool", ["isWalking", True]), (end * 0.6, "~/Agatha#Animator.SetBool", ["isWalking", False])]),
        activation("~/Glow", [(0, end - 0.4)]),
        sounds([(0.4, "boss_step", 0.8), (1.4, "boss_step", 0.8), (end - 1.0, "boss_laugh", 0.9)]),
        sub,
    ], [
        camera(fov=60, far=20),
        figure("Agatha", "BossFigure", [0, FLOOR, 1.6], 180),
        light("Glow", [0, EYE + 0.8, 1.0], (0.6, 0.1, 0.08), 1.2, 4),
    ], on_player=True, tail=0.8, face_boss=True)


attack_stage("cs_slap_gp", "story_slap")
spray_stage("cs_spray_gp", "story_spray")
kill_stage("cs_kill_gp", "story_kill")
attack_stage("cs_slap_df", "story_slap")
spray_stage("cs_spray_df", "story_spray")
kill_stage("cs_kill_df", "story_kill")

# ---- DARKFLOORS ----

# A slow look over the great hall to the altar; Agatha is already there.
stage("cs_freshlook_df", "story_freshlook_df", [
    transform("camera", "~/Camera", cam_keys([(0, P(20.5, 1.8, 27.2), P(20.0, 1.2, 20.0)), (3.5, P(20.3, 2.6, 25.5), P(19.5, 1.0, 12.0)),
                                               (7.0, P(20.0, 3.0, 24.6), P(19.5, 1.4, 6.5))])),
    cues([(1.0, "~/Agatha#Animator.SetTrigger", "LookAround")]),
    activation("~/AltarGlow", [(2.5, 7.6)], post="active"),
    sounds([(0.2, "bg_horror_ambience_loop", 0.5), (5.2, "boss_laugh", 0.6)]),
], [
    camera(fov=50, far=50),
    figure("Agatha", "BossFigure", P(19.5, 0, 8.2), 180),
    light("AltarGlow", P(19.5, 2.6, 6.5), (0.9, 0.15, 0.1), 3.5, 12),
    light("HallMoon", P(20.0, 3.5, 19.0), (0.4, 0.45, 0.65), 1.0, 10, active=True),
], level=0, min_duration=7.2, tail=0.4)

# Tobias at the foot of the well stair: what he did, the Hollow Girl, the clock, what wins.
sub, end = subtitle_track("sub_meet_boy")
boy = P(14.6, 0, 28.5)
eye0 = P(17.4, 1.62, 28.5)
stage("cs_meet_boy", "story_meet_boy", [
    transform("camera", "~/Camera", cam_keys([(0, eye0, P(14.6, 1.1, 28.5)), (12.0, P(16.8, 1.55, 28.6), P(14.6, 1.05, 28.5)),
                                               (20.0, P(16.9, 1.6, 28.3), P(18.5, 1.4, 21.0)),
                                               (27.0, P(16.6, 1.5, 28.5), P(14.6, 1.0, 28.4)),
                                               (end, P(16.0, 1.6, 27.7), P(14.8, 1.1, 28.5))])),
    transform("boy", "~/Tobias", walk_keys([(0, boy), (26.0, boy), (27.0, P(15.2, 0, 28.5)), (end, P(15.2, 0, 28.5))], face=90)),
    cues([(26.0, "~/Tobias#Animator.SetBool", ["isMoving", True]), (27.0, "~/Tobias#Animator.SetBool", ["isMoving", False])]),
    activation("~/Hollow", [(13.0, 19.5)]),
    activation("~/Piece", [(24.5, end + 0.8)]),
    sounds([(0.2, "hint_chime", 0.5), (13.2, "jumpscare_sting_2", 0.6), (24.6, "item_take", 0.8)]),
    sub,
], [
    camera(),
    figure("Tobias", "BoyFigure", boy, 90, scale=0.9),
    figure("Hollow", "GirlFigure", P(18.6, 0, 22.0), 180, scale=0.82, active=False),
    block("Piece", P(15.4, 1.0, 28.5), (0.18, 0.24, 0.02), (0.8, 0.85, 0.9), emission=(0.4, 0.45, 0.5), active=False),
    light("Lantern", P(15.5, 2.2, 28.0), (0.7, 0.75, 1.0), 1.2, 5, active=True, flicker=(0.9, 1.3, 3)),
], level=0, points=[{"name": "point_meet_boy", "cell": [16.0, 27.7], "up": 1.02, "yaw": 236}],
   fields={"cameraCutScene": "Cutscenes/point_meet_boy", "mirror2Item": "Objects/mirror_piece_boy"})


def seal_stage(cid, timeline, subname, seal, eye, spirits):
    # A seal opens: the blood drains, a few of the orphans show for a moment and speak.
    sub, end = subtitle_track(subname)
    kids = []
    for i, (x, z) in enumerate(spirits):
        kids.append(figure(f"Orphan{i}", "BoyFigure" if i % 2 == 0 else "GirlFigure", P(x, 0, z),
                           look(P(x, 0, z), eye)[1], scale=0.78, active=False))
    tracks = [
        transform("camera", "~/Camera", cam_keys([(0, eye, seal), (end, [eye[0] + (seal[0] - eye[0]) * 0.15, eye[1],
                                                                          eye[2] + (seal[2] - eye[2]) * 0.15], seal)])),
        activation("~/Flash", [(0.2, 0.45)]),
        activation("~/Blood", [(0, 0.6)], post="inactive"),
        activation("~/Pale", [(0.6, end)]),
        sounds([(0.2, "glass_break", 0.8), (0.7, "hint_chime", 0.7)]),
        sub,
    ] + [activation(f"~/Orphan{i}", [(0.7, end - 0.2)]) for i in range(len(spirits))]
    stage(cid, timeline, tracks, [
        camera(),
        block("Blood", [seal[0], 0.02, seal[2]], (1.2, 0.02, 1.2), (0.35, 0.02, 0.02), emission=(0.2, 0, 0)),
        light("Flash", [seal[0], 2.5, seal[2]], (1.0, 0.2, 0.1), 3.0, 8),
        light("Pale", [seal[0], 1.8, seal[2]], (0.6, 0.7, 0.95), 1.4, 6),
    ] + kids, level=0, tail=0.6)


seal_stage("cs_paimon_blood", "story_seal_scales", "sub_seal_scales", P(5.1, 0.9, 11.5), P(8.2, 1.7, 15.8),
           [(7.0, 12.9), (9.0, 13.1)])
seal_stage("cs_dungeon_blood", "story_seal_hand", "sub_seal_hand", P(33.5, 0.8, 25.5), P(33.5, 1.6, 28.2),
           [(32.6, 24.4), (34.4, 24.6), (33.5, 23.8)])
seal_stage("cs_satan_blood", "story_seal_bodies", "sub_seal_bodies", P(6.5, 0.6, 27.0), P(6.5, 1.6, 23.5),
           [(5.2, 26.0), (7.8, 26.2)])
seal_stage("cs_valak_blood", "story_seal_necklace", "sub_seal_necklace", P(33.5, 0.9, 2.5), P(33.5, 1.6, 5.4),
           [(32.2, 3.4), (34.8, 3.4)])
seal_stage("cs_library_blood", "story_seal_portraits", "sub_seal_portraits", P(5.5, 1.4, 3.5), P(8.6, 1.6, 6.4),
           [(4.0, 5.0), (6.5, 5.6), (3.2, 3.6)])

# The clock ran out: the Hollow Girl comes close, wearing Lily's coat.
sub, end = subtitle_track("sub_evil_girl")
stage("cs_evil_girl", "story_evil_girl", [
    transform("camera", "~/Camera", [key(0, [0, EYE, 0], look([0, EYE, 0], [0, FLOOR + 1.05, 2.6])),
                                      key(end * 0.7, [0, EYE - 0.05, 0.05], look([0, EYE - 0.05, 0.05], [0, FLOOR + 1.05, 0.95])),
                                      key(end, [0, EYE - 0.1, 0.1], look([0, EYE - 0.1, 0.1], [0, FLOOR + 1.1, 0.8]))], "linear"),
    transform("girl", "~/Hollow", [key(0, [0, FLOOR, 2.6], [0, 180, 0]), key(end * 0.7, [0, FLOOR, 0.95], [0, 180, 0]),
                                    key(end, [0, FLOOR, 0.8], [0, 180, 0])]),
    cues([(0.2, "~/Hollow#Animator.SetBool", ["isMoving", True]), (end * 0.7, "~/Hollow#Animator.SetBool", ["isMoving", False])]),
    activation("~/Flash", [(end - 0.9, end - 0.7)]),
    activation("~/Cold", [(0, end)]),
    sounds([(0.2, "jumpscare_sting_2", 0.8), (end - 0.9, "thunder", 0.9)]),
    sub,
], [
    camera(fov=58, far=20),
    figure("Hollow", "GirlFigure", [0, FLOOR, 2.6], 180, scale=0.82),
    light("Cold", [0, EYE + 0.8, 1.5], (0.5, 0.6, 0.9), 1.2, 5),
    light("Flash", [0, EYE + 1.2, 1.0], (0.9, 0.9, 1.0), 3.0, 8),
], on_player=True, tail=0.8)

# The pale light on the altar: Agatha crumbles, Lily runs to her mother, Tobias sends them up.
sub, end = subtitle_track("sub_rescue")
altar = P(19.5, 1.2, 3.2)
eye = P(19.5, 1.65, 9.2)
stage("cs_rescue", "story_rescue", [
    transform("camera", "~/Camera", cam_keys([(0, eye, altar), (4.0, P(19.5, 1.6, 8.6), P(19.0, 0.9, 6.0)),
                                               (8.0, P(19.8, 1.7, 8.8), P(19.5, 0.8, 5.0)),
                                               (end, P(19.8, 1.6, 9.4), P(18.4, 1.0, 7.4))])),
    transform("lily", "~/Lily", walk_keys([(0, P(17.5, 0, 5.0)), (0.6, P(17.5, 0, 5.0)), (2.2, P(19.3, 0, 8.2)), (end, P(19.3, 0, 8.2))],
                                          face=0)),
    transform("agatha", "~/Agatha", [key(0, P(19.5, 0, 4.6), [0, 180, 0]), key(end, P(19.5, 0, 4.6), [0, 180, 0])]),
    cues([(0.6, "~/Lily#Animator.SetBool", ["isMoving", True]), (2.2, "~/Lily#Animator.SetBool", ["isMoving", False]),
          (4.6, "~/Agatha#Animator.SetBool", ["isDie", True])]),
    activation("~/Beam", [(0, end)], post="active"),
    activation("~/Agatha", [(0, 9.0)], post="inactive"),
    activation("~/Tobias", [(8.6, end)]),
    sounds([(0.3, "hint_chime", 0.8), (4.6, "boss_laugh", 0.7), (5.2, "glass_break", 0.8)]),
    sub,
], [
    camera(fov=52, far=50),
    figure("Lily", "GirlFigure", P(17.5, 0, 5.0), 90, scale=0.82),
    figure("Agatha", "BossFigure", P(19.5, 0, 4.6), 180),
    figure("Tobias", "BoyFigure", P(17.9, 0, 7.2), 120, scale=0.9, active=False),
    {"name": "Beam", "transform": {"position": P(19.5, 4.5, 3.2)}, "components": [
        {"type": "Light", "fields": {"type": "Point", "color": [0.85, 0.9, 1.0, 1], "intensity": 2.4, "range": 9}}],
     "children": [block("Shaft", [0, -2.0, 0], (0.25, 4.5, 0.25), (0.85, 0.9, 1.0), emission=(0.7, 0.75, 0.85))]},
], level=0, tail=1.0)


# ---- the scenes that are only a cutscene ----

def text(name, term=None, literal=None, size=30, color=(0.93, 0.92, 0.88), anchor=(0.5, 0.5), pos=(0, 0), box=(1100, 60),
         align=4):
    comps = [{"type": "RectTransform", "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": [0.5, 0.5],
                                                   "anchoredPosition": list(pos), "sizeDelta": list(box)}},
             {"type": "Text", "fields": {"text": literal or "", "fontSize": size, "color": list(color) + [1],
                                          "alignment": align, "raycastTarget": False}}]
    if term:
        comps.append({"type": "I18nText", "fields": {"key": term}})
    return {"name": name, "layer": "UI", "components": comps}


def load_lab_ui():
    lab = json.load(open(os.path.join(ROOT, "content/scenes/CutsceneLab.json")))
    return next(o for o in lab["objects"] if o["name"] == "CutsceneUI")


def write_scene(name, objects):
    with open(os.path.join(ROOT, "content/scenes", name + ".json"), "w") as f:
        json.dump({"objects": objects}, f, indent=1, ensure_ascii=False)
        f.write("\n")


def intro_scene():
    """The drive over the moor, Lily's empty bed, the phone's last dot; then narration over black."""
    shots = [
        # the car on the moor road, the house on the hill
        (0.0, [-14, 1.4, -6], [0, 0.6, 8]), (6.5, [-4, 1.2, -2], [4, 0.8, 14]),
        # Lily's room
        (6.51, [40.8, 1.4, -2.2], [38.4, 0.4, 1.0]), (11.0, [40.2, 1.3, -1.2], [38.4, 0.5, 1.4]),
        # the phone on the car seat
        (11.01, [80.0, 0.55, -0.35], [80.0, 0.0, 0.0]), (15.0, [80.0, 0.38, -0.2], [80.0, 0.0, 0.0]),
    ]
    duration = 15.5
    cam = {"name": "camera", "type": "transform", "binding": "~/Camera", "interpolation": "linear",
           "keys": [key(t, e, look(e, g)) for t, e, g in shots]}
    car = {"name": "car", "type": "transform", "binding": "Moor/Car",
           "keys": [key(0, [-12, 0, 0], [0, 90, 0]), key(6.5, [6, 0, 6], [0, 60, 0])]}
    tl = {"duration": duration, "tracks": [
        cam, car,
        activation("Moor/Lightning", [(2.2, 2.35), (2.55, 2.65)]),
        activation("Phone/Dot", [(11.2, 11.7), (12.2, 12.7), (13.2, 13.7), (14.2, 15.5)]),
        sounds([(0.0, "amb_outdoor_wind", 0.8), (2.3, "thunder", 0.9), (7.0, "hint_chime", 0.4), (11.3, "hint_chime", 0.6)]),
    ]}
    TIMELINES["story_intro"] = tl

    ground = [0.2, 0.22, 0.17]
    moor = {"name": "Moor", "children": [
        block("Heath", [0, -0.05, 10], (80, 0.1, 60), ground),
        block("Road", [0, 0.0, 3], (60, 0.02, 3.2), (0.16, 0.15, 0.14), rot=(0, 30, 0)),
        block("Hill", [6, -2, 26], (30, 6, 14), (0.1, 0.11, 0.09)),
        block("House", [6, 3.5, 26], (9, 5, 6), (0.07, 0.07, 0.08)),
        block("Tower", [9, 6.8, 26], (2.2, 3, 2.2), (0.07, 0.07, 0.08)),
        block("Window", [5, 3.8, 22.95], (0.6, 0.8, 0.05), (0.9, 0.7, 0.35), emission=(0.9, 0.65, 0.3)),
        {"name": "Car", "transform": {"position": [-12, 0, 0], "rotation": [0, 90, 0]}, "children": [
            block("Body", [0, 0.55, 0], (1.7, 0.7, 4.0), (0.42, 0.45, 0.52)),
            block("Cabin", [0, 1.1, -0.3], (1.5, 0.5, 2.0), (0.2, 0.22, 0.26)),
            block("Lamps", [0, 0.65, 2.01], (1.4, 0.12, 0.02), (1.0, 0.95, 0.8), emission=(1.0, 0.95, 0.8)),
            light("Headlights", [0, 0.7, 2.3], (1.0, 0.95, 0.8), 2.5, 18, kind="Spot", active=True, spot=50, rot=(8, 0, 0)),
        ]},
        {"name": "MoonLight", "transform": {"rotation": [35, 200, 0]}, "components": [
            {"type": "Light", "fields": {"type": "Directional", "color": [0.45, 0.5, 0.7, 1], "intensity": 0.8}}]},
        light("Lightning", [0, 30, 20], (0.8, 0.85, 1.0), 3.5, 90),
        light("MoonFill", [-4, 14, 2], (0.45, 0.5, 0.75), 1.3, 45, active=True),
    ]}
    bedroom = {"name": "Bedroom", "transform": {"position": [40, 0, 0]}, "children": [
        block("Floor", [0, -0.05, 0], (5, 0.1, 5), (0.3, 0.25, 0.2)),
        block("WallBack", [0, 1.4, 2.5], (5, 2.8, 0.1), (0.42, 0.38, 0.4)),
        block("WallLeft", [-2.5, 1.4, 0], (0.1, 2.8, 5), (0.42, 0.38, 0.4)),
        block("Bed", [-1.6, 0.25, 1.2], (1.0, 0.5, 2.0), (0.55, 0.5, 0.6)),
        block("Pillow", [-1.6, 0.55, 2.0], (0.7, 0.12, 0.35), (0.85, 0.85, 0.9)),
        block("Sheet", [-1.6, 0.52, 0.8], (0.95, 0.05, 1.1), (0.75, 0.6, 0.7), rot=(0, 0, 4)),
        block("Shelf", [0.8, 1.2, 2.35], (1.6, 0.05, 0.25), (0.3, 0.2, 0.12)),
        block("Toy", [0.4, 1.33, 2.35], (0.16, 0.2, 0.16), (0.8, 0.3, 0.3)),
        block("WindowPane", [1.2, 1.6, 2.44], (0.9, 1.0, 0.02), (0.3, 0.35, 0.5), emission=(0.2, 0.25, 0.4)),
        light("Moon", [1.2, 1.8, 1.8], (0.5, 0.55, 0.8), 1.2, 6, active=True),
    ]}
    phone = {"name": "Phone", "transform": {"position": [80, 0, 0]}, "children": [
        block("Seat", [0, -0.05, 0], (1.2, 0.1, 1.2), (0.12, 0.12, 0.13)),
        block("Case", [0, 0.01, 0], (0.16, 0.015, 0.3), (0.05, 0.05, 0.06)),
        block("Screen", [0, 0.02, 0], (0.14, 0.005, 0.26), (0.2, 0.3, 0.25), emission=(0.12, 0.22, 0.18)),
        block("Dot", [0.02, 0.025, 0.05], (0.02, 0.004, 0.02), (1.0, 0.2, 0.15), emission=(1.0, 0.2, 0.15)),
        light("Glow", [0, 0.25, 0], (0.5, 0.8, 0.7), 0.8, 1.5, active=True),
    ]}
    ui = load_lab_ui()
    black = {"name": "BlackScreen", "layer": "UI", "active": False, "components": [
        {"type": "Canvas", "fields": {"sortingOrder": 4}}, {"type": "RectTransform"},
        {"type": "AudioSource", "fields": {"clip": "bg_night_ambient", "loop": True, "volume": 0.7}},
        {"type": "BlackScreenCutScene", "fields": {"audioSource": "BlackScreen#AudioSource",
                                                    "subTextControl": "BlackScreen#SubTextControlForIntro"}},
        {"type": "SubTextControlForIntro", "fields": {"mySub": "sub_intro", "textSub": UI + "/SubtitleBox/Label",
                                                       "background": UI + "/SubtitleBox",
                                                       "BlackScreenCutScene": "BlackScreen#BlackScreenCutScene"}}],
        "children": [{"name": "Black", "layer": "UI", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "Image", "fields": {"color": [0, 0, 0, 1], "raycastTarget": False}}]}]}
    write_scene("CUTSCENE_INTRO", [
        {"name": "Settings", "components": [
            {"type": "RenderSettings", "fields": {"ambientLight": [0.04, 0.045, 0.06, 1], "fog": True, "fogMode": "ExponentialSquared",
                                                  "fogColor": [0.02, 0.022, 0.03, 1], "fogDensity": 0.03}},
            {"type": "PostProcessVolume", "fields": {"isGlobal": True, "weight": 1, "profile": {
                "filmGrain": {"active": True, "intensity": 0.35},
                "vignette": {"active": True, "intensity": 0.45, "smoothness": 0.45, "color": [0, 0, 0, 1]}}}}]},
        moor, bedroom, phone,
        {"name": "cs_intro", "components": [
            {"type": "PlayableDirector", "fields": {"playableAsset": "story_intro", "playOnAwake": True}},
            {"type": "IntroCutScene", "fields": {"cutScene": "cs_intro#PlayableDirector", "skipButton": SKIP,
                                                  "BlackScreenCutScene": "BlackScreen#BlackScreenCutScene"}}],
         "children": [camera(fov=50, far=80) | {"components": [
             {"type": "Camera", "fields": {"fieldOfView": 50, "nearClipPlane": 0.02, "farClipPlane": 80, "depth": 10,
                                           "backgroundColor": [0.01, 0.012, 0.02, 1]}},
             {"type": "AudioListener"}]}]},
        black,
        ui,
    ])


LIBRARIES = [
    ("SDL 2", "zlib licence"), ("OpenGL through Mesa (EGL)", "MIT licence"), ("Dear ImGui", "MIT licence"),
    ("Bullet Physics", "zlib licence"), ("Recast & Detour", "zlib licence"), ("nlohmann/json", "MIT licence"),
    ("SQLite", "public domain"), ("PhysicsFS", "zlib licence"), ("FFmpeg (libavformat, libavcodec, libswscale, libswresample)",
                                                                   "LGPL 2.1 or later; GPL 2 or later as built by Debian"),
    ("x264 (through FFmpeg)", "GPL 2 or later"), ("libcurl", "curl licence (MIT style)"), ("GLM", "MIT licence"),
    ("stb_image, stb_image_write", "MIT licence or public domain"), ("GoogleTest, Google Benchmark", "BSD 3-clause; Apache 2.0"),
    ("DejaVu fonts", "Bitstream Vera and Arev font licences"), ("WenQuanYi Micro Hei", "Apache 2.0 or GPL 3 with font exception"),
]


def credits_scene():
    """The credits roll page by page over a dark moor; the thanks card comes last."""
    pages = [
        ("Credits_Title", [("Wraithmoor", 64), ("Tallowby", 30)]),
        ("Credits_Team", [("Game design, story and level design", 26), ("The Wraithmoor team at Tallowby", 30),
                          ("Engine, game code and tools", 26), ("The Wraithmoor engineers", 30),
                          ("Sound and textures", 26), ("Made by our own tools: soundsynth and texturesynth", 30)]),
        ("Credits_Libraries", [(f"{n} — {l}", 24) for n, l in LIBRARIES[:8]]),
        ("Credits_Libraries", [(f"{n} — {l}", 24) for n, l in LIBRARIES[8:]]),
    ]
    page_time = 6.0
    duration = page_time * len(pages) + 5.0
    content = {"name": "Content", "layer": "UI", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}], "children": []}
    tracks = []
    for i, (heading, lines) in enumerate(pages):
        page = {"name": f"Page{i}", "layer": "UI", "active": False, "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}], "children": []}
        page["children"].append(text("Heading", term=heading, size=34, color=(0.85, 0.3, 0.25), pos=(0, 250), box=(1100, 60)))
        y = 170
        for j, (line, size) in enumerate(lines):
            page["children"].append(text(f"Line{j}", literal=line, size=size, pos=(0, y), box=(1180, size + 14)))
            y -= size + 24
        content["children"].append(page)
        tracks.append(activation(f"CreditsUI/SafeArea/Content/Page{i}", [(i * page_time + 0.4, (i + 1) * page_time)]))
    thanks = {"name": "UIThanks", "layer": "UI", "active": False, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
        "children": [text("Thanks", term="Credits_Thanks", size=48, pos=(0, 20), box=(1100, 80)),
                     text("Lily", term="Credits_ThanksLine", size=26, color=(0.7, 0.7, 0.75), pos=(0, -50), box=(1100, 50))]}
    tracks.append(cues([(page_time * len(pages), "CreditsUI#PlayCreditControl.TurnOnThanksUI", [])]))
    tracks.append(transform("camera", "~/Camera", [key(0, [0, 1.6, -6], [4, 0, 0]), key(duration, [0, 1.9, 2], [8, 0, 0])]))
    tracks.append(sounds([(0.0, "bg_night_ambient", 0.6)]))
    TIMELINES["story_credits"] = {"duration": duration, "tracks": tracks}
    back = {"name": "Back", "layer": "UI", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [0.5, 0.5],
                                             "anchoredPosition": [-110, 60], "sizeDelta": [180, 70]}},
        {"type": "Image", "fields": {"color": [0.08, 0.08, 0.09, 0.8]}},
        {"type": "Button", "fields": {"onClick": [{"target": "CreditsUI#BackToMenuButton", "operation": "BackToMenu"}]}},
        {"type": "KeyShortcut", "fields": {"key": "Escape", "gamepadButton": "GamepadB"}}],
        "children": [text("Label", term="Close", size=26, box=(170, 60))]}
    write_scene("CREDITscene", [
        {"name": "Settings", "components": [
            {"type": "RenderSettings", "fields": {"ambientLight": [0.03, 0.03, 0.04, 1], "fog": True, "fogMode": "ExponentialSquared",
                                                  "fogColor": [0.01, 0.01, 0.015, 1], "fogDensity": 0.05}}]},
        block("Heath", [0, -0.05, 10], (60, 0.1, 60), (0.1, 0.11, 0.09)),
        block("House", [0, 3, 24], (9, 5, 6), (0.06, 0.06, 0.07)),
        block("Window", [-1.5, 3.5, 20.95], (0.6, 0.8, 0.05), (0.9, 0.7, 0.35), emission=(0.9, 0.7, 0.4)),
        {"name": "Dawn", "transform": {"rotation": [10, 160, 0]}, "components": [
            {"type": "Light", "fields": {"type": "Directional", "color": [0.6, 0.5, 0.55, 1], "intensity": 0.3}}]},
        {"name": "cs_credits", "components": [
            {"type": "PlayableDirector", "fields": {"playableAsset": "story_credits", "playOnAwake": True}},
            {"type": "CreditCutScene", "fields": {"cutScene": "cs_credits#PlayableDirector"}}],
         "children": [{"name": "Camera", "components": [
             {"type": "Camera", "fields": {"fieldOfView": 55, "nearClipPlane": 0.05, "farClipPlane": 60, "depth": 10,
                                           "backgroundColor": [0.01, 0.01, 0.015, 1]}}, {"type": "AudioListener"}]}]},
        {"name": "CreditsUI", "layer": "UI", "components": [
            {"type": "Canvas", "fields": {"sortingOrder": 5}}, {"type": "RectTransform"},
            {"type": "PlayCreditControl", "fields": {"UIThanks": "CreditsUI/SafeArea/UIThanks", "content": "CreditsUI/SafeArea/Content"}},
            {"type": "UICredits", "fields": {"btnClose": "CreditsUI/SafeArea/Back#Button"}},
            {"type": "BackToMenuButton"}],
         "children": [{"name": "SafeArea", "layer": "UI", "components": [
             {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
             {"type": "SafeArea"}], "children": [content, thanks, back]}]},
    ])


# ---- write ----

def main():
    intro_scene()
    credits_scene()
    os.makedirs(os.path.join(ROOT, "content/timelines"), exist_ok=True)
    for name, tl in sorted(TIMELINES.items()):
        with open(os.path.join(ROOT, "content/timelines", name + ".json"), "w") as f:
            json.dump(tl, f, indent=1, ensure_ascii=False)
            f.write("\n")
    ui = load_lab_ui()
    template = {
        "about": "The story cutscenes of the play scenes (written by scripts/make-story-cutscenes.py): each stage's "
                 "timeline, storey, children and class fields ({self} is the stage's path), the cutscene manager and "
                 "the subtitle and skip canvas they share.",
        "ui": ui,
        "skipButton": SKIP,
        "subtitleLabel": UI + "/SubtitleBox/Label",
        "subtitleBox": UI + "/SubtitleBox",
        "stages": STAGES,
    }
    with open(os.path.join(ROOT, "content/templates/Cutscene.json"), "w") as f:
        json.dump(template, f, indent=1, ensure_ascii=False)
        f.write("\n")
    # The call of the lost daughter's loop.
    with open(os.path.join(ROOT, "content/config/sub_call.json"), "w") as f:
        json.dump({"type": "SubData", "subs": [{"textSub": s["key"], "startAfterTime": s["startAfterTime"],
                                                 "duration": s["duration"]} for s in SUBS["sub_call"]]}, f)
        f.write("\n")
    # The intro's narration track, as the black-screen stage reads it.
    with open(os.path.join(ROOT, "content/config/sub_intro.json"), "w") as f:
        json.dump({"type": "SubData", "subs": [{"textSub": s["key"], "startAfterTime": s["startAfterTime"],
                                                 "duration": s["duration"]} for s in SUBS["sub_intro"]]}, f)
        f.write("\n")


if __name__ == "__main__":
    main()
