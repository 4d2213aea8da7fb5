"""The gameplay scene's HUD: the playing HUD canvas, its panels, and the start panel.

Sizes are in the 1280 x 720 reference canvas, matched by height, so at a wider
phone screen (19.5:9) the corner groups move apart and nothing is cut off.
"""

from .common import obj, rect, text, label, image, vec, rtl_tree
from . import ui_motion
from . import player_settings

BUTTON_COLOUR = (0.78, 0.55, 0.12)
PANEL_COLOUR = (0.06, 0.07, 0.06)
GOLD = (0.95, 0.8, 0.35)
HUD = "HUD"  # the object tagged "ingamegui"
PLAYER = "Player"
CARTRIDGE_ICONS = 10

# HUD pieces switched on when play starts (game_starter's start_objs).
START_OBJS = ["HudCanvas/Crosshair", "HudCanvas/HealthBar", "HudCanvas/KillCount", "HudCanvas/FireButton",
              "HudCanvas/ZoomButton", "HudCanvas/ReloadButton", "HudCanvas/BreathButton", "HudCanvas/SwitchButton",
              "HudCanvas/PauseButton",
              "HudCanvas/Items", "HudCanvas/Cartridges", None]

# The weapon-switch button shows the weapon in hand.
GUNNER_SPRITE = "hud_icons:switch_rifle"
ROCKET_SPRITE = "hud_icons:switch_launcher"
# The smallest touch target: 9 mm on a 6-inch 19.5:9 phone, whose 64 mm of
# height are the canvas's 720 units (9 / 64 * 720 = 101).
MIN_TARGET = 104


def call(target, component, method, argument=None):
    b = {"target": target, "component": component, "method": method}
    if argument is not None:
        b["argument"] = argument
    return b


def hud_call(method, argument=None):
    return call(HUD, "InGameGUI", method, argument)


def button(name, caption, anchor, size, position, on_click, colour=BUTTON_COLOUR, font=32, extra=None, children=None):
    comps = [rect(anchor, anchor, size, position), image(colour, 0.9), {"type": "Button", "on_click": on_click}]
    if extra:
        comps.extend(extra)
    kids = [label(caption, font)] if caption else []
    return obj(name, components=comps, children=kids + (children or []))


def icon(name, a=1.0, states=True, **extra):
    """An Image of the HUD atlas; a control's pressed and disabled parts beside it."""
    i = image((1, 1, 1), a, sprite="hud_icons:" + name, **extra)
    if states:
        i.update({"pressed_sprite": "hud_icons:%s_pressed" % name, "disabled_sprite": "hud_icons:%s_disabled" % name})
    return i


def icon_button(name, picture, anchor, size, position, on_click=None, extra=None, children=None, states=True):
    comps = [rect(anchor, anchor, (size, size), position), icon(picture, states=states),
             {"type": "Button", "on_click": on_click or []}]
    return obj(name, components=comps + (extra or []), children=children or [])


def breath_button():
    """Hold to steady the scope: held down it holds the breath, for a few seconds at most."""
    me = "HudCanvas/BreathButton"
    b = icon_button("BreathButton", "breath", (1, 0), MIN_TARGET, (-330, 235), extra=[
        {"type": "breath_control", "holder": PLAYER, "recovery_veil": me + "/Recovery", "audio": HUD,
         "hold_sound": "breath_hold", "release_sound": "breath_release"}],
        children=[obj("Recovery", active=False, components=[
            rect((0, 0), (1, 1)), icon("cooldown", states=False, raycast_target=False, fill_method="radial360",
                                        fill_origin=2)])])
    button_comp = next(c for c in b["components"] if c["type"] == "Button")
    button_comp["on_down"] = [call(me, "breath_control", "hold_breath")]
    button_comp["on_up"] = [call(me, "breath_control", "release_breath")]
    return b


def count_badge():
    """The count on a control: a red disc at its upper right with the number on it."""
    return obj("Count", components=[rect((1, 1), (1, 1), (46, 46), (-10, -10)),
                                    icon("badge", states=False, raycast_target=False),
                                    {**text("0", 26), "raycast_target": False}])


def pop_clip(name, length, peak):
    """A pop-up's scale: up to `peak` and back to 1 over `length` seconds."""
    return {"name": name, "length": length,
            "keys": [{"path": "", "time": 0, "scale": vec(0.6, 0.6, 1)},
                     {"path": "", "time": length * 0.3, "scale": vec(peak, peak, 1)},
                     {"path": "", "time": length, "scale": vec(1, 1, 1)}]}


def crosshair():
    return obj("Crosshair", components=[
        rect((0.5, 0.5), (0.5, 0.5), (56, 56)),
        {"type": "Animation", "clips": [pop_clip("cross_hair_anim_popup", 0.25, 1.35)], "play_automatically": False}],
        children=[
            obj("Across", components=[rect((0, 0.5), (1, 0.5), (0, 3)), image((1, 1, 1), 0.85)]),
            obj("Down", components=[rect((0.5, 0), (0.5, 1), (3, 0)), image((1, 1, 1), 0.85)])])


# The scope pictures under HudCanvas/Scope: one per rifle (weapon_models.RIFLES order), then the launcher's.
RETICLES = [("Reticle_%d" % (i + 1), "reticle_%d" % (i + 1)) for i in range(5)] + [("Reticle_Launcher",
                                                                                      "reticle_launcher")]


def reticle_path(weapon):
    """The reticle object the gun `weapon` (1..5 for the rifles, 0 for the launcher) shows."""
    return "HudCanvas/Scope/" + RETICLES[weapon - 1 if weapon else -1][0]


def scope():
    """The zoomed view: the lens over the middle (the renderer's last pass blackens the
    world outside it and draws its rim and the glass's shade), the reticle of the gun
    in hand on it, the zoom slider."""
    # Tagged for the kill-cam: it hides the scope (lens, reticle and slider) while it
    # follows a golden bullet fired zoomed, and shows it again after.
    return obj("Scope", active=False, tag="zoom_panel", components=[rect((0, 0), (1, 1))], children=[
        obj("Lens", components=[rect((0.5, 0.5), (0.5, 0.5), (720, 720)),
                                {"type": "LensVignette", "rim": 0.05, "shade": 0.35, "raycast_target": False}]),
        # One reticle per scope; the gun in hand shows its own while zoomed.
        *[obj(name, active=False, components=[rect((0.5, 0.5), (0.5, 0.5), (720, 720)),
                                              image((1, 1, 1), 1, sprite=sprite, raycast_target=False)])
          for name, sprite in RETICLES],
        obj("ZoomSlider", components=[
            rect((1, 0.5), (1, 0.5), (44, 300), (-255, 110)), image((0.2, 0.2, 0.2), 0.8),
            {"type": "Slider", "value": 0.5, "direction": "bottom_to_top",
             "fill_rect": "HudCanvas/Scope/ZoomSlider/Fill", "handle_rect": "HudCanvas/Scope/ZoomSlider/Handle"}],
            children=[
                obj("Fill", components=[rect((0, 0), (1, 0.5), (-14, 0)), image(GOLD, 0.9, raycast_target=False)]),
                obj("Handle", components=[rect((0.5, 0.5), (0.5, 0.5), (70, 34)), image((0.9, 0.9, 0.9), 1,
                                                                                      raycast_target=False)]),
                obj("Plus", components=[rect((0.5, 1), (0.5, 1), (60, 40), (0, 30)), text("+", 36)]),
                obj("Minus", components=[rect((0.5, 0), (0.5, 0), (60, 40), (0, -30)), text("-", 36)])]),
    ])


def cartridges():
    icons = [obj("Bullet_%02d" % i, components=[rect((0, 0.5), (0, 0.5), (14, 38), (10 + 18 * i, 0)),
                                                image((1, 1, 1), 1, sprite="cartridge", raycast_target=False)])
             for i in range(CARTRIDGE_ICONS + 1)]
    # Icon 0 is the magazine's label and never changes.
    # Right-aligned against the first cartridge, wide enough for the longest language's word.
    icons[0] = obj("Bullet_00", components=[rect((0, 0.5), (0, 0.5), (70, 30), (-29, 0)),
                                            text("AMMO", 13, GOLD, align="middle_right")])
    fired = obj("Fired", active=False, components=[
        rect((0, 0.5), (0, 0.5), (60, 30), (40, 34)), text("-1", 22, (1, 0.5, 0.3)),
        {"type": "Animation", "clips": [pop_clip("fired_anim_1", 0.4, 1.3)], "play_automatically": False},
        {"type": "on_enable_text", "text_field": "HudCanvas/Cartridges/Fired"}])
    # Rounds ready and the reserve, as the gun counts them.
    count = obj("Count", components=[rect((1, 0.5), (1, 0.5), (120, 36), (70, 0)),
                                     {**text("0", 26, align="middle_left"), "raycast_target": False}])
    return obj("Cartridges", components=[
        rect((0, 0), (0, 0), (220, 44), (180, 60)),
        {"type": "clip_size_manager", "bullets": ["HudCanvas/Cartridges/Bullet_%02d" % i for i in range(CARTRIDGE_ICONS + 1)],
         "fired_bullet_anim": "HudCanvas/Cartridges/Fired", "count_text": "HudCanvas/Cartridges/Count"}],
        children=icons + [fired, count])


def items():
    """Air strike and medic kit with their counts (left edge); a press also finishes
    the tutorial's card about the item while that card is up."""
    from . import tutorial_hints  # here: it names the player rig, whose weapons import this module
    return obj("Items", components=[rect((0, 0.5), (0, 0.5), (120, 270), (90, 0))], children=[
        icon_button("AirStrikeButton", "air_strike", (0.5, 1), 112, (0, -60),
                    [hud_call("air_strike_pressed"), tutorial_hints.item_relay(tutorial_hints.AIR_STRIKE)],
                    children=[count_badge()]),
        icon_button("MedicKitButton", "medic_kit", (0.5, 0), 112, (0, 60),
                    [hud_call("medi_kit_pressed"), tutorial_hints.item_relay(tutorial_hints.MEDIC)],
                    children=[count_badge()]),
    ])


def hud_canvas():
    hud = [
        crosshair(),
        obj("ZoomHint", active=False, components=[rect((0.5, 0.5), (0.5, 0.5), (400, 40), (0, -120)),
                                                  text("TAP ZOOM TO AIM", 24, GOLD)]),
        scope(),
        obj("HealthBar", components=[rect((0, 1), (0, 1), (320, 28), (190, -40)), image((0, 0, 0), 0.5)], children=[
            obj("Fill", components=[rect((0, 0), (1, 1)), image((0.8, 0.15, 0.12), 0.9, fill_method="horizontal",
                                                                fill_amount=1)]),
            obj("Value", components=[rect((0, 0), (1, 1)), {**text("100", 22), "raycast_target": False}])]),
        # Armour: health beyond the full hundred, its own bar under the health bar while any is left.
        obj("ArmourBar", active=False, components=[rect((0, 1), (0, 1), (320, 14), (190, -64)), image((0, 0, 0), 0.5)],
            children=[
                obj("Icon", components=[rect((0, 0.5), (0, 0.5), (24, 24), (-14, 0)), icon("armour", states=False)]),
                obj("Fill", components=[rect((0, 0), (1, 1)), image((0.35, 0.6, 1.0), 0.95, fill_method="horizontal",
                                                                    fill_amount=1)])]),
        # The hit marker over the crosshair (the HUD's hit_marker shows and fades it).
        obj("HitMarker", active=False, components=[rect((0.5, 0.5), (0.5, 0.5), (72, 72)),
                                                   icon("hit_body", states=False, raycast_target=False)]),
        # Arcs round the crosshair toward the side a hit came from (the HUD's hit_direction).
        obj("HitArcs", components=[rect((0.5, 0.5), (0.5, 0.5), (380, 380))], children=[
            obj(name, active=False, components=[rect((0, 0), (1, 1)),
                                                dict(icon(picture, states=False, raycast_target=False),
                                                     color=[0.95, 0.22, 0.12, 0.9])])
            for name, picture in (("Front", "hit_arc"), ("Right", "hit_arc_right"), ("Back", "hit_arc_back"),
                                  ("Left", "hit_arc_left"))]),
        # Live soldiers and vehicles in the field.
        obj("EnemiesLeft", components=[rect((1, 1), (1, 1), (200, 50), (-130, -100)),
                                       {"type": "enemies_left", "text": "HudCanvas/EnemiesLeft/Value"}], children=[
            obj("Icon", components=[rect((0, 0.5), (0, 0.5), (46, 46), (60, 0)), icon("enemies", states=False)]),
            obj("Value", components=[rect((0.5, 0), (1, 1)), text("0", 32, align="middle_left")])]),
        obj("KillCount", components=[rect((1, 1), (1, 1), (200, 56), (-130, -44)),
                                     {"type": "Animation", "clips": [pop_clip("kill_pop", 0.3, 1.35)],
                                      "play_automatically": False}], children=[
            obj("Icon", components=[rect((0, 0.5), (0, 0.5), (52, 52), (60, 0)), icon("kills", states=False)]),
            obj("Value", components=[rect((0.5, 0), (1, 1)), text("0", 38, align="middle_left")])]),
        # The count is the object's own text, the first the HUD finds on it.
        # Below the enemies left, which shares the corner with it.
        obj("RocketCount", active=False, components=[rect((1, 1), (1, 1), (240, 40), (-150, -150)),
                                                     text("0", 30, align="middle_right")], children=[
            obj("Caption", components=[rect((0, 0), (0.7, 1)), text("ROCKETS", 22, GOLD, align="middle_right")])]),
        # Rises into place and goes as it arrives: each empty trigger pull shows it again.
        obj("OutOfRockets", active=False, components=[rect((0.5, 0.5), (0.5, 0.5), (520, 60), (0, 140)),
                                                      image((0, 0, 0), 0.55), ui_motion.rise_and_go((0, -90, 0))],
            children=[obj("Label", components=[rect((0, 0), (1, 1)), text("OUT OF ROCKETS", 34, (1, 0.45, 0.3))])]),
        obj("HeadShot", active=False, components=[
            rect((0.5, 0.5), (0.5, 0.5), (420, 70), (0, 110)), text("HEAD SHOT", 48, (1, 0.3, 0.2)),
            {"type": "Animation", "clips": [pop_clip("fired_anim_1", 0.8, 1.4)], "play_automatically": False},
            {"type": "on_enable_text", "text_field": "HudCanvas/HeadShot"}]),
        items(),
        cartridges(),
        obj("FireButton", components=[rect((1, 0), (1, 0), (190, 190), (-140, 150)), icon("fire"),
                                      {"type": "Button"}, {"type": "continous_clicked"}]),
        icon_button("ZoomButton", "zoom_in", (1, 0), 124, (-330, 100), [call(PLAYER, "FPSInputController", "zoom_pressed")],
                    extra=[{"type": "zoom_icon", "image": "HudCanvas/ZoomButton"}]),
        icon_button("ReloadButton", "reload", (1, 0), 116, (-140, 330), [call(PLAYER, "GunHanddle", "Reload")]),
        breath_button(),
        # The picture is the weapon in hand, swapped by the HUD; its press darkens it.
        icon_button("SwitchButton", GUNNER_SPRITE.split(":")[1], (1, 0), 116, (-140, 470), [hud_call("switch_gun")],
                    states=False),
        icon_button("PauseButton", "pause", (0, 1), MIN_TARGET, (82, -134), [hud_call("paused_btn_pressed")]),
        obj("Scratch", active=False, components=[rect((0, 0), (1, 1)), image((0.5, 0, 0), 0.25, raycast_target=False)]),
    ]
    # The kill-cam hides the HUD (and with it the scope) while it runs.
    return obj("HudCanvas", tag="kill_cam_hidden", components=[{"type": "Canvas", "sort_order": 0}, {"type": "hud_mirror"}],
               children=hud)


# The house banner's strip: 8 to 104 units over the bottom edge (ads_objects.house_banner).
BANNER_TOP = 104


def panel(name, title, title_colour, children, active=False, size=(760, 560), lift=None, title_font=50, title_height=80):
    # Lifted so the buttons along the box's bottom (their lower edge 2 units above
    # it) stay clear of the house banner, as far as the screen's top allows.
    if lift is None:
        lift = max(0, min(360 - size[1] // 2, BANNER_TOP + 12 - (360 - size[1] // 2)))
    return obj(name, active=active, components=[rect((0, 0), (1, 1)), image((0, 0, 0), 0.6), rtl_tree()], children=[
        obj("Box", components=[rect((0.5, 0.5), (0.5, 0.5), size, (0, lift)), image(PANEL_COLOUR, 0.92)], children=[
            obj("Title", components=[rect((0, 1), (1, 1), (0, title_height), (0, -16 - title_height / 2)),
                                     text(title, title_font, title_colour)])]
            + children)])


def stat(name, caption, y):
    return obj(name, components=[rect((0.5, 1), (0.5, 1), (560, 50), (0, y))], children=[
        obj("Caption", components=[rect((0, 0), (0.6, 1)), text(caption, 30, (0.85, 0.85, 0.85), align="middle_left")]),
        obj("Value", components=[rect((0.6, 0), (1, 1)), text("0", 34, GOLD, align="middle_right")])])


def box_button(name, caption, x, y, on_click, width=200, colour=BUTTON_COLOUR, font=30, extra=None):
    return button(name, caption, (0.5, 0), (width, 76), (x, y), on_click, colour=colour, font=font, extra=extra)


CLICK = call("Player/Head/MainCamera", "play_fx", "play_click_sound")


def pause_panel():
    # Taller than the result panels: the controls and subtitles rows sit above the buttons.
    return panel("PausePanel", "PAUSED", GOLD, [
        player_settings.open_button("ControlsButton", rect((0.5, 0), (0.5, 0), (320, 70), (0, 492)), "PanelCanvas",
                                    CLICK),
        box_button("ResumeButton", "RESUME", 0, 320, [hud_call("resume_pressed")], width=320),
        box_button("RestartButton", "RESTART", -170, 210, [hud_call("restart_btn_pressed")], width=300),
        box_button("HomeButton", "HOME", 170, 210, [hud_call("home_btn_pressed")], width=300),
        box_button("MoreGamesButton", "MORE GAMES", -170, 90, [hud_call("open_more_games")], width=300,
                   colour=(0.25, 0.3, 0.4), font=26),
        box_button("RemoveAdsButton", "REMOVE ADS", 170, 90, [hud_call("remove_ads")], width=300,
                   colour=(0.25, 0.3, 0.4), font=26),
    ], size=(760, 660))


def success_panel():
    return panel("LevelSuccessPanel", "MISSION COMPLETE", GOLD, [
        stat("Coins", "COINS", -140), stat("Kills", "ENEMIES KILLED", -200), stat("HeadShots", "HEAD SHOTS", -260),
        # The rewarded video plays first; its end hands the doubled coins to the HUD.
        box_button("DoubleCoinsButton", "2X COINS (VIDEO)", -190, 150,
                   [call(S + "DoubleCoinsButton", "reward_video_interface", "double_coins_pressed")],
                   width=340, colour=(0.2, 0.45, 0.25), font=24,
                   extra=[{"type": "reward_video_interface", "is_double_coins": True}]),
        box_button("ShareButton", "SHARE +100", 190, 150, [hud_call("share_game")], width=340,
                   colour=(0.2, 0.35, 0.55), font=24),
        box_button("NextButton", "NEXT", 0, 40, [hud_call("next_button_pressed")], width=220),
        box_button("RestartButton", "RESTART", -250, 40, [hud_call("restart_btn_pressed")], width=220),
        box_button("HomeButton", "HOME", 250, 40, [hud_call("home_btn_pressed")], width=220),
    ])


def fail_panel():
    return panel("LevelFailPanel", "MISSION FAILED", (1, 0.4, 0.3), [
        stat("Kills", "ENEMIES KILLED", -160),
        box_button("StoreButton", "GET ITEMS", 0, 170, [hud_call("buy_button_pressed")], width=320,
                   colour=(0.2, 0.45, 0.25)),
        box_button("RestartButton", "RESTART", -170, 50, [hud_call("restart_btn_pressed")], width=300),
        box_button("HomeButton", "HOME", 170, 50, [hud_call("home_btn_pressed")], width=300),
    ])


def notice(name, title, value_text, ok_method, written_by_code=True):
    # A value no code writes is drawn in the player's digits by its own component.
    local = [] if written_by_code else [{"type": "local_number_text"}]
    return panel(name, title, GOLD, [
        obj("Value", components=[rect((0.5, 0.5), (0.5, 0.5), (400, 80), (0, 10)), text(value_text, 56)] + local),
        box_button("OkButton", "OK", 0, 40, [hud_call(ok_method)], width=220),
    ], size=(560, 340), title_font=40, title_height=100)  # two lines for the longer languages' thanks


def rate_panels():
    want = panel("WantToRate", "ENJOYING THE GAME?", GOLD, [
        box_button("YesButton", "YES", -130, 60, [hud_call("yes_or_no", 1)], width=220),
        box_button("NoButton", "NO", 130, 60, [hud_call("yes_or_no", 0)], width=220, colour=(0.35, 0.35, 0.35)),
    ], size=(620, 300))
    # Sits at the top of the screen, so the result panel's buttons stay in reach. Its
    # own buttons (rate_us_panel) record the answer and take it away.
    panel_call = call(P + "RateUsPanel", "rate_us_panel", "rate_us_ingame_pressed")
    close_call = call(P + "RateUsPanel", "rate_us_panel", "close_ingame_pressed")
    rate = obj("RateUsPanel", active=False, components=[rect((0.5, 1), (0.5, 1), (720, 110), (0, -70)),
                                                        image(PANEL_COLOUR, 0.95), {"type": "rate_us_panel"},
                                                        rtl_tree()], children=[
        obj("Text", components=[rect((0, 0), (0.55, 1)), text("Rate us 5 stars!", 32, GOLD)]),
        button("RateButton", "RATE", (1, 0.5), (200, 76), (-190, 0), [panel_call], font=30),
        button("CloseButton", "X", (1, 0.5), (76, 76), (-50, 0), [close_call], colour=(0.35, 0.35, 0.35), font=34)])
    return [want, rate]


def panel_canvas():
    """Pause and result panels, over the playing HUD."""
    return obj("PanelCanvas", components=[{"type": "Canvas", "sort_order": 5}], children=[
        obj("Share", components=[{"type": "Share"}]),
        pause_panel(), success_panel(), fail_panel(),
        notice("DoubledPanel", "COINS DOUBLED", "0", "ok_pressed_doubled"),
        notice("ShareAddedCoins", "THANKS FOR SHARING", "+100", "ok_pressed_share_added_coins", written_by_code=False),
    ] + rate_panels() + [player_settings.controls_panel("PanelCanvas", CLICK)])


def start_canvas():
    start_panel = obj("StartPanel", components=[rect((0, 0), (1, 1)), image((0, 0, 0), 0.65)], children=[
        obj("Title", components=[rect((0.5, 0.72), (0.5, 0.72), (900, 90)), text("MISSION", 56, GOLD)]),
        obj("LevelText", components=[rect((0.5, 0.58), (0.5, 0.58), (600, 120)), text("1", 96)]),
        obj("StartButton", components=[
            rect((0.5, 0.3), (0.5, 0.3), (360, 110)), image(BUTTON_COLOUR),
            {"type": "Button", "on_click": [{"target": "Setup", "component": "game_starter", "method": "start_the_game"}]}],
            children=[obj("Label", components=[rect((0, 0), (1, 1)), text("START", 48)])]),
    ])
    return obj("StartCanvas", components=[{"type": "Canvas", "sort_order": 10}], children=[start_panel])


P = "PanelCanvas/"
S = P + "LevelSuccessPanel/Box/"

# The pause, result and notice boxes pop in (the pause and store panels hold the
# world still; the effects finish all the same), the rate prompt drops in from the top.
MOTION = dict([(P + name + "/Box", ui_motion.pop_in()) for name in
               ("PausePanel", "LevelSuccessPanel", "LevelFailPanel", "WantToRate", "DoubledPanel", "ShareAddedCoins")]
              + [(P + "RateUsPanel", ui_motion.slide_in((0, 160, 0)))]
              # The coins notices go by themselves if not dismissed.
              + [(P + name, ui_motion.leave_after()) for name in ("DoubledPanel", "ShareAddedCoins")])
F = P + "LevelFailPanel/Box/"

GUI_FIELDS = {
    "loading_obj": "LoadingCanvas/LoadingPanel",  # loading_screen.py
    "store_panel": "StoreCanvas/Store",  # store_ui.py
    "nec_panel": "StoreCanvas/CoinPacks",
    "ingame_penel": "HudCanvas",
    "pause_panel": P + "PausePanel",
    "level_success_panel": P + "LevelSuccessPanel",
    "level_fail_panel": P + "LevelFailPanel",
    "rate_us_panel": P + "RateUsPanel",
    "want_to_rate": P + "WantToRate",
    "scrath_panel": "HudCanvas/Scratch",
    "doubled_panel": P + "DoubledPanel",
    "share_added_coins": P + "ShareAddedCoins",
    "Tutorial": "Tutorial",
    "double_coins_text": P + "DoubledPanel/Box/Value",
    "air_strike_count": "HudCanvas/Items/AirStrikeButton/Count",
    "medi_kit_count": "HudCanvas/Items/MedicKitButton/Count",
    "health_value_count": "HudCanvas/HealthBar/Value",
    "enemies_killed_count": "HudCanvas/KillCount/Value",
    "game_end_total_coins": S + "Coins/Value",
    "game_end_enimies_killed_count": [S + "Kills/Value", F + "Kills/Value"],
    "game_end_total_headshots": S + "HeadShots/Value",
    "health_img": "HudCanvas/HealthBar/Fill",
    "out_of_rockets": "HudCanvas/OutOfRockets",
    "rocket_count_left": "HudCanvas/RocketCount",
    "but": "HudCanvas/SwitchButton",
    "gunner_sprite": GUNNER_SPRITE,
    "rocket_sprite": ROCKET_SPRITE,
}


def hud_object():
    """The object tagged "ingamegui": session state and the HUD controller."""
    gui = {"type": "InGameGUI"}
    gui.update(GUI_FIELDS)
    armour = {"type": "armour_bar", "bar": "HudCanvas/ArmourBar", "fill": "HudCanvas/ArmourBar/Fill"}
    marker = {"type": "hit_marker", "marker": "HudCanvas/HitMarker", "audio": HUD, "body_sound": "hit_body",
              "head_sound": "hit_head", "kill_sound": "hit_kill", "kill_count_pop": "HudCanvas/KillCount"}
    arcs = {"type": "hit_direction", "front": "HudCanvas/HitArcs/Front", "right": "HudCanvas/HitArcs/Right",
            "back": "HudCanvas/HitArcs/Back", "left": "HudCanvas/HitArcs/Left"}
    return obj(HUD, tag="ingamegui", components=[{"type": "GameManager"}, gui, {"type": "GameManager1"}, marker, armour, arcs,
                                                 {"type": "AudioSource", "bus": "sound"}])
