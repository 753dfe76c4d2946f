"""Scene objects for the game options, the guns and the loose bullets.

Imported by the scene scripts; each function returns one object description.
"""

DARK_METAL = [0.11, 0.11, 0.12, 1]
GRIP_WOOD = [0.28, 0.16, 0.09, 1]
FLARE_ORANGE = [0.85, 0.3, 0.08, 1]
BRASS = [0.78, 0.6, 0.25, 1]


def _part(name, pos, size, color, mesh="Cube", rot=None, emission=None):
    mat = {"colors": {"_MainColor": color}}
    if emission:
        mat["colors"]["_EmissionColor"] = emission
    t = {"position": list(pos), "scale": list(size)}
    if rot:
        t["rotation"] = list(rot)
    return {"name": name, "transform": t, "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh, "material": mat}}]}


def game_options(special_gun=None):
    fields = {"specialGun": special_gun + "#Gun"} if special_gun else {}
    return {"name": "GameOptionsManager", "components": [{"type": "GameOptionsManager", "fields": fields}]}


def gun(name, pos, bullet_type, start_bullets=0, rot=(0, 0, 0), active=True):
    """A pistol (bullet type 1) or the flare pistol (type 2), lying with its muzzle along +z."""
    special = bullet_type == 2
    body = FLARE_ORANGE if special else DARK_METAL
    barrel = [
        _part("Barrel", (0, 0.028, 0.07), (0.034, 0.035, 0.034) if special else (0.02, 0.035, 0.02), body, mesh="Cylinder", rot=(90, 0, 0)),
        _part("Slide", (0, 0.028, 0.0), (0.04, 0.045, 0.17), body),
        _part("Grip", (0, -0.04, -0.06), (0.034, 0.1, 0.045), GRIP_WOOD if not special else DARK_METAL, rot=(-14, 0, 0)),
        _part("TriggerGuard", (0, -0.012, -0.01), (0.008, 0.025, 0.045), DARK_METAL),
        _part("Sight", (0, 0.055, 0.07), (0.006, 0.01, 0.01), DARK_METAL),
        {"name": "Muzzle", "transform": {"position": [0, 0.028, 0.15]}, "components": [
            {"type": "ParticleSystem", "fields": {
                "playOnAwake": False, "loop": False, "duration": 0.05, "emissionRate": 0, "maxParticles": 40,
                "startLifetime": 0.09, "startSpeed": 2.8, "startSize": 0.05, "endSize": 0.14, "shapeRadius": 0.01,
                "spreadAngle": 18, "startColor": [1, 0.86, 0.45, 1], "endColor": [1, 0.35, 0.05, 0], "additive": True}},
            {"type": "Light", "fields": {"type": "Point", "color": [1, 0.72, 0.38, 1], "intensity": 4 if special else 3,
                                         "range": 7}}]},
    ]
    model = {"name": "Model", "components": [{"type": "Animator", "fields": {"controller": "Gun"}}], "children": barrel}
    impact = {"name": "Impact", "components": [{"type": "ParticleSystem", "fields": {
        "playOnAwake": False, "loop": False, "duration": 0.05, "emissionRate": 0, "maxParticles": 40,
        "startLifetime": 0.45, "startSpeed": 1.3, "startSize": 0.035, "endSize": 0.12, "shapeRadius": 0.02,
        "spreadAngle": 55, "gravity": [0, -3, 0], "startColor": [0.75, 0.7, 0.6, 0.9], "endColor": [0.45, 0.43, 0.4, 0]}}]}
    shot = "gun_shot_special" if special else "gun_shot"
    o = {"name": name, "tag": "Weapon", "layer": "Item", "active": active,
         "transform": {"position": list(pos), "rotation": list(rot)},
         "components": [
             {"type": "BoxCollider", "fields": {"size": [0.08, 0.16, 0.24], "center": [0, -0.01, 0]}},
             {"type": "ItemName", "fields": {"itemNameKey": "FlarePistol" if special else "Gun"}},
             {"type": "AudioSource", "fields": {"spatialBlend": 0, "volume": 0.9}},
             {"type": "AssignAudio", "fields": {"is2DSound": True, "audioSource": name + "#AudioSource"}},
             {"type": "Gun", "fields": {
                 "bulletType": bullet_type, "bulletDefautCount": start_bullets,
                 "fireAudio": shot, "reloadBulletAudio": "gun_reload", "noMoreBulletAudio": "gun_empty",
                 "fireParticle": name + "/Model/Muzzle#ParticleSystem", "muzzleLight": name + "/Model/Muzzle#Light",
                 "impactParticle": name + "/Impact#ParticleSystem", "anim": name + "/Model#Animator",
                 "assignAudio": name + "#AssignAudio", "audioSource": name + "#AudioSource",
                 # Held left of the attack buttons, turned in so the muzzle points at the middle of the view.
                 "configPositionModel": [-0.1, 0.06, 0.05], "configRotationModel": [-2, -9, 0], "configScaleModel": [0.8, 0.8, 0.8], "audioClipUse": "item_take", "audioClipDrop": "item_drop"}}],
         "children": [model, impact]}
    return o


def bullet(name, pos, bullet_type):
    """A loose round, tagged as an item so the use button reads "Grab"."""
    special = bullet_type == 2
    casing = FLARE_ORANGE if special else BRASS
    size = (0.03, 0.0175, 0.03) if special else (0.014, 0.011, 0.014)
    return {"name": name, "tag": "Item", "layer": "Item", "transform": {"position": list(pos)},
            "components": [
                {"type": "BoxCollider", "fields": {"size": [0.12, 0.1, 0.12]}},
                {"type": "ItemName", "fields": {"itemNameKey": "SpecialBullet" if special else "NormalBullet"}},
                {"type": "Bullet", "fields": {"bulletType": bullet_type}}],
            "children": [
                _part("Casing", (0, 0, 0), size, casing, mesh="Cylinder", emission=[0.08, 0.06, 0.02, 1]),
                _part("Tip", (0, size[1] + 0.002, 0), (size[0] * 0.9, size[0] * 0.9, size[0] * 0.9),
                      [0.5, 0.3, 0.15, 1] if not special else [0.9, 0.85, 0.7, 1], mesh="Sphere")]}


def shooting_target(name, pos, yaw=0):
    """A practice target on a post at eye height, its face toward -z; its origin is its foot, so it tips over backwards."""
    def disc(n, z, d, color):
        return _part(n, (0, 1.9, z), (d, 0.01, d), color, mesh="Cylinder", rot=(90, 0, 0))
    return {"name": name, "transform": {"position": list(pos), "rotation": [0, yaw, 0]},
            "components": [{"type": "BoxCollider", "fields": {"size": [0.8, 2.3, 0.1], "center": [0, 1.15, 0]}},
                           {"type": "ShootingTarget"}],
            "children": [
                _part("Post", (0, 0.8, 0.03), (0.07, 1.6, 0.07), [0.3, 0.22, 0.15, 1]),
                disc("Board", 0, 0.8, [0.85, 0.82, 0.75, 1]),
                disc("Ring", -0.012, 0.52, [0.7, 0.12, 0.1, 1]),
                disc("Inner", -0.024, 0.3, [0.85, 0.82, 0.75, 1]),
                disc("Bull", -0.036, 0.1, [0.7, 0.12, 0.1, 1])]}


def apple(name, pos):
    """An apple: a weapon kind, but in play a plain item (the attack button only fires guns)."""
    return {"name": name, "tag": "Item", "layer": "Item", "transform": {"position": list(pos)},
            "components": [
                {"type": "SphereCollider", "fields": {"radius": 0.05}},
                {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 0.2}},
                {"type": "ItemName", "fields": {"itemNameKey": "Apple"}},
                {"type": "AppleWeapon", "fields": {"audioClipUse": "item_take", "audioClipDrop": "item_drop"}}],
            "children": [_part("Model", (0, 0, 0), (0.09, 0.09, 0.09), [0.6, 0.08, 0.06, 1], mesh="Sphere"),
                         _part("Stalk", (0, 0.05, 0), (0.006, 0.012, 0.006), [0.3, 0.2, 0.1, 1], mesh="Cylinder")]}
