"""The ads object (catalogue, ad counting, store links, house interstitial,
network-ad panel) and the house banner, as templates; the "more games" panel of the menus;
and the gameplay scene's ads pieces (an ads object for runs that start there,
the house banner, level-start analytics)."""

from .common import obj, rect, text, label, image, vec
from . import ui_motion

DARK = (0.06, 0.07, 0.09)
ACCENT = (0.95, 0.72, 0.2)
BUTTON = (0.78, 0.55, 0.12)


def bind(target, component, method, argument=None):
    b = {"target": target, "component": component, "method": method}
    if argument is not None:
        b["argument"] = argument
    return b


def button(name, caption, size, position, anchor, on_click, colour=BUTTON, font=28):
    return obj(name, components=[rect(anchor, anchor, size, position), image(colour, 0.92),
                                 {"type": "Button", "on_click": on_click}], children=[label(caption, font)])


def house_interstitial():
    """The full-screen house picture; its countdown covers the close button until it runs out."""
    close = button("CloseButton", "X", (84, 84), (-60, -60), (1, 1),
                   [bind("AdsCanvas", "Custom_Interstitial", "UI_Close_btn")], colour=(0.15, 0.15, 0.15), font=40)
    timer = obj("Timer", active=False, components=[
        rect((1, 1), (1, 1), (84, 84), (-60, -60)), image(ACCENT, 0.95, fill_method="radial360", fill_origin=2),
        {"type": "timer_counter", "total_time": 5.0, "counter_text": "AdsCanvas/HouseInterstitial/Timer/Count"},
        # Pops in while the house ad is up (a plain pop-in holds still then), and brings the AD tag.
        ui_motion.pop_in_then(["AdsCanvas/HouseInterstitial/AdTag"], initial=0.4)],
        children=[obj("Back", components=[rect((0.12, 0.12), (0.88, 0.88)), image(DARK, 1.0)]),
                  obj("Count", components=[rect((0, 0), (1, 1)), text("5", 40, ACCENT)])])
    privacy = button("PrivacyButton", "i", (56, 56), (50, -50), (0, 1),
                     [bind("AdsCanvas", "Custom_Interstitial", "open_privacy")], colour=(0.2, 0.2, 0.2), font=30)
    tag = obj("AdTag", components=[rect((0, 0), (0, 0), (90, 36), (60, 30)), image(ACCENT, 1.0)],
              children=[obj("Label", components=[rect((0, 0), (1, 1)), text("AD", 24, DARK)])])
    # The panel is the picture itself: a tap anywhere but its buttons opens the game.
    return obj("HouseInterstitial", active=False, components=[
        rect((0, 0), (1, 1)), {"type": "RawImage", "texture": "house_interstitial"}, ui_motion.fade_in(),
        {"type": "Button", "on_click": [bind("AdsCanvas", "Custom_Interstitial", "open_game")]}],
        children=[tag, privacy, close, timer])


def house_banner():
    """The bottom strip: icon, name and a tap that opens the shown game."""
    return obj("HouseBanner", active=False, components=[
        rect((0.5, 0), (0.5, 0), (728, 96), (0, 56)), image((0.1, 0.12, 0.16), 0.96),
        {"type": "Button", "on_click": [bind(".", "custom_banner_timer", "open_link")]}], children=[
        obj("Icon", components=[rect((0, 0.5), (0, 0.5), (80, 80), (52, 0)), {"type": "RawImage"}]),
        obj("Name", components=[rect((0, 0), (1, 1), (-240, 0), (20, 0)), text("", 30, align="middle_left")]),
        obj("Install", components=[rect((1, 0.5), (1, 0.5), (150, 64), (-90, 0)), image(ACCENT, 1.0)],
            children=[obj("Label", components=[rect((0, 0), (1, 1)), text("PLAY", 28, DARK)])]),
        obj("AdTag", components=[rect((0, 1), (0, 1), (44, 22), (24, -13)), image(ACCENT, 1.0)],
            children=[obj("Label", components=[rect((0, 0), (1, 1)), text("AD", 16, DARK)])]),
    ])


def house_banner_canvas():
    """One per scene: it copies the native catalogue when its scene starts."""
    return obj("HouseBannerCanvas", components=[
        {"type": "Canvas", "sort_order": 40},
        {"type": "custom_banner_timer", "banner_obj": "HouseBanner", "icon": "HouseBanner/Icon",
         "game_name": "HouseBanner/Name"}], children=[house_banner()])


def network_ad():
    """Where the ads layer's network ads are drawn in this build."""
    return obj("NetworkAd", active=False, components=[rect((0, 0), (1, 1)), image((0, 0, 0), 0.96)], children=[
        obj("Title", components=[rect((0.5, 0.55), (0.5, 0.55), (1000, 120)), text("", 48)]),
        obj("Note", components=[rect((0.5, 0.42), (0.5, 0.42), (1000, 60)),
                                text("ADVERTISEMENT", 28, (0.7, 0.7, 0.7))]),
        button("CloseButton", "X", (84, 84), (-60, -60), (1, 1), [bind(".", "network_ad_panel", "close_network_ad")],
               colour=(0.2, 0.2, 0.2), font=40),
    ])


def ads_obj():
    canvas = obj("AdsCanvas", components=[
        {"type": "Canvas", "sort_order": 50},
        {"type": "Custom_Interstitial", "inst_bg": "AdsCanvas/HouseInterstitial",
         "TimerImageObj": "AdsCanvas/HouseInterstitial/Timer",
         # Slot 0, shown before any catalogue picture: the game's own picture and the publisher's page.
         "links": ["https://play.google.com/store/apps/dev?id=varnok_games", "", "", "", ""]},
    ], children=[house_interstitial(), network_ad()])
    root = obj("AdsObject", tag="ads_obj", components=[
        {"type": "Get_Data_From_Server"},
        {"type": "Ads_Count_Analytics"},
        {"type": "links", "plate_form": "android"},
        {"type": "network_ad_panel", "panel": "AdsCanvas/NetworkAd", "title": "AdsCanvas/NetworkAd/Title"},
        {"type": "purchase_handler"},
        # Take the banner, interstitial, link and share requests other rooms send by message.
        {"type": "ad_request_receiver"},
        {"type": "Share"},
    ], children=[canvas])
    return root


PRIVACY_SHOWN_X, PRIVACY_HIDDEN_X = -250, 420  # the privacy button, in from the right edge or out past it (and past any notch margin)
PRIVACY_Y = 60


def privacy_slide(name, from_x, to_x):
    return {"name": name, "length": 0.3,
            "keys": [{"path": "", "time": 0, "position": vec(from_x, PRIVACY_Y, 0)},
                     {"path": "", "time": 0.3, "position": vec(to_x, PRIVACY_Y, 0)}]}


def privacy_controller():
    """The info button's slide of the privacy button (content/controllers/privacy_slide.json)."""
    return {
        "parameters": [{"name": "move_out", "type": "bool", "default": False},
                       {"name": "move_back", "type": "bool", "default": False}],
        "default_state": "hidden",
        "states": [{"name": "hidden", "length": 0.3, "clip": "privacy_hidden"},
                   {"name": "shown", "length": 0.3, "clip": "privacy_in"},
                   {"name": "gone", "length": 0.3, "clip": "privacy_out"}],
        "transitions": [
            {"from": "hidden", "to": "shown", "conditions": [{"param": "move_back", "mode": "if"}]},
            {"from": "gone", "to": "shown", "conditions": [{"param": "move_back", "mode": "if"}]},
            {"from": "shown", "to": "gone", "conditions": [{"param": "move_out", "mode": "if"}]},
        ],
    }


MORE_GAMES_CANVAS = "MoreGamesCanvas"


def more_games_canvas(banner):
    """The publisher's other games for the menus: the icon ad, top new games, the
    rate button that turns into MORE GAMES once the player declined to rate, and the
    info button that slides the privacy button in and out. Opened by the menu's MORE
    GAMES button; the house banner (at the scene path `banner`) gives way while it is up."""
    root = MORE_GAMES_CANVAS + "/MoreGamesPanel/"
    icon_ad = obj("IconAd", components=[
        rect((0.5, 0.6), (0.5, 0.6), (300, 330)), image((0.12, 0.14, 0.18), 0.95),
        {"type": "native_icon_ad", "icon": root + "IconAd/Icon", "game_name": root + "IconAd/Name"},
        {"type": "Button", "on_click": [bind(root + "IconAd", "native_icon_ad", "open_link")]}], children=[
        obj("Icon", components=[rect((0.5, 1), (0.5, 1), (220, 220), (0, -130)), {"type": "RawImage"}]),
        obj("Name", components=[rect((0, 0), (1, 0), (0, 70), (0, 50)), text("", 28)]),
        obj("AdTag", components=[rect((0, 1), (0, 1), (48, 24), (28, -16)), image(ACCENT, 1.0)],
            children=[obj("Label", components=[rect((0, 0), (1, 1)), text("AD", 18, DARK)])]),
    ])
    top_new = obj("TopNewGames", components=[
        rect((0.5, 0.27), (0.5, 0.27), (380, 90)), image(BUTTON, 0.95), {"type": "Top_new_games"},
        {"type": "Button", "on_click": [bind(root + "TopNewGames", "Top_new_games", "open_top_new_game")]}],
        children=[label("TOP NEW GAMES", 30)])
    rate = obj("RateButton", components=[
        rect((0.5, 0.14), (0.5, 0.14), (380, 80)), image((0.25, 0.45, 0.8), 0.95), {"type": "Button"},
        {"type": "rate_us_check", "more_Games": ""}], children=[label("RATE US", 30)])
    privacy = obj("PrivacyButton", components=[
        rect((1, 0), (1, 0), (300, 64), (PRIVACY_HIDDEN_X, PRIVACY_Y)), image((0.2, 0.2, 0.2), 0.92),
        {"type": "Button", "on_click": [bind(root[:-1], "links", "open_link", "privacy")]},
        {"type": "Animation", "play_automatically": False, "clips": [
            privacy_slide("privacy_hidden", PRIVACY_HIDDEN_X, PRIVACY_HIDDEN_X),
            privacy_slide("privacy_in", PRIVACY_HIDDEN_X, PRIVACY_SHOWN_X),
            privacy_slide("privacy_out", PRIVACY_SHOWN_X, PRIVACY_HIDDEN_X)]},
        {"type": "Animator", "controller": "privacy_slide"}], children=[label("PRIVACY POLICY", 22)])
    info = button("InfoButton", "i", (64, 64), (-50, 60), (1, 0),
                  [bind(root[:-1], "i_button_listner_script", "i_button_listner")], colour=(0.2, 0.2, 0.2))
    close = button("CloseButton", "X", (84, 84), (-60, -60), (1, 1), [bind(root[:-1], "panel_toggle", "close_panel")],
                   colour=(0.2, 0.2, 0.2), font=40)
    title = obj("Title", components=[rect((0.5, 0.92), (0.5, 0.92), (900, 80)), text("MORE GAMES", 52, ACCENT)])
    panel = obj("MoreGamesPanel", active=False, components=[
        rect((0, 0), (1, 1)), image(DARK, 0.94),
        {"type": "i_button_listner_script", "privacy_policy_button": root + "PrivacyButton"},
        {"type": "BannerHandlerScript", "hideOnThisPanel": True, "banner_script": banner}, {"type": "panel_toggle"},
        {"type": "links", "plate_form": "android"}],
        children=[title, icon_ad, top_new, rate, privacy, info, close])
    return obj(MORE_GAMES_CANVAS, components=[{"type": "Canvas", "sort_order": 20}], children=[panel])


def controllers():
    return {"privacy_slide": privacy_controller()}


def templates():
    return {"ads_obj": ads_obj(), "house_banner": house_banner_canvas()}


def objects():
    """The gameplay scene's ads pieces. A run that starts in the level gets its
    own ads object; one kept from the boot scene makes it give way."""
    return [
        obj("AdsObject", template="ads_obj"),
        obj("HouseBannerCanvas", template="house_banner"),
        obj("LevelStartAnalytics", components=[{"type": "level_Start_analytics"}]),
    ]


def _walk(objects):
    for o in objects:
        yield o
        yield from _walk(o.get("children", []))


# Components the ads layer adds to the HUD's own objects: the result panels report
# analytics when they first show, and the double-coins button plays a rewarded video.
_ON_HUD_OBJECTS = {
    "LevelSuccessPanel": {"type": "level_complete_analytics"},
    "LevelFailPanel": {"type": "Level_Fail_Analytics"},
    "DoubleCoinsButton": {"type": "reward_video_interface", "is_double_coins": True},
}


def add_to_scene(objects):
    """The gameplay scene's objects with the ads components put on the HUD's pieces."""
    for o in _walk(objects):
        extra = _ON_HUD_OBJECTS.get(o["name"])
        if extra and not any(c.get("type") == extra["type"] for c in o.get("components", [])):
            o.setdefault("components", []).append(dict(extra))
    return objects
