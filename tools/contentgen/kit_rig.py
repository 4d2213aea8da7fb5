"""The kit in the player's rig.

In the levels with drones the rocket-launcher slot of the rig holds the kit: its
seeker launcher, whose missiles home on whatever carries the tag "Enemy" and draw on
the level's rocket allowance (shown by the HUD), and its rifle form on G. The slot's
kit_slot switches the gun's own launcher off there and hands it the holder's presses,
so exactly one weapon family answers FIRE: the kit while the HUD's switch has the
launcher in hand, the gun's rifle otherwise. Everywhere else the slot keeps the gun's
launcher (the tutorial's lessons and the helicopter levels follow its single rocket).
"""

from .common import obj, mesh, model_mesh, colour, vec
from . import levels, lock_marker
from .weapon_models import ART, WEAPON_LAYER, on_layer, drawn

MISSILE = "kit_seeker"


def kit_levels():
    drones = levels.table("drones")
    return [n for n in range(1, len(drones)) if drones[n] > 0]


def seeker():
    return obj(MISSILE, tag="Missile", components=[
        {"type": "SphereCollider", "radius": 0.3},
        {"type": "Rigidbody", "use_gravity": False, "mass": 2},
        # Speed is per physics step: 3000 x 0.02 s gives 60 units a second, rising to 100.
        {"type": "MoverMissile", "Speed": 3000, "SpeedMax": 5000, "SpeedMult": 1500, "Noise": vec(0.4, 0.4, 0.4),
         "Damping": 4, "Seeker": True, "DistanceLock": 120, "LifeTime": 4, "TargetTag": ["Enemy"]},
        {"type": "Damage", "Explosive": True, "ExplosionRadius": 8, "ExplosionForce": 600, "Damage": 60,
         "Effect": "rocket_explosion", "TargetTag": ["Enemy"]},
    ], children=[
        obj("Body", components=[model_mesh(ART, "Missile")]),
        obj("Flame", (0, 0, -0.7), scale=(0.25, 0.25, 0.6),
            components=[dict(mesh("sphere", (1.0, 0.55, 0.1), shadows=False), color=colour((1.0, 0.55, 0.1), 0.85))]),
    ])


def kit(path):
    """The kit rig under the slot at `path`: the twin-tube seeker launcher (weapon 1,
    in hand first) and the rifle form (weapon 0)."""
    me = path + "/Kit"
    launcher = obj("KitLauncher", components=[
        {"type": "WeaponLauncher", "is_rocket_launcher": True, "Missile": MISSILE, "FireRate": 0.25, "Spread": 0.5,
         "Ammo": 4, "AmmoMax": 4, "ReloadTime": 1.5, "Seeker": True, "TimeToLock": 1, "TargetTag": ["Enemy"],
         "TargetLockOnTexture": lock_marker.LOCK_ON, "TargetLockedTexture": lock_marker.LOCKED,
         "MissileOuter": [me + "/KitLauncher/Muzzle_0", me + "/KitLauncher/Muzzle_1"],
         "Muzzle": "muzzle_flash", "MuzzleLifeTime": 0.06,
         "TorqueObject": me + "/KitLauncher/Tubes", "TorqueSpeedAxis": vec(-40, 0, 0)},
    ], children=[
        # The hands ride on the tubes, which the launch's torque turns; its grips sit 4 cm under the launcher's.
        drawn("Tubes", "KitTubes", children=[drawn("Hands", "LauncherHands", (0, -0.04, 0))]),
        obj("Muzzle_0", (-0.09, 0, 0.65)),
        obj("Muzzle_1", (0.09, 0, 0.65)),
    ])
    rifle = obj("KitRifle", components=[
        {"type": "WeaponLauncher", "Missile": MISSILE, "player_bullet": "player_bullet", "FireRate": 0.08, "Spread": 0,
         "Ammo": 20, "AmmoMax": 20, "ReloadTime": 1.2, "Shell": "spent_case", "ShellOuter": [me + "/KitRifle/Ejector"],
         "ShellOutForce": 60, "MissileOuter": [me + "/KitRifle/Muzzle"]},
    ], children=[
        drawn("Body", "KitCarbine"), drawn("Hands", "RifleHands"),
        obj("Muzzle", (0, 0.02, 0.55)),
        obj("Ejector", (0.05, 0.04, 0.1)),
    ])
    models = [me + "/KitRifle", me + "/KitLauncher"]
    return on_layer(obj("Kit", active=False, components=[
        {"type": "WeaponController", "weapon_models": models, "WeaponLists": models}], children=[rifle, launcher]),
        WEAPON_LAYER)


def attach(slot, base):
    """Gives the rig's launcher slot (the weapon object `slot`, under `base`) the kit."""
    path = base + "/" + slot["name"]
    slot["components"].append({"type": "kit_slot", "kit": path + "/Kit", "gun_model": path + "/Model",
                               "kit_levels": kit_levels()})
    slot["children"].append(kit(path))
    return slot


def templates():
    return {MISSILE: seeker()}
