#!/usr/bin/env python3
"""The committed models (content/models/*.glb) as the game takes them: well-formed
glTF 2.0 binaries with metallic-roughness materials, within their budgets, and
naming the bones, nodes and clips of the templates they dress.

A failure after a change of the templates' rig or clips means the models need
making again: blender -b --factory-startup -t 4 -P tools/art/all.py -- --out content/models/"""

import json
import math
import os
import struct
import sys
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")
sys.path.insert(0, os.path.join(ROOT, "tools"))
from contentgen import enemy_models  # noqa: E402  the pose table the soldiers' clips are made from
MODELS = os.path.join(CONTENT, "models")

# Triangle budget of a model's heaviest node, its atlas edge and its file size (KB).
SOLDIER = (6000, 1024, 1600)
VEHICLE = (10000, 1024, 1200)
MODULES = (3000, 1024, 1400)
SMALL = (3000, 512, 400)
WEAPONS = (8000, 1024, 2400)  # every weapon in hand, its hands and its rocket on one atlas
BUDGETS = {
    "soldier": SOLDIER, "soldier_cover": SOLDIER, "soldier_heavy": SOLDIER, "paratrooper": SOLDIER,
    "tutorial_enemy": SOLDIER, "parachute": SMALL,
    "helicopter": VEHICLE, "humvee": VEHICLE, "drone": SMALL, "jet": SMALL, "bird": SMALL,
    "wreck_heli": SMALL, "wreck_humvee": SMALL, "weapons": WEAPONS,
    "valley": MODULES, "desert": MODULES, "snowfield": MODULES, "harbour": MODULES, "props": MODULES,
    "vegetation": (1500, 512, 600),
}
# Models that stand in for a template's parts: every node they name is an object of it.
TEMPLATES = {
    "soldier": "soldier", "soldier_cover": "soldier_cover", "soldier_heavy": "soldier_heavy",
    "paratrooper": "paratrooper", "tutorial_enemy": "tutorial_enemy", "parachute": "paratrooper",
    "helicopter": "helicopter", "humvee": "humvee", "drone": "drone", "jet": "air_strike_jet", "bird": "bird",
    "wreck_heli": "destroyed_heli", "wreck_humvee": "destroyed_humvee",
}
SKINNED = ["soldier", "soldier_cover", "soldier_heavy", "paratrooper", "tutorial_enemy"]
CONTENT_LIMIT = 80 * 1024 * 1024

COMPONENTS = {5120: ("b", 1), 5121: ("B", 1), 5122: ("h", 2), 5123: ("H", 2), 5125: ("I", 4), 5126: ("f", 4)}
WIDTH = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}


class Glb:
    """A .glb read the way a loader must: header, JSON chunk, binary chunk, and
    accessors checked to lie inside their buffer views."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        magic, version, length = struct.unpack_from("<4sII", data, 0)
        if magic != b"glTF" or version != 2 or length != len(data):
            raise ValueError("%s: not a glTF 2.0 binary of its own length" % path)
        jlen, jtype = struct.unpack_from("<II", data, 12)
        if jtype != 0x4E4F534A:
            raise ValueError("%s: first chunk is not JSON" % path)
        self.json = json.loads(data[20:20 + jlen])
        off = 20 + jlen
        blen, btype = struct.unpack_from("<II", data, off)
        if btype != 0x004E4942 or off + 8 + blen > len(data):
            raise ValueError("%s: binary chunk missing or short" % path)
        self.bin = data[off + 8:off + 8 + blen]
        self.path = path

    def view(self, index):
        v = self.json["bufferViews"][index]
        start = v.get("byteOffset", 0)
        if start + v["byteLength"] > len(self.bin):
            raise ValueError("%s: buffer view %d past the binary chunk" % (self.path, index))
        return v, self.bin[start:start + v["byteLength"]]

    def read(self, index):
        """An accessor's elements as tuples (normalised when the accessor says so)."""
        a = self.json["accessors"][index]
        fmt, size = COMPONENTS[a["componentType"]]
        n = WIDTH[a["type"]]
        v, raw = self.view(a["bufferView"])
        stride = v.get("byteStride", size * n)
        base = a.get("byteOffset", 0)
        if a["count"] and base + stride * (a["count"] - 1) + size * n > len(raw):
            raise ValueError("%s: accessor %d past its view" % (self.path, index))
        out = []
        scale = {"B": 255.0, "H": 65535.0}.get(fmt) if a.get("normalized") else None
        for i in range(a["count"]):
            e = struct.unpack_from("<%d%s" % (n, fmt), raw, base + i * stride)
            out.append(tuple(x / scale for x in e) if scale else e)
        return out

    def nodes(self):
        return self.json.get("nodes", [])

    def triangles(self, mesh):
        total = 0
        for p in self.json["meshes"][mesh]["primitives"]:
            if p.get("mode", 4) != 4:
                raise ValueError("%s: a primitive that is not a triangle list" % self.path)
            count = self.json["accessors"][p["indices"]]["count"] if "indices" in p else \
                self.json["accessors"][p["attributes"]["POSITION"]]["count"]
            total += count // 3
        return total


def image_size(blob):
    """Width and height of a PNG or baseline/progressive JPEG."""
    if blob[:8] == b"\x89PNG\r\n\x1a\n":
        return struct.unpack(">II", blob[16:24])
    if blob[:2] == b"\xff\xd8":
        i = 2
        while i < len(blob):
            marker, length = blob[i + 1], struct.unpack(">H", blob[i + 2:i + 4])[0]
            if marker in (0xC0, 0xC1, 0xC2):
                h, w = struct.unpack(">HH", blob[i + 5:i + 9])
                return w, h
            i += 2 + length
    raise ValueError("an image that is neither PNG nor JPEG")


def template(name):
    with open(os.path.join(CONTENT, "templates", name + ".json")) as f:
        return json.load(f)


def objects(o, path=""):
    """Every object of a template tree, by its path from the root."""
    out = {path: o}
    for c in o.get("children", []):
        out.update(objects(c, (path + "/" if path else "") + c["name"]))
    return out


def component(o, kind):
    return next((c for c in o.get("components", []) if c["type"] == kind), None)


def quat(ex, ey, ez):
    """The game's Euler degrees (about Z, then X, then Y) as (w, x, y, z)."""
    def axis(a, d):
        h = math.radians(d) / 2
        q = [math.cos(h), 0.0, 0.0, 0.0]
        q[1 + a] = math.sin(h)
        return q

    def mul(a, b):
        w1, x1, y1, z1 = a
        w2, x2, y2, z2 = b
        return [w1 * w2 - x1 * x2 - y1 * y2 - z1 * z2, w1 * x2 + x1 * w2 + y1 * z2 - z1 * y2,
                w1 * y2 - x1 * z2 + y1 * w2 + z1 * x2, w1 * z2 + x1 * y2 - y1 * x2 + z1 * w2]
    return mul(mul(axis(1, ey), axis(0, ex)), axis(2, ez))


def mirrored(v):
    """A glTF point in the game's frame: the loader mirrors glTF's X."""
    return (-v[0], v[1], v[2])


def game_rotation(q):
    """A glTF rotation (x, y, z, w) in the game's frame, as (w, x, y, z)."""
    x, y, z, w = q
    return (w, x, -y, -z)


def models():
    return sorted(f[:-4] for f in os.listdir(MODELS) if f.endswith(".glb"))


class Files(unittest.TestCase):
    def test_every_model_is_known_and_loads(self):
        self.assertTrue(models(), "no models committed")
        for name in models():
            with self.subTest(model=name):
                self.assertIn(name, BUDGETS, "a model without budgets")
                g = Glb(os.path.join(MODELS, name + ".glb"))
                self.assertEqual(g.json["asset"]["version"], "2.0")
                for a in range(len(g.json["accessors"])):
                    g.read(a)
                for n in g.nodes():
                    self.assertTrue(n.get("name"), "an unnamed node")

    def test_materials_are_metallic_roughness_with_their_textures(self):
        for name in models():
            g = Glb(os.path.join(MODELS, name + ".glb"))
            for m in g.json.get("materials", []):
                with self.subTest(model=name, material=m.get("name")):
                    pbr = m.get("pbrMetallicRoughness")
                    self.assertIsNotNone(pbr)
                    self.assertIn("baseColorTexture", pbr)
                    self.assertIn("metallicRoughnessTexture", pbr)
                    self.assertIn("normalTexture", m)
                    self.assertIn("occlusionTexture", m)

    def test_budgets(self):
        for name in models():
            tris, edge, kb = BUDGETS[name]
            path = os.path.join(MODELS, name + ".glb")
            g = Glb(path)
            with self.subTest(model=name):
                self.assertLessEqual(os.path.getsize(path), kb * 1024)
                heaviest = max(g.triangles(n["mesh"]) for n in g.nodes() if "mesh" in n)
                self.assertLessEqual(heaviest, tris)
                for img in g.json.get("images", []):
                    w, h = image_size(g.view(img["bufferView"])[1])
                    self.assertLessEqual(max(w, h), edge)
                    self.assertEqual(w & (w - 1), 0, "an atlas edge that is not a power of two")

    def test_a_levels_textures_fit_the_phones_memory(self):
        """At most every model but the other terrain kinds' places in one level, and
        its ground's layers: RGBA8 with mipmaps (4/3 of the picture) within the level's 96 MB."""
        kinds = ["valley", "desert", "snowfield", "harbour"]
        sizes = {}
        for name in models():
            g = Glb(os.path.join(MODELS, name + ".glb"))
            sizes[name] = sum(4 * w * h * 4 / 3 for w, h in
                              (image_size(g.view(i["bufferView"])[1]) for i in g.json.get("images", [])))
        for kind in kinds:
            total = sum(v for n, v in sizes.items() if n not in kinds or n == kind)
            # and the ground's layers of that kind
            with open(os.path.join(CONTENT, "textures", "terrain_%s.png" % kind), "rb") as f:
                w, h = image_size(f.read())
            total += 4 * w * h * 4 / 3
            with self.subTest(kind=kind):
                self.assertLessEqual(total, 96 * 1024 * 1024)

    def test_foliage_is_cut_out_by_its_alpha_and_drawn_from_both_sides(self):
        """Leaves are cards: the leaf material tests alpha (its picture has an alpha
        channel with holes in it) and has no back face to cull; the wood is opaque."""
        g = Glb(os.path.join(MODELS, "vegetation.glb"))
        mats = {m["name"]: m for m in g.json["materials"]}
        self.assertEqual(mats["leaves"].get("alphaMode"), "MASK")
        self.assertTrue(mats["leaves"].get("doubleSided"))
        self.assertNotIn("alphaMode", mats["vegetation"])
        picture = g.json["textures"][mats["leaves"]["pbrMetallicRoughness"]["baseColorTexture"]["index"]]["source"]
        blob = g.view(g.json["images"][picture]["bufferView"])[1]
        self.assertEqual(blob[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual(blob[25], 6, "the leaves' picture has no alpha channel")
        for n in g.nodes():
            with self.subTest(node=n["name"]):
                parts = g.json["meshes"][n["mesh"]]["primitives"]
                self.assertIn(mats["leaves"], [g.json["materials"][p["material"]] for p in parts])

    def test_content_fits_its_download(self):
        total = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(CONTENT) for f in fs)
        self.assertLessEqual(total, CONTENT_LIMIT)


class Names(unittest.TestCase):
    def test_nodes_are_objects_of_their_templates(self):
        for name, tname in TEMPLATES.items():
            g = Glb(os.path.join(MODELS, name + ".glb"))
            names = {p.split("/")[-1] for p in objects(template(tname))}
            for n in g.nodes():
                with self.subTest(model=name, node=n["name"]):
                    # the skinned mesh is the model's own drawing node
                    if "skin" in n:
                        continue
                    self.assertIn(n["name"], names)

    def test_skeleton_is_the_rig_of_the_template(self):
        """Bones in the rig's hierarchy, at its joints' places, bound at rotation zero."""
        for name in SKINNED:
            g = Glb(os.path.join(MODELS, name + ".glb"))
            t = objects(template(name))
            nodes = g.nodes()
            skin = g.json["skins"][0]
            joints = [nodes[j]["name"] for j in skin["joints"]]
            rig = {p[len("Model/"):]: o for p, o in t.items() if p.startswith("Model/Torso") and
                   p.split("/")[-1] in joints}
            with self.subTest(model=name):
                self.assertEqual(sorted(p.split("/")[-1] for p in rig), sorted(joints))
                parent = {c: nodes[i]["name"] for i, n in enumerate(nodes) for c in
                          [nodes[k]["name"] for k in n.get("children", [])]}
                model_node = next(n for n in nodes if n["name"] == "Model")
                self.assertIn("Torso", [nodes[k]["name"] for k in model_node["children"]])
                for path, o in rig.items():
                    bone = path.split("/")[-1]
                    self.assertEqual(parent[bone], path.split("/")[-2] if "/" in path else "Model", bone)
                    n = next(n for n in nodes if n["name"] == bone)
                    for a, b in zip(mirrored(n.get("translation", [0, 0, 0])), o.get("position", [0, 0, 0])):
                        self.assertAlmostEqual(a, b, places=3, msg=bone)
                    self.assertNotIn("scale", n)

    def test_clips_are_the_templates_clips(self):
        """One animation per clip the template names, keying the rig's joints to the poses
        of the clip table the templates are made from; the template's clips carry no keys
        of their own, so what plays is the model's."""
        table = {c["name"]: c for c in enemy_models.clips()}
        for name in SKINNED:
            g = Glb(os.path.join(MODELS, name + ".glb"))
            t = objects(template(name))
            clips = {c["name"]: c for c in component(t["Model"], "Animation")["clips"]}
            anims = {a["name"]: a for a in g.json.get("animations", [])}
            with self.subTest(model=name):
                self.assertEqual(sorted(anims), sorted(clips))
                self.assertNotIn(False, [component(t["Model"], "Model").get("clips", True)])
            nodes = g.nodes()
            for cname, clip in clips.items():
                a = anims[cname]
                with self.subTest(model=name, clip=cname):
                    self.assertEqual(clip.get("keys", []), [])
                    self.assertEqual((clip["length"], clip.get("loop", False)),
                                     (table[cname]["length"], table[cname]["loop"]))
                    keyed = {}
                    for ch in a["channels"]:
                        s = a["samplers"][ch["sampler"]]
                        self.assertEqual(s.get("interpolation", "LINEAR"), "LINEAR")
                        times = [x[0] for x in g.read(s["input"])]
                        values = g.read(s["output"])
                        keyed[(nodes[ch["target"]["node"]]["name"], ch["target"]["path"])] = dict(zip(
                            [round(x, 3) for x in times], values))
                        self.assertAlmostEqual(max(times), clip["length"], places=3)
                    for k in table[cname]["keys"]:
                        bone = k["path"].split("/")[-1]
                        at = round(k["time"], 3)
                        for a_, b_ in zip(mirrored(keyed[(bone, "translation")][at]), k["position"]):
                            self.assertAlmostEqual(a_, b_, places=3)
                        q = quat(*k["rotation"])
                        r = game_rotation(keyed[(bone, "rotation")][at])
                        # q and -q are the same turn
                        self.assertAlmostEqual(abs(sum(a_ * b_ for a_, b_ in zip(q, r))), 1.0, places=3)

    def test_head_follows_the_head_collider(self):
        """Every vertex inside the head collider's ball is bound to the head bone
        alone, and the head bone's vertices stay near it: the collider is a child
        of that bone, so through every clip a shot at the drawn head meets it."""
        for name in SKINNED:
            g = Glb(os.path.join(MODELS, name + ".glb"))
            t = objects(template(name))
            face_path = next(p for p, o in t.items() if o.get("tag") == "head")
            self.assertEqual(face_path.split("/")[-2], "Head")
            # the ball's centre in the bind pose: the joints' places along its path
            centre = [0.0, 0.0, 0.0]
            parts = face_path.split("/")
            for i in range(1, len(parts) + 1):
                p = t["/".join(parts[:i])].get("position", [0, 0, 0])
                centre = [c + v for c, v in zip(centre, p)]
            radius = 0.5 * max(t[face_path].get("scale", [1, 1, 1]))
            nodes = g.nodes()
            skin = g.json["skins"][0]
            head = [nodes[j]["name"] for j in skin["joints"]].index("Head")
            body = next(n for n in nodes if n["name"] == "Body")
            prim = g.json["meshes"][body["mesh"]]["primitives"][0]
            pos = [mirrored(p) for p in g.read(prim["attributes"]["POSITION"])]
            jnt = g.read(prim["attributes"]["JOINTS_0"])
            wgt = g.read(prim["attributes"]["WEIGHTS_0"])
            head_only = [sum(w for j, w in zip(js, ws) if j == head) > 0.99 for js, ws in zip(jnt, wgt)]
            with self.subTest(model=name):
                inside = [i for i, p in enumerate(pos) if math.dist(p, centre) < radius]
                self.assertTrue(inside, "no vertex inside the head collider")
                self.assertTrue(all(head_only[i] for i in inside))
                far = max(math.dist(p, centre) for p, h in zip(pos, head_only) if h)
                self.assertLess(far, 2.5 * radius, "head bone vertices far from the head collider")


def content_json():
    for d, _, fs in os.walk(CONTENT):
        for f in sorted(fs):
            if f.endswith(".json"):
                with open(os.path.join(d, f)) as fh:
                    yield os.path.relpath(os.path.join(d, f), CONTENT), json.load(fh)


def model_references(data):
    """(model, node) pairs that mesh fields ("NAME.glb#NODE") and Model components name."""
    out = []

    def walk(v):
        if isinstance(v, dict):
            if v.get("type") in ("MeshRenderer", "SkinnedMeshRenderer") and ".glb#" in str(v.get("mesh", "")):
                model, node = v["mesh"].split("#", 1)
                out.append((model[:-4], node))
            if v.get("type") == "Model":
                out.append((v["model"][:-4] if v["model"].endswith(".glb") else v["model"], v.get("node", "")))
            for x in v.values():
                walk(x)
        elif isinstance(v, list):
            for x in v:
                walk(x)
    walk(data)
    return out


class References(unittest.TestCase):
    def test_every_reference_names_a_node_of_a_committed_model(self):
        seen = 0
        for path, data in content_json():
            for model, node in model_references(data):
                seen += 1
                with self.subTest(file=path, model=model, node=node):
                    self.assertTrue(os.path.exists(os.path.join(MODELS, model + ".glb")))
                    g = Glb(os.path.join(MODELS, model + ".glb"))
                    if node:
                        self.assertIn(node, [n["name"] for n in g.nodes()])
        self.assertGreater(seen, 0, "no content draws a model")

    def test_every_model_is_drawn_and_names_only_what_content_names(self):
        """Each committed model is used, and each of its nodes is one the content
        names: by a mesh field, or inside the tree a Model component makes."""
        refs = [r for _, d in content_json() for r in model_references(d)]
        named = {n for _, n in refs}
        for name in models():
            g = Glb(os.path.join(MODELS, name + ".glb"))
            nodes = g.nodes()
            for model, node in refs:
                if model == name and node:
                    top = next(n for n in nodes if n["name"] == node)
                    stack = list(top.get("children", []))
                    while stack:
                        n = nodes[stack.pop()]
                        named.add(n["name"])
                        stack += n.get("children", [])
            with self.subTest(model=name):
                self.assertIn(name, {m for m, _ in refs}, "a model nothing draws")
                for n in nodes:
                    self.assertIn(n["name"], named)


def scene(name):
    with open(os.path.join(CONTENT, "scenes", name + ".json")) as f:
        data = json.load(f)
    out = {}
    for o in data["objects"] if isinstance(data, dict) else data:
        out.update(objects(o, o["name"]))
    return out


def drawn_node(o):
    """The weapons.glb node an object's mesh names, or None."""
    m = component(o or {}, "MeshRenderer")
    if not m or not m["mesh"].startswith("weapons.glb#"):
        return None
    return m["mesh"].split("#", 1)[1]


class Weapons(unittest.TestCase):
    """The weapons of the gameplay scene as a player holds them."""

    def setUp(self):
        self.objs = scene("1")
        self.guns = {p: o for p, o in self.objs.items() if component(o, "Gun")}
        self.nodes = {n["name"] for n in Glb(os.path.join(MODELS, "weapons.glb")).nodes()}

    def test_every_part_a_clip_moves_is_drawn_by_a_node_of_its_own(self):
        """The bolt, magazine and rocket move as their own meshes, not painted on the body."""
        self.assertEqual(len(self.guns), 6)
        for path, gun in self.guns.items():
            clips = component(gun, "Animation")["clips"]
            moved = {k["path"] for c in clips for k in c["keys"] if k["path"] != "Model"}
            body = drawn_node(self.objs.get(path + "/Model/Body"))
            with self.subTest(weapon=path):
                self.assertIn(body, self.nodes)
                self.assertTrue(moved or component(gun, "Gun").get("is_rocket_launcher"))
                for part in moved | ({"Model/Rocket"} if component(gun, "Gun").get("is_rocket_launcher") else set()):
                    node = drawn_node(self.objs.get(path + "/" + part))
                    self.assertIn(node, self.nodes, part)
                    self.assertNotEqual(node, body, part)
                    self.assertTrue(node.endswith(part.split("/")[-1]), (part, node))
                self.assertTrue(drawn_node(self.objs.get(path + "/Model/Hands")).endswith("Hands"), "no hands")

    def test_each_rifle_is_a_model_of_its_own(self):
        bodies = [drawn_node(self.objs[p + "/Model/Body"]) for p, g in self.guns.items()
                  if not component(g, "Gun").get("is_rocket_launcher")]
        self.assertEqual(len(bodies), 5)
        self.assertEqual(len(set(bodies)), 5, bodies)

    def test_the_kit_is_held_and_drawn(self):
        kit = next(p for p in self.objs if p.endswith("/Kit"))
        for part, node in (("KitLauncher/Tubes", "KitTubes"), ("KitLauncher/Tubes/Hands", "LauncherHands"),
                           ("KitRifle/Body", "KitCarbine"), ("KitRifle/Hands", "RifleHands")):
            with self.subTest(part=part):
                self.assertEqual(drawn_node(self.objs.get(kit + "/" + part)), node)
        self.assertEqual(drawn_node(objects(template("kit_seeker")).get("Body")), "Missile")
        self.assertEqual(drawn_node(objects(template("player_rocket")).get("Body")), "Rocket")

    def test_each_scope_shows_a_reticle_of_its_own(self):
        seen = {}
        for path, gun in self.guns.items():
            reticle = component(gun, "Gun").get("scope_reticle")
            with self.subTest(weapon=path):
                self.assertIn(reticle, self.objs)
                self.assertTrue(reticle.startswith(component(gun, "Gun")["machine_zoom_panel"] + "/"))
                sprite = component(self.objs[reticle], "Image")["sprite"]
                with open(os.path.join(CONTENT, "sprites", sprite + ".png"), "rb") as f:
                    seen[path] = f.read()
        self.assertEqual(len(set(seen.values())), len(self.guns), "two scopes share a reticle picture")


if __name__ == "__main__":
    unittest.main()
