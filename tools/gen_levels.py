#!/usr/bin/env python3
"""Writes the gameplay content from one table of levels.

    tools/gen_levels.py [--content DIR]

Outputs (all committed; run again after editing LEVELS or the shapes below):
  content/levels/level_01.json ... level_30.json   the level layouts
  content/templates/*.json                         enemies, vehicles, barrel, bird
  content/scenes/1.json                            the gameplay scene, with the
                                                   spawner's per-level tables

Every layout is built from a per-level seeded generator, so the output only
changes when this file does.
"""

import argparse
import json
import math
import os
import random

# ---------------------------------------------------------------------------
# The level table. One row per level; index 0 of every per-level array in the
# scene is unused, so level n is row n - 1 here and entry n there.
#
#   env      terrain variant: 0 green valley, 1 desert, 2 snowfield
#   waves    number_of_waves
#   bound    max_number_of_waves (exclusive bound of a wave's soldier count)
#   helis, humvees, drones   vehicles owed by the level
#   soldiers starting infantry placed by the set-up (level 1: the tutorial enemy)
#   para     paratroopers among the starting enemies
#   birds    birds of prey circling the level
#   spawns   soldier spawn points
#   sky      sky index (0 day, 1 dusk, 2 overcast, 3 night) for env_start_meta
#   nofog    the layout switches the fog off
LEVEL_COLUMNS = ("env", "waves", "bound", "helis", "humvees", "drones", "soldiers", "para", "birds", "spawns", "sky", "nofog")
LEVELS = [
    # env waves bound helis humvees drones soldiers para birds spawns sky nofog
    (0, 1, 3, 1, 0, 0, 1, 0, 0, 4, 0, False),   # 1  the tutorial
    (0, 2, 3, 0, 0, 0, 3, 0, 0, 4, 0, False),   # 2
    (0, 2, 4, 0, 1, 0, 3, 0, 0, 5, 0, False),   # 3
    (1, 3, 4, 1, 0, 0, 4, 0, 0, 5, 1, False),   # 4
    (1, 3, 4, 1, 1, 0, 4, 0, 0, 5, 1, False),   # 5
    (0, 3, 5, 1, 1, 0, 5, 0, 0, 6, 2, False),   # 6
    (2, 3, 5, 2, 0, 0, 5, 0, 0, 6, 2, False),   # 7
    (1, 4, 5, 1, 1, 1, 5, 0, 0, 6, 1, False),   # 8
    (0, 4, 6, 2, 1, 1, 6, 0, 0, 6, 3, True),    # 9
    (2, 4, 6, 2, 2, 1, 6, 0, 0, 7, 2, False),   # 10
    (1, 4, 6, 2, 1, 1, 6, 0, 0, 7, 0, False),   # 11
    (0, 4, 7, 2, 2, 1, 6, 1, 0, 7, 1, False),   # 12
    (2, 5, 7, 2, 2, 2, 7, 1, 0, 7, 2, False),   # 13
    (1, 5, 7, 3, 1, 1, 7, 2, 0, 8, 3, True),    # 14
    (0, 5, 8, 3, 2, 2, 7, 2, 0, 8, 0, False),   # 15
    (2, 5, 8, 2, 2, 2, 7, 2, 1, 8, 2, False),   # 16
    (1, 5, 8, 3, 2, 2, 8, 2, 1, 8, 1, False),   # 17
    (0, 6, 8, 3, 3, 2, 8, 2, 1, 8, 3, True),    # 18
    (2, 6, 9, 3, 2, 2, 8, 3, 1, 9, 2, False),   # 19
    (1, 6, 9, 3, 3, 2, 8, 3, 2, 9, 1, False),   # 20
    (0, 6, 9, 4, 2, 2, 8, 3, 2, 9, 0, False),   # 21
    (2, 6, 10, 3, 3, 3, 9, 3, 2, 9, 2, False),  # 22
    (1, 7, 10, 4, 3, 2, 9, 3, 2, 9, 3, True),   # 23
    (0, 7, 10, 4, 3, 3, 9, 4, 2, 10, 0, False),  # 24
    (2, 7, 11, 4, 3, 3, 9, 4, 2, 10, 2, False),  # 25
    (1, 7, 11, 4, 4, 3, 10, 4, 3, 10, 1, False),  # 26
    (0, 7, 11, 5, 3, 3, 10, 4, 3, 10, 3, True),  # 27
    (2, 8, 12, 4, 4, 3, 10, 5, 3, 10, 2, False),  # 28
    (1, 8, 12, 5, 4, 3, 10, 5, 3, 10, 1, False),  # 29
    (0, 8, 12, 5, 4, 4, 10, 5, 3, 10, 3, True),  # 30
]

# Starting-enemy templates, by the index the layouts' level_elements use.
# Index 0 is the infantry soldier (the only kind told its spawn point).
ENEMY_TEMPLATES = ["soldier", "soldier_cover", "paratrooper", "soldier_heavy"]

SKIES = ["day", "dusk", "overcast", "night"]
SKY_AMBIENT = [(0.62, 0.64, 0.66), (0.62, 0.48, 0.40), (0.50, 0.52, 0.55), (0.22, 0.25, 0.35)]
SKY_FOG = [(0.70, 0.76, 0.82), (0.72, 0.52, 0.40), (0.58, 0.60, 0.62), (0.10, 0.12, 0.20)]
RANDOM_AFTER = 20  # levels above this get a random sky

# Colours of each terrain variant: ground, compound floor, walls, roofs, accents.
THEMES = [
    {"ground": (0.33, 0.48, 0.24), "floor": (0.46, 0.42, 0.33), "wall": (0.74, 0.68, 0.56),
     "roof": (0.55, 0.26, 0.18), "accent": (0.40, 0.30, 0.20), "hill": (0.28, 0.42, 0.22)},
    {"ground": (0.80, 0.70, 0.50), "floor": (0.72, 0.62, 0.44), "wall": (0.84, 0.76, 0.58),
     "roof": (0.66, 0.56, 0.40), "accent": (0.52, 0.42, 0.30), "hill": (0.78, 0.66, 0.46)},
    {"ground": (0.88, 0.90, 0.93), "floor": (0.62, 0.64, 0.66), "wall": (0.55, 0.57, 0.60),
     "roof": (0.35, 0.37, 0.40), "accent": (0.30, 0.33, 0.36), "hill": (0.82, 0.85, 0.90)},
]

# The fighting area of every layout, in the layout's own axes: the player's
# post stands near z = 0 looking along +Z.
AREA_X = (-50.0, 50.0)
AREA_Z = (30.0, 155.0)
FLOOR_SIZE = (120.0, 200.0)  # x, z; from z = -10


def r2(v):
    return round(float(v), 2)


def vec(*v):
    return [r2(x) for x in v]


def colour(c, a=1.0):
    return [r2(c[0]), r2(c[1]), r2(c[2]), r2(a)]


def obj(name, position=None, rotation=None, scale=None, tag=None, components=None, children=None, active=None,
        template=None):
    o = {"name": name}
    if template:
        o["template"] = template
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = vec(*position)
    if rotation is not None:
        o["rotation"] = vec(*rotation)
    if scale is not None:
        o["scale"] = vec(*scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(kind, c, shadows=True):
    m = {"type": "MeshRenderer", "mesh": kind, "color": colour(c)}
    if not shadows:
        m["cast_shadows"] = False
    return m


def solid(kind, c, walkable=None):
    """A mesh with a box collider matching it; optionally a navigation source."""
    comps = [mesh(kind, c), {"type": "BoxCollider"}]
    if walkable is not None:
        comps.append({"type": "NavMeshSource", "walkable": walkable})
    return comps


# ---------------------------------------------------------------------------
# Templates: enemies, vehicles, barrel, bird. Their behaviour components come
# with the subsystems that drive them; shapes, colliders and tags are final.

SKIN = (0.80, 0.62, 0.48)


def soldier_template(name, uniform, helmet, scale=1.0, extra=None):
    s = scale
    children = [
        obj("Model", (0, 0.72 * s, 0), scale=(0.62 * s, 0.72 * s, 0.42 * s), components=[mesh("capsule", uniform)]),
        obj("head", (0, 1.62 * s, 0), scale=(0.32 * s, 0.32 * s, 0.32 * s), tag="head",
            components=[mesh("sphere", SKIN), {"type": "SphereCollider", "radius": 0.5}],
            children=[obj("Helmet", (0, 0.25, 0), scale=(1.15, 0.6, 1.15), components=[mesh("sphere", helmet)])]),
        obj("Rifle", (0.26 * s, 1.15 * s, 0.32 * s), scale=(0.08, 0.1, 0.85), components=[mesh("box", (0.12, 0.12, 0.12))],
            children=[obj("FirePos", (0, 0, 0.55))]),
        obj("Pack", (0, 1.05 * s, -0.26 * s), scale=(0.42 * s, 0.5 * s, 0.2 * s), components=[mesh("box", helmet)]),
    ]
    if extra:
        children.extend(extra)
    return obj(name, tag="enemy_soldier", components=[
        {"type": "CapsuleCollider", "center": vec(0, 0.72 * s, 0), "radius": r2(0.33 * s), "height": r2(1.45 * s)},
        {"type": "NavMeshAgent", "speed": 3.5, "radius": 0.4, "height": r2(1.8 * s)},
    ], children=children)


def templates():
    t = {}
    t["soldier"] = soldier_template("soldier", (0.33, 0.38, 0.24), (0.26, 0.30, 0.20))
    t["soldier_cover"] = soldier_template("soldier_cover", (0.45, 0.40, 0.30), (0.30, 0.27, 0.20))
    t["soldier_heavy"] = soldier_template(
        "soldier_heavy", (0.22, 0.24, 0.26), (0.15, 0.16, 0.17), scale=1.12,
        extra=[obj("Armour", (0, 1.05, 0.05), scale=(0.74, 0.55, 0.55), components=[mesh("box", (0.18, 0.2, 0.22))])])
    t["paratrooper"] = soldier_template(
        "paratrooper", (0.36, 0.34, 0.30), (0.24, 0.24, 0.22),
        extra=[obj("Parachute", (0, 5.0, 0), scale=(4.0, 1.2, 4.0), components=[mesh("sphere", (0.85, 0.85, 0.80), shadows=False)],
                   children=[obj("Cord_%d" % i, (0.35 * math.cos(i * math.pi / 2), -1.6, 0.35 * math.sin(i * math.pi / 2)),
                                 scale=(0.01, 2.6, 0.01), components=[mesh("box", (0.2, 0.2, 0.2))]) for i in range(4)])])
    t["tutorial_enemy"] = soldier_template("tutorial_enemy", (0.50, 0.20, 0.18), (0.35, 0.12, 0.10))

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


# ---------------------------------------------------------------------------
# Level layouts.


class Floor:
    """Free ground in the fighting area: rectangles taken by geometry."""

    def __init__(self):
        self.taken = []

    def free(self, x0, z0, x1, z1, margin):
        for (a0, b0, a1, b1) in self.taken:
            if x0 - margin < a1 and x1 + margin > a0 and z0 - margin < b1 and z1 + margin > b0:
                return False
        return True

    def take(self, x0, z0, x1, z1):
        self.taken.append((x0, z0, x1, z1))

    def point(self, rng, xs, zs, clearance=1.2, tries=400):
        for _ in range(tries):
            x, z = rng.uniform(*xs), rng.uniform(*zs)
            if self.free(x, z, x, z, clearance):
                return x, z
        raise RuntimeError("no free ground left for a point in %s x %s" % (xs, zs))


def place_box(rng, floor, xs, zs, w, d, margin):
    for _ in range(400):
        x, z = rng.uniform(*xs), rng.uniform(*zs)
        if floor.free(x - w / 2, z - d / 2, x + w / 2, z + d / 2, margin):
            floor.take(x - w / 2, z - d / 2, x + w / 2, z + d / 2)
            return x, z
    return None


def point_set(name, tag, positions):
    children = [obj("%s_%d" % (name, i), p) for i, p in enumerate(positions)]
    trasn = ["%s/%s_%d" % (name, name, i) for i in range(len(positions))]
    return obj(name, tag=tag, components=[{"type": "class_of_trans", "trasn": trasn}], children=children)


def container(name, tag, centre, offsets):
    return obj(name, centre, tag=tag, children=[obj("%s_%d" % (name, i), o) for i, o in enumerate(offsets)])


def level_layout(n, row):
    p = dict(zip(LEVEL_COLUMNS, row))
    rng = random.Random(7919 * n + 17)
    theme = THEMES[p["env"]]
    floor = Floor()
    children = []

    # Ground of the compound: walkable, with its collider.
    fx, fz = FLOOR_SIZE
    children.append(obj("Floor", (0, -0.08, fz / 2 - 10), scale=(fx, 0.2, fz),
                        components=solid("box", theme["floor"], walkable=True)))

    # The player's post: a tower at the near edge.
    post_x = r2(rng.uniform(-12, 12))
    post_h = r2(6 + (n % 5) * 1.5)
    floor.take(post_x - 3, -4, post_x + 3, 4)
    children.append(obj("PostTower", (post_x, post_h / 2, 0), scale=(4, post_h, 4), tag="wall",
                        components=solid("box", theme["accent"], walkable=False)))
    children.append(obj("PostRail", (post_x, post_h + 0.45, 1.9), scale=(4, 0.9, 0.2), tag="blocker",
                        components=solid("box", theme["wall"])))
    children.append(obj("player_start_pos", (post_x, post_h + 0.12, 0)))

    # Buildings, walls and pillars (obstacles for the navigation mesh).
    geometry = []
    for i in range(4 + n // 4):
        w, d, h = rng.uniform(6, 14), rng.uniform(6, 12), rng.uniform(4, 12 if p["env"] == 2 else 9)
        at = place_box(rng, floor, (AREA_X[0] + 8, AREA_X[1] - 8), (AREA_Z[0] + 10, AREA_Z[1] - 8), w, d, 5)
        if not at:
            continue
        x, z = at
        geometry.append(obj("Building_%d" % i, (x, h / 2, z), scale=(w, h, d), tag="wall",
                            components=solid("box", theme["wall"], walkable=False),
                            children=[obj("Roof", (0, 0.5 + 0.3 / h, 0), scale=(1.06, 0.6 / h, 1.06),
                                          components=[mesh("box", theme["roof"])])]))
    for i in range(3 + n // 6):
        length, h = rng.uniform(8, 18), rng.uniform(2.4, 3.4)
        along_x = rng.random() < 0.5
        w, d = (length, 0.6) if along_x else (0.6, length)
        at = place_box(rng, floor, (AREA_X[0] + 5, AREA_X[1] - 5), (AREA_Z[0] + 5, AREA_Z[1] - 5), w, d, 3)
        if not at:
            continue
        x, z = at
        geometry.append(obj("Wall_%d" % i, (x, h / 2, z), scale=(w, h, d), tag="wall",
                            components=solid("box", theme["accent"], walkable=False)))

    # Firing points: behind pillars, behind low blockers, or in the open.
    firing = []
    pillars = []
    blockers = []
    total_firing = p["spawns"] + 4 + n // 5
    for i in range(total_firing):
        kind = ("pillar", "blocker", "blocker", "open")[i % 4]
        if kind == "pillar":
            at = place_box(rng, floor, (AREA_X[0] + 4, AREA_X[1] - 4), (40, 115), 1.2, 1.2, 2.5)
            if at:
                x, z = at
                pillars.append(obj("Pillar_%d" % len(pillars), (x, 2.5, z), scale=(1.2, 2.5, 1.2), tag="wall",
                                   components=[mesh("cylinder", theme["wall"]), {"type": "BoxCollider", "size": vec(1, 2, 1)},
                                               {"type": "NavMeshSource", "size": vec(1, 2, 1), "walkable": False}]))
                side = 1.8 if rng.random() < 0.5 else -1.8
                firing.append(("pillar", x, z + 1.4, side))
                floor.take(x - 1, z + 0.9, x + 1, z + 1.9)
                continue
        if kind == "blocker":
            at = place_box(rng, floor, (AREA_X[0] + 4, AREA_X[1] - 4), (40, 115), 3.0, 0.8, 2.5)
            if at:
                x, z = at
                blockers.append(obj("Blocker_%d" % len(blockers), (x, 0.55, z), scale=(3.0, 1.1, 0.8), tag="blocker",
                                    components=solid("box", theme["accent"], walkable=False)))
                firing.append(("blocker", x, z + 1.1, 0))
                floor.take(x - 1, z + 0.7, x + 1, z + 1.5)
                continue
        x, z = floor.point(rng, (AREA_X[0] + 4, AREA_X[1] - 4), (40, 120))
        floor.take(x - 0.5, z - 0.5, x + 0.5, z + 0.5)
        firing.append(("open", x, z, 0))

    firing_children = []
    for i, (kind, x, z, side) in enumerate(firing):
        props = {"type": "target_properties", "is_pillar": kind == "pillar", "is_blocker": kind == "blocker"}
        kids = None
        if kind == "pillar":
            props["pillar_new_destination"] = "FiringPoints/fire_%d/step_out" % i
            kids = [obj("step_out", (side, 0, 0))]
        firing_children.append(obj("fire_%d" % i, (x, 0.02, z), components=[props], children=kids))
    children.append(obj("FiringPoints", tag="dest_pos", components=[
        {"type": "dest_positions", "dest_pos": ["FiringPoints/fire_%d" % i for i in range(len(firing))]}],
        children=firing_children))

    # Soldier spawn points at the far side, wandering points over the whole area.
    spawn = []
    for i in range(p["spawns"]):
        x, z = floor.point(rng, (AREA_X[0] + 3, AREA_X[1] - 3), (115, AREA_Z[1]))
        floor.take(x - 0.6, z - 0.6, x + 0.6, z + 0.6)
        spawn.append((x, z))
    children.append(obj("SoldierSpawns", children=[obj("spawn_%d" % i, (x, 0.02, z)) for i, (x, z) in enumerate(spawn)]))
    wander = []
    for i in range(12 + n // 3):
        x, z = floor.point(rng, (AREA_X[0] + 3, AREA_X[1] - 3), (45, AREA_Z[1]))
        floor.take(x - 0.5, z - 0.5, x + 0.5, z + 0.5)
        wander.append((x, z))
    children.append(obj("WanderPoints", tag="dest_wand", components=[
        {"type": "position_distributor", "wandering_pos": ["WanderPoints/wander_%d" % i for i in range(len(wander))]}],
        children=[obj("wander_%d" % i, (x, 0.02, z)) for i, (x, z) in enumerate(wander)]))

    children.append(obj("Geometry", children=geometry + pillars + blockers))

    # Explosive barrels beside the cover.
    barrels = []
    for i in range(2 + n // 5):
        x, z = floor.point(rng, (AREA_X[0] + 4, AREA_X[1] - 4), (40, 140), clearance=1.5)
        floor.take(x - 0.5, z - 0.5, x + 0.5, z + 0.5)
        barrels.append(obj("Barrel_%d" % i, (x, 0.02, z), template="explosive_barrel"))
    children.append(obj("Barrels", children=barrels))

    # The tutorial enemy stands in the open, in plain view of the post.
    tut = None
    if n == 1:
        x, z = floor.point(rng, (post_x - 6, post_x + 6), (40, 50))
        tut = (x, z)
        children.append(obj("tut_Enemy_Pos", (x, 0.02, z), rotation=(0, 180, 0)))

    # Vehicle point sets: helicopters fly in from far and high, humvees drive in
    # on the compound floor, drones fly in and then patrol.
    heli_spawn = [(-80 + 80 * i + rng.uniform(-10, 10), 45 + rng.uniform(0, 8), 260 + rng.uniform(-15, 15)) for i in range(3)]
    heli_dest = [(-25 + 25 * i + rng.uniform(-5, 5), 18 + rng.uniform(0, 6), 70 + rng.uniform(0, 25)) for i in range(3)]
    humvee_spawn = []
    humvee_end = []
    for i in range(3):
        x, z = floor.point(rng, (-35 + 30 * i - 6, -35 + 30 * i + 6), (168, 182), clearance=2.5)
        floor.take(x - 1.5, z - 2.5, x + 1.5, z + 2.5)
        humvee_spawn.append((x, 0.02, z))
        x, z = floor.point(rng, (-30 + 30 * i - 6, -30 + 30 * i + 6), (48, 68), clearance=2.5)
        floor.take(x - 1.5, z - 2.5, x + 1.5, z + 2.5)
        humvee_end.append((x, 0.02, z))
    drone_spawn = [(-50 + 100 * i + rng.uniform(-8, 8), 30 + rng.uniform(0, 6), 220 + rng.uniform(-10, 10)) for i in range(2)]
    drone_dest = [(-15 + 30 * i + rng.uniform(-4, 4), 12 + rng.uniform(0, 3), 55 + rng.uniform(0, 12)) for i in range(2)]
    children += [
        point_set("HeliSpawn", "heli_spawn_pos", heli_spawn),
        point_set("HeliDest", "heli_dest_pos", heli_dest),
        point_set("HumveeSpawn", "humvee_spawn_pos", humvee_spawn),
        point_set("HumveeEnd", "humvee_end_pos", humvee_end),
        point_set("DroneSpawn", "drone_spawn_pos", drone_spawn),
        point_set("DroneDest", "drone_dest_first_pos", drone_dest),
        container("DronePatrol", "drone_moving_container", (0, 14, 62),
                  [(-12, 0, -4), (12, 2, -6), (10, -2, 8), (-10, 1, 6)]),
        container("HeliPatrol", "heli_moving_container", (0, 22, 88),
                  [(-22, 0, -6), (20, 3, -8), (18, -2, 12), (-18, 2, 10)]),
    ]

    # Birds of prey circle above the compound in the later levels.
    if p["birds"]:
        offsets = [(math.cos(a) * 24, 4 * math.sin(3 * a), math.sin(a) * 18) for a in [k * math.pi / 3 for k in range(6)]]
        children.append(container("BirdPoints", "bird_moving_container", (0, 26, 85), offsets))
        children.append(obj("Birds", children=[
            obj("Bird_%d" % i, (offsets[i * 2][0], 26 + offsets[i * 2][1], 85 + offsets[i * 2][2]), template="bird")
            for i in range(p["birds"])]))

    # The starting enemies: infantry, with other kinds and paratroopers mixed in later.
    elements = []
    if n != 1:
        others = p["soldiers"] - p["para"]
        for i in range(others):
            if n >= 6 and i % 4 == 3:
                elements.append(1)
            elif n >= 20 and i % 5 == 4:
                elements.append(3)
            else:
                elements.append(0)
        for i in range(p["para"]):
            elements.insert(min(len(elements), 2 + 2 * i), 2)

    limit = 60 + (n % 4) * 10
    env = {
        "type": "array_start_pos",
        "env": ["env1", "env2", "env3"][p["env"]],
        "_is_Tut_Level": n == 1,
        "array_enemy_pos": ["SoldierSpawns/spawn_%d" % i for i in range(len(spawn))],
        "level_elements": elements,
        "player_start_pos": "player_start_pos",
        "rot_x_limits": vec(-limit, limit, 0),
        "should_not_fog": p["nofog"],
        "speed_of_bird": vec(3.5 + n * 0.05, 5 + n * 0.08),
        "speed_of_chasing": r2(4 + n * 0.1),
    }
    if tut:
        env["tut_Enemy_Pos"] = "tut_Enemy_Pos"
    surface = {"type": "NavMeshSurface", "cell_size": 0.5, "cell_height": 0.2, "agent_radius": 0.4}
    return obj("level_%02d" % n, tag="env", components=[env, surface], children=children)


# ---------------------------------------------------------------------------
# The gameplay scene.


def table(column):
    return [0] + [dict(zip(LEVEL_COLUMNS, row))[column] for row in LEVELS]


def terrain(i, theme):
    rng = random.Random(31 + i)
    hills = []
    for k in range(14):
        a = 2 * math.pi * k / 14 + rng.uniform(-0.1, 0.1)
        d = rng.uniform(240, 300)
        s = rng.uniform(50, 110)
        hills.append(obj("Hill_%d" % k, (math.sin(a) * d, -s * 0.25, 90 + math.cos(a) * d), scale=(s * 1.6, s * 0.7, s * 1.3),
                         components=[mesh("sphere", theme["hill"], shadows=False)]))
    props = []
    for k in range(24):
        x, z = rng.uniform(-180, 180), rng.uniform(-60, 240)
        if abs(x) < 70 and -20 < z < 200:
            continue
        if i == 0:  # trees
            props.append(obj("Tree_%d" % k, (x, 0, z), children=[
                obj("Trunk", (0, 2, 0), scale=(0.6, 2, 0.6), components=[mesh("cylinder", (0.35, 0.25, 0.15))]),
                obj("Crown", (0, 5.5, 0), scale=(4, 4.5, 4), components=[mesh("sphere", (0.20, 0.36, 0.16))])]))
        elif i == 1:  # rocks
            props.append(obj("Rock_%d" % k, (x, 0.5, z), rotation=(0, rng.uniform(0, 360), 0),
                             scale=(rng.uniform(2, 6), rng.uniform(1, 3), rng.uniform(2, 5)),
                             components=[mesh("sphere", (0.62, 0.50, 0.36))]))
        else:  # pines
            props.append(obj("Pine_%d" % k, (x, 0, z), children=[
                obj("Trunk", (0, 1.5, 0), scale=(0.4, 1.5, 0.4), components=[mesh("cylinder", (0.30, 0.22, 0.15))]),
                obj("Needles", (0, 5, 0), scale=(3, 5, 3), components=[mesh("capsule", (0.14, 0.26, 0.20))])]))
    ground = obj("Ground", (0, 0, 90), scale=(60, 1, 60), components=[
        mesh("plane", theme["ground"]),
        {"type": "BoxCollider", "center": vec(0, -0.5, 0), "size": vec(10, 1, 10)}])
    return obj("env%d" % (i + 1), active=(i == 0), children=[ground] + hills + props)


def rect(anchor_min, anchor_max, size=(0, 0), position=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchor_min": vec(*anchor_min), "anchor_max": vec(*anchor_max),
            "pivot": vec(*pivot), "anchored_position": vec(*position), "size_delta": vec(*size)}


def text(value, size, c=(1, 1, 1), align="middle_center"):
    return {"type": "Text", "text": value, "font_size": size, "color": colour(c), "alignment": align}


def label(value, size):
    """A caption over a button; it lets taps through to the button under it."""
    t = text(value, size)
    t["raycast_target"] = False
    return obj("Label", components=[rect((0, 0), (1, 1)), t])


def image(c, a=1.0, **extra):
    i = {"type": "Image", "color": colour(c, a)}
    i.update(extra)
    return i


def scene():
    skies = len(SKIES)
    env_meta = {
        "type": "env_start_meta",
        "skyboxes": SKIES,
        "ambient_color": [colour(c) for c in SKY_AMBIENT],
        "fog_color": [colour(c) for c in SKY_FOG],
        "public_seq_array": [0] + [dict(zip(LEVEL_COLUMNS, row))["sky"] for row in LEVELS],
        "seq_array": list(range(skies)),
        "random_after_no": RANDOM_AFTER,
        "start_effects_type": "random_after",
        "fog_intial_value": 0.003,
        "fog_final_value": 0.005,
        "fog_value": "use_fog",
        "dir_light": "Sun",
    }
    starter = {
        "type": "game_starter",
        "env": ["Terrain/env1", "Terrain/env2", "Terrain/env3"],
        "env_array": [None] + ["level_%02d" % (i + 1) for i in range(len(LEVELS))],
        "env_array_pos": [None] + ["LevelPlaces/place_%02d" % (i + 1) for i in range(len(LEVELS))],
        "prefabs_enemy_objs": ENEMY_TEMPLATES,
        "Tut_Enemy": "tutorial_enemy",
        "level_show_text": "StartCanvas/StartPanel/LevelText",
        "start_panel": "StartCanvas/StartPanel",
        "start_objs": ["HudCanvas/Crosshair", "HudCanvas/HealthBar", "HudCanvas/KillCount", "HudCanvas/RocketCount",
                       "HudCanvas/FireButton", "HudCanvas/ZoomButton", "HudCanvas/SwitchButton", "HudCanvas/PauseButton",
                       None],
        "Tutorial": "Tutorial",
        "play_it_is": False,
    }
    spawner = {
        "type": "enemy_spawner",
        "number_of_waves": table("waves"),
        "max_number_of_waves": table("bound"),
        "enemy_soldier_prefab": "soldier",
        "number_of_helis": table("helis"),
        "heli_prefab": "helicopter",
        "number_of_humvees": table("humvees"),
        "humvee_prefab": "humvee",
        "number_of_drone": table("drones"),
        "drone_prefab": "drone",
    }
    places = [obj("place_%02d" % (i + 1), (0, 0, 0)) for i in range(len(LEVELS))]
    button_colour = (0.78, 0.55, 0.12)
    hud = [
        obj("Crosshair", components=[rect((0.5, 0.5), (0.5, 0.5), (56, 56))], children=[
            obj("Across", components=[rect((0, 0.5), (1, 0.5), (0, 3)), image((1, 1, 1), 0.85)]),
            obj("Down", components=[rect((0.5, 0), (0.5, 1), (3, 0)), image((1, 1, 1), 0.85)])]),
        obj("HealthBar", components=[rect((0, 1), (0, 1), (320, 28), (190, -40)),
                                     image((0.8, 0.15, 0.12), 0.9, fill_method="horizontal", fill_amount=1)]),
        obj("KillCount", components=[rect((1, 1), (1, 1), (240, 48), (-150, -40)), text("0", 36, align="middle_right")]),
        obj("RocketCount", components=[rect((1, 1), (1, 1), (240, 40), (-150, -90)), text("0", 28, align="middle_right")]),
        obj("FireButton", components=[rect((1, 0), (1, 0), (180, 180), (-150, 150)), image(button_colour, 0.85),
                                      {"type": "Button"}], children=[label("FIRE", 40)]),
        obj("ZoomButton", components=[rect((1, 0), (1, 0), (120, 120), (-340, 110)), image(button_colour, 0.85),
                                      {"type": "Button"}], children=[label("ZOOM", 28)]),
        obj("SwitchButton", components=[rect((1, 0), (1, 0), (110, 110), (-150, 340)), image(button_colour, 0.85),
                                        {"type": "Button"}], children=[label("SWAP", 26)]),
        obj("PauseButton", components=[rect((0, 1), (0, 1), (90, 90), (80, -110)), image((0.2, 0.2, 0.2), 0.7),
                                       {"type": "Button"}], children=[label("II", 40)]),
    ]
    start_panel = obj("StartPanel", components=[rect((0, 0), (1, 1)), image((0, 0, 0), 0.65)], children=[
        obj("Title", components=[rect((0.5, 0.72), (0.5, 0.72), (900, 90)), text("MISSION", 56, (0.95, 0.8, 0.35))]),
        obj("LevelText", components=[rect((0.5, 0.58), (0.5, 0.58), (600, 120)), text("1", 96)]),
        obj("StartButton", components=[
            rect((0.5, 0.3), (0.5, 0.3), (360, 110)), image(button_colour),
            {"type": "Button", "on_click": [{"target": "Setup", "component": "game_starter", "method": "start_the_game"}]}],
            children=[obj("Label", components=[rect((0, 0), (1, 1)), text("START", 48)])]),
    ])
    objects = [
        # The set-up comes first: its creation places the level that the others read.
        obj("Setup", components=[starter, env_meta, {"type": "env_component_toner"}]),
        obj("LevelPlaces", children=places),
        obj("Terrain", children=[terrain(i, THEMES[i]) for i in range(3)]),
        obj("EnemySpawner", tag="enemy_spawner", components=[spawner]),
        obj("HUD", tag="ingamegui", components=[{"type": "GameManager"}, {"type": "InGameGUI"}, {"type": "GameManager1"}]),
        obj("Player", (0, 8, 0), tag="Player", children=[
            obj("MainCamera", (0, 1.6, 0), tag="MainCamera",
                components=[{"type": "Camera", "field_of_view": 60, "near_clip": 0.3, "far_clip": 1000}])]),
        obj("Sun", (0, 60, 0), rotation=(50, -30, 0),
            components=[{"type": "Light", "color": colour((1, 0.96, 0.86)), "intensity": 1.1}]),
        obj("Render", components=[{"type": "RenderSettings", "fog": True, "fog_mode": "exponential", "fog_density": 0.004,
                                   "fog_color": colour(SKY_FOG[0]), "ambient_color": colour(SKY_AMBIENT[0]),
                                   "sky": SKIES[0]}]),
        obj("Tutorial", tag="tutorial", components=[{"type": "tutorial"}]),
        obj("HudCanvas", components=[{"type": "Canvas", "sort_order": 0}], children=hud),
        obj("StartCanvas", components=[{"type": "Canvas", "sort_order": 10}], children=[start_panel]),
    ]
    return {"objects": objects}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--content", default=os.path.join(here, "..", "content"))
    args = ap.parse_args()
    for name, t in templates().items():
        write(os.path.join(args.content, "templates", name + ".json"), t)
    for i, row in enumerate(LEVELS):
        assert len(row) == len(LEVEL_COLUMNS), "level %d: %d columns" % (i + 1, len(row))
        write(os.path.join(args.content, "levels", "level_%02d.json" % (i + 1)), level_layout(i + 1, row))
    write(os.path.join(args.content, "scenes", "1.json"), scene())


if __name__ == "__main__":
    main()
