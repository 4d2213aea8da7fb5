"""The level table, the level layouts and the terrain variants."""

import heapq
import math
import random
from typing import NamedTuple

from .common import obj, mesh, model_mesh, vec, r2, colour
from .sight import Sight, LANDING_BELOW

# ---------------------------------------------------------------------------
# The level table. One row per level; index 0 of every per-level array in the
# scene is unused, so level n is row n - 1 here and entry n there.
#
#   env      terrain kind: 0 green valley, 1 desert, 2 snowfield, 3 harbour
#   layout   arrangement of the layout (see ARRANGEMENTS)
#   waves    number_of_waves
#   bound    max_number_of_waves (exclusive bound of a wave's soldier count)
#   helis, humvees, drones   vehicles owed by the level
#   soldiers starting infantry placed by the set-up (level 1: the tutorial enemy)
#   para     paratroopers among the starting enemies
#   birds    birds of prey circling the level
#   spawns   soldier spawn points
#   sky      sky index (0 day, 1 dusk, 2 overcast, 3 night, 4 dawn) for env_start_meta
#   nofog    the layout switches the fog off
#   firing   firing points the layout offers (cover and pillars), its attackers' included
#   cover_every, heavy_every   every so many starting soldiers is one who fights from
#            cover, or a heavy one (0: none)
#
# The difficulty score (difficulty() below) never falls from one level to the
# next after the tutorial; tests/tools/levels_test.py holds the table to it.
class Level(NamedTuple):
    env: int
    layout: str
    waves: int
    bound: int
    helis: int
    humvees: int
    drones: int
    soldiers: int
    spawns: int
    sky: int
    firing: int
    para: int = 0
    birds: int = 0
    nofog: bool = False
    cover_every: int = 0
    heavy_every: int = 0


LEVEL_COLUMNS = Level._fields
LEVELS = [
    Level(env=0, layout="village", waves=1, bound=3, helis=1, humvees=0, drones=0, soldiers=1,  # 1  the tutorial
          spawns=4, sky=0, firing=8),
    Level(env=0, layout="compound", waves=2, bound=3, helis=0, humvees=0, drones=0, soldiers=3, spawns=4, sky=0,  # 2
          firing=8),
    Level(env=1, layout="ridge", waves=2, bound=4, helis=0, humvees=1, drones=0, soldiers=3, spawns=5, sky=1,  # 3
          firing=9),
    Level(env=3, layout="harbour", waves=3, bound=4, helis=1, humvees=0, drones=0, soldiers=4, spawns=5, sky=0,  # 4
          firing=9),
    Level(env=2, layout="pass", waves=3, bound=4, helis=1, humvees=1, drones=0, soldiers=4, spawns=5, sky=2,  # 5
          firing=10),
    Level(env=0, layout="river", waves=3, bound=5, helis=1, humvees=1, drones=0, soldiers=5, spawns=6, sky=2,  # 6
          firing=11, cover_every=4),
    Level(env=1, layout="trenches", waves=3, bound=5, helis=2, humvees=1, drones=0, soldiers=5, spawns=6, sky=1,  # 7
          firing=11, cover_every=4),
    Level(env=2, layout="village", waves=4, bound=5, helis=1, humvees=1, drones=1, soldiers=5, spawns=6, sky=2,  # 8
          firing=11, cover_every=4),
    Level(env=3, layout="harbour", waves=4, bound=6, helis=2, humvees=1, drones=1, soldiers=6, spawns=6, sky=3,  # 9
          nofog=True, firing=11, cover_every=4),
    Level(env=1, layout="compound", waves=4, bound=6, helis=2, humvees=2, drones=1, soldiers=6, spawns=7, sky=1,  # 10
          firing=13, cover_every=4),
    Level(env=0, layout="pass", waves=4, bound=6, helis=2, humvees=2, drones=1, soldiers=6, spawns=7, sky=4,  # 11
          firing=13, cover_every=4),
    Level(env=2, layout="ridge", waves=4, bound=7, helis=2, humvees=2, drones=1, soldiers=6, para=1, spawns=7,  # 12
          sky=2, firing=13, cover_every=4),
    Level(env=1, layout="river", waves=5, bound=7, helis=2, humvees=2, drones=2, soldiers=7, para=1, spawns=7,  # 13
          sky=1, firing=13, cover_every=4),
    Level(env=3, layout="harbour", waves=5, bound=7, helis=3, humvees=2, drones=1, soldiers=7, para=2, spawns=8,  # 14
          sky=3, nofog=True, firing=14, cover_every=4),
    Level(env=0, layout="trenches", waves=5, bound=8, helis=3, humvees=2, drones=2, soldiers=7, para=2,  # 15
          spawns=8, sky=0, firing=15, cover_every=4),
    Level(env=2, layout="compound", waves=5, bound=8, helis=3, humvees=2, drones=2, soldiers=7, para=2, birds=1,  # 16
          spawns=8, sky=2, firing=15, cover_every=4),
    Level(env=1, layout="village", waves=5, bound=8, helis=3, humvees=2, drones=2, soldiers=8, para=2, birds=1,  # 17
          spawns=8, sky=1, firing=15, cover_every=4),
    Level(env=0, layout="ridge", waves=6, bound=8, helis=3, humvees=3, drones=2, soldiers=8, para=2, birds=1,  # 18
          spawns=8, sky=3, nofog=True, firing=15, cover_every=4),
    Level(env=3, layout="harbour", waves=6, bound=9, helis=3, humvees=3, drones=2, soldiers=8, para=3, birds=1,  # 19
          spawns=9, sky=4, firing=16, cover_every=4),
    Level(env=2, layout="river", waves=6, bound=9, helis=3, humvees=3, drones=2, soldiers=8, para=3, birds=2,  # 20
          spawns=9, sky=2, firing=17, cover_every=4, heavy_every=5),
    Level(env=1, layout="pass", waves=6, bound=9, helis=4, humvees=3, drones=2, soldiers=8, para=3, birds=2,  # 21
          spawns=9, sky=1, firing=17, cover_every=4, heavy_every=5),
    Level(env=0, layout="compound", waves=6, bound=10, helis=4, humvees=3, drones=3, soldiers=9, para=3,  # 22
          birds=2, spawns=9, sky=0, firing=17, cover_every=4, heavy_every=5),
    Level(env=2, layout="trenches", waves=7, bound=10, helis=4, humvees=3, drones=3, soldiers=9, para=3,  # 23
          birds=2, spawns=9, sky=3, nofog=True, firing=17, cover_every=4, heavy_every=5),
    Level(env=3, layout="harbour", waves=7, bound=10, helis=4, humvees=3, drones=3, soldiers=9, para=4, birds=2,  # 24
          spawns=10, sky=0, firing=18, cover_every=4, heavy_every=5),
    Level(env=1, layout="ridge", waves=7, bound=11, helis=4, humvees=3, drones=3, soldiers=9, para=4, birds=2,  # 25
          spawns=10, sky=2, firing=19, cover_every=4, heavy_every=5),
    Level(env=0, layout="village", waves=7, bound=11, helis=4, humvees=4, drones=3, soldiers=10, para=4,  # 26
          birds=3, spawns=10, sky=1, firing=19, cover_every=4, heavy_every=5),
    Level(env=2, layout="pass", waves=7, bound=11, helis=5, humvees=4, drones=3, soldiers=10, para=4, birds=3,  # 27
          spawns=10, sky=3, nofog=True, firing=19, cover_every=4, heavy_every=5),
    Level(env=1, layout="trenches", waves=8, bound=12, helis=5, humvees=4, drones=3, soldiers=10, para=5,  # 28
          birds=3, spawns=10, sky=2, firing=19, cover_every=4, heavy_every=5),
    Level(env=3, layout="harbour", waves=8, bound=12, helis=5, humvees=4, drones=4, soldiers=10, para=5,  # 29
          birds=3, spawns=10, sky=1, firing=19, cover_every=4, heavy_every=5),
    Level(env=0, layout="river", waves=8, bound=12, helis=5, humvees=5, drones=4, soldiers=10, para=5, birds=3,  # 30
          spawns=10, sky=3, nofog=True, firing=20, cover_every=4, heavy_every=5),
]
# The one place the number of levels comes from: the scene's per-level arrays, the
# level grid, its caption and game/shared/level_count.h (which the game, the runner
# and the tests read) all follow it.
LEVEL_COUNT = len(LEVELS)

ENV_NAMES = ["env1", "env2", "env3", "env4"]
# The sound of each terrain kind: its ambience loop and the echo tail of a shot fired in it.
TERRAIN_SOUND = ["valley", "desert", "snow", "harbour"]

SKIES = ["day", "dusk", "overcast", "night", "dawn"]
SKY_AMBIENT = [(0.62, 0.64, 0.66), (0.62, 0.48, 0.40), (0.50, 0.52, 0.55), (0.22, 0.25, 0.35), (0.60, 0.50, 0.50)]
SKY_FOG = [(0.70, 0.76, 0.82), (0.72, 0.52, 0.40), (0.58, 0.60, 0.62), (0.10, 0.12, 0.20), (0.78, 0.64, 0.60)]
RANDOM_AFTER = 20  # levels above this get a random sky

# The surface a round strikes on the open ground of each terrain kind (the harbour's quay is concrete).
TERRAIN_SURFACE = ("dirt", "dirt", "snow", "stone")

# Colours of each terrain kind: ground, floors, walls, roofs, accents, far hills; and
# the models of its buildings and cover (content/models/<models>.glb).
THEMES = [
    {"name": "green valley", "models": "valley", "ground": (0.33, 0.48, 0.24), "floor": (0.46, 0.42, 0.33), "wall": (0.74, 0.68, 0.56),
     "roof": (0.55, 0.26, 0.18), "accent": (0.40, 0.30, 0.20), "hill": (0.28, 0.42, 0.22), "water": (0.22, 0.36, 0.42)},
    {"name": "desert", "models": "desert", "ground": (0.80, 0.70, 0.50), "floor": (0.72, 0.62, 0.44), "wall": (0.84, 0.76, 0.58),
     "roof": (0.66, 0.56, 0.40), "accent": (0.52, 0.42, 0.30), "hill": (0.78, 0.66, 0.46), "water": (0.30, 0.42, 0.44)},
    {"name": "snowfield", "models": "snowfield", "ground": (0.88, 0.90, 0.93), "floor": (0.62, 0.64, 0.66), "wall": (0.55, 0.57, 0.60),
     "roof": (0.35, 0.37, 0.40), "accent": (0.30, 0.33, 0.36), "hill": (0.82, 0.85, 0.90), "water": (0.62, 0.72, 0.80)},
    {"name": "harbour", "models": "harbour", "ground": (0.50, 0.50, 0.46), "floor": (0.42, 0.42, 0.40), "wall": (0.70, 0.62, 0.52),
     "roof": (0.30, 0.36, 0.44), "accent": (0.62, 0.30, 0.16), "hill": (0.36, 0.44, 0.30), "water": (0.14, 0.30, 0.40)},
]

# How each terrain kind's ground is drawn by slope and height (a TerrainRenderer
# over content/textures/terrain_<models>.png): per layer its dark and light colour,
# where rock starts and takes over (degrees), the low ground's top and fade, the
# high ground's start and fade (metres). The averages keep near the flat colours
# the ground had, so soldiers stand out from it as before.
TERRAIN_LOOKS = [
    {"flat": ((0.22, 0.34, 0.12), (0.44, 0.56, 0.25)), "steep": ((0.28, 0.27, 0.24), (0.58, 0.56, 0.51)),
     "low": ((0.20, 0.15, 0.10), (0.42, 0.33, 0.22)), "high": ((0.36, 0.44, 0.22), (0.52, 0.58, 0.32)),
     "slope": (24, 36), "low_band": (-0.9, 0.8), "high_band": (7.0, 3.0)},
    {"flat": ((0.64, 0.51, 0.33), (0.90, 0.79, 0.58)), "steep": ((0.46, 0.31, 0.20), (0.74, 0.55, 0.38)),
     "low": ((0.46, 0.37, 0.26), (0.62, 0.52, 0.38)), "high": ((0.70, 0.55, 0.36), (0.86, 0.72, 0.52)),
     "slope": (22, 34), "low_band": (-1.0, 0.8), "high_band": (6.0, 3.0)},
    {"flat": ((0.74, 0.78, 0.85), (0.97, 0.98, 1.00)), "steep": ((0.17, 0.18, 0.20), (0.42, 0.42, 0.44)),
     "low": ((0.50, 0.55, 0.60), (0.72, 0.77, 0.82)), "high": ((0.86, 0.89, 0.94), (1.00, 1.00, 1.00)),
     "slope": (30, 42), "low_band": (-1.2, 0.8), "high_band": (8.0, 3.0)},
    {"flat": ((0.36, 0.36, 0.34), (0.64, 0.63, 0.60)), "steep": ((0.26, 0.26, 0.25), (0.48, 0.47, 0.45)),
     "low": ((0.13, 0.18, 0.14), (0.30, 0.34, 0.26)), "high": ((0.34, 0.42, 0.26), (0.50, 0.56, 0.34)),
     "slope": (30, 45), "low_band": (-1.0, 0.6), "high_band": (4.0, 2.0)},
]


def terrain_renderer(i, mesh_name=None, shadows=False):
    """The TerrainRenderer of terrain kind i: over the HeightField on its object, or a named mesh."""
    look = TERRAIN_LOOKS[i]
    c = {"type": "TerrainRenderer", "texture": "terrain_%s.png" % THEMES[i]["models"],
         "color": [1, 1, 1, 1], "slope": vec(*look["slope"]), "low": vec(*look["low_band"]),
         "high": vec(*look["high_band"])}
    if mesh_name:
        c["mesh"] = mesh_name
    for layer in ("flat", "steep", "low", "high"):
        c[layer + "_dark"], c[layer + "_light"] = colour(look[layer][0]), colour(look[layer][1])
    if not shadows:
        c["cast_shadows"] = False
    return c


# The trees and bushes of each terrain kind (nodes of content/models/vegetation.glb):
# (node, crown radius, height, scale range, share of the plants). The harbour
# grows a few on its land side.
PLANTS = [
    [("Oak", 3.4, 9.0, (0.8, 1.25), 0.55), ("Bush", 1.1, 1.5, (0.8, 1.5), 0.45)],
    [("Palm", 3.6, 8.2, (0.8, 1.2), 0.4), ("Scrub", 0.6, 1.1, (0.8, 1.6), 0.6)],
    [("Pine", 3.2, 10.6, (0.6, 1.3), 1.0)],
    [("Oak", 3.4, 9.0, (0.7, 1.0), 0.4), ("Bush", 1.1, 1.5, (0.8, 1.3), 0.6)],
]


def plant(name, node, at, rng, scale):
    """One tree or bush: drawn only (no collider, no shadow), turned and sized at random."""
    s = r2(rng.uniform(*scale))
    return obj(name, at, rotation=(0, r2(rng.uniform(0, 360)), 0), scale=(s, s, s),
               components=[model_mesh("vegetation", node, shadows=False)])


def pick_plant(kind, rng):
    u = rng.random()
    for p in PLANTS[kind]:
        if u < p[4]:
            return p
        u -= p[4]
    return PLANTS[kind][-1]


# The relief of every layout: a height grid over the fighting area and a margin,
# in the layout's own axes. The player's post stands near z = 0 looking along +Z.
GROUND_X = (-70.0, 70.0)
GROUND_Z = (-20.0, 200.0)
GROUND_STEP = 2.5
COLUMNS = int((GROUND_X[1] - GROUND_X[0]) / GROUND_STEP) + 1
ROWS = int((GROUND_Z[1] - GROUND_Z[0]) / GROUND_STEP) + 1
# Degrees. The bake's ledge filter (the layouts' 0.7 m climb over two 0.5 m cells)
# closes slopes from about 35 degrees, so points keep well inside, with even
# ground around them.
MAX_POINT_SLOPE = 24.0
MAX_WALK_SLOPE = 32.0  # what soldiers can be taken to walk on, with a margin
WALK_CELL = 1.25  # metres; the grid the generator checks reachability on
SEA_LEVEL = -1.2
# Walked metres (on the reachability grid) an alerted soldier may have to cover from his
# spawn point, so that he fires within 30 s of the alert: an attacker runs at 3.5 to
# 4.5 m/s to his own attack point after a reaction of about 1.2 s; a first-kind soldier
# runs at his run speed (5.5 m/s, enemy_models.py) to any firing point the draw gives him.
ATTACK_REACH = 65.0
FIRING_REACH = 125.0


# ---------------------------------------------------------------------------
# Relief.


def smooth(a, b, v):
    """0 below a, 1 above b, a smooth step between."""
    if b == a:
        return 0.0 if v < a else 1.0
    t = min(1.0, max(0.0, (v - a) / (b - a)))
    return t * t * (3 - 2 * t)


class Relief:
    """Heights sampled from a shape function on the ground grid; every later
    height is read back from the samples the way the engine splits each cell."""

    def __init__(self, shape, ease=True):
        self.samples = []
        for r in range(ROWS):
            z = GROUND_Z[0] + r * GROUND_STEP
            for c in range(COLUMNS):
                x = GROUND_X[0] + c * GROUND_STEP
                # The border eases to the backdrop's ground level.
                edge = min(x - GROUND_X[0], GROUND_X[1] - x, z - GROUND_Z[0], GROUND_Z[1] - z)
                self.samples.append(r2(shape(x, z) * (smooth(0, 8, edge) if ease else 1)))

    def at(self, c, r):
        return self.samples[r * COLUMNS + c]

    def height(self, x, z):
        fx = min(max((x - GROUND_X[0]) / GROUND_STEP, 0), COLUMNS - 1)
        fz = min(max((z - GROUND_Z[0]) / GROUND_STEP, 0), ROWS - 1)
        c, r = min(int(fx), COLUMNS - 2), min(int(fz), ROWS - 2)
        u, v = fx - c, fz - r
        if v >= u:
            return self.at(c, r) + u * (self.at(c + 1, r + 1) - self.at(c, r + 1)) + v * (self.at(c, r + 1) - self.at(c, r))
        return self.at(c, r) + u * (self.at(c + 1, r) - self.at(c, r)) + v * (self.at(c + 1, r + 1) - self.at(c + 1, r))

    def slope(self, x, z):
        d = 0.6
        gx = (self.height(x + d, z) - self.height(x - d, z)) / (2 * d)
        gz = (self.height(x, z + d) - self.height(x, z - d)) / (2 * d)
        return math.degrees(math.atan(math.hypot(gx, gz)))

    def span(self, x0, z0, x1, z1):
        """Lowest and highest ground under a rectangle."""
        hs = [self.height(x0 + (x1 - x0) * i / 4, z0 + (z1 - z0) * j / 4) for i in range(5) for j in range(5)]
        return min(hs), max(hs)

    def ground(self, theme):
        size = (GROUND_X[1] - GROUND_X[0], GROUND_Z[1] - GROUND_Z[0])
        centre = ((GROUND_X[0] + GROUND_X[1]) / 2, 0, (GROUND_Z[0] + GROUND_Z[1]) / 2)
        return obj("Ground", centre, components=[
            {"type": "HeightField", "size": vec(*size), "columns": COLUMNS, "rows": ROWS, "heights": self.samples},
            terrain_renderer(THEMES.index(theme)),
            {"type": "HeightFieldCollider"},
            {"type": "NavMeshSource", "height_field": True}])


def rolling(rng, amplitude):
    """Gentle hills: a few long waves with random phases."""
    waves = [(rng.uniform(0.02, 0.05), rng.uniform(0.02, 0.05), rng.uniform(0, 6.3), rng.uniform(0.5, 1.0))
             for _ in range(3)]
    return lambda x, z: amplitude * sum(w * math.sin(a * x + p) * math.cos(b * z - p) for a, b, p, w in waves) / 2


def near_line(points, x, z):
    """Distance from (x, z) to a polyline."""
    best = 1e9
    for (ax, az), (bx, bz) in zip(points, points[1:]):
        dx, dz = bx - ax, bz - az
        t = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / (dx * dx + dz * dz)))
        best = min(best, math.hypot(x - ax - t * dx, z - az - t * dz))
    return best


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


def point_set(name, tag, positions):
    children = [obj("%s_%d" % (name, i), p) for i, p in enumerate(positions)]
    trasn = ["%s/%s_%d" % (name, name, i) for i in range(len(positions))]
    return obj(name, tag=tag, components=[{"type": "class_of_trans", "trasn": trasn}], children=children)


def container(name, tag, centre, offsets):
    return obj(name, centre, tag=tag, children=[obj("%s_%d" % (name, i), o) for i, o in enumerate(offsets)])


class Site:
    """One layout under construction: its relief, what stands on it and its points."""

    def __init__(self, n, theme, relief, rng):
        self.n, self.theme, self.relief, self.rng = n, theme, relief, rng
        self.floor = Floor()
        self.geometry, self.pillars, self.blockers, self.extra = [], [], [], []
        self.firing = []
        self.solids = []  # footprints of everything that blocks walking
        self.sea = False  # the layout has water a soldier may not wade into
        self.reach = None
        self.trough = lambda x, z: False  # ground too narrow for the walked surface to follow down
        self.sight = Sight(relief)

    def h(self, x, z):
        return self.relief.height(x, z)

    def dry(self, x, z):
        return not self.sea or self.h(x, z) > SEA_LEVEL + 0.5

    def walkable(self, x, z):
        around = [(x, z)] + [(x + 2 * math.cos(a), z + 2 * math.sin(a)) for a in (0, 1.57, 3.14, 4.71)]
        return (all(self.relief.slope(u, v) <= MAX_POINT_SLOPE for u, v in around) and self.dry(x, z)
                and self.reachable(x, z))

    def cell(self, x, z):
        return int((x - GROUND_X[0]) / WALK_CELL), int((z - GROUND_Z[0]) / WALK_CELL)

    def reachable(self, x, z):
        """In the largest stretch of ground a soldier can walk across (all of it before it is worked out)."""
        if self.reach is None:
            return True
        i, j = self.cell(x, z)
        return 0 <= j < len(self.reach) and 0 <= i < len(self.reach[0]) and self.reach[j][i]

    def walked_from(self, x, z, limit):
        """Walked metres from (x, z) to every cell of the reachable ground, up to `limit`
        (8-connected steps across the grid; farther cells read as infinity). A point
        on a cell the grid shuts (a trench lip, a blocker's footprint) starts from the
        open cells beside it."""
        nz, nx = len(self.reach), len(self.reach[0])
        ok = [self.reach[j][i] for j in range(nz) for i in range(nx)]
        dist = [math.inf] * (nx * nz)
        pq = []
        i0, j0 = self.cell(x, z)
        for dj in range(-2, 3):
            for di in range(-2, 3):
                i, j = i0 + di, j0 + dj
                if 0 <= i < nx and 0 <= j < nz and ok[j * nx + i]:
                    d = WALK_CELL * math.hypot(di, dj)
                    if d < dist[j * nx + i]:
                        dist[j * nx + i] = d
                        pq.append((d, j * nx + i))
        heapq.heapify(pq)
        diagonal = WALK_CELL * math.sqrt(2)
        steps = [(1, 0, WALK_CELL), (-1, 0, WALK_CELL), (0, 1, WALK_CELL), (0, -1, WALK_CELL),
                 (1, 1, diagonal), (-1, 1, diagonal), (1, -1, diagonal), (-1, -1, diagonal)]
        while pq:
            d, a = heapq.heappop(pq)
            if d > dist[a]:
                continue
            i, j = a % nx, a // nx
            for di, dj, w in steps:
                u, v = i + di, j + dj
                if 0 <= u < nx and 0 <= v < nz:
                    b = v * nx + u
                    if ok[b] and d + w < dist[b] and d + w <= limit:
                        dist[b] = d + w
                        heapq.heappush(pq, (d + w, b))
        return lambda px, pz: dist[self.cell_index(px, pz, nx, nz)]

    def cell_index(self, x, z, nx, nz):
        i, j = self.cell(x, z)
        return min(max(j, 0), nz - 1) * nx + min(max(i, 0), nx - 1)

    def settle_reach(self, xs, zs):
        """Works out the walkable stretches once the buildings stand, and keeps the one
        that covers most of the fighting area xs x zs: points on a hilltop the slopes
        cut off would leave their soldiers stranded."""
        nx = int((GROUND_X[1] - GROUND_X[0]) / WALK_CELL)
        nz = int((GROUND_Z[1] - GROUND_Z[0]) / WALK_CELL)
        ok = [[False] * nx for _ in range(nz)]
        for j in range(nz):
            z = GROUND_Z[0] + (j + 0.5) * WALK_CELL
            for i in range(nx):
                x = GROUND_X[0] + (i + 0.5) * WALK_CELL
                ok[j][i] = self.dry(x, z) and self.relief.slope(x, z) <= MAX_WALK_SLOPE
        for (x0, z0, x1, z1) in self.solids:
            i0, j0 = self.cell(x0 - 0.5, z0 - 0.5)
            i1, j1 = self.cell(x1 + 0.5, z1 + 0.5)
            for j in range(max(j0, 0), min(j1 + 1, nz)):
                for i in range(max(i0, 0), min(i1 + 1, nx)):
                    ok[j][i] = False
        label = [[-1] * nx for _ in range(nz)]
        sizes = []
        for j in range(nz):
            for i in range(nx):
                if not ok[j][i] or label[j][i] >= 0:
                    continue
                k, todo, count = len(sizes), [(i, j)], 0
                label[j][i] = k
                while todo:
                    a, b = todo.pop()
                    x, z = GROUND_X[0] + (a + 0.5) * WALK_CELL, GROUND_Z[0] + (b + 0.5) * WALK_CELL
                    count += xs[0] <= x <= xs[1] and zs[0] <= z <= zs[1]
                    for u, v in ((a + 1, b), (a - 1, b), (a, b + 1), (a, b - 1)):
                        if 0 <= u < nx and 0 <= v < nz and ok[v][u] and label[v][u] < 0:
                            label[v][u] = k
                            todo.append((u, v))
                sizes.append(count)
        main = sizes.index(max(sizes))
        self.reach = [[label[j][i] == main for i in range(nx)] for j in range(nz)]

    def usable(self, x, z, clearance):
        return self.floor.free(x, z, x, z, clearance) and self.walkable(x, z) and not self.trough(x, z)

    def point(self, xs, zs, clearance=1.2, tries=600, check=None):
        for _ in range(tries):
            x, z = self.rng.uniform(*xs), self.rng.uniform(*zs)
            if self.usable(x, z, clearance) and (check is None or check(x, z)):
                return x, z
        raise RuntimeError("level %d: no free ground left for a point in %s x %s%s"
                           % (self.n, xs, zs, " in sight of the post" if check else ""))

    def spot(self, xs, zs, w, d, margin, flat=None, check=None):
        """A free footprint w x d; with `flat`, one whose ground rises no more than that;
        with `check`, one where check(x, z) holds."""
        for _ in range(400):
            x, z = self.rng.uniform(*xs), self.rng.uniform(*zs)
            if not self.floor.free(x - w / 2, z - d / 2, x + w / 2, z + d / 2, margin):
                continue
            lo, hi = self.relief.span(x - w / 2, z - d / 2, x + w / 2, z + d / 2)
            if (self.sea and lo < SEA_LEVEL + 0.5) or (flat is not None and hi - lo > flat) or (check and not check(x, z)):
                continue
            self.floor.take(x - w / 2, z - d / 2, x + w / 2, z + d / 2)
            return x, z
        return None

    def block(self, name, x, z, w, d, h, kind, colour_of, tag="wall", mesh_kind="box", roof=None, into=None, node=None,
              roof_node="Roof"):
        """A solid on the ground: it reaches below the lowest ground under it. A
        `node` of a model ((model, node), a unit box) draws it, and that model's
        `roof_node` its roof."""
        box = self.block_box(x, z, w, d, h)
        self.solids.append((x - w / 2, z - d / 2, x + w / 2, z + d / 2))
        self.sight.add_box(box)
        bottom, top = box[1], box[4]
        height = top - bottom
        comps = [model_mesh(*node) if node else mesh(mesh_kind, colour_of), {"type": "BoxCollider"},
                 {"type": "NavMeshSource", "walkable": False}]
        kids = None
        if roof:
            kids = [obj("Roof", (0, 0.5 + 0.3 / height, 0), scale=(1.06, 0.6 / height, 1.06),
                        components=[model_mesh(node[0], roof_node) if node else mesh("box", roof)])]
            self.sight.add_box((x - 0.53 * w, top, z - 0.53 * d, x + 0.53 * w, top + 0.6, z + 0.53 * d))
        o = obj(name, (x, (bottom + top) / 2, z), scale=(w, height, d), tag=tag, components=comps, children=kids)
        (into if into is not None else self.geometry).append(o)
        return top

    def block_box(self, x, z, w, d, h):
        """What block() stands there: from below the lowest ground under it to h over the highest."""
        lo, hi = self.relief.span(x - w / 2, z - d / 2, x + w / 2, z + d / 2)
        return (x - w / 2, lo - 0.4, z - d / 2, x + w / 2, hi + h, z + d / 2)

    def scatter(self, prefix, count, xs, zs, w, d, h, colour_of, margin=3, flat=2.5, check=None):
        """Rocks or boulders: each drawn at its own size where the ground is free and even enough."""
        for i in range(count):
            wi, di = self.rng.uniform(*w), self.rng.uniform(*d)
            at = self.spot(xs, zs, wi, di, margin, flat=flat, check=check)
            if at:
                self.block("%s_%d" % (prefix, i), at[0], at[1], wi, di, self.rng.uniform(*h), "wall", colour_of,
                           mesh_kind="sphere", node=("props", "Rock"))

    def buildings(self, count, xs, zs, w, d, h, margin=4, flat=2.0, check=None):
        for i in range(count):
            wi, di = self.rng.uniform(*w), self.rng.uniform(*d)
            at = self.spot(xs, zs, wi, di, margin, flat=flat, check=check)
            if at:
                self.building(i, at[0], at[1], wi, di, self.rng.uniform(*h))

    def building(self, i, x, z, w, d, h):
        self.block("Building_%d" % i, x, z, w, d, h, "wall", self.theme["wall"], roof=self.theme["roof"],
                   node=(self.theme["models"], "Building"))

    def wall(self, i, x, z, w, d, h):
        self.block("Wall_%d" % i, x, z, w, d, h, "wall", self.theme["accent"],
                   node=(self.theme["models"], "Wall" if w >= d else "WallAlongZ"))

    def pillar_box(self, x, z, look):
        lo, hi = self.relief.span(x - 0.6, z - 0.6, x + 0.6, z + 0.6)
        return (x - 0.6, lo - 0.3, z - 0.6, x + 0.6, hi + look[1], z + 0.6)

    def pillar_cover(self, x, z, side, look):
        """A firing point beside something tall: a pillar, rock, crate stack or tree stump."""
        k = len(self.pillars)
        mesh_kind = look[0]
        box = self.pillar_box(x, z, look)
        height = box[4] - box[1]
        unit = 2 if mesh_kind == "cylinder" else 1  # the cylinder primitive is 2 high
        drawn = model_mesh("props", {"cylinder": "Column", "box": "CrateStack", "sphere": "Boulder"}[mesh_kind])
        self.pillars.append(obj("Pillar_%d" % k, (x, box[1] + height / 2, z), scale=(1.2, height / unit, 1.2),
                                tag="wall", components=[drawn, {"type": "BoxCollider", "size": vec(1, unit, 1)},
                                                        {"type": "NavMeshSource", "size": vec(1, unit, 1), "walkable": False}]))
        self.sight.add_box(box)
        self.take_firing("pillar", x, z + 1.4, side)
        self.floor.take(x - 1, z + 0.9, x + 1, z + 1.9)

    def blocker_cover(self, x, z, w=3.0):
        k = len(self.blockers)
        self.block("Blocker_%d" % k, x, z, w, 0.8, 1.1, "blocker", self.theme["accent"], tag="blocker", into=self.blockers,
                   node=(self.theme["models"], "Blocker"))
        self.take_firing("blocker", x, z + 1.1, 0)
        self.floor.take(x - 1, z + 0.7, x + 1, z + 1.5)

    def in_sight(self, x, z, below=0.0, extra=()):
        """Whether the post sees a soldier standing on (x, z) (his feet `below` the ground), past the boxes `extra`."""
        return self.sight.sees(x, z, self.h(x, z) - below, extra)

    def cover_in_sight(self, box, x, z):
        """Whether a soldier rising at (x, z) beside cover `box` is seen, and the cover hides none taken before."""
        return self.in_sight(x, z, extra=[box]) and self.sight.keeps(box)

    def blocker_fits(self, x, z, w=3.0):
        """Whether a blocker on (x, z) leaves its firing point, behind it, in sight."""
        return self.cover_in_sight(self.block_box(x, z, w, 0.8, 1.1), x, z + 1.1)

    def take_firing(self, kind, x, z, side):
        """A firing point; the soldier fires from it, or from its step-out beside a pillar, standing in sight."""
        self.firing.append((kind, x, z, side))
        self.sight.watch(x + side, z, self.h(x + side, z))

    def cover(self, count, xs, zs, look, first=0, attackers=0):
        """Firing points: behind pillars, behind low blockers, or in the open. At least
        `attackers` of them are no pillar's: the attack points, where a soldier stands
        on the point itself to fire, are taken from those (spawn_points)."""
        kinds = sorted((("pillar", "blocker", "blocker", "open")[i % 4] for i in range(first, first + count)),
                       key=lambda k: k == "pillar")
        for i, kind in enumerate(kinds, first):
            if kind == "pillar" and i >= attackers:
                # The soldier waits behind the pillar and steps out to one side to fire.
                side = 1.8 if self.rng.random() < 0.5 else -1.8
                at = self.spot(xs, zs, 1.2, 3.2, 2.5, flat=1.2,
                               check=lambda x, z: self.walkable(x, z + 0.4) and self.walkable(x + side, z + 0.4)
                               and self.cover_in_sight(self.pillar_box(x, z - 1.0, look), x + side, z + 0.4))
                if at:
                    self.floor.take(at[0] + side - 0.5, at[1] - 0.1, at[0] + side + 0.5, at[1] + 0.9)
                    self.pillar_cover(at[0], at[1] - 1.0, side, look)
                    continue
            if kind != "open":
                at = self.spot(xs, zs, 3.0, 2.6, 2.5, flat=0.8,
                               check=lambda x, z: self.walkable(x, z + 0.2) and self.blocker_fits(x, z - 0.9))
                if at:
                    self.blocker_cover(at[0], at[1] - 0.9)
                    continue
            x, z = self.point(xs, zs, check=self.in_sight)
            self.floor.take(x - 0.5, z - 0.5, x + 0.5, z + 0.5)
            self.take_firing("open", x, z, 0)

    def points(self, count, xs, zs, clearance=1.2, gap=0.6, check=None, tries=600):
        out = []
        for _ in range(count):
            x, z = self.point(xs, zs, clearance, tries, check)
            self.floor.take(x - gap, z - gap, x + gap, z + gap)
            out.append((x, z))
        return out

    def spawn_points(self, count, xs, zs, nearest):
        """Soldier spawn points where the post sees a paratrooper who lands there, each
        with its attack point. Where the far zone has no more such ground (behind stacks
        and walls), the zone grows toward the post, no nearer than `nearest`.

        An alerted soldier is to fire within 30 s: every firing point lies within
        FIRING_REACH walked metres of every spawn point (a first-kind soldier draws any),
        and spawn point i within ATTACK_REACH of attack point i, the nearest firing point
        not yet given that is no pillar's (a second-kind soldier fires standing on it).
        The firing points are reordered so that attack point i is firing point i."""
        walked = [self.walked_from(x, z, FIRING_REACH + 1) for _, x, z, _ in self.firing]
        free = [k for k, (kind, _, _, _) in enumerate(self.firing) if kind != "pillar"]
        out, attack = [], []

        def attack_for(x, z):
            near = [k for k in free if walked[k](x, z) <= ATTACK_REACH]
            return min(near, key=lambda k: walked[k](x, z)) if near else None

        def fits(x, z):
            return (all(w(x, z) <= FIRING_REACH for w in walked) and attack_for(x, z) is not None
                    and self.in_sight(x, z, below=LANDING_BELOW))

        near = zs[0]
        while len(out) < count:
            try:
                x, z = self.points(1, xs, (near, zs[1]), tries=2000, check=fits)[0]
            except RuntimeError:
                if near <= nearest:
                    raise
                near = max(nearest, near - 15)
                continue
            self.sight.watch(x, z, self.h(x, z) - LANDING_BELOW)
            k = attack_for(x, z)
            free.remove(k)
            attack.append(k)
            out.append((x, z))
        self.firing = [self.firing[k] for k in attack] + [f for k, f in enumerate(self.firing) if k not in attack]
        return out

    def nearest_usable(self, x, z, clearance=2.0):
        """(x, z), or the closest point around it a vehicle can stand on and drive from."""
        for r in [0.0] + [1.5 * k for k in range(1, 20)]:
            for a in range(0, 360, 30 if r else 360):
                u, v = x + r * math.cos(math.radians(a)), z + r * math.sin(math.radians(a))
                if self.usable(u, v, clearance):
                    return u, v
        raise RuntimeError("level %d: no ground to drive on near (%.1f, %.1f)" % (self.n, x, z))

    def water(self, o):
        """A water surface (a plane primitive, 10 units a side before scaling): what lies below it is hidden."""
        (x, y, z), (sx, _, sz) = o["position"], o["scale"]
        # A round that strikes the bed below splashes at the surface.
        o["components"].append({"type": "impact_surface", "surface": "water", "water_plane": True})
        self.extra.append(o)
        self.sight.add_box((x - 5 * sx, y - 0.05, z - 5 * sz, x + 5 * sx, y, z + 5 * sz))

    def on_ground(self, x, z, lift=0.02):
        return (x, self.h(x, z) + lift, z)


# Cover looks: mesh, height above the ground, colour.
def looks(theme, arrangement):
    stone = (0.50, 0.48, 0.44) if theme["name"] != "snowfield" else (0.58, 0.60, 0.64)
    return {
        "village": ("cylinder", 4.8, theme["wall"]),
        "compound": ("box", 4.2, theme["accent"]),
        "ridge": ("sphere", 2.6, stone),
        "river": ("sphere", 2.4, stone),
        "harbour": ("box", 5.2, (0.72, 0.36, 0.20)),
        "pass": ("sphere", 3.4, stone),
        "trenches": ("box", 2.2, (0.46, 0.40, 0.28)),
    }[arrangement]


# ---------------------------------------------------------------------------
# The seven arrangements. Each shapes the relief, stands its buildings and
# cover, and says where soldiers come from, where vehicles drive and fly, where
# birds circle, how high the post stands and how far the player may turn.


def village(rng, n):
    """A street running away from the post between two rows of houses."""
    sx = rng.uniform(-10, 10)
    bend = rng.uniform(-8, 8)
    street = [(sx + bend * math.sin(z / 60.0), z) for z in range(-10, 200, 10)]
    hills = rolling(rng, 5)
    shape = lambda x, z: hills(x, z) * smooth(8, 26, near_line(street, x, z)) + 2.5 * smooth(40, 66, abs(x - sx))

    def build(site):
        i = 0
        for z in range(36, 166, 13):
            cx = sx + bend * math.sin(z / 60.0)
            for side in (-1, 1):
                if rng.random() < 0.15:
                    continue
                w, d = rng.uniform(7, 10), rng.uniform(8, 11)
                x = cx + side * (8 + w / 2 + rng.uniform(0, 2))
                if site.floor.free(x - w / 2, z - d / 2, x + w / 2, z + d / 2, 1.5):
                    site.floor.take(x - w / 2, z - d / 2, x + w / 2, z + d / 2)
                    site.building(i, x, z, w, d, rng.uniform(4, 7.5))
                    i += 1
        # The church tower at the far end of the street, where the birds circle.
        tz = rng.uniform(150, 165)
        tx = sx + bend * math.sin(tz / 60.0) + rng.choice((-1, 1)) * 14
        site.floor.take(tx - 3, tz - 3, tx + 3, tz + 3)
        church = "ChurchTower" if site.theme["models"] == "valley" else "Tower"
        top = site.block("ChurchTower", tx, tz, 5, 5, 18, "wall", site.theme["wall"], roof=site.theme["roof"],
                         node=(site.theme["models"], church))
        if church == "ChurchTower":
            # The spire rises over the tower's roof, higher than any line from the post to a soldier
            # (the post is lower than the tower), so it hides nothing the post must see: drawn only.
            tower = site.geometry[-1]
            height = tower["scale"][1]
            tower["children"].append(obj("Spire", (0, r2(0.5 + (0.6 + 3.5) / height), 0), scale=(1, r2(7.0 / height), 1),
                                         components=[model_mesh("valley", "Spire", shadows=False)]))
        site.birds_at = (tx, top + 6, tz)
        for k in range(3):
            z = rng.uniform(45, 140)
            x = sx + bend * math.sin(z / 60.0) + rng.choice((-1, 1)) * rng.uniform(4.5, 6)
            if site.floor.free(x - 0.3, z - 4, x + 0.3, z + 4, 2):
                site.floor.take(x - 0.3, z - 4, x + 0.3, z + 4)
                site.wall(k, x, z, 0.6, 8, 2.2)
        # Humvees come down the street from its far end.
        site.road = [(sx + bend * math.sin(z / 60.0), z) for z in range(195, 35, -10)]

    return {"shape": shape, "build": build, "post": (sx + rng.uniform(-4, 4), 8.5 + rng.uniform(0, 2.5)),
            "look": rng.uniform(40, 50), "fight_x": (sx - 30, sx + 30), "fight_z": (36, 120), "spawn_z": (125, 165),
            "flight": (sx, 1.0)}


def compound(rng, n):
    """A walled compound on a low rise, guard towers at its corners, a gate toward the road."""
    cx, cz = rng.uniform(-15, 15), rng.uniform(85, 105)
    hw, hd = rng.uniform(20, 26), rng.uniform(16, 22)
    hills = rolling(rng, 3.5)
    shape = lambda x, z: 2.5 * (1 - smooth(0.6, 1.4, max(abs(x - cx) / hw, abs(z - cz) / hd))) + \
        hills(x, z) * smooth(0.9, 1.6, max(abs(x - cx) / hw, abs(z - cz) / hd))
    gate_side = rng.choice((-1, 1))

    def build(site):
        k = 0
        for side in (-1, 1):
            # The near and far walls, each with a gap at its middle.
            for half in (-1, 1):
                x = cx + half * (hw / 2 + 2)
                site.floor.take(x - hw / 2 + 2, cz + side * hd - 0.4, x + hw / 2 - 2, cz + side * hd + 0.4)
                site.wall(k, x, cz + side * hd, hw - 4, 0.7, 3.2)
                k += 1
            if side != gate_side:
                site.floor.take(cx + side * hw - 0.4, cz - hd, cx + side * hw + 0.4, cz + hd)
                site.wall(k, cx + side * hw, cz, 0.7, 2 * hd, 3.2)
            else:
                for half in (-1, 1):
                    z = cz + half * (hd / 2 + 2)
                    site.floor.take(cx + side * hw - 0.4, z - hd / 2 + 2, cx + side * hw + 0.4, z + hd / 2 - 2)
                    site.wall(k, cx + side * hw, z, 0.7, hd - 4, 3.2)
                    k += 1
            k += 1
        for j, (sx, sz) in enumerate([(-1, -1), (1, -1), (1, 1), (-1, 1)]):
            x, z = cx + sx * hw, cz + sz * hd
            site.floor.take(x - 2, z - 2, x + 2, z + 2)
            site.block("GuardTower_%d" % j, x, z, 3, 3, 9, "wall", site.theme["accent"], roof=site.theme["roof"],
                       node=(site.theme["models"], "Tower"))
        site.buildings(3 + n // 8, (cx - hw + 6, cx + hw - 6), (cz - hd + 6, cz + hd - 6), (6, 9), (5, 7), (3.5, 6),
                       margin=3, flat=None)
        site.birds_at = (cx, 24, cz)
        gx = cx + gate_side * (hw + 25)
        site.road = [(gx, 190), (gx, cz + 10), (cx + gate_side * hw, cz)]

    return {"shape": shape, "build": build, "post": (rng.uniform(-12, 12), 5 + rng.uniform(0, 2)),
            "look": rng.uniform(60, 75), "fight_x": (cx - hw - 20, cx + hw + 20), "fight_z": (40, cz + hd - 2),
            "spawn_z": (cz + hd + 8, 170), "flight": (cx, 0.6)}


def ridge(rng, n):
    """A ridge line across the field with a saddle the road climbs; the enemy comes over the crest."""
    rz = rng.uniform(95, 115)
    crest = rng.uniform(7, 10)
    saddle = rng.uniform(-35, 35)
    phase = rng.uniform(0, 6.3)
    line = lambda x: rz + 10 * math.sin(x / 30.0 + phase)
    hills = rolling(rng, 3)
    shape = lambda x, z: crest * math.exp(-((z - line(x)) / 13.0) ** 2) * (1 - 0.7 * math.exp(-((x - saddle) / 10.0) ** 2)) \
        + hills(x, z)

    def build(site):
        # Boulders and low walls along the forward slope.
        site.scatter("Boulder", 4 + n // 6, (-55, 55), (45, 85), (3, 6), (2, 4), (1.6, 3), (0.48, 0.46, 0.42))
        for i in range(2 + n // 10):
            at = site.spot((-50, 50), (55, 90), 10, 0.6, 3, flat=1.5)
            if at:
                site.wall(i, at[0], at[1], 10, 0.6, 1.8)
        # The crest itself is cover: soldiers crouch behind it between bursts.
        for x in [rng.uniform(-50, 50) for _ in range(3 + n // 8)]:
            z = line(x) + 3.5
            if site.usable(x, z, 1.5) and site.in_sight(x, z):
                site.floor.take(x - 0.6, z - 0.6, x + 0.6, z + 0.6)
                site.take_firing("blocker", x, z, 0)
        site.birds_at = (saddle, line(saddle) + 22, line(saddle))
        site.road = [(saddle, 195), (saddle, line(saddle)), (saddle * 0.5, 60), (0, 40)]

    return {"shape": shape, "build": build, "post": (rng.uniform(-15, 15), 3.5 + rng.uniform(0, 1.5)),
            "look": rng.uniform(75, 90), "fight_x": (-55, 55), "fight_z": (40, rz - 4),
            # The post sees little beyond the crest: soldiers appear on it and on its near slope.
            "spawn_z": (rz - 22, 170),
            "flight": (saddle, 1.4)}


def river(rng, n):
    """A river bed across the field with a ford; banks and rocks for cover."""
    rz = rng.uniform(70, 90)
    amp, phase = rng.uniform(6, 14), rng.uniform(0, 6.3)
    ford = rng.uniform(-30, 30)
    course = lambda x: rz + amp * math.sin(x / 25.0 + phase)
    hills = rolling(rng, 4)
    depth = lambda x: 3.2 * (1 - 0.6 * math.exp(-((x - ford) / 8.0) ** 2))
    shape = lambda x, z: hills(x, z) - depth(x) * (1 - smooth(5, 13, abs(z - course(x))))

    def build(site):
        site.scatter("Rock", 6 + n // 5, (-60, 60), (40, 150), (2, 5), (2, 4), (1.2, 2.6), (0.46, 0.44, 0.40), flat=2.0)
        site.buildings(2 + n // 8, (-55, 55), (course(0) + 20, 160), (7, 10), (6, 8), (3.5, 6))
        # The water in the bed: drawn only where the bed lies below it.
        lo = min(site.h(x, course(x)) for x in range(-70, 71, 5))
        site.water(obj("River", (0, lo + 0.9, rz), scale=(14, 1, 4 + 2 * amp / 10 + 1.6),
                       components=[mesh("plane", site.theme["water"], shadows=False)]))
        site.birds_at = (ford, 20, course(ford))
        site.road = [(ford + 10, 195), (ford, course(ford) + 20), (ford, course(ford) - 15), (ford * 0.4, 45)]

    return {"shape": shape, "build": build, "post": (rng.uniform(-15, 15), 6 + rng.uniform(0, 2)),
            "look": rng.uniform(60, 75), "fight_x": (-58, 58), "fight_z": (40, 125), "spawn_z": (130, 170),
            "flight": (None, 0.0)}


def harbour(rng, n):
    """A quay along the sea: container stacks, cranes at the edge, warehouses behind."""
    qx = rng.uniform(14, 24)
    side = rng.choice((-1, 1))
    land = lambda x: (qx - x) * side  # > 0 on land
    shape = (lambda x, z: 1.4 if land(x) > 0.5 else (-5.0 if land(x) < -1.0 else 1.4 - 6.4 * (0.5 - land(x)) / 1.5))

    def build(site):
        # The sea takes the ground beyond the quay.
        x0, x1 = (qx - 1, 80) if side > 0 else (-80, qx + 1)
        site.floor.take(x0, -30, x1, 210)
        k = 0
        for z in range(40, 165, 14):
            if rng.random() < 0.25:
                continue
            x = qx - side * rng.uniform(8, 20)
            at = site.spot((x - 2, x + 2), (z - 2, z + 2), 6.2, 2.6, 2.5, flat=0.4)
            if at:
                stack = rng.choice((1, 2, 2, 3))
                paint = rng.choice(((0.62, 0.20, 0.14), (0.16, 0.36, 0.52), (0.30, 0.46, 0.26), (0.70, 0.56, 0.20)))
                site.block("Container_%d" % k, at[0], at[1], 6.0, 2.5, 2.6 * stack, "wall", paint,
                           node=("harbour", "ContainerStack%d" % stack))
                k += 1
        cranes = []
        for j in range(2 + n // 12):
            z = 55 + j * rng.uniform(35, 45)
            x = qx - side * 4
            site.floor.take(x - 4, z - 4, x + 4, z + 4)
            top = site.block("Crane_%d" % j, x, z, 2, 2, 22, "wall", (0.80, 0.62, 0.18), node=("harbour", "CraneTower"))
            site.extra.append(obj("CraneArm_%d" % j, (x + side * 10, top - 1, z), scale=(26, 1.2, 1.6),
                                  components=[model_mesh("harbour", "CraneArm")]))
            site.sight.add_box((x + side * 10 - 13, top - 1.6, z - 0.8, x + side * 10 + 13, top - 0.4, z + 0.8))
            cranes.append((x, top, z))
        site.buildings(2 + n // 10, tuple(sorted((qx - side * 55, qx - side * 30))), (60, 170), (14, 20), (10, 14), (6, 9),
                       flat=0.4)
        site.water(obj("Sea", ((x0 + x1) / 2, SEA_LEVEL, 90), scale=((x1 - x0) / 10, 1, 24),
                       components=[mesh("plane", site.theme["water"], shadows=False)]))
        # Nobody wades: the basin is closed to the navigation mesh.
        site.extra.append(obj("SeaFloor", ((x0 + x1) / 2, SEA_LEVEL - 2, 90),
                              components=[{"type": "NavMeshSource", "walkable": False, "size": vec(x1 - x0, 6, 240)}]))
        cx, top, cz = cranes[-1]
        site.birds_at = (cx, top + 8, cz)
        rx = qx - side * 26
        site.road = [(rx, 195), (rx, 100), (rx + side * 4, 45)]

    lo, hi = sorted((qx - side * 60, qx - side * 3))
    return {"shape": shape, "build": build, "post": (qx - side * rng.uniform(25, 35), 10 + rng.uniform(0, 3)),
            "look": rng.uniform(55, 68), "fight_x": (lo, hi), "fight_z": (40, 130), "spawn_z": (135, 172),
            "flight": (qx - side * 20, 1.0), "ease": False, "sea": True,
            # Helicopters come in low over the sea.
            "heli_spawn": [(side * 190, 30 + 6 * i, 70 + 45 * i) for i in range(3)]}


def mountain_pass(rng, n):
    """A valley narrowing to a pass between steep slopes, the road winding through it."""
    phase, swing = rng.uniform(0, 6.3), rng.uniform(6, 14)
    centre = lambda z: swing * math.sin(z / 45.0 + phase)
    narrow = lambda z: 16 - 6 * math.exp(-((z - 110) / 35.0) ** 2)
    shape = lambda x, z: 22 * smooth(narrow(z), narrow(z) + 30, abs(x - centre(z))) + 1.5 * math.sin(z / 17.0 + x / 11.0)

    def build(site):
        # Nothing stands on the road through the pass.
        off_road = lambda x, z: abs(x - centre(z)) > 9
        site.scatter("Rock", 6 + n // 5, (-30, 30), (40, 160), (3, 6), (3, 5), (1.5, 3.5), (0.44, 0.42, 0.40),
                     check=off_road)
        site.buildings(1 + n // 12, (-20, 20), (60, 150), (7, 7), (6, 6), (3, 4.5), check=off_road)
        site.birds_at = (centre(110), 34, 110)
        site.road = [(centre(z), z) for z in range(195, 30, -15)]

    return {"shape": shape, "build": build, "post": (centre(0) + rng.uniform(-3, 3), 2.5 + rng.uniform(0, 1.5)),
            "look": rng.uniform(35, 45), "fight_x": (-32, 32), "fight_z": (40, 130), "spawn_z": (135, 172),
            "flight": (centre(150), 1.0)}


def trenches(rng, n):
    """Lines of trenches across open ground, bunkers behind them, sandbags on the lips."""
    lines = []
    for k in range(2 + (n > 15)):
        z0 = 55 + k * rng.uniform(28, 36)
        lines.append([(x, z0 + (6 if (x // 20) % 2 else -6) * rng.uniform(0.5, 1.0)) for x in range(-70, 75, 20)])
    hills = rolling(rng, 3)
    shape = lambda x, z: hills(x, z) - 1.3 * (1 - smooth(1.5, 4.0, min(near_line(l, x, z) for l in lines)))

    def build(site):
        # The walked surface, sampled 2.5 m apart, bridges the trench floor instead of
        # reaching down to it: a soldier sent there would float.
        site.trough = lambda x, z: min(near_line(l, x, z) for l in lines) < 2.5
        for k, l in enumerate(lines):
            for (ax, az), (bx, bz) in zip(l, l[1:]):
                if rng.random() < 0.5:
                    x, z = (ax + bx) / 2, (az + bz) / 2 - 4.2
                    if site.floor.free(x - 1.5, z - 0.4, x + 1.5, z + 0.4, 0.5) and site.usable(x, z + 1.1, 0.4) \
                            and site.blocker_fits(x, z):
                        site.blocker_cover(x, z)
        for i in range(2 + n // 8):
            at = site.spot((-50, 50), (lines[-1][0][1] + 12, 150), 6, 5, 4, flat=1.5)
            if at:
                site.block("Bunker_%d" % i, at[0], at[1], 6, 5, 2.4, "wall", site.theme["accent"], roof=site.theme["floor"],
                           node=("props", "Bunker"), roof_node="BunkerRoof")
        site.birds_at = (0, 22, lines[-1][3][1])
        site.road = [(-60, 190), (-40, 130), (-45, 60), (-20, 40)]

    return {"shape": shape, "build": build, "post": (rng.uniform(-15, 15), 5 + rng.uniform(0, 2)),
            "look": rng.uniform(60, 72), "fight_x": (-55, 55), "fight_z": (40, 140), "spawn_z": (145, 172),
            "flight": (None, 0.0)}


ARRANGEMENTS = {"village": village, "compound": compound, "ridge": ridge, "river": river, "harbour": harbour,
                "pass": mountain_pass, "trenches": trenches}


def along(points, count, rng, jitter):
    """`count` positions spread along a polyline."""
    out = []
    for i in range(count):
        t = (i + 0.5) / count * (len(points) - 1)
        k = min(int(t), len(points) - 2)
        f = t - k
        (ax, az), (bx, bz) = points[k], points[k + 1]
        out.append((ax + f * (bx - ax) + rng.uniform(-jitter, jitter), az + f * (bz - az) + rng.uniform(-jitter, jitter)))
    return out


def level_layout(n, row):
    p = row._asdict()
    rng = random.Random(7919 * n + 17)
    theme = THEMES[p["env"]]
    plan = ARRANGEMENTS[p["layout"]](rng, n)
    relief = Relief(plan["shape"], ease=plan.get("ease", True))
    site = Site(n, theme, relief, rng)
    site.sea = plan.get("sea", False)
    children = [relief.ground(theme)]

    # The player's post: a tower at the near edge, on the ground under it.
    post_x, post_h = plan["post"]
    post_x, post_h = r2(post_x), r2(post_h)
    site.floor.take(post_x - 3, -4, post_x + 3, 4)
    top = site.block("PostTower", post_x, 0, 4, 4, post_h, "wall", theme["accent"], node=(theme["models"], "Tower"))
    children.append(site.geometry.pop())
    children.append(obj("PostRail", (post_x, top + 0.45, 1.9), scale=(4, 0.9, 0.2), tag="blocker",
                        components=[model_mesh("props", "Parapet"), {"type": "BoxCollider"}]))
    site.sight.add_box((post_x - 2, top, 1.8, post_x + 2, top + 0.9, 2.0))
    children.append(obj("player_start_pos", (post_x, top + 0.12, 0)))
    site.sight.set_post(post_x, top + 0.12, 0, plan["look"])

    plan["build"](site)
    fx, fz = plan["fight_x"], plan["fight_z"]
    fx = (max(fx[0], GROUND_X[0] + 12), min(fx[1], GROUND_X[1] - 12))
    site.settle_reach(fx, (fz[0], plan["spawn_z"][1]))
    look = looks(theme, p["layout"])
    total_firing = p["firing"]
    site.cover(total_firing - len(site.firing), fx, fz, look, first=len(site.firing), attackers=p["spawns"])

    # Soldier spawn points in the far zone, wandering points over the whole area. A
    # paratrooper stays where he lands, so each spawn point is one the post can see.
    spawn = site.spawn_points(p["spawns"], fx, plan["spawn_z"], fz[0])
    firing_children = []
    for i, (kind, x, z, side) in enumerate(site.firing):
        props = {"type": "target_properties", "is_pillar": kind == "pillar", "is_blocker": kind == "blocker"}
        kids = None
        if kind == "pillar":
            props["pillar_new_destination"] = "FiringPoints/fire_%d/step_out" % i
            kids = [obj("step_out", (side, site.h(x + side, z) - site.h(x, z), 0))]
        firing_children.append(obj("fire_%d" % i, site.on_ground(x, z), components=[props], children=kids))
    children.append(obj("FiringPoints", tag="dest_pos", components=[
        {"type": "dest_positions", "dest_pos": ["FiringPoints/fire_%d" % i for i in range(len(site.firing))]}],
        children=firing_children))

    children.append(obj("SoldierSpawns", children=[obj("spawn_%d" % i, site.on_ground(x, z)) for i, (x, z) in enumerate(spawn)]))
    wander = site.points(12 + n // 3, fx, (45, plan["spawn_z"][1]), gap=0.5)
    children.append(obj("WanderPoints", tag="dest_wand", components=[
        {"type": "position_distributor", "wandering_pos": ["WanderPoints/wander_%d" % i for i in range(len(wander))]}],
        children=[obj("wander_%d" % i, site.on_ground(x, z)) for i, (x, z) in enumerate(wander)]))

    children.append(obj("Geometry", components=[{"type": "impact_surface", "surface": "stone"}],
                        children=site.geometry + site.pillars + site.blockers + site.extra))
    assert site.sight.all_watched_seen(), "level %d: a soldier's stance went out of sight" % n

    # Explosive barrels beside the cover.
    barrels = [obj("Barrel_%d" % i, site.on_ground(x, z), template="explosive_barrel")
               for i, (x, z) in enumerate(site.points(2 + n // 5, fx, (40, 140), clearance=1.5, gap=0.5))]
    children.append(obj("Barrels", children=barrels))

    children.append(obj("Vegetation", children=vegetation(site, plan, p["env"], fx, post_x, n)))

    # The tutorial enemy stands in the open, in plain view of the post.
    tut = None
    if n == 1:
        x, z = site.point((post_x - 6, post_x + 6), (40, 50))
        tut = (x, z)
        children.append(obj("tut_Enemy_Pos", site.on_ground(x, z), rotation=(0, 180, 0)))

    children += vehicle_points(site, plan, rng)

    # Birds of prey circle the layout's landmark in the later levels.
    if p["birds"]:
        bx, by, bz = site.birds_at
        offsets = [(math.cos(a) * 20, 4 * math.sin(3 * a), math.sin(a) * 15) for a in [k * math.pi / 3 for k in range(6)]]
        children.append(container("BirdPoints", "bird_moving_container", (bx, by, bz), offsets))
        children.append(obj("Birds", children=[
            obj("Bird_%d" % i, (bx + offsets[i * 2][0], by + offsets[i * 2][1], bz + offsets[i * 2][2]), template="bird")
            for i in range(p["birds"])]))

    elements = starting_enemies(n, p)
    env = {
        "type": "array_start_pos",
        "env": ENV_NAMES[p["env"]],
        "_is_Tut_Level": n == 1,
        "array_enemy_pos": ["SoldierSpawns/spawn_%d" % i for i in range(len(spawn))],
        "level_elements": elements,
        "player_start_pos": "player_start_pos",
        # (right limit, left limit, starting heading): the look reads the maximum first.
        "rot_x_limits": vec(plan["look"], -plan["look"], 0),
        "should_not_fog": p["nofog"],
        "speed_of_bird": vec(3.5 + n * 0.05, 5 + n * 0.08),
        "speed_of_chasing": r2(4 + n * 0.1),
    }
    if tut:
        env["tut_Enemy_Pos"] = "tut_Enemy_Pos"
    # Fine heights and close height samples, so the walked surface keeps to the drawn
    # relief; a climb of 0.7 m across two cells lets the bake keep slopes up to about
    # 35 degrees.
    surface = {"type": "NavMeshSurface", "cell_size": 0.5, "cell_height": 0.1, "detail_sample_distance": 2.5,
               "agent_radius": 0.4, "max_climb": 0.7}
    # The land's own sound under the fight, heard the same everywhere at the post.
    children.append(obj("Ambience", components=[
        {"type": "AudioSource", "clip": "ambience_" + TERRAIN_SOUND[p["env"]], "loop": True, "play_on_awake": True,
         "volume": 0.55, "bus": "sound"}]))
    # The echo tail of the player's shots, the land's own.
    echo = [{"type": "AudioSource", "bus": "sound"},
            {"type": "shot_echo", "echo": "echo_" + TERRAIN_SOUND[p["env"]], "audio": "."}]
    # What a round throws up from the land itself (anything below carries its own).
    ground = {"type": "impact_surface", "surface": TERRAIN_SURFACE[p["env"]]}
    return obj("level_%02d" % n, tag="env", components=[env, surface] + echo + [ground], children=children)


def vegetation(site, plan, kind, fx, post_x, n):
    """Trees and bushes on the relief where they hide nothing the post must see:
    beside the fighting area (farther out than its sides, so no line from the post
    to a soldier inside crosses them) or beyond its far end, off the roads, on dry
    ground that is not too steep, clear of everything standing. Drawn only: no
    collider and no navigation source, so shots and paths are as before. Their own
    generator, so the rest of the layout is what it was."""
    rng = random.Random(4099 * n + 7)
    far = plan["spawn_z"][1]
    out, taken = [], []
    for _ in range(260):
        x, z = rng.uniform(GROUND_X[0] + 2, GROUND_X[1] - 2), rng.uniform(8, GROUND_Z[1] - 2)
        node, radius, height, scale, _ = pick_plant(kind, rng)
        r = radius * scale[1]
        beside = x < min(fx[0], post_x) - r - 2 or x > max(fx[1], post_x) + r + 2
        if not (beside or z > far + r + 2):
            continue
        if not site.dry(x, z) or site.relief.slope(x, z) > 30 or not site.floor.free(x - r, z - r, x + r, z + r, 0.5):
            continue
        if site.road and near_line(site.road, x, z) < r + 5:
            continue
        ground = site.h(x, z)
        if not site.sight.keeps((x - r, ground, z - r, x + r, ground + height * scale[1], z + r)):
            continue
        # Apart from each other; the layout's floor is left as it was (vehicle points are found on it after).
        if any(math.hypot(x - u, z - v) < (r + q) * 0.6 for u, v, q in taken):
            continue
        taken.append((x, z, r))
        out.append(plant("%s_%d" % (node, len(out)), node, (r2(x), r2(ground - 0.05), r2(z)), rng, scale))
        if len(out) >= 48:
            break
    # Fence runs of 4 m modules along the fields, on the same ground.
    fences = 0
    for _ in range(24):
        x, z = rng.uniform(GROUND_X[0] + 4, GROUND_X[1] - 4), rng.uniform(10, GROUND_Z[1] - 4)
        heading = rng.choice((0, 90)) + rng.uniform(-12, 12)
        dx, dz = math.cos(math.radians(heading)), -math.sin(math.radians(heading))
        for _ in range(rng.randint(3, 7)):
            beside = x < min(fx[0], post_x) - 4 or x > max(fx[1], post_x) + 4
            ground = site.h(x, z)
            box = (x - 2.2, ground, z - 2.2, x + 2.2, ground + 1.3, z + 2.2)
            if not ((beside or z > far + 4) and site.dry(x, z) and site.relief.slope(x, z) <= 20
                    and site.floor.free(x - 2, z - 2, x + 2, z + 2, 0.3)
                    and not (site.road and near_line(site.road, x, z) < 6)
                    and not any(math.hypot(x - u, z - v) < q + 1.5 for u, v, q in taken)
                    and site.sight.keeps(box)):
                break
            out.append(obj("Fence_%d" % fences, (r2(x), r2(ground), r2(z)), rotation=(0, r2(heading), 0),
                           components=[model_mesh(site.theme["models"], "Fence", shadows=False)]))
            fences += 1
            x, z = x + 4 * dx, z + 4 * dz
    return out


def vehicle_points(site, plan, rng):
    """Humvees drive the layout's road, helicopters and drones fly its corridor."""
    h = site.h
    road = site.road
    # Humvees start far along the road and stop where it reaches the fighting area.
    humvee_spawn, humvee_end = [], []
    for i in range(3):
        sx, sz = along(road[:2], 3, rng, 0)[i]
        sx += (i - 1) * 3.5
        ex, ez = along(road[-2:], 3, rng, 0)[i]
        ex += (i - 1) * 3.5
        humvee_spawn.append(site.on_ground(*site.nearest_usable(sx, sz)))
        humvee_end.append(site.on_ground(*site.nearest_usable(ex, ez)))
    # Helicopters come in along the corridor; with no corridor, over the far hills.
    cx, bias = plan["flight"]
    if cx is None:
        cx = rng.uniform(-30, 30)
    ground_top = max(h(x, z) for x in range(-60, 61, 15) for z in range(40, 181, 20))
    heli_spawn = plan.get("heli_spawn") or [
        (cx + (i - 1) * 40 + rng.uniform(-8, 8), ground_top + 40 + rng.uniform(0, 8), 250 + rng.uniform(-15, 15))
        for i in range(3)]
    heli_dest = []
    for i in range(3):
        # Over the corridor when the layout has one, else spread across the field.
        x = (cx if bias else 0) + (i - 1) * 22 + rng.uniform(-5, 5)
        x = max(-50, min(50, x))
        z = 70 + i * 12 + rng.uniform(0, 12)
        heli_dest.append((x, max(h(x, z) + 14, 18) + rng.uniform(0, 6), z))
    drone_spawn = [(cx + (2 * i - 1) * 45 + rng.uniform(-8, 8), ground_top + 25 + rng.uniform(0, 6), 220 + rng.uniform(-10, 10))
                   for i in range(2)]
    drone_dest = []
    for i in range(2):
        x, z = (2 * i - 1) * 15 + rng.uniform(-4, 4), 55 + rng.uniform(0, 12)
        drone_dest.append((x, h(x, z) + 11 + rng.uniform(0, 3), z))
    hx, hz = heli_dest[1][0], heli_dest[1][2]
    dx, dz = drone_dest[0][0] / 2, drone_dest[0][2] + 6
    return [
        point_set("HeliSpawn", "heli_spawn_pos", heli_spawn),
        point_set("HeliDest", "heli_dest_pos", heli_dest),
        point_set("HumveeSpawn", "humvee_spawn_pos", humvee_spawn),
        point_set("HumveeEnd", "humvee_end_pos", humvee_end),
        point_set("DroneSpawn", "drone_spawn_pos", drone_spawn),
        point_set("DroneDest", "drone_dest_first_pos", drone_dest),
        container("DronePatrol", "drone_moving_container", (dx, h(dx, dz) + 12, dz),
                  [(-12, 0, -4), (12, 2, -6), (10, -2, 8), (-10, 1, 6)]),
        container("HeliPatrol", "heli_moving_container", (hx, heli_dest[1][1] + 4, hz + 12),
                  [(-22, 0, -6), (20, 3, -8), (18, -2, 12), (-18, 2, 10)]),
    ]


def starting_enemies(n, p):
    """The starting enemies: infantry, with other kinds and paratroopers mixed in later."""
    elements = []
    if n != 1:
        others = p["soldiers"] - p["para"]
        for i in range(others):
            if p["cover_every"] and i % p["cover_every"] == p["cover_every"] - 1:
                elements.append(1)
            elif p["heavy_every"] and i % p["heavy_every"] == p["heavy_every"] - 1:
                elements.append(3)
            else:
                elements.append(0)
        for i in range(p["para"]):
            elements.insert(min(len(elements), 2 + 2 * i), 2)
    return elements


# ---------------------------------------------------------------------------
# Difficulty: what a level throws at the player, from its table row.

KIND_WEIGHT = {0: 1.0, 1: 1.3, 2: 1.5, 3: 2.0}  # by enemy template index
VEHICLE_WEIGHT = {"helis": 4.0, "humvees": 3.0, "drones": 2.5}
BIRD_WEIGHT = 2.0


def expected_wave(bound):
    """Mean soldiers in a wave: a draw in [1, bound) held to 2..10 (1 when bound <= 1)."""
    draws = list(range(1, bound)) or [1]
    return sum(min(10, max(2, r)) for r in draws) / len(draws)


def score(elements, waves, bound, vehicles, birds, wave_soldiers=True):
    """Difficulty of a level: its starting enemies by kind, its waves by their mean
    size, its vehicles (helis, humvees, drones) and its birds."""
    total = sum(KIND_WEIGHT[e] for e in elements)
    if wave_soldiers:
        total += waves * expected_wave(bound)
    total += sum(VEHICLE_WEIGHT[k] * vehicles[k] for k in VEHICLE_WEIGHT) + BIRD_WEIGHT * birds
    return round(total, 2)


def difficulty(n):
    p = LEVELS[n - 1]._asdict()
    # Level 1's waves bring only vehicles.
    return score(starting_enemies(n, p), p["waves"], p["bound"], p, p["birds"], wave_soldiers=n != 1)


def backdrop_ground(theme, reach=300.0, centre_z=90.0, overlap=0.1):
    """Flat ground at height 0 around the layouts' relief, leaving the relief's own
    rectangle open: the relief dips below 0 in places, and ground drawn over it there
    would hide (and stop bullets to) whoever walks in the dip. The relief's border
    eases to 0, so the two meet without a step."""
    x0, x1 = GROUND_X[0] + overlap, GROUND_X[1] - overlap
    z0, z1 = GROUND_Z[0] + overlap, GROUND_Z[1] - overlap
    far_z0, far_z1 = centre_z - reach, centre_z + reach
    pieces = [("Left", -reach, x0, far_z0, far_z1), ("Right", x1, reach, far_z0, far_z1),
              ("Near", x0, x1, far_z0, z0), ("Far", x0, x1, z1, far_z1)]
    # The plane primitive and its box are 10 units a side before scaling.
    return [obj("Ground_" + name, ((a + b) / 2, 0, (c + d) / 2), scale=((b - a) / 10, 1, (d - c) / 10), components=[
        terrain_renderer(THEMES.index(theme), "plane"),
        {"type": "BoxCollider", "center": vec(0, -0.5, 0), "size": vec(10, 1, 10)}]) for name, a, b, c, d in pieces]


def terrain(i, theme):
    """The scene's backdrop for terrain kind i: far hills, props beyond the layout, ground or sea."""
    rng = random.Random(31 + i)
    hills = []
    for k in range(14):
        a = 2 * math.pi * k / 14 + rng.uniform(-0.1, 0.1)
        d = rng.uniform(240, 300)
        s = rng.uniform(50, 110)
        if i == 3 and abs(math.sin(a)) > 0.35:
            continue  # open sea on both hands; whichever side the quay faces
        hills.append(obj("Hill_%d" % k, (math.sin(a) * d, -s * 0.25, 90 + math.cos(a) * d), scale=(s * 1.6, s * 0.7, s * 1.3),
                         components=[terrain_renderer(i, "sphere")]))
    props = []
    plants = random.Random(131 + i)
    for k in range(24):
        x, z = rng.uniform(-180, 180), rng.uniform(-60, 240)
        if abs(x) < 75 and -25 < z < 205:
            continue
        if i == 1:  # rocks among the palms
            props.append(obj("Rock_%d" % k, (x, 0.5, z), rotation=(0, rng.uniform(0, 360), 0),
                             scale=(rng.uniform(2, 6), rng.uniform(1, 3), rng.uniform(2, 5)),
                             components=[model_mesh("props", "Rock", shadows=False)]))
        elif k % 3 == 0 and i == 3:  # ships at anchor
            props.append(obj("Ship_%d" % k, (x, SEA_LEVEL + 1.5, z), rotation=(0, rng.uniform(0, 360), 0),
                             components=[model_mesh("harbour", "Ship", shadows=False)]))
    # Woods and scrub on the flat ground beyond the layouts (the harbour's is the sea):
    # clumps of a few plants each.
    if i != 3:
        k = 0
        for clump in range(34):
            cx, cz = plants.uniform(-200, 200), plants.uniform(-40, 260)
            if abs(cx) < 80 and -30 < cz < 210:
                continue
            for _ in range(plants.randint(2, 6)):
                x, z = cx + plants.uniform(-14, 14), cz + plants.uniform(-14, 14)
                if abs(x) < 73 and -23 < z < 203:
                    continue
                node, _, _, scale, _ = pick_plant(i, plants)
                props.append(plant("%s_%d" % (node, k), node, (r2(x), 0, r2(z)), plants, scale))
                k += 1
    if i == 3:
        ground = obj("Ground", (0, SEA_LEVEL, 90), scale=(60, 1, 60), components=[mesh("plane", theme["water"])])
    else:
        ground = obj("Ground", children=backdrop_ground(theme))
    return obj("env%d" % (i + 1), active=(i == 0), children=[ground] + hills + props)


def table(column):
    return [0] + [getattr(row, column) for row in LEVELS]


