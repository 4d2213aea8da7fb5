"""The golden bullet: a gold round with its own kill-cam camera that follows it
to the last soldier, and the launch pieces left at the muzzle."""

from .common import obj, mesh, vec, r2, rect, text

GOLD = (0.95, 0.72, 0.22)


def cam_clip():
    """"cam_anim1": the camera swings from behind the round to its side and in
    close, as the round closes on its target (keys on the camera itself)."""
    frames = [(0.0, (0.35, 0.12, -1.3), (4, -14, 0)),
              (0.7, (-0.55, 0.22, -0.9), (8, 32, 0)),
              (1.4, (-0.35, 0.1, -0.55), (4, 30, 0)),
              (2.0, (0.25, 0.18, -0.7), (6, -20, 0))]
    keys = [{"path": "", "time": r2(t), "position": vec(*p), "rotation": vec(*r)} for t, p, r in frames]
    return {"name": "cam_anim1", "length": 2.0, "loop": False, "keys": keys}


def letterbox():
    """Black bars over the top and bottom of the screen while the kill-cam runs, and
    the "HEAD SHOT" that shows at the impact of a head shot."""
    bar = {"type": "Image", "color": [0, 0, 0, 1], "raycast_target": False}
    return obj("Letterbox", components=[{"type": "Canvas", "sort_order": 8}], children=[
        obj("Top", components=[rect((0, 0.88), (1, 1)), bar]),
        obj("Bottom", components=[rect((0, 0), (1, 0.12)), bar]),
        obj("HeadShot", active=False, components=[rect((0.5, 0.5), (0.5, 0.5), (520, 80), (0, -150)),
                                                  {**text("HEAD SHOT", 56, (1, 0.3, 0.2)), "raycast_target": False}]),
    ])


def golden_bullet():
    return obj("golden_bullet", components=[
        {"type": "golden_effect_controller", "cam_object": "KillCam"},
        {"type": "golden_bullet_starter", "barrel_obj": "Barrel", "muzzle": "Muzzle"},
        {"type": "golden_bullet_sounds", "audio_player": "Sound", "bullet_fire_sound": "shot_3",
         "bullet_moving_sound": "rocket_fire", "bullet_hit_sound": "shot_6"},
        {"type": "fade_in_out", "render_to_fade": "Round/Glow"},
    ], children=[
        obj("Round", children=[
            obj("Casing", rotation=(90, 0, 0), scale=(0.06, 0.09, 0.06), components=[mesh("cylinder", GOLD)]),
            obj("Tip", (0, 0, 0.11), scale=(0.06, 0.06, 0.1), components=[mesh("sphere", (1.0, 0.8, 0.3))]),
            obj("Glow", (0, 0, -0.05), scale=(0.16, 0.16, 0.5),
                components=[{"type": "MeshRenderer", "mesh": "sphere", "color": [1.0, 0.85, 0.35, 0.45],
                             "tint": [0.5, 0.45, 0.2, 0.5], "cast_shadows": False}]),
            obj("Trail", (0, 0, -0.6), scale=(0.03, 0.03, 1.0),
                components=[{"type": "MeshRenderer", "mesh": "box", "color": [1.0, 0.9, 0.6, 0.35],
                             "cast_shadows": False}]),
        ]),
        obj("KillCam", (0.35, 0.12, -1.3), rotation=(4, -14, 0), components=[
            {"type": "Camera", "field_of_view": 42, "near_clip": 0.05, "far_clip": 1000, "depth": 20},
            {"type": "Animation", "clips": [cam_clip()], "play_automatically": False},
            {"type": "goBack_to_player", "speed": 300},
            {"type": "kill_cam_view", "frame_from": 0.7, "head_shot_text": "KillCam/Letterbox/HeadShot"},
        ], children=[letterbox()]),
        obj("Barrel", (0, 0, -0.3), scale=(0.05, 0.05, 0.5), components=[mesh("box", (0.12, 0.12, 0.13))]),
        obj("Muzzle", (0, 0, 0.05), active=False, scale=(0.25, 0.25, 0.35),
            components=[mesh("sphere", (1.0, 0.75, 0.3), shadows=False)]),
        obj("Sound", components=[{"type": "AudioSource", "volume": 1.0}]),
    ])


def templates():
    return {"golden_bullet": golden_bullet()}


def add_to_scene(objects):
    """Gives every rifle in the scene the golden bullet, launched from the view."""
    def walk(o, path):
        here = path + "/" + o["name"] if path else o["name"]
        for c in o.get("components", []):
            if c.get("type") == "Gun" and not c.get("is_rocket_launcher") and "golden_bullet_obj" not in c:
                c["golden_bullet_obj"] = "golden_bullet"
                c["golden_bullet_pos"] = "Player/Head/MainCamera"
        for ch in o.get("children", []):
            walk(ch, here)
    for o in objects:
        walk(o, "")
    return objects
