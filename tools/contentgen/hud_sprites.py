"""Pictures the HUD draws: each scope's reticle, the weapon-switch pictures, a cartridge.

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


BLACK = (0, 0, 0, 1)
FINE = 0.004  # half width of a fine line, in the glass's radius


CLEAR = (0, 0, 0, 0)


def glass(x, y, r):
    """Past the reticle's reach: nothing (the renderer's lens draws the black outside
    the tube, its rim and the glass's shade); None on the glass."""
    return CLEAR if r > 0.96 else None


def clear(r):
    return CLEAR


def cross(x, y, half=FINE):
    return abs(y) < half or abs(x) < half


def posts(x, y, inner, half, sides="lrtb"):
    return (("l" in sides and x < -inner and abs(y) < half) or ("r" in sides and x > inner and abs(y) < half)
            or ("t" in sides and y > inner and abs(x) < half) or ("b" in sides and y < -inner and abs(x) < half))


def dots(x, y, step, count, radius):
    for k in range(1, count + 1):
        d = k * step
        for cx, cy in ((d, 0), (-d, 0), (0, d), (0, -d)):
            if math.hypot(x - cx, y - cy) < radius:
                return True
    return False


def reticle(mark):
    """A scope picture: the glass and a reticle, `mark(x, y, r)` true where the reticle is drawn
    (a colour may be returned instead of True)."""
    def shade(u, v):
        x, y = u * 2 - 1, v * 2 - 1
        r = math.hypot(x, y)
        g = glass(x, y, r)
        if g:
            return g
        m = mark(x, y, r)
        if m:
            return BLACK if m is True else m
        return clear(r)
    return shade


def duplex(x, y, r):
    """Thick posts from the rim, a fine cross in the middle."""
    return posts(x, y, 0.38, 0.02) or cross(x, y)


def mil_dot(x, y, r):
    """Thin posts, a fine cross and four dots on each arm."""
    return posts(x, y, 0.45, 0.018) or cross(x, y) or dots(x, y, 0.09, 4, 0.012)


def drop_ladder(x, y, r):
    """A fine cross with a centre chevron and hold-over bars below it, shorter the farther."""
    if cross(x, y, 0.0035) and not (y < -0.04 and abs(x) < 0.004 and y > -0.06):
        return True
    if -0.045 < y < 0 and abs(abs(x) - (-y) * 0.9) < 0.006:  # the chevron's arms under the centre
        return True
    for k, w in ((1, 0.14), (2, 0.11), (3, 0.08), (4, 0.05)):
        if abs(y + 0.11 * k) < 0.005 and abs(x) < w:
            return True
    return posts(x, y, 0.7, 0.02, "lrt")


def ring_dot(x, y, r):
    """A lit red dot in a ring, ticks on the ring, thin lines beyond it."""
    if r < 0.022:
        return (0.95, 0.12, 0.08, 1)
    if abs(r - 0.2) < 0.006:
        return True
    for cx, cy in ((0.2, 0), (-0.2, 0), (0, 0.2), (0, -0.2)):
        if abs(x - cx) + abs(y - cy) < 0.03 and (abs(x - cx) < 0.005 or abs(y - cy) < 0.005):
            return True
    return r > 0.2 and cross(x, y, 0.003)


def three_posts(x, y, r):
    """Three heavy posts (the bottom one pointed) and a fine horizontal line; range ticks on it."""
    if abs(y) < 0.0035:
        return True
    if posts(x, y, 0.3, 0.028, "lr"):
        return True
    if y < 0 and abs(x) < 0.03 * min(1.0, (-y) / 0.12) and y < -0.012:  # pointed from below
        return True
    return abs(y) < 0.025 and any(abs(x - t) < 0.004 for t in (-0.2, -0.1, 0.1, 0.2))


def rocket_sight(x, y, r):
    """The launcher's sight: range chevrons down a centre line, lead ticks either side."""
    if abs(x) < 0.004 and -0.5 < y < 0.1:
        return True
    for k in range(4):
        yy = -0.12 * k
        if abs(abs(x) - (yy - y) * 1.2) < 0.008 and yy - 0.05 < y < yy and abs(x) < 0.06:
            return True
        if abs(y - yy) < 0.004 and 0.12 < abs(x) < 0.18:
            return True
    return False


# The reticle of each rifle's scope (weapon_models.RIFLES order), and the launcher's.
RETICLES = [duplex, drop_ladder, mil_dot, ring_dot, three_posts]
LAUNCHER_RETICLE = rocket_sight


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


RETICLE_SIZE = (512, 512)

SPRITES = {
    **{"reticle_%d" % (i + 1): (RETICLE_SIZE, reticle(m)) for i, m in enumerate(RETICLES)},
    "reticle_launcher": (RETICLE_SIZE, reticle(LAUNCHER_RETICLE)),
    "icon_rifle": ((128, 64), rifle_icon),
    "icon_rocket": ((128, 64), rocket_icon),
    "cartridge": ((24, 64), cartridge),
}


def write_all(sprite_dir):
    os.makedirs(sprite_dir, exist_ok=True)
    for name, (size, shade) in SPRITES.items():
        with open(os.path.join(sprite_dir, name + ".png"), "wb") as f:
            f.write(render(size, shade))
