"""The level table, the thirty level layouts and the terrain variants."""

import math
import random

from .common import obj, mesh, solid, vec, r2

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


