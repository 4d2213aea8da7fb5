#!/usr/bin/env python3
"""Writes the scenes around the game: the boot scene and the main menu.

    tools/gen_menus.py [--content DIR]

Outputs (committed; run again after editing a module of tools/contentgen/):
  content/scenes/boot.json        the boot scene (boot_scene.py)
  content/scenes/main_menu.json   the main menu (main_menu_scene.py, loading_screen.py)
  content/sprites/switch_*.png    the settings' on and off switch faces (menu_sprites.py)
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from contentgen import boot_scene, main_menu_scene, menu_sprites  # noqa: E402
from contentgen.common import write  # noqa: E402


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--content", default=os.path.join(here, "..", "content"))
    args = ap.parse_args()
    write(os.path.join(args.content, "scenes", "boot.json"), boot_scene.scene())
    write(os.path.join(args.content, "scenes", "main_menu.json"), main_menu_scene.scene())
    menu_sprites.write_all(os.path.join(args.content, "sprites"))


if __name__ == "__main__":
    main()
