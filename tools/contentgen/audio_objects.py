"""Sound, music, languages and subtitles of a scene: the voice-cue player, the
music, the language manager, the subtitle canvas, the main camera's menu sounds,
and a localiser on every text whose authored words are a key of the language table."""

from .common import obj, rect, text, image, label
from .language_table import LANGUAGES, UI_TEXTS

VOICE_CLIPS = {
    "take_cover": "take_cover",
    "attack": "attack",
    "explode": "explosion_1",
    "heli_rocketVocals": ["heli_rocket_1", "heli_rocket_2"],
    "mans_left": ["mans_left_%d" % i for i in range(6)],
    "dont_waste_bullet": ["dont_waste_1", "dont_waste_2"],
    "golden_bullet": ["golden_1", "golden_2"],
    "head_shot": "head_shot",
    "under_heavyFire": "under_heavy_fire_1",
    "kill_them_all": ["kill_them_all_1", "kill_them_all_2"],
    "looser": "looser",
    "mission_accom": ["mission_accom_1", "mission_accom_2"],
    "enemy_die": ["enemy_die_1", "enemy_die_2", "enemy_die_3"],
    "open_fire": "open_fire",
    "random_military_sound": "radio_check",
    "request_air_support": "request_air_support",
    "shoot_for_head": "shoot_for_head",
    "try_again": "try_again",
    "try_some_time": "try_some_time",
    "under_heavy_fire": "under_heavy_fire_2",
    "you_are_notgood": "you_are_notgood",
    "you_not_forjob": "you_not_forjob",
    "you_are_spotted": ["spotted_1", "spotted_2"],
    "generic_mission_fail": ["mission_fail_1", "mission_fail_2"],
    "spotted_sound": "spotted_sound",
    "wave_sounds": ["wave_1", "wave_2", "wave_3"],
    "shoot_Sound": "shot_1",
}

MENU_CLIPS = {
    "gamestart": "game_start",
    "click": "click",
    "air_strike_sound": "air_strike",
    "request_air_strike": "request_air_strike",
    "open_fire": "open_fire",
    "mission_accomplish": "mission_accom_1",
    "under_heavy_fire": "under_heavy_fire_1",
    "player_killed": ["player_killed_1", "player_killed_2"],
    "play_sound": "button_press",
}

SUBTITLES = "SubtitleCanvas"
# Where the subtitles setting goes: the pause panel's box, above its buttons, and
# the main menu's settings panel, under the music and sound switches.
PAUSE_BOX = "PanelCanvas/PausePanel/Box"
MENU_SETTINGS = "MenuCanvas/Settings"


def source(bus, **extra):
    s = {"type": "AudioSource", "bus": bus}
    s.update(extra)
    return s


def language_manager():
    return obj("LanguageManager", components=[
        {"type": "Language_Changer_Manager", "languageFiles": [name for _, name, _ in LANGUAGES]}])


def voice_player():
    player = {"type": "interactive_sound_player", "generic_vol": 0.3, "subtitles": SUBTITLES}
    player.update(VOICE_CLIPS)
    return obj("InteractiveSound", components=[source("sound"), player, {"type": "AudioPause1", "isMusic": False}])


def music():
    # Tagged so the first round to strike an enemy, or the player, can start the combat track.
    return obj("Music", tag="music", components=[
        source("music", clip="music_calm", loop=True),
        {"type": "ingame_music", "clip1": "music_calm", "clip2": "music_combat"},
        {"type": "AudioPause1", "isMusic": True}])


def subtitle_canvas():
    line = obj("Line", components=[rect((0, 0), (1, 1), (-24, -8)), text("", 22, (1, 0.95, 0.8))])
    # Top centre, between the health bar and the kill count: clear of every control,
    # the ammunition and the weapon in hand, and small enough to read past.
    panel = obj("SubtitlePanel", components=[rect((0.5, 1), (0.5, 1), (520, 66), (0, -50)), image((0, 0, 0), 0.45)],
                children=[line])
    return obj(SUBTITLES, tag="kill_cam_hidden", components=[
        {"type": "Canvas", "sort_order": 5},
        {"type": "voice_subtitles", "panel": SUBTITLES + "/SubtitlePanel", "label": SUBTITLES + "/SubtitlePanel/Line"}],
        children=[panel])


def subtitle_setting(parent_path, anchor, y, camera_path=None, click=("play_fx", "play_click_sound"), height=56):
    """A row "SUBTITLES" with a YES / NO toggle (the profile's "subtitles")."""
    me = parent_path + "/SubtitlesSetting"
    clicks = [{"target": me, "component": "subtitles_switch", "method": "toggle_subtitles"}]
    if camera_path:
        clicks.append({"target": camera_path, "component": click[0], "method": click[1]})
    caption = text("SUBTITLES", 30, (0.85, 0.85, 0.85), align="middle_left")
    return obj("SubtitlesSetting", components=[rect(anchor, anchor, (560, height), (0, y)),
                                              {"type": "subtitles_switch", "text": me + "/Toggle/Label"}],
               children=[obj("Caption", components=[rect((0, 0), (0.6, 1)), caption]),
                         obj("Toggle", components=[rect((0.65, 0), (1, 1)), image((0.78, 0.55, 0.12), 0.9),
                                                   {"type": "Button", "on_click": clicks}],
                             children=[label("", 30)])])  # the switch writes YES or NO


def camera_sounds(hud_click):
    """PlayFX everywhere; the HUD's play_fx (which also answers "Click", muted or
    not) only where the HUD is, so a muted menu stays silent."""
    fx = {"type": "PlayFX"}
    fx.update(MENU_CLIPS)
    hud = [{"type": "play_fx", "click_sound": "click"}] if hud_click else []
    return [source("sound"), fx] + hud + [{"type": "AudioPause1", "isMusic": False}]


def _walk(objects):
    for o in objects:
        yield o
        yield from _walk(o.get("children", []))


def localise(objects):
    """Adds the localiser to every text whose words are a key of the table."""
    for o in _walk(objects):
        comps = o.get("components", [])
        types = [c["type"] for c in comps]
        if "Langauge_Changer_UI_Text" in types:
            continue
        if any(c["type"] == "Text" and c.get("text") in UI_TEXTS for c in comps):
            comps.append({"type": "Langauge_Changer_UI_Text"})


def _find(objects, path):
    head, _, rest = path.partition("/")
    for o in objects:
        if o.get("name") == head:
            return _find(o.get("children", []), rest) if rest else o
    return None


def _path_of_tag(objects, tag, prefix=""):
    for o in objects:
        p = prefix + o["name"]
        if o.get("tag") == tag:
            return p
        found = _path_of_tag(o.get("children", []), tag, p + "/")
        if found:
            return found
    return None


def _add_setting(objects, parent_path, anchor, y, click, height=56):
    parent = _find(objects, parent_path)
    if parent is not None:
        row = subtitle_setting(parent_path, anchor, y, _path_of_tag(objects, "MainCamera"), click, height)
        parent.setdefault("children", []).append(row)


def _dress(objects, hud_click):
    """Menu sounds on the main camera, localisers on the texts; the language
    manager first, so it is up before any text is enabled."""
    for o in _walk(objects):
        if o.get("tag") == "MainCamera":
            o.setdefault("components", []).extend(camera_sounds(hud_click))
    localise(objects)
    return [language_manager()] + objects


def add_to_scene(objects):
    """The gameplay scene's objects with sound, music, languages and subtitles
    (their setting in the pause panel) added."""
    _add_setting(objects, PAUSE_BOX, (0.5, 0), 410, ("play_fx", "play_click_sound"))
    return _dress(objects, True) + [voice_player(), music(), subtitle_canvas()]


def menu_music():
    return obj("MenuMusic", components=[source("music", clip="music_calm", loop=True, play_on_awake=True),
                                        {"type": "AudioPause1", "isMusic": True}])


def add_to_menu_scene(objects, music=True):
    """A menu scene's objects (boot, main menu, loading) with the language manager,
    the camera's menu sounds, localised texts and, unless told not to, the menu music."""
    # Menu buttons click through PlayFX ("Click"), which the sound mute silences.
    # Between the music and sound switches and the house banner's strip.
    _add_setting(objects, MENU_SETTINGS, (0.5, 0.5), -231, ("PlayFX", "Click"), height=46)
    return _dress(objects, False) + ([menu_music()] if music else [])
