"""The kit's lock marker over its target in the gameplay scene.

While the seeker launcher waits on a target in its cone, amber corner brackets
close in on it; once the lock takes, red brackets with a diamond sit on it. The
marker (lock_on_marker, game/kit) follows the target on screen and goes when the
lock is lost, the launcher is put away or its rockets are spent. It has its own
canvas, under the HUD's, so the buttons and the crosshair stay on top.
"""

import os

from .common import obj, rect, image
from .hud_sprites import render
from .ui_kit import canvas

LOCK_ON = "kit_lock_on"
LOCKED = "kit_locked"
SIZE = 88  # canvas units, when closed on the target
CANVAS = "LockCanvas"

AMBER = (1.0, 0.72, 0.12)
RED = (1.0, 0.16, 0.1)


def _corners(x, y, arm, width):
    """True on four L-shaped brackets at the corners of the square |x|, |y| <= 0.9."""
    ax, ay = abs(x), abs(y)
    on_edge_x = 0.9 - width <= ax <= 0.9 and ay >= 0.9 - arm and ay <= 0.9
    on_edge_y = 0.9 - width <= ay <= 0.9 and ax >= 0.9 - arm and ax <= 0.9
    return on_edge_x or on_edge_y


def _dark_rim(inside, x, y, colour):
    # A thin dark rim keeps the brackets readable against a bright sky.
    if inside(x, y):
        return colour + (1,)
    for dx, dy in ((0.03, 0), (-0.03, 0), (0, 0.03), (0, -0.03)):
        if inside(x + dx, y + dy):
            return (0, 0, 0, 0.55)
    return (0, 0, 0, 0)


def lock_on(u, v):
    x, y = u * 2 - 1, v * 2 - 1
    return _dark_rim(lambda a, b: _corners(a, b, 0.38, 0.09), x, y, AMBER)


def locked(u, v):
    x, y = u * 2 - 1, v * 2 - 1

    def inside(a, b):
        diamond = 0.16 <= abs(a) + abs(b) <= 0.26
        return _corners(a, b, 0.5, 0.12) or diamond
    return _dark_rim(inside, x, y, RED)


def write_sprites(content):
    sprite_dir = os.path.join(content, "sprites")
    os.makedirs(sprite_dir, exist_ok=True)
    for name, shade in ((LOCK_ON, lock_on), (LOCKED, locked)):
        with open(os.path.join(sprite_dir, name + ".png"), "wb") as f:
            f.write(render((96, 96), shade))


def lock_canvas():
    from .player_rig import WEAPON_VIEW  # the rig builds the kit, which names these pictures
    launcher = WEAPON_VIEW + "/rocket_launcher/Kit/KitLauncher"
    marker = obj("Marker", active=False, components=[
        rect((0, 0), (0, 0), (SIZE, SIZE)), image((1, 1, 1), 1.0, sprite=LOCK_ON, raycast_target=False)])
    return canvas(CANVAS, [marker], sort_order=0, extra=[
        {"type": "lock_on_marker", "launcher": launcher, "marker": CANVAS + "/Marker", "hud_panel": "HudCanvas",
         "wait_scale": 2.2}])
