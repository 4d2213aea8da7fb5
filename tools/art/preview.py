"""Renders committed models for a look (not part of the content):

    blender -b --factory-startup -P tools/art/preview.py -- OUT.png MODEL.glb[:clip[@seconds]] ...

Each model is lit by a warm sun and a sky fill and drawn in a row, the camera
in front of them (the game's +Z, the way a soldier faces), at 1/5 of a clip's
length unless a time is given.
"""

import math
import sys

import bpy
import numpy
from mathutils import Vector

# Blender 3.4's glTF importer still names numpy's removed alias.
if not hasattr(numpy, "bool"):
    numpy.bool = bool


def main():
    argv = sys.argv[sys.argv.index("--") + 1:]
    out, models = argv[0], argv[1:]
    bpy.ops.wm.read_factory_settings(use_empty=True)
    s = bpy.context.scene
    s.render.engine = "CYCLES"
    s.cycles.samples = 24
    s.cycles.use_denoising = False
    s.render.threads_mode = "FIXED"
    s.render.threads = 4
    s.render.resolution_x, s.render.resolution_y = 1600, 480
    s.view_settings.view_transform = "Filmic"
    world = bpy.data.worlds.new("w")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.45, 0.55, 0.7, 1)
    world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.6
    s.world = world
    items = []  # every root object of every file, drawn side by side
    for spec in models:
        path, clip, at = spec, None, None
        if ":" in spec:
            path, clip = spec.split(":", 1)
            if "@" in clip:
                clip, at = clip.split("@")
        before = set(bpy.data.objects)
        bpy.ops.import_scene.gltf(filepath=path)
        new = [o for o in bpy.data.objects if o not in before]
        for o in new:
            if o.name.endswith("_lod1"):
                o.hide_render = True
            if clip and o.type == "ARMATURE":
                act = bpy.data.actions.get(clip) or next(a for a in bpy.data.actions if a.name.startswith(clip))
                o.animation_data.action = act
                lo_f, hi_f = act.frame_range
                s.frame_set(int(float(at) * s.render.fps if at else lo_f + (hi_f - lo_f) * 0.2))
        items.append([o for o in new if o.parent is None])
    bounds = []
    for group in items:
        lo, hi = Vector((1e9,) * 3), Vector((-1e9,) * 3)
        for o in [x for r in group for x in [r] + list(r.children_recursive)]:
            if o.type == "MESH" and not o.hide_render:
                for c in o.bound_box:
                    w = o.matrix_world @ Vector(c)
                    lo, hi = Vector(map(min, lo, w)), Vector(map(max, hi, w))
        bounds.append((lo, hi))
    span = max(max(hi - lo) for lo, hi in bounds)
    x = 0.0
    for group, (lo, hi) in zip(items, bounds):
        for r in group:
            r.location.x += x - lo.x
            r.location.z -= lo.z
        x += (hi.x - lo.x) + span * 0.25
    width = x - span * 0.25
    for r in [r for group in items for r in group]:
        r.location.x -= width / 2
    centre_z = max(hi.z - lo.z for lo, hi in bounds) / 2
    models = items
    ground = bpy.data.meshes.new("g")
    ground.from_pydata([(-50, -50, 0), (50, -50, 0), (50, 50, 0), (-50, 50, 0)], [], [(0, 1, 2, 3)])
    g = bpy.data.objects.new("g", ground)
    s.collection.objects.link(g)
    gm = bpy.data.materials.new("gm")
    gm.diffuse_color = (0.3, 0.28, 0.24, 1)
    gm.use_nodes = True
    gm.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = (0.3, 0.28, 0.24, 1)
    ground.materials.append(gm)
    sun = bpy.data.objects.new("sun", bpy.data.lights.new("sun", "SUN"))
    sun.data.energy = 4.0
    sun.data.color = (1.0, 0.93, 0.82)
    sun.rotation_euler = (math.radians(50), 0, math.radians(-35))
    s.collection.objects.link(sun)
    cam = bpy.data.objects.new("cam", bpy.data.cameras.new("cam"))
    cam.data.type = "ORTHO"
    cam.data.ortho_scale = max(width, span) * 1.15
    # the game's +Z is Blender's -Y: look at the models' fronts, a little from the side and above
    reach = max(width, span)
    cam.location = (0, -reach * 3.0, centre_z + reach * 3.0 * math.tan(math.radians(12)))
    cam.rotation_euler = (math.radians(78), 0, 0)
    s.collection.objects.link(cam)
    s.camera = cam
    s.render.filepath = out
    bpy.ops.render.render(write_still=True)


main()
