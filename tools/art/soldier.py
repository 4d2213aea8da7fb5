"""The skinned soldier, dressed as each of the five kinds, with its clips.

    blender -b --factory-startup -P tools/art/soldier.py -- --out content/models/ [--only soldier_heavy]

Writes content/models/<kind>.glb for soldier, soldier_cover, soldier_heavy,
paratrooper and tutorial_enemy, plus parachute.glb; and, for the four fighting
kinds, content/textures/<kind>_<desert|snowfield|harbour>.jpg: the same colour
atlas with the uniform, camouflage and kit in that terrain kind's colours (the
models carry the green valley's), which the game puts on the body in such a level. Each file holds the node
"Model" (the skeleton) with the bones Torso, Head, ArmL, ArmR, Rifle, LegL,
ShinL, LegR, ShinR in the hierarchy of the game's soldier rig, the skinned mesh
"Body", and one animation per pose clip of
the rig under the clip's own name (idle, walk, run, ... fall), keyed from the
same pose table the templates use (tools/contentgen/enemy_models.py). The
bind pose is the rig with every joint at rotation zero, so a bone object's
local transform in the game is the bone's transform here.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import bpy  # noqa: E402
from mathutils import Vector  # noqa: E402

import artlib as A  # noqa: E402
from contentgen import enemy_models as E  # noqa: E402

HIP = E.HIP_HEIGHT
BONES = {  # bone: (parent, position relative to the parent, in the game's frame)
    "Torso": (None, E.REST["Torso"][0]),
    "Head": ("Torso", E.REST["Torso/Head"][0]),
    "ArmL": ("Torso", E.REST["Torso/ArmL"][0]),
    "ArmR": ("Torso", E.REST["Torso/ArmR"][0]),
    "Rifle": ("Torso", E.REST["Torso/Rifle"][0]),
    "LegL": ("Torso", E.REST["Torso/LegL"][0]),
    "ShinL": ("LegL", E.REST["Torso/LegL/ShinL"][0]),
    "LegR": ("Torso", E.REST["Torso/LegR"][0]),
    "ShinR": ("LegR", E.REST["Torso/LegR/ShinR"][0]),
}


def bind_position(bone):
    parent, p = BONES[bone]
    v = Vector(p)
    while parent:
        parent, q = BONES[parent]
        v += Vector(q)
    return v


SKIN = (0.78, 0.58, 0.45)
BOOT = (0.10, 0.08, 0.07)
GUN = (0.09, 0.09, 0.10)
WOOD = (0.32, 0.20, 0.11)

# Each kind: uniform and its camouflage blotches, kit colour, head gear, torso kit.
KINDS = {
    "soldier": dict(uniform=(0.30, 0.36, 0.22), camo=[(0.20, 0.25, 0.14), (0.42, 0.40, 0.27)],
                    kit=(0.22, 0.26, 0.17), head="helmet", torso="pack"),
    "soldier_cover": dict(uniform=(0.60, 0.52, 0.37), camo=[(0.48, 0.38, 0.25), (0.70, 0.63, 0.48)],
                          kit=(0.40, 0.34, 0.24), head="cap", torso="vest"),
    "soldier_heavy": dict(uniform=(0.20, 0.22, 0.24), camo=[(0.13, 0.14, 0.16)], kit=(0.12, 0.13, 0.14),
                          gloves=(0.07, 0.07, 0.07), head="masked", torso="armour"),
    "paratrooper": dict(uniform=(0.34, 0.38, 0.46), camo=[(0.24, 0.27, 0.34), (0.44, 0.47, 0.52)],
                        kit=(0.24, 0.26, 0.30), head="goggles", torso="harness"),
    "tutorial_enemy": dict(uniform=(0.55, 0.22, 0.18), camo=[(0.40, 0.14, 0.11)], kit=(0.35, 0.12, 0.10),
                           head="helmet", torso="pack"),
}


# The same kinds dressed for the other terrain kinds (the green valley's is KINDS):
# uniform, camouflage blotches and kit in the land's colours, each still apart
# from its ground, so a soldier reads against it through the scope.
TERRAIN_DRESS = {
    "desert": {
        "soldier": dict(uniform=(0.55, 0.45, 0.30), camo=[(0.42, 0.32, 0.20), (0.66, 0.57, 0.40)], kit=(0.40, 0.32, 0.22)),
        "soldier_cover": dict(uniform=(0.64, 0.56, 0.40), camo=[(0.50, 0.40, 0.26), (0.76, 0.68, 0.52)],
                              kit=(0.46, 0.38, 0.27)),
        "soldier_heavy": dict(uniform=(0.30, 0.26, 0.22), camo=[(0.20, 0.17, 0.14)], kit=(0.18, 0.16, 0.14)),
        "paratrooper": dict(uniform=(0.50, 0.46, 0.38), camo=[(0.38, 0.34, 0.28), (0.60, 0.56, 0.46)],
                            kit=(0.34, 0.31, 0.26)),
    },
    "snowfield": {
        "soldier": dict(uniform=(0.46, 0.48, 0.50), camo=[(0.30, 0.32, 0.34), (0.64, 0.66, 0.68)], kit=(0.28, 0.30, 0.32)),
        "soldier_cover": dict(uniform=(0.52, 0.52, 0.50), camo=[(0.36, 0.36, 0.34), (0.68, 0.68, 0.66)],
                              kit=(0.34, 0.34, 0.32)),
        "soldier_heavy": dict(uniform=(0.24, 0.26, 0.30), camo=[(0.16, 0.17, 0.20)], kit=(0.14, 0.15, 0.17)),
        "paratrooper": dict(uniform=(0.50, 0.54, 0.60), camo=[(0.36, 0.40, 0.46), (0.70, 0.74, 0.80)],
                            kit=(0.30, 0.33, 0.38)),
    },
    "harbour": {
        "soldier": dict(uniform=(0.24, 0.30, 0.38), camo=[(0.16, 0.20, 0.27), (0.36, 0.42, 0.50)], kit=(0.18, 0.22, 0.28)),
        "soldier_cover": dict(uniform=(0.40, 0.42, 0.44), camo=[(0.28, 0.30, 0.32), (0.54, 0.56, 0.58)],
                              kit=(0.26, 0.28, 0.30)),
        "soldier_heavy": dict(uniform=(0.16, 0.17, 0.20), camo=[(0.10, 0.10, 0.12)], kit=(0.10, 0.11, 0.12)),
        "paratrooper": dict(uniform=(0.30, 0.34, 0.44), camo=[(0.22, 0.25, 0.33), (0.42, 0.46, 0.56)],
                            kit=(0.22, 0.24, 0.30)),
    },
}


def dress(name, look):
    """The materials a dress colours: the uniform with its camouflage, the kit, the helmet."""
    return dict(
        uniform=A.surface(name + "_uniform", look["uniform"], rough=0.85, camo=look["camo"], pattern_scale=5.0,
                          scale=14.0, bump=0.25, grime=0.3),
        kit=A.surface(name + "_kit", look["kit"], rough=0.75, scale=20.0, bump=0.3, grime=0.2),
        helmet=A.surface(name + "_helmet", [c * 0.9 for c in look["kit"]], rough=0.6, scale=12.0, bump=0.15,
                         grime=0.1))


def parts_for(kind, look):
    """The soldier's parts in the bind pose, each bound to one bone."""
    worn = dress(kind, look)
    uni, kit = worn["uniform"], worn["kit"]
    skin = A.surface(kind + "_skin", SKIN, rough=0.55, noise=0.05, scale=30.0, bump=0.05, grime=0)
    dark = A.surface(kind + "_dark", (0.04, 0.04, 0.04), rough=0.4, bump=0, grime=0)
    boot = A.surface(kind + "_boot", BOOT, rough=0.6, scale=25.0, bump=0.2, grime=0.1)
    glove = A.surface(kind + "_glove", look.get("gloves", SKIN), rough=0.6, scale=30.0, bump=0.05, grime=0)
    gun = A.surface(kind + "_gun", GUN, rough=0.35, metal=0.9, scale=40.0, bump=0.05, grime=0.1)
    wood = A.surface(kind + "_wood", WOOD, rough=0.6, pattern="wave", pattern_scale=18.0, bump=0.1, grime=0)
    helmet_m = worn["helmet"]
    P = []

    def add(bone, o):
        A.weight_to(o, bone)
        P.append(o)
        return o
    T = bind_position("Torso")
    H = bind_position("Head")
    # torso: hips, chest narrowing to the waist, belt, collar
    add("Torso", A.box("Hips", (0, T.y + 0.07, 0), (0.34, 0.2, 0.22), uni, bevel=0.05, segments=2))
    add("Torso", A.box("Chest", (0, T.y + 0.32, 0), (0.4, 0.4, 0.24), uni, bevel=0.07, segments=2,
                       taper=(1.15, 1.05)))
    add("Torso", A.box("Belt", (0, T.y + 0.15, 0), (0.36, 0.05, 0.24), boot, bevel=0.015, segments=1))
    add("Torso", A.box("Buckle", (0, T.y + 0.15, 0.125), (0.06, 0.04, 0.02), gun, bevel=0.005, segments=1))
    # head: neck, skull, nose, ears, eyes
    add("Head", A.cylinder("Neck", (0, H.y + 0.0, 0), 0.055, 0.12, skin, verts=10, bevel=0))
    add("Head", A.sphere("Skull", (0, H.y + 0.13, 0.0), (0.1, 0.125, 0.112), skin, segments=14, rings=9))
    add("Head", A.box("Nose", (0, H.y + 0.12, 0.11), (0.03, 0.05, 0.04), skin, bevel=0.01, segments=1,
                      rotation=(-10, 0, 0)))
    add("Head", A.box("Jaw", (0, H.y + 0.06, 0.04), (0.15, 0.06, 0.12), skin, bevel=0.025, segments=2))
    for s in (-1, 1):
        add("Head", A.sphere("Ear", (s * 0.1, H.y + 0.13, -0.005), (0.015, 0.03, 0.022), skin, segments=6, rings=4))
        add("Head", A.sphere("Eye", (s * 0.038, H.y + 0.155, 0.098), (0.016, 0.011, 0.01), dark, segments=6,
                             rings=4))
        add("Head", A.box("Brow", (s * 0.038, H.y + 0.175, 0.1), (0.045, 0.012, 0.015), dark, bevel=0.004,
                          segments=1))
    head_gear(kind, look, add, H, helmet_m, kit, dark)
    torso_kit(look["torso"], add, T, kit, boot, gun)
    # arms: shoulder, upper arm, elbow, forearm, hand (one bone each side, as the rig has)
    for side, s in (("L", -1), ("R", 1)):
        a = bind_position("Arm" + side)
        b = "Arm" + side
        add(b, A.sphere("Shoulder", (a.x, a.y - 0.02, 0), (0.075, 0.075, 0.08), uni, segments=10, rings=6))
        add(b, A.cylinder("UpperArm", (a.x, a.y - 0.15, 0), 0.066, 0.28, uni, verts=10, bevel=0.01,
                          radius2=0.07))
        add(b, A.sphere("Elbow", (a.x, a.y - 0.3, 0), (0.06, 0.06, 0.062), uni, segments=8, rings=5))
        add(b, A.cylinder("Forearm", (a.x, a.y - 0.43, 0), 0.05, 0.26, uni, verts=10, bevel=0.01, radius2=0.058))
        add(b, A.cylinder("Cuff", (a.x, a.y - 0.545, 0), 0.052, 0.03, kit, verts=10, bevel=0.005))
        add(b, A.box("Hand", (a.x, a.y - 0.6, 0.01), (0.06, 0.1, 0.085), glove, bevel=0.025, segments=2))
        add(b, A.box("Thumb", (a.x - s * 0.035, a.y - 0.585, 0.035), (0.025, 0.05, 0.025), glove, bevel=0.01,
                     segments=1))
    # legs: thigh (leg bone), knee pad, shin and boot (shin bone)
    for side, s in (("L", -1), ("R", 1)):
        lg = bind_position("Leg" + side)
        sh = bind_position("Shin" + side)
        add("Leg" + side, A.cylinder("Thigh", (lg.x, lg.y - 0.22, 0), 0.07, 0.46, uni, verts=12, bevel=0.01,
                                     radius2=0.095))
        add("Leg" + side, A.box("Pocket", (lg.x + s * 0.085, lg.y - 0.24, 0.01), (0.03, 0.14, 0.12), uni,
                                bevel=0.012, segments=1))
        add("Shin" + side, A.box("KneePad", (sh.x, sh.y - 0.03, 0.06), (0.1, 0.1, 0.04), kit, bevel=0.015,
                                 segments=1))
        add("Shin" + side, A.cylinder("Shin", (sh.x, sh.y - 0.19, 0), 0.052, 0.38, uni, verts=12, bevel=0.01,
                                      radius2=0.068))
        add("Shin" + side, A.box("Boot", (sh.x, sh.y - 0.42, 0.04), (0.11, 0.12, 0.26), boot, bevel=0.03,
                                 segments=2))
        add("Shin" + side, A.box("Sole", (sh.x, sh.y - 0.485, 0.045), (0.115, 0.025, 0.275), dark, bevel=0.008,
                                 segments=1))
    rifle(add, gun, wood, dark)
    return P


def head_gear(kind, look, add, H, helmet_m, kit, dark):
    y = H.y + 0.13
    g = look["head"]
    if g in ("helmet", "masked", "goggles"):
        r = 1.1 if g == "masked" else 1.0
        add("Head", A.sphere("Helmet", (0, y + 0.045, -0.005), (0.132 * r, 0.105 * r, 0.142 * r), helmet_m,
                             segments=16, rings=8))
        add("Head", A.cylinder("Rim", (0, y + 0.0, -0.005), 0.14 * r, 0.02, helmet_m, verts=18, bevel=0.005,
                               radius2=0.145 * r))
        add("Head", A.box("Strap", (0, y - 0.075, 0.04), (0.2, 0.018, 0.04), dark, bevel=0.005, segments=1))
        add("Head", A.box("Cover", (0, y + 0.12, -0.02), (0.12, 0.03, 0.14), kit, bevel=0.01, segments=1))
    if g == "cap":
        add("Head", A.cylinder("Cap", (0, y + 0.07, -0.005), 0.112, 0.07, helmet_m, verts=16, bevel=0.015,
                               radius2=0.1))
        add("Head", A.box("Peak", (0, y + 0.045, 0.11), (0.18, 0.015, 0.09), helmet_m, bevel=0.006, segments=1,
                          rotation=(8, 0, 0)))
    if g == "masked":
        add("Head", A.box("Mask", (0, y - 0.04, 0.085), (0.17, 0.11, 0.07), dark, bevel=0.02, segments=2))
        add("Head", A.box("Visor", (0, y + 0.025, 0.11), (0.19, 0.045, 0.035),
                          A.surface(kind + "_visor", (0.12, 0.22, 0.28), rough=0.1, metal=0.6, bump=0, grime=0),
                          bevel=0.01, segments=1))
    if g == "goggles":
        add("Head", A.box("Goggles", (0, y + 0.06, 0.115), (0.17, 0.045, 0.04),
                          A.surface(kind + "_lens", (0.18, 0.28, 0.32), rough=0.15, metal=0.5, bump=0, grime=0),
                          bevel=0.012, segments=1))


def torso_kit(what, add, T, kit, boot, gun):
    y = T.y
    if what in ("pack", "armour", "harness"):
        h = 0.44 if what == "armour" else 0.38
        add("Torso", A.box("Pack", (0, y + 0.33, -0.19), (0.32, h, 0.14), kit, bevel=0.04, segments=2))
        add("Torso", A.box("PackFlap", (0, y + 0.33 + h / 2 - 0.03, -0.19), (0.3, 0.08, 0.16), kit, bevel=0.02,
                           segments=1))
        if what == "pack":
            add("Torso", A.cylinder("Bedroll", (0, y + 0.56, -0.17), 0.06, 0.34, boot, axis="x", verts=10,
                                    bevel=0.01))
    if what in ("vest", "armour", "harness"):
        thick = {"vest": 0.27, "armour": 0.3, "harness": 0.25}[what]
        add("Torso", A.box("Vest", (0, y + 0.34, 0.0), (0.41, 0.34, thick), kit, bevel=0.05, segments=2,
                           taper=(1.06, 1.0)))
    if what in ("vest", "armour"):
        for i, x in enumerate((-0.12, 0, 0.12)):
            add("Torso", A.box("Pouch", (x, y + 0.22, 0.15), (0.09, 0.11, 0.05), kit, bevel=0.015, segments=1))
    if what == "armour":
        add("Torso", A.box("Collar", (0, y + 0.55, 0), (0.32, 0.08, 0.27), kit, bevel=0.03, segments=2))
        for s in (-1, 1):
            add("Torso", A.box("Pauldron", (s * 0.25, y + 0.5, 0), (0.13, 0.07, 0.2), kit, bevel=0.025,
                               segments=2, rotation=(0, 0, s * -20)))
    if what == "harness":
        for s in (-1, 1):
            add("Torso", A.box("Strap", (s * 0.11, y + 0.34, 0.13), (0.045, 0.4, 0.02), boot, bevel=0.006,
                               segments=1))
        add("Torso", A.box("Reserve", (0, y + 0.2, 0.16), (0.24, 0.12, 0.08), kit, bevel=0.02, segments=1))


def rifle(add, gun, wood, dark):
    r = bind_position("Rifle")
    x, y, z = r.x, r.y, r.z
    add("Rifle", A.box("Stock", (x, y - 0.03, z - 0.22), (0.05, 0.1, 0.22), wood, bevel=0.015, segments=1,
                       taper=(1.0, 0.8)))
    add("Rifle", A.box("Receiver", (x, y, z + 0.05), (0.06, 0.08, 0.36), gun, bevel=0.01, segments=1))
    add("Rifle", A.box("Magazine", (x, y - 0.1, z + 0.08), (0.04, 0.14, 0.07), gun, bevel=0.008, segments=1,
                       rotation=(15, 0, 0)))
    add("Rifle", A.box("Grip", (x, y - 0.07, z - 0.06), (0.035, 0.09, 0.045), dark, bevel=0.008, segments=1,
                       rotation=(-20, 0, 0)))
    add("Rifle", A.box("Handguard", (x, y - 0.005, z + 0.28), (0.055, 0.065, 0.2), wood, bevel=0.012,
                       segments=1))
    add("Rifle", A.cylinder("Barrel", (x, y + 0.01, z + 0.42), 0.012, 0.3, gun, axis="z", verts=8, bevel=0))
    add("Rifle", A.cylinder("Muzzle", (x, y + 0.01, z + 0.56), 0.018, 0.04, gun, axis="z", verts=8, bevel=0))
    add("Rifle", A.box("Sight", (x, y + 0.055, z + 0.0), (0.02, 0.03, 0.08), gun, bevel=0.005, segments=1))


def skeleton():
    """The armature "Model": one short upright bone per joint with roll zero. An
    upright bone's own axes export as glTF's, so every exported node has an
    identity rest rotation and its pose is the game's local transform."""
    arm = bpy.data.armatures.new("Model")
    rig = bpy.data.objects.new("Model", arm)
    bpy.context.scene.collection.objects.link(rig)
    bpy.context.view_layer.objects.active = rig
    bpy.ops.object.mode_set(mode="EDIT")
    for name in BONES:
        b = arm.edit_bones.new(name)
        p = bind_position(name)
        b.head = A.G(*p)
        b.tail = b.head + Vector((0, 0, 0.08))
        b.roll = 0
    for name, (parent, _) in BONES.items():
        if parent:
            arm.edit_bones[name].parent = arm.edit_bones[parent]
            arm.edit_bones[name].use_connect = False
    bpy.ops.object.mode_set(mode="OBJECT")
    return rig


def clips(rig):
    """One action per clip of the rig, each on an NLA track of its name (the
    exporter writes one animation per track)."""
    fps = bpy.context.scene.render.fps
    rig.animation_data_create()
    for pb in rig.pose.bones:
        pb.rotation_mode = "QUATERNION"
    for c in E.clips():
        act = bpy.data.actions.new(c["name"])
        rig.animation_data.action = act
        for k in c["keys"]:
            bone = k["path"].split("/")[-1]
            pb = rig.pose.bones[bone]
            rest = Vector(BONES[bone][1])
            d = Vector(k["position"]) - rest
            pb.location = A.bone_offset(d)
            pb.rotation_quaternion = A.bone_quat(A.game_quat(*k["rotation"]))
            frame = k["time"] * fps
            pb.keyframe_insert("location", frame=frame, group=bone)
            pb.keyframe_insert("rotation_quaternion", frame=frame, group=bone)
        for fc in act.fcurves:
            for kp in fc.keyframe_points:
                kp.interpolation = "LINEAR"
        track = rig.animation_data.nla_tracks.new()
        track.name = c["name"]
        track.strips.new(c["name"], 0, act)
        rig.animation_data.action = None
    for pb in rig.pose.bones:
        pb.location = (0, 0, 0)
        pb.rotation_quaternion = (1, 0, 0, 0)


def build(kind, args):
    A.reset(args.seed)
    look = KINDS[kind]
    parts = parts_for(kind, look)
    body = A.join(parts, "Body")

    def rigged():
        rig = skeleton()
        body.parent = rig
        body.modifiers.new("skin", "ARMATURE").object = rig
        clips(rig)
        return [rig]
    textures = os.path.join(args.out, "..", "textures")
    os.makedirs(textures, exist_ok=True)

    def recolour(terrain):
        def swap():
            worn = dress("%s_%s" % (kind, terrain), TERRAIN_DRESS[terrain][kind])
            old = {}
            for slot in body.material_slots:
                part = slot.material.name[len(kind) + 1:]
                if slot.material.name.startswith(kind + "_") and part in worn:
                    old[slot.slot_index] = slot.material
                    slot.material = worn[part]

            def put_back():
                for i, m in old.items():
                    body.material_slots[i].material = m
            return put_back
        return swap
    variants = {os.path.join(textures, "%s_%s.jpg" % (kind, t)): recolour(t)
                for t in TERRAIN_DRESS if kind in TERRAIN_DRESS[t]}
    A.finish(args, kind, [body], 1024, extra=rigged, animations=True, variants=variants)


def parachute(args):
    A.reset(args.seed)
    canopy = A.surface("canopy", (0.86, 0.84, 0.76), rough=0.9, pattern="wave", pattern_scale=3.0,
                       pattern_colour=(0.62, 0.6, 0.52), bump=0.05, grime=0)
    cord = A.surface("cord", (0.3, 0.3, 0.28), rough=0.9, bump=0, grime=0)
    import math
    pts = [(2.1 * math.sin(a), 0.65 * math.cos(a) - 0.1) for a in [i * math.pi / 2 / 8 for i in range(1, 9)]]
    pts = [(0.35, 0.62)] + pts
    parts = [A.from_profile("Canopy", pts, (0, 0, 0), canopy, verts=24)]
    for i in range(6):
        a = i * math.pi / 3
        parts.append(A.cylinder("Cord", (0.9 * math.cos(a), -1.7, 0.9 * math.sin(a)), 0.012, 3.0, cord, verts=4,
                                bevel=0))
    A.finish(args, "parachute", [A.join(parts, "Parachute")], 512)


MODELS = {kind: (lambda args, kind=kind: build(kind, args)) for kind in KINDS}
MODELS["parachute"] = parachute
A.run(__doc__.split("\n")[0], MODELS)
