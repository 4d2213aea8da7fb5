"""Vehicles, aircraft, their wrecks and the attacking bird.

    blender -b --factory-startup -P tools/art/vehicles.py -- --out content/models/ [--only humvee]

Each model is a tree of nodes named and placed as the game's template names
its parts, so the template's clips turn the same nodes (rotors, wheels, wings):

  helicopter.glb   Airframe > Rotor, TailRotor; Weapon
  humvee.glb       Body; Weapon; Wheel_0..Wheel_3 (each turned (0, 0, 90) as the template's)
  drone.glb        Body; Weapon; Rotor_0..Rotor_3
  jet.glb          Airframe (nose along +Z)
  bird.glb         Body; WingLeft; WingRight; Talons
  wreck_heli.glb   Hull; TailStump; BentBlade
  wreck_humvee.glb Body; Cabin; Wheel_0; Wheel_1
A node's mesh is in the node's own frame.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import artlib as A  # noqa: E402


def paints(prefix, body, charred=False):
    if charred:
        body = (0.10, 0.09, 0.08)
    return dict(
        body=A.surface(prefix + "_body", body, rough=0.75 if charred else 0.55, metal=0.1, scale=3.0,
                       bump=0.35 if charred else 0.1, grime=0.4, noise=0.25 if charred else 0.08),
        dark=A.surface(prefix + "_dark", (0.07, 0.07, 0.07), rough=0.6, metal=0.3, scale=6.0, bump=0.1, grime=0.1),
        glass=A.surface(prefix + "_glass", (0.05, 0.05, 0.05) if charred else (0.10, 0.16, 0.22), rough=0.1,
                        metal=0.3, noise=0.02, bump=0, grime=0),
        rubber=A.surface(prefix + "_rubber", (0.06, 0.06, 0.06), rough=0.9, scale=20.0, bump=0.3, grime=0),
        steel=A.surface(prefix + "_steel", (0.3, 0.3, 0.3) if not charred else (0.12, 0.1, 0.09), rough=0.4,
                        metal=0.85, scale=8.0, bump=0.05, grime=0.2),
        mark=A.surface(prefix + "_mark", (0.85, 0.82, 0.7), rough=0.6, noise=0.03, bump=0, grime=0),
    )


# ---- helicopter -----------------------------------------------------------

def heli_airframe(m):
    p = [A.box("Cabin", (0, 0, 0.2), (2.8, 2.3, 5.2), m["body"], bevel=0.45, segments=3, taper=(0.8, 0.9)),
         A.sphere("Nose", (0, -0.1, 2.9), (1.35, 1.05, 1.2), m["glass"], segments=16, rings=10),
         A.box("Engine", (0, 1.3, -0.6), (1.6, 0.6, 2.6), m["body"], bevel=0.2, segments=2),
         A.cylinder("Tail", (0, 0.45, -5.3), 0.42, 5.0, m["body"], axis="z", verts=12, bevel=0.02, radius2=0.55),
         A.box("Fin", (0, 1.2, -7.8), (0.18, 1.8, 1.0), m["body"], bevel=0.06, segments=2, taper=(1.0, 0.6)),
         A.box("Stabiliser", (0, 0.5, -7.2), (2.2, 0.1, 0.6), m["body"], bevel=0.04, segments=1),
         A.box("Door", (1.41, -0.1, 0.3), (0.04, 1.4, 1.6), m["dark"], bevel=0.01, segments=1),
         A.box("Door", (-1.41, -0.1, 0.3), (0.04, 1.4, 1.6), m["dark"], bevel=0.01, segments=1),
         A.box("Star", (1.42, 0.2, -1.6), (0.03, 0.6, 0.6), m["mark"], bevel=0.0)]
    for s in (-1, 1):
        p.append(A.cylinder("Skid", (s * 1.2, -1.55, 0.2), 0.08, 4.8, m["dark"], axis="z", verts=8, bevel=0.01))
        for z in (-1.2, 1.4):
            p.append(A.box("Strut", (s * 1.1, -1.25, z), (0.08, 0.6, 0.1), m["dark"], bevel=0.01, segments=1,
                           rotation=(0, 0, s * 15)))
        p.append(A.cylinder("Pod", (s * 1.8, -0.6, 1.0), 0.3, 1.5, m["dark"], axis="z", verts=10, bevel=0.03))
        p.append(A.box("Pylon", (s * 1.6, -0.35, 1.0), (0.5, 0.1, 0.6), m["dark"], bevel=0.02, segments=1))
    return p


def heli_rotor(m, blades=4, length=5.5, chord=0.45):
    p = [A.cylinder("Hub", (0, 0, 0), 0.28, 0.35, m["dark"], verts=12, bevel=0.03),
         A.cylinder("Mast", (0, -0.3, 0), 0.1, 0.5, m["steel"], verts=8, bevel=0)]
    for i in range(blades):
        a = 360.0 * i / blades
        r = math.radians(a)
        p.append(A.box("Blade", (math.sin(r) * length / 2, 0.05, math.cos(r) * length / 2),
                       (chord, 0.06, length), m["dark"], bevel=0.02, segments=1, rotation=(0, a, 0)))
    return p


def helicopter(args):
    A.reset(args.seed)
    m = paints("heli", (0.24, 0.30, 0.22))
    frame = A.node("Airframe", heli_airframe(m))
    rotor = A.node("Rotor", heli_rotor(m), frame, (0, 1.6, 0))
    tail = A.node("TailRotor", [A.cylinder("Hub", (0, 0, 0), 0.12, 0.2, m["dark"], axis="x", verts=8, bevel=0)] +
                  [A.box("Blade", (0.1, math.cos(a) * 0.55, math.sin(a) * 0.55), (0.04, 1.1, 0.18), m["dark"], bevel=0,
                         rotation=(math.degrees(-a) + 90, 0, 0)) for a in (0, math.pi / 2, math.pi, 3 * math.pi / 2)],
                  frame, (0.45, 0.9, -7.8))
    gun = A.node("Weapon", [A.box("Mount", (0, 0.15, -0.1), (0.4, 0.35, 0.5), m["dark"], bevel=0.05, segments=1),
                            A.cylinder("Barrel", (0, 0, 0.45), 0.06, 1.0, m["steel"], axis="z", verts=8, bevel=0)],
                 None, (0, -1.3, 2.6))
    A.finish(args, "helicopter", [frame, rotor, tail, gun], 1024)


def wreck_heli(args):
    A.reset(args.seed + 1)
    m = paints("wreck_heli", None, charred=True)
    every = heli_airframe(m)
    keep = every[:3] + every[6:8]
    for o in every:
        if o not in keep:
            A.bpy.data.objects.remove(o)
    hull = A.node("Hull", keep, None, (0, 0, 0), (0, 0, 12))
    stump = A.node("TailStump", [A.cylinder("Tail", (0, 0, 0), 0.42, 3.0, m["body"], axis="z", verts=10, bevel=0.02,
                                            radius2=0.5)], None, (0.3, 0.4, -4.2), (8, 14, 0))
    blade = A.node("BentBlade", [A.box("Blade", (0, 0, 0), (6.0, 0.06, 0.4), m["dark"], bevel=0.02, segments=1)],
                   None, (0, 1.5, 0.5), (12, 30, 18))
    parts = [hull, stump, blade]
    A.finish(args, "wreck_heli", parts, 512)


# ---- humvee ---------------------------------------------------------------

WHEELS = [(-1.05, 1.4), (1.05, 1.4), (-1.05, -1.4), (1.05, -1.4)]


def humvee_body(m):
    p = [A.box("Hull", (0, 0.95, 0), (2.2, 0.75, 4.5), m["body"], bevel=0.12, segments=2),
         A.box("Bonnet", (0, 1.38, 1.3), (2.1, 0.2, 1.8), m["body"], bevel=0.08, segments=2, taper=(0.95, 0.9)),
         A.box("Cabin", (0, 1.72, -0.35), (2.0, 0.7, 2.2), m["body"], bevel=0.08, segments=2, taper=(0.92, 0.95)),
         A.box("Windscreen", (0, 1.75, 0.78), (1.8, 0.5, 0.05), m["glass"], bevel=0.0, rotation=(-12, 0, 0)),
         A.box("Grille", (0, 1.05, 2.26), (1.6, 0.45, 0.05), m["dark"], bevel=0.01, segments=1),
         A.box("Bumper", (0, 0.6, 2.3), (2.2, 0.22, 0.18), m["dark"], bevel=0.03, segments=1),
         A.box("Bumper", (0, 0.6, -2.3), (2.2, 0.22, 0.18), m["dark"], bevel=0.03, segments=1),
         A.box("Star", (0, 1.49, 1.3), (0.6, 0.01, 0.6), m["mark"], bevel=0.0)]
    for s in (-1, 1):
        p.append(A.box("SideGlass", (s * 1.0, 1.78, -0.35), (0.04, 0.42, 1.7), m["glass"], bevel=0.0))
        p.append(A.box("Light", (s * 0.8, 1.1, 2.27), (0.22, 0.16, 0.04), m["mark"], bevel=0.0))
        for z in (1.4, -1.4):
            p.append(A.box("Arch", (s * 1.07, 0.95, z), (0.1, 0.5, 1.1), m["dark"], bevel=0.04, segments=1))
    return p


def wheel(m, r=0.45, w=0.36):
    # along the node's own Y: the node is turned (0, 0, 90) to lay it on its axle
    return [A.cylinder("Tyre", (0, 0, 0), r, w, m["rubber"], verts=16, bevel=0.06, segments=2),
            A.cylinder("Rim", (0, 0.02, 0), r * 0.55, w + 0.02, m["steel"], verts=12, bevel=0.02),
            A.box("Lug", (0, 0.2, 0), (0.45 * r * 2, 0.02, 0.1), m["dark"], bevel=0)]


def turret(m):
    return [A.cylinder("Ring", (0, 0, 0), 0.42, 0.3, m["dark"], verts=14, bevel=0.04),
            A.box("Shield", (0, 0.3, 0.3), (0.9, 0.5, 0.06), m["body"], bevel=0.02, segments=1),
            A.box("Gun", (0, 0.12, 0.25), (0.18, 0.2, 0.6), m["dark"], bevel=0.02, segments=1),
            A.cylinder("Barrel", (0, 0.1, 0.85), 0.05, 0.9, m["steel"], axis="z", verts=8, bevel=0)]


def humvee(args):
    A.reset(args.seed)
    m = paints("humvee", (0.52, 0.48, 0.34))
    body = A.node("Body", humvee_body(m))
    gun = A.node("Weapon", turret(m), None, (0, 2.3, -0.4))
    wheels = [A.node("Wheel_%d" % i, wheel(m), None, (x, 0.45, z), (0, 0, 90)) for i, (x, z) in enumerate(WHEELS)]
    A.finish(args, "humvee", [body, gun] + wheels, 1024)


def wreck_humvee(args):
    A.reset(args.seed + 2)
    m = paints("wreck_humvee", None, charred=True)
    every = humvee_body(m)
    hull = [p for p in every if p.name.startswith(("Hull", "Bonnet", "Grille", "Bumper", "Arch"))]
    for o in every:
        if o not in hull:
            A.bpy.data.objects.remove(o)
    for p in hull:
        p.location.z -= 0.2  # the body sinks onto its burst tyres
    body = A.node("Body", hull, None, (0, 0, 0), (0, 0, 4))
    cabin = A.node("Cabin", [A.box("Cabin", (0, 0, 0), (1.9, 0.6, 2.0), m["body"], bevel=0.08, segments=2,
                                   taper=(0.9, 0.95))], None, (0.1, 1.4, -0.4), (0, 0, -6))
    w0 = A.node("Wheel_0", wheel(m, 0.4, 0.3)[:2], None, (-1.05, 0.35, 1.4), (0, 0, 90))
    w1 = A.node("Wheel_1", wheel(m, 0.4, 0.3)[:2], None, (1.05, 0.35, -1.4), (0, 0, 90))
    parts = [body, cabin, w0, w1]
    A.finish(args, "wreck_humvee", parts, 512)


# ---- drone, jet, bird -----------------------------------------------------

def drone(args):
    A.reset(args.seed)
    m = paints("drone", (0.30, 0.32, 0.34))
    p = [A.box("Shell", (0, 0, 0), (0.8, 0.3, 1.0), m["body"], bevel=0.1, segments=2, taper=(0.8, 0.8)),
         A.sphere("Eye", (0, -0.12, 0.45), (0.1, 0.1, 0.06), A.surface("drone_eye", (0.8, 0.1, 0.1), rough=0.2,
                                                                       bump=0, grime=0), segments=10, rings=6)]
    for i, (x, z) in enumerate([(-0.7, 0.7), (0.7, 0.7), (-0.7, -0.7), (0.7, -0.7)]):
        a = math.degrees(math.atan2(x, z))
        p.append(A.box("Arm", (x / 2, 0.08, z / 2), (0.09, 0.06, 1.0), m["body"], bevel=0.02, segments=1,
                       rotation=(0, a, 0)))
        p.append(A.cylinder("Motor", (x, 0.1, z), 0.08, 0.12, m["dark"], verts=10, bevel=0.01))
        p.append(A.torus("Guard", (x, 0.15, z), 0.36, 0.025, m["dark"], segments=16, ring=4))
    body = A.node("Body", p)
    gun = A.node("Weapon", [A.cylinder("Barrel", (0, 0, 0.1), 0.04, 0.45, m["steel"], axis="z", verts=8, bevel=0),
                            A.box("Mount", (0, 0.06, -0.1), (0.14, 0.12, 0.2), m["dark"], bevel=0.02, segments=1)],
                 None, (0, -0.25, 0.3))
    rotors = [A.node("Rotor_%d" % i, [A.box("Blade", (0, 0, 0), (0.66, 0.02, 0.07), m["dark"], bevel=0),
                                      A.cylinder("Cap", (0, 0.01, 0), 0.03, 0.03, m["steel"], verts=8, bevel=0)],
                     None, (x, 0.18, z)) for i, (x, z) in enumerate([(-0.7, 0.7), (0.7, 0.7), (-0.7, -0.7), (0.7, -0.7)])]
    parts = [body, gun] + rotors
    A.finish(args, "drone", parts, 512)


def jet(args):
    A.reset(args.seed)
    m = paints("jet", (0.46, 0.50, 0.52))
    p = [A.from_profile("Fuselage", [(0.05, -5.8), (0.55, -5.5), (0.7, -3.0), (0.72, 1.0), (0.6, 3.0), (0.3, 4.6),
                                     (0.02, 5.6)], (0, 0, 0), m["body"], verts=14)]
    # the lathe turns about the game's Y: lay it along Z (nose forward)
    p[0].rotation_mode = "QUATERNION"
    p[0].rotation_quaternion = A.blender_quat(A.game_quat(90, 0, 0))
    p += [A.sphere("Canopy", (0, 0.6, 2.4), (0.4, 0.3, 1.1), m["glass"], segments=12, rings=8),
          A.box("Wings", (0, -0.1, -0.6), (10.0, 0.14, 2.8), m["body"], bevel=0.05, segments=1, taper=(1.0, 1.0)),
          A.box("Tailplane", (0, 0.1, -4.8), (4.0, 0.1, 1.2), m["body"], bevel=0.04, segments=1),
          A.box("Fin", (0, 1.2, -4.8), (0.14, 2.0, 1.4), m["body"], bevel=0.04, segments=1, taper=(1.0, 0.5)),
          A.cylinder("Nozzle", (0, 0, -5.6), 0.5, 0.5, m["dark"], axis="z", verts=12, bevel=0.02),
          A.box("Roundel", (3.5, -0.02, -0.6), (0.9, 0.16, 0.9), m["mark"], bevel=0),
          A.box("Roundel", (-3.5, -0.02, -0.6), (0.9, 0.16, 0.9), m["mark"], bevel=0)]
    A.finish(args, "jet", [A.node("Airframe", p)], 512)


def bird(args):
    A.reset(args.seed)
    brown = A.surface("bird_feathers", (0.30, 0.21, 0.14), rough=0.85, pattern="wave", pattern_scale=20.0,
                      pattern_colour=(0.18, 0.12, 0.08), bump=0.2, grime=0)
    white = A.surface("bird_head", (0.9, 0.9, 0.85), rough=0.8, scale=20.0, bump=0.1, grime=0)
    beak = A.surface("bird_beak", (0.9, 0.7, 0.1), rough=0.4, bump=0, grime=0)
    body = A.node("Body", [A.sphere("Body", (0, 0, 0), (0.22, 0.2, 0.55), brown, segments=12, rings=8),
                           A.sphere("Head", (0, 0.12, 0.55), (0.14, 0.14, 0.15), white, segments=10, rings=6),
                           A.box("Beak", (0, 0.08, 0.73), (0.06, 0.07, 0.14), beak, bevel=0.02, segments=1,
                                 taper=(0.3, 0.3), rotation=(90, 0, 0)),
                           A.box("Tail", (0, 0.05, -0.65), (0.4, 0.04, 0.35), brown, bevel=0.01, segments=1,
                                 taper=(1.0, 1.0))])
    wings = []
    for name, s in (("WingLeft", -1), ("WingRight", 1)):
        feathers = [A.box("Arm", (s * 0.45, 0.05, 0.05), (0.9, 0.06, 0.5), brown, bevel=0.02, segments=1),
                    A.box("Hand", (s * 1.25, 0.05, -0.02), (0.8, 0.04, 0.4), brown, bevel=0.01, segments=1,
                          rotation=(0, s * -10, 0))]
        for i in range(4):
            feathers.append(A.box("Primary", (s * (1.5 + i * 0.08), 0.05, -0.2 - i * 0.05), (0.12, 0.03, 0.4), brown,
                                  bevel=0, rotation=(0, s * (-15 - i * 8), 0)))
        wings.append(A.node(name, feathers))
    talons = A.node("Talons", [A.box("Foot", (s * 0.06, 0, 0), (0.06, 0.1, 0.16), beak, bevel=0.01, segments=1)
                               for s in (-1, 1)], None, (0, -0.3, 0.2))
    parts = [body] + wings + [talons]
    A.finish(args, "bird", parts, 512)


MODELS = {"helicopter": helicopter, "wreck_heli": wreck_heli, "humvee": humvee, "wreck_humvee": wreck_humvee,
          "drone": drone, "jet": jet, "bird": bird}


A.run(__doc__.split("\n")[0], MODELS)
