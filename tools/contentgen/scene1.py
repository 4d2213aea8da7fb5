"""The gameplay scene "1": set-up, spawner, player, HUD, each from its own module."""

from .common import obj, colour
from . import ads_objects, audio_objects, hud, player_rig, support_items
from . import kill_cam, player_health, lock_marker
from . import loading_screen, tutorial_hints, store_ui, ui_motion
from .levels import LEVELS, SKIES, SKY_AMBIENT, SKY_FOG, RANDOM_AFTER, THEMES, ENV_NAMES, table, terrain
from .enemy_models import ENEMY_TEMPLATES


def setup():
    skies = len(SKIES)
    env_meta = {
        "type": "env_start_meta",
        "skyboxes": SKIES,
        "ambient_color": [colour(c) for c in SKY_AMBIENT],
        "fog_color": [colour(c) for c in SKY_FOG],
        "public_seq_array": table("sky"),
        "seq_array": list(range(skies)),
        "random_after_no": RANDOM_AFTER,
        "start_effects_type": "random_after",
        "fog_intial_value": 0.003,
        "fog_final_value": 0.005,
        "fog_value": "use_fog",
        "dir_light": "Sun",
    }
    starter = {
        "type": "game_starter",
        "env": ["Terrain/%s" % name for name in ENV_NAMES],
        "env_array": [None] + ["level_%02d" % (i + 1) for i in range(len(LEVELS))],
        "env_array_pos": [None] + ["LevelPlaces/place_%02d" % (i + 1) for i in range(len(LEVELS))],
        "prefabs_enemy_objs": ENEMY_TEMPLATES,
        "Tut_Enemy": "tutorial_enemy",
        "level_show_text": "StartCanvas/StartPanel/LevelText",
        "start_panel": "StartCanvas/StartPanel",
        "start_objs": hud.START_OBJS,
        "Tutorial": "Tutorial",
        "play_it_is": False,
    }
    return obj("Setup", components=[starter, env_meta, {"type": "env_component_toner"}])


def spawner():
    return obj("EnemySpawner", tag="enemy_spawner", components=[{
        "type": "enemy_spawner",
        "number_of_waves": table("waves"),
        "max_number_of_waves": table("bound"),
        "enemy_soldier_prefab": "soldier",
        "number_of_helis": table("helis"),
        "heli_prefab": "helicopter",
        "number_of_humvees": table("humvees"),
        "humvee_prefab": "humvee",
        "number_of_drone": table("drones"),
        "drone_prefab": "drone",
    }])


def scene():
    places = [obj("place_%02d" % (i + 1), (0, 0, 0)) for i in range(len(LEVELS))]
    objects = [
        # The set-up comes first: its creation places the level that the others read.
        setup(),
        obj("LevelPlaces", children=places),
        obj("Terrain", children=[terrain(i, THEMES[i]) for i in range(len(THEMES))]),
        spawner(),
        hud.hud_object(),
        player_rig.player(),
        lock_marker.lock_canvas(),
        obj("Sun", (0, 60, 0), rotation=(50, -30, 0),
            components=[{"type": "Light", "color": colour((1, 0.96, 0.86)), "intensity": 1.1}]),
        obj("Render", components=[{"type": "RenderSettings", "fog": True, "fog_mode": "exponential", "fog_density": 0.004,
                                   "fog_color": colour(SKY_FOG[0]), "ambient_color": colour(SKY_AMBIENT[0]),
                                   "sky": SKIES[0]}]),
        tutorial_hints.tutorial_object(),
        tutorial_hints.tut_manager(),
        tutorial_hints.tutorial_end_canvas(),
        hud.hud_canvas(),
        hud.panel_canvas(),
        hud.start_canvas(),
        *support_items.objects(),
        *ads_objects.objects(),
        loading_screen.loading_canvas(["HudCanvas"]),
        store_ui.level_store_canvas(),
    ]
    made = ads_objects.add_to_scene(audio_objects.add_to_scene(kill_cam.add_to_scene(player_health.add_to_scene(objects))))
    return {"objects": ui_motion.place(made, hud.MOTION)}
