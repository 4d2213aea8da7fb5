"""The player's weapons as articulated models, and the templates a shot spawns.

A weapon is a tree of parts under a "Model" object, each drawn by a node of
content/models/weapons.glb (tools/art/weapons.py), gloved hands included; its
clips move "Model" (recoil, reload dip, launcher reload) and named parts
("Model/Bolt", "Model/Mag", "Model/Rocket"). Every weapon object sits on WEAPON_LAYER, which
only the weapon camera draws; bullets, cases and flashes sit on SHOT_LAYER,
which the gun's centre ray passes through.
"""

from .common import obj, mesh, model_mesh, vec
from . import effects, hud

WEAPON_LAYER = 9
SHOT_LAYER = 8

STEEL = (0.16, 0.17, 0.18)
DARK = (0.08, 0.08, 0.09)
BRASS = (0.78, 0.6, 0.22)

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


# Where the rifle's moving parts sit (the art's weapons.glb models them about these points).
BOLT_AT = (0.05, 0.03, -0.02)
MAG_AT = (0, -0.07, 0.05)
ROCKET_AT = (0, 0, 0.62)
ART = "weapons"


def drawn(name, node, position=None, children=None):
    """A part drawn by a node of the weapons' model (no shadows: the weapon camera draws it alone)."""
    return obj(name, position, components=[model_mesh(ART, node, shadows=False)], children=children)


def rifle_clips(bolt_travel, lift):
    """`lift`: degrees the bolt's handle turns up before it comes back (0 for a charging handle)."""
    rest = (0, 0, 0)
    home, back = BOLT_AT, (BOLT_AT[0], BOLT_AT[1], BOLT_AT[2] - bolt_travel)
    up = (0, 0, lift)
    return [
        clip("Idle", 2.0, [key("Model", 0, rest, rest), key("Model", 1.0, (0, -0.004, 0), (0.4, 0, 0)),
                           key("Model", 2.0, rest, rest)], loop=True),
        clip("Shoot", 0.3, [key("Model", 0, (0, 0.01, -0.07), (-7, 0, 0)), key("Model", 0.3, rest, rest)]),
        # The handle turns up, the bolt comes back, the case flies (the gun's bolt time), the bolt goes home and down.
        clip("Bolt", 1.0, [key("Model", 0, rest, rest), key("Model", 0.25, (0.02, -0.02, 0), (0, 0, 14)),
                           key("Model", 0.85, (0.02, -0.02, 0), (0, 0, 14)), key("Model", 1.0, rest, rest),
                           key("Model/Bolt", 0, home, rest), key("Model/Bolt", 0.2, home, rest),
                           key("Model/Bolt", 0.3, home, up), key("Model/Bolt", 0.5, back, up),
                           key("Model/Bolt", 0.75, home, up), key("Model/Bolt", 0.85, home, rest),
                           key("Model/Bolt", 1.0, home, rest)]),
        clip("Reload", 1.6, [key("Model", 0, rest, rest), key("Model", 0.3, (0, -0.12, 0), (24, 0, -10)),
                             key("Model", 1.3, (0, -0.12, 0), (24, 0, -10)), key("Model", 1.6, rest, rest),
                             key("Model/Mag", 0, MAG_AT), key("Model/Mag", 0.5, MAG_AT),
                             key("Model/Mag", 0.7, (0, -0.3, 0.05)), key("Model/Mag", 1.0, (0, -0.3, 0.05)),
                             key("Model/Mag", 1.2, MAG_AT), key("Model/Mag", 1.6, MAG_AT)]),
    ]


def rifle_model(number):
    """Rifle `number` (1..5): its body, bolt and magazine, and the hands on its grip and forend."""
    node = "Rifle%d" % number
    return [drawn("Body", node), drawn("Bolt", node + "Bolt", BOLT_AT), drawn("Mag", node + "Mag", MAG_AT),
            drawn("Hands", "RifleHands")]


def launcher_model():
    # The rocket shown loaded; the gun hides it from a launch until the re-arm.
    return [drawn("Body", "Launcher"), drawn("Rocket", "Rocket", ROCKET_AT), drawn("Hands", "LauncherHands")]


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
           "muzzle_for_machinegun": "muzzle_flash", "SoundGunFire": "rocket_fire", "SoundBoltStart": "reload",
           "scope_reticle": hud.reticle_path(0)}
    gun.update(gun_fields)
    return weapon(base, "rocket_launcher", launcher_model(), launcher_clips(), gun, 0.72)


def rifles(base, gun_fields):
    out = []
    for i, (name, _stock, _furniture, semi, barrel, _scope, _magazine, _bipod, rate, kick, cooling) in enumerate(RIFLES):
        gun = {"type": "Gun", "SemiAuto": semi, "FireRate": rate, "KickPower": kick, "CooldownTime": cooling,
               "BoltTime": 0.35, "player_bullet": "player_bullet", "Shell": "spent_case",
               "ShellSpawn": "ShellSpawn", "SoundGunFire": "shot_%d" % (i + 1), "SoundBoltStart": "bolt",
               "SoundReloadStart": "reload", "scope_reticle": hud.reticle_path(i + 1),
               "muzzle_for_machinegun": "muzzle_flash"}
        gun.update(gun_fields)
        out.append(weapon(base, name, rifle_model(i + 1), rifle_clips(0.07, 0 if semi else 60), gun, 0.2 + barrel,
                          shell_spawn=(0.06, 0.03, -0.02)))
    return out


def destroy_after(seconds):
    return {"type": "destroy_after", "seconds": seconds}


def launch_puff(detach="disbale_parent", at=(0, 0, -0.5)):
    """The smoke a rocket leaves at the launcher as it goes: made with the rocket,
    it leaves the rocket before the first frame (`detach`: disbale_parent or its
    twin remove_parent) and swells and goes where it was fired."""
    puff = part("LaunchPuff", at, (0.25, 0.25, 0.25), (0.62, 0.6, 0.56), kind="sphere")
    puff["components"] += [{"type": detach}, destroy_after(0.9), {
        "type": "Animation", "default_clip": "puff", "play_automatically": True,
        "clips": [{"name": "puff", "length": 0.9, "keys": [{"path": "", "time": 0, "scale": vec(0.25, 0.25, 0.25)},
                                                            {"path": "", "time": 0.9, "scale": vec(1.6, 1.6, 1.6)}]}]}]
    return puff


def templates():
    # The round's tracer streak, and what it throws up where it strikes by surface.
    impacts = {"type": "bullet_impact", "surfaces": list(effects.SURFACES),
               "effects": ["impact_" + x for x in effects.SURFACES], "sounds": ["impact_" + x for x in effects.SURFACES],
               "volume": 0.9}
    bullet = obj("player_bullet", components=[mesh("box", (1.0, 0.85, 0.35), shadows=False),
                                              {"type": "player_bullet_mover"}, impacts], scale=(0.04, 0.04, 0.9),
                 children=[effects.tracer(0.07, 300, speed=(120, 420), life=(0.03, 0.05), max_particles=40)])
    rocket = obj("player_rocket", components=[{"type": "player_bullet_mover", "is_rocket": True,
                                               "explosion": "rocket_blast"}],
                 children=[drawn("Body", "Rocket"),
                           part("Flame", (0, 0, -0.4), (0.1, 0.1, 0.3), (1.0, 0.6, 0.15), kind="sphere"),
                           launch_puff()]
                 + effects.rocket_trail())
    blast = obj("rocket_blast", components=[destroy_after(effects.EXPLOSION_SECONDS)], children=effects.explosion(6))
    case = obj("spent_case", scale=(0.02, 0.03, 0.02), components=[
        mesh("cylinder", BRASS, shadows=False), {"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 0.02}])
    flash = obj("muzzle_flash", components=[destroy_after(1.0)], children=effects.player_muzzle())
    return {
        "player_bullet": on_layer(bullet, SHOT_LAYER),
        "player_rocket": on_layer(rocket, SHOT_LAYER),
        "rocket_blast": on_layer(blast, SHOT_LAYER),
        "spent_case": on_layer(case, SHOT_LAYER),
        "muzzle_flash": on_layer(flash, WEAPON_LAYER),
    }
