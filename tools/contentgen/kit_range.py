"""The firing range: scene "range", where the kit launcher family is played.

The player stands on a firing line with the kit rig: a rocket launcher with
homing missiles (weapon 1, drawing on the range's rocket allowance) and a rifle
that fires the player bullet (weapon 0). Touching FIRE or holding F fires, G
switches. Drums that burst, and a row of blast walls, stand down range.
"""

from .common import obj, mesh, model_mesh, solid, rect, text, label, image, colour, vec
from .weapon_models import ART, HOLD_POSITION, HOLD_SCALE, drawn

BUTTON = (0.78, 0.55, 0.12)
TARGET = "range_target"  # what the missiles seek and the launcher locks on


def missile():
    return obj("kit_missile", tag="Missile", components=[
        {"type": "SphereCollider", "radius": 0.3},
        {"type": "Rigidbody", "use_gravity": False, "mass": 2},
        # Speed is per physics step: 4000 x 0.02 s gives 80 units a second.
        {"type": "MoverMissile", "Speed": 3000, "SpeedMax": 5000, "SpeedMult": 1500, "Noise": vec(0.4, 0.4, 0.4),
         "Damping": 4, "Seeker": True, "DistanceLock": 120, "LifeTime": 4, "TargetTag": [TARGET]},
        {"type": "Damage", "Explosive": True, "ExplosionRadius": 8, "ExplosionForce": 900, "Damage": 60,
         "Effect": "rocket_explosion", "TargetTag": [TARGET]},
    ], children=[
        obj("Body", components=[model_mesh(ART, "Missile")]),
        obj("Flame", (0, 0, -0.7), scale=(0.25, 0.25, 0.6),
            components=[dict(mesh("sphere", (1.0, 0.55, 0.1), shadows=False), color=colour((1.0, 0.55, 0.1), 0.85))]),
    ])


def rig():
    launcher = obj("Launcher", HOLD_POSITION, scale=(HOLD_SCALE,) * 3, components=[
        {"type": "WeaponLauncher", "is_rocket_launcher": True, "Missile": "kit_missile", "FireRate": 0.25,
         "Spread": 0.5, "Ammo": 4, "AmmoMax": 4, "ReloadTime": 1.5, "Seeker": True, "TimeToLock": 1, "TargetTag": [TARGET],
         "MissileOuter": ["Player/MainCamera/Kit/Launcher/Muzzle_0", "Player/MainCamera/Kit/Launcher/Muzzle_1"],
         "Muzzle": "muzzle_flash", "MuzzleLifeTime": 0.06,
         "TorqueObject": "Player/MainCamera/Kit/Launcher/Tube", "TorqueSpeedAxis": vec(-40, 0, 0)},
    ], children=[
        # The kit's own model and hands, held as the gameplay rig holds its weapons.
        drawn("Tube", "KitTubes", children=[drawn("Hands", "LauncherHands", (0, -0.04, 0))]),
        obj("Muzzle_0", (-0.09, 0, 0.55)),
        obj("Muzzle_1", (0.09, 0, 0.55)),
    ])
    rifle = obj("Rifle", HOLD_POSITION, scale=(HOLD_SCALE,) * 3, components=[
        {"type": "WeaponLauncher", "Missile": "kit_missile", "player_bullet": "player_bullet", "FireRate": 0.08,
         "Spread": 0, "Ammo": 20, "AmmoMax": 20, "ReloadTime": 1.2, "Shell": "spent_case",
         "ShellOuter": ["Player/MainCamera/Kit/Rifle/Ejector"], "ShellOutForce": 60,
         "MissileOuter": ["Player/MainCamera/Kit/Rifle/Muzzle"]},
    ], children=[
        drawn("Body", "KitCarbine"), drawn("Hands", "RifleHands"),
        obj("Muzzle", (0, 0.02, 0.45)),
        obj("Ejector", (0.05, 0.04, 0)),
    ])
    return obj("Kit", components=[{"type": "WeaponController",
                                   "weapon_models": ["Player/MainCamera/Kit/Rifle", "Player/MainCamera/Kit/Launcher"],
                                   "WeaponLists": ["Player/MainCamera/Kit/Rifle", "Player/MainCamera/Kit/Launcher"]}],
               children=[rifle, launcher])


def targets():
    drums = []
    for i, (x, z) in enumerate([(-12, 35), (-4, 45), (5, 40), (13, 55), (0, 70), (-18, 65)]):
        drums.append(obj("Drum_%d" % i, (x, 1, z), tag=TARGET, components=[
            mesh("cylinder", (0.70, 0.12, 0.08)), {"type": "BoxCollider", "size": vec(1, 2, 1)},
            {"type": "DamageManager", "HP": 50, "Effect": "rocket_explosion"}], scale=(1.2, 1, 1.2)))
    walls = [obj("Wall_%d" % i, (x, 1.5, 85), scale=(6, 3, 1), tag="blocker", components=solid("box", (0.5, 0.47, 0.4)))
             for i, x in enumerate((-16, -5, 6, 17))]
    return drums + walls


def canvas():
    hud = [
        obj("Crosshair", components=[rect((0.5, 0.5), (0.5, 0.5), (40, 40))], children=[
            obj("Across", components=[rect((0, 0.5), (1, 0.5), (0, 3)), image((1, 1, 1), 0.85)]),
            obj("Down", components=[rect((0.5, 0), (0.5, 1), (3, 0)), image((1, 1, 1), 0.85)])]),
        obj("fire_btn", components=[rect((1, 0), (1, 0), (180, 180), (-150, 150)), image(BUTTON, 0.85)],
            children=[label("FIRE", 40)]),
        obj("change_weapon", components=[rect((1, 0), (1, 0), (110, 110), (-150, 340)), image(BUTTON, 0.85)],
            children=[label("G", 30)]),
    ]
    start = obj("StartPanel", components=[rect((0, 0), (1, 1)), image((0, 0, 0), 0.6)], children=[
        obj("Title", components=[rect((0.5, 0.7), (0.5, 0.7), (900, 90)), text("RANGE", 56, (0.95, 0.8, 0.35))]),
        obj("StartButton", components=[
            rect((0.5, 0.35), (0.5, 0.35), (360, 110)), image(BUTTON),
            {"type": "Button", "on_click": [{"target": "Setup", "component": "game_starter", "method": "start_the_game"}]}],
            children=[label("START", 48)]),
    ])
    return [obj("RangeCanvas", components=[{"type": "Canvas", "sort_order": 0}], children=hud),
            obj("StartCanvas", components=[{"type": "Canvas", "sort_order": 10}], children=[start])]


def scene():
    player = obj("Player", (0, 1.6, 0), tag="Player", components=[{"type": "MouseLook"}], children=[
        obj("MainCamera", tag="MainCamera", components=[
            {"type": "Camera", "field_of_view": 60, "near_clip": 0.1, "far_clip": 600}, {"type": "AudioListener"}],
            children=[rig()])])
    objects = [
        obj("Setup", components=[{"type": "game_starter", "play_it_is": True, "start_panel": "StartCanvas/StartPanel"}]),
        # The range's rocket allowance comes from the spawner's tables, as in a level; it sends no waves.
        obj("Spawner", tag="enemy_spawner", components=[{"type": "enemy_spawner", "number_of_waves": [0, 0],
            "max_number_of_waves": [0, 3], "number_of_helis": [0, 6], "number_of_humvees": [0, 6],
            "number_of_drone": [0, 0]}]),
        obj("HUD", tag="ingamegui", components=[{"type": "InGameGUI"}]),
        obj("Ground", (0, 0, 50), tag="blocker", components=[
            mesh("plane", (0.45, 0.52, 0.33)), {"type": "BoxCollider", "center": vec(0, -0.5, 0), "size": vec(10, 1, 10)}],
            scale=(20, 1, 20)),
        player,
        obj("Sun", (0, 60, 0), rotation=(50, -30, 0),
            components=[{"type": "Light", "color": colour((1, 0.96, 0.86)), "intensity": 1.1}]),
        obj("Render", components=[{"type": "RenderSettings", "fog": True, "fog_mode": "exponential", "fog_density": 0.004,
                                   "fog_color": colour((0.7, 0.76, 0.82)), "ambient_color": colour((0.62, 0.64, 0.66)),
                                   "sky": "day"}]),
    ] + targets() + canvas()
    return {"objects": objects}


def templates():
    return {"kit_missile": missile()}
