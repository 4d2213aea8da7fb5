"""Infantry templates: the soldier kinds, the paratrooper and the tutorial enemy.

Their behaviour components come with the subsystems that drive them; shapes,
colliders and tags are final.
"""

import math

from .common import obj, mesh, vec, r2

# Starting-enemy templates, by the index the layouts' level_elements use.
# Index 0 is the infantry soldier (the only kind told its spawn point).
ENEMY_TEMPLATES = ["soldier", "soldier_cover", "paratrooper", "soldier_heavy"]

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
    return t
