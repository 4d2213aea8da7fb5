"""The plain soldier in other dress: his colour atlas, as content/models/soldier.glb
holds it, with the uniform's olive recoloured, written as content/textures/<look>.jpg
(the looks his change_textures picks from). Working on the atlas itself keeps each
look on the model's own unwrap whenever the model is made again; run this after.

    blender -b --factory-startup -P tools/art/soldier_looks.py -- [--content DIR]

Blender is used for the numpy and Pillow its Python carries.
"""

import argparse
import io
import json
import os
import struct
import sys

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))

# look: (hue in degrees, saturation scale, value scale) the olive cloth is moved to.
LOOKS = {
    "soldier_look_desert": (36.0, 0.9, 1.45),
    "soldier_look_urban": (210.0, 0.18, 1.05),
}
OLIVE = (50.0, 110.0)  # the hues of the uniform, its camouflage and the kit; skin, wood and steel lie outside
# A level's textures have a budget (tests/tools/models_test.py counts these in it),
# which leaves room for two looks of this edge; a soldier is seen small.
EDGE = 128


def colour_atlas(glb_path):
    data = open(glb_path, "rb").read()
    n = struct.unpack("<I", data[12:16])[0]
    doc = json.loads(data[20:20 + n])
    chunk = data[20 + n + 8:]
    image = next(i for i in doc["images"] if i["name"].endswith("_colour"))
    view = doc["bufferViews"][image["bufferView"]]
    start = view.get("byteOffset", 0)
    return Image.open(io.BytesIO(chunk[start:start + view["byteLength"]])).convert("RGB")


def recolour(rgb, hue, sat_scale, val_scale):
    hsv = np.asarray(rgb.convert("HSV"), dtype=np.float32)
    h = hsv[:, :, 0] * (360.0 / 255.0)
    cloth = (h >= OLIVE[0]) & (h <= OLIVE[1]) & (hsv[:, :, 1] > 25)
    out = hsv.copy()
    out[:, :, 0] = np.where(cloth, hue * 255.0 / 360.0, hsv[:, :, 0])
    out[:, :, 1] = np.where(cloth, np.clip(hsv[:, :, 1] * sat_scale, 0, 255), hsv[:, :, 1])
    out[:, :, 2] = np.where(cloth, np.clip(hsv[:, :, 2] * val_scale, 0, 255), hsv[:, :, 2])
    return Image.fromarray(out.astype(np.uint8), "HSV").convert("RGB")


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--content", default=os.path.join(HERE, "..", "..", "content"))
    args = ap.parse_args(argv)
    atlas = colour_atlas(os.path.join(args.content, "models", "soldier.glb"))
    out = os.path.join(args.content, "textures")
    os.makedirs(out, exist_ok=True)
    for name, (hue, sat, val) in LOOKS.items():
        path = os.path.join(out, name + ".jpg")
        recolour(atlas, hue, sat, val).resize((EDGE, EDGE), Image.LANCZOS).save(path, "JPEG", quality=88,
                                                                                 optimize=True)
        print("wrote %s" % path)


main()
