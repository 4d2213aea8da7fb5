"""The player's side of being shot: the trigger volume that enemy projectiles
touch and the health component on the player, the damage overlay and the
scratches of a close-range kill, the player's ragdoll, and the level-start reset
of the golden-bullet flag. Its sprites are drawn here too."""

import math
import os
import struct

from .common import obj, rect, image, mesh, png_bytes, colour

SCRATCH = "scratch_stroke"


def add_to_scene(objects):
    """Puts the health pieces on the player object and adds the overlay canvas."""
    for o in objects:
        if o.get("tag") == "Player":
            o.setdefault("components", []).extend([
                # Enemy projectiles hurt the player when they pass through this volume:
                # his body, from the boots to just over the head (the camera stands 1.6
                # above the player object and settles 0.3 higher). Aimed shots that miss
                # the camera by a unit or more sideways go past him.
                {"type": "BoxCollider", "is_trigger": True, "center": [0, 1.0, 0], "size": [0.8, 2.2, 0.8]},
                {"type": "player_damage_controller", "damage_shower_texture": "DamageCanvas/Overlay",
                 "scraths": "DamageCanvas/Scratches", "ingame_panel": "HudCanvas", "ragdol_player": "player_ragdoll"},
            ])
    objects.append(obj("DamageCanvas", components=[{"type": "Canvas", "sort_order": 5}], children=[
        # The renderer's last pass tints the screen's edges (under the HUD).
        obj("Overlay", components=[rect((0, 0), (1, 1)), {"type": "EdgeVignette", "color": colour((0.75, 0.04, 0.02), 1.0),
                                                          "raycast_target": False}]),
        scratches(),
    ]))
    objects.append(obj("GoldenBulletSetter", components=[{"type": "golden_bullet_setter"}]))
    return objects


# Three claw strokes across the view: (centre x, centre y, turn in degrees) on the canvas.
MARKS = [(-170, 40, -52), (-20, 10, -48), (130, -20, -55)]


def scratches():
    """A close-range kill's claw marks: each stroke is drawn in along its length,
    then torn wider (scratch_effect), over a faint red wash."""
    marks = []
    for i, (x, y, turn) in enumerate(MARKS):
        path = "DamageCanvas/Scratches/Mark_%d" % i
        marks.append(obj("Mark_%d" % i, rotation=(0, 0, turn), components=[
            rect((0.5, 0.5), (0.5, 0.5), (150, 34), (x, y)), image((0.3, 0.02, 0.02), 0.0, raycast_target=False),
            {"type": "scratch_effect", "child_image": path + "/Cut"}],
            children=[obj("Cut", components=[rect((0, 0), (1, 1)), image((1, 1, 1), 0.95, sprite=SCRATCH,
                                                                             fill_method="horizontal", fill_amount=0.0,
                                                                             raycast_target=False)])]))
    return obj("Scratches", active=False, components=[rect((0, 0), (1, 1)), image((0.6, 0.02, 0.02), 0.18,
                                                                                  raycast_target=False)],
               children=marks)


def player_ragdoll():
    """The player's body thrown down by a close-range kill."""
    uniform = (0.28, 0.30, 0.24)
    parts = [("Chest", (0, 1.2, 0), (0.44, 0.5, 0.26), uniform, 3.0),
             ("Head", (0, 1.62, 0), (0.24, 0.26, 0.24), (0.80, 0.62, 0.48), 0.6),
             ("ArmL", (-0.32, 1.15, 0), (0.11, 0.56, 0.11), uniform, 0.6),
             ("ArmR", (0.32, 1.15, 0), (0.11, 0.56, 0.11), uniform, 0.6),
             ("LegL", (-0.11, 0.48, 0), (0.15, 0.86, 0.15), uniform, 1.2),
             ("LegR", (0.11, 0.48, 0), (0.15, 0.86, 0.15), uniform, 1.2)]
    children = [obj(n, p, scale=s, components=[mesh("sphere" if n == "Head" else "box", c),
                                               {"type": "BoxCollider"}, {"type": "Rigidbody", "mass": m}])
                for n, p, s, c, m in parts]
    return obj("player_ragdoll", components=[{"type": "effect_lifetime", "seconds": 6}], children=children)


def templates():
    return {"player_ragdoll": player_ragdoll()}


# ---- sprites ---------------------------------------------------------------

def _png(path, w, h, pixel):
    rows = [b"".join(struct.pack("BBBB", *pixel(x, y)) for x in range(w)) for y in range(h)]
    with open(path, "wb") as f:
        f.write(png_bytes(w, h, rows))


def _stroke(x, y, w=128, h=16):
    # One torn stroke along the picture, thickest in its middle, ragged at its edges.
    t = (x + 0.5) / w
    half = 2.0 + 5.0 * math.sin(math.pi * t) + 0.8 * math.sin(x * 1.7)
    d = abs((y + 0.5) - h / 2)
    a = max(0.0, min(1.0, (half - d) / 1.5))
    return 150, 20, 15, int(235 * a)


def write_sprites(content_dir):
    folder = os.path.join(content_dir, "sprites")
    os.makedirs(folder, exist_ok=True)
    _png(os.path.join(folder, SCRATCH + ".png"), 128, 16, _stroke)
