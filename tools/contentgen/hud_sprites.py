"""Pictures the HUD draws: the scope overlay, the weapon-switch pictures, a cartridge.

Each is drawn per pixel from a coverage function (1 = opaque) with a few
samples per pixel for smooth edges, and written as an RGBA PNG with the
standard library alone.
"""

import math
import os

from .common import png_bytes

SAMPLES = 3  # per axis


def render(size, shade):
    """shade(u, v) -> (r, g, b, a) in 0..1 for u, v in [0, 1], v up; averaged over sub-samples."""
    w, h = size
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    u = (x + (sx + 0.5) / SAMPLES) / w
                    v = 1.0 - (y + (sy + 0.5) / SAMPLES) / h
                    r, g, b, a = shade(u, v)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            colour = [c / acc[3] if acc[3] > 0 else 0.0 for c in acc[:3]]
            row.extend(int(round(max(0.0, min(1.0, c)) * 255)) for c in colour + [a])
        rows.append(row)
    return png_bytes(w, h, rows)


def scope(u, v):
    x, y = u * 2 - 1, v * 2 - 1
    r = math.hypot(x, y)
    if r > 0.94:
        return (0, 0, 0, 1)
    if r > 0.9:  # the tube's rim
        return (0.05, 0.05, 0.05, 1)
    # Thick posts from the rim, a fine cross in the middle, mil dots on the axes.
    if (abs(y) < 0.018 and abs(x) > 0.45) or (abs(x) < 0.018 and abs(y) > 0.45):
        return (0, 0, 0, 1)
    if abs(y) < 0.004 or abs(x) < 0.004:
        return (0, 0, 0, 0.95)
    for k in (1, 2, 3, 4):
        d = k * 0.09
        for cx, cy in ((d, 0), (-d, 0), (0, d), (0, -d)):
            if math.hypot(x - cx, y - cy) < 0.012:
                return (0, 0, 0, 1)
    # A faint darkening toward the rim, as through glass.
    return (0, 0, 0, 0.35 * max(0.0, r - 0.6) / 0.3 if r > 0.6 else 0.0)


def inside_box(x, y, x0, y0, x1, y1):
    return x0 <= x <= x1 and y0 <= y <= y1


def rifle_icon(u, v):
    light = (0.95, 0.92, 0.85, 1)
    # Side view, muzzle to the right: stock, receiver, barrel, scope, magazine, grip.
    shapes = [
        (0.05, 0.38, 0.30, 0.52), (0.05, 0.30, 0.12, 0.52), (0.28, 0.42, 0.58, 0.55), (0.56, 0.46, 0.97, 0.5),
        (0.34, 0.58, 0.56, 0.66), (0.38, 0.55, 0.42, 0.58), (0.50, 0.55, 0.54, 0.58), (0.44, 0.28, 0.50, 0.42),
        (0.30, 0.30, 0.35, 0.42),
    ]
    for s in shapes:
        if inside_box(u, v, *s):
            return light
    return (0, 0, 0, 0)


def rocket_icon(u, v):
    light = (0.95, 0.92, 0.85, 1)
    if inside_box(u, v, 0.08, 0.44, 0.78, 0.58):  # tube
        return light
    if inside_box(u, v, 0.04, 0.42, 0.12, 0.6) or inside_box(u, v, 0.74, 0.42, 0.8, 0.6):
        return light
    if math.hypot((u - 0.86) / 0.1, (v - 0.51) / 0.07) < 1:  # warhead
        return light
    if inside_box(u, v, 0.3, 0.3, 0.35, 0.44) or inside_box(u, v, 0.48, 0.32, 0.52, 0.44):  # grips
        return light
    if inside_box(u, v, 0.4, 0.58, 0.5, 0.64):  # sight
        return light
    return (0, 0, 0, 0)


def cartridge(u, v):
    brass = (0.86, 0.68, 0.3, 1)
    tip = (0.7, 0.45, 0.25, 1)
    if inside_box(u, v, 0.3, 0.05, 0.7, 0.62):
        return brass
    if v >= 0.62 and abs(u - 0.5) < 0.2 * math.sqrt(max(0.0, 1 - ((v - 0.62) / 0.33) ** 2)):
        return tip
    return (0, 0, 0, 0)


SPRITES = {
    "scope_overlay": ((256, 256), scope),
    "icon_rifle": ((128, 64), rifle_icon),
    "icon_rocket": ((128, 64), rocket_icon),
    "cartridge": ((24, 64), cartridge),
}


def write_all(sprite_dir):
    os.makedirs(sprite_dir, exist_ok=True)
    for name, (size, shade) in SPRITES.items():
        with open(os.path.join(sprite_dir, name + ".png"), "wb") as f:
            f.write(render(size, shade))
