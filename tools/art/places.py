"""Buildings and cover for each terrain kind, and the props every level shares.

    blender -b --factory-startup -P tools/art/places.py -- --out content/models/ [--only valley]

Writes valley.glb, desert.glb, snowfield.glb and harbour.glb, each one atlas
shared by its nodes Building, Roof, Wall (and WallAlongZ, the same turned a
quarter about Y), Blocker, Tower and Fence (a 4 m run at its real size); the
valley's also ChurchTower and Spire, the harbour's ContainerStack1..3, CraneTower
and CraneArm; and props.glb
(ExplosiveBarrel, Column, CrateStack, Boulder, Rock, and the unit modules Bunker,
BunkerRoof and Parapet: the trenches' bunkers and the front rail of the post);
the harbour's also has Ship, a freighter at its real size for the anchorage.

The layouts stand their solids as unit boxes scaled to each one's size (the
collider is the box), so every module here is modelled and baked at a typical
size and then brought to the unit box: the game's scale gives back its size.
ExplosiveBarrel keeps its real size (origin on the ground).
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bpy  # noqa: E402

import artlib as A  # noqa: E402

# Per terrain kind: its materials' colours and the look of its buildings.
KINDS = {
    "valley": dict(wall=(0.74, 0.68, 0.56), wall_pattern=None, trim=(0.50, 0.48, 0.44), roof=(0.55, 0.26, 0.18),
                   roof_pattern="brick", accent=(0.46, 0.43, 0.38), wood=(0.34, 0.22, 0.13),
                   shutter=(0.22, 0.34, 0.26), bags=(0.52, 0.47, 0.34), style="farmhouse"),
    "desert": dict(wall=(0.84, 0.74, 0.56), wall_pattern=None, trim=(0.70, 0.60, 0.44), roof=(0.70, 0.60, 0.44),
                   roof_pattern=None, accent=(0.62, 0.52, 0.38), wood=(0.38, 0.26, 0.16),
                   shutter=(0.20, 0.36, 0.50), bags=(0.74, 0.64, 0.46), style="adobe"),
    "snowfield": dict(wall=(0.46, 0.32, 0.22), wall_pattern="logs", trim=(0.30, 0.30, 0.32), roof=(0.30, 0.31, 0.33),
                      roof_pattern="wave", accent=(0.40, 0.42, 0.45), wood=(0.36, 0.24, 0.15),
                      shutter=(0.50, 0.16, 0.12), bags=(0.78, 0.78, 0.76), style="cabin"),
    "harbour": dict(wall=(0.62, 0.56, 0.48), wall_pattern="ribs", trim=(0.45, 0.45, 0.43), roof=(0.30, 0.36, 0.44),
                    roof_pattern="wave", accent=(0.60, 0.58, 0.54), wood=(0.40, 0.30, 0.20),
                    shutter=(0.62, 0.30, 0.16), bags=(0.55, 0.52, 0.40), style="warehouse"),
}

DARK_GLASS = (0.08, 0.10, 0.12)


def materials(name, k):
    wall_kw = dict(rough=0.9, scale=1.5, bump=0.3, grime=0.35, noise=0.1)
    if k["wall_pattern"] == "logs":
        wall_kw.update(pattern="wave", pattern_scale=2.2, pattern_colour=[c * 0.55 for c in k["wall"]])
    if k["wall_pattern"] == "ribs":
        wall_kw.update(pattern="wave", pattern_scale=6.0, pattern_colour=[c * 0.8 for c in k["wall"]], rough=0.6,
                       metal=0.3)
    roof_kw = dict(rough=0.8, scale=2.0, bump=0.4, grime=0.1)
    if k["roof_pattern"] == "brick":
        roof_kw.update(pattern="brick", pattern_scale=1.6, pattern_colour=[c * 0.5 for c in k["roof"]])
    if k["roof_pattern"] == "wave":
        roof_kw.update(pattern="wave", pattern_scale=5.0, pattern_colour=[c * 0.7 for c in k["roof"]], rough=0.55)
    return dict(
        wall=A.surface(name + "_wall", k["wall"], **wall_kw),
        trim=A.surface(name + "_trim", k["trim"], rough=0.85, pattern="brick", pattern_scale=1.2, scale=3.0,
                       bump=0.4, grime=0.3),
        roof=A.surface(name + "_roof", k["roof"], **roof_kw),
        accent=A.surface(name + "_accent", k["accent"], rough=0.9, pattern="brick", pattern_scale=0.9, scale=2.5,
                         bump=0.5, grime=0.3, pattern_colour=[c * 0.6 for c in k["accent"]]),
        wood=A.surface(name + "_wood", k["wood"], rough=0.75, pattern="wave", pattern_scale=9.0, bump=0.2,
                       grime=0.1),
        shutter=A.surface(name + "_shutter", k["shutter"], rough=0.7, pattern="wave", pattern_scale=14.0,
                          bump=0.15, grime=0.1),
        glass=A.surface(name + "_glass", DARK_GLASS, rough=0.15, metal=0.2, noise=0.02, bump=0, grime=0),
        bags=A.surface(name + "_bags", k["bags"], rough=0.95, scale=8.0, bump=0.5, grime=0.3, noise=0.12),
        snow=A.surface(name + "_snow", (0.9, 0.92, 0.95), rough=0.6, scale=3.0, bump=0.3, grime=0, noise=0.04),
        steel=A.surface(name + "_steel", (0.35, 0.36, 0.37), rough=0.45, metal=0.8, scale=4.0, bump=0.1, grime=0.2),
    )


def window(parts, m, at, face, w=1.1, h=1.3, shutters=True):
    """A window on a wall face: frame, dark glass, sill, optional shutters.
    `face` is the outward normal along X or Z (+-1, axis)."""
    x, y, z = at
    sign, axis = face
    t = 0.08
    if axis == "z":
        parts.append(A.box("Frame", (x, y, z + sign * 0.02), (w + 0.16, h + 0.16, t), m["trim"], bevel=0.02,
                           segments=1))
        parts.append(A.box("Glass", (x, y, z + sign * 0.05), (w, h, t), m["glass"], bevel=0.0))
        parts.append(A.box("Sill", (x, y - h / 2 - 0.08, z + sign * 0.1), (w + 0.3, 0.08, 0.2), m["trim"],
                           bevel=0))
        if shutters:
            for s in (-1, 1):
                parts.append(A.box("Shutter", (x + s * (w / 2 + 0.3), y, z + sign * 0.06), (0.5, h, 0.05),
                                   m["shutter"], bevel=0))
    else:
        parts.append(A.box("Frame", (x + sign * 0.02, y, z), (t, h + 0.16, w + 0.16), m["trim"], bevel=0.02,
                           segments=1))
        parts.append(A.box("Glass", (x + sign * 0.05, y, z), (t, h, w), m["glass"], bevel=0.0))
        parts.append(A.box("Sill", (x + sign * 0.1, y - h / 2 - 0.08, z), (0.2, 0.08, w + 0.3), m["trim"],
                           bevel=0))
        if shutters:
            for s in (-1, 1):
                parts.append(A.box("Shutter", (x + sign * 0.06, y, z + s * (w / 2 + 0.3)), (0.05, h, 0.5),
                                   m["shutter"], bevel=0))


W, H, D = 8.0, 6.0, 8.0  # a typical building of the layouts (it stands some 0.6 m into the ground)


def building(k, m):
    parts = [A.box("Walls", (0, 0, 0), (W, H, D), m["wall"], bevel=0.12 if k["style"] == "adobe" else 0.04,
                   segments=3 if k["style"] == "adobe" else 1)]
    floor = -H / 2 + 0.6
    parts.append(A.box("Plinth", (0, floor - 0.1, 0), (W + 0.08, 1.2, D + 0.08), m["trim"], bevel=0.03, segments=1))
    shutters = k["style"] in ("farmhouse", "cabin")
    rows = [floor + 1.7, floor + 4.0] if k["style"] != "warehouse" else [floor + 4.2]
    for y in rows:
        for i in (-1, 1):
            for sign in (-1, 1):
                window(parts, m, (i * W / 4, y, sign * D / 2), (sign, "z"), shutters=shutters)
                window(parts, m, (sign * W / 2, y, i * D / 4), (sign, "x"), shutters=shutters)
    # the door faces the player's post (the layouts look along +Z, so -Z)
    dw, dh = (3.2, 3.6) if k["style"] == "warehouse" else (1.3, 2.3)
    parts.append(A.box("DoorFrame", (0, floor + dh / 2 - 0.5, -D / 2 - 0.03), (dw + 0.3, dh + 0.2, 0.12), m["trim"],
                       bevel=0.02, segments=1))
    parts.append(A.box("Door", (0, floor + dh / 2 - 0.5, -D / 2 - 0.07), (dw, dh, 0.08),
                       m["steel"] if k["style"] == "warehouse" else m["wood"], bevel=0.01, segments=1))
    if k["style"] == "adobe":  # roof beams through the walls
        for i in range(6):
            x = -W / 2 + 0.8 + i * (W - 1.6) / 5
            parts.append(A.cylinder("Viga", (x, H / 2 - 0.35, -D / 2 - 0.15), 0.1, 0.6, m["wood"], axis="z",
                                    verts=8, bevel=0.01))
    if k["style"] == "cabin":  # log ends at the corners
        for sx in (-1, 1):
            for sz in (-1, 1):
                for j in range(8):
                    parts.append(A.cylinder("LogEnd", (sx * W / 2, floor + 0.3 + j * 0.6, sz * (D / 2 + 0.12)), 0.14,
                                            0.3, m["wood"], axis="z", verts=8, bevel=0))
    if k["style"] == "farmhouse":  # stone quoins
        for sx in (-1, 1):
            for sz in (-1, 1):
                for j in range(6):
                    big = j % 2 == 0
                    parts.append(A.box("Quoin", (sx * (W / 2 - 0.02), floor + 0.8 + j * 0.7, sz * (D / 2 - 0.02)),
                                       (0.7 if big else 0.45, 0.6, 0.45 if big else 0.7), m["trim"], bevel=0.04,
                                       segments=1))
    if k["style"] == "warehouse":  # steel ribs and a loading canopy
        for i in range(7):
            x = -W / 2 + i * W / 6
            parts.append(A.box("Rib", (x, 0, -D / 2 - 0.04), (0.16, H, 0.1), m["steel"], bevel=0.02, segments=1))
        parts.append(A.box("Canopy", (0, floor + dh + 0.2, -D / 2 - 0.6), (dw + 1.4, 0.12, 1.2), m["steel"],
                           bevel=0.02, segments=1))
    return parts


def roof(k, m):
    # The roof stands on the walls 0.6 high and a little wider than them (1.06 of its building).
    rw, rh, rd = W * 1.06, 0.6, D * 1.06
    parts = [A.box("Slab", (0, 0, 0), (rw, rh, rd), m["roof"], bevel=0.06, segments=2,
                   taper=(0.9, 0.9) if k["style"] in ("farmhouse", "cabin") else None)]
    if k["style"] == "adobe":
        for sign in (-1, 1):
            parts.append(A.box("Parapet", (0, 0.1, sign * (rd / 2 - 0.15)), (rw, 0.5, 0.3), m["wall"], bevel=0.08,
                               segments=2))
            parts.append(A.box("Parapet", (sign * (rw / 2 - 0.15), 0.1, 0), (0.3, 0.5, rd), m["wall"], bevel=0.08,
                               segments=2))
    if k["style"] == "cabin":
        parts.append(A.box("Snow", (0, 0.2, 0), (rw * 0.86, 0.22, rd * 0.86), m["snow"], bevel=0.08, segments=2))
    if k["style"] == "farmhouse":
        parts.append(A.box("Chimney", (W * 0.25, 0.1, D * 0.2), (0.7, 0.6, 0.7), m["trim"], bevel=0.03, segments=1))
    return parts, (rw, rh, rd)


def wall(k, m):
    w, h, d = 6.0, 1.8, 0.7
    parts = [A.box("Stones", (0, 0, 0), (w, h, d), m["accent"], bevel=0.06, segments=2)]
    parts.append(A.box("Cap", (0, h / 2 - 0.05, 0), (w + 0.08, 0.14, d + 0.12),
                       m["snow"] if k["style"] == "cabin" else m["trim"], bevel=0.04, segments=1))
    return parts, (w, h, d)


def blocker(k, m, rng):
    """Sandbags: three rows of bags, staggered, filling the blocker's box."""
    w, h, d = 3.0, 1.5, 0.8
    parts = []
    rows = 4
    for r in range(rows):
        n = 5 if r % 2 == 0 else 4
        y = -h / 2 + 0.19 + r * (h - 0.38) / (rows - 1)
        for i in range(n):
            x = -w / 2 + (i + 0.5 + (0 if r % 2 == 0 else 0.5)) * w / 5
            parts.append(A.box("Bag", (x + rng.uniform(-0.03, 0.03), y, rng.uniform(-0.02, 0.02)),
                               (w / 5 * 0.98, 0.38, d), m["bags"], bevel=0.15, segments=2,
                               rotation=(0, rng.uniform(-4, 4), 0)))
    return parts, (w, h, d)


def tower(k, m):
    w, h, d = 4.0, 12.0, 4.0
    parts = [A.box("Shaft", (0, 0, 0), (w, h, d), m["wall"] if k["style"] != "cabin" else m["accent"], bevel=0.05,
                   segments=1)]
    parts.append(A.box("Base", (0, -h / 2 + 1.0, 0), (w + 0.2, 2.0, d + 0.2), m["trim"], bevel=0.04, segments=1))
    parts.append(A.box("Band", (0, h / 2 - 0.4, 0), (w + 0.25, 0.5, d + 0.25), m["trim"], bevel=0.04, segments=1))
    for y in (h / 2 - 1.8, 0.0):
        for sign in (-1, 1):
            window(parts, m, (0, y, sign * d / 2), (sign, "z"), w=0.7, h=1.6, shutters=False)
            window(parts, m, (sign * w / 2, y, 0), (sign, "x"), w=0.7, h=1.6, shutters=False)
    return parts, (w, h, d)


def fence(k, m):
    """A fence module at its real size, 4 m long along X, standing on its origin
    (drawn only, in runs along the fields): posts and rails of the kind's own."""
    parts = []
    steel = k["style"] == "warehouse"
    mat = m["steel"] if steel else m["wood"]
    for x in (-2.0, 0.0, 2.0):
        if steel:
            parts.append(A.cylinder("Post", (x, 0.55, 0), 0.04, 1.1, mat, verts=8, bevel=0))
        else:
            parts.append(A.box("Post", (x, 0.6, 0), (0.14, 1.2, 0.14), mat, bevel=0.02, segments=1,
                               rotation=(0, 0, (x * 7) % 5 - 2.5)))
        if k["style"] == "cabin":
            parts.append(A.box("Cap", (x, 1.24, 0), (0.2, 0.08, 0.2), m["snow"], bevel=0.03, segments=1))
    for y in ((0.45, 0.95) if not steel else (0.5, 1.05)):
        if steel:
            parts.append(A.cylinder("Rail", (0, y, 0), 0.03, 4.0, mat, axis="x", verts=8, bevel=0))
        else:
            parts.append(A.box("Rail", (0, y, 0.08), (4.1, 0.1, 0.05), mat, bevel=0.01, segments=1))
    return parts


def church_tower(k, m):
    """The green valley's church tower: a stone shaft on buttresses, clock faces, a
    belfry of arched openings under a cornice (the layouts' 5 x 18 x 5 block)."""
    w, h, d = 5.0, 18.0, 5.0
    parts = [A.box("Shaft", (0, 0, 0), (w, h, d), m["wall"], bevel=0.05, segments=1)]
    parts.append(A.box("Base", (0, -h / 2 + 1.2, 0), (w + 0.3, 2.4, d + 0.3), m["trim"], bevel=0.05, segments=1))
    for sx in (-1, 1):
        for sz in (-1, 1):
            parts.append(A.box("Buttress", (sx * (w / 2 + 0.15), -h / 2 + 4.0, sz * (d / 2 + 0.15)), (0.7, 8.0, 0.7),
                               m["trim"], bevel=0.06, segments=1, taper=(0.6, 0.6)))
    for y in (h / 2 - 5.2, h / 2 - 0.4):
        parts.append(A.box("Cornice", (0, y, 0), (w + 0.35, 0.35, d + 0.35), m["trim"], bevel=0.05, segments=1))
    for sign in (-1, 1):
        for axis in ("z", "x"):
            # two arched openings of the belfry on every face, and a clock face below
            for off in (-0.9, 0.9):
                at = (off, h / 2 - 2.6, sign * d / 2) if axis == "z" else (sign * w / 2, h / 2 - 2.6, off)
                size = (1.0, 2.6, 0.2) if axis == "z" else (0.2, 2.6, 1.0)
                parts.append(A.box("Opening", at, size, m["glass"], bevel=0.0))
                arch = (at[0], at[1] + 1.3, at[2])
                parts.append(A.cylinder("Arch", arch, 0.5, 0.22, m["glass"], axis=axis, verts=12, bevel=0))
            face = (0, h / 2 - 6.6, sign * (d / 2 + 0.04)) if axis == "z" else (sign * (w / 2 + 0.04), h / 2 - 6.6, 0)
            parts.append(A.cylinder("Clock", face, 0.8, 0.1, m["snow"], axis=axis, verts=20, bevel=0))
            hand = (face[0], face[1] + 0.25, face[2] + sign * 0.05) if axis == "z" else \
                (face[0] + sign * 0.05, face[1] + 0.25, face[2])
            parts.append(A.box("Hand", hand, (0.06, 0.5, 0.05) if axis == "z" else (0.05, 0.5, 0.06), m["steel"],
                               bevel=0))
            window(parts, m, (0, -h / 2 + 6.0, sign * d / 2) if axis == "z" else (sign * w / 2, -h / 2 + 6.0, 0),
                   (sign, axis), w=0.6, h=1.8, shutters=False)
    return parts, (w, h, d)


def spire(k, m):
    """A slate spire with a cross, over the church tower (a unit box: the layouts size it)."""
    w, h, d = 5.0, 7.0, 5.0
    parts = [A.cylinder("Spire", (0, -0.5, 0), w * 0.62, h - 1.0, m["roof"], verts=4, bevel=0, radius2=0.05,
                        rotation=(0, 45, 0))]
    parts.append(A.box("CrossUp", (0, h / 2 - 0.55, 0), (0.12, 1.1, 0.12), m["steel"], bevel=0))
    parts.append(A.box("CrossArm", (0, h / 2 - 0.4, 0), (0.6, 0.1, 0.12), m["steel"], bevel=0))
    return parts, (w, h, d)


CONTAINER = (6.0, 2.6, 2.5)
CONTAINER_PAINT = [(0.62, 0.20, 0.14), (0.16, 0.36, 0.52), (0.30, 0.46, 0.26), (0.70, 0.56, 0.20)]


def container_stack(k, m, rng, count):
    """`count` shipping containers stacked, each a paint of its own: corrugated
    sides, corner posts, door bars at one end."""
    w, h, d = CONTAINER
    parts = []
    for i in range(count):
        paint = m["paint"][rng.randrange(len(m["paint"]))]
        y = -count * h / 2 + h / 2 + i * h
        dx = rng.uniform(-0.15, 0.15)
        parts.append(A.box("Box", (dx, y, 0), (w - 0.1, h - 0.1, d - 0.1), paint, bevel=0.02, segments=1))
        for sx in (-1, 1):
            for sz in (-1, 1):
                parts.append(A.box("Corner", (dx + sx * (w / 2 - 0.08), y, sz * (d / 2 - 0.08)), (0.18, h, 0.18),
                                   m["steel"], bevel=0.01, segments=1))
        for sy in (-1, 1):
            for sz in (-1, 1):
                parts.append(A.box("Rail", (dx, y + sy * (h / 2 - 0.08), sz * (d / 2 - 0.06)), (w, 0.16, 0.12),
                                   paint, bevel=0.01, segments=1))
        for j in range(4):  # door locking bars at the -X end
            parts.append(A.box("Bar", (dx - w / 2 - 0.02, y, -d / 2 + 0.35 + j * (d - 0.7) / 3), (0.05, h - 0.4, 0.05),
                               m["steel"], bevel=0))
    return parts, (w, count * h, d)


def lattice(parts, mat, length, axis, across, step, thick):
    """A square lattice boom along `axis` ("x" or "y"), `across` metres square."""
    a = across / 2 - thick / 2
    n = max(1, int(round(length / step)))
    for s1 in (-1, 1):
        for s2 in (-1, 1):
            at = (0, s1 * a, s2 * a) if axis == "x" else (s1 * a, 0, s2 * a)
            size = (length, thick, thick) if axis == "x" else (thick, length, thick)
            parts.append(A.box("Chord", at, size, mat, bevel=0))
    for i in range(n + 1):
        t = -length / 2 + i * length / n
        for s in (-1, 1):
            if axis == "x":
                parts.append(A.box("Tie", (t, s * a, 0), (thick * 0.7, thick * 0.7, across), mat, bevel=0))
                parts.append(A.box("Tie", (t, 0, s * a), (thick * 0.7, across, thick * 0.7), mat, bevel=0))
            else:
                parts.append(A.box("Tie", (s * a, t, 0), (thick * 0.7, thick * 0.7, across), mat, bevel=0))
                parts.append(A.box("Tie", (0, t, s * a), (across, thick * 0.7, thick * 0.7), mat, bevel=0))
        if i < n:
            mid = t + length / n / 2
            diag = math.hypot(length / n, across) * 0.98
            angle = math.degrees(math.atan2(across, length / n))
            for s in (-1, 1):
                if axis == "x":
                    parts.append(A.box("Brace", (mid, 0, s * a), (diag, thick * 0.6, thick * 0.6), mat, bevel=0,
                                       rotation=(0, 0, angle * (1 if i % 2 else -1))))
                else:
                    parts.append(A.box("Brace", (s * a, mid, 0), (thick * 0.6, diag, thick * 0.6), mat, bevel=0,
                                       rotation=(angle * (1 if i % 2 else -1), 0, 0)))


def crane_tower(k, m):
    """The quay crane's lattice tower with its cab (the layouts' 2 x 22 x 2 block)."""
    w, h, d = 2.0, 22.0, 2.0
    parts = []
    lattice(parts, m["crane"], h - 2.0, "y", 1.9, 1.9, 0.16)
    for o in parts:
        o.location.z -= 1.0  # Blender's Z is the game's up: the lattice stands under the cab
    parts.append(A.box("Foot", (0, -h / 2 + 0.6, 0), (2.0, 1.2, 2.0), m["trim"], bevel=0.04, segments=1))
    parts.append(A.box("Cab", (0, h / 2 - 1.0, 0), (2.0, 2.0, 2.0), m["crane"], bevel=0.05, segments=1))
    parts.append(A.box("CabWindow", (0, h / 2 - 0.9, -1.02), (1.6, 0.9, 0.05), m["glass"], bevel=0))
    return parts, (w, h, d)


def crane_arm(k, m):
    """The crane's jib: a lattice boom (the layouts' 26 x 1.2 x 1.6 arm)."""
    w, h, d = 26.0, 1.2, 1.6
    parts = []
    lattice(parts, m["crane"], w, "x", 1.2, 1.6, 0.12)
    return parts, (w, h, 1.2)  # the square boom widens to the jib's 1.6 in the game's scale


def ship(k, m):
    """A freighter at anchor at its real size (drawn only, beyond the quay): a hull
    of 26 x 3 x 8 m on its origin's waterline, a bridge aft, containers on deck."""
    parts = [A.box("Hull", (0, 0, 0), (8.0, 3.0, 26.0), m["hull"], bevel=0.25, segments=2, taper=(1.0, 1.0))]
    parts.append(A.box("Bow", (0, 0.2, 14.0), (5.0, 2.6, 3.0), m["hull"], bevel=0.4, segments=2, taper=(0.4, 1.0)))
    parts.append(A.box("Deck", (0, 1.55, 0.5), (7.6, 0.12, 28.0), m["steel"], bevel=0.02, segments=1))
    parts.append(A.box("Bridge", (0, 3.6, -9.0), (6.0, 4.0, 5.0), m["white"], bevel=0.08, segments=1))
    parts.append(A.box("BridgeWindows", (0, 5.0, -6.45), (5.6, 0.6, 0.1), m["glass"], bevel=0))
    parts.append(A.cylinder("Funnel", (0, 6.4, -10.0), 0.7, 2.0, m["paint"][0], verts=12, bevel=0.02))
    for i, z in enumerate((-2.0, 2.5, 7.0)):
        for j, x in enumerate((-1.3, 1.3)):
            parts.append(A.box("Box", (x, 2.9, z), (2.4, 2.5, 4.2), m["paint"][(i + 2 * j) % len(m["paint"])],
                               bevel=0.03, segments=1))
    return parts


def bunker(m):
    """A concrete bunker with a firing slit toward the post (the trenches' 6 x 2.4 x 5 block)."""
    w, h, d = 6.0, 2.4, 5.0
    parts = [A.box("Walls", (0, 0, 0), (w, h, d), m["concrete"], bevel=0.12, segments=2, taper=(0.94, 0.94))]
    parts.append(A.box("Slit", (0, h / 2 - 0.6, -d / 2 - 0.01), (3.6, 0.35, 0.1), m["dark"], bevel=0))
    parts.append(A.box("Door", (w / 2 - 1.2, -h / 2 + 0.9, d / 2 + 0.01), (0.9, 1.8, 0.1), m["dark"], bevel=0))
    return parts, (w, h, d)


def bunker_roof(m):
    """Its roof slab under a layer of sandbags (the 0.6 m roof the layouts put on it)."""
    w, h, d = 6.36, 0.6, 5.3
    parts = [A.box("Slab", (0, -0.1, 0), (w, 0.4, d), m["concrete"], bevel=0.06, segments=1)]
    for i in range(5):
        for j in range(4):
            parts.append(A.box("Bag", (-w / 2 + 0.7 + i * (w - 1.4) / 4, 0.18, -d / 2 + 0.7 + j * (d - 1.4) / 3),
                               (1.1, 0.24, 0.7), m["bags"], bevel=0.1, segments=1))
    return parts, (w, h, d)


def parapet(m):
    """The front rail of the player's post: planks between posts under a top rail (4 x 0.9 x 0.2)."""
    w, h, d = 4.0, 0.9, 0.2
    parts = [A.box("Plank", (0, -h / 2 + 0.15 + i * 0.24, 0), (w, 0.2, 0.06), m["wood"], bevel=0.015, segments=1)
             for i in range(3)]
    for x in (-w / 2 + 0.06, 0.0, w / 2 - 0.06):
        parts.append(A.box("Post", (x, 0, 0.02), (0.12, h, 0.12), m["wood"], bevel=0.02, segments=1))
    parts.append(A.box("Rail", (0, h / 2 - 0.05, 0), (w + 0.1, 0.1, d), m["wood"], bevel=0.02, segments=1))
    return parts, (w, h, d)


def to_unit(o, size):
    """Brings a module modelled at `size` (centred) to the unit box."""
    o.scale = (1 / size[0], 1 / size[2], 1 / size[1])  # Blender's axes: game X, Z, Y
    A.apply_all([o])


def kind_models(name, args):
    rng = A.reset(args.seed)
    k = KINDS[name]
    m = materials(name, k)
    b = A.join(building(k, m), "Building")
    rparts, rsize = roof(k, m)
    r = A.join(rparts, "Roof")
    wparts, wsize = wall(k, m)
    w = A.join(wparts, "Wall")
    bparts, bsize = blocker(k, m, rng)
    bl = A.join(bparts, "Blocker")
    tparts, tsize = tower(k, m)
    t = A.join(tparts, "Tower")
    objs = [b, r, w, bl, t]
    sized = [(b, (W, H, D)), (r, rsize), (w, wsize), (bl, bsize), (t, tsize)]
    objs.append(A.join(fence(k, m), "Fence"))  # at its real size
    if name == "valley":
        for maker, node in ((church_tower, "ChurchTower"), (spire, "Spire")):
            parts, size = maker(k, m)
            o = A.join(parts, node)
            objs.append(o)
            sized.append((o, size))
    if name == "harbour":
        m["paint"] = [A.surface("container_%d" % i, c, rough=0.6, metal=0.3, pattern="wave", pattern_scale=16.0,
                                pattern_colour=[v * 0.72 for v in c], scale=3.0, bump=0.2, grime=0.3)
                      for i, c in enumerate(CONTAINER_PAINT)]
        m["crane"] = A.surface("crane_steel", (0.80, 0.62, 0.18), rough=0.55, metal=0.4, scale=5.0, bump=0.1,
                               grime=0.3)
        m["hull"] = A.surface("ship_hull", (0.20, 0.22, 0.27), rough=0.5, metal=0.4, scale=2.0, bump=0.2, grime=0.5)
        m["white"] = A.surface("ship_white", (0.82, 0.82, 0.78), rough=0.5, metal=0.2, scale=3.0, bump=0.1,
                               grime=0.3)
        objs.append(A.join(ship(k, m), "Ship"))  # at its real size
        makers = [(lambda k, m, c=c: container_stack(k, m, rng, c), "ContainerStack%d" % c) for c in (1, 2, 3)]
        for maker, node in makers + [(crane_tower, "CraneTower"), (crane_arm, "CraneArm")]:
            parts, size = maker(k, m)
            o = A.join(parts, node)
            objs.append(o)
            sized.append((o, size))

    def unit():
        for o, size in sized:
            to_unit(o, size)
        # the same wall run along Z, for the layouts' walls deeper than wide
        z = w.copy()
        z.data = w.data.copy()
        z.name = z.data.name = "WallAlongZ"
        bpy.context.scene.collection.objects.link(z)
        z.rotation_euler = (0, 0, math.radians(90))
        A.apply_all([z])
        return [z]
    A.finish(args, name, objs, 1024, extra=unit, apart=True)


def props(args):
    rng = A.reset(args.seed)
    red = A.surface("barrel_red", (0.85, 0.12, 0.06), rough=0.45, metal=0.2, scale=5.0, bump=0.1, grime=0.2)
    band = A.surface("barrel_band", (0.90, 0.74, 0.12), rough=0.5, metal=0.5, scale=8.0, bump=0.05, grime=0.2)
    stone = A.surface("column_stone", (0.62, 0.58, 0.52), rough=0.9, pattern="brick", pattern_scale=1.5, scale=3.0,
                      bump=0.5, grime=0.3)
    crate = A.surface("crate_wood", (0.50, 0.38, 0.22), rough=0.8, pattern="wave", pattern_scale=7.0, bump=0.25,
                      grime=0.2)
    rock = A.surface("rock", (0.50, 0.48, 0.44), rough=0.95, scale=1.2, bump=0.8, grime=0.25, noise=0.15)
    objs = []
    # the explosive barrel at its real size, standing on its origin
    bp = [A.cylinder("Drum", (0, 0.6, 0), 0.4, 1.2, red, verts=20, bevel=0.03)]
    for y in (0.3, 0.9):
        bp.append(A.cylinder("Hoop", (0, y, 0), 0.41, 0.05, red, verts=20, bevel=0.01))
    bp.append(A.cylinder("Band", (0, 0.6, 0), 0.405, 0.14, band, verts=20, bevel=0.01))
    bp.append(A.cylinder("Cap", (0.18, 1.21, 0.0), 0.05, 0.04, band, verts=8, bevel=0.005))
    objs.append(A.join(bp, "ExplosiveBarrel"))
    # a column filling the pillar's box (a cylinder primitive is 2 high: unit 1 x 2 x 1)
    cp = [A.cylinder("Shaft", (0, 0, 0), 0.42, 1.74, stone, verts=16, bevel=0.02)]
    for y in (-0.93, 0.93):
        cp.append(A.box("Block", (0, y, 0), (1.0, 0.14, 1.0), stone, bevel=0.02, segments=1))
    objs.append(A.join(cp, "Column"))
    # crates stacked to the pillar's box (unit box)
    sp = []
    for i, (x, y, z, s) in enumerate([(-0.24, -0.3, -0.2, 0.5), (0.24, -0.3, 0.2, 0.5), (0.24, -0.3, -0.26, 0.46),
                                      (-0.22, -0.3, 0.24, 0.48), (0.0, 0.25, 0.0, 0.55)]):
        sp.append(A.box("Crate", (x, y + 0.05, z), (s, s * 0.8, s), crate, bevel=0.02, segments=1,
                        rotation=(0, rng.uniform(-6, 6), 0)))
    objs.append(A.join(sp, "CrateStack"))
    # a boulder and a rock (unit size, the layouts scale them)
    for name, seg in (("Boulder", 14), ("Rock", 10)):
        o = A.sphere(name, (0, 0, 0), (0.5, 0.5, 0.5), rock, segments=seg, rings=seg // 2 + 1)
        d = o.modifiers.new("dent", "DISPLACE")
        tex = bpy.data.textures.new(name + "_dent", "VORONOI")
        tex.noise_scale = 0.6
        d.texture = tex
        d.strength = 0.12
        d.mid_level = 0.5
        A.apply_all([o])
        objs.append(o)
    pm = dict(concrete=A.surface("bunker_concrete", (0.52, 0.51, 0.48), rough=0.9, scale=2.5, bump=0.4, grime=0.4,
                                 noise=0.12),
              dark=A.surface("bunker_dark", (0.05, 0.05, 0.05), rough=0.9, bump=0, grime=0),
              bags=A.surface("bunker_bags", (0.50, 0.45, 0.33), rough=0.95, scale=8.0, bump=0.5, grime=0.3,
                             noise=0.12),
              wood=crate)
    sized = []
    for maker, name in ((bunker, "Bunker"), (bunker_roof, "BunkerRoof"), (parapet, "Parapet")):
        parts, size = maker(pm)
        o = A.join(parts, name)
        objs.append(o)
        sized.append((o, size))

    def unit():
        for o, size in sized:
            to_unit(o, size)
        return []
    A.finish(args, "props", objs, 1024, extra=unit, apart=True)


MODELS = {name: (lambda args, name=name: kind_models(name, args)) for name in KINDS}
MODELS["props"] = props
A.run(__doc__.split("\n")[0], MODELS)
