"""The player's rig in the gameplay scene: look object, view and weapon cameras, weapons.

    Player            MouseLook (turns it), FPSInputController, GunHanddle
      Head            FPSController: sway and kick on top of the look
        MainCamera    the view; the zoom narrows it
          WeaponCamera  draws only the weapon layer, over the view
            rocket_launcher, rifle_1 ... rifle_5   (weapon 0 is the launcher; Kit under it, kit_rig.py)
"""

from .common import obj
from . import kit_rig, weapon_models
from .weapon_models import WEAPON_LAYER

PLAYER = "Player"
HEAD = PLAYER + "/Head"
VIEW = HEAD + "/MainCamera"
WEAPON_VIEW = VIEW + "/WeaponCamera"

# The HUD pieces the guns drive (hud.py builds them under HudCanvas).
GUN_HUD = {
    "crosshair": "HudCanvas/Crosshair/Across",
    "Small_crosshair": "HudCanvas/Crosshair/Down",
    "cross_hair_anim": "HudCanvas/Crosshair",
    "small_cross_hair_anim": "HudCanvas/Crosshair",
    "zoom_panel": "HudCanvas/ZoomHint",
    "non_zoom_panel": "HudCanvas/Crosshair",
    "machine_zoom_panel": "HudCanvas/Scope",
    "zoom_slider": "HudCanvas/Scope/ZoomSlider",
    "switch_btn": "HudCanvas/SwitchButton",
    "clip_size_panel": "HudCanvas/Cartridges",
    "head_shot_obj": "HudCanvas/HeadShot",
    "out_of_rockets": "HudCanvas/OutOfRockets",
    "ZoomFOVLists": [40, 20],
}

ALL_LAYERS_BUT_WEAPON = -1 & ~(1 << WEAPON_LAYER)


def player():
    weapons = [kit_rig.attach(weapon_models.launcher(WEAPON_VIEW, GUN_HUD), WEAPON_VIEW)] + \
        weapon_models.rifles(WEAPON_VIEW, GUN_HUD)
    weapon_camera = obj("WeaponCamera", components=[
        {"type": "Camera", "field_of_view": 60, "near_clip": 0.05, "far_clip": 10, "depth": 1, "clear": "depth",
         "culling_mask": 1 << WEAPON_LAYER}], children=weapons)
    view = obj("MainCamera", tag="MainCamera", components=[
        {"type": "Camera", "field_of_view": 60, "near_clip": 0.3, "far_clip": 1000,
         "culling_mask": ALL_LAYERS_BUT_WEAPON},
        {"type": "AudioListener"},
        # Off until a landing enemy rocket switches it on; it switches itself off.
        {"type": "CameraShake", "enabled": False, "strength": 0.25, "decay": 0.5, "angle": 1.0}], children=[weapon_camera])
    head = obj("Head", (0, 1.6, 0), components=[
        {"type": "FPSController", "FPSCamera": VIEW, "GunView": WEAPON_VIEW}], children=[view])
    return obj(PLAYER, (0, 8, 0), tag="Player", components=[
        {"type": "MouseLook"},
        {"type": "FPSInputController"},
        {"type": "GunHanddle", "FPScamera": VIEW},
    ], children=[head])
