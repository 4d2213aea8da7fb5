"""Shared pieces of the model scripts: game-frame geometry, procedural materials,
unwrap and bake into one atlas per model, levels of detail and .glb export.

Every model is written in the game's frame (Y up, Z forward, X right; metres)
and converted to Blender's Z-up frame in one place (`G`). The exporter turns
Blender's Z up into glTF's Y up, and the game's loader mirrors glTF's X into its
left-handed frame (glTF's -X is a model's right), so `G` mirrors X: what leaves
here as glTF comes back into the game as the numbers written in these scripts.
Runs inside Blender 3.4 (`blender -b --factory-startup -P tools/art/<model>.py`).
"""

import argparse
import math
import os
import random
import sys
import tempfile

import bpy
import bmesh
import numpy as np
from mathutils import Euler, Matrix, Quaternion, Vector


# ---- run arguments and the scene ------------------------------------------

def arguments(doc=""):
    """Arguments after Blender's own `--`: --out DIR, --seed N, --size N (atlas
    edge, for quick looks), --only NAME (one model of a family)."""
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=doc)
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "content", "models"))
    ap.add_argument("--seed", type=int, default=26)
    ap.add_argument("--size", type=int, default=0, help="atlas edge override (0: each model's own)")
    ap.add_argument("--only", default="")
    a = ap.parse_args(argv)
    a.out = os.path.abspath(a.out)
    os.makedirs(a.out, exist_ok=True)
    return a


def reset(seed):
    """An empty scene set up for baking, and the script's seeded generator."""
    bpy.ops.wm.read_factory_settings(use_empty=True)
    s = bpy.context.scene
    s.render.engine = "CYCLES"
    s.cycles.device = "CPU"
    s.render.threads_mode = "FIXED"
    s.render.threads = 4  # the machine is shared; never more than four
    s.cycles.samples = 1
    s.cycles.use_denoising = False
    s.render.fps = 30
    s.view_settings.view_transform = "Standard"
    random.seed(seed)
    return random.Random(seed)


# ---- the game's frame -----------------------------------------------------

def G(x, y, z):
    """A point or direction in the game's frame, as a Blender vector (a mirror:
    meshes made through it have their faces turned back out by `_new`)."""
    return Vector((-x, -z, y))


def game_quat(ex, ey, ez):
    """The game's Euler angles (degrees, applied about Z, then X, then Y) as a
    quaternion (w, x, y, z) in the game's frame."""
    def axis(a, deg):
        h = math.radians(deg) / 2
        q = [math.cos(h), 0.0, 0.0, 0.0]
        q[1 + a] = math.sin(h)
        return Quaternion(q)
    return axis(1, ey) @ axis(0, ex) @ axis(2, ez)


def blender_quat(q):
    """A game-frame rotation as the Blender object rotation that comes back as it:
    `G` is a mirror, so the axis turns as a pseudo-vector."""
    return Quaternion((q.w, q.x, q.z, -q.y))


def bone_quat(q):
    """A game-frame rotation as an upright bone's pose rotation (a bone's own axes
    export as glTF's, which the loader mirrors in X)."""
    return Quaternion((q.w, q.x, -q.y, -q.z))


def bone_offset(d):
    """A game-frame offset as an upright bone's pose location."""
    return Vector((-d[0], d[1], d[2]))


def game_rot_matrix(ex, ey, ez):
    return blender_quat(game_quat(ex, ey, ez)).to_matrix().to_4x4()


# ---- geometry -------------------------------------------------------------

def _finish(o, mat, bevel, segments, rotation, smooth=True):
    if rotation is not None:
        o.matrix_world = Matrix.Translation(o.location) @ game_rot_matrix(*rotation)
    if bevel > 0:
        m = o.modifiers.new("bevel", "BEVEL")
        m.width = bevel
        m.segments = segments
        m.limit_method = "ANGLE"
        m.angle_limit = math.radians(35)
        m.harden_normals = False
    if mat is not None:
        o.data.materials.append(mat)
    if smooth:
        for p in o.data.polygons:
            p.use_smooth = True
        o.data.use_auto_smooth = True
        o.data.auto_smooth_angle = math.radians(40)
    return o


def _new(name, bm):
    """A mesh object of a closed, consistently wound shape, its faces turned
    outward (the mirror of `G` and the axis swaps of the primitives turn them in)."""
    if bm.calc_volume(signed=True) < 0:
        bmesh.ops.reverse_faces(bm, faces=bm.faces)
    me = bpy.data.meshes.new(name)
    bm.to_mesh(me)
    bm.free()
    o = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(o)
    return o


def box(name, centre, size, mat=None, bevel=0.02, segments=2, rotation=None, taper=None):
    """A bevelled box; `size` along the game's X, Y, Z. `taper` scales the top face."""
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    for v in bm.verts:
        gx, gy, gz = v.co.x, v.co.z, -v.co.y
        if taper is not None and gy > 0:
            gx, gz = gx * taper[0], gz * taper[1]
        v.co = G(gx * size[0], gy * size[1], gz * size[2])
    o = _new(name, bm)
    o.location = G(*centre)
    return _finish(o, mat, min(bevel, min(size) * 0.45), segments, rotation)


def cylinder(name, centre, radius, length, mat=None, axis="y", verts=16, bevel=0.02, segments=2, rotation=None,
             radius2=None):
    """A capped cylinder (or cone frustum with `radius2` at its +axis end) along a game axis."""
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, segments=verts, radius1=radius,
                          radius2=radius if radius2 is None else radius2, depth=length)
    for v in bm.verts:
        x, y, z = v.co  # Blender's cone is along its Z
        g = {"y": (x, z, y), "x": (z, x, y), "z": (x, y, z)}[axis]
        v.co = G(*g)
    o = _new(name, bm)
    o.location = G(*centre)
    return _finish(o, mat, min(bevel, radius * 0.4, length * 0.4), segments, rotation)


def sphere(name, centre, radii, mat=None, segments=16, rings=10, rotation=None):
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=segments, v_segments=rings, radius=0.5)
    for v in bm.verts:
        gx, gy, gz = v.co.x, v.co.z, -v.co.y
        v.co = G(gx * 2 * radii[0], gy * 2 * radii[1], gz * 2 * radii[2])
    o = _new(name, bm)
    o.location = G(*centre)
    return _finish(o, mat, 0, 0, rotation)


def torus(name, centre, major, minor, mat=None, segments=16, ring=6, rotation=None):
    bm = bmesh.new()
    for i in range(segments):
        a = 2 * math.pi * i / segments
        for j in range(ring):
            b = 2 * math.pi * j / ring
            r = major + minor * math.cos(b)
            bm.verts.new(G(r * math.cos(a), minor * math.sin(b), r * math.sin(a)))
    bm.verts.ensure_lookup_table()
    for i in range(segments):
        for j in range(ring):
            a, b = i * ring + j, i * ring + (j + 1) % ring
            c, d = ((i + 1) % segments) * ring + (j + 1) % ring, ((i + 1) % segments) * ring + j
            bm.faces.new([bm.verts[a], bm.verts[b], bm.verts[c], bm.verts[d]])
    o = _new(name, bm)
    o.location = G(*centre)
    return _finish(o, mat, 0, 0, rotation)


def from_profile(name, points, centre, mat=None, verts=16):
    """A lathe: (radius, height) points turned about the game's Y axis."""
    bm = bmesh.new()
    rings = []
    for r, h in points:
        ring = [bm.verts.new(G(r * math.cos(2 * math.pi * i / verts), h, r * math.sin(2 * math.pi * i / verts)))
                for i in range(verts)]
        rings.append(ring)
    for a, b in zip(rings, rings[1:]):
        for i in range(verts):
            j = (i + 1) % verts
            bm.faces.new([a[i], a[j], b[j], b[i]])
    bm.faces.new(list(reversed(rings[0])))
    bm.faces.new(rings[-1])
    o = _new(name, bm)
    o.location = G(*centre)
    return _finish(o, mat, 0, 0, None)


def apply_all(objs):
    """Applies every object's modifiers and transform, so joined meshes keep their shapes."""
    for o in objs:
        bpy.context.view_layer.objects.active = o
        for m in list(o.modifiers):
            if m.type == "ARMATURE":
                continue
            bpy.ops.object.select_all(action="DESELECT")
            o.select_set(True)
            bpy.ops.object.modifier_apply(modifier=m.name)
    bpy.ops.object.select_all(action="DESELECT")
    for o in objs:
        o.select_set(True)
    bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)


def join(objs, name):
    """One mesh of the given parts (modifiers and transforms applied)."""
    apply_all(objs)
    bpy.ops.object.select_all(action="DESELECT")
    for o in objs:
        o.select_set(True)
    bpy.context.view_layer.objects.active = objs[0]
    bpy.ops.object.join()
    o = bpy.context.view_layer.objects.active
    o.name = name
    o.data.name = name
    return o


def weight_to(o, group):
    """Binds every vertex of a part to one bone (rigid skinning)."""
    vg = o.vertex_groups.new(name=group)
    vg.add(list(range(len(o.data.vertices))), 1.0, "REPLACE")
    return o


def triangles(o):
    return sum(len(p.vertices) - 2 for p in o.data.polygons)


# ---- procedural materials -------------------------------------------------

class Nodes:
    """A small wrapper to wire node trees in a line or two."""

    def __init__(self, mat):
        self.t = mat.node_tree
        self.n, self.l = self.t.nodes, self.t.links

    def add(self, kind, **props):
        node = self.n.new(kind)
        for k, v in props.items():
            if k.startswith("in_"):
                node.inputs[int(k[3:]) if k[3:].isdigit() else k[3:].replace("_", " ")].default_value = v
            else:
                setattr(node, k, v)
        return node

    def link(self, a, b):
        self.l.new(a, b)


def _principled(name):
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    nt = Nodes(mat)
    bsdf = nt.n["Principled BSDF"]
    coord = nt.add("ShaderNodeTexCoord")
    return mat, nt, bsdf, coord


def _rgb(c):
    return (c[0], c[1], c[2], 1.0)


def surface(name, base, rough=0.7, metal=0.0, noise=0.08, scale=6.0, bump=0.15, grime=0.25, camo=None,
            pattern=None, pattern_scale=4.0, pattern_colour=None, seed=0.0):
    """The one procedural material of the pipeline, tuned by its arguments:
    a base colour with low-frequency mottling, optional camouflage blotches
    (list of colours), an optional brick or wave pattern (walls, roof tiles,
    corrugated sheet, planks), grime toward the bottom and into noise, and a
    bump from the same noise. Object coordinates keep it continuous across parts."""
    mat, nt, bsdf, coord = _principled(name)
    mapping = nt.add("ShaderNodeMapping")
    mapping.inputs["Location"].default_value = (seed * 7.1, seed * 3.3, seed * 1.7)
    nt.link(coord.outputs["Object"], mapping.inputs["Vector"])
    vec = mapping.outputs["Vector"]
    n1 = nt.add("ShaderNodeTexNoise", in_Scale=scale, in_Detail=6.0, in_Roughness=0.55)
    nt.link(vec, n1.inputs["Vector"])
    col = nt.add("ShaderNodeMixRGB", blend_type="MULTIPLY")
    col.inputs["Color1"].default_value = _rgb(base)
    mottle = nt.add("ShaderNodeMapRange", in_1=0.3, in_2=0.7, in_3=1.0 - noise * 2, in_4=1.0 + noise)
    nt.link(n1.outputs["Fac"], mottle.inputs[0])
    mott_rgb = nt.add("ShaderNodeCombineRGB")
    for i in range(3):
        nt.link(mottle.outputs[0], mott_rgb.inputs[i])
    nt.link(mott_rgb.outputs[0], col.inputs["Color2"])
    col.inputs["Fac"].default_value = 1.0
    out = col.outputs[0]
    if camo:
        n2 = nt.add("ShaderNodeTexNoise", in_Scale=pattern_scale, in_Detail=2.0, in_Roughness=0.4)
        nt.link(vec, n2.inputs["Vector"])
        ramp = nt.add("ShaderNodeValToRGB")
        els = ramp.color_ramp.elements
        ramp.color_ramp.interpolation = "CONSTANT"
        els[0].color = _rgb(base)
        els[1].position = 0.999
        els[1].color = _rgb(base)
        for i, c in enumerate(camo):
            e = els.new(0.45 + 0.08 * i)
            e.color = _rgb(c)
        nt.link(n2.outputs["Fac"], ramp.inputs[0])
        mixc = nt.add("ShaderNodeMixRGB", blend_type="MULTIPLY", in_Fac=1.0)
        nt.link(ramp.outputs[0], mixc.inputs["Color1"])
        nt.link(mott_rgb.outputs[0], mixc.inputs["Color2"])
        out = mixc.outputs[0]
    height = n1.outputs["Fac"]
    if pattern:
        if pattern == "brick":
            p = nt.add("ShaderNodeTexBrick", in_Scale=pattern_scale, in_Mortar_Size=0.02)
            p.inputs["Color1"].default_value = _rgb(base)
            p.inputs["Color2"].default_value = _rgb([c * 0.85 for c in base])
            p.inputs["Mortar"].default_value = _rgb(pattern_colour or [c * 0.6 for c in base])
            nt.link(vec, p.inputs["Vector"])
            pc, ph = p.outputs["Color"], p.outputs["Fac"]
        else:  # "wave": planks, corrugated sheet, roof courses
            p = nt.add("ShaderNodeTexWave", in_Scale=pattern_scale, in_Distortion=0.0, in_Detail=0.0)
            p.wave_profile = "SIN"
            nt.link(vec, p.inputs["Vector"])
            ramp = nt.add("ShaderNodeValToRGB")
            ramp.color_ramp.elements[0].color = _rgb(pattern_colour or [c * 0.7 for c in base])
            ramp.color_ramp.elements[1].color = _rgb(base)
            nt.link(p.outputs["Fac"], ramp.inputs[0])
            pc, ph = ramp.outputs[0], p.outputs["Fac"]
        mixp = nt.add("ShaderNodeMixRGB", blend_type="MULTIPLY", in_Fac=1.0)
        nt.link(pc, mixp.inputs["Color1"])
        nt.link(out, mixp.inputs["Color2"])
        # the pattern carries the base colour itself, so the mottle multiplies white
        out = mixp.outputs[0]
        col.inputs["Color1"].default_value = (1, 1, 1, 1)
        h2 = nt.add("ShaderNodeMath", operation="ADD")
        nt.link(ph, h2.inputs[0])
        m2 = nt.add("ShaderNodeMath", operation="MULTIPLY", in_1=0.3)
        nt.link(n1.outputs["Fac"], m2.inputs[0])
        nt.link(m2.outputs[0], h2.inputs[1])
        height = h2.outputs[0]
    if grime > 0:
        sep = nt.add("ShaderNodeSeparateXYZ")
        nt.link(coord.outputs["Object"], sep.inputs[0])
        # Blender's Z is the game's up: grime gathers low on the model
        low = nt.add("ShaderNodeMapRange", in_1=-0.2, in_2=1.2, in_3=1.0 - grime, in_4=1.0)
        nt.link(sep.outputs["Z"], low.inputs[0])
        g = nt.add("ShaderNodeMixRGB", blend_type="MULTIPLY", in_Fac=1.0)
        grey = nt.add("ShaderNodeCombineRGB")
        for i in range(3):
            nt.link(low.outputs[0], grey.inputs[i])
        nt.link(out, g.inputs["Color1"])
        nt.link(grey.outputs[0], g.inputs["Color2"])
        out = g.outputs[0]
    nt.link(out, bsdf.inputs["Base Color"])
    r = nt.add("ShaderNodeMapRange", in_3=max(0.0, rough - 0.1), in_4=min(1.0, rough + 0.1))
    nt.link(n1.outputs["Fac"], r.inputs[0])
    nt.link(r.outputs[0], bsdf.inputs["Roughness"])
    bsdf.inputs["Metallic"].default_value = metal
    if bump > 0:
        b = nt.add("ShaderNodeBump", in_Strength=bump, in_Distance=0.02)
        nt.link(height, b.inputs["Height"])
        nt.link(b.outputs["Normal"], bsdf.inputs["Normal"])
    mat["pipeline_metal"] = metal
    return mat


# ---- unwrap, bake, final material -----------------------------------------

def _objects(o):
    return list(o) if isinstance(o, (list, tuple)) else [o]


def _select(objs):
    bpy.ops.object.select_all(action="DESELECT")
    for x in objs:
        x.select_set(True)
    bpy.context.view_layer.objects.active = objs[0]


def unwrap(o, margin=0.004):
    """One UV layout over every given object, so they share one atlas."""
    _select(_objects(o))
    bpy.ops.object.mode_set(mode="EDIT")
    bpy.ops.mesh.select_all(action="SELECT")
    bpy.ops.uv.smart_project(angle_limit=math.radians(60), island_margin=margin, area_weight=1.0,
                             correct_aspect=True, scale_to_bounds=True)
    bpy.ops.object.mode_set(mode="OBJECT")


def _slots(o):
    return [s for x in _objects(o) for s in x.material_slots]


def _bake_target(o, img):
    for slot in _slots(o):
        nt = slot.material.node_tree
        node = nt.nodes.get("pipeline_target") or nt.nodes.new("ShaderNodeTexImage")
        node.name = "pipeline_target"
        node.image = img
        nt.nodes.active = node


def _with_emission_from(o, socket_name):
    """Rewires each material to emit what feeds one Principled input; returns an undo list."""
    undo = []
    done = set()
    for slot in _slots(o):
        if slot.material.name in done:
            continue
        done.add(slot.material.name)
        nt = slot.material.node_tree
        bsdf = nt.nodes["Principled BSDF"]
        out = nt.nodes["Material Output"]
        em = nt.nodes.new("ShaderNodeEmission")
        src = bsdf.inputs[socket_name]
        if src.is_linked:
            nt.links.new(src.links[0].from_socket, em.inputs["Color"])
        else:
            v = src.default_value
            em.inputs["Color"].default_value = (v[0], v[1], v[2], 1) if hasattr(v, "__len__") else (v, v, v, 1)
        old = out.inputs["Surface"].links[0].from_socket
        nt.links.new(em.outputs[0], out.inputs["Surface"])
        undo.append((nt, em, old, out))
    return undo


def _restore(undo):
    for nt, em, old, out in undo:
        nt.links.new(old, out.inputs["Surface"])
        nt.nodes.remove(em)


def _bake(o, kind, img, samples=1):
    s = bpy.context.scene
    s.cycles.samples = samples
    _bake_target(o, img)
    _select(_objects(o))
    b = s.render.bake
    b.margin = 6
    b.use_clear = True
    if kind == "NORMAL":
        b.normal_space = "TANGENT"
    bpy.ops.object.bake(type=kind, margin=6, use_clear=True)
    a = np.array(img.pixels[:], dtype=np.float32).reshape(img.size[1], img.size[0], 4)
    return a


def _image(name, size, non_colour):
    img = bpy.data.images.new(name, size, size, alpha=False, float_buffer=True)
    img.colorspace_settings.name = "Non-Color" if non_colour else "Linear"
    return img


def _srgb(linear):
    a = np.clip(linear, 0, 1)
    return np.where(a <= 0.0031308, a * 12.92, 1.055 * np.power(a, 1 / 2.4) - 0.055)


def _half(a):
    """A picture at half its edge (2 x 2 averages): the normal and packed maps are
    stored at half the colour's size, which keeps a level's textures in budget."""
    h, w = a.shape[0] // 2, a.shape[1] // 2
    return a[:h * 2, :w * 2].reshape(h, 2, w, 2, -1).mean(axis=(1, 3))


def _save_jpeg(array, path, quality=88):
    from PIL import Image
    rgb = (np.clip(array[::-1, :, :3], 0, 1) * 255 + 0.5).astype(np.uint8)  # Blender's rows run bottom-up
    Image.fromarray(rgb, "RGB").save(path, "JPEG", quality=quality, optimize=True)


def bake(o, size, name, ao_samples=16, ao_strength=0.3, apart=False, variants=None):
    """Bakes the materials of an object, or of a list sharing one atlas, into one
    atlas (a tangent normal map; occlusion/roughness/metal packed as R/G/B; the
    colour with a little of the occlusion, `ao_strength`, since the renderer
    shades by the packed occlusion as well) and gives it one material using them. Returns the texture files written (kept in a temp dir
    until export packs them into the .glb). With `apart`, the objects stand
    side by side while baking, so modules modelled in one place do not shade
    each other. `variants` maps a JPEG path to a function that recolours the
    materials and returns one that puts them back: each is baked into a colour
    atlas of its own on the same layout (another livery of the same model)."""
    if apart:
        for i, x in enumerate(_objects(o)):
            x.location = (i * 40.0, 0, 0)
    unwrap(o)
    tmp = tempfile.mkdtemp(prefix="varnok_art_")
    lin = _image(name + "_lin", size, True)
    colour = _with_emission_from(o, "Base Color")
    base = _bake(o, "EMIT", lin)
    _restore(colour)
    rough_u = _with_emission_from(o, "Roughness")
    rough = _bake(o, "EMIT", lin)[:, :, 0]
    _restore(rough_u)
    metal_u = _with_emission_from(o, "Metallic")
    metal = _bake(o, "EMIT", lin)[:, :, 0]
    _restore(metal_u)
    ao = _bake(o, "AO", lin, samples=ao_samples)[:, :, 0]
    normal = _bake(o, "NORMAL", lin)
    ao_mix = 1.0 - ao_strength * (1.0 - ao)
    base_ao = base[:, :, :3] * ao_mix[:, :, None]
    for path, recolour in (variants or {}).items():
        put_back = recolour()
        undo = _with_emission_from(o, "Base Color")
        other = _bake(o, "EMIT", lin)
        _restore(undo)
        put_back()
        _save_jpeg(_srgb(other[:, :, :3] * ao_mix[:, :, None]), path)
        print("wrote %s (%d KB)" % (path, os.path.getsize(path) // 1024))
    files = {}
    files["colour"] = os.path.join(tmp, name + "_colour.jpg")
    _save_jpeg(_srgb(base_ao), files["colour"])
    files["normal"] = os.path.join(tmp, name + "_normal.jpg")
    _save_jpeg(_half(normal[:, :, :3]), files["normal"], quality=92)
    files["orm"] = os.path.join(tmp, name + "_orm.jpg")
    _save_jpeg(_half(np.dstack([ao, rough, metal])), files["orm"])
    bpy.data.images.remove(lin)
    if apart:
        for x in _objects(o):
            x.location = (0, 0, 0)
    final_material(o, name, files)
    return files


def textured_material(name, files):
    """A material of baked pictures: base colour, normal map and the packed
    occlusion/roughness/metal texture, wired the way the glTF exporter reads them.
    Returns the material and the base colour's image node (its Alpha for cut-outs)."""
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    mat.use_backface_culling = True
    nt = Nodes(mat)
    bsdf = nt.n["Principled BSDF"]

    def tex(path, non_colour):
        img = bpy.data.images.load(path)
        img.colorspace_settings.name = "Non-Color" if non_colour else "sRGB"
        node = nt.add("ShaderNodeTexImage")
        node.image = img
        return node
    c = tex(files["colour"], False)
    nt.link(c.outputs["Color"], bsdf.inputs["Base Color"])
    n = tex(files["normal"], True)
    nm = nt.add("ShaderNodeNormalMap")
    nt.link(n.outputs["Color"], nm.inputs["Color"])
    nt.link(nm.outputs["Normal"], bsdf.inputs["Normal"])
    # Separate Color, not Separate RGB: Blender 3.4's exporter follows only the
    # former to a channel, and through the latter writes every channel from R
    # (the occlusion), which made every surface as metallic as it was unoccluded.
    orm = tex(files["orm"], True)
    sep = nt.add("ShaderNodeSeparateColor")
    nt.link(orm.outputs["Color"], sep.inputs[0])
    nt.link(sep.outputs["Green"], bsdf.inputs["Roughness"])
    nt.link(sep.outputs["Blue"], bsdf.inputs["Metallic"])
    group = bpy.data.node_groups.get("glTF Material Output")
    if group is None:
        group = bpy.data.node_groups.new("glTF Material Output", "ShaderNodeTree")
        group.inputs.new("NodeSocketFloat", "Occlusion")
        group.nodes.new("NodeGroupInput")
    g = nt.add("ShaderNodeGroup")
    g.node_tree = group
    nt.link(sep.outputs["Red"], g.inputs["Occlusion"])
    return mat, c


def final_material(o, name, files):
    """The exported material of a baked model (see textured_material), on every object given."""
    mat, _ = textured_material(name, files)
    for x in _objects(o):
        x.data.materials.clear()
        x.data.materials.append(mat)
    return mat


def export(path, objects, animations=False, image_format="JPEG"):
    """Writes the given objects (with their children) as one .glb; "AUTO" keeps
    PNG pictures PNG (their alpha, for cut-out foliage)."""
    bpy.ops.object.select_all(action="DESELECT")
    for o in objects:
        o.select_set(True)
        for ch in o.children_recursive:
            ch.select_set(True)
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", use_selection=True, export_yup=True, export_apply=False,
        export_texcoords=True, export_normals=True, export_tangents=False, export_materials="EXPORT",
        export_colors=False, export_cameras=False, export_lights=False, export_extras=False,
        export_image_format=image_format, export_skins=True, export_all_influences=False,
        export_animations=animations, export_nla_strips=animations, export_force_sampling=False,
        export_def_bones=False, export_current_frame=False, export_frame_range=False)
    print("wrote %s (%d KB)" % (path, os.path.getsize(path) // 1024))


def report(o):
    if o.type != "MESH":
        return
    print("%s: %d triangles" % (o.name, triangles(o)))


def node(name, parts, parent=None, position=(0, 0, 0), rotation=None):
    """A node of a model's tree: its parts (modelled about the node's own origin,
    in the game's frame) joined into one mesh, placed under `parent` at the
    game-frame local `position` and `rotation` (Euler degrees)."""
    o = join(parts, name)
    o.parent = parent
    o.matrix_parent_inverse.identity()
    o.location = G(*position)
    if rotation is not None:
        o.rotation_mode = "QUATERNION"
        o.rotation_quaternion = blender_quat(game_quat(*rotation))
    return o


def finish(args, name, objs, size, extra=None, apart=False, animations=False, variants=None):
    """Bakes a model's nodes into one atlas and writes them as <out>/<name>.glb,
    with what `extra()` makes once they are baked (lighter levels, a skeleton)."""
    bake(objs, args.size or size, name, apart=apart, variants=variants)
    every = list(objs) + (extra() if extra else [])
    for o in every:
        report(o)
    export(os.path.join(args.out, name + ".glb"), every, animations)


def run(doc, makers):
    """A family script's entry: each model by name, or only the one asked for."""
    args = arguments(doc)
    for name, make in makers.items():
        if not args.only or args.only == name:
            make(args)
