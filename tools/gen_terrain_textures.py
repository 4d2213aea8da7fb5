#!/usr/bin/python3
"""Writes the ground's layer patterns, one picture per terrain kind:
content/textures/terrain_<kind>.png (256 x 256, RGBA, tiling on both axes).

    /usr/bin/python3 tools/gen_terrain_textures.py [--content DIR]

Each channel is one grey pattern the terrain shader colours with a layer's dark
and light colours: R the flat ground (grass, sand, snow, quay slabs), G steep
ground (rock), B low ground (mud, wet sand, slush, wet stone), A a fine grain
(the close-up detail, and at a coarse tiling the light and dark patches). The
shader reads the picture as sRGB, so each pattern is stored encoded and comes
back linear. Seeded: the same seed writes the same pictures. Needs python3-numpy
and python3-pil.

It also writes content/scenes/terrain_test.json, the renderer test's scene: four
patches of ground seen from straight above, each where one layer of a look with
plain colours must show (flat green, steep red, low blue, high yellow).
"""

import argparse
import json
import os

import numpy as np
from PIL import Image

N = 256  # a level's textures are near their budget; the patterns repeat every 6 m anyway
HERE = os.path.dirname(os.path.abspath(__file__))


def spectral(rng, beta, low=1.0, high=None):
    """Tiling noise with a 1/f^beta spectrum between wave numbers low and high, 0..1."""
    f = np.fft.fftfreq(N) * N
    k = np.sqrt(f[:, None] ** 2 + f[None, :] ** 2)
    amp = np.where(k >= low, 1.0 / np.maximum(k, 1.0) ** beta, 0.0)
    if high is not None:
        amp *= np.exp(-(k / high) ** 2)
    phase = rng.uniform(0, 2 * np.pi, (N, N))
    field = np.real(np.fft.ifft2(amp * np.exp(1j * phase)))
    return norm(field)


def norm(a):
    lo, hi = np.percentile(a, 1), np.percentile(a, 99)
    return np.clip((a - lo) / (hi - lo + 1e-9), 0, 1)


def worley(rng, cells):
    """Distance to the nearest and second-nearest of jittered points, one per cell, on a torus."""
    pts = (np.stack(np.meshgrid(np.arange(cells), np.arange(cells)), -1).reshape(-1, 2) +
           rng.uniform(0, 1, (cells * cells, 2))) / cells
    y, x = np.mgrid[0:N, 0:N] / N
    d1 = np.full((N, N), 9.0)
    d2 = np.full((N, N), 9.0)
    for px, py in pts:
        dx = np.abs(x - px)
        dy = np.abs(y - py)
        d = np.hypot(np.minimum(dx, 1 - dx), np.minimum(dy, 1 - dy))
        d2 = np.where(d < d1, d1, np.minimum(d2, d))
        d1 = np.minimum(d1, d)
    return d1 * cells, d2 * cells


def warp(a, rng, strength):
    """`a` resampled along a smooth tiling displacement (pixels)."""
    dx = (spectral(rng, 2.5, high=8) - 0.5) * 2 * strength
    dy = (spectral(rng, 2.5, high=8) - 0.5) * 2 * strength
    y, x = np.mgrid[0:N, 0:N]
    return a[((y + dy).astype(int)) % N, ((x + dx).astype(int)) % N]


def rock(rng):
    # Seams between plates, bent by a warp and faint, over strata and grit: strong
    # straight seams read as tiles on a slope up close.
    d1, d2 = worley(rng, 5)
    cracks = warp(np.clip((d2 - d1) / 0.2, 0, 1), rng, 9)
    y = np.mgrid[0:N, 0:N][0] / N
    strata = 0.5 + 0.5 * np.sin(2 * np.pi * (6 * y + 0.8 * spectral(rng, 2.6, high=5)))
    return norm(0.5 * spectral(rng, 1.6) + 0.12 * cracks + 0.18 * strata + 0.2 * spectral(rng, 1.0, low=30))


def grass(rng):
    # Blades: fine noise stretched along one wavy direction, over clumps.
    y, x = np.mgrid[0:N, 0:N]
    fine = spectral(rng, 0.6, low=60)
    streak = (fine + np.roll(fine, 1, 0) + np.roll(fine, 2, 0) + np.roll(fine, 3, 0)) / 4
    clumps = spectral(rng, 1.8, high=30)
    return norm(0.55 * streak + 0.45 * clumps)


def sand(rng):
    # Wind ripples: bands bent by a slow warp, fine grains over them.
    y, x = np.mgrid[0:N, 0:N] / N
    bend = (spectral(rng, 2.8, high=6) - 0.5) * 0.25
    ripples = 0.5 + 0.5 * np.sin(2 * np.pi * (11 * (y + bend) + 2 * x))
    return norm(0.22 * ripples ** 1.5 + 0.5 * spectral(rng, 1.9) + 0.28 * spectral(rng, 0.4, low=50))


def snow(rng):
    drifts = spectral(rng, 2.2)
    sparkle = (rng.uniform(0, 1, (N, N)) > 0.985) * 0.5
    return norm(0.75 * drifts + 0.15 * spectral(rng, 0.8, low=50) + sparkle)


def slabs(rng):
    # A quay of concrete slabs: two a side per repeat, dark joints, stains.
    y, x = np.mgrid[0:N, 0:N]
    s = N // 2
    joint = np.minimum(np.minimum(x % s, s - x % s), np.minimum(y % s, s - y % s))
    joints = np.clip(joint / 3.0, 0, 1)
    tone = np.zeros((N, N))
    for i in range(2):
        for j in range(2):
            tone[j * s:(j + 1) * s, i * s:(i + 1) * s] = rng.uniform(0.4, 0.7)
    stains = spectral(rng, 1.7)
    return norm((0.5 * tone + 0.35 * stains + 0.15 * spectral(rng, 0.5, low=80)) * (0.35 + 0.65 * joints))


def mud(rng):
    puddles = spectral(rng, 2.4)
    return norm(0.7 * puddles + 0.3 * spectral(rng, 1.0, low=30))


def grain(rng):
    return norm(0.6 * spectral(rng, 0.9, low=20) + 0.4 * spectral(rng, 2.0))


KINDS = {
    "valley": (grass, rock, mud),
    "desert": (sand, rock, mud),
    "snowfield": (snow, rock, mud),
    "harbour": (slabs, rock, mud),
}


def encode(a):
    """Linear 0..1 to 8-bit sRGB-encoded (the shader samples the picture as sRGB)."""
    a = np.clip(a, 0, 1)
    s = np.where(a <= 0.0031308, a * 12.92, 1.055 * np.power(a, 1 / 2.4) - 0.055)
    return (s * 255 + 0.5).astype(np.uint8)


def test_scene():
    """Patches left to right: flat at 0 m, steep (50 degrees) at 0 m, flat low at -3 m, flat high at 8 m."""
    look = {"type": "TerrainRenderer", "mesh": "plane", "texture": "terrain_valley.png", "color": [1, 1, 1, 1],
            "flat_dark": [0, 0.8, 0, 1], "flat_light": [0, 0.8, 0, 1], "steep_dark": [0.8, 0, 0, 1],
            "steep_light": [0.8, 0, 0, 1], "low_dark": [0, 0, 0.8, 1], "low_light": [0, 0, 0.8, 1],
            "high_dark": [0.8, 0.8, 0, 1], "high_light": [0.8, 0.8, 0, 1], "slope": [20, 35], "low": [-1.5, 0.5],
            "high": [5, 1], "wander": 0.3, "detail_distance": 1}
    patches = [("Flat", (-12, 0, 0), (0, 0, 0)), ("Steep", (-4, 0, 0), (0, 0, 50)), ("Low", (4, -3, 0), (0, 0, 0)),
               ("High", (12, 8, 0), (0, 0, 0))]
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 40, 0], "rotation": [90, 0, 0],
         "components": [{"type": "Camera", "field_of_view": 45, "clear": "color", "background": [0, 0, 0, 1]}]},
        {"name": "Sun", "rotation": [90, 0, 0], "components": [{"type": "Light", "intensity": 1.0}]},
        {"name": "Lighting", "components": [{"type": "RenderSettings", "ambient_color": [0.5, 0.5, 0.5, 1]}]},
    ]
    for name, at, rot in patches:
        objects.append({"name": name, "position": list(at), "rotation": list(rot), "scale": [0.6, 1, 0.6],
                        "components": [dict(look)]})
    return {"objects": objects}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--content", default=os.path.join(HERE, "..", "content"))
    ap.add_argument("--seed", type=int, default=26)
    a = ap.parse_args()
    textures = os.path.join(a.content, "textures")
    os.makedirs(textures, exist_ok=True)
    for k, (name, (flat, steep, low)) in enumerate(KINDS.items()):
        rng = np.random.default_rng(a.seed * 100 + k)
        r, g, b, al = flat(rng), steep(rng), low(rng), grain(rng)
        rgb = np.dstack([encode(r), encode(g), encode(b)])
        # Alpha is stored linear: PNG alpha is never sRGB-decoded.
        pixels = np.dstack([rgb, (np.clip(al, 0, 1) * 255 + 0.5).astype(np.uint8)])
        path = os.path.join(textures, "terrain_%s.png" % name)
        Image.fromarray(pixels, "RGBA").save(path, optimize=True)
        print("wrote %s (%d KB)" % (path, os.path.getsize(path) // 1024))
    os.makedirs(os.path.join(a.content, "scenes"), exist_ok=True)
    scene = os.path.join(a.content, "scenes", "terrain_test.json")
    with open(scene, "w") as f:
        json.dump(test_scene(), f, indent=1)
        f.write("\n")
    print("wrote %s" % os.path.abspath(scene))


if __name__ == "__main__":
    main()
