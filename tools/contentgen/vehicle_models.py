"""Vehicle, aircraft, barrel and bird templates."""

from .common import obj, mesh, vec


def templates():
    t = {}
    heli_green = (0.24, 0.30, 0.22)
    t["helicopter"] = obj("helicopter", tag="Enemy", components=[
        {"type": "BoxCollider", "center": vec(0, 0, -1), "size": vec(3, 2.6, 9)},
    ], children=[
        obj("Body", scale=(3, 2.4, 6), components=[mesh("box", heli_green)]),
        obj("Cockpit", (0, 0.1, 3.2), scale=(2.6, 2.0, 1.6), components=[mesh("sphere", (0.15, 0.2, 0.25))]),
        obj("Tail", (0, 0.4, -5.5), scale=(0.7, 0.7, 5), components=[mesh("box", heli_green)]),
        obj("Fin", (0, 1.2, -7.8), scale=(0.2, 1.6, 0.9), components=[mesh("box", heli_green)]),
        obj("Rotor", (0, 1.6, 0), scale=(11, 0.08, 0.5), components=[mesh("box", (0.1, 0.1, 0.1), shadows=False)]),
        obj("TailRotor", (0.45, 0.9, -7.8), scale=(0.08, 2.2, 0.3), components=[mesh("box", (0.1, 0.1, 0.1), shadows=False)]),
        obj("SkidLeft", (-1.2, -1.55, 0), scale=(0.15, 0.15, 5), components=[mesh("box", (0.1, 0.1, 0.1))]),
        obj("SkidRight", (1.2, -1.55, 0), scale=(0.15, 0.15, 5), components=[mesh("box", (0.1, 0.1, 0.1))]),
        obj("Weapon", (0, -1.3, 2.6), children=[
            obj("Barrel", scale=(0.2, 0.2, 1.2), components=[mesh("box", (0.08, 0.08, 0.08))]),
            obj("FirePos", (0, 0, 0.8)),
        ]),
        obj("Arrow", (0, 4.5, 0), rotation=(0, 0, 0), scale=(1.5, 1.5, 1.5), active=False,
            components=[mesh("quad", (1.0, 0.2, 0.1), shadows=False)]),
    ])

    sand = (0.52, 0.48, 0.34)
    wheel = (0.08, 0.08, 0.08)
    wheels = []
    for i, (x, z) in enumerate([(-1.05, 1.4), (1.05, 1.4), (-1.05, -1.4), (1.05, -1.4)]):
        wheels.append(obj("Wheel_%d" % i, (x, 0.45, z), rotation=(0, 0, 90), scale=(0.9, 0.18, 0.9),
                          components=[mesh("cylinder", wheel)]))
    t["humvee"] = obj("humvee", tag="Enemy", components=[
        {"type": "BoxCollider", "center": vec(0, 1.0, 0), "size": vec(2.3, 1.8, 4.6)},
        {"type": "NavMeshAgent", "speed": 8, "radius": 1.4, "height": 2.0, "angular_speed": 90},
    ], children=[
        obj("Body", (0, 0.95, 0), scale=(2.2, 0.9, 4.5), components=[mesh("box", sand)]),
        obj("Cabin", (0, 1.7, -0.3), scale=(2.0, 0.7, 2.2), components=[mesh("box", sand)]),
        obj("Glass", (0, 1.7, 0.82), scale=(1.8, 0.5, 0.05), components=[mesh("box", (0.15, 0.2, 0.25))]),
        obj("Weapon", (0, 2.3, -0.4), children=[
            obj("Turret", scale=(0.6, 0.4, 0.6), components=[mesh("cylinder", (0.2, 0.2, 0.18))]),
            obj("Barrel", (0, 0.1, 0.7), scale=(0.12, 0.12, 1.2), components=[mesh("box", (0.08, 0.08, 0.08))]),
            obj("FirePos", (0, 0.1, 1.35)),
        ]),
    ] + wheels)

    grey = (0.30, 0.32, 0.34)
    arms = []
    for i, (x, z) in enumerate([(-0.7, 0.7), (0.7, 0.7), (-0.7, -0.7), (0.7, -0.7)]):
        arms.append(obj("Rotor_%d" % i, (x, 0.18, z), scale=(0.7, 0.03, 0.7), components=[mesh("cylinder", (0.1, 0.1, 0.1), shadows=False)]))
    t["drone"] = obj("drone", tag="Enemy", components=[
        {"type": "BoxCollider", "size": vec(2.0, 0.6, 2.0)},
    ], children=[
        obj("Body", scale=(0.8, 0.3, 1.0), components=[mesh("box", grey)]),
        obj("ArmA", (0, 0.1, 0), rotation=(0, 45, 0), scale=(2.0, 0.08, 0.12), components=[mesh("box", grey)]),
        obj("ArmB", (0, 0.1, 0), rotation=(0, -45, 0), scale=(2.0, 0.08, 0.12), components=[mesh("box", grey)]),
        obj("Weapon", (0, -0.25, 0.3), children=[
            obj("Barrel", scale=(0.1, 0.1, 0.5), components=[mesh("box", (0.05, 0.05, 0.05))]),
            obj("FirePos", (0, 0, 0.35)),
        ]),
    ] + arms)

    t["explosive_barrel"] = obj("explosive_barrel", tag="explosion_barrel", components=[
        {"type": "CapsuleCollider", "center": vec(0, 0.6, 0), "radius": 0.4, "height": 1.2},
    ], children=[
        obj("Drum", (0, 0.6, 0), scale=(0.8, 0.6, 0.8), components=[mesh("cylinder", (0.70, 0.12, 0.08))]),
        obj("Band", (0, 0.6, 0), scale=(0.82, 0.06, 0.82), components=[mesh("cylinder", (0.85, 0.75, 0.15))]),
    ])

    brown = (0.36, 0.26, 0.18)
    t["bird"] = obj("bird", tag="Enemy", components=[
        {"type": "SphereCollider", "radius": 0.6},
    ], children=[
        obj("Body", scale=(0.45, 0.4, 1.1), components=[mesh("sphere", brown)]),
        obj("Head", (0, 0.12, 0.55), scale=(0.28, 0.28, 0.3), components=[mesh("sphere", (0.9, 0.9, 0.85))]),
        obj("WingLeft", (-0.9, 0.05, 0), rotation=(0, 0, 8), scale=(1.6, 0.05, 0.5), components=[mesh("box", brown)]),
        obj("WingRight", (0.9, 0.05, 0), rotation=(0, 0, -8), scale=(1.6, 0.05, 0.5), components=[mesh("box", brown)]),
    ])
    return t
