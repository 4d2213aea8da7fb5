#!/usr/bin/env python3
"""Writes the renderer's test figure: a small skinned model with a looping clip.

    tools/gen_test_figure.py [--content DIR]

Outputs (committed; run again after editing this file):
  content/models/test/figure.glb   a figure of boxes on seven bones (Hips > Spine >
                                   Head, ArmL, ArmR; Hips > LegL, LegR), two materials
                                   (checkered cloth with a packed occlusion/roughness/
                                   metal map, glowing visor), clip "wave"
  content/scenes/model_test.json   the figure on a ground plane under a sun, beside a
                                   particle burst (added sparks, blended smoke)
  content/models/test/bump.glb     a flat square whose normal map, baked by hand here in
                                   glTF's convention (red along +u, green up the
                                   picture), shows a round dome
  content/scenes/normal_test.json  that square facing the camera, lit from the upper right
  content/scenes/post_test.json    the figure seen through a lens (a 600-pixel circle in the
                                   middle) with the screen's edges tinted red: the
                                   renderer's last pass

It writes glTF 2.0 binary by hand (no art tools needed), in glTF's own frame:
+Y up, +Z the figure's front, -X its right.
"""

import argparse
import json
import math
import os
import struct
import zlib


def png(width, height, pixel):
    """RGBA PNG bytes; pixel(x, y) -> (r, g, b, a), y from the top."""
    rows = b""
    for y in range(height):
        rows += b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


# Bones: name, parent, bind position in the model (glTF frame).
BONES = [
    ("Hips", None, (0.0, 1.0, 0.0)),
    ("Spine", "Hips", (0.0, 1.15, 0.0)),
    ("Head", "Spine", (0.0, 1.6, 0.0)),
    ("ArmL", "Spine", (0.28, 1.5, 0.0)),
    ("ArmR", "Spine", (-0.28, 1.5, 0.0)),
    ("LegL", "Hips", (0.12, 0.95, 0.0)),
    ("LegR", "Hips", (-0.12, 0.95, 0.0)),
]
INDEX = {b[0]: i for i, b in enumerate(BONES)}

# Boxes: bone, centre, size, material (0 cloth, 1 visor).
BOXES = [
    ("Hips", (0.0, 1.0, 0.0), (0.34, 0.16, 0.2), 0),
    ("Spine", (0.0, 1.35, 0.0), (0.4, 0.42, 0.22), 0),
    ("Head", (0.0, 1.72, 0.0), (0.22, 0.24, 0.22), 0),
    ("Head", (0.0, 1.74, 0.115), (0.16, 0.06, 0.02), 1),
    ("ArmL", (0.34, 1.25, 0.0), (0.1, 0.5, 0.1), 0),
    ("ArmR", (-0.34, 1.25, 0.0), (0.1, 0.5, 0.1), 0),
    ("LegL", (0.1, 0.5, 0.0), (0.13, 0.9, 0.14), 0),
    ("LegR", (-0.1, 0.5, 0.0), (0.13, 0.9, 0.14), 0),
]

# Face normal, then u and v with cross(u, v) = normal: corners counter-clockwise seen from outside.
FACES = [
    ((1, 0, 0), (0, 1, 0), (0, 0, 1)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
    ((0, 1, 0), (0, 0, 1), (1, 0, 0)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
    ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (0, 1, 0), (1, 0, 0)),
]


def box_geometry():
    prims = {0: {"pos": [], "nrm": [], "uv": [], "joints": [], "weights": [], "idx": []},
             1: {"pos": [], "nrm": [], "uv": [], "joints": [], "weights": [], "idx": []}}
    for bone, centre, size, mat in BOXES:
        p = prims[mat]
        for n, u, v in FACES:
            base = len(p["pos"])
            for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                pos = tuple(centre[k] + 0.5 * size[k] * (n[k] + su * u[k] + sv * v[k]) for k in range(3))
                p["pos"].append(pos)
                p["nrm"].append(n)
                p["uv"].append(((su + 1) * 0.5, (1 - sv) * 0.5))
                # The chest's lower edge bends with the hips: a shared, weighted seam.
                if bone == "Spine" and pos[1] < 1.2:
                    p["joints"].append((INDEX["Spine"], INDEX["Hips"], 0, 0))
                    p["weights"].append((0.5, 0.5, 0.0, 0.0))
                else:
                    p["joints"].append((INDEX[bone], 0, 0, 0))
                    p["weights"].append((1.0, 0.0, 0.0, 0.0))
            p["idx"] += [base, base + 1, base + 2, base, base + 2, base + 3]
    return prims


def quat_about(axis, degrees):
    h = math.radians(degrees) * 0.5
    s = math.sin(h)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h))


class Glb:
    def __init__(self):
        self.bin = bytearray()
        self.gltf = {"asset": {"version": "2.0", "generator": "tools/gen_test_figure.py"},
                     "bufferViews": [], "accessors": []}

    def view(self, data):
        while len(self.bin) % 4:
            self.bin.append(0)
        self.gltf["bufferViews"].append({"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)})
        self.bin += data
        return len(self.gltf["bufferViews"]) - 1

    def accessor(self, values, kind, comps, fmt, ctype, minmax=False):
        flat = [c for v in values for c in (v if isinstance(v, tuple) else (v,))]
        a = {"bufferView": self.view(struct.pack("<%d%s" % (len(flat), fmt), *flat)),
             "componentType": ctype, "count": len(values), "type": kind}
        if minmax:
            a["min"] = [min(v[k] for v in values) for k in range(comps)]
            a["max"] = [max(v[k] for v in values) for k in range(comps)]
        self.gltf["accessors"].append(a)
        return len(self.gltf["accessors"]) - 1

    def floats(self, values, kind, comps, minmax=False):
        return self.accessor(values, kind, comps, "f", 5126, minmax)

    def bytes(self):
        while len(self.bin) % 4:
            self.bin.append(0)
        self.gltf["buffers"] = [{"byteLength": len(self.bin)}]
        text = json.dumps(self.gltf, separators=(",", ":")).encode()
        while len(text) % 4:
            text += b" "
        total = 12 + 8 + len(text) + 8 + len(self.bin)
        return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<II", len(text), 0x4E4F534A) + text
                + struct.pack("<II", len(self.bin), 0x004E4942) + bytes(self.bin))


def figure():
    g = Glb()
    prims = []
    for mat, p in box_geometry().items():
        prims.append({"attributes": {"POSITION": g.floats(p["pos"], "VEC3", 3, True),
                                     "NORMAL": g.floats(p["nrm"], "VEC3", 3),
                                     "TEXCOORD_0": g.floats(p["uv"], "VEC2", 2),
                                     "JOINTS_0": g.accessor(p["joints"], "VEC4", 4, "B", 5121),
                                     "WEIGHTS_0": g.floats(p["weights"], "VEC4", 4)},
                      "indices": g.accessor(p["idx"], "SCALAR", 1, "H", 5123), "material": mat})
    checker = png(32, 32, lambda x, y: (200, 200, 190, 255) if (x // 8 + y // 8) % 2 else (120, 130, 100, 255))
    # Packed map: occlusion darker in the seams, rough cloth, no metal.
    orm = png(32, 32, lambda x, y: (150 if x % 8 == 0 or y % 8 == 0 else 255, 220, 0, 255))
    g.gltf["images"] = [{"bufferView": g.view(checker), "mimeType": "image/png"},
                        {"bufferView": g.view(orm), "mimeType": "image/png"}]
    g.gltf["samplers"] = [{"magFilter": 9729, "minFilter": 9987}]
    g.gltf["textures"] = [{"source": 0, "sampler": 0}, {"source": 1, "sampler": 0}]
    g.gltf["materials"] = [
        {"name": "cloth", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0},
                                                   "metallicRoughnessTexture": {"index": 1},
                                                   "baseColorFactor": [0.6, 0.7, 0.5, 1.0]},
         "occlusionTexture": {"index": 1}},
        {"name": "visor", "pbrMetallicRoughness": {"baseColorFactor": [0.05, 0.05, 0.05, 1.0],
                                                   "metallicFactor": 0.0, "roughnessFactor": 0.3},
         "emissiveFactor": [1.0, 0.4, 0.05]},
    ]
    g.gltf["meshes"] = [{"name": "Body", "primitives": prims}]
    nodes = []
    for name, parent, pos in BONES:
        local = pos if parent is None else tuple(pos[k] - BONES[INDEX[parent]][2][k] for k in range(3))
        nodes.append({"name": name, "translation": list(local)})
    for i, (name, parent, _) in enumerate(BONES):
        if parent is not None:
            nodes[INDEX[parent]].setdefault("children", []).append(i)
    nodes.append({"name": "Body", "mesh": 0, "skin": 0})
    ibm = []
    for _, _, pos in BONES:
        ibm.append((1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -pos[0], -pos[1], -pos[2], 1))
    g.gltf["skins"] = [{"joints": list(range(len(BONES))), "skeleton": 0,
                        "inverseBindMatrices": g.floats(ibm, "MAT4", 16)}]
    g.gltf["nodes"] = nodes
    g.gltf["scenes"] = [{"nodes": [0, len(nodes) - 1]}]
    g.gltf["scene"] = 0
    # "wave": the right arm raised and waving, the legs swinging, the spine leaning.
    times = [0.0, 0.25, 0.5, 0.75, 1.0]
    t = g.floats(times, "SCALAR", 1)
    x, z = (1, 0, 0), (0, 0, 1)
    tracks = [
        ("ArmR", [quat_about(z, a) for a in (-150, -120, -150, -120, -150)]),
        ("ArmL", [quat_about(x, a) for a in (20, 0, -20, 0, 20)]),
        ("LegL", [quat_about(x, a) for a in (-25, 0, 25, 0, -25)]),
        ("LegR", [quat_about(x, a) for a in (25, 0, -25, 0, 25)]),
        ("Spine", [quat_about(z, a) for a in (0, 8, 0, -8, 0)]),
    ]
    samplers, channels = [], []
    for bone, quats in tracks:
        samplers.append({"input": t, "output": g.floats(quats, "VEC4", 4), "interpolation": "LINEAR"})
        channels.append({"sampler": len(samplers) - 1, "target": {"node": INDEX[bone], "path": "rotation"}})
    g.gltf["animations"] = [{"name": "wave", "samplers": samplers, "channels": channels}]
    return g.bytes()


def bump():
    """A 1 m square facing glTF's +Z with a dome in its normal map (radius 0.35 of
    the square), as a baker writes it: tangent x along +u, y up the picture (against
    glTF's v, which runs down it), z out of the surface."""
    g = Glb()
    pos = [(-0.5, -0.5, 0.0), (0.5, -0.5, 0.0), (0.5, 0.5, 0.0), (-0.5, 0.5, 0.0)]
    uv = [(p[0] + 0.5, 0.5 - p[1]) for p in pos]
    size, radius = 64, 0.35

    def texel(x, y):
        du, dv = (x + 0.5) / size - 0.5, (y + 0.5) / size - 0.5
        d2 = du * du + dv * dv
        if d2 >= radius * radius:
            n = (0.0, 0.0, 1.0)
        else:
            n = (du / radius, -dv / radius, math.sqrt(radius * radius - d2) / radius)
        return tuple(int(round((c * 0.5 + 0.5) * 255)) for c in n) + (255,)
    g.gltf["images"] = [{"bufferView": g.view(png(size, size, texel)), "mimeType": "image/png"}]
    g.gltf["samplers"] = [{"magFilter": 9729, "minFilter": 9729}]
    g.gltf["textures"] = [{"source": 0, "sampler": 0}]
    g.gltf["materials"] = [{"name": "plaster", "normalTexture": {"index": 0},
                            "pbrMetallicRoughness": {"baseColorFactor": [0.7, 0.7, 0.7, 1.0],
                                                     "metallicFactor": 0.0, "roughnessFactor": 1.0}}]
    g.gltf["meshes"] = [{"name": "Square", "primitives": [{
        "attributes": {"POSITION": g.floats(pos, "VEC3", 3, True), "NORMAL": g.floats([(0.0, 0.0, 1.0)] * 4, "VEC3", 3),
                       "TEXCOORD_0": g.floats(uv, "VEC2", 2)},
        "indices": g.accessor([0, 1, 2, 0, 2, 3], "SCALAR", 1, "H", 5123), "material": 0}]}]
    g.gltf["nodes"] = [{"name": "Square", "mesh": 0}]
    g.gltf["scenes"] = [{"nodes": [0]}]
    g.gltf["scene"] = 0
    return g.bytes()


def normal_scene():
    # The sun travels left, down and away from the camera: it comes from the upper right.
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -1.6],
         "components": [{"type": "Camera", "field_of_view": 50, "clear": "color", "background": [0.2, 0.2, 0.25, 1]}]},
        {"name": "Sun", "rotation": [35, -45, 0], "components": [{"type": "Light", "intensity": 1.0}]},
        {"name": "Lighting", "components": [{"type": "RenderSettings", "ambient_color": [0.1, 0.1, 0.1, 1]}]},
        {"name": "Bump", "rotation": [0, 180, 0], "components": [{"type": "Model", "model": "test/bump.glb"}]},
    ]}


def scene():
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [1.2, 1.5, 3.2], "rotation": [8, 200, 0],
         "components": [{"type": "Camera", "field_of_view": 50, "clear": "color", "background": [0.45, 0.6, 0.8, 1]}]},
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.1}]},
        {"name": "Lighting", "components": [{"type": "RenderSettings", "ambient_color": [0.35, 0.38, 0.45, 1]}]},
        {"name": "Ground", "scale": [0.4, 1, 0.4],
         "components": [{"type": "MeshRenderer", "mesh": "plane", "color": [0.45, 0.42, 0.35, 1]}]},
        {"name": "Figure", "rotation": [0, 0, 0],
         "components": [{"type": "Model", "model": "test/figure.glb"},
                        {"type": "Animation", "default_clip": "wave"}]},
        {"name": "Sparks", "position": [-1.2, 0.3, 0.5], "rotation": [-90, 0, 0],
         "components": [{"type": "ParticleEmitter", "seed": 11, "burst": 60, "rate": 40, "lifetime": [0.4, 1.0],
                         "speed": [2, 5], "cone": 35, "gravity": 0.8, "start_size": 0.08, "end_size": 0.02,
                         "start_color": [1, 0.85, 0.4, 1], "end_color": [1, 0.3, 0.05, 0], "blend": "additive"}]},
        {"name": "Smoke", "position": [-1.2, 0.2, 0.5], "rotation": [-90, 0, 0],
         "components": [{"type": "ParticleEmitter", "seed": 12, "burst": 10, "rate": 12, "lifetime": [1.5, 2.5],
                         "speed": [0.3, 0.8], "cone": 20, "radius": 0.2, "gravity": -0.05, "drag": 0.5,
                         "start_size": 0.3, "end_size": 1.2, "start_color": [0.35, 0.33, 0.3, 0.7],
                         "end_color": [0.5, 0.5, 0.5, 0], "blend": "alpha"}]},
    ]}


def post_scene():
    def rect(size):
        return {"type": "RectTransform", "anchor_min": [0.5, 0.5], "anchor_max": [0.5, 0.5],
                "pivot": [0.5, 0.5], "anchored_position": [0, 0], "size_delta": [size[0], size[1]]}
    s = scene()
    s["objects"].append({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Lens", "components": [rect((600, 600)), {"type": "LensVignette", "rim": 0.05, "shade": 0.35}]},
        {"name": "Tint", "components": [rect((1280, 720)), {"type": "EdgeVignette", "color": [0.8, 0.05, 0.05, 1]}]},
    ]})
    return s


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
    args = ap.parse_args()
    # Beside the art's models, not among them: the art's test holds every file
    # directly in models/ to the art's budgets and templates.
    os.makedirs(os.path.join(args.content, "models", "test"), exist_ok=True)
    os.makedirs(os.path.join(args.content, "scenes"), exist_ok=True)
    for name, model in (("figure", figure()), ("bump", bump())):
        with open(os.path.join(args.content, "models", "test", name + ".glb"), "wb") as f:
            f.write(model)
    for name, s in (("model_test", scene()), ("post_test", post_scene()), ("normal_test", normal_scene())):
        with open(os.path.join(args.content, "scenes", name + ".json"), "w") as f:
            json.dump(s, f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main()
