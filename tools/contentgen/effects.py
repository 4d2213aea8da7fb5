"""Particle effects: muzzle flashes, tracers, impacts by surface, explosions, fires and
rotor wash, built from the engine's ParticleEmitter, and the small textures they draw.

An emitter's particles live in the world, so an effect that rides a moving object
(a round's tracer) leaves its trail behind it. Sizes are in metres and chosen to read
at the distances they are seen from: an enemy's flash at a hundred metres, an impact
through the scope. Every emitter has its own seed, so a run repeats exactly.
"""

import math
import os
import random

from .common import obj, png_bytes, vec, colour

UP = (-90, 0, 0)  # an object turned so its forward axis points up: emitters that rise

TEXTURES = ("fx_smoke", "fx_flame", "fx_ring", "fx_scorch")

# Surfaces a round can strike; the impact template and sound of each.
SURFACES = ("dirt", "snow", "water", "metal", "stone", "flesh")

_seed = [0]


def _next_seed():
    _seed[0] += 1
    return 7000 + _seed[0]


def emitter(name, position=(0, 0, 0), rotation=None, **fields):
    """An object with one ParticleEmitter; `fields` are the emitter's."""
    e = {"type": "ParticleEmitter", "seed": _next_seed()}
    for k, v in fields.items():
        if isinstance(v, tuple):
            v = colour(v[:3], v[3]) if k.endswith("color") else vec(*v)
        e[k] = v
    return obj(name, position, rotation=rotation, components=[e])


def flash(name, size, burst=4, life=(0.04, 0.08), tint=(1.0, 0.82, 0.45), position=(0, 0, 0), follow=False):
    """A short additive burst: a muzzle's or a blast's first light."""
    e = emitter(name, position, burst=burst, rate=0, lifetime=life, speed=(0.2, 1.0), cone=30,
                start_size=size, end_size=size * 1.6, start_color=tint + (1.0,), end_color=tint + (0.0,),
                texture="fx_flame.png", blend="additive", max_particles=burst)
    if follow:
        e["components"][0]["follow"] = True
    return e


def puff(name, size, grow, burst, life, speed, tint, alpha, cone=40, gravity=-0.05, drag=2.0, position=(0, 0, 0),
         rotation=None, radius=0.0):
    """A burst of soft smoke or dust that spreads and fades."""
    return emitter(name, position, rotation, burst=burst, rate=0, lifetime=life, speed=speed, cone=cone, radius=radius,
                   gravity=gravity, drag=drag, start_size=size, end_size=size * grow, start_color=tint + (alpha,),
                   end_color=tint + (0.0,), texture="fx_smoke.png", max_particles=burst)


def bits(name, size, burst, life, speed, tint, cone=40, gravity=1.0, additive=False, rotation=None, position=(0, 0, 0)):
    """Small thrown pieces: clods, chips, sparks (additive), drops."""
    return emitter(name, position, rotation, burst=burst, rate=0, lifetime=life, speed=speed, cone=cone,
                   gravity=gravity, drag=0.3, start_size=size, end_size=size * 0.6, start_color=tint + (1.0,),
                   end_color=tint + (0.0 if additive else 0.8,), blend="additive" if additive else "alpha",
                   max_particles=burst)


# ---- weapons -------------------------------------------------------------------------------------

def player_muzzle():
    """The player's muzzle: a flash at the barrel's end and a wisp of smoke that drifts off."""
    # Seen from half a metre: small, and carried with the barrel as the kick lifts it.
    return [flash("Flash", 0.06, burst=4, life=(0.03, 0.06), follow=True),
            puff("Smoke", 0.03, 6, 5, (0.5, 0.9), (0.3, 0.9), (0.75, 0.74, 0.72), 0.3, cone=25)]


def enemy_muzzle(size=1.4):
    """An enemy's muzzle, seen from afar: the round carries it and lights it where it leaves."""
    return [flash("MuzzleFlash", size, burst=4, life=(0.06, 0.1)),
            puff("MuzzleSmoke", size * 0.4, 2.5, 3, (0.4, 0.7), (0.5, 1.5), (0.7, 0.7, 0.68), 0.4, cone=60)]


def tracer(size, rate, tint=(1.0, 0.78, 0.4), life=(0.06, 0.1), speed=(0, 0), max_particles=80):
    """A glowing streak along a round's flight: particles sent on ahead of the round at
    spread speeds smear each frame's batch into a line."""
    return emitter("Trail", rate=rate, lifetime=life, speed=speed, cone=0.5, start_size=size, end_size=size * 0.4,
                   start_color=tint + (0.9,), end_color=tint + (0.0,), blend="additive", max_particles=max_particles)


def rocket_trail():
    """A rocket's exhaust: a bright core and a grey smoke trail."""
    return [emitter("Exhaust", rate=60, lifetime=(0.08, 0.14), speed=(0, 0.5), cone=20, start_size=0.5, end_size=0.2,
                    start_color=(1.0, 0.75, 0.35, 1.0), end_color=(1.0, 0.4, 0.1, 0.0), texture="fx_flame.png",
                    blend="additive", max_particles=30),
            emitter("SmokeTrail", rate=30, lifetime=(0.8, 1.4), speed=(0, 0.4), cone=60, gravity=-0.03, drag=1.0,
                    start_size=0.4, end_size=1.6, start_color=(0.72, 0.71, 0.7, 0.45), end_color=(0.72, 0.71, 0.7, 0.0),
                    texture="fx_smoke.png", max_particles=50)]


# ---- impacts -------------------------------------------------------------------------------------

def impact(surface):
    """What a round throws up where it strikes: the object faces back toward the shooter."""
    if surface == "dirt":
        kids = [puff("Dust", 0.25, 4, 10, (0.6, 1.2), (1.0, 3.5), (0.46, 0.38, 0.28), 0.8, cone=35, gravity=0.05),
                bits("Clods", 0.07, 8, (0.4, 0.8), (2.5, 5.0), (0.22, 0.17, 0.12), cone=30)]
    elif surface == "snow":
        kids = [puff("Powder", 0.3, 4, 12, (0.7, 1.3), (1.0, 4.0), (0.94, 0.96, 1.0), 0.85, cone=40, gravity=0.08),
                bits("Flakes", 0.06, 10, (0.4, 0.9), (2.0, 4.5), (0.96, 0.98, 1.0), cone=35, gravity=0.5)]
    elif surface == "water":
        kids = [bits("Splash", 0.12, 18, (0.4, 0.8), (3.0, 6.5), (0.85, 0.92, 0.98), cone=18, gravity=1.0,
                     rotation=UP),
                puff("Mist", 0.3, 3, 8, (0.5, 0.9), (0.5, 1.5), (0.88, 0.93, 0.97), 0.6, cone=50, rotation=UP)]
    elif surface == "metal":
        kids = [bits("Sparks", 0.05, 16, (0.15, 0.35), (4.0, 10.0), (1.0, 0.75, 0.3), cone=50, additive=True),
                flash("Glint", 0.35, burst=2, life=(0.03, 0.06)),
                puff("Puff", 0.15, 3, 4, (0.3, 0.6), (0.5, 1.5), (0.55, 0.55, 0.55), 0.5)]
    elif surface == "stone":
        kids = [puff("Dust", 0.2, 4, 8, (0.5, 1.0), (1.0, 3.0), (0.62, 0.6, 0.56), 0.75, cone=35),
                bits("Chips", 0.05, 10, (0.3, 0.7), (3.0, 6.0), (0.4, 0.39, 0.37), cone=40),
                bits("Sparks", 0.04, 4, (0.08, 0.18), (4.0, 8.0), (1.0, 0.8, 0.4), cone=40, additive=True)]
    elif surface == "flesh":
        kids = [puff("Mist", 0.12, 4, 10, (0.25, 0.5), (0.5, 2.0), (0.5, 0.03, 0.03), 0.85, cone=45, gravity=0.3),
                bits("Drops", 0.05, 10, (0.3, 0.6), (1.5, 3.5), (0.42, 0.02, 0.02), cone=45, gravity=1.0)]
    else:
        raise ValueError(surface)
    return obj("impact_" + surface, components=[{"type": "effect_lifetime", "seconds": 1.5}], children=kids)


# ---- explosions and fire -------------------------------------------------------------------------

def explosion(r):
    """The parts of a blast of radius `r` metres: a flash, a fireball, a shock ring, a smoke column,
    thrown debris, a ground dust ring and a scorch mark, with the camera shaken near it."""
    return [
        flash("Flash", r * 1.0, burst=3, life=(0.08, 0.14), tint=(1.0, 0.92, 0.7)),
        # Blended, so it reads against a bright sky or fog as well as against the ground;
        # an additive glow over it for the heat.
        emitter("Fireball", (0, r * 0.15, 0), burst=30, rate=0, lifetime=(0.4, 1.0), speed=(r * 0.7, r * 1.6), cone=180,
                radius=r * 0.15, gravity=-0.25, drag=3.0, start_size=r * 0.35, end_size=r * 0.6,
                start_color=(1.0, 0.6, 0.2, 1.0), end_color=(0.3, 0.08, 0.02, 0.0), texture="fx_flame.png",
                max_particles=30),
        emitter("Glow", (0, r * 0.1, 0), burst=12, rate=0, lifetime=(0.2, 0.45), speed=(r * 0.2, r * 0.6), cone=180,
                drag=3.0, start_size=r * 0.35, end_size=r * 0.6, start_color=(1.0, 0.7, 0.3, 0.9),
                end_color=(1.0, 0.4, 0.1, 0.0), texture="fx_flame.png", blend="additive", max_particles=12),
        emitter("ShockRing", (0, 0.5, 0), burst=1, rate=0, lifetime=(0.35, 0.35), speed=(0, 0), start_size=r * 0.3,
                end_size=r * 2.6, start_color=(1.0, 0.95, 0.85, 0.55), end_color=(1.0, 0.95, 0.85, 0.0),
                texture="fx_ring.png", max_particles=1),
        emitter("SmokeColumn", (0, r * 0.1, 0), UP, burst=6, rate=10, duration=2.5, lifetime=(3.0, 5.0),
                speed=(r * 0.15, r * 0.35), cone=22, radius=r * 0.2, gravity=-0.04, drag=0.4, start_size=r * 0.45,
                end_size=r * 1.0, start_color=(0.12, 0.11, 0.1, 0.9), end_color=(0.3, 0.29, 0.28, 0.0),
                texture="fx_smoke.png", max_particles=40),
        emitter("Debris", (0, 0.3, 0), UP, burst=24, rate=0, lifetime=(0.6, 1.4), speed=(r * 0.8, r * 1.8), cone=60,
                gravity=1.0, drag=0.2, start_size=0.14, end_size=0.08, start_color=(1.0, 0.7, 0.3, 1.0),
                end_color=(0.25, 0.2, 0.16, 0.6), blend="additive", max_particles=24),
        emitter("GroundDust", (0, 0.3, 0), UP, burst=18, rate=0, lifetime=(0.8, 1.6), speed=(r * 0.6, r * 1.1), cone=84,
                radius=r * 0.1, gravity=0.02, drag=2.2, start_size=r * 0.15, end_size=r * 0.45,
                start_color=(0.5, 0.44, 0.36, 0.6), end_color=(0.5, 0.44, 0.36, 0.0), texture="fx_smoke.png",
                max_particles=18),
        obj("Scorch", (0, 0.06, 0), scale=(r * 0.09, 1, r * 0.09), components=[
            {"type": "MeshRenderer", "mesh": "plane", "color": [1, 1, 1, 0.92], "texture": "fx_scorch.png",
             "cast_shadows": False}]),
        obj("Shake", components=[{"type": "blast_shake", "strength": round(0.03 * r, 2), "reach": round(r * 9, 1)}]),
    ]


def small_blast(r):
    """A lesser blast of few emitters (a body going up in an air strike): flash, fire, smoke."""
    return [flash("Flash", r * 0.7, burst=2, life=(0.08, 0.12), tint=(1.0, 0.9, 0.65)),
            emitter("Fireball", (0, r * 0.3, 0), burst=16, rate=0, lifetime=(0.3, 0.7), speed=(r * 0.4, r * 1.0),
                    cone=180, gravity=-0.2, drag=3.5, start_size=r * 0.3, end_size=r * 0.45,
                    start_color=(1.0, 0.5, 0.14, 0.8), end_color=(0.6, 0.12, 0.02, 0.0), texture="fx_flame.png",
                    blend="additive", max_particles=16),
            puff("Smoke", r * 0.35, 3, 8, (1.2, 2.4), (r * 0.2, r * 0.6), (0.2, 0.19, 0.18), 0.7, cone=30,
                 gravity=-0.06, drag=0.6, position=(0, r * 0.4, 0), rotation=UP)]


EXPLOSION_SECONDS = 7.0  # the smoke column has thinned out; the scorch goes with it


def fire(at, size, smoke=True):
    """A fire that burns on (a wreck's, a barrel's): flames, embers and, above, a smoke column."""
    x, y, z = at
    kids = [
        emitter("Fire", (x, y, z), UP, rate=36, lifetime=(0.45, 0.9), speed=(size * 0.8, size * 1.6), cone=14,
                radius=size * 0.35, gravity=-0.15, drag=1.0, start_size=size * 0.9, end_size=size * 0.3,
                start_color=(1.0, 0.55, 0.15, 0.85), end_color=(0.5, 0.1, 0.02, 0.0), texture="fx_flame.png",
                max_particles=40),
        emitter("Embers", (x, y, z), UP, rate=5, lifetime=(0.8, 1.6), speed=(size * 1.5, size * 3.0), cone=25,
                gravity=-0.05, start_size=0.06, end_size=0.03, start_color=(1.0, 0.7, 0.3, 1.0),
                end_color=(1.0, 0.3, 0.1, 0.0), blend="additive", max_particles=12),
    ]
    if smoke:
        kids.append(emitter("Smoke", (x, y + size, z), UP, rate=5, lifetime=(3.5, 6.0), speed=(1.2, 2.2), cone=10,
                            radius=size * 0.3, gravity=-0.02, drag=0.15, start_size=size * 1.1, end_size=size * 4.5,
                            start_color=(0.1, 0.1, 0.1, 0.7), end_color=(0.3, 0.3, 0.3, 0.0),
                            texture="fx_smoke.png", max_particles=34))
    return kids


def rotor_wash(size):
    """Dust a low rotor of `size` metres raises from the ground under it; the vehicle's
    rotor_wash component keeps it on the ground within its reach and stops it above."""
    return emitter("RotorWash", rotation=UP, rate=3 * size, play_on_awake=False, lifetime=(0.8, 1.6),
                   speed=(size * 0.4, size * 0.9), cone=82, radius=size * 0.3, gravity=0.02, drag=1.6,
                   start_size=size * 0.1, end_size=size * 0.35,
                   start_color=(0.62, 0.56, 0.46, 0.5), end_color=(0.62, 0.56, 0.46, 0.0), texture="fx_smoke.png",
                   max_particles=60)


# ---- textures ------------------------------------------------------------------------------------

def _noise(rng, n):
    """A small tiling value-noise field in [0, 1], smoothed twice."""
    g = [[rng.random() for _ in range(n)] for _ in range(n)]

    def at(x, y):
        x0, y0 = int(math.floor(x)) % n, int(math.floor(y)) % n
        fx, fy = x - math.floor(x), y - math.floor(y)
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a, b = g[y0][x0], g[y0][(x0 + 1) % n]
        c, d = g[(y0 + 1) % n][x0], g[(y0 + 1) % n][(x0 + 1) % n]
        return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy
    return at


def _texture(kind, size=64):
    rng = random.Random(kind)
    coarse, fine = _noise(rng, 6), _noise(rng, 12)
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            u, v = (px + 0.5) / size * 2 - 1, (py + 0.5) / size * 2 - 1
            d = math.hypot(u, v)
            n = 0.65 * coarse((u + 1) * 3, (v + 1) * 3) + 0.35 * fine((u + 1) * 6, (v + 1) * 6)
            if kind == "fx_smoke":  # a soft, lumpy puff
                edge = 1 - d + (n - 0.5) * 0.55
                a = max(0.0, min(1.0, edge * 1.6)) ** 1.4
                lum = 0.78 + 0.22 * n
            elif kind == "fx_flame":  # a hot core fading out through licks of flame
                edge = 1 - d + (n - 0.5) * 0.6
                a = max(0.0, min(1.0, edge * 1.3)) ** 1.2
                lum = min(1.0, 0.55 + 0.6 * max(0.0, 1 - d * 1.4))
            elif kind == "fx_ring":  # a thin bright ring with a soft inner haze
                a = math.exp(-((d - 0.82) / 0.08) ** 2) + 0.15 * max(0.0, 0.8 - d)
                a = max(0.0, min(1.0, a * (0.8 + 0.4 * n)))
                lum = 1.0
            else:  # fx_scorch: a dark blotch with a ragged edge, darkest in the middle
                edge = 1 - d + (n - 0.5) * 0.7
                a = max(0.0, min(1.0, edge * 1.5)) ** 0.9 * 0.9
                lum = 0.05 + 0.1 * n * d
            c = int(round(255 * lum))
            row += bytes((c, c, c, int(round(255 * max(0.0, min(1.0, a))))))
        rows.append(row)
    return png_bytes(size, size, rows)


def write_textures(content_dir):
    folder = os.path.join(content_dir, "textures")
    os.makedirs(folder, exist_ok=True)
    for kind in TEXTURES:
        with open(os.path.join(folder, kind + ".png"), "wb") as f:
            f.write(_texture(kind))


def templates():
    return {"impact_" + s: impact(s) for s in SURFACES}
