"""Trees and bushes of every terrain kind, at their real sizes, standing on their origins.

    blender -b --factory-startup -P tools/art/vegetation.py -- --out content/models/

Writes vegetation.glb with the nodes Oak and Bush (green valley), Palm and Scrub
(desert), Pine (snowfield), each one mesh of two parts: the wood, baked from the
pipeline's procedural bark into one atlas, and the foliage, cards cut out of one
leaf atlas by its alpha (alpha-tested, double sided). The leaf atlas is painted
here from seeded shapes (no bake): broad leaves, a pine spray, a palm frond and
dry twigs in its four quarters. The cards' normals point away from the crown's
middle, so a crown is lit as a round mass rather than as flat cards. The layouts
place many of one node, which the renderer draws as one instanced batch.
"""

import math
import os
import random
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bmesh  # noqa: E402
import bpy  # noqa: E402
import numpy as np  # noqa: E402
from mathutils import Vector  # noqa: E402

import artlib as A  # noqa: E402

LEAF_EDGE = 512
# Quarters of the leaf atlas: (u0, v0) of each, a quarter wide.
BROADLEAF, NEEDLES, FROND, TWIGS = (0.0, 0.5), (0.5, 0.5), (0.0, 0.0), (0.5, 0.0)


# ---- the leaf atlas ---------------------------------------------------------

def _ellipse(img, cx, cy, rx, ry, angle, colour):
    """Paints a filled ellipse (pixels, y down) into an RGBA float image."""
    h, w = img.shape[:2]
    r = int(max(rx, ry)) + 2
    x0, x1, y0, y1 = max(0, int(cx) - r), min(w, int(cx) + r), max(0, int(cy) - r), min(h, int(cy) + r)
    if x0 >= x1 or y0 >= y1:
        return
    y, x = np.mgrid[y0:y1, x0:x1]
    c, s = math.cos(angle), math.sin(angle)
    u = ((x - cx) * c + (y - cy) * s) / rx
    v = (-(x - cx) * s + (y - cy) * c) / ry
    inside = u * u + v * v <= 1.0
    shade = 0.85 + 0.3 * (1 - np.clip(np.abs(v), 0, 1))  # a lighter midrib
    for k in range(3):
        img[y0:y1, x0:x1, k] = np.where(inside, np.clip(colour[k] * shade, 0, 1), img[y0:y1, x0:x1, k])
    img[y0:y1, x0:x1, 3] = np.where(inside, 1.0, img[y0:y1, x0:x1, 3])


def _line(img, ax, ay, bx, by, width, colour):
    n = int(max(abs(bx - ax), abs(by - ay)) / 1.5) + 1
    for i in range(n + 1):
        t = i / n
        _ellipse(img, ax + (bx - ax) * t, ay + (by - ay) * t, width, width, 0, colour)


def leaf_atlas(rng):
    """RGBA floats, rows top first: the four quarters of leaves."""
    E = LEAF_EDGE
    q = E // 2
    img = np.zeros((E, E, 4), dtype=np.float32)

    def quarter(u0, v0):  # pixel origin of a quarter (v from the bottom in UV)
        return int(u0 * E), int((1 - v0 - 0.5) * E)
    # Broad leaves: a round cluster on a few twigs, darker toward its middle.
    ox, oy = quarter(*BROADLEAF)
    twig = (0.30, 0.22, 0.14)
    cx, cy = ox + q * 0.5, oy + q * 0.45
    for t in range(6):
        a = rng.uniform(-2.6, -0.5)
        _line(img, ox + q * 0.5, oy + q * 0.99, cx + math.cos(a) * q * 0.36, cy + math.sin(a) * q * 0.30, 1.6, twig)
    for k in range(420):
        r, a = q * 0.44 * math.sqrt(rng.uniform(0, 1)), rng.uniform(0, 2 * math.pi)
        g = rng.uniform(0.7, 1.2) * (0.75 + 0.35 * r / (q * 0.44))
        _ellipse(img, cx + math.cos(a) * r, cy + math.sin(a) * r * 0.9, rng.uniform(8, 12), rng.uniform(4, 6),
                 rng.uniform(0, math.pi), (0.15 * g, 0.33 * g, 0.09 * g))
    # A pine spray: a twig up the middle with needles both ways.
    ox, oy = quarter(*NEEDLES)
    _line(img, ox + q * 0.5, oy + q * 0.98, ox + q * 0.5, oy + q * 0.04, 2.2, (0.26, 0.18, 0.12))
    for side in range(5):
        sx = ox + q * (0.5 + rng.uniform(-0.05, 0.05))
        for k in range(60):
            y = oy + q * rng.uniform(0.05, 0.95)
            ln = q * 0.42 * (1 - 0.5 * abs((y - oy) / q - 0.5))
            a = rng.choice((-1, 1)) * rng.uniform(0.3, 1.2)
            g = rng.uniform(0.8, 1.2)
            _line(img, sx, y, sx + math.sin(a) * ln, y - math.cos(abs(a)) * ln * 0.4, 0.9,
                  (0.09 * g, 0.20 * g, 0.12 * g))
    # A palm frond: a midrib from bottom to top, leaflets drooping both ways.
    ox, oy = quarter(*FROND)
    _line(img, ox + q * 0.5, oy + q * 0.99, ox + q * 0.5, oy + q * 0.02, 2.0, (0.42, 0.40, 0.20))
    for k in range(46):
        f = k / 46
        y = oy + q * (0.96 - 0.92 * f)
        ln = q * 0.46 * math.sin(math.pi * (0.15 + 0.85 * f)) + 6
        for side in (-1, 1):
            g = rng.uniform(0.85, 1.15)
            _ellipse(img, ox + q * 0.5 + side * ln / 2, y + ln * 0.12, ln / 2, 2.6, side * 0.25,
                     (0.22 * g, 0.40 * g, 0.14 * g))
    # Dry twigs with small grey-green leaves.
    ox, oy = quarter(*TWIGS)
    for t in range(16):
        ax, ay = ox + q * rng.uniform(0.35, 0.65), oy + q * 0.99
        bx, by = ox + q * rng.uniform(0.02, 0.98), oy + q * rng.uniform(0.05, 0.5)
        _line(img, ax, ay, bx, by, 1.2, (0.36, 0.28, 0.20))
        for k in range(14):
            f = rng.uniform(0.3, 1.0)
            g = rng.uniform(0.8, 1.2)
            _ellipse(img, ax + (bx - ax) * f, ay + (by - ay) * f, rng.uniform(3, 5), rng.uniform(2, 3),
                     rng.uniform(0, math.pi), (0.36 * g, 0.38 * g, 0.22 * g))
    # Transparent texels take the mean leaf colour, so filtered edges carry no black fringe.
    solid = img[:, :, 3] > 0.5
    mean = img[solid][:, :3].mean(axis=0)
    for k in range(3):
        img[:, :, k] = np.where(solid, img[:, :, k], mean[k])
    return img


def save_leaf_textures(img):
    """The leaf colour (PNG: it carries the alpha), a flat normal map and the packed map."""
    from PIL import Image
    tmp = tempfile.mkdtemp(prefix="varnok_leaves_")
    rgba = img.copy()
    rgba[:, :, :3] = A._srgb(rgba[:, :, :3])
    files = {"colour": os.path.join(tmp, "leaves_colour.png"), "normal": os.path.join(tmp, "leaves_normal.jpg"),
             "orm": os.path.join(tmp, "leaves_orm.png")}
    Image.fromarray((np.clip(rgba, 0, 1) * 255 + 0.5).astype(np.uint8), "RGBA").save(files["colour"], optimize=True)
    flat = np.zeros((64, 64, 3), dtype=np.uint8)
    flat[:, :] = (128, 128, 255)
    Image.fromarray(flat, "RGB").save(files["normal"], "JPEG", quality=95)
    orm = np.zeros((64, 64, 3), dtype=np.uint8)
    orm[:, :] = (255, 217, 0)  # no occlusion, roughness 0.85, no metal
    Image.fromarray(orm, "RGB").save(files["orm"], optimize=True)
    return files


def leaf_material(files):
    """The baked-map material, cut out by its colour's alpha and drawn from both sides."""
    mat, colour = A.textured_material("leaves", files)
    mat.blend_method = "CLIP"
    mat.alpha_threshold = 0.5
    mat.use_backface_culling = False
    A.Nodes(mat).link(colour.outputs["Alpha"], mat.node_tree.nodes["Principled BSDF"].inputs["Alpha"])
    return mat


# ---- foliage cards ------------------------------------------------------------

class Cards:
    """Quads (game frame) cut from one quarter of the leaf atlas each, with normals
    that point away from a centre; one mesh object when done."""

    def __init__(self):
        self.quads = []  # (four corners, quarter, centre)

    def card(self, base, up, side, quarter, centre, bend=None):
        """A card from `base` along `up` (its length) and across `side` (half its width);
        with `bend`, a second quad continues from its tip along `bend`."""
        base, up, side = Vector(base), Vector(up), Vector(side)
        tip = base + up
        if bend is None:
            self.quads.append(([base - side, base + side, tip + side, tip - side], quarter, (0.0, 1.0), centre))
            return
        end = tip + Vector(bend)
        self.quads.append(([base - side, base + side, tip + side, tip - side], quarter, (0.0, 0.5), centre))
        self.quads.append(([tip - side, tip + side, end + side * 0.8, end - side * 0.8], quarter, (0.5, 1.0), centre))

    def mesh(self, name, mat):
        bm = bmesh.new()
        uv = bm.loops.layers.uv.new("UVMap")
        normals = []
        for corners, (u0, v0), (t0, t1), centre in self.quads:
            vs = [bm.verts.new(A.G(*c)) for c in corners]
            f = bm.faces.new(vs)
            coords = [(0, t0), (1, t0), (1, t1), (0, t1)]
            for loop, (a, b) in zip(f.loops, coords):
                loop[uv].uv = (u0 + 0.5 * (0.02 + 0.96 * a), v0 + 0.5 * (0.01 + 0.98 * b))
            for c in corners:
                d = Vector(c) - Vector(centre)
                d.y += 0.35 * d.length  # crowns are lit more from above
                d.normalize()
                normals.append(A.G(*d))
        me = bpy.data.meshes.new(name)
        bm.to_mesh(me)
        bm.free()
        me.use_auto_smooth = True
        loop_normals = []
        for p in me.polygons:
            for li in p.loop_indices:
                loop_normals.append(normals[me.loops[li].vertex_index])
        me.normals_split_custom_set(loop_normals)
        o = bpy.data.objects.new(name, me)
        bpy.context.scene.collection.objects.link(o)
        o.data.materials.append(mat)
        return o


def around(rng, n):
    """n directions around Y, evenly with jitter: (cos, sin) pairs."""
    out = []
    for i in range(n):
        a = 2 * math.pi * (i + rng.uniform(-0.3, 0.3)) / n
        out.append((math.cos(a), math.sin(a)))
    return out


def crown(cards, rng, centre, radii, count, size, quarter):
    """Cards scattered through an ellipsoid crown, facing every way."""
    cx, cy, cz = centre
    for i in range(count):
        while True:
            p = [rng.uniform(-1, 1) for _ in range(3)]
            if sum(v * v for v in p) <= 1:
                break
        at = (cx + p[0] * radii[0], cy + p[1] * radii[1], cz + p[2] * radii[2])
        a, tilt = rng.uniform(0, 2 * math.pi), rng.uniform(-0.6, 0.9)
        up = Vector((math.cos(a) * math.cos(tilt), math.sin(tilt), math.sin(a) * math.cos(tilt))) * size
        side = Vector((-math.sin(a), rng.uniform(-0.3, 0.3), math.cos(a))).normalized() * size * 0.5
        base = Vector(at) - up * 0.5
        cards.card(base, up, side, quarter, centre)


# ---- the trees --------------------------------------------------------------

def oak(rng, bark):
    wood = [A.cylinder("Trunk", (0, 2.0, 0), 0.34, 4.2, bark, verts=10, bevel=0, radius2=0.22)]
    limbs = []
    for k, (c, s) in enumerate(around(rng, 5)):
        h = rng.uniform(3.0, 4.2)
        ln = rng.uniform(1.8, 2.6)
        tip = (c * ln * 0.8, h + ln * 0.7, s * ln * 0.8)
        mid = (tip[0] / 2, h + ln * 0.35, tip[2] / 2)
        limb = A.cylinder("Limb", mid, 0.12, ln * 1.05, bark, verts=6, bevel=0, radius2=0.06)
        limb.rotation_mode = "QUATERNION"
        direction = A.G(tip[0], tip[1] - h, tip[2]).normalized()
        limb.rotation_quaternion = A.G(0, 1, 0).rotation_difference(direction)
        limbs.append(limb)
    cards = Cards()
    centre = (0, 6.2, 0)
    crown(cards, rng, centre, (3.0, 2.4, 3.0), 78, 2.3, BROADLEAF)
    for c, s in around(rng, 6):  # lobes, so the outline is not one ball
        crown(cards, rng, (c * 2.0, 5.6 + rng.uniform(-0.4, 0.8), s * 2.0), (1.5, 1.3, 1.5), 10, 1.9, BROADLEAF)
    return wood + limbs, cards, centre


def bush(rng):
    cards = Cards()
    centre = (0, 0.7, 0)
    crown(cards, rng, centre, (1.0, 0.6, 1.0), 22, 1.2, BROADLEAF)
    return [], cards, centre


def pine(rng, bark):
    wood = [A.cylinder("Trunk", (0, 5.0, 0), 0.26, 10.0, bark, verts=8, bevel=0, radius2=0.04)]
    cards = Cards()
    tiers = 9
    for t in range(tiers):
        f = t / (tiers - 1)
        h = 1.6 + f * 8.2
        ln = 2.9 * (1 - f) + 0.6
        for c, s in around(rng, 7 if t < tiers - 2 else 4):
            out = Vector((c, 0, s))
            side = Vector((-s, 0, c)) * ln * 0.35
            cards.card((0, h + 0.15, 0), out * ln * 0.6 + Vector((0, -ln * 0.10, 0)), side, NEEDLES, (0, h, 0),
                       bend=out * ln * 0.45 + Vector((0, -ln * 0.28, 0)))
    # a tuft at the top
    for c, s in around(rng, 3):
        cards.card((0, 9.6, 0), (c * 0.25, 1.1, s * 0.25), (-s * 0.3, 0, c * 0.3), NEEDLES, (0, 9.8, 0))
    return wood, cards, (0, 5.5, 0)


def palm(rng, bark):
    wood = []
    lean = rng.uniform(0.8, 1.4)
    pts = [(lean * (k / 8) ** 2, 8.0 * k / 8, 0) for k in range(9)]
    for (ax, ay, az), (bx, by, bz) in zip(pts, pts[1:]):
        mid = ((ax + bx) / 2, (ay + by) / 2, 0)
        seg = A.cylinder("Seg", mid, 0.22, math.hypot(bx - ax, by - ay) * 1.04, bark, verts=8, bevel=0,
                         radius2=0.19)
        seg.rotation_mode = "QUATERNION"
        seg.rotation_quaternion = A.G(0, 1, 0).rotation_difference(A.G(bx - ax, by - ay, 0).normalized())
        wood.append(seg)
    top = Vector(pts[-1])
    cards = Cards()
    for c, s in around(rng, 11):
        out = Vector((c, 0, s))
        side = Vector((-s, 0, c)) * 0.75
        rise = rng.uniform(0.3, 0.9)
        cards.card(top, out * 2.0 + Vector((0, rise, 0)), side, FROND, tuple(top),
                   bend=out * 1.9 + Vector((0, -1.5 - rise, 0)))
    return wood, cards, tuple(top)


def scrub(rng):
    cards = Cards()
    centre = (0, 0.45, 0)
    for c, s in around(rng, 9):
        a = rng.uniform(0.9, 1.3)
        up = Vector((c * 0.5, a, s * 0.5)).normalized() * rng.uniform(0.8, 1.1)
        cards.card((c * 0.1, 0, s * 0.1), up, Vector((-s, 0, c)) * 0.45, TWIGS, centre)
    return [], cards, centre


def vegetation(args):
    rng = A.reset(args.seed)
    r = random.Random(args.seed)
    bark = A.surface("bark", (0.30, 0.23, 0.16), rough=0.9, pattern="wave", pattern_scale=14.0, scale=4.0, bump=0.6,
                     grime=0.2, pattern_colour=(0.16, 0.12, 0.08))
    palm_bark = A.surface("palm_bark", (0.46, 0.38, 0.27), rough=0.9, pattern="wave", pattern_scale=9.0, scale=5.0,
                          bump=0.7, grime=0.1, pattern_colour=(0.30, 0.24, 0.16))
    leaves = leaf_material(save_leaf_textures(leaf_atlas(r)))
    trees = {"Oak": oak(r, bark), "Bush": bush(r), "Pine": pine(r, bark), "Palm": palm(r, palm_bark),
             "Scrub": scrub(r)}
    woods = {}
    for name, (wood, _, _) in trees.items():
        if wood:
            woods[name] = A.join(wood, name + "_wood")
    # Every tree's wood on one bark atlas (baked apart, so trunks do not shade each other).
    A.bake(list(woods.values()), args.size or 512, "vegetation", ao_samples=8, ao_strength=0.35, apart=True)
    nodes = []
    for name, (_, cards, _) in trees.items():
        foliage = cards.mesh(name + "_leaves", leaves)
        if name in woods:
            o = A.join([woods[name], foliage], name)
        else:
            foliage.name = foliage.data.name = name
            o = foliage
        A.report(o)
        nodes.append(o)
    A.export(os.path.join(args.out, "vegetation.glb"), nodes, image_format="AUTO")


A.run(__doc__.split("\n")[0], {"vegetation": vegetation})
