"""Small builders shared by every content generator: objects, meshes, UI pieces."""

import json
import os
import struct
import zlib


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


def model_mesh(model, node, shadows=True):
    """A mesh drawn from a node of content/models/<model>.glb, in its baked colours."""
    m = {"type": "MeshRenderer", "mesh": "%s.glb#%s" % (model, node), "color": [1, 1, 1, 1]}
    if not shadows:
        m["cast_shadows"] = False
    return m


def undress(o, keep=()):
    """Takes the primitive meshes off a tree a model now draws: a piece that was
    only a mesh goes, a collider or a joint stays (without its mesh)."""
    kids = []
    for c in o.get("children", []):
        comps = c.get("components", [])
        if c["name"] not in keep:
            undress(c, keep)
            if comps and all(x["type"] == "MeshRenderer" for x in comps) and not c.get("children"):
                continue
        kids.append(c)
    if "children" in o:
        o["children"] = kids
        if not kids:
            del o["children"]
    if "components" in o:
        o["components"] = [x for x in o["components"] if x["type"] != "MeshRenderer"]
        if not o["components"]:
            del o["components"]
    return o


def solid(kind, c, walkable=None):
    """A mesh with a box collider matching it; optionally a navigation source."""
    comps = [mesh(kind, c), {"type": "BoxCollider"}]
    if walkable is not None:
        comps.append({"type": "NavMeshSource", "walkable": walkable})
    return comps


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


def rtl_tree():
    """Mirrors the whole panel it is on (rows, columns, arrows, bars) for a right-to-left language."""
    return {"type": "rtl_mirror", "whole_tree": True}


def image(c, a=1.0, **extra):
    i = {"type": "Image", "color": colour(c, a)}
    i.update(extra)
    return i


def png_bytes(width, height, rows):
    """An 8-bit RGBA PNG from `height` rows of `width` * 4 bytes, top row first."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
