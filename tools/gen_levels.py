#!/usr/bin/env python3
"""Writes the gameplay content: level layouts, templates and the gameplay scene.

    tools/gen_levels.py [--content DIR]

Outputs (all committed; run again after editing a module of tools/contentgen/):
  content/levels/level_01.json ... level_30.json   the level layouts (levels.py)
  content/templates/*.json                         infantry, its projectiles and effects
                                                   (enemy_models.py), vehicles, barrel and
                                                   bird (vehicle_models.py), shot effects
                                                   (weapon_models.py), the ads object and the
                                                   house banner (ads_objects.py),
                                                   the golden bullet (kill_cam.py), the
                                                   player's ragdoll (player_health.py)
                                                   the tutorial's hint marker (tutorial_hints.py)
                                                   impacts by surface (effects.py)
  content/textures/fx_*.png                        the particle effects' smoke, flame, ring and scorch
  content/controllers/soldier_*.json               the soldiers' animation controllers
  content/controllers/privacy_slide.json           the more-games panel's privacy button slide
  content/sprites/scratch_stroke.png               the claw strokes of a close-range kill
  content/scenes/1.json                            the gameplay scene (scene1.py, with
                                                   hud.py and player_rig.py)
  content/sprites/*.png                            HUD pictures (hud_sprites.py), the kit's
                                                   lock marker (lock_marker.py)
  game/shared/level_count.h                        the number of levels, for the game, the
                                                   runner and the tests (written only when
                                                   the content is the repository's own)

Every layout is built from a per-level seeded generator, so the output only
changes when the generators do.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from contentgen import ads_objects, audio_objects, enemy_models, vehicle_models, weapon_models, hud_sprites, levels, scene1  # noqa: E402
from contentgen import kill_cam, player_health  # noqa: E402
from contentgen import kit_range, kit_rig, lock_marker  # noqa: E402
from contentgen import tutorial_hints  # noqa: E402
from contentgen import effects  # noqa: E402
from contentgen.common import write  # noqa: E402


ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HEADER = os.path.join(ROOT, "game", "shared", "level_count.h")


def level_count_header():
    return """#pragma once
// Written by tools/gen_levels.py from its level table (tools/contentgen/levels.py):
// change the table and run the generator again rather than editing this.
namespace game {

// The levels the game ships: content/levels/level_01 to level_%02d.
inline constexpr int shipped_levels = %d;

}  // namespace game
""" % (levels.LEVEL_COUNT, levels.LEVEL_COUNT)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--content", default=os.path.join(here, "..", "content"))
    args = ap.parse_args()
    for module in (enemy_models, vehicle_models, weapon_models, ads_objects,
                   kill_cam, player_health, kit_range, kit_rig,
                   tutorial_hints, effects):
        for name, t in module.templates().items():
            audio_objects.localise([t])
            write(os.path.join(args.content, "templates", name + ".json"), t)
    for name, c in list(enemy_models.controllers().items()) + list(ads_objects.controllers().items()):
        write(os.path.join(args.content, "controllers", name + ".json"), c)
    player_health.write_sprites(args.content)
    lock_marker.write_sprites(args.content)
    effects.write_textures(args.content)
    for i, row in enumerate(levels.LEVELS):
        write(os.path.join(args.content, "levels", "level_%02d.json" % (i + 1)), levels.level_layout(i + 1, row))
    write(os.path.join(args.content, "scenes", "1.json"), scene1.scene())
    write(os.path.join(args.content, "scenes", "range.json"), kit_range.scene())
    hud_sprites.write_all(os.path.join(args.content, "sprites"))
    if os.path.abspath(args.content) == os.path.join(ROOT, "content"):
        with open(HEADER, "w", encoding="utf-8") as f:
            f.write(level_count_header())


if __name__ == "__main__":
    main()
