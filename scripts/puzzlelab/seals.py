"""The blood seals and the statues for the puzzle lab, wired as the dark floors wire them.

Everything stands under one root, "Seals", in the strip x from -5 to 5 north of z = -8,
facing the player at the south wall:
  z -7 .. -3  the hall of bodies (west: three statues, the offerings, the seal stone) and
              the hall of scales (east: three balance statues with their notches, the
              weights, the cell bars)
  z -1 .. 1   the stone hand on the floor and its stone, Agatha's statue hand, the
              necklace with its stones and the niche of the moon disc
  z  4 .. 7   the three frames on a wall, the four pictures, the seal stone of the
              portraits and the silvering flask
Each target has a console operation UseWith ITEM: the player takes ITEM (a path; "" for
what is already in hand) and uses the target with it, as aiming and pressing use does.
"""
import json
import math
import os

ROOT = "Seals"
HERE = os.path.dirname(__file__)
TEMPLATES = os.path.join(HERE, "..", "..", "content", "templates")

STONE = [0.3, 0.29, 0.28]
BLOOD = [0.32, 0.02, 0.02]
GLOW = [0.55, 0.03, 0.02]


def rgba(c):
    return list(c[:3]) + [1]


def part(name, mesh, pos, scale, color, emission=None, rot=None):
    m = {"colors": {"_MainColor": rgba(color)}}
    if emission:
        m["colors"]["_EmissionColor"] = rgba(emission)
        m["emission"] = True
    o = {"name": name, "transform": {"position": list(pos), "scale": list(scale)},
         "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh, "material": m}}]}
    if rot:
        o["transform"]["rotation"] = list(rot)
    return o


def template(name):
    with open(os.path.join(TEMPLATES, name + ".json")) as f:
        return json.load(f)


def look(name):
    """The parts of a template as objects under a Model child, and its colliders."""
    t = template(name)
    parts = [part(p["name"], p.get("mesh", "Cube"), p["position"], p["scale"], p["color"], p.get("emission"), p.get("rotation"))
             for p in t.get("parts", [])]
    return t, {"name": "Model", "children": parts}


def path(*names):
    return "/".join((ROOT,) + names)


def target(name, tname, pos, comps, yaw=180, quest=0, children=()):
    t, model = look(tname)
    o = {"name": name, "transform": {"position": list(pos), "rotation": [0, yaw, 0]},
         "components": list(t.get("components", [])) + comps, "children": [model] + list(children)}
    if "tag" in t:
        o["tag"], o["layer"] = t["tag"], t["layer"]
    if quest:
        o["components"].append({"type": "QuestObject", "fields": {"questID": quest}})
    return o


def item(name, kind, key, pos, shape, color, quest=0, fields=None, active=True, emission=None):
    """A carried item: its model first (with the outline), a collider and a kinematic body."""
    mesh, size = shape
    f = {"questID": quest}
    f.update(fields or {})
    o = {"name": name, "tag": "Item", "layer": "Item", "transform": {"position": list(pos)},
         "components": [{"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 0.5}},
                        {"type": "BoxCollider", "fields": {"size": [max(s, 0.12) for s in size]}},
                        {"type": "ItemName", "fields": {"itemNameKey": key}},
                        {"type": kind, "fields": f}],
         "children": [{"name": "Model", "components": [{"type": "Outline", "fields": {"onlyWhenHighlighted": True}}],
                       "children": [part("Look", mesh, (0, 0, 0), size, color, emission)]}]}
    if not active:
        o["active"] = False
    return o


def shown(item_obj, at, comps=(), tag=None):
    """What a statue or frame shows of an item: its look, hidden until the item is set there."""
    d = {"name": "show_" + item_obj["name"], "active": False, "transform": {"position": list(at)},
         "components": list(comps), "children": [json.loads(json.dumps(c)) for c in item_obj["children"][0]["children"]]}
    if tag:
        # A model that can be taken back is named like its item when looked at.
        d["tag"] = d["layer"] = tag
        key = next(c["fields"]["itemNameKey"] for c in item_obj["components"] if c["type"] == "ItemName")
        d["components"].append({"type": "ItemName", "fields": {"itemNameKey": key}})
    return d


def blood(name, at, smear, fade=True):
    comps = [{"type": "BloodObjectCondition", "fields": {"bloodListCondition": path("blood_condition") + "#BloodListCondition"}}]
    if fade:
        comps.append({"type": "SealFade"})
    return {"name": name, "transform": {"position": list(at)}, "components": comps,
            "children": [part("Pool", "Cylinder", (0, 0.015, 0), (1.1, 0.015, 0.8), BLOOD, GLOW),
                         part("Smear", "Cube", smear, (0.5, 0.7, 0.02), BLOOD, GLOW)]}


def sinking_stone(name, pos, size, children=()):
    w, h, d = size
    return {"name": name, "transform": {"position": list(pos)},
            "components": [{"type": "BoxCollider", "fields": {"center": [0, h / 2, 0], "size": list(size)}},
                           {"type": "Animator", "fields": {"controller": "SealStone"}}],
            "children": [part("Block", "Cube", (0, h / 2, 0), size, STONE),
                         part("Sigil", "Cube", (0, h * 0.6, -(d / 2 + 0.01)), (0.3, 0.3, 0.01), [0.2, 0.05, 0.04], [0.25, 0.02, 0.02])]
            + list(children)}


def table(name, x, z, width):
    return {"name": name, "transform": {"position": [x, 0.35, z]},
            "components": [{"type": "BoxCollider", "fields": {"size": [width, 0.7, 0.6]}}],
            "children": [part("Top", "Cube", (0, 0, 0), (width, 0.7, 0.6), [0.26, 0.16, 0.09])]}


def bodies():
    offerings = [item("buffalo_head", "BuffaloHead", "Item_BuffaloHead", (-4.5, 0.82, -6.8), ("Sphere", (0.3, 0.24, 0.34)), [0.75, 0.7, 0.6], 51),
                 item("goat_skull", "GoatHeadItem", "Item_GoatSkull", (-3, 0.82, -6.8), ("Sphere", (0.24, 0.22, 0.3)), [0.8, 0.78, 0.7], 51),
                 item("apple_red", "ItemBase", "Item_Apple", (-1.5, 0.8, -6.8), ("Sphere", (0.14, 0.14, 0.14)), [0.75, 0.08, 0.06], 51)]
    out = [table("bodies_table", -3, -6.8, 4)] + offerings
    for i, x in enumerate((-4.5, -3, -1.5), 1):
        n = "statue_body_%d" % i
        maps, shows = [], []
        for it in offerings:
            maps.append({"itemName": it["name"], "itemDisplay": path(n, "show_" + it["name"])})
            shows.append(shown(it, (0, 1.1, 0.2)))
        out.append(target(n, "SealBodyStatue", (x, 0, -5), [{"type": "BodyStatue2", "fields": {
            "listDataRequiredMapping": maps, "boxCollider": path(n) + "#BoxCollider", "mBlood": path("blood_bodies") + "#Blood1"}}],
            quest=51, children=shows))
    out.append(target("blood_bodies", "SealStone", (-3, 0, -3.2), [{"type": "Blood1", "fields": {"itemCountRequeire": 3}}, {"type": "SealFade"}],
                      children=[blood("blood_bodies_pool", (0, 0, 0.55), (0, 1.2, -0.38), fade=False)]))
    return out


WEIGHTS = [("scale_feather", "Item_Feather", 0.4, ("Cube", (0.06, 0.02, 0.3)), [0.08, 0.08, 0.1]),
           ("scale_chalice", "Item_Chalice", 0.8, ("Cylinder", (0.16, 0.1, 0.16)), [0.55, 0.55, 0.58]),
           ("scale_skull", "Item_Skull", 1.2, ("Sphere", (0.2, 0.2, 0.24)), [0.82, 0.8, 0.72])]
SCALES = [("statue_scale_high", 1.5, "scale_feather"), ("statue_scale_mid", 3, "scale_chalice"), ("statue_scale_low", 4.5, "scale_skull")]


def scales():
    weights = [item(n, "ItemBase", k, (x, 0.8, -6.8), shape, c, 52) for (n, k, _, shape, c), x in zip(WEIGHTS, (1.5, 3, 4.5))]
    out = [table("scales_table", 3, -6.8, 4)] + weights
    total = sum(w for _, _, w, _, _ in WEIGHTS)
    for n, x, correct in SCALES:
        maps, shows = [], []
        for it, (wn, _, w, _, _) in zip(weights, WEIGHTS):
            maps.append({"Statue": path(wn), "itemName": wn, "itemDisplay": path(n, "show_" + wn)})
            shows.append(shown(it, (0, 1.12, 0), [
                {"type": "BoxCollider", "fields": {"center": [0, 0.05, 0], "size": [0.45, 0.3, 0.45]}},
                {"type": "StatueOwnedMapping", "fields": {"bodyStatue": path(n) + "#BodyStatue", "Weight": w}}], tag="Item"))
        out.append(target(n, "SealScaleStatue", (x, 0, -5), [{"type": "BodyStatue", "fields": {
            "listDataRequiredMapping": maps, "boxCollider": path(n) + "#BoxCollider", "itemNameCorrect": correct,
            "doorCellBarNew": path("cellbars_scales") + "#DoorCellBarNew"}}], quest=52, children=shows))
        mine = dict((wn, w) for wn, _, w, _, _ in WEIGHTS)[correct]
        y = 1.07 + 0.5 * total - 1.5 * mine
        out.append({"name": n + "_notch", "transform": {"position": [x, 0, -4.55]}, "children": [
            part("Post", "Cube", (0, 1.2, 0), (0.5, 2.4, 0.12), STONE),
            part("Notch", "Cube", (0, y, -0.07), (0.5, 0.04, 0.03), [0.75, 0.6, 0.3], [0.2, 0.15, 0.05]),
            part("Symbol", "Sphere", (0, y + 0.14, -0.07), (0.12, 0.12, 0.02), [0.75, 0.6, 0.3], [0.2, 0.15, 0.05])]})
    t, model = look("CellBars")
    out.append({"name": "cellbars_scales", "tag": "Door", "layer": "Door", "transform": {"position": [3, 0, -3], "rotation": [0, 90, 0]},
                "components": [{"type": "BoxCollider", "fields": {"center": [0, 1.1, 0], "size": [0.1, 2.2, 1.0]}},
                               {"type": "DoorCellBarNew", "fields": {"bloodObj": path("cellbars_scales", "blood_scales")}},
                               {"type": "SealFade", "fields": {"glowAmount": 0}}],
                "children": [model, blood("blood_scales", (-0.5, 0, 0), (0, 1.3, 0))]})
    return out


STONES = [("ruby_red", "Item_RubyRed", [0.8, 0.1, 0.1]), ("ruby_green", "Item_RubyGreen", [0.15, 0.7, 0.2]),
          ("ruby_blue", "Item_RubyBlue", [0.15, 0.3, 0.85]), ("ruby_amber", "Item_RubyAmber", [0.9, 0.6, 0.15])]


def hands_and_necklace():
    out = []
    hand = item("demon_hand", "DemonHand", "Item_DemonHand", (-4, 0.06, -0.5), ("Cube", (0.16, 0.05, 0.3)), [0.2, 0.19, 0.18], 48,
                {"stoneBloodAnim": path("seal_hand_stone") + "#Animator", "bloodObj": path("seal_hand_stone", "blood_hand")})
    out.append(hand)
    out.append(sinking_stone("seal_hand_stone", (-2.7, 0, -0.5), (0.6, 1.0, 0.5), [blood("blood_hand", (-1.3, 0, 0), (1.3, 0.6, -0.26))]))
    quartz = item("quartz_ruby", "QuartzRuby", "Item_Quartz", (0, 1.05, 0.32), ("Sphere", (0.1, 0.12, 0.1)), [0.85, 0.85, 0.95], 46,
                  active=False, emission=[0.2, 0.2, 0.25])
    out.append(target("statue_hand_agatha", "SealStatueHand", (-1, 0, 0.5), [{"type": "StatueHand", "fields": {
        "itemNameRequired": "demon_hand", "quartzObj": path("statue_hand_agatha", "quartz_ruby")}}], quest=47, children=[quartz]))
    out.append(table("stones_table", 2.5, -1.3, 3.6))
    for i, (n, k, c) in enumerate(STONES):
        out.append(item(n, "RubyStone", k, (1.2 + i * 0.85, 0.78, -1.3), ("Sphere", (0.1, 0.1, 0.1)), c, 50, {"partID": i + 1},
                        emission=[c[0] * 0.3, c[1] * 0.3, c[2] * 0.3]))
    settings = []
    for i, (_, _, c) in enumerate(STONES):
        a = (i + 0.5) / 4 * math.pi
        settings.append({"name": "setting_%d" % (i + 1), "active": False,
                         "transform": {"position": [round(0.28 * math.cos(a), 3), round(1.45 - 0.22 * math.sin(a), 3), 0.09]},
                         "children": [part("Stone", "Sphere", (0, 0, 0), (0.09, 0.09, 0.06), c, [c[0] * 0.6, c[1] * 0.6, c[2] * 0.6])]})
    n = "necklace_reliquary"
    neck = target(n, "SealNecklace", (2.5, 0, 1), [{"type": "Necklace", "fields": {
        "assignAudio": path(n) + "#AssignAudio", "stonePart": [path(n, s["name"]) for s in settings],
        "lstAnimators": [path("niche_reliquary") + "#Animator"], "bloodObj": path(n, "blood_necklace"),
        "mBoxCollider": path(n) + "#BoxCollider"}}], quest=50,
        children=settings + [blood("blood_necklace", (0, 0, 0.6), (0, 0.75, 0.2))])
    for c in neck["components"]:
        if c["type"] == "AssignAudio":
            c["fields"] = dict(c.get("fields", {}), audioSource=path(n) + "#AudioSource")
    out.append(neck)
    out.append(item("mirror_disc_moon", "Mirror5Item", "Item_MoonDisc", (4.4, 0.5, 1), ("Cylinder", (0.3, 0.02, 0.3)), [0.8, 0.82, 0.88], 45))
    out.append(sinking_stone("niche_reliquary", (4.4, 0, 1), (0.8, 1.3, 0.8)))
    return out


PICTURES = [("picture_widow", "Item_PicWidow", [0.12, 0.1, 0.12]), ("picture_child", "Item_PicChild", [0.6, 0.55, 0.4]),
            ("picture_house", "Item_PicHouse", [0.3, 0.35, 0.28]), ("picture_boy", "Item_PicBoy", [0.2, 0.25, 0.45])]
FRAMES = [("frame_widow", -3.5, "picture_widow"), ("frame_child", -2, "picture_child"), ("frame_house", -0.5, "picture_house")]


def frames():
    out = [{"name": "gallery_wall", "tag": "Wall", "layer": "Wall", "transform": {"position": [-2, 1.5, 7.05]},
            "components": [{"type": "BoxCollider", "fields": {"size": [6, 3, 0.2]}}],
            "children": [part("Face", "Cube", (0, 0, 0), (6, 3, 0.2), [0.34, 0.3, 0.3])]},
           table("pictures_table", -2.2, 4.3, 4)]
    pics = [item(n, "PictureItem", k, (-3.7 + i, 0.92, 4.3), ("Cube", (0.4, 0.5, 0.04)), c, 53 if n != "picture_boy" else 0,
                 emission=[0.04, 0.035, 0.03]) for i, (n, k, c) in enumerate(PICTURES)]
    out += pics
    for n, x, correct in FRAMES:
        maps, shows = [], []
        for p in pics:
            maps.append({"PictureItem": path(p["name"]), "itemName": p["name"], "itemDisplay": path(n, "show_" + p["name"])})
            s = shown(p, (0, 1.6, 0.03), [{"type": "BoxCollider", "fields": {"size": [0.5, 0.62, 0.06]}},
                                          {"type": "PictureOwnedMapping", "fields": {"pictureFrame": path(n) + "#PictureFrame"}}], tag="Item")
            s["children"][0]["transform"]["scale"] = [0.5, 0.62, 0.03]
            shows.append(s)
        out.append(target(n, "SealFrame", (x, 0, 6.9), [{"type": "PictureFrame", "fields": {
            "listDataRequiredMapping": maps, "boxCollider": path(n) + "#BoxCollider", "pictureNameCorrect": correct,
            "pictureControl": path("frames_control") + "#PictureControl:frames"}}], quest=53, children=shows))
    out.append({"name": "frames_control", "transform": {"position": [-2, 0, 5.2], "rotation": [0, 180, 0]},
                "components": [{"type": "PictureControl:frames", "fields": {
                    "bloodStoneAnim": path("frames_control", "frames_control_stone") + "#Animator",
                    "bloodObj": path("frames_control", "blood_portraits"), "objSpawn": path("silver_bottle") + "#SilverBottle"}}],
                "children": [sinking_stone("frames_control_stone", (0, 0, 0), (1.6, 0.9, 0.5)),
                             blood("blood_portraits", (0, 0, 0.7), (0, 0.6, -0.4))]})
    out.append(item("silver_bottle", "SilverBottle", "Item_SilverBottle", (0.8, 0.15, 5.2), ("Cylinder", (0.1, 0.15, 0.1)), [0.75, 0.78, 0.85], 43,
                    active=False))
    return out


def objects(shell):
    children = bodies() + scales() + hands_and_necklace() + frames()
    # It reports to the altar's end-game check (altar.py's "end_condition"), as in the dark floors.
    children.append({"name": "blood_condition", "transform": {"position": [3, 0, 6]}, "components": [
        {"type": "BloodListCondition", "fields": {"endGameCondition": "end_condition", "lstBloodObjectConditions": [
            path("blood_bodies", "blood_bodies_pool") + "#BloodObjectCondition",
            path("cellbars_scales", "blood_scales") + "#BloodObjectCondition",
            path("seal_hand_stone", "blood_hand") + "#BloodObjectCondition",
            path("frames_control", "blood_portraits") + "#BloodObjectCondition",
            path("necklace_reliquary", "blood_necklace") + "#BloodObjectCondition"]}}]})
    # Candles over each group, so the seals can be seen from the player's side.
    for name, pos in (("seal_candle_bodies", (-3, 2.2, -5.8)), ("seal_candle_scales", (3, 2.2, -5.8)),
                      ("seal_candle_hands", (0, 2.2, -0.5)), ("seal_candle_gallery", (-2, 2.4, 4.8))):
        children.append({"name": name, "transform": {"position": list(pos)}, "components": [
            {"type": "Light", "fields": {"type": "Point", "color": [1, 0.7, 0.45, 1], "intensity": 1.1, "range": 5}}]})
    return [{"name": ROOT, "children": children}]
