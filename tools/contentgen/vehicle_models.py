"""Vehicles, aircraft, barrels, bird and the effects they leave: explosions with
debris and smoke, wrecks, the air-strike jet and its bombs.

Articulated parts move by clips of the model's Animation: rotors turn, wheels
roll, flames flicker, smoke rises. Rotation keys are Euler degrees, a quarter
turn apart so each step interpolates the short way round.
"""

from .enemy_models import ROUND_SOUND
from . import effects, weapon_models
from .common import obj, mesh, model_mesh, undress, vec

BLACK = (0.08, 0.08, 0.08)
CHAR = (0.12, 0.11, 0.10)
FIRE = (1.0, 0.48, 0.08)
FLAME = (1.0, 0.78, 0.25)
SMOKE = (0.12, 0.12, 0.12)
# What a round striking the vehicle throws up, and the sound it makes.
METAL = {"type": "impact_surface", "surface": "metal"}
BOMB = (0.2, 0.22, 0.18)


# Meshes are scaled in their own axes before they are turned: a cylinder or capsule
# (long along Y) laid along Z by a quarter turn about X keeps its length in Y.


def clear(c, a):
    """A see-through, unshadowed mesh colour (fire, smoke)."""
    m = mesh("sphere", c, shadows=False)
    m["color"][3] = a
    return m


def spin_keys(path, axis, length, base=(0, 0, 0)):
    """Keys turning `path` one whole turn about its local `axis` ("x" or "y") over `length` seconds."""
    keys = []
    for k in range(5):
        a = 90 * k
        r = list(base)
        r["xyz".index(axis)] += a
        keys.append({"path": path, "time": round(length * k / 4, 4), "rotation": vec(*r)})
    return keys


def clip(name, length, keys, loop=True):
    return {"name": name, "length": length, "loop": loop, "keys": keys}


def fire_and_smoke(at, size):
    """A fire that burns on with a rising smoke column."""
    return effects.fire(at, size)


def blast(name, radius, force, debris, sound, pieces=6):
    """An explosion: flash, fireball, shock ring, smoke column, debris, dust and a scorch
    mark (the camera shaken near it), a push on loose bodies around it and debris thrown out."""
    r = radius
    scatter = {"type": "ExplosionObject", "Prefab": debris, "Num": pieces, "Scale": 1, "Force": vec(220, 420, 220),
               "LifeTimeObject": 2.5, "Sounds": []}
    if force:
        comps = [{"type": "Explosion", "Force": force, "Radius": int(r), "Sounds": [sound]}, scatter]
    else:  # no push: the debris carries the sound
        comps = [dict(scatter, Sounds=[sound])]
    comps.append({"type": "effect_lifetime", "seconds": effects.EXPLOSION_SECONDS})
    return obj(name, components=comps, children=effects.explosion(r))


def engine_sound(clip_name, near, volume):
    """The vehicle's running loop, placed on it: full up to `near` metres, then falling with distance."""
    return {"type": "AudioSource", "clip": clip_name, "loop": True, "play_on_awake": True, "spatial_blend": 1.0,
            "min_distance": near, "max_distance": 600, "volume": volume, "bus": "sound"}


def mounted_weapon(fire_rate, rockets=False):
    """The vehicle's gun: fires once the vehicle switches it on, from its FirePos."""
    w = {"type": "enemy_weapon_controller", "fire_rate": fire_rate, "bullet_prefab": "vehicle_bullet",
         "bullet_pos": ["Weapon/FirePos"]}
    if rockets:
        w.update({"has_rocket": True, "rocket_prefab": "vehicle_rocket"})
    return w


def projectiles():
    """The vehicles' rounds: a tracer, and a rocket whose impact component shows its blast."""
    tracer = obj("vehicle_bullet", components=[
        {"type": "BoxCollider", "is_trigger": True, "size": vec(0.1, 0.1, 3), "center": vec(0, 0, -1.5)},
        {"type": "Rigidbody", "is_kinematic": True, "use_gravity": False},
        {"type": "enemy_bullet_mover"},
        # A mounted gun's burst: louder and longer than a rifle's shot.
        dict(ROUND_SOUND, fire_sound="enemy_shot_2", fire_volume=1.0),
    ], children=[obj("Tracer", (0, 0, -1.2), scale=(0.06, 0.06, 2.4), components=[mesh("box", FLAME, shadows=False)]),
                 effects.tracer(0.3, 120, speed=(20, 90))] + effects.enemy_muzzle(2.0))
    rocket = obj("vehicle_rocket", components=[
        {"type": "SphereCollider", "is_trigger": True, "radius": 0.25},
        {"type": "Rigidbody", "is_kinematic": True, "use_gravity": False},
        {"type": "enemy_bullet_mover", "is_rocket": True, "damage": 9},
        {"type": "Damage", "Effect": "rocket_explosion", "Damage": 20},
    ], children=[
        obj("Body", scale=(0.16, 0.5, 0.16), rotation=(90, 0, 0), components=[mesh("cylinder", (0.3, 0.32, 0.28))]),
        obj("Flame", (0, 0, -0.7), scale=(0.22, 0.22, 0.5), components=[clear(FIRE, 0.85)]),
        weapon_models.launch_puff("remove_parent", (0, 0, -0.8))]
        + effects.rocket_trail() + effects.enemy_muzzle(2.4))
    return {"vehicle_bullet": tracer, "vehicle_rocket": rocket}


def helicopter():
    green = (0.24, 0.30, 0.22)
    airframe = obj("Airframe", children=[
        obj("Body", scale=(3, 2.4, 6), components=[mesh("box", green)]),
        obj("Cockpit", (0, 0.1, 3.2), scale=(2.6, 2.0, 1.6), components=[mesh("sphere", (0.15, 0.2, 0.25))]),
        obj("Tail", (0, 0.4, -5.5), scale=(0.7, 0.7, 5), components=[mesh("box", green)]),
        obj("Fin", (0, 1.2, -7.8), scale=(0.2, 1.6, 0.9), components=[mesh("box", green)]),
        obj("Rotor", (0, 1.6, 0), children=[
            obj("BladeA", scale=(11, 0.08, 0.5), components=[mesh("box", BLACK, shadows=False)]),
            obj("BladeB", scale=(0.5, 0.08, 11), components=[mesh("box", BLACK, shadows=False)]),
            obj("Hub", scale=(0.5, 0.4, 0.5), components=[mesh("cylinder", BLACK)])]),
        obj("TailRotor", (0.45, 0.9, -7.8), children=[
            obj("Blade", scale=(0.08, 2.2, 0.3), components=[mesh("box", BLACK, shadows=False)])]),
        obj("SkidLeft", (-1.2, -1.55, 0), scale=(0.15, 0.15, 5), components=[mesh("box", BLACK)]),
        obj("SkidRight", (1.2, -1.55, 0), scale=(0.15, 0.15, 5), components=[mesh("box", BLACK)]),
        obj("PodLeft", (-1.8, -0.6, 1.0), scale=(0.35, 0.8, 0.35), components=[mesh("cylinder", BLACK)],
            rotation=(90, 0, 0)),
        obj("PodRight", (1.8, -0.6, 1.0), scale=(0.35, 0.8, 0.35), components=[mesh("cylinder", BLACK)],
            rotation=(90, 0, 0)),
    ])
    spin = spin_keys("Airframe/Rotor", "y", 0.24) + spin_keys("Airframe/TailRotor", "x", 0.16)
    # Hovering: the rotors keep turning and the airframe rides a slow swell.
    hover = repeat_keys(spin, 2.4) + [
        {"path": "Airframe", "time": 0, "position": vec(0, 0, 0), "rotation": vec(0, 0, 0)},
        {"path": "Airframe", "time": 1.2, "position": vec(0, 0.5, 0), "rotation": vec(2, 0, 1.5)},
        {"path": "Airframe", "time": 2.4, "position": vec(0, 0, 0), "rotation": vec(0, 0, 0)}]
    undress(airframe)
    airframe["components"] = [model_mesh("helicopter", "Airframe")]
    for rotor in airframe["children"]:
        rotor["components"] = [model_mesh("helicopter", rotor["name"], shadows=False)]
    return obj("helicopter", tag="Enemy", components=[
        {"type": "BoxCollider", "center": vec(0, 0, -1), "size": vec(3, 2.6, 9)},
        {"type": "Animation", "clips": [clip("rotor_spin", 0.24, spin), clip("heli_animation", 2.4, hover)],
         "default_clip": "rotor_spin"},
        {"type": "heli_controller", "weapon": "Weapon", "heli_moving_anim": ".", "destroyed_Heli": "destroyed_heli",
         "air_strike_explosion": "air_strike_explosion", "arrow_Quad": "Arrow"},
        engine_sound("rotor_loop", 45, 1.0),
        METAL,
        {"type": "rotor_wash", "dust": "RotorWash", "reach": 30, "below": 1.7},
    ], children=[
        effects.rotor_wash(11),
        airframe,
        obj("Weapon", (0, -1.3, 2.6), components=[mounted_weapon(0.12, rockets=True), model_mesh("helicopter", "Weapon")],
            children=[obj("FirePos", (0, 0, 0.8))]),
        obj("Arrow", (0, 4.5, 0), scale=(1.5, 1.5, 1.5), active=False,
            components=[mesh("quad", (1.0, 0.2, 0.1), shadows=False)]),
    ])


def humvee():
    wheels = []
    roll = []
    for i, (x, z) in enumerate([(-1.05, 1.4), (1.05, 1.4), (-1.05, -1.4), (1.05, -1.4)]):
        name = "Wheel_%d" % i
        wheels.append(obj(name, (x, 0.45, z), rotation=(0, 0, 90), components=[model_mesh("humvee", name)]))
        roll += spin_keys(name, "x", 0.4, base=(0, 0, 90))
    return obj("humvee", tag="Enemy", components=[
        {"type": "BoxCollider", "center": vec(0, 1.0, 0), "size": vec(2.3, 1.8, 4.6)},
        {"type": "NavMeshAgent", "speed": 8, "radius": 1.4, "height": 2.0, "angular_speed": 90},
        {"type": "Animation", "clips": [clip("drive", 0.4, roll)], "default_clip": "drive"},
        {"type": "humvee_controller", "weapon": "Weapon", "destroyed_car": "destroyed_humvee",
         "air_strike_explosion": "air_strike_explosion"},
        engine_sound("engine_loop", 25, 0.9),
        METAL,
    ], children=[
        obj("Body", components=[model_mesh("humvee", "Body")]),
        obj("Weapon", (0, 2.3, -0.4), components=[mounted_weapon(0.15), model_mesh("humvee", "Weapon")],
            children=[obj("FirePos", (0, 0.1, 1.35))]),
    ] + wheels)


def drone():
    rotors = []
    keys = []
    for i, (x, z) in enumerate([(-0.7, 0.7), (0.7, 0.7), (-0.7, -0.7), (0.7, -0.7)]):
        name = "Rotor_%d" % i
        rotors.append(obj(name, (x, 0.18, z), components=[model_mesh("drone", name, shadows=False)]))
        keys += spin_keys(name, "y", 0.12 if i % 2 == 0 else 0.14)
    return obj("drone", tag="Enemy", components=[
        {"type": "BoxCollider", "size": vec(2.0, 0.6, 2.0)},
        {"type": "Animation", "clips": [clip("rotors", 0.84, repeat_keys(keys, 0.84))], "default_clip": "rotors"},
        {"type": "drone_controller", "weapon": "Weapon", "air_strike_explosion": "air_strike_explosion"},
        {"type": "drone_moving", "enabled": False},
        engine_sound("drone_loop", 15, 0.8),
        METAL,
        {"type": "rotor_wash", "dust": "RotorWash", "reach": 8, "below": 0.4},
    ], children=[
        effects.rotor_wash(2),
        obj("Body", components=[model_mesh("drone", "Body")]),
        obj("Weapon", (0, -0.25, 0.3), components=[mounted_weapon(0.3), model_mesh("drone", "Weapon")],
            children=[obj("FirePos", (0, 0, 0.35))]),
    ] + rotors)


def repeat_keys(keys, length):
    """Loops keys of different periods inside one clip of `length` seconds."""
    by_path = {}
    for k in keys:
        by_path.setdefault(k["path"], []).append(k)
    out = []
    for path, ks in by_path.items():
        period = ks[-1]["time"]
        n = int(round(length / period))
        for i in range(n):
            for k in ks:
                if i > 0 and k["time"] == 0:
                    continue
                out.append(dict(k, time=round(k["time"] + i * period, 4)))
    return out


def wrecks():
    t = {}
    fire = fire_and_smoke((0, 1.2, 0), 1.6)
    t["destroyed_heli"] = obj("destroyed_heli", components=[
        {"type": "BoxCollider", "center": vec(0, 0, -1), "size": vec(3, 2.4, 8)},
        {"type": "Rigidbody", "mass": 60, "angular_drag": 0.5},
        {"type": "effect_lifetime", "seconds": 20},
        METAL,
    ], children=[
        obj("Hull", rotation=(0, 0, 12), components=[model_mesh("wreck_heli", "Hull")]),
        obj("TailStump", (0.3, 0.4, -4.2), rotation=(8, 14, 0), components=[model_mesh("wreck_heli", "TailStump")]),
        obj("BentBlade", (0, 1.5, 0.5), rotation=(12, 30, 18), components=[model_mesh("wreck_heli", "BentBlade")]),
    ] + fire)
    fire = fire_and_smoke((0, 1.9, 0.2), 1.8)
    t["destroyed_humvee"] = obj("destroyed_humvee", components=[
        {"type": "effect_lifetime", "seconds": 30},
        METAL,
    ], children=[
        obj("Body", rotation=(0, 0, 4), components=[model_mesh("wreck_humvee", "Body")]),
        obj("Cabin", (0.1, 1.4, -0.4), rotation=(0, 0, -6), components=[model_mesh("wreck_humvee", "Cabin")]),
        obj("Wheel_0", (-1.05, 0.35, 1.4), rotation=(0, 0, 90), components=[model_mesh("wreck_humvee", "Wheel_0")]),
        obj("Wheel_1", (1.05, 0.35, -1.4), rotation=(0, 0, 90), components=[model_mesh("wreck_humvee", "Wheel_1")]),
    ] + fire)
    return t


def barrels():
    t = {}
    t["explosive_barrel"] = obj("explosive_barrel", tag="explosion_barrel", components=[
        {"type": "CapsuleCollider", "center": vec(0, 0.6, 0), "radius": 0.4, "height": 1.2},
        {"type": "on_barrel_explode", "destroy_prefab": "exploded_barrel"},
        METAL,
    ], children=[
        obj("Drum", components=[model_mesh("props", "ExplosiveBarrel")]),
    ])
    burst = blast("Blast", 8, 600, "debris_piece", "barrel_blast")
    fire = fire_and_smoke((0, 0.6, 0), 0.5)
    t["exploded_barrel"] = obj("exploded_barrel", components=[
        {"type": "effect_lifetime", "seconds": 12},
    ], children=[
        obj("Drum", (0.1, 0.25, 0), rotation=(78, 20, 0), scale=(0.8, 0.5, 0.8), components=[mesh("cylinder", CHAR)]),
        obj("Lid", (0.9, 0.05, 0.6), rotation=(0, 0, 10), scale=(0.8, 0.04, 0.8), components=[mesh("cylinder", CHAR)]),
        burst,
    ] + fire)
    return t


def debris():
    return {"debris_piece": obj("debris_piece", components=[
        {"type": "BoxCollider"},
        {"type": "Rigidbody", "mass": 1, "angular_drag": 0.2},
        {"type": "MeshRenderer", "mesh": "box", "color": [0.1, 0.09, 0.08, 1]},
    ], scale=(0.35, 0.2, 0.5))}


def jet():
    """The air-strike jet. Its run crosses the player's post along the world X axis, so
    its own right points the way the post looks (+Z): the airframe rides 40 units to its
    right and 14 up, in front of the post, where the player sees it pass. The bombs under
    the wings and the belly are the bay's drop points: each drops as a falling bomb onto
    a group of enemies."""
    racks = [(-2.6, -0.7, 0.4), (-1.6, -0.7, 0.4), (1.6, -0.7, 0.4), (2.6, -0.7, 0.4), (0, -0.9, 1.2), (0, -0.9, -1.2)]
    bombs = [obj("Bomb_%d" % i, at, scale=(0.35, 0.7, 0.35), components=[mesh("capsule", BOMB)], rotation=(90, 0, 0))
             for i, at in enumerate(racks)]
    airframe = obj("Airframe", (40, 14, 0), components=[model_mesh("jet", "Airframe")], children=[
        obj("Exhaust", (0, 0, -5.8), scale=(0.8, 0.8, 0.8), components=[clear(FIRE, 0.8)]),
    ] + bombs)
    bay = {"type": "air_strike_bombs", "bomb": "air_strike_bomb",
           "bomb_points": ["Airframe/Bomb_%d" % i for i in range(len(racks))], "spacing": 8, "post_clearance": 15}
    return {"air_strike_jet": obj("air_strike_jet", components=[{"type": "air_strike_movement"}, bay],
                                  children=[airframe])}


def bomb():
    """A falling bomb under the holder that is removed 10 s after it appears; it bursts
    on cover or on the open ground into a blast that harms what stands around it."""
    body = obj("Bomb", components=[
        {"type": "SphereCollider", "radius": 0.35},
        {"type": "Rigidbody", "mass": 250, "angular_drag": 0.5},
        {"type": "explode_onGround", "air_strike_explosion": "bomb_explosion", "bursts_on_terrain": True},
    ], children=[
        obj("Casing", scale=(0.35, 0.7, 0.35), rotation=(90, 0, 0), components=[mesh("capsule", BOMB)]),
        obj("Fins", (0, 0, -0.6), scale=(0.6, 0.6, 0.1), components=[mesh("box", BOMB)]),
    ])
    # No push and few pieces: the bombs burst amid the fallen, and waking every body
    # there each time costs the frame more than the look is worth; the wrecks' own
    # blasts still throw things about.
    blast_of = blast("bomb_explosion", 14, 0, "debris_piece", "explosion_big", pieces=0)
    # The blast's harm: an impact charge that goes off on its first frame and damages
    # the destructible objects in reach.
    blast_of["children"].append(obj("Charge", components=[
        {"type": "Damage", "Explosive": True, "HitedActive": False, "TimeActive": 0, "Damage": 60,
         "ExplosionRadius": 10, "ExplosionForce": 0}]))
    return {"air_strike_bomb": obj("air_strike_bomb", children=[body]), "bomb_explosion": blast_of}


def bird():
    flap = []
    for side, sign in (("WingLeft", 1), ("WingRight", -1)):
        flap += [{"path": side, "time": 0, "rotation": vec(0, 0, sign * 25)},
                 {"path": side, "time": 0.25, "rotation": vec(0, 0, -sign * 20)},
                 {"path": side, "time": 0.5, "rotation": vec(0, 0, sign * 25)}]
    dive = []
    for side, sign in (("WingLeft", 1), ("WingRight", -1)):
        dive += [{"path": side, "time": 0, "rotation": vec(0, sign * 35, sign * 10)},
                 {"path": side, "time": 1.0, "rotation": vec(0, sign * 40, sign * 12)}]
    lunge = []
    for side, sign in (("WingLeft", 1), ("WingRight", -1)):
        lunge += [{"path": side, "time": 0, "rotation": vec(0, 0, sign * 60)},
                  {"path": side, "time": 0.25, "rotation": vec(0, 0, -sign * 30)},
                  {"path": side, "time": 0.5, "rotation": vec(0, 0, sign * 60)}]
    lunge += [{"path": "Talons", "time": 0, "position": vec(0, -0.3, 0.2)},
              {"path": "Talons", "time": 0.5, "position": vec(0, -0.2, 0.7)}]
    after = []
    for side, sign in (("WingLeft", 1), ("WingRight", -1)):
        after += [{"path": side, "time": 0, "rotation": vec(0, 0, sign * 40)},
                  {"path": side, "time": 0.4, "rotation": vec(0, 0, -sign * 35)},
                  {"path": side, "time": 0.8, "rotation": vec(0, 0, sign * 40)}]
    clips = [clip("fly", 0.5, flap), clip("dive", 1.0, dive), clip("lunge", 0.5, lunge, loop=False),
             clip("fly_off", 0.8, after, loop=False)]
    # Its own tag: the level's alarm reaches it, while the win check (soldiers) and
    # the seekers (vehicles) leave it alone.
    return obj("bird", tag="bird", components=[
        {"type": "SphereCollider", "radius": 0.6},
        {"type": "Animation", "clips": clips, "default_clip": "fly"},
        {"type": "bird_movement_1", "animations": ["", "fly", "dive", "lunge", "fly_off"], "anim": "."},
        {"type": "impact_surface", "surface": "flesh"},
    ], children=[
        obj("Body", components=[model_mesh("bird", "Body")]),
        obj("WingLeft", components=[model_mesh("bird", "WingLeft")]),
        obj("WingRight", components=[model_mesh("bird", "WingRight")]),
        obj("Talons", (0, -0.3, 0.2), components=[model_mesh("bird", "Talons")]),
    ])


def templates():
    t = {"helicopter": helicopter(), "humvee": humvee(), "drone": drone()}
    t.update(wrecks())
    t.update(barrels())
    t.update(debris())
    t.update(projectiles())
    t.update(jet())
    t.update(bomb())
    t["air_strike_explosion"] = blast("air_strike_explosion", 14, 900, "debris_piece", "explosion_big")
    t["rocket_explosion"] = blast("rocket_explosion", 9, 600, "debris_piece", "explosion_small")
    t["bird"] = bird()
    return t
