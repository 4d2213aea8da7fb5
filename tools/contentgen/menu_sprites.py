"""Pictures the menus draw: the on and off faces of the music and sound switches."""

import math
import os

from .hud_sprites import render

SIZE = (200, 70)
ASPECT = SIZE[0] / SIZE[1]


def switch(on):
    """A rounded track with its knob at the right (on, green) or the left (off, grey)."""
    track = (0.22, 0.6, 0.25) if on else (0.32, 0.33, 0.31)
    rim = (0.1, 0.12, 0.1)
    knob_x = ASPECT - 0.5 if on else 0.5

    def shade(u, v):
        x, y = u * ASPECT, v  # units of the height
        # Distance outside the track's capsule (0.5 round at both ends).
        cx = min(max(x, 0.5), ASPECT - 0.5)
        d = math.hypot(x - cx, y - 0.5)
        if d > 0.5:
            return (0, 0, 0, 0)
        k = math.hypot(x - knob_x, y - 0.5)
        if k < 0.38:
            lit = 0.92 + 0.08 * (0.5 - y)
            return (lit, lit, lit * 0.97, 1)
        if k < 0.42 or d > 0.46:
            return rim + (1,)
        return track + (1,)
    return shade


SPRITES = {"switch_on": switch(True), "switch_off": switch(False)}


def write_all(sprite_dir):
    os.makedirs(sprite_dir, exist_ok=True)
    for name, shade in SPRITES.items():
        with open(os.path.join(sprite_dir, name + ".png"), "wb") as f:
            f.write(render(SIZE, shade))
