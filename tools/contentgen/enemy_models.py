"""Infantry: articulated soldier models with their pose clips, the two movement
controllers, the soldier kinds, the paratrooper, the tutorial enemy, and the
projectiles and small effects they use.

Every soldier is the same jointed rig (torso on the hips, head, two arms, two
legs with knees, a rifle); the kinds differ by uniform, headgear and kit. A rig
is posed by named clips: each clip keys every joint, so blending from any clip
to any other never leaves a limb where an earlier clip put it.
"""

import math

from . import effects
from .common import obj, mesh, model_mesh, undress, vec, r2

# Starting-enemy templates, by the index the layouts' level_elements use.
# Index 0 is the infantry soldier (the only kind told its spawn point).
ENEMY_TEMPLATES = ["soldier", "soldier_cover", "paratrooper", "soldier_heavy"]

SKIN = (0.80, 0.62, 0.48)
BOOT = (0.12, 0.10, 0.08)
GUN = (0.10, 0.10, 0.11)

# ---- the rig ---------------------------------------------------------------

HIP_HEIGHT = 0.95
# Top of the chest above the feet, standing (the chest box reaches 0.55 above the hips).
SHOULDERS = 1.5
JOINTS = ["Torso", "Torso/Head", "Torso/ArmL", "Torso/ArmR", "Torso/Rifle",
          "Torso/LegL", "Torso/LegL/ShinL", "Torso/LegR", "Torso/LegR/ShinR"]

REST = {
    "Torso": ((0, HIP_HEIGHT, 0), (0, 0, 0)),
    "Torso/Head": ((0, 0.58, 0), (0, 0, 0)),
    "Torso/ArmL": ((-0.28, 0.5, 0), (-35, 20, 0)),
    "Torso/ArmR": ((0.28, 0.5, 0), (-20, 0, 0)),
    "Torso/Rifle": ((0.2, 0.28, 0.22), (25, 0, 0)),
    "Torso/LegL": ((-0.1, 0, 0), (0, 0, 0)),
    "Torso/LegL/ShinL": ((0, -0.44, 0), (0, 0, 0)),
    "Torso/LegR": ((0.1, 0, 0), (0, 0, 0)),
    "Torso/LegR/ShinR": ((0, -0.44, 0), (0, 0, 0)),
}


def pose(**joints):
    """A full pose: REST with the given joints changed. Keys are joint names with
    '/' written as '__' (Torso__ArmL); values are (position or None, rotation)."""
    p = dict(REST)
    for k, (pos, rot) in joints.items():
        path = k.replace("__", "/")
        p[path] = (pos if pos is not None else REST[path][0], rot)
    return p


def torso(y=HIP_HEIGHT, x=0, yaw=0, z=0):
    return ((0, y, 0), (x, yaw, z))


AIM_ARMS = dict(Torso__ArmL=(None, (-80, 25, 0)), Torso__ArmR=(None, (-82, -5, 0)),
                Torso__Rifle=((0.14, 0.46, 0.3), (0, 0, 0)))
KNEEL_LEGS = dict(Torso__LegL=(None, (-85, 0, 0)), Torso__LegL__ShinL=(None, (85, 0, 0)),
                  Torso__LegR=(None, (-10, 0, 0)), Torso__LegR__ShinR=(None, (92, 0, 0)))
KNEEL_Y = 0.52

STAND = pose()
AIM = pose(Torso=torso(yaw=8), Torso__Head=(None, (4, -6, 0)), **AIM_ARMS)
RECOIL = pose(Torso=torso(x=-5, yaw=8), Torso__Head=(None, (0, -6, 0)), Torso__ArmL=(None, (-86, 25, 0)),
              Torso__ArmR=(None, (-88, -5, 0)), Torso__Rifle=((0.14, 0.5, 0.2), (-6, 0, 0)))
KNEEL = pose(Torso=torso(KNEEL_Y, x=12), **KNEEL_LEGS)
KNEEL_AIM = pose(Torso=torso(KNEEL_Y, x=4, yaw=8), **KNEEL_LEGS, **AIM_ARMS)
KNEEL_LOW = pose(Torso=torso(KNEEL_Y - 0.06, x=28), Torso__Head=(None, (20, 0, 0)),
                 Torso__ArmL=(None, (-60, 20, 0)), Torso__ArmR=(None, (-50, 0, 0)), **KNEEL_LEGS)


def stride(phase, amount, knee, arms, lean):
    """A walking or running pose at one phase of the stride (+1 left leg forward)."""
    return pose(Torso=torso(HIP_HEIGHT - 0.03 * abs(phase), x=lean),
                Torso__LegL=(None, (-amount * phase, 0, 0)), Torso__LegR=(None, (amount * phase, 0, 0)),
                Torso__LegL__ShinL=(None, (knee * max(0, -phase) + 5, 0, 0)),
                Torso__LegR__ShinR=(None, (knee * max(0, phase) + 5, 0, 0)),
                Torso__ArmL=(None, (arms * phase - 30, 15, 0)), Torso__ArmR=(None, (-arms * phase - 25, 0, 0)))


def clip(name, length, frames, loop=False):
    keys = []
    for t, p in frames:
        for path in JOINTS:
            pos, rot = p[path]
            keys.append({"path": path, "time": r2(t),
                         "position": vec(*pos), "rotation": vec(*rot)})
    return {"name": name, "length": r2(length), "loop": loop, "keys": keys}


def clips():
    walk = [(0, stride(1, 25, 30, 20, 3)), (0.5, stride(-1, 25, 30, 20, 3)), (1.0, stride(1, 25, 30, 20, 3))]
    run = [(0, stride(1, 45, 70, 40, 12)), (0.3, stride(-1, 45, 70, 40, 12)), (0.6, stride(1, 45, 70, 40, 12))]
    look = [(0, STAND), (0.8, pose(Torso=torso(yaw=-18), Torso__Head=(None, (0, -55, 0)))),
            (1.5, STAND), (2.2, pose(Torso=torso(yaw=18), Torso__Head=(None, (0, 55, 0)))), (3.0, STAND)]
    breathe = [(0, STAND), (1.0, pose(Torso=torso(x=3), Torso__Head=(None, (-3, 0, 0)))), (2.0, STAND)]
    hit = [(0, STAND), (0.12, pose(Torso=torso(HIP_HEIGHT - 0.05, x=-25), Torso__Head=(None, (-25, 0, 0)),
                                   Torso__ArmL=(None, (-40, 0, -45)), Torso__ArmR=(None, (-30, 0, 45)))),
           (0.6, STAND)]
    react = [(0, STAND), (0.3, pose(Torso=torso(HIP_HEIGHT - 0.1, x=30), Torso__Head=(None, (25, 0, 0)),
                                    Torso__ArmL=(None, (-150, 30, 0)), Torso__ArmR=(None, (-140, -30, 0)))),
             (0.7, pose(Torso=torso(yaw=20), Torso__Head=(None, (0, 40, 0)))), (1.0, AIM)]
    fire = [(0, AIM), (0.06, RECOIL), (0.35, AIM)]
    burst = [(0, AIM), (0.06, RECOIL), (0.3, AIM), (0.36, RECOIL), (0.6, AIM), (1.0, AIM)]
    pop_up = [(0, KNEEL), (0.2, pose(Torso=torso(yaw=8), **AIM_ARMS)), (0.35, RECOIL), (0.5, AIM),
              (0.62, RECOIL), (0.75, AIM), (0.9, KNEEL)]
    death = [(0, STAND), (0.3, pose(Torso=torso(0.8, x=-35), Torso__Head=(None, (-30, 0, 0)),
                                    Torso__LegL=(None, (-30, 0, 0)), Torso__LegR=(None, (-20, 0, 0)))),
             (0.8, pose(Torso=torso(0.18, x=-88), Torso__Head=(None, (-20, 30, 0)),
                        Torso__ArmL=(None, (-150, 0, -40)), Torso__ArmR=(None, (-160, 0, 40)),
                        Torso__LegL=(None, (-80, 0, 0)), Torso__LegR=(None, (-95, 0, 0)),
                        Torso__LegL__ShinL=(None, (20, 0, 0)), Torso__LegR__ShinR=(None, (35, 0, 0))))]
    blast = [(0, STAND), (0.35, pose(Torso=torso(1.7, x=-40, z=60), Torso__ArmL=(None, (-120, 0, -70)),
                                     Torso__ArmR=(None, (-120, 0, 70)), Torso__LegL=(None, (-50, 0, 0)))),
             (1.0, pose(Torso=torso(0.18, x=-20, z=92), Torso__ArmL=(None, (-170, 0, -30)),
                        Torso__LegL=(None, (-40, 0, 0)), Torso__LegR__ShinR=(None, (40, 0, 0))))]
    dangle = pose(Torso__ArmL=(None, (-168, 0, 12)), Torso__ArmR=(None, (-168, 0, -12)),
                  Torso__LegL=(None, (-8, 0, -6)), Torso__LegR=(None, (6, 0, 6)),
                  Torso__LegL__ShinL=(None, (15, 0, 0)), Torso__LegR__ShinR=(None, (10, 0, 0)),
                  Torso__Rifle=((0.2, 0.2, -0.15), (70, 0, 0)))
    sway = pose(Torso=torso(z=4), Torso__ArmL=(None, (-168, 0, 12)), Torso__ArmR=(None, (-168, 0, -12)),
                Torso__LegL=(None, (4, 0, -6)), Torso__LegR=(None, (-6, 0, 6)),
                Torso__LegL__ShinL=(None, (20, 0, 0)), Torso__LegR__ShinR=(None, (5, 0, 0)),
                Torso__Rifle=((0.2, 0.2, -0.15), (70, 0, 0)))
    return [
        clip("idle", 2.0, breathe, loop=True),
        clip("walk", 1.0, walk, loop=True),
        clip("run", 0.6, run, loop=True),
        clip("look_around", 3.0, look),
        clip("aim", 0.25, [(0, AIM), (0.25, AIM)]),
        clip("aim_hold", 1.0, [(0, AIM), (1.0, AIM)], loop=True),
        clip("fire", 0.35, fire),
        clip("fire_burst", 1.0, burst),
        clip("crouch", 1.2, [(0, KNEEL), (0.6, KNEEL_LOW), (1.2, KNEEL)], loop=True),
        clip("crouch_aim", 0.3, [(0, KNEEL_AIM), (0.3, KNEEL_AIM)]),
        clip("pop_up_fire", 0.9, pop_up),
        clip("hit", 0.6, hit),
        clip("react", 1.0, react),
        clip("death", 0.8, death),
        clip("blast_death", 1.0, blast),
        clip("fall", 1.6, [(0, dangle), (0.8, sway), (1.6, dangle)], loop=True),
    ]


def part(name, position, scale, colour, kind="box", collider=True, tag=None, children=None):
    comps = [mesh(kind, colour)]
    if collider:
        comps.append({"type": "SphereCollider", "radius": 0.5} if kind == "sphere" else {"type": "BoxCollider"})
    return obj(name, position, scale=scale, tag=tag, components=comps, children=children)


def body(mass):
    return {"type": "Rigidbody", "mass": mass, "is_kinematic": True}


def rig(look, ragdoll):
    """The jointed model. With `ragdoll`, each limb is a kinematic body that the
    soldier's death lets fall."""
    u, dark = look["uniform"], look["kit"]
    b = (lambda m: [body(m)]) if ragdoll else (lambda m: [])

    def arm(side):
        x = -0.28 if side == "L" else 0.28
        return obj("Arm" + side, (x, 0.5, 0), components=b(0.6), children=[
            part("Sleeve", (0, -0.27, 0), (0.11, 0.54, 0.11), u),
            part("Hand", (0, -0.58, 0), (0.1, 0.1, 0.1), look.get("gloves", SKIN), "sphere", collider=False),
        ])

    def leg(side):
        x = -0.1 if side == "L" else 0.1
        return obj("Leg" + side, (x, 0, 0), components=b(1.2), children=[
            part("Thigh", (0, -0.22, 0), (0.15, 0.42, 0.15), u),
            obj("Shin" + side, (0, -0.44, 0), children=[
                part("Calf", (0, -0.2, 0), (0.13, 0.4, 0.13), u),
                part("Boot", (0, -0.44, 0.05), (0.14, 0.08, 0.25), BOOT),
            ]),
        ])

    head_kit = look["head_kit"]()
    rifle = obj("Rifle", REST["Torso/Rifle"][0], rotation=REST["Torso/Rifle"][1], children=[
        obj("Stock", (0, -0.02, -0.22), scale=(0.06, 0.1, 0.22), components=[mesh("box", GUN)]),
        obj("Receiver", (0, 0, 0.05), scale=(0.07, 0.09, 0.4), components=[mesh("box", GUN)]),
        obj("Magazine", (0, -0.09, 0.08), rotation=(15, 0, 0), scale=(0.05, 0.14, 0.07), components=[mesh("box", GUN)]),
        obj("Barrel", (0, 0.01, 0.38), scale=(0.03, 0.03, 0.3), components=[mesh("box", GUN)]),
        obj("FirePos", (0, 0.01, 0.55)),
    ])
    torso_children = [
        part("Pelvis", (0, 0.09, 0), (0.34, 0.14, 0.2), u),
        part("Chest", (0, 0.33, 0), (0.42, 0.44, 0.24), u),
        # The head rides on the torso's body: a ball of its own would roll off the
        # fallen soldier and keep his parts from ever coming to rest.
        obj("Head", (0, 0.58, 0), children=[
            part("Face", (0, 0.13, 0), (0.24, 0.26, 0.24), SKIN, "sphere", tag="head"),
        ] + head_kit),
        arm("L"), arm("R"), rifle, leg("L"), leg("R"),
    ] + look["torso_kit"]()
    model_components = []
    return obj("Model", components=model_components, children=[
        obj("Torso", (0, HIP_HEIGHT, 0), components=b(3.5), children=torso_children)])


# ---- looks of the kinds ----------------------------------------------------

def helmet(c):
    return lambda: [obj("Helmet", (0, 0.2, -0.01), scale=(0.29, 0.17, 0.31), components=[mesh("sphere", c)]),
                    obj("Strap", (0, 0.06, 0.1), scale=(0.2, 0.02, 0.05), components=[mesh("box", BOOT)])]


def cap(c):
    return lambda: [obj("Cap", (0, 0.22, 0), scale=(0.26, 0.06, 0.27), components=[mesh("cylinder", c)]),
                    obj("Peak", (0, 0.2, 0.15), scale=(0.2, 0.02, 0.1), components=[mesh("box", c)])]


def masked(c):
    return lambda: [obj("Helmet", (0, 0.2, -0.01), scale=(0.3, 0.19, 0.32), components=[mesh("sphere", c)]),
                    obj("Mask", (0, 0.1, 0.1), scale=(0.22, 0.14, 0.08), components=[mesh("box", (0.05, 0.05, 0.05))]),
                    obj("Visor", (0, 0.16, 0.11), scale=(0.2, 0.05, 0.04), components=[mesh("box", (0.1, 0.2, 0.25))])]


def goggles(c):
    return lambda: [obj("Helmet", (0, 0.19, -0.01), scale=(0.27, 0.16, 0.29), components=[mesh("sphere", c)]),
                    obj("Goggles", (0, 0.16, 0.11), scale=(0.2, 0.05, 0.05), components=[mesh("box", (0.15, 0.25, 0.3))])]


def pack(c):
    return lambda: [obj("Pack", (0, 0.36, -0.17), scale=(0.34, 0.38, 0.12), components=[mesh("box", c)])]


def vest(c):
    return lambda: [obj("Vest", (0, 0.36, 0.02), scale=(0.45, 0.34, 0.28), components=[mesh("box", c)]),
                    obj("Pouches", (0, 0.2, 0.14), scale=(0.36, 0.08, 0.06), components=[mesh("box", c)])]


def armour(c):
    return lambda: [obj("Armour", (0, 0.36, 0.01), scale=(0.5, 0.46, 0.32), components=[mesh("box", c)]),
                    obj("Collar", (0, 0.56, 0), scale=(0.3, 0.08, 0.26), components=[mesh("box", c)]),
                    obj("Pack", (0, 0.34, -0.2), scale=(0.38, 0.44, 0.14), components=[mesh("box", c)])]


def harness(c):
    return lambda: [obj("Harness", (0, 0.36, 0.02), scale=(0.44, 0.1, 0.27), components=[mesh("box", c)]),
                    obj("ChutePack", (0, 0.34, -0.19), scale=(0.36, 0.42, 0.14), components=[mesh("box", c)])]


LOOKS = {
    "soldier": {"uniform": (0.30, 0.36, 0.22), "kit": (0.22, 0.26, 0.17),
                "head_kit": helmet((0.25, 0.30, 0.19)), "torso_kit": pack((0.22, 0.26, 0.17))},
    "soldier_cover": {"uniform": (0.58, 0.50, 0.36), "kit": (0.40, 0.34, 0.24),
                      "head_kit": cap((0.42, 0.36, 0.25)), "torso_kit": vest((0.40, 0.34, 0.24))},
    "soldier_heavy": {"uniform": (0.20, 0.22, 0.24), "kit": (0.12, 0.13, 0.14), "gloves": (0.08, 0.08, 0.08),
                      "head_kit": masked((0.14, 0.15, 0.16)), "torso_kit": armour((0.12, 0.13, 0.14))},
    "paratrooper": {"uniform": (0.34, 0.38, 0.46), "kit": (0.24, 0.26, 0.30),
                    "head_kit": goggles((0.22, 0.24, 0.28)), "torso_kit": harness((0.24, 0.26, 0.30))},
    "tutorial_enemy": {"uniform": (0.55, 0.22, 0.18), "kit": (0.35, 0.12, 0.10),
                       "head_kit": helmet((0.38, 0.13, 0.10)), "torso_kit": pack((0.35, 0.12, 0.10))},
}

# ---- the pieces every soldier carries --------------------------------------


def health_bar():
    """A bar above the head; its foreground shrinks toward the left (3 units wide
    in its own frame, as the bar's component expects)."""
    return obj("HealthBar", (0, 2.2, 0), scale=(0.2, 0.2, 0.2),
               components=[{"type": "health_bar_controller", "fg_object": "HealthBar/Fg"}], children=[
        # The foreground is thicker than the back, so it shows from either side.
        obj("Back", scale=(3.1, 0.32, 0.03), components=[mesh("box", (0.25, 0.05, 0.05), shadows=False)]),
        obj("Fg", children=[
            obj("FgMesh", scale=(3.0, 0.24, 0.08), components=[mesh("box", (0.15, 0.75, 0.2), shadows=False)])]),
    ])


def arrow():
    return obj("Arrow", (0, 2.6, 0), rotation=(0, 0, 45), scale=(0.3, 0.3, 0.06), active=False,
               components=[mesh("box", (0.95, 0.25, 0.1), shadows=False)])


CLIP_SOLDIER_CLIPS = ["idle", "walk", "aim", "hit", "death", "fire_burst", "blast_death"]


# The kinds dressed for every terrain kind (the tutorial's enemy fights in the valley only).
DRESSED = ("soldier", "soldier_cover", "soldier_heavy", "paratrooper")


def agent(speed=3.5):
    return {"type": "NavMeshAgent", "speed": speed, "radius": 0.4, "height": 1.8, "angular_speed": 360}


def dress_remote():
    """The soldier's remote for its model's texture switch (the dress by terrain kind)."""
    return {"type": "texture_no", "obj": "Model"}


def animated_model(kind, ragdoll, controller=None, default_clip="idle"):
    """The rig of a kind, drawn by its skinned model (content/models/<kind>.glb):
    the joints and colliders stay as the rig makes them, the model's bones are
    those joints, and its clips are these same clips, made in Blender from this
    file's poses: the template names each clip with its length and looping, the
    model brings the keys."""
    model = undress(rig(LOOKS[kind], ragdoll))
    named = [{k: v for k, v in c.items() if k != "keys"} for c in clips()]
    comps = [{"type": "Animation", "clips": named, "default_clip": default_clip,
              "play_automatically": controller is None and default_clip != ""},
             {"type": "Model", "model": kind + ".glb", "node": "Model"}]
    if kind in DRESSED:
        # The uniform in the colours of the level's terrain kind (tools/art/soldier.py),
        # one texture a kind: terrain_dress tells the soldier the level's kind, the
        # soldier's texture_no passes it to this switch.
        comps.append({"type": "change_textures", "not_random": True,
                      "textures": [""] + ["%s_%s" % (kind, t) for t in ("desert", "snowfield", "harbour")]})
        comps.append({"type": "terrain_dress"})
    if controller:
        comps.insert(0, {"type": "Animator", "controller": controller})
        comps[1]["play_automatically"] = False
    model["components"] = comps
    return model


def second_kind(name):
    """Patrols with idle pauses, reacts to a hit or an alert, then runs to the
    attack point of its spawn point and fires bursts from cover."""
    return obj(name, tag="enemy_soldier", components=[
        agent(),
        {"type": "enemy_damage", "blood_prefab": "blood", "explosion_prefeb": "soldier_blast",
         "barrel_explosion": "soldier_blast", "health_dis_contrl": "HealthBar", "animator": "Model"},
        {"type": "enemy_movement2", "anim_controller": "Model"},
        {"type": "enemy_attacking_1", "enabled": False, "animtor_obj": "Model", "anim_controller": "Model",
         "bullet_prefab": "enemy_bullet", "bullet_fire_pos": "Model/Torso/Rifle/FirePos"},
        {"type": "enemy_properties"},
        dress_remote(),
    ], children=[animated_model(name, True, "soldier_second_kind"), health_bar()])


def first_kind(name):
    """Patrols wandering points looking around; once alerted runs between firing
    points, crouching behind blockers and stepping out from pillars to fire."""
    return obj(name, tag="enemy_soldier", components=[
        agent(),
        {"type": "enemy_damage", "blood_prefab": "blood", "explosion_prefeb": "soldier_blast",
         "barrel_explosion": "soldier_blast", "health_dis_contrl": "HealthBar", "animator": "Model"},
        # The alerted run to cover is a sprint: from any spawn point he reaches the
        # farthest firing point and fires within 30 s (levels.FIRING_REACH).
        {"type": "enemy_movement1", "anim": "Model", "run_speed": 5.5},
        {"type": "firing_stand_shooter", "anim": "Model", "bullet_prefab": "enemy_bullet",
         "bullet_fire_pos": "Model/Torso/Rifle/FirePos", "interval": 0.3},
        dress_remote(),
    ], children=[animated_model(name, True, "soldier_first_kind"), health_bar()])


def clip_soldier(name, paratrooper=False):
    """Plays named clips, stands and fires one shot each time its burst clip
    starts over; a paratrooper drops in under a parachute first."""
    entry = "fall" if paratrooper else "aim_hold"
    comps = [
        # The body's capsule stops at the shoulders: the head's own collider (tagged
        # "head") must be the first thing a shot at the head meets.
        {"type": "CapsuleCollider", "center": vec(0, SHOULDERS / 2, 0), "radius": 0.32, "height": SHOULDERS},
        {"type": "Rigidbody", "mass": 70, "is_kinematic": True, "use_gravity": False, "freeze_rotation": True},
        {"type": "enemy_controller", "anim": "Model", "animations": CLIP_SOLDIER_CLIPS + [entry],
         "bullet_prefab": "enemy_bullet", "bullet_fire_pos": "Model/Torso/Rifle/FirePos",
         "blood_prefab": "blood", "blood_ins_pos": "Model/Torso/Head", "air_strike_explosion": "soldier_blast",
         "arrow_ptr": "Arrow", "health_dis_contrl": "HealthBar", "is_paratrooper": paratrooper,
         "parachute_obj": "Parachute" if paratrooper else None},
        {"type": "enemy_properties"},
    ]
    if name in DRESSED:
        comps.append(dress_remote())
    if not paratrooper:
        del comps[2]["parachute_obj"]
    children = [animated_model(name, False, default_clip=""), health_bar(), arrow()]
    if paratrooper:
        children.append(obj("Parachute", (0, 4.6, 0), components=[model_mesh("parachute", "Parachute", shadows=False)]))
    return obj(name, tag="enemy_soldier", components=comps, children=children)


# ---- projectiles and effects -----------------------------------------------

def enemy_bullet():
    # The trigger reaches 3 units behind the tip: at 150 units a second a bullet
    # moves 2.5 units a frame, and a frame without a physics step must not let it
    # pass through the player's volume unseen.
    return obj("enemy_bullet", components=[
        {"type": "BoxCollider", "is_trigger": True, "center": vec(0, 0, -1.5), "size": vec(0.12, 0.12, 3.0)},
        {"type": "Rigidbody", "is_kinematic": True, "use_gravity": False},
        {"type": "enemy_bullet_mover"},
        ROUND_SOUND,
    ], children=[
        obj("Tracer", (0, 0, -0.45), scale=(0.04, 0.04, 0.9), components=[mesh("box", (1.0, 0.85, 0.35), shadows=False)]),
        # Lit where the round leaves the muzzle, so the player sees where fire comes from.
        effects.tracer(0.18, 120, speed=(20, 90)),
    ] + effects.enemy_muzzle())


# An enemy round's sound: the report from its muzzle, the crack and whizz as it passes the player.
ROUND_SOUND = {"type": "incoming_round_sound", "fire_sound": "enemy_shot_1", "fire_volume": 0.8,
               "pass_sounds": ["bullet_whizz_1", "bullet_whizz_2"], "crack_sound": "bullet_crack", "pass_distance": 6}


def blood():
    return obj("blood", components=[{"type": "effect_lifetime", "seconds": 1.0}],
               children=effects.impact("flesh")["children"])


def soldier_blast():
    # Many go off at once under an air strike, so each is a small one of few emitters.
    return obj("soldier_blast", components=[{"type": "effect_lifetime", "seconds": 3.0}],
               children=effects.small_blast(2.5))


def templates():
    t = {
        "soldier": second_kind("soldier"),
        "soldier_cover": first_kind("soldier_cover"),
        "soldier_heavy": clip_soldier("soldier_heavy"),
        "paratrooper": clip_soldier("paratrooper", paratrooper=True),
        "tutorial_enemy": clip_soldier("tutorial_enemy"),
        "enemy_bullet": enemy_bullet(),
        "blood": blood(),
        "soldier_blast": soldier_blast(),
    }
    for kind in ("soldier", "soldier_cover", "soldier_heavy", "paratrooper", "tutorial_enemy"):
        t[kind]["components"].append({"type": "impact_surface", "surface": "flesh"})
    return t


# ---- animation controllers -------------------------------------------------

def state(name, clip_name, length, tag="", loop=False, speed=1):
    s = {"name": name, "clip": clip_name, "length": length, "loop": loop}
    if tag:
        s["tag"] = tag
    if speed != 1:
        s["speed"] = speed
    return s


def go(frm, to, conditions=(), exit_time=None, duration=0.15):
    t = {"from": frm, "to": to, "duration": duration,
         "conditions": [{"param": p, "mode": m, **({"threshold": v} if v is not None else {})} for p, m, v in conditions]}
    if exit_time is not None:
        t["has_exit_time"] = True
        t["exit_time"] = exit_time
    return t


def on(p):
    return (p, "if", None)


def off(p):
    return (p, "if_not", None)


def first_kind_controller():
    bools = ["look_here_there", "idle_look", "scared_run", "after_fire_simple_run", "crouch", "one_frame",
             "idle_pillar", "after_pillar_run", "start_fire_for_pillar"]
    return {
        "parameters": [{"name": b, "type": "bool", "default": False} for b in bools],
        "default_state": "walk",
        "states": [
            state("walk", "walk", 1.0, "walk_tag", loop=True),
            state("look_here_there", "look_around", 3.0, "look_here_there_tag"),
            state("idle_look", "idle", 2.0, "idle_look_tag"),
            # A short settle after a look, so the look's end is seen before walking on.
            state("look_end", "idle", 0.2),
            state("run", "run", 0.6, "run_tag", loop=True),
            state("arrive", "aim", 0.25),
            state("crouch_idle", "crouch", 1.2, "crouch_tag"),
            state("popup_fire", "pop_up_fire", 0.9, "firing_stand_tag"),
            state("pillar_idle", "aim_hold", 1.0, "idle_for_pillar", loop=True),
            state("pillar_run", "run", 0.6, "run_tag", loop=True),
            state("pillar_fire", "fire_burst", 1.0, "firing_stand_tag"),
            state("pillar_aim", "aim", 0.25),
            # An open firing point has no cover to crouch behind or step out from:
            # the soldier fires standing and settles between bursts.
            state("open_fire", "fire_burst", 1.0, "firing_stand_tag"),
        ],
        "transitions": [
            go("any", "run", [on("scared_run")]),
            go("any", "run", [on("after_fire_simple_run")]),
            go("walk", "look_here_there", [on("look_here_there")], duration=0.25),
            go("walk", "idle_look", [on("idle_look")], duration=0.25),
            go("look_here_there", "look_end", exit_time=1.0),
            go("idle_look", "look_end", exit_time=1.0),
            go("look_end", "walk", exit_time=1.0, duration=0.2),
            go("run", "arrive", [off("scared_run"), off("after_fire_simple_run")], duration=0.2),
            go("arrive", "crouch_idle", [on("crouch")], duration=0.2),
            go("arrive", "pillar_idle", [on("idle_pillar")], duration=0.2),
            go("crouch_idle", "popup_fire", [on("one_frame")], exit_time=1.0, duration=0.1),
            go("popup_fire", "crouch_idle", exit_time=1.0, duration=0.1),
            go("pillar_idle", "pillar_run", [on("after_pillar_run")]),
            go("pillar_idle", "pillar_fire", [on("start_fire_for_pillar")]),
            go("pillar_run", "pillar_fire", [on("start_fire_for_pillar")], duration=0.1),
            go("pillar_fire", "pillar_aim", exit_time=1.0, duration=0.1),
            go("pillar_aim", "pillar_fire", [on("start_fire_for_pillar")], exit_time=1.0, duration=0.1),
            go("pillar_aim", "pillar_idle", [on("idle_pillar")], exit_time=1.0),
            # Neither cover kind was set on arrival: an open point.
            go("arrive", "open_fire", [off("crouch"), off("idle_pillar")], exit_time=1.0, duration=0.1),
            go("open_fire", "arrive", exit_time=1.0, duration=0.1),
        ],
    }


def second_kind_controller():
    floats = [("mover_speed", 0.1), ("rand_idle", 0), ("rand_reaction", 0), ("rand_running", 0)]
    bools = ["being_hit", "being_react", "running", "hide", "attack", "shoot"]
    moving = ("mover_speed", "greater", 0.11)
    idle = ("mover_speed", "less", 0.11)
    return {
        "parameters": [{"name": n, "type": "float", "default": v} for n, v in floats] +
                      [{"name": b, "type": "bool", "default": False} for b in bools],
        "default_state": "idle_state",
        "states": [
            state("idle_state", "idle", 2.0),
            state("idle_hold", "idle", 2.0, loop=True),
            state("walk_state", "walk", 1.0, loop=True),
            state("hit_state", "hit", 0.6, "hit_tag"),
            state("hit_state_2", "hit", 0.6, "hit_tag"),
            state("hit_recover", "aim_hold", 1.0, loop=True),
            state("first_reaction_state", "react", 1.0),
            state("run_state", "run", 0.6, loop=True),
            state("aim_state", "crouch_aim", 0.3),
            state("shooting_state", "fire", 0.35),
            state("crouch_state", "crouch", 2.4),
            state("crouch_hold", "crouch", 1.2, loop=True),
        ],
        "transitions": [
            go("idle_state", "hit_state_2", [on("being_hit")], duration=0.05),
            go("idle_hold", "hit_state_2", [on("being_hit")], duration=0.05),
            go("walk_state", "hit_state", [on("being_hit")], duration=0.05),
            go("run_state", "hit_state", [on("being_hit")], duration=0.05),
            go("aim_state", "hit_state", [on("being_hit")], duration=0.05),
            go("shooting_state", "hit_state", [on("being_hit")], duration=0.05),
            go("crouch_hold", "hit_state", [on("being_hit")], duration=0.05),
            go("walk_state", "first_reaction_state", [on("being_react")]),
            go("idle_state", "run_state", [on("running")]),
            go("idle_hold", "run_state", [on("running")]),
            go("walk_state", "run_state", [on("running")]),
            go("idle_state", "walk_state", [moving], duration=0.2),
            go("idle_state", "idle_hold", exit_time=1.0, duration=0.1),
            go("idle_hold", "walk_state", [moving], duration=0.2),
            go("walk_state", "idle_state", [idle], duration=0.2),
            go("hit_state", "hit_recover", exit_time=1.0),
            go("hit_state_2", "hit_recover", exit_time=1.0),
            go("hit_recover", "first_reaction_state", [on("being_react")]),
            go("hit_recover", "run_state", [on("running")]),
            go("hit_recover", "aim_state", [on("attack")]),
            go("first_reaction_state", "hit_recover", exit_time=1.0),
            go("run_state", "aim_state", [on("attack"), off("being_hit")], duration=0.2),
            go("aim_state", "shooting_state", [on("shoot")], exit_time=1.0, duration=0.05),
            go("shooting_state", "aim_state", exit_time=1.0, duration=0.05),
            go("aim_state", "crouch_state", [off("shoot")], exit_time=1.0, duration=0.15),
            go("crouch_state", "crouch_hold", exit_time=1.0),
            go("crouch_hold", "aim_state", [on("shoot")], duration=0.15),
        ],
    }


def controllers():
    return {"soldier_first_kind": first_kind_controller(), "soldier_second_kind": second_kind_controller()}
