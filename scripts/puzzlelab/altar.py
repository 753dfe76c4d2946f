"""The altar family of the puzzle lab: the statue's hand and body, the five mirrors,
the beam segments and the two conditions of the end, wired as the dark floors wire
them, in the west strip of the room (x from -15 to -5).

The beam runs hand -> mirror_1 -> mirror_2 -> mirror_3 -> mirror_4 -> mirror_5 ->
the statue's breast; mirror_2 also splits a dead-end beam onto a ceiling sigil.
The items every repair needs lie on a table near the player. Items other families
hand over or use in the house (the red ruby, the quartz, the flask, the moon disc, the
picture glass, the axe) carry a "lab_" name here so they never clash with theirs.
"""

WOOD = [0.3, 0.22, 0.1, 1]
GLASS = [0.55, 0.6, 0.66, 1]
DARK = [0.04, 0.04, 0.05, 1]
SILVER = [0.75, 0.78, 0.82, 1]
STONE = [0.33, 0.31, 0.3, 1]
STONED = [0.24, 0.22, 0.22, 1]
H = 1.5  # glass centre of a mirror above its floor


def mesh(name, pos, scale, color, mesh="Cube", emission=None, active=True, rot=None):
    m = {"colors": {"_MainColor": color}}
    if emission:
        m["colors"]["_EmissionColor"] = emission
        m["emission"] = True
    o = {"name": name, "transform": {"position": list(pos), "scale": list(scale)},
         "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh, "material": m}}]}
    if rot:
        o["transform"]["rotation"] = list(rot)
    if not active:
        o["active"] = False
    return o


def target(name, pos, comps, parts, collider, quest=0):
    """A puzzle target: its collider on the Interact layer, its look in Model/."""
    c = [{"type": "BoxCollider", "fields": {"center": collider[0], "size": collider[1]}}] + comps
    if quest:
        c.append({"type": "QuestObject", "fields": {"questID": quest}})
    return {"name": name, "tag": "Interact", "layer": "Interact", "transform": {"position": list(pos)},
            "components": c, "children": [{"name": "Model", "children": parts}]}


def frame(w=0.9, h=1.1):
    return [mesh("Stand", (0, 0.5, -0.02), (0.12, 1.0, 0.12), WOOD), mesh("Frame", (0, H, 0), (w, h, 0.08), WOOD)]


BEAM_POINT = mesh("BeamPoint", (0, H, 0.07), (0.01, 0.01, 0.01), GLASS)
MIRROR_BOX = ([0, H, 0], [0.9, 1.1, 0.2])


def beam(name, cls, frm, to=None, active=False, extra=None):
    f = {"from": frm}
    if to:
        f["to"] = to
    f.update(extra or {})
    o = {"name": name, "components": [
        {"type": "LineRenderer", "fields": {"sharedMaterial": "LightBeam", "startWidth": 0.07, "endWidth": 0.05}},
        {"type": cls, "fields": f}]}
    if not active:
        o["active"] = False
    return o


def item(shell, name, cls, pos, quest, key, fields=None, color=(0.7, 0.7, 0.7, 1)):
    comps = [{"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 0.5}},
             {"type": "ItemName", "fields": {"itemNameKey": key}},
             {"type": cls, "fields": {"questID": quest, **(fields or {})}}]
    o = shell.box(name, pos, (0.2, 0.12, 0.2), list(color), tag="Item", layer="Item", comps=comps)
    o["children"][0]["components"] += [{"type": "Outline", "fields": {"onlyWhenHighlighted": True}},
                                      {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]
    return o


def objects(shell):
    out = []
    # The statue: the raised hand west of the body, facing the room.
    out.append(target("baphomet_hand", (-10.5, 0, 12), [
        {"type": "BaphometHand", "fields": {
            "redRuby": "lab_ruby_red", "quartzObj": "baphomet_hand/Model/QuartzInHand", "boxCollider": "baphomet_hand#BoxCollider",
            "lightFirst": "beam_first", "lightFinal": "beam_final", "lightBeamCondition": "light_condition",
            "lightBeamMaterial": "LightBeam"}}], [
        mesh("Arm", (0.35, 1.75, 0), (0.18, 1.1, 0.18), STONE),
        mesh("Palm", (0.3, 2.35, 0), (0.26, 0.1, 0.26), STONED),
        mesh("QuartzInHand", (0.3, 2.47, 0), (0.12, 0.12, 0.12), [0.95, 0.85, 0.8, 1], emission=[0.6, 0.5, 0.45, 1], active=False),
        mesh("BeamPoint", (0.3, 2.47, 0), (0.01, 0.01, 0.01), STONED)], ([0.3, 2.05, 0], [0.5, 0.9, 0.5]), quest=46))
    out.append(target("baphomet_body", (-9.5, 0, 12), [
        {"type": "BaphometBody", "fields": {
            "baphometSculpture": "baphomet_head", "endGameCondition": "end_condition",
            "maidenSculpture": "baphomet_body/Model/Maiden"}}], [
        mesh("Plinth", (0, 0.25, 0), (1.2, 0.5, 1.0), STONED),
        mesh("Legs", (0, 0.9, 0), (0.6, 0.8, 0.45), STONE),
        mesh("Torso", (0, 1.65, 0), (0.8, 0.75, 0.5), STONE),
        mesh("Shoulder", (-0.5, 1.95, 0), (0.4, 0.18, 0.2), STONE),
        mesh("Neck", (0, 2.1, 0), (0.2, 0.16, 0.2), STONE),
        mesh("HeadPoint", (0, 2.35, 0), (0.01, 0.01, 0.01), STONE),
        mesh("Maiden", (0, 2.45, 0), (0.22, 0.3, 0.22), [0.85, 0.84, 0.8, 1], mesh="Cylinder", active=False)],
        ([0, 1.2, 0], [1.0, 2.4, 0.9]), quest=49))
    head = item(shell, "baphomet_head", "BaphometSculptureItem", (-9.5, 2.35, 12), 0, "Item_BaphometHead", color=STONE)
    head["components"][-1]["fields"]["mBoxCollider"] = "baphomet_head#BoxCollider"
    out.append(head)
    out.append(item(shell, "lab_ruby_red", "RubyStone", (-10.2, 2.47, 12), 50, "Item_RubyRed", {"partID": 1},
                    color=(0.8, 0.08, 0.05, 1)))

    # The five mirrors; each turns itself to halve the angle of its beams.
    out.append(target("mirror_1", (-14, 0, 10), [
        {"type": "Mirror1", "fields": {"dirtyLayout": "mirror_1/Model/Dirt", "bloodLayout": "mirror_1/Model/Blood",
                                       "lightBeamPre": "beam_first", "lightBeamNext": "beam_1"}}],
        frame() + [mesh("Glass", (0, H, 0.045), (0.74, 0.94, 0.02), GLASS),
                   mesh("Dirt", (0, H, 0.058), (0.72, 0.92, 0.004), [0.22, 0.17, 0.09, 1]),
                   mesh("Blood", (0.08, H + 0.12, 0.062), (0.36, 0.5, 0.004), [0.42, 0.02, 0.02, 1]), BEAM_POINT],
        MIRROR_BOX, quest=41))
    out.append(target("mirror_2", (-14, 0, 0), [
        {"type": "Mirror2Complete", "fields": {
            "listLightBeam": [{"PreLightBeam": "beam_1", "NextLightBeam": "beam_2"},
                              {"PreLightBeam": "beam_1", "NextLightBeam": "beam_2_sigil"}],
            "modelDisplay": "mirror_2/Model/Piece", "mBoxCollider": "mirror_2#BoxCollider",
            "deadEndBeam": "beam_2_sigil"}}],
        frame() + [mesh("Glass", (-0.12, H, 0.045), (0.5, 0.94, 0.02), GLASS),
                   mesh("Hole", (0.25, H, 0.04), (0.24, 0.94, 0.02), DARK),
                   mesh("Piece", (0.25, H, 0.047), (0.24, 0.94, 0.02), SILVER, active=False), BEAM_POINT],
        MIRROR_BOX, quest=40))
    shards = [mesh(f"Shard{i}", (x, H + y, 0.047), (0.36, 0.46, 0.02), SILVER, active=False)
              for i, (x, y) in enumerate([(-0.185, 0.235), (0.185, 0.235), (-0.185, -0.235), (0.185, -0.235)], 1)]
    m3 = target("mirror_3", (-6, 0, 0), [
        {"type": "AudioSource", "fields": {"clip": "item_drop", "spatialBlend": 1, "minDistance": 1, "maxDistance": 14}},
        {"type": "AssignAudio", "fields": {"is3DAudio": True, "audioSource": "mirror_3#AudioSource"}},
        {"type": "MirrorNum3", "fields": {"assignAudio": "mirror_3#AssignAudio",
                                          "mirrorPart": [f"mirror_3/Model/Shard{i}" for i in range(1, 5)],
                                          "lightBeamPre": "beam_2", "lightBeamNext": "beam_3"}}],
        frame() + [mesh("Backing", (0, H, 0.04), (0.74, 0.94, 0.02), DARK)] + shards + [BEAM_POINT], MIRROR_BOX, quest=42)
    out.append(m3)
    out.append(target("mirror_4", (-6, 0, 10), [
        {"type": "Mirror4", "fields": {"glassSimple": "mirror_4/Model/GlassSimple", "glassComplete": "mirror_4/Model/GlassComplete",
                                       "lightBeamPre": "beam_3", "lightBeamNext": "beam_4"}}],
        frame() + [mesh("Backing", (0, H, 0.04), (0.74, 0.94, 0.02), DARK),
                   mesh("GlassSimple", (0, H, 0.047), (0.74, 0.94, 0.02), [0.3, 0.36, 0.38, 1], active=False),
                   mesh("GlassComplete", (0, H, 0.06), (0.74, 0.94, 0.006), SILVER, active=False), BEAM_POINT],
        MIRROR_BOX, quest=43))
    out.append(target("mirror_5", (-10, 0, 6), [
        {"type": "Mirror5Complete", "fields": {"lightBeamPre": "beam_4", "lightBeamNext": "beam_final",
                                               "modelDisplay": "mirror_5/Model/Disc", "mBoxCollider": "mirror_5#BoxCollider"}}],
        [mesh("Stand", (0, 0.5, -0.02), (0.12, 1.0, 0.12), WOOD),
         mesh("Ring", (0, H, 0), (0.9, 0.04, 0.9), WOOD, mesh="Cylinder", rot=(90, 0, 0)),
         mesh("Socket", (0, H, 0.025), (0.72, 0.02, 0.72), DARK, mesh="Cylinder", rot=(90, 0, 0)),
         mesh("Disc", (0, H, 0.04), (0.7, 0.02, 0.7), SILVER, mesh="Cylinder", active=False, rot=(90, 0, 0)), BEAM_POINT],
        MIRROR_BOX, quest=45))
    # Two dim lamps: one over the statue and the mirrors, one over the table.
    for name, pos, rng in (("AltarLamp", (-10, 2.9, 5), 11), ("AltarTableLamp", (-10, 2.6, -9), 5)):
        out.append({"name": name, "transform": {"position": list(pos)}, "components": [
            {"type": "Light", "fields": {"type": "Point", "color": [0.85, 0.65, 0.5, 1], "intensity": 1.2, "range": rng}}]})
    # The ceiling sigil the dead-end split lands on.
    out.append(shell.box("ceiling_sigil", (-14, 3.25, 0.3), (0.8, 0.1, 0.8), [0.25, 0.05, 0.05, 1]))

    # The beam, lit red as far as the first mirror at the start.
    out.append(beam("beam_first", "LightBeamFirst", "baphomet_hand", "mirror_1", active=True))
    out.append(beam("beam_1", "LightBeam", "mirror_1", "mirror_2"))
    out.append(beam("beam_2", "LightBeam", "mirror_2", "mirror_3"))
    out.append(beam("beam_2_sigil", "LightBeam", "mirror_2", extra={"aim": [0, 1, 0], "maxLength": 4}))
    out.append(beam("beam_3", "LightBeam", "mirror_3", "mirror_4"))
    out.append(beam("beam_4", "LightBeam", "mirror_4", "mirror_5"))
    out.append(beam("beam_final", "LightBeamFinal", "mirror_5", "baphomet_body",
                    extra={"lightBeamCondition": "light_condition", "baphometHand": "baphomet_hand"}))
    # The light and the end; the seals' condition is the lab's BloodListCondition, found by type.
    out.append({"name": "light_condition", "components": [
        {"type": "LightBeamListCondition", "fields": {"endGameCondition": "end_condition"}}]})
    out.append({"name": "end_condition", "components": [
        {"type": "EndGameCondition", "fields": {"lightCondition": "light_condition", "baphometBodyStatue": "baphomet_body"}}]})

    # What the repairs need, on a table south-west of the player.
    out.append(shell.box("AltarTable", (-10, 0.4, -10), (4.4, 0.8, 1.2), [0.3, 0.2, 0.12, 1], tag="Ground", layer="Ground"))
    row = [
        ("chamois_wiper", "Wiper", 41, "Item_Chamois", None, (0.6, 0.5, 0.3, 1)),
        ("bottle_alcohol", "Alcohol", 41, "Item_Alcohol", None, (0.6, 0.75, 0.85, 1)),
        ("mirror_piece_boy", "Mirror2Item", 40, "Item_MirrorPiece", None, SILVER),
        ("shard_1", "MirrorNum3Part", 42, "Item_Shard1", {"partID": 1}, SILVER),
        ("shard_2", "MirrorNum3Part", 42, "Item_Shard2", {"partID": 2}, SILVER),
        ("shard_3", "MirrorNum3Part", 42, "Item_Shard3", {"partID": 3}, SILVER),
        ("shard_4", "MirrorNum3PartLock", 42, "Item_Shard4", {"partID": 4, "refusalText": "Help_ShardBracket"}, SILVER),
        ("pliers_utility", "UtilityPliers", 42, "Item_Pliers", None, (0.3, 0.3, 0.32, 1)),
        ("lab_glass_picture_group", "PictureGroupGlass", 43, "Item_PictureGlass", None, (0.5, 0.6, 0.62, 1)),
        ("lab_silver_bottle", "SilverBottle", 43, "Item_SilverBottle", None, SILVER),
        ("lab_mirror_disc_moon", "Mirror5Item", 45, "Item_MoonDisc", None, SILVER),
        ("lab_quartz_ruby", "QuartzRuby", 46, "Item_Quartz", None, (0.95, 0.85, 0.8, 1)),
        ("lab_axe", "AxeItem", 49, "Item_Axe", None, (0.4, 0.35, 0.3, 1)),
        ("maiden_sculpture", "MaidenSculpture", 49, "Item_Maiden", None, (0.85, 0.84, 0.8, 1)),
    ]
    for i, (name, cls, quest, key, fields, color) in enumerate(row):
        x = -12 + (i % 7) * 0.65
        z = -10.3 + (i // 7) * 0.6
        out.append(item(shell, name, cls, (x, 0.86, z), quest, key, fields, color))
    return out
