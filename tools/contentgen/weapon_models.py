"""The player's weapons as articulated models, and the templates a shot spawns.

A weapon is a tree of primitive parts under a "Model" object; its clips move
"Model" (recoil, reload dip, launcher reload) and named parts ("Model/Bolt",
"Model/Mag", "Model/Rocket"). Every weapon object sits on WEAPON_LAYER, which
only the weapon camera draws; bullets, cases and flashes sit on SHOT_LAYER,
which the gun's centre ray passes through.
"""

from .common import obj, mesh, vec

WEAPON_LAYER = 9
SHOT_LAYER = 8

STEEL = (0.16, 0.17, 0.18)
DARK = (0.08, 0.08, 0.09)
BRASS = (0.78, 0.6, 0.22)
GLASS = (0.25, 0.45, 0.55)

# name, stock colour, furniture colour, semi-automatic, barrel length, scope length, magazine, bipod,
# fire rate (s), kick (degrees), cooling after a bolt-action shot (s)
RIFLES = [
    ("rifle_1", (0.45, 0.27, 0.13), STEEL, False, 0.62, 0.34, False, False, 0.2, 10.0, 0.8),
    ("rifle_2", (0.12, 0.12, 0.13), DARK, True, 0.50, 0.28, True, False, 0.25, 4.0, 0.8),
    ("rifle_3", (0.30, 0.36, 0.22), STEEL, False, 0.70, 0.38, False, True, 0.3, 12.0, 1.0),
    ("rifle_4", (0.62, 0.52, 0.36), DARK, True, 0.46, 0.26, True, False, 0.15, 3.0, 0.8),
    ("rifle_5", (0.20, 0.22, 0.20), STEEL, False, 0.86, 0.42, True, True, 0.4, 14.0, 1.2),
]

# Where a weapon rests in front of the weapon camera, and the size it is drawn at there.
HOLD_POSITION = (0.2, -0.19, 0.42)
HOLD_SCALE = 0.5


def on_layer(o, layer):
    o["layer"] = layer
    for c in o.get("children", []):
        on_layer(c, layer)
    return o


def part(name, position, scale, colour, kind="box", rotation=None, children=None):
    return obj(name, position, rotation=rotation, scale=scale, components=[mesh(kind, colour, shadows=False)],
               children=children)


def key(path, time, position=None, rotation=None):
    k = {"path": path, "time": time}
    if position is not None:
        k["position"] = vec(*position)
    if rotation is not None:
        k["rotation"] = vec(*rotation)
    return k


def clip(name, length, keys, loop=False):
    return {"name": name, "length": length, "loop": loop, "keys": keys}


def rifle_clips(bolt_travel):
    rest = (0, 0, 0)
    return [
        clip("Idle", 2.0, [key("Model", 0, rest, rest), key("Model", 1.0, (0, -0.004, 0), (0.4, 0, 0)),
                           key("Model", 2.0, rest, rest)], loop=True),
        clip("Shoot", 0.3, [key("Model", 0, (0, 0.01, -0.07), (-7, 0, 0)), key("Model", 0.3, rest, rest)]),
        # The bolt comes back, the case flies (the gun's bolt time), the bolt goes home.
        clip("Bolt", 1.0, [key("Model", 0, rest, rest), key("Model", 0.25, (0.02, -0.02, 0), (0, 0, 14)),
                           key("Model", 0.85, (0.02, -0.02, 0), (0, 0, 14)), key("Model", 1.0, rest, rest),
                           key("Model/Bolt", 0, (0.05, 0.03, -0.02)), key("Model/Bolt", 0.3, (0.05, 0.03, -0.02)),
                           key("Model/Bolt", 0.5, (0.05, 0.03, -0.02 - bolt_travel)),
                           key("Model/Bolt", 0.75, (0.05, 0.03, -0.02)), key("Model/Bolt", 1.0, (0.05, 0.03, -0.02))]),
        clip("Reload", 1.6, [key("Model", 0, rest, rest), key("Model", 0.3, (0, -0.12, 0), (24, 0, -10)),
                             key("Model", 1.3, (0, -0.12, 0), (24, 0, -10)), key("Model", 1.6, rest, rest),
                             key("Model/Mag", 0, (0, -0.07, 0.05)), key("Model/Mag", 0.5, (0, -0.07, 0.05)),
                             key("Model/Mag", 0.7, (0, -0.3, 0.05)), key("Model/Mag", 1.0, (0, -0.3, 0.05)),
                             key("Model/Mag", 1.2, (0, -0.07, 0.05)), key("Model/Mag", 1.6, (0, -0.07, 0.05))]),
    ]


def rifle_model(stock, furniture, barrel, scope, magazine, bipod):
    half = barrel / 2
    parts = [
        part("Stock", (0, -0.025, -0.3), (0.05, 0.09, 0.26), stock),
        part("Grip", (0, -0.07, -0.12), (0.035, 0.09, 0.05), stock, rotation=(-20, 0, 0)),
        part("Receiver", (0, 0, 0), (0.055, 0.06, 0.32), furniture),
        part("Forend", (0, -0.02, 0.26), (0.05, 0.045, 0.26), stock),
        part("Barrel", (0, 0.005, 0.16 + half), (0.022, half, 0.022), STEEL, kind="cylinder", rotation=(90, 0, 0)),
        part("Brake", (0, 0.005, 0.17 + barrel), (0.035, 0.03, 0.035), DARK, kind="cylinder", rotation=(90, 0, 0)),
        part("Scope", (0, 0.075, 0.02), (0.045, scope / 2, 0.045), DARK, kind="cylinder", rotation=(90, 0, 0),
             children=[part("Lens", (0, 1.0, 0), (0.9, 0.05, 0.9), GLASS, kind="cylinder")]),
        part("ScopeMountA", (0, 0.045, -0.06), (0.02, 0.03, 0.03), DARK),
        part("ScopeMountB", (0, 0.045, 0.1), (0.02, 0.03, 0.03), DARK),
        part("Bolt", (0.05, 0.03, -0.02), (0.015, 0.015, 0.06), STEEL, kind="box",
             children=[part("Knob", (1.6, 0, 0), (1.6, 1.6, 0.3), STEEL, kind="sphere")]),
        part("Trigger", (0, -0.05, -0.06), (0.01, 0.035, 0.01), DARK),
        part("Mag", (0, -0.07, 0.05), (0.04, 0.1 if magazine else 0.05, 0.07), DARK),
    ]
    if bipod:
        parts.append(part("BipodL", (-0.03, -0.1, 0.42), (0.01, 0.09, 0.01), DARK, rotation=(0, 0, 18)))
        parts.append(part("BipodR", (0.03, -0.1, 0.42), (0.01, 0.09, 0.01), DARK, rotation=(0, 0, -18)))
    return parts


def launcher_model():
    tube = (0.28, 0.31, 0.22)
    return [
        part("Tube", (0, 0, 0.1), (0.12, 0.5, 0.12), tube, kind="cylinder", rotation=(90, 0, 0)),
        part("Rear", (0, 0, -0.42), (0.15, 0.06, 0.15), DARK, kind="cylinder", rotation=(90, 0, 0)),
        part("Front", (0, 0, 0.6), (0.14, 0.04, 0.14), DARK, kind="cylinder", rotation=(90, 0, 0)),
        part("Grip", (0, -0.11, -0.05), (0.035, 0.1, 0.05), DARK, rotation=(-15, 0, 0)),
        part("FrontGrip", (0, -0.1, 0.2), (0.03, 0.08, 0.04), DARK),
        part("Sight", (-0.08, 0.06, 0.05), (0.05, 0.06, 0.12), DARK),
        # The rocket shown loaded; the gun hides it from a launch until the re-arm.
        obj("Rocket", (0, 0, 0.62), children=[
            part("Warhead", (0, 0, 0.06), (0.1, 0.1, 0.16), (0.35, 0.38, 0.3), kind="sphere"),
            part("Tip", (0, 0, 0.14), (0.04, 0.04, 0.06), BRASS, kind="sphere")]),
    ]


def launcher_clips():
    rest = (0, 0, 0)
    return [
        clip("Idle", 2.0, [key("Model", 0, rest, rest), key("Model", 1.0, (0, -0.005, 0), (0.4, 0, 0)),
                           key("Model", 2.0, rest, rest)], loop=True),
        clip("Shoot", 0.4, [key("Model", 0, (0, 0.03, -0.12), (-10, 0, 0)), key("Model", 0.4, rest, rest)]),
        clip("Bolt", 1.5, [key("Model", 0, rest, rest), key("Model", 0.4, (0, -0.2, 0), (30, 0, 0)),
                           key("Model", 1.1, (0, -0.2, 0), (30, 0, 0)), key("Model", 1.5, rest, rest)]),
        clip("Reload", 1.5, [key("Model", 0, rest, rest), key("Model", 0.4, (0, -0.2, 0), (30, 0, 0)),
                             key("Model", 1.5, rest, rest)]),
    ]


# Gun fields that name the weapon's own parts, written relative to the weapon.
OWN_PARTS = ("rocket_launcher", "ShellSpawn", "MissileOuter")


def weapon(base, name, model_parts, clips, gun, muzzle_z, shell_spawn=None):
    gun = dict(gun, MissileOuter="Muzzle")
    for field in OWN_PARTS:
        if field in gun:
            gun[field] = "%s/%s/%s" % (base, name, gun[field])
    children = [obj("Model", children=model_parts), obj("Muzzle", (0, 0.005, muzzle_z))]
    if shell_spawn:
        children.append(obj("ShellSpawn", shell_spawn, rotation=(0, 90, 0)))
    return on_layer(obj(name, HOLD_POSITION, scale=(HOLD_SCALE,) * 3, components=[
        gun,
        {"type": "Animation", "clips": clips, "default_clip": "Idle", "play_automatically": True},
        {"type": "AudioSource", "bus": "sound"},
    ], children=children), WEAPON_LAYER)


def launcher(base, gun_fields):
    gun = {"type": "Gun", "is_rocket_launcher": True, "FireRate": 1.0, "KickPower": 6.0, "CooldownTime": 0.5,
           "BoltTime": 0.35, "player_bullet": "player_rocket", "rocket_launcher": "Model/Rocket",
           "SoundGunFire": "rocket_fire", "SoundBoltStart": "reload"}
    gun.update(gun_fields)
    return weapon(base, "rocket_launcher", launcher_model(), launcher_clips(), gun, 0.72)


def rifles(base, gun_fields):
    out = []
    for i, (name, stock, furniture, semi, barrel, scope, magazine, bipod, rate, kick, cooling) in enumerate(RIFLES):
        gun = {"type": "Gun", "SemiAuto": semi, "FireRate": rate, "KickPower": kick, "CooldownTime": cooling,
               "BoltTime": 0.35, "player_bullet": "player_bullet", "Shell": "spent_case",
               "ShellSpawn": "ShellSpawn", "SoundGunFire": "shot_%d" % (i + 1), "SoundBoltStart": "bolt",
               "SoundReloadStart": "reload"}
        if semi:
            gun["muzzle_for_machinegun"] = "muzzle_flash"
        gun.update(gun_fields)
        out.append(weapon(base, name, rifle_model(stock, furniture, barrel, scope, magazine, bipod),
                          rifle_clips(0.07), gun, 0.2 + barrel, shell_spawn=(0.06, 0.03, -0.02)))
    return out


def destroy_after(seconds):
    return {"type": "destroy_after", "seconds": seconds}


def templates():
    bullet = obj("player_bullet", components=[mesh("box", (1.0, 0.85, 0.35), shadows=False),
                                              {"type": "player_bullet_mover"}], scale=(0.04, 0.04, 0.9))
    rocket = obj("player_rocket", components=[{"type": "player_bullet_mover", "is_rocket": True,
                                               "explosion": "rocket_blast"}],
                 children=[part("Body", (0, 0, 0), (0.12, 0.3, 0.12), (0.3, 0.34, 0.26), kind="capsule",
                                rotation=(90, 0, 0)),
                           part("Flame", (0, 0, -0.4), (0.1, 0.1, 0.3), (1.0, 0.6, 0.15), kind="sphere")])
    blast = obj("rocket_blast", components=[
        mesh("sphere", (1.0, 0.55, 0.12), shadows=False), destroy_after(0.6),
        {"type": "Animation", "default_clip": "blast", "play_automatically": True,
         "clips": [{"name": "blast", "length": 0.6, "keys": [{"path": "", "time": 0, "scale": vec(0.5, 0.5, 0.5)},
                                                            {"path": "", "time": 0.6, "scale": vec(7, 7, 7)}]}]}])
    case = obj("spent_case", scale=(0.02, 0.03, 0.02), components=[
        mesh("cylinder", BRASS, shadows=False), {"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 0.02}])
    flash = obj("muzzle_flash", scale=(0.09, 0.09, 0.16), components=[
        mesh("sphere", (1.0, 0.8, 0.3), shadows=False), destroy_after(0.05)])
    return {
        "player_bullet": on_layer(bullet, SHOT_LAYER),
        "player_rocket": on_layer(rocket, SHOT_LAYER),
        "rocket_blast": on_layer(blast, SHOT_LAYER),
        "spent_case": on_layer(case, SHOT_LAYER),
        "muzzle_flash": on_layer(flash, WEAPON_LAYER),
    }
