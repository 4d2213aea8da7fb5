#!/usr/bin/env python3
"""Draws the HUD's icons into one sprite atlas.

    tools/gen_icons.py [--content DIR] [--preview FILE]

Outputs (committed): content/sprites/hud_icons.png, the atlas, and
content/sprites/hud_icons.atlas.json, the place of each picture in it
({"size": [w, h], "regions": {"fire": [x, y, w, h], ...}}, pixels from the top
left). An Image names a region as "hud_icons:fire".

Every control comes in three states: "NAME" (at rest), "NAME_pressed" (lit
and pressed in) and "NAME_disabled" (greyed, for a control that cannot act).
Beside them: a count badge, a cooldown ring, the hit markers (body, head, kill),
the hit-direction arc and the ammunition pictures. Glyphs are drawn white on a
dark disc so an Image's colour can tint them; the hit markers are white so the
colour-blind-safe palette is the game's to choose.

Needs pycairo (Debian: python3-cairo; run with /usr/bin/python3). Vector
drawing, so the same code draws any cell size.
"""

import argparse
import json
import math
import os

import cairo

CELL = 128
PAD = 2  # transparent pixels around each cell, so filtering never bleeds a neighbour in
COLUMNS = 8

WHITE = (1.0, 1.0, 1.0)
ACCENT = (0.96, 0.72, 0.18)  # pressed: amber, readable for every kind of colour vision
DISC = (0.08, 0.09, 0.08)


# ---- glyphs: each draws in a unit square (0..1, y down) centred on 0.5, 0.5 -----------------------

def g_fire(c):
    # A crosshair over a bullet's tip: the press that shoots.
    c.set_line_width(0.07)
    c.arc(0.5, 0.5, 0.26, 0, 2 * math.pi)
    c.stroke()
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        c.move_to(0.5 + dx * 0.14, 0.5 + dy * 0.14)
        c.line_to(0.5 + dx * 0.38, 0.5 + dy * 0.38)
    c.stroke()
    c.arc(0.5, 0.5, 0.06, 0, 2 * math.pi)
    c.fill()


def magnifier(c):
    c.set_line_width(0.08)
    c.arc(0.44, 0.44, 0.22, 0, 2 * math.pi)
    c.stroke()
    c.set_line_width(0.12)
    c.move_to(0.6, 0.6)
    c.line_to(0.8, 0.8)
    c.stroke()


def g_zoom_out(c):
    magnifier(c)
    c.set_line_width(0.07)
    c.move_to(0.33, 0.44)
    c.line_to(0.55, 0.44)
    c.stroke()


def g_zoom_in(c):
    g_zoom_out(c)
    c.move_to(0.44, 0.33)
    c.line_to(0.44, 0.55)
    c.stroke()


def arrow_arc(c, start, end, r=0.28):
    c.set_line_width(0.08)
    c.arc(0.5, 0.5, r, start, end)
    c.stroke()
    # The head at the arc's end, pointing along it.
    x, y = 0.5 + r * math.cos(end), 0.5 + r * math.sin(end)
    tx, ty = -math.sin(end), math.cos(end)
    nx, ny = math.cos(end), math.sin(end)
    c.move_to(x + tx * 0.12, y + ty * 0.12)
    c.line_to(x + nx * 0.1, y + ny * 0.1)
    c.line_to(x - nx * 0.1, y - ny * 0.1)
    c.close_path()
    c.fill()


def g_reload(c):
    arrow_arc(c, math.radians(200), math.radians(340))
    arrow_arc(c, math.radians(20), math.radians(160))
    # A magazine in the middle.
    c.rectangle(0.44, 0.38, 0.12, 0.24)
    c.fill()


def rifle_shape(c, y=0.5):
    c.rectangle(0.1, y - 0.04, 0.22, 0.1)   # stock
    c.rectangle(0.3, y - 0.05, 0.28, 0.09)  # receiver
    c.rectangle(0.56, y - 0.025, 0.36, 0.045)  # barrel
    c.rectangle(0.36, y - 0.14, 0.2, 0.06)  # scope
    c.rectangle(0.42, y + 0.03, 0.07, 0.12)  # magazine
    c.fill()


def launcher_shape(c, y=0.5):
    c.rectangle(0.12, y - 0.06, 0.6, 0.12)
    c.fill()
    c.move_to(0.72, y - 0.1)
    c.line_to(0.9, y)
    c.line_to(0.72, y + 0.1)
    c.close_path()
    c.fill()
    c.rectangle(0.3, y + 0.06, 0.05, 0.12)
    c.rectangle(0.46, y + 0.06, 0.05, 0.1)
    c.fill()


def swap_arrows(c):
    c.set_line_width(0.05)
    c.move_to(0.2, 0.78)
    c.line_to(0.8, 0.78)
    c.stroke()
    c.move_to(0.86, 0.78)
    c.line_to(0.76, 0.72)
    c.line_to(0.76, 0.84)
    c.close_path()
    c.fill()


def g_switch_rifle(c):
    rifle_shape(c, 0.42)
    swap_arrows(c)


def g_switch_launcher(c):
    launcher_shape(c, 0.42)
    swap_arrows(c)


def g_air_strike(c):
    # A jet seen from above, a bomb falling from it.
    c.move_to(0.5, 0.1)
    c.line_to(0.56, 0.3)
    c.line_to(0.86, 0.44)
    c.line_to(0.86, 0.5)
    c.line_to(0.56, 0.44)
    c.line_to(0.55, 0.58)
    c.line_to(0.64, 0.66)
    c.line_to(0.64, 0.7)
    c.line_to(0.5, 0.66)
    c.line_to(0.36, 0.7)
    c.line_to(0.36, 0.66)
    c.line_to(0.45, 0.58)
    c.line_to(0.44, 0.44)
    c.line_to(0.14, 0.5)
    c.line_to(0.14, 0.44)
    c.line_to(0.44, 0.3)
    c.close_path()
    c.fill()
    c.save()
    c.translate(0.76, 0.8)
    c.scale(0.06, 0.1)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.fill()


def g_medic_kit(c):
    # A case with a cross cut out of it.
    c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    rounded(c, 0.16, 0.3, 0.68, 0.5, 0.07)
    # The cross as one outline, so the even-odd rule cuts it out whole.
    a, b, lo, hi = 0.45, 0.55, 0.33, 0.67
    top, bottom, mid0, mid1 = 0.38, 0.72, 0.5, 0.6
    c.move_to(a, top)
    for x, y in ((b, top), (b, mid0), (hi, mid0), (hi, mid1), (b, mid1), (b, bottom), (a, bottom), (a, mid1),
                 (lo, mid1), (lo, mid0), (a, mid0)):
        c.line_to(x, y)
    c.close_path()
    c.fill()
    c.set_fill_rule(cairo.FILL_RULE_WINDING)
    c.set_line_width(0.06)
    rounded(c, 0.38, 0.18, 0.24, 0.16, 0.04)
    c.stroke()


def g_pause(c):
    c.rectangle(0.32, 0.26, 0.12, 0.48)
    c.rectangle(0.56, 0.26, 0.12, 0.48)
    c.fill()


def shield(c):
    c.move_to(0.5, 0.14)
    c.line_to(0.8, 0.26)
    c.curve_to(0.8, 0.56, 0.68, 0.76, 0.5, 0.88)
    c.curve_to(0.32, 0.76, 0.2, 0.56, 0.2, 0.26)
    c.close_path()


def g_armour(c):
    shield(c)
    c.fill()


def g_kills(c):
    # A skull: the count of enemies killed.
    c.arc(0.5, 0.44, 0.26, 0, 2 * math.pi)
    c.fill()
    c.rectangle(0.36, 0.58, 0.28, 0.2)
    c.fill()
    c.set_operator(cairo.OPERATOR_CLEAR)
    c.arc(0.4, 0.45, 0.07, 0, 2 * math.pi)
    c.arc(0.6, 0.45, 0.07, 0, 2 * math.pi)
    c.fill()
    c.move_to(0.5, 0.54)
    c.line_to(0.46, 0.62)
    c.line_to(0.54, 0.62)
    c.close_path()
    c.fill()
    for x in (0.43, 0.5, 0.57):
        c.rectangle(x - 0.012, 0.7, 0.024, 0.09)
    c.fill()
    c.set_operator(cairo.OPERATOR_OVER)


def g_enemies(c):
    # A soldier's head and shoulders: the count of enemies left.
    c.arc(0.5, 0.34, 0.15, 0, 2 * math.pi)
    c.fill()
    c.move_to(0.2, 0.86)
    c.curve_to(0.2, 0.6, 0.34, 0.54, 0.5, 0.54)
    c.curve_to(0.66, 0.54, 0.8, 0.6, 0.8, 0.86)
    c.close_path()
    c.fill()
    c.rectangle(0.32, 0.2, 0.36, 0.06)  # helmet brim
    c.fill()


def g_breath(c):
    # Lungs with a pause bar between: hold the breath.
    for side in (-1, 1):
        c.save()
        c.translate(0.5 + side * 0.16, 0.55)
        c.scale(0.13, 0.24)
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()
        c.fill()
    c.rectangle(0.47, 0.18, 0.06, 0.3)
    c.fill()


def g_settings(c):
    c.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    teeth = 8
    for k in range(teeth * 2):
        a = k * math.pi / teeth
        r = 0.36 if k % 2 == 0 else 0.27
        for da in (-0.17, 0.17):
            x, y = 0.5 + r * math.cos(a + da), 0.5 + r * math.sin(a + da)
            if k == 0 and da < 0:
                c.move_to(x, y)
            else:
                c.line_to(x, y)
    c.close_path()
    c.new_sub_path()
    c.arc(0.5, 0.5, 0.12, 0, 2 * math.pi)
    c.fill()
    c.set_fill_rule(cairo.FILL_RULE_WINDING)


def g_rifle(c):
    rifle_shape(c)


def g_launcher(c):
    launcher_shape(c)


def g_cartridge(c):
    rounded(c, 0.4, 0.36, 0.2, 0.5, 0.03)
    c.fill()
    c.move_to(0.4, 0.38)
    c.curve_to(0.4, 0.2, 0.47, 0.12, 0.5, 0.1)
    c.curve_to(0.53, 0.12, 0.6, 0.2, 0.6, 0.38)
    c.close_path()
    c.fill()


def rounded(c, x, y, w, h, r):
    c.new_sub_path()
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    c.close_path()


# Controls: every one gets the three states on a disc.
CONTROLS = {
    "fire": g_fire, "zoom_in": g_zoom_in, "zoom_out": g_zoom_out, "reload": g_reload,
    "switch_rifle": g_switch_rifle, "switch_launcher": g_switch_launcher, "air_strike": g_air_strike,
    "medic_kit": g_medic_kit, "pause": g_pause, "breath": g_breath, "settings": g_settings,
}
# Status pictures: drawn bare (no disc), one state.
STATUS = {"armour": g_armour, "kills": g_kills, "enemies": g_enemies, "rifle": g_rifle, "launcher": g_launcher,
          "cartridge": g_cartridge}


def control(state, glyph):
    def draw(c):
        # The disc: dark and translucent at rest, amber when pressed, grey when disabled.
        if state == "pressed":
            c.set_source_rgba(*ACCENT, 0.95)
        elif state == "disabled":
            c.set_source_rgba(0.25, 0.25, 0.25, 0.45)
        else:
            c.set_source_rgba(*DISC, 0.62)
        c.arc(0.5, 0.5, 0.47 if state != "pressed" else 0.45, 0, 2 * math.pi)
        c.fill()
        c.set_line_width(0.025)
        c.set_source_rgba(1, 1, 1, 0.8 if state != "disabled" else 0.3)
        c.arc(0.5, 0.5, 0.46 if state != "pressed" else 0.44, 0, 2 * math.pi)
        c.stroke()
        c.save()
        # Pressed: the glyph sinks a little; its colour turns dark on the amber.
        s = 0.62 if state != "pressed" else 0.58
        c.translate(0.5 - s / 2, 0.5 - s / 2 + (0.01 if state == "pressed" else 0))
        c.scale(s, s)
        if state == "pressed":
            c.set_source_rgb(*DISC)
        elif state == "disabled":
            c.set_source_rgba(0.7, 0.7, 0.7, 0.5)
        else:
            c.set_source_rgb(*WHITE)
        glyph(c)
        c.restore()
    return draw


def status(glyph):
    def draw(c):
        # A dark outline under the white glyph keeps it readable over snow and sky.
        c.save()
        c.push_group()
        c.set_source_rgb(*WHITE)
        glyph(c)
        mask = c.pop_group()
        for dx, dy in ((-0.02, 0), (0.02, 0), (0, -0.02), (0, 0.02)):
            c.save()
            c.translate(dx, dy)
            c.set_source_rgba(0, 0, 0, 0.6)
            c.mask(mask)
            c.restore()
        c.set_source(mask)
        c.paint()
        c.restore()
    return draw


def badge(c):
    c.set_source_rgba(0.78, 0.1, 0.08, 1)
    c.arc(0.5, 0.5, 0.44, 0, 2 * math.pi)
    c.fill()
    c.set_source_rgba(1, 1, 1, 1)
    c.set_line_width(0.06)
    c.arc(0.5, 0.5, 0.44, 0, 2 * math.pi)
    c.stroke()


def cooldown(c):
    # A dark veil that an Image's radial fill sweeps away as the control recovers.
    c.set_source_rgba(0, 0, 0, 0.62)
    c.arc(0.5, 0.5, 0.47, 0, 2 * math.pi)
    c.fill()


def marker_strokes(c, inner, outer, width):
    c.set_line_width(width)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    for sx, sy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
        k = 1 / math.sqrt(2)
        c.move_to(0.5 + sx * inner * k, 0.5 + sy * inner * k)
        c.line_to(0.5 + sx * outer * k, 0.5 + sy * outer * k)
    c.stroke()


def outlined(draw_white):
    def draw(c):
        c.push_group()
        c.set_source_rgb(*WHITE)
        draw_white(c)
        mask = c.pop_group()
        c.set_source_rgba(0, 0, 0, 0.7)
        for dx, dy in ((-0.015, 0), (0.015, 0), (0, -0.015), (0, 0.015)):
            c.save()
            c.translate(dx, dy)
            c.mask(mask)
            c.restore()
        c.set_source(mask)
        c.paint()
    return draw


def hit_body(c):
    marker_strokes(c, 0.14, 0.34, 0.06)


def hit_head(c):
    # Longer, heavier strokes and a diamond at the heart: a head shot reads at a glance.
    marker_strokes(c, 0.12, 0.44, 0.08)
    c.move_to(0.5, 0.42)
    c.line_to(0.56, 0.5)
    c.line_to(0.5, 0.58)
    c.line_to(0.44, 0.5)
    c.close_path()
    c.fill()


def hit_kill(c):
    marker_strokes(c, 0.12, 0.44, 0.08)
    c.set_line_width(0.05)
    c.arc(0.5, 0.5, 0.2, 0, 2 * math.pi)
    c.stroke()


def hit_arc(c):
    # The arc of a ring's upper side: turned about the screen centre toward a hit's source.
    c.set_line_width(0.07)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.arc(0.5, 1.6, 1.45, math.radians(-90 - 14), math.radians(-90 + 14))
    c.stroke()


def turned(draw, quarter_turns):
    """`draw` turned clockwise about the cell's centre by quarter turns."""
    def draw_turned(c):
        c.translate(0.5, 0.5)
        c.rotate(quarter_turns * math.pi / 2)
        c.translate(-0.5, -0.5)
        draw(c)
    return draw_turned


def pictures():
    out = {}
    for name, glyph in CONTROLS.items():
        for state in ("", "_pressed", "_disabled"):
            out[name + state] = control(state[1:] or "rest", glyph)
    for name, glyph in STATUS.items():
        out[name] = status(glyph)
    out["badge"] = badge
    out["cooldown"] = cooldown
    out["hit_body"] = outlined(hit_body)
    out["hit_head"] = outlined(hit_head)
    out["hit_kill"] = outlined(hit_kill)
    out["hit_arc"] = outlined(hit_arc)
    # The same arc turned to each other side: right, behind (below) and left.
    for side, turns in (("right", 1), ("back", 2), ("left", 3)):
        out["hit_arc_" + side] = outlined(turned(hit_arc, turns))
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--content", default=os.path.join(here, "..", "content"))
    ap.add_argument("--preview", help="also write the atlas on a grey ground to this PNG, to look at")
    args = ap.parse_args()
    pics = pictures()
    rows = (len(pics) + COLUMNS - 1) // COLUMNS
    step = CELL + 2 * PAD
    width, height = COLUMNS * step, rows * step
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    regions = {}
    for i, (name, draw) in enumerate(pics.items()):
        x, y = (i % COLUMNS) * step + PAD, (i // COLUMNS) * step + PAD
        c = cairo.Context(surface)
        c.rectangle(x, y, CELL, CELL)
        c.clip()
        c.translate(x, y)
        c.scale(CELL, CELL)
        c.set_source_rgb(*WHITE)
        draw(c)
        regions[name] = [x, y, CELL, CELL]
    sprites = os.path.join(args.content, "sprites")
    os.makedirs(sprites, exist_ok=True)
    surface.write_to_png(os.path.join(sprites, "hud_icons.png"))
    with open(os.path.join(sprites, "hud_icons.atlas.json"), "w") as f:
        json.dump({"size": [width, height], "regions": regions}, f, indent=1, sort_keys=True)
        f.write("\n")
    if args.preview:
        ground = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
        c = cairo.Context(ground)
        c.set_source_rgb(0.45, 0.55, 0.4)
        c.paint()
        c.set_source_surface(surface)
        c.paint()
        ground.write_to_png(args.preview)
    print("sprites/hud_icons.png  %d x %d, %d pictures" % (width, height, len(regions)))


if __name__ == "__main__":
    main()
