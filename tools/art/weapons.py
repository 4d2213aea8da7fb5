"""The player's weapons in hand: the five rifles, the rocket launcher and the kit,
with the gloved hands that hold them, on one atlas.

    blender -b --factory-startup -P tools/art/weapons.py -- --out content/models/ [--sprites content/sprites/]

Writes content/models/weapons.glb and, for the main menu's weapon cards, one
side view of each rifle (content/sprites/weapon_rifle_N.png). Nodes, each
modelled about its own origin in the weapon's frame (X right, Y up, Z along the
barrel; the template places the node's object where its part sits):

  RifleN, RifleNBolt, RifleNMag   N = 1..5: the body, the bolt (handle at its
                                  origin) and the magazine (its centre)
  RifleHands                      gloves and sleeves on the rifles' grip and forend
  Launcher, Rocket, LauncherHands the rocket launcher, its rocket (also the one in flight)
  KitTubes, KitCarbine, Missile   the kit's twin-tube seeker, its rifle form, its missile
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, ".."))

import bmesh  # noqa: E402
import bpy  # noqa: E402
from mathutils import Vector  # noqa: E402

import artlib as A  # noqa: E402
from contentgen import weapon_models as W  # noqa: E402

# Where the moving parts sit in the rifle (the templates place them there too).
BOLT_AT = (0.05, 0.03, -0.02)
MAG_AT = (0, -0.07, 0.05)
SCOPE_AT = (0, 0.075, 0.02)

# Each rifle's look beside the template's numbers: stock style, muzzle device, scope objective radius.
STYLE = {
    "rifle_1": dict(stock="sporter", muzzle="crown", bell=0.026, finish=(0.18, 0.18, 0.2)),
    "rifle_2": dict(stock="tactical", muzzle="flash", bell=0.022, finish=(0.08, 0.08, 0.09)),
    "rifle_3": dict(stock="thumbhole", muzzle="suppressor", bell=0.028, finish=(0.16, 0.17, 0.15)),
    "rifle_4": dict(stock="skeleton", muzzle="brake", bell=0.022, finish=(0.10, 0.10, 0.10)),
    "rifle_5": dict(stock="heavy", muzzle="big_brake", bell=0.032, finish=(0.14, 0.15, 0.14)),
}


def limb(name, a, b, r1, r2, mat, verts=10, bevel=0.004):
    """A tapered round piece from game point a (radius r1) to b (radius r2)."""
    a, b = Vector(a), Vector(b)
    d = (b - a).normalized()
    up = Vector((0, 1, 0)) if abs(d.y) < 0.9 else Vector((1, 0, 0))
    u = d.cross(up).normalized()
    w = d.cross(u)
    mid, length = (a + b) / 2, (b - a).length
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, segments=verts, radius1=r1, radius2=r2, depth=length)
    for v in bm.verts:
        x, y, z = v.co
        p = mid + u * x + w * y + d * z
        v.co = A.G(p.x, p.y, p.z)
    o = A._new(name, bm)
    return A._finish(o, mat, min(bevel, r1 * 0.4, r2 * 0.4), 1, None)


def lathe_z(name, profile, z0, mat, verts=16, at=(0, 0, 0)):
    """A lathe about the weapon's Z: (radius, z) points from z0."""
    o = A.from_profile(name, [(r, z - z0) for r, z in profile], (0, 0, 0), mat, verts=verts)
    o.rotation_mode = "QUATERNION"
    o.rotation_quaternion = A.blender_quat(A.game_quat(90, 0, 0))
    o.location = A.G(at[0], at[1], at[2] + z0)
    return o


def materials():
    S = A.surface
    m = dict(
        steel=S("w_steel", (0.13, 0.13, 0.14), rough=0.35, metal=0.85, scale=40.0, bump=0.03, grime=0.1),
        bright=S("w_bright", (0.45, 0.45, 0.46), rough=0.3, metal=0.9, scale=40.0, bump=0.02, grime=0),
        polymer=S("w_polymer", (0.07, 0.07, 0.075), rough=0.65, scale=60.0, bump=0.25, grime=0.05),
        rubber=S("w_rubber", (0.05, 0.05, 0.05), rough=0.9, scale=80.0, bump=0.4, grime=0),
        glass=S("w_glass", (0.05, 0.12, 0.2), rough=0.05, metal=0.5, noise=0.02, bump=0, grime=0),
        brass=S("w_brass", (0.78, 0.6, 0.25), rough=0.35, metal=0.9, scale=30.0, bump=0.02, grime=0),
        glove=S("w_glove", (0.16, 0.14, 0.12), rough=0.75, scale=90.0, bump=0.35, grime=0),
        knuckle=S("w_knuckle", (0.07, 0.07, 0.07), rough=0.55, scale=60.0, bump=0.2, grime=0),
        sleeve=S("w_sleeve", (0.30, 0.33, 0.22), rough=0.9, camo=[(0.2, 0.23, 0.14), (0.42, 0.4, 0.28)],
                 pattern_scale=14.0, scale=50.0, bump=0.3, grime=0.2),
        cuff=S("w_cuff", (0.22, 0.24, 0.17), rough=0.9, scale=70.0, bump=0.3, grime=0),
        tube=S("w_tube", (0.27, 0.31, 0.2), rough=0.6, metal=0.2, scale=8.0, bump=0.08, grime=0.35, noise=0.12),
        warhead=S("w_warhead", (0.30, 0.34, 0.24), rough=0.5, metal=0.3, scale=10.0, bump=0.05, grime=0.2),
        kit=S("w_kit", (0.30, 0.33, 0.29), rough=0.55, metal=0.2, scale=6.0, bump=0.08, grime=0.3, noise=0.1),
        band=S("w_band", (0.75, 0.6, 0.15), rough=0.5, noise=0.03, bump=0, grime=0),
        lens_red=S("w_lens_red", (0.5, 0.05, 0.05), rough=0.1, metal=0.3, noise=0.02, bump=0, grime=0),
    )
    for name, stock, *_ in W.RIFLES:
        style = STYLE[name]
        # the table's colours are the flat primitives' display colours: deepen them for a lit, textured stock
        stock = [c ** 1.6 for c in stock]
        if style["stock"] == "sporter":
            m[name] = S(name + "_wood", stock, rough=0.45, pattern="wave", pattern_scale=60.0,
                        pattern_colour=[c * 0.6 for c in stock], scale=20.0, bump=0.08, grime=0.05)
        else:
            m[name] = S(name + "_stock", stock, rough=0.6, scale=30.0, bump=0.15, grime=0.1, noise=0.1)
        m[name + "_finish"] = S(name + "_metal", style["finish"], rough=0.4, metal=0.75, scale=45.0, bump=0.04,
                                grime=0.08)
    return m


# ---- rifles -----------------------------------------------------------------

def scope(m, length, bell, finish):
    x, y, z = SCOPE_AT
    h = length / 2
    p = [A.cylinder("Tube", (x, y, z), 0.016, length * 0.62, finish, axis="z", verts=18, bevel=0.002),
         lathe_z("Objective", [(0.016, z + h * 0.55), (bell, z + h * 0.85), (bell, z + h), (bell * 0.9, z + h)],
                 z + h * 0.55, finish, verts=20, at=(x, y, 0)),
         lathe_z("Eyepiece", [(0.016, z - h * 0.6), (0.021, z - h * 0.8), (0.021, z - h), (0.018, z - h)],
                 z - h * 0.6, finish, verts=18, at=(x, y, 0)),
         A.cylinder("Lens", (x, y, z + h - 0.002), bell * 0.88, 0.004, m["glass"], axis="z", verts=20, bevel=0),
         A.cylinder("EyeLens", (x, y, z - h + 0.002), 0.017, 0.004, m["glass"], axis="z", verts=16, bevel=0),
         A.cylinder("Elevation", (x, y + 0.024, z), 0.011, 0.016, finish, axis="y", verts=12, bevel=0.002),
         A.cylinder("Windage", (x + 0.024, y, z), 0.011, 0.016, finish, axis="x", verts=12, bevel=0.002),
         A.box("TurretBase", (x, y, z), (0.04, 0.04, 0.05), finish, bevel=0.008, segments=2)]
    for dz in (-0.08, 0.08):
        p.append(A.torus("Ring", (x, y, z + dz), 0.018, 0.004, m["steel"], segments=16, ring=6,
                         rotation=(90, 0, 0)))
        p.append(A.box("Mount", (x, y - 0.03, z + dz), (0.022, 0.028, 0.018), m["steel"], bevel=0.004, segments=1))
    return p


def muzzle(kind, m, z, finish):
    if kind == "crown":
        return [A.cylinder("Crown", (0, 0.005, z + 0.01), 0.012, 0.02, finish, axis="z", verts=14, bevel=0.002)]
    if kind == "flash":
        p = [A.cylinder("Hider", (0, 0.005, z + 0.03), 0.013, 0.06, m["steel"], axis="z", verts=14, bevel=0.002)]
        for a in range(0, 360, 90):
            r = math.radians(a)
            p.append(A.box("Slot", (0.012 * math.cos(r), 0.005 + 0.012 * math.sin(r), z + 0.04), (0.006, 0.006, 0.035),
                           m["polymer"], bevel=0.001, segments=1, rotation=(0, 0, a)))
        return p
    if kind == "suppressor":
        return [A.cylinder("Can", (0, 0.005, z + 0.09), 0.021, 0.18, m["polymer"], axis="z", verts=18, bevel=0.004),
                A.cylinder("CanCap", (0, 0.005, z + 0.18), 0.018, 0.01, m["steel"], axis="z", verts=18, bevel=0.002)]
    if kind == "brake":
        return [A.box("Brake", (0, 0.005, z + 0.035), (0.03, 0.026, 0.07), m["steel"], bevel=0.006, segments=2),
                A.box("Port", (0, 0.005, z + 0.03), (0.034, 0.012, 0.015), m["polymer"], bevel=0.002, segments=1)]
    # big_brake: two chambers
    return [A.box("Brake", (0, 0.005, z + 0.05), (0.05, 0.036, 0.1), m["steel"], bevel=0.008, segments=2),
            A.box("Port", (0, 0.005, z + 0.03), (0.054, 0.018, 0.02), m["polymer"], bevel=0.002, segments=1),
            A.box("Port", (0, 0.005, z + 0.07), (0.054, 0.018, 0.02), m["polymer"], bevel=0.002, segments=1)]


def stock(kind, m, wood, finish):
    if kind == "sporter":
        return [A.box("Butt", (0, -0.035, -0.3), (0.045, 0.11, 0.26), wood, bevel=0.014, segments=3,
                      taper=(0.9, 0.85)),
                A.box("Comb", (0, 0.02, -0.28), (0.04, 0.03, 0.2), wood, bevel=0.012, segments=2),
                A.box("Wrist", (0, -0.035, -0.16), (0.04, 0.07, 0.08), wood, bevel=0.014, segments=2),
                A.box("Pad", (0, -0.035, -0.435), (0.047, 0.115, 0.018), m["rubber"], bevel=0.006, segments=2),
                A.box("Forend", (0, -0.025, 0.26), (0.05, 0.045, 0.3), wood, bevel=0.014, segments=3,
                      taper=(0.9, 1.0)),
                A.box("Tip", (0, -0.025, 0.415), (0.046, 0.04, 0.015), m["polymer"], bevel=0.006, segments=1)]
    if kind == "tactical":
        p = [A.cylinder("Buffer", (0, 0.0, -0.24), 0.016, 0.2, m["steel"], axis="z", verts=14, bevel=0.003),
             A.box("Butt", (0, -0.025, -0.34), (0.042, 0.1, 0.16), m["polymer"], bevel=0.01, segments=2,
                   taper=(0.95, 1.0)),
             A.box("Cheek", (0, 0.028, -0.33), (0.038, 0.02, 0.12), m["polymer"], bevel=0.006, segments=1),
             A.box("Pad", (0, -0.025, -0.425), (0.044, 0.1, 0.014), m["rubber"], bevel=0.005, segments=1),
             A.box("Handguard", (0, 0.0, 0.27), (0.05, 0.05, 0.3), finish, bevel=0.01, segments=2)]
        for i in range(12):  # the top rail's teeth
            p.append(A.box("Rail", (0, 0.028, 0.14 + i * 0.022), (0.022, 0.008, 0.012), m["steel"], bevel=0.001,
                           segments=1))
        for s in (-1, 1):
            for i in range(4):
                p.append(A.box("Vent", (s * 0.026, 0.0, 0.18 + i * 0.055), (0.004, 0.016, 0.03), m["polymer"],
                               bevel=0.002, segments=1))
        return p
    if kind == "thumbhole":
        return [A.box("ButtTop", (0, 0.005, -0.29), (0.042, 0.04, 0.24), wood, bevel=0.012, segments=2),
                A.box("ButtLow", (0, -0.085, -0.31), (0.042, 0.04, 0.22), wood, bevel=0.012, segments=2),
                A.box("Rear", (0, -0.04, -0.41), (0.044, 0.13, 0.04), wood, bevel=0.012, segments=2),
                A.box("Pad", (0, -0.04, -0.435), (0.046, 0.13, 0.015), m["rubber"], bevel=0.005, segments=1),
                A.box("Thumb", (0, -0.04, -0.18), (0.042, 0.13, 0.04), wood, bevel=0.014, segments=2),
                A.box("Forend", (0, -0.025, 0.27), (0.056, 0.05, 0.32), wood, bevel=0.016, segments=3,
                      taper=(0.85, 1.0))]
    if kind == "skeleton":
        p = [A.box("Top", (0, 0.012, -0.29), (0.03, 0.022, 0.26), finish, bevel=0.006, segments=1),
             A.box("Low", (0, -0.09, -0.32), (0.03, 0.022, 0.22), finish, bevel=0.006, segments=1,
                   rotation=(-8, 0, 0)),
             A.box("Plate", (0, -0.04, -0.42), (0.04, 0.13, 0.02), m["polymer"], bevel=0.006, segments=1),
             A.box("Pad", (0, -0.04, -0.434), (0.042, 0.13, 0.012), m["rubber"], bevel=0.004, segments=1),
             A.box("Cheek", (0, 0.032, -0.3), (0.034, 0.022, 0.1), wood, bevel=0.008, segments=1),
             A.box("Handguard", (0, -0.005, 0.25), (0.052, 0.05, 0.28), wood, bevel=0.012, segments=2,
                   taper=(0.9, 1.0))]
        for i in range(5):
            p.append(A.box("Slot", (0.0, -0.005, 0.15 + i * 0.05), (0.054, 0.012, 0.02), m["polymer"], bevel=0.002,
                           segments=1))
        return p
    # heavy: a chassis with a cheek riser, a monopod and a long forend
    return [A.box("Butt", (0, -0.03, -0.295), (0.05, 0.12, 0.29), wood, bevel=0.012, segments=2),
            A.box("Riser", (0, 0.04, -0.31), (0.044, 0.03, 0.14), finish, bevel=0.006, segments=1),
            A.box("Pad", (0, -0.03, -0.44), (0.052, 0.13, 0.025), m["rubber"], bevel=0.006, segments=2),
            A.cylinder("Monopod", (0, -0.11, -0.36), 0.009, 0.09, m["steel"], axis="y", verts=10, bevel=0.002),
            A.box("Forend", (0, -0.02, 0.28), (0.064, 0.055, 0.38), finish, bevel=0.012, segments=2),
            A.box("Rail", (0, 0.012, 0.28), (0.024, 0.012, 0.34), m["steel"], bevel=0.002, segments=1)]


def rifle_body(m, name, barrel, scope_len, bipod):
    style = STYLE[name]
    finish = m[name + "_finish"]
    wood = m[name]
    heavy = style["stock"] == "heavy"
    br = 0.015 if heavy else 0.012
    p = [A.box("Receiver", (0, 0, 0), (0.055, 0.06, 0.32), finish, bevel=0.01, segments=2),
         A.box("Port", (0.028, 0.012, -0.01), (0.004, 0.022, 0.075), m["polymer"], bevel=0.001, segments=1),
         A.cylinder("Barrel", (0, 0.005, 0.16 + barrel / 2), br, barrel, m["steel"], axis="z", verts=14,
                    bevel=0.002, radius2=br * 0.8),
         A.box("Grip", (0, -0.07, -0.12), (0.034, 0.09, 0.05), wood if style["stock"] in ("sporter", "thumbhole")
               else m["polymer"], bevel=0.012, segments=2, rotation=(-20, 0, 0), taper=(1.0, 1.1)),
         A.box("Guard", (0, -0.063, -0.05), (0.02, 0.006, 0.09), m["steel"], bevel=0.002, segments=1),
         A.box("GuardFront", (0, -0.045, -0.008), (0.02, 0.04, 0.006), m["steel"], bevel=0.002, segments=1),
         A.box("Trigger", (0, -0.048, -0.055), (0.008, 0.03, 0.008), m["bright"], bevel=0.002, segments=1,
               rotation=(15, 0, 0)),
         A.box("Well", (0, -0.04, 0.05), (0.05, 0.03, 0.085), finish, bevel=0.006, segments=1)]
    if style["stock"] == "thumbhole":  # a fluted barrel
        for a in range(0, 360, 60):
            r = math.radians(a)
            p.append(A.box("Flute", (br * 0.85 * math.cos(r), 0.005 + br * 0.85 * math.sin(r), 0.16 + barrel * 0.55),
                           (0.004, 0.004, barrel * 0.6), m["polymer"], bevel=0.001, segments=1, rotation=(0, 0, a)))
    p += stock(style["stock"], m, wood, finish)
    p += scope(m, scope_len, style["bell"], finish)
    p += muzzle(style["muzzle"], m, 0.16 + barrel, finish)
    if bipod:  # legs folded along the barrel under the forend's tip
        for s in (-1, 1):
            p.append(limb("BipodLeg", (s * 0.02, -0.05, 0.4), (s * 0.024, -0.04, 0.62), 0.006, 0.005, m["steel"]))
            p.append(A.sphere("Foot", (s * 0.024, -0.04, 0.625), (0.008, 0.008, 0.008), m["rubber"], segments=8,
                              rings=5))
        p.append(A.box("BipodHead", (0, -0.055, 0.4), (0.05, 0.02, 0.03), m["steel"], bevel=0.004, segments=1))
    return p


def rifle_bolt(m, semi):
    """About the bolt's origin, where its handle rises from the receiver's right edge."""
    if semi:  # a charging handle
        return [A.box("Handle", (0.004, 0, 0), (0.014, 0.012, 0.03), m["polymer"], bevel=0.004, segments=1),
                A.box("Latch", (0.012, 0, -0.01), (0.01, 0.016, 0.012), m["steel"], bevel=0.003, segments=1)]
    return [A.cylinder("Shroud", (-0.028, -0.005, -0.02), 0.011, 0.07, m["bright"], axis="z", verts=12, bevel=0.002),
            limb("Handle", (-0.02, -0.005, 0.0), (0.02, -0.012, 0.0), 0.005, 0.004, m["bright"], verts=8),
            A.sphere("Knob", (0.027, -0.016, 0.0), (0.012, 0.012, 0.012), m["polymer"], segments=12, rings=8)]


def rifle_mag(m, name, long_mag):
    finish = m[name + "_finish"]
    if not long_mag:  # a flush floorplate of an internal magazine
        return [A.box("Floor", (0, 0.0, 0), (0.04, 0.05, 0.07), finish, bevel=0.008, segments=2),
                A.box("Button", (0, -0.02, -0.038), (0.01, 0.008, 0.006), m["bright"], bevel=0.002, segments=1)]
    if STYLE[name]["stock"] == "tactical":  # a curved box magazine
        p = []
        for i in range(4):
            p.append(A.box("Mag", (0, 0.03 - i * 0.027, 0.004 * i * i), (0.032, 0.03, 0.07), m["polymer"],
                           bevel=0.005, segments=1, rotation=(-6 * i, 0, 0)))
        p.append(A.box("Base", (0, -0.075, 0.04), (0.038, 0.012, 0.078), m["rubber"], bevel=0.004, segments=1,
                       rotation=(-20, 0, 0)))
        return p
    return [A.box("Mag", (0, 0, 0), (0.036, 0.1, 0.07), m["polymer"] if name != "rifle_5" else finish, bevel=0.006,
                  segments=2),
            A.box("Base", (0, -0.053, 0), (0.04, 0.012, 0.076), m["rubber"], bevel=0.004, segments=1),
            A.box("Rib", (0.019, 0, 0), (0.003, 0.07, 0.05), m["steel"], bevel=0.001, segments=1)]


# ---- hands ------------------------------------------------------------------

def finger(m, points, r=0.0095):
    """A gloved finger along its joints (a knuckle ball at each)."""
    out = []
    for a, b in zip(points, points[1:]):
        out.append(limb("Finger", a, b, r, r * 0.92, m["glove"], verts=8, bevel=0.002))
        out.append(A.sphere("Joint", b, (r, r, r), m["glove"], segments=8, rings=5))
    return out


def right_hand(m, grip, wrist_to):
    """A right hand round a pistol grip whose centre is `grip`; the arm runs off toward `wrist_to`."""
    gx, gy, gz = grip
    p = [A.box("Palm", (gx + 0.032, gy - 0.01, gz - 0.03), (0.03, 0.095, 0.085), m["glove"], bevel=0.012,
               segments=2, rotation=(-20, 0, 0)),
         A.box("Knuckles", (gx + 0.038, gy + 0.0, gz - 0.002), (0.012, 0.07, 0.03), m["knuckle"], bevel=0.006,
               segments=1, rotation=(-20, 0, 0))]
    for i in range(3):  # middle, ring, little finger round the grip's front
        y = gy - 0.012 - i * 0.021
        zt = gz + 0.004 * i
        p += finger(m, [(gx + 0.03, y, zt + 0.0), (gx + 0.02, y, zt + 0.038), (gx - 0.01, y - 0.004, zt + 0.04),
                        (gx - 0.024, y - 0.006, zt + 0.018)], r=0.0095 - 0.0008 * i)
    # the index finger along the trigger guard to the trigger
    p += finger(m, [(gx + 0.03, gy + 0.02, gz + 0.0), (gx + 0.018, gy + 0.03, gz + 0.045),
                    (gx + 0.004, gy + 0.024, gz + 0.065)])
    # the thumb over the wrist of the stock, on the far side
    p += finger(m, [(gx + 0.028, gy + 0.045, gz - 0.035), (gx - 0.005, gy + 0.07, gz - 0.03),
                    (gx - 0.03, gy + 0.068, gz + 0.0)], r=0.011)
    wrist = Vector((gx + 0.035, gy - 0.06, gz - 0.07))
    arm = (Vector(wrist_to) - wrist).normalized()
    p += [limb("Wrist", wrist + arm * -0.01, wrist + arm * 0.06, 0.028, 0.032, m["glove"]),
          limb("Cuff", wrist + arm * 0.05, wrist + arm * 0.11, 0.038, 0.04, m["cuff"]),
          limb("Sleeve", wrist + arm * 0.1, wrist + arm * 0.5, 0.042, 0.055, m["sleeve"], verts=12),
          A.box("Strap", tuple(wrist + arm * 0.035), (0.05, 0.01, 0.05), m["knuckle"], bevel=0.004, segments=1)]
    return p


def left_hand(m, at, width, wrist_to):
    """A left hand cupping a forend from below at `at` (its underside's centre); `width` is the forend's."""
    x, y, z = at
    p = [A.box("Palm", (x - 0.004, y - 0.016, z), (0.07, 0.026, 0.09), m["glove"], bevel=0.011, segments=2,
               rotation=(0, 0, 12))]
    for i in range(4):  # fingers up the right side
        zz = z + 0.032 - i * 0.021
        p += finger(m, [(x + 0.028, y - 0.018, zz), (x + width / 2 + 0.012, y + 0.0, zz),
                        (x + width / 2 + 0.01, y + 0.03, zz - 0.004)], r=0.0092 - 0.0006 * i)
    # the thumb along the left side
    p += finger(m, [(x - 0.03, y - 0.01, z - 0.03), (x - width / 2 - 0.01, y + 0.012, z + 0.0),
                    (x - width / 2 - 0.009, y + 0.02, z + 0.035)], r=0.011)
    wrist = Vector((x - 0.02, y - 0.04, z - 0.04))
    arm = (Vector(wrist_to) - wrist).normalized()
    p += [limb("Wrist", wrist + arm * -0.01, wrist + arm * 0.06, 0.028, 0.032, m["glove"]),
          limb("Cuff", wrist + arm * 0.05, wrist + arm * 0.11, 0.038, 0.04, m["cuff"]),
          limb("Sleeve", wrist + arm * 0.1, wrist + arm * 0.55, 0.042, 0.056, m["sleeve"], verts=12)]
    return p


# Toward the elbows, off the bottom corners of the weapon camera's view.
RIGHT_ELBOW = (0.3, -0.42, -0.55)
LEFT_ELBOW = (-0.38, -0.52, -0.2)


def rifle_hands(m):
    return right_hand(m, (0, -0.07, -0.12), RIGHT_ELBOW) + left_hand(m, (0, -0.05, 0.3), 0.05, LEFT_ELBOW)


# ---- launcher, kit ----------------------------------------------------------

def launcher_body(m):
    p = [A.cylinder("Tube", (0, 0, 0.1), 0.06, 1.0, m["tube"], axis="z", verts=24, bevel=0.004),
         lathe_z("Flare", [(0.058, -0.38), (0.075, -0.46), (0.078, -0.47), (0.07, -0.47)], -0.38, m["polymer"],
                 verts=24),
         A.cylinder("Muzzle", (0, 0, 0.6), 0.066, 0.03, m["polymer"], axis="z", verts=24, bevel=0.004),
         A.cylinder("Shield", (0, 0, -0.02), 0.066, 0.3, m["polymer"], axis="z", verts=24, bevel=0.006),
         A.box("Grip", (0, -0.11, -0.05), (0.035, 0.1, 0.05), m["polymer"], bevel=0.012, segments=2,
               rotation=(-15, 0, 0)),
         A.box("GripMount", (0, -0.065, -0.03), (0.03, 0.03, 0.08), m["steel"], bevel=0.005, segments=1),
         A.box("Trigger", (0, -0.082, 0.0), (0.008, 0.025, 0.008), m["bright"], bevel=0.002, segments=1),
         A.box("Guard", (0, -0.1, 0.01), (0.02, 0.005, 0.06), m["steel"], bevel=0.002, segments=1),
         A.box("FrontGrip", (0, -0.1, 0.2), (0.03, 0.08, 0.04), m["polymer"], bevel=0.01, segments=2),
         A.box("Sight", (-0.08, 0.06, 0.05), (0.04, 0.05, 0.11), m["polymer"], bevel=0.008, segments=2),
         A.cylinder("SightLens", (-0.08, 0.065, 0.106), 0.014, 0.004, m["glass"], axis="z", verts=14, bevel=0),
         A.cylinder("SightEye", (-0.08, 0.065, -0.01), 0.016, 0.02, m["rubber"], axis="z", verts=14, bevel=0.003),
         A.box("SightArm", (-0.05, 0.04, 0.05), (0.04, 0.012, 0.04), m["steel"], bevel=0.003, segments=1)]
    for z in (-0.3, 0.3, 0.5):
        p.append(A.cylinder("Band", (0, 0, z), 0.063, 0.02, m["steel"], axis="z", verts=24, bevel=0.003))
    return p


def rocket(m):
    """Along +Z from the tube's mouth: the warhead out front, the motor and fins behind (inside the tube)."""
    p = [lathe_z("Warhead", [(0.02, 0.0), (0.035, 0.02), (0.056, 0.06), (0.056, 0.13), (0.04, 0.19), (0.012, 0.24),
                             (0.004, 0.25)], 0.0, m["warhead"], verts=20),
         A.cylinder("Band", (0, 0, 0.1), 0.057, 0.015, m["band"], axis="z", verts=20, bevel=0.002),
         A.sphere("Fuse", (0, 0, 0.25), (0.008, 0.008, 0.012), m["brass"], segments=10, rings=6),
         A.cylinder("Motor", (0, 0, -0.16), 0.026, 0.32, m["warhead"], axis="z", verts=14, bevel=0.003)]
    for a in range(0, 360, 90):
        r = math.radians(a)
        p.append(A.box("Fin", (0.035 * math.cos(r), 0.035 * math.sin(r), -0.28), (0.03, 0.003, 0.07), m["steel"],
                       bevel=0.001, segments=1, rotation=(0, 0, a)))
    return p


def launcher_hands(m, dy=0.0):
    return right_hand(m, (0, -0.11 + dy, -0.05), RIGHT_ELBOW) + \
        left_hand(m, (0, -0.145 + dy, 0.2), 0.03, LEFT_ELBOW)


def kit_tubes(m):
    p = []
    for s in (-1, 1):
        p += [A.cylinder("Tube", (s * 0.09, 0, 0.1), 0.06, 1.0, m["kit"], axis="z", verts=20, bevel=0.004),
              A.cylinder("Cap", (s * 0.09, 0, 0.6), 0.064, 0.03, m["polymer"], axis="z", verts=20, bevel=0.004),
              A.cylinder("Back", (s * 0.09, 0, -0.4), 0.066, 0.04, m["polymer"], axis="z", verts=20, bevel=0.004),
              A.cylinder("Seeker", (s * 0.09, 0, 0.6), 0.04, 0.034, m["lens_red"], axis="z", verts=16, bevel=0)]
    p += [A.box("Bridge", (0, 0, 0.3), (0.2, 0.06, 0.05), m["polymer"], bevel=0.008, segments=1),
          A.box("Bridge", (0, 0, -0.2), (0.2, 0.06, 0.05), m["polymer"], bevel=0.008, segments=1),
          A.box("Grip", (0, -0.15, -0.05), (0.035, 0.1, 0.05), m["polymer"], bevel=0.012, segments=2,
                rotation=(-15, 0, 0)),
          A.box("GripMount", (0, -0.085, -0.05), (0.04, 0.06, 0.1), m["kit"], bevel=0.006, segments=1),
          A.box("FrontGrip", (0, -0.14, 0.2), (0.03, 0.08, 0.04), m["polymer"], bevel=0.01, segments=2),
          A.box("FrontMount", (0, -0.085, 0.2), (0.04, 0.05, 0.05), m["kit"], bevel=0.006, segments=1),
          A.box("Sight", (0, 0.12, 0.05), (0.05, 0.06, 0.14), m["polymer"], bevel=0.01, segments=2),
          A.cylinder("SightLens", (0, 0.125, 0.121), 0.018, 0.004, m["lens_red"], axis="z", verts=14, bevel=0),
          A.box("Screen", (0, 0.125, -0.021), (0.04, 0.036, 0.004), m["glass"], bevel=0.001, segments=1)]
    return p


def kit_carbine(m):
    p = [A.box("Receiver", (0, 0, 0.0), (0.055, 0.07, 0.36), m["kit"], bevel=0.01, segments=2),
         A.box("Handguard", (0, 0.0, 0.3), (0.058, 0.06, 0.26), m["polymer"], bevel=0.012, segments=2),
         A.cylinder("Barrel", (0, 0.01, 0.49), 0.012, 0.14, m["steel"], axis="z", verts=12, bevel=0.002),
         A.cylinder("Hider", (0, 0.01, 0.55), 0.014, 0.04, m["polymer"], axis="z", verts=12, bevel=0.002),
         A.box("Stock", (0, -0.03, -0.32), (0.045, 0.11, 0.24), m["polymer"], bevel=0.012, segments=2,
               taper=(0.9, 1.0)),
         A.box("Pad", (0, -0.03, -0.445), (0.047, 0.115, 0.014), m["rubber"], bevel=0.004, segments=1),
         A.box("Grip", (0, -0.07, -0.12), (0.034, 0.09, 0.05), m["polymer"], bevel=0.012, segments=2,
               rotation=(-20, 0, 0)),
         A.box("Mag", (0, -0.09, 0.08), (0.032, 0.12, 0.07), m["polymer"], bevel=0.006, segments=1,
               rotation=(-10, 0, 0)),
         A.box("Guard", (0, -0.063, -0.05), (0.02, 0.006, 0.09), m["steel"], bevel=0.002, segments=1),
         A.box("Trigger", (0, -0.048, -0.055), (0.008, 0.03, 0.008), m["bright"], bevel=0.002, segments=1),
         A.box("DotBase", (0, 0.045, 0.0), (0.03, 0.02, 0.06), m["steel"], bevel=0.004, segments=1),
         A.cylinder("Dot", (0, 0.07, 0.0), 0.02, 0.06, m["polymer"], axis="z", verts=16, bevel=0.003),
         A.cylinder("DotLens", (0, 0.07, 0.031), 0.016, 0.003, m["lens_red"], axis="z", verts=16, bevel=0)]
    return p


def missile(m):
    p = [A.cylinder("Body", (0, 0, 0), 0.06, 0.8, m["kit"], axis="z", verts=16, bevel=0.004),
         lathe_z("Nose", [(0.06, 0.4), (0.05, 0.5), (0.025, 0.56), (0.004, 0.58)], 0.4, m["lens_red"], verts=16),
         A.cylinder("Band", (0, 0, 0.2), 0.061, 0.03, m["band"], axis="z", verts=16, bevel=0.002),
         A.cylinder("Nozzle", (0, 0, -0.42), 0.045, 0.05, m["polymer"], axis="z", verts=14, bevel=0.004)]
    for a in range(45, 360, 90):
        r = math.radians(a)
        p.append(A.box("Fin", (0.09 * math.cos(r), 0.09 * math.sin(r), -0.3), (0.07, 0.004, 0.14), m["steel"],
                       bevel=0.001, segments=1, rotation=(0, 0, a), taper=(1.0, 0.6)))
        p.append(A.box("Canard", (0.07 * math.cos(r), 0.07 * math.sin(r), 0.3), (0.03, 0.003, 0.05), m["steel"],
                       bevel=0.001, segments=1, rotation=(0, 0, a)))
    return p


# ---- the model and the cards ------------------------------------------------

def card_picture(path, parts):
    """A side view of one rifle on a clear background, for its card in the main menu."""
    s = bpy.context.scene
    shown = set(parts)
    for o in s.objects:
        if o.type == "MESH":
            o.hide_render = o not in shown
    lo, hi = Vector((1e9,) * 3), Vector((-1e9,) * 3)
    for o in parts:
        for c in o.bound_box:
            w = o.matrix_world @ Vector(c)
            lo, hi = Vector(map(min, lo, w)), Vector(map(max, hi, w))
    mid = (lo + hi) / 2
    cam = s.camera
    cam.data.ortho_scale = max(hi.y - lo.y, (hi.z - lo.z) * 3.2) * 1.04
    # the rifle's right side (the game's +X is Blender's -X), muzzle to the picture's right
    cam.location = (mid.x - 3.0, mid.y, mid.z)
    cam.rotation_euler = (math.radians(90), 0, math.radians(-90))
    s.render.filepath = path
    bpy.ops.render.render(write_still=True)
    print("wrote %s" % path)


def picture_scene():
    s = bpy.context.scene
    s.cycles.samples = 48
    s.render.resolution_x, s.render.resolution_y = 640, 200
    s.render.film_transparent = True
    s.render.image_settings.file_format = "PNG"
    s.render.image_settings.color_mode = "RGBA"
    world = bpy.data.worlds.new("card")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.6, 0.62, 0.66, 1)
    world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.9
    s.world = world
    sun = bpy.data.objects.new("sun", bpy.data.lights.new("sun", "SUN"))
    sun.data.energy = 3.5
    sun.data.color = (1.0, 0.95, 0.86)
    sun.rotation_euler = (math.radians(40), math.radians(-30), math.radians(-70))
    s.collection.objects.link(sun)
    cam = bpy.data.objects.new("card_cam", bpy.data.cameras.new("card_cam"))
    cam.data.type = "ORTHO"
    s.collection.objects.link(cam)
    s.camera = cam


def weapons(args):
    A.reset(args.seed)
    m = materials()
    nodes, rifles = [], {}
    for i, (name, _stock, _furniture, semi, barrel, scope_len, mag, bipod, *_rest) in enumerate(W.RIFLES):
        n = "Rifle%d" % (i + 1)
        body = A.node(n, rifle_body(m, name, barrel, scope_len, bipod))
        bolt = A.node(n + "Bolt", rifle_bolt(m, semi))
        magazine = A.node(n + "Mag", rifle_mag(m, name, mag))
        rifles[name] = (body, bolt, magazine)
        nodes += [body, bolt, magazine]
    nodes.append(A.node("RifleHands", rifle_hands(m)))
    nodes.append(A.node("Launcher", launcher_body(m)))
    nodes.append(A.node("Rocket", rocket(m)))
    nodes.append(A.node("LauncherHands", launcher_hands(m)))
    nodes.append(A.node("KitTubes", kit_tubes(m)))
    nodes.append(A.node("KitCarbine", kit_carbine(m)))
    nodes.append(A.node("Missile", missile(m)))
    A.finish(args, "weapons", nodes, 1024, apart=True)
    picture_scene()
    for i, (name, (body, bolt, magazine)) in enumerate(rifles.items()):
        bolt.location, magazine.location = A.G(*BOLT_AT), A.G(*MAG_AT)
        card_picture(os.path.join(args.sprites, "weapon_rifle_%d.png" % (i + 1)), [body, bolt, magazine])
        bolt.location = magazine.location = Vector((0, 0, 0))


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    sprites = os.path.join(HERE, "..", "..", "content", "sprites")
    if "--sprites" in argv:
        k = argv.index("--sprites")
        sprites = argv[k + 1]
        del sys.argv[sys.argv.index("--") + 1 + k:sys.argv.index("--") + 3 + k]
    args = A.arguments(__doc__.split("\n")[0])
    args.sprites = os.path.abspath(sprites)
    os.makedirs(args.sprites, exist_ok=True)
    if not args.only or args.only == "weapons":
        weapons(args)


main()
