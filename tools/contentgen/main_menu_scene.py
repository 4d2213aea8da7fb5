"""The main menu scene "main_menu": a 3D backdrop and every panel of the menu
(main, level grid and missions, weapon cards with upgrades, settings,
languages, store, coin packs, rate and exit prompts, loading screen)."""

from .common import obj, rect, colour, mesh, model_mesh, text, image, rtl_tree
from .levels import terrain_renderer
from .ui_kit import (canvas, panel, caption, number_caption, button, bar, at, bind, group, value_display, fill,
                     GOLD, OLIVE, DARK, PANEL, BUTTON, GREY, RED, GREEN, WHITE)
from . import loading_screen, audio_objects, store_ui, ads_objects, ui_motion, player_settings
from .language_table import LANGUAGES as LANGUAGE_FILES
from .levels import LEVEL_COUNT

VALLEY = 0  # the backdrop is a green valley's yard

C = "MenuCanvas"
MENU = "Menu"  # the object carrying main_menu_1
MENU_CLICK = bind("MainCamera", "Click", "PlayFX")  # a menu button's sound
WS = C + "/Weapon_Selection"
LS = C + "/LevelSelection"
STORE = C + "/" + store_ui.STORE
PACKS = C + "/" + store_ui.PACKS
NOT_ENOUGH = C + "/NotEnoughCoins"
UNSAVED = C + "/ProfileNotice"
MORE_GAMES = "MoreGamesCanvas/MoreGamesPanel"  # the more-games panel (ads_objects.py)

LEVELS = LEVEL_COUNT
GRID_ROWS = 3
CELL_W, CELL_H = 200, 115

# Language buttons in language-number order (the language files' order).
LANGUAGES = [name for _, _, name in LANGUAGE_FILES]

# Weapon cards 1..5: name, price in coins, upgrade price factor. 1 is the
# starter weapon and 5 the weapon every profile owns; their prices show only if
# a profile does not own them.
WEAPONS = [
    ("RANGER", 0, 1.0),
    ("VIPER", 1500, 1.3),
    ("HAWK", 3000, 1.6),
    ("TITAN", 6000, 2.0),
    ("NOMAD", 0, 1.2),
]
UPGRADES = [  # row name, key word, prices of levels 2..5 before the weapon's factor
    ("DAMAGE", "damage", [150, 300, 600, 1200]),
    ("ZOOM", "zoom", [120, 250, 500, 1000]),
    ("CLIP SIZE", "clipsize", [200, 400, 800, 1600]),
]
UPGRADE_LEVELS = 5



# Buttons that follow the ads rules (can_enable): the remove-ads buttons go once
# ads are removed, the cross-promotion button too, the language button never.
AD_BUTTONS = {
    "RemoveAds": [{"type": "can_enable", "is_remove_button": True}],
    "MoreGames": [{"type": "can_enable", "can_show_without_date": True}],
    # RATE US until the player declines to rate, then MORE GAMES.
    "Rate": [{"type": "rate_us_check", "more_Games": ""}],
    "Language": [{"type": "can_enable", "is_language_changer_button": True}],
}


def links_object():
    """The links holder (store page, publisher pages); the settings win over these."""
    return obj("Links", components=[{"type": "links", "plate_form": "android",
                                     "android_app_link": "https://play.google.com/store/apps/details?id=com.varnok.sniper",
                                     "android_more_games": "https://play.google.com/store/apps/developer?id=Varnok+Games"}])


def menu_call(method, argument=None):
    return bind(MENU, method, "main_menu_1", argument)


def back_button(method, target=MENU, component="main_menu_1"):
    return button("Back", "BACK", at(100, -125, 160, 70, anchor=(0, 1)), [bind(target, method, component)], GREY, 28)


# ---- 3D backdrop ---------------------------------------------------------------------------

def backdrop():
    """The menu's scene, built from the levels' models."""
    parts = [
        obj("Ground", (0, 0, 20), scale=(120, 1, 120), components=[terrain_renderer(VALLEY, "plane")]),
        obj("Hill1", (-40, -6, 70), scale=(60, 22, 30), components=[terrain_renderer(VALLEY, "sphere")]),
        obj("Hill2", (35, -8, 80), scale=(70, 26, 34), components=[terrain_renderer(VALLEY, "sphere")]),
        obj("Tower", (9, 5, 26), scale=(3.4, 10, 3.4), components=[model_mesh("valley", "Tower")]),
        obj("TowerRoof", (9, 10.3, 26), scale=(3.6, 0.6, 3.6), components=[model_mesh("valley", "Roof")]),
        obj("Bunker", (-8, 1.2, 22), scale=(7, 2.8, 5), components=[model_mesh("valley", "Building")]),
        obj("Humvee", (3, 0, 30), rotation=(0, -25, 0), children=[
            obj("Body", components=[model_mesh("humvee", "Body")]),
            obj("Weapon", (0, 2.3, -0.4), rotation=(0, 35, 0), components=[model_mesh("humvee", "Weapon")])] +
            [obj("Wheel_%d" % i, (x, 0.45, z), rotation=(0, 0, 90), components=[model_mesh("humvee", "Wheel_%d" % i)])
             for i, (x, z) in enumerate([(-1.05, 1.4), (1.05, 1.4), (-1.05, -1.4), (1.05, -1.4)])]),
        obj("Sandbags", (-1, 0.55, 8), scale=(9, 1.1, 0.8), components=[model_mesh("valley", "Blocker")]),
        obj("Crates", (6.6, 1.2, 11.2), rotation=(0, 17, 0), scale=(2.6, 2.4, 2.6),
            components=[model_mesh("props", "CrateStack")]),
        obj("Barrel", (4.6, 0, 9.5), components=[model_mesh("props", "ExplosiveBarrel")]),
        obj("Church", (-24, 8.6, 70), scale=(5, 18, 5), components=[model_mesh("valley", "ChurchTower")], children=[
            obj("Roof", (0, 0.517, 0), scale=(1.06, 0.033, 1.06), components=[model_mesh("valley", "Roof")]),
            obj("Spire", (0, 0.728, 0), scale=(1, 0.389, 1), components=[model_mesh("valley", "Spire")])]),
    ]
    # Woods behind the yard and a fence along its side, as the valley's levels grow them.
    for i, (x, z, turn, size) in enumerate([(-17, 34, 20, 1.1), (-25, 46, 140, 1.25), (-11, 52, 260, 0.9),
                                            (19, 40, 80, 1.15), (27, 52, 200, 1.0), (13, 60, 310, 1.3),
                                            (-33, 60, 30, 1.2), (36, 66, 100, 1.1)]):
        parts.append(obj("Oak_%d" % i, (x, 0, z), rotation=(0, turn, 0), scale=(size, size, size),
                         components=[model_mesh("vegetation", "Oak", shadows=False)]))
    for i, (x, z, size) in enumerate([(-12, 17, 1.2), (-15, 21, 0.9), (12, 19, 1.4), (16, 24, 1.0), (-5, 30, 1.1)]):
        parts.append(obj("Bush_%d" % i, (x, 0, z), rotation=(0, 70 * i, 0), scale=(size, size, size),
                         components=[model_mesh("vegetation", "Bush", shadows=False)]))
    for i in range(5):
        parts.append(obj("Fence_%d" % i, (-22 + 4 * i, 0, 14), rotation=(0, 0, 0),
                         components=[model_mesh("valley", "Fence", shadows=False)]))
    return obj("Backdrop", active=False, children=parts)


# ---- main panel, header, store entry -------------------------------------------------------

def header():
    return group("Header", [
        panel("Strip", [], rect((0, 1), (1, 1), (0, 80), (0, -40)), c=DARK, alpha=0.75),
        caption("CoinIcon", "COINS", 22, at(-340, -40, 110, 40, anchor=(1, 1)), GOLD),
        value_display("Coins", "coins", at(-190, -40, 180, 44, anchor=(1, 1)), 32, GOLD),
        button("AddCoins", "+", at(-70, -40, 56, 56, anchor=(1, 1)), [menu_call("open_nec_panel")], GREEN, 36),
        caption("MedicIcon", "MEDIC", 22, at(400, -40, 90, 40, anchor=(0, 1)), (0.9, 0.4, 0.4)),
        value_display("Medic", "medic", at(500, -40, 80, 44, anchor=(0, 1)), 30),
        caption("StrikeIcon", "STRIKES", 22, at(600, -40, 110, 40, anchor=(0, 1)), (0.6, 0.75, 1)),
        value_display("Strikes", "airstrike", at(710, -40, 80, 44, anchor=(0, 1)), 30),
    ], rect((0, 0), (1, 1)), extra=[RTL])


# EXIT asks for the date-checked interstitial, as leaving the menu does, then the
# want-to-rate question on a profile never asked (once a visit), the rate panel
# once the player agreed to rate, or quits.
EXIT_CALLS = [menu_call("show_ad_with_date_checker", ""), menu_call("exit_rate")]


def main_panel():
    col = [("Play", "PLAY", "play_btn_presssed", GREEN), ("StoreButton2", "STORE", "open_store_panel", BUTTON),
           ("Settings", "SETTINGS", "setting_btn_pressed", BUTTON), ("Language", "LANGUAGE", "language_change", BUTTON),
           ("Exit", "EXIT", "exit", RED)]
    # Spaced so the last (EXIT) stays above the house banner's strip at the bottom.
    buttons = [button(n, label, at(250, 105 - i * 80, 380, 72, anchor=(0, 0.5)),
                      EXIT_CALLS if n == "Exit" else [menu_call(m)], c, 34, extra=AD_BUTTONS.get(n))
               for i, (n, label, m, c) in enumerate(col)]
    small = [("Rate", "RATE US", [menu_call("rate_us_btn_pressed")]),
             ("MoreGames", "MORE GAMES", [bind(MORE_GAMES, "open_panel", "panel_toggle")]),
             ("RemoveAds", "NO ADS", [menu_call("remove_ads")]), ("Privacy", "PRIVACY", [menu_call("privacy_btn")]),
             ("Share", "SHARE", [menu_call("share_game")])]
    buttons += [button(n, label, at(-120, 170 - i * 80, 200, 64, anchor=(1, 0.5)), clicks, GREY, 22,
                       extra=AD_BUTTONS.get(n))
                for i, (n, label, clicks) in enumerate(small)]
    return group("MainPanel", [
        caption("Title", "VARNOK", 96, at(360, -140, 600, 110, anchor=(0, 1)), GOLD, "middle_left"),
        caption("Subtitle", "SNIPER  ·  %d LEVELS" % LEVEL_COUNT, 28, at(365, -205, 600, 40, anchor=(0, 1)), WHITE, "middle_left"),
        icon_ad(),
    ] + buttons, active=False, extra=[RTL])


def icon_ad():
    """One of the publisher's games, changing every few seconds; it hides itself offline."""
    me = C + "/MainPanel/IconAd"
    return obj("IconAd", components=[
        at(190, -60, 200, 230), image((0.12, 0.14, 0.18), 0.9),
        {"type": "native_icon_ad", "icon": me + "/Icon", "game_name": me + "/Name"},
        {"type": "Button", "on_click": [bind(me, "open_link", "native_icon_ad")]}], children=[
        obj("Icon", components=[rect((0.5, 1), (0.5, 1), (150, 150), (0, -90)), {"type": "RawImage"}]),
        caption("Name", "", 22, rect((0, 0), (1, 0), (-10, 50), (0, 36)), WHITE),
        obj("AdTag", components=[rect((0, 1), (0, 1), (44, 22), (26, -15)), image(GOLD)],
            children=[caption("Label", "AD", 16, fill(), DARK)]),
    ])


def offers_button_and_panel():
    """A small offers drawer on the right edge of the main menu."""
    b = button("StoreButton", "OFFERS", at(100, -40, 150, 56, anchor=(0, 1)), [menu_call("store_button_pressed")],
               GOLD, 24)
    box = panel("Box", [
        caption("Heading", "OFFERS", 30, at(0, 120, 300, 50), GOLD),
        button("Coins", "COIN PACKS", at(0, 40, 260, 64), [menu_call("open_nec_panel")], GREEN, 24),
        button("NoAds", "REMOVE ADS", at(0, -40, 260, 64), [menu_call("remove_ads")], BUTTON, 24,
               extra=AD_BUTTONS["RemoveAds"]),
        button("Close", "CLOSE", at(0, -120, 200, 56), [menu_call("store_panel_back")], GREY, 22),
    ], at(190, -260, 320, 320, anchor=(0, 1)))
    # Modal: a veil over the whole menu takes every tap outside the drawer, so nothing
    # behind it is pressed while it is open; CLOSE puts the menu back.
    p = panel("StorePanel", [box], fill(), c=(0, 0, 0), alpha=0.5, active=False)
    return [b, p]


# ---- level selection -----------------------------------------------------------------------

def level_cell(n):
    col, row = (n - 1) // GRID_ROWS, (n - 1) % GRID_ROWS
    x = -(CELL_W * LEVELS // GRID_ROWS) / 2 + CELL_W / 2 + col * CELL_W
    y = CELL_H - row * CELL_H
    open_cell = button("Open", None, fill(6), [menu_call("level_btn_pressed", n)], GREEN, active=False,
                       children=[number_caption("Label", n, 48, fill())])
    return group("Level_%d" % n, [
        open_cell,
        panel("Locked", [number_caption("Number", n, 40, rect((0, 0.3), (1, 1)), (0.6, 0.6, 0.58)),
                         caption("Lock", "LOCKED", 18, rect((0, 0), (1, 0.35)), (0.75, 0.75, 0.7))],
              fill(6), c=GREY, alpha=0.85),
    ], at(x, y, CELL_W, CELL_H))


def level_selection():
    content_w = CELL_W * LEVELS // GRID_ROWS
    view_w, view_h = 1180, 350
    view = LS + "/Grid/View"
    grid_rows = [level_cell(n) for n in range(1, LEVELS + 1)]
    content = group("Content", grid_rows, at((content_w - view_w) / 2, 0, content_w, view_h))
    com1_x = -view_w / 2 + CELL_W / 2
    view_obj = obj("View", components=[
        at(0, 0, view_w, view_h), image((0, 0, 0), 0.25),
        {"type": "ScrollRect", "content": view + "/Content", "horizontal": True, "vertical": False,
         "on_begin_drag": [bind(view, "StartDrag", "LevelSelectionScroll")]},
        {"type": "LevelSelectionScroll", "Scroll_Type": "HORIZONTAL", "frames": 20, "Com1": view + "/Com1",
         "panel": view + "/Content"}],
        children=[content, group("Com1", [], at(com1_x, 0, 10, 10))])
    grid = group("Grid", [view_obj], at(0, -70, view_w, view_h), extra=[{
        "type": "level_selection_locking",
        "unlocked_levels": [None] + [view + "/Content/Level_%d/Open" % n for n in range(1, LEVELS + 1)],
        "locked_levels": [None] + [view + "/Content/Level_%d/Locked" % n for n in range(1, LEVELS + 1)]}])
    missions = group("Missions", [
        group("Mission%d" % (i + 1), [
            panel("Open", [caption("Label", "MISSION %d" % (i + 1), 28, fill(), WHITE)], fill(4), c=OLIVE,
                  alpha=0.95, active=False),
            panel("Locked", [caption("Label", "MISSION %d  LOCKED" % (i + 1), 22, fill(), (0.7, 0.7, 0.68))],
                  fill(4), c=GREY, alpha=0.8)], at(-300 + i * 300, 0, 290, 60))
        for i in range(3)], at(0, 160, 900, 60), extra=[{
            "type": "mission_sel_locking",
            "mission_unlocked": [LS + "/Missions/Mission%d/Open" % (i + 1) for i in range(3)],
            "mission_locked": [LS + "/Missions/Mission%d/Locked" % (i + 1) for i in range(3)]}])
    return panel("LevelSelection", [
        caption("Title", "SELECT A LEVEL", 44, at(0, -125, 600, 60, anchor=(0.5, 1)), GOLD),
        missions, grid, back_button("back_of_level_selection_pressed"),
    ], alpha=0.55, active=False,
        extra=[{"type": "BannerHandlerScript", "hideOnThisPanel": False, "banner_script": "HouseBannerCanvas"},
               rtl_tree()])


# ---- weapon selection ----------------------------------------------------------------------

def rifle_picture(n):
    """The rifle's side view, rendered from its model by tools/art/weapons.py."""
    return obj("Picture", components=[at(-265, 10, 520, 163), image((1, 1, 1), sprite="weapon_rifle_%d" % n,
                                                                      raycast_target=False)])


def upgrade_row(card, weapon, i, name, stat, prices, factor):
    row = "%s/Owned/Stats/%s" % (card, stat)
    table = [0, 0] + [int(round(p * factor / 10.0)) * 10 for p in prices]
    return group(stat, [
        caption("Name", name, 22, at(-192, 0, 176, 40), WHITE, "middle_left"),
        obj("BarBack", components=[at(20, 0, 240, 22), image((0.2, 0.2, 0.18))],
            children=[bar("Bar", rect((0, 0), (1, 1), (-4, -4)), GOLD, 0.2)]),
        button("Upgrade", None, at(200, 0, 120, 48), [bind(row, "upgrade_pressed", "inventory")], GREEN, extra=None,
               children=[caption("Price", "", 24, fill(), WHITE)]),
    ], at(0, 70 - i * 70, 560, 60), extra=[{
        "type": "inventory", "inventory_name": stat, "weapon_number": weapon, "initial_value": 1,
        "final_value": UPGRADE_LEVELS, "upgrade_prices": table, "upgrade_price_text": row + "/Upgrade/Price",
        "upgrade_btn": row + "/Upgrade", "not_enough_coinobj": NOT_ENOUGH, "bar_image": row + "/BarBack/Bar"}])


def weapon_card(n):
    name, price, factor = WEAPONS[n - 1]
    card = "%s/Cards/Gun_%d" % (WS, n)
    stats = group("Stats", [upgrade_row(card, n, i, *u, factor=factor) for i, u in enumerate(UPGRADES)] + [
        group("Magazine", [caption("Name", "MAGAZINE", 20, at(-200, 0, 160, 30), (0.8, 0.8, 0.75), "middle_left")] +
              [obj("Pip%d" % k, components=[at(-90 + k * 34, 0, 24, 24), image(GOLD)]) for k in range(1, UPGRADE_LEVELS + 1)],
              at(0, -150, 560, 40), extra=[{
                  "type": "clip_size_controller", "weapon_number": n, "initial_value": 1, "final_value": UPGRADE_LEVELS,
                  "blips": [None] + ["%s/Owned/Stats/Magazine/Pip%d" % (card, k) for k in range(1, UPGRADE_LEVELS + 1)]}]),
    ], at(360, -10, 560, 360))
    locked = group("Locked", [
        panel("Shade", [caption("Text", "LOCKED", 60, fill(), (0.9, 0.85, 0.8))], at(360, 0, 540, 300),
              c=(0, 0, 0), alpha=0.6),
        # Covers the store and play buttons (above the banner strip): an unowned weapon cannot be taken into a level.
        panel("Cover", [
            caption("Ask", "BUY THIS RIFLE TO PLAY WITH IT", 22, at(-90, 0, 300, 80), WHITE),
            number_caption("Price", price, 30, at(105, 0, 90, 60), GOLD),
            button("Buy", "BUY", at(195, 0, 90, 64), [bind(WS, "buy_weapon", "weapon_selection", card + "/Locked/Cover/Price")],
                   GREEN, 28),
        ], at(395, -210, 520, 96, anchor=(0.5, 0.5)), c=RED, alpha=1.0),
    ], active=False)
    return group("Gun_%d" % n, [
        caption("Name", name, 52, at(-250, 165, 560, 70), GOLD),
        caption("Number", "RIFLE %d OF %d" % (n, len(WEAPONS)), 22, at(-250, 120, 400, 40), (0.8, 0.8, 0.75)),
        rifle_picture(n),
        group("Owned", [stats], active=False),
        locked,
    ], active=False, extra=[{"type": "guns", "this_weapon_no": n, "locked_obj": card + "/Locked",
                             "unlocked_obj": card + "/Owned"}])


def weapon_selection():
    comp = {
        "type": "weapon_selection",
        "guns": [None] + ["%s/Cards/Gun_%d" % (WS, n) for n in range(1, len(WEAPONS) + 1)],
        "total_weapons": len(WEAPONS),
        "not_enough_coinobj": NOT_ENOUGH,
        "level_sel_panel": LS,
        "store_panel": STORE,
        "loading_panel": loading_screen.PANEL,
        "rpg_indexer": 5,
        "starter_weapon": 1,
    }
    return panel("Weapon_Selection", [
        caption("Title", "CHOOSE YOUR RIFLE", 40, at(0, -125, 700, 60, anchor=(0.5, 1)), GOLD),
        back_button("back_pressed", WS, "weapon_selection"),
        button("Prev", "<", at(-590, 10, 70, 120), [bind(WS, "prev_weapon_btn_click", "weapon_selection")], GREY, 60),
        button("Next", ">", at(55, 10, 70, 120), [bind(WS, "next_weapon_btn_click", "weapon_selection", -1)], GREY, 60),
        button("NextButton", "STORE", at(250, -210, 200, 80), [bind(WS, "next_pressed", "weapon_selection")], BUTTON, 32),
        button("PlayButton", "PLAY", at(520, -210, 220, 80), [bind(WS, "play_btn_pressed", "weapon_selection")], GREEN, 36),
        group("Cards", [weapon_card(n) for n in range(1, len(WEAPONS) + 1)]),
    ], alpha=0.6, active=False, extra=[comp, rtl_tree()])


# ---- settings and languages ----------------------------------------------------------------

def slider_row(name, label, component, y):
    row = C + "/Settings/" + name
    s = row + "/Slider"
    return group(name, [
        caption("Label", label, 24, at(-330, 0, 300, 50), WHITE, "middle_left"),
        obj("Slider", components=[at(80, 0, 460, 24), image((0.2, 0.2, 0.18)), {
            "type": "Slider", "min": 0, "max": 1, "value": 0.5, "fill_rect": s + "/Fill", "handle_rect": s + "/Handle",
            "on_value_changed": [bind(row, "value_changed", component)]}], children=[
            obj("Fill", components=[rect((0, 0), (0.5, 1)), image(GOLD)]),
            obj("Handle", components=[rect((0.5, 0.5), (0.5, 0.5), (34, 50)), image(WHITE)])]),
    ], at(0, y, 900, 70), extra=[{"type": component, "sen_slider": s}, RTL])


def switch(name, place, click):
    """An on/off switch: its face and its YES / NO word follow the saved mute state (sprite_switch)."""
    return obj(name, components=[place, image(WHITE, sprite="switch_on"), {"type": "Button", "on_click": [click]},
                                 {"type": "sprite_switch", "image_1": "switch_on", "image_2": "switch_off"}],
               children=[caption("Label", "YES", 26, fill(), DARK)])


def settings_panel():
    st = C + "/Settings"
    return panel("Settings", [
        caption("Title", "SETTINGS", 48, at(0, -125, 600, 70, anchor=(0.5, 1)), GOLD),
        slider_row("Sensitivity", "LOOK SPEED", "sensitivity_value", 130),
        slider_row("MusicVolume", "MUSIC VOLUME", "music_value", 40),
        slider_row("SoundVolume", "SOUND VOLUME", "sound_value", -50),
        caption("MusicLabel", "MUSIC", 28, at(-330, -170, 200, 50), WHITE, "middle_right"),
        switch("Music", at(-110, -170, 200, 70), menu_call("music_clicked", st + "/Music")),
        caption("SoundLabel", "SOUND", 28, at(110, -170, 200, 50), WHITE, "middle_right"),
        switch("Sound", at(330, -170, 200, 70), menu_call("sound_clicked", st + "/Sound")),
        back_button("back_of_setting_pressed"),
        # The look and HUD settings: a panel of their own, the same as the pause panel's.
        player_settings.open_button("Controls", at(-140, -125, 240, 70, anchor=(1, 1)), C, MENU_CLICK, 26),
    ], alpha=0.85, active=False, extra=[RTL])


PULSE = {"name": "pulse", "length": 1.0, "loop": True,
         "keys": [{"path": "Selected", "time": 0, "scale": [1, 1, 1]}, {"path": "Selected", "time": 0.5, "scale": [2.2, 1, 1]},
                  {"path": "Selected", "time": 1.0, "scale": [1, 1, 1]}]}


def languages_panel():
    buttons = []
    for i, lang in enumerate(LANGUAGES):
        x, y = -200 + (i % 2) * 400, 120 - (i // 2) * 100
        # The chosen language's mark breathes, slowly (the menu leaves its clip on that button only).
        buttons.append(button("Lang%d" % i, lang, at(x, y, 360, 78),
                              [menu_call("language_selection_panel", i), menu_call("language_has_been_changed")],
                              BUTTON, 32, children=[obj("Selected", active=False,
                                                        components=[rect((0, 0), (0.03, 1)), image(GOLD)])],
                              extra=[{"type": "Animation", "default_clip": "pulse", "play_automatically": True,
                                      "clips": [PULSE]}, ui_motion.slow_clip("pulse")]))
    return panel("Languages", [
        caption("Title", "CHOOSE YOUR LANGUAGE", 44, at(0, -125, 800, 70, anchor=(0.5, 1)), GOLD),
        group("List", buttons, at(0, -30, 900, 500)),
    ], alpha=0.9, active=False)


# ---- store, coin packs, prompts ------------------------------------------------------------

def store_panel():
    return store_ui.store_panel(C, C + "/MainPanel")


def prompts():
    rate = panel("RatePanel", [panel("Box", [
        caption("Heading", "ENJOYING VARNOK?", 40, at(0, 130, 700, 60), GOLD),
        caption("Body", "A rating helps other snipers find us.", 26, at(0, 60, 700, 50), WHITE),
        button("Rate", "RATE US", at(-210, -40, 200, 70), [menu_call("rate_us_btn_pressed")], GREEN, 26),
        button("More", "MORE GAMES", at(0, -40, 200, 70), [menu_call("open_more_games1")], BUTTON, 24),
        button("Quit", "QUIT", at(210, -40, 200, 70), [menu_call("close_main_menu_pressed")], RED, 26),
        button("Back", "BACK", at(0, -140, 200, 60), [menu_call("back_of_rate_pressed")], GREY, 24),
    ], at(0, 0, 760, 380), alpha=0.97)], c=(0, 0, 0), alpha=0.6, active=False, extra=[rtl_tree()])
    want = panel("WantToRate", [panel("Box", [
        caption("Heading", "WOULD YOU RATE US?", 40, at(0, 80, 700, 60), GOLD),
        button("Yes", "YES", at(-130, -50, 200, 80), [menu_call("yes_or_no", 1)], GREEN, 32),
        button("No", "NO", at(130, -50, 200, 80), [menu_call("yes_or_no", 0)], GREY, 32),
    ], at(0, 0, 640, 300), alpha=0.97)], c=(0, 0, 0), alpha=0.6, active=False, extra=[rtl_tree()])
    notice = panel("NotEnoughCoins", [panel("Box", [
        caption("Heading", "NOT ENOUGH COINS", 40, at(0, 70, 600, 60), GOLD),
        button("Get", "GET COINS", at(-130, -50, 220, 70), [menu_call("open_nec_panel"),
                                                           bind(NOT_ENOUGH, "close_panel", "panel_toggle")], GREEN, 26),
        button("Ok", "OK", at(130, -50, 200, 70), [bind(NOT_ENOUGH, "close_panel", "panel_toggle")], GREY, 28),
    ], at(0, 0, 620, 280), alpha=0.97)], c=(0, 0, 0), alpha=0.5, active=False,
        extra=[{"type": "panel_toggle"}, rtl_tree()])
    # Opened by its component when this run's progress will not be saved.
    unsaved = obj("ProfileNotice", components=[fill(), {
        "type": "unsaved_profile_notice", "panel": UNSAVED + "/Panel", "reason": UNSAVED + "/Panel/Box/Reason"}],
        children=[panel("Panel", [panel("Box", [
            caption("Heading", "PROGRESS NOT SAVED", 40, at(0, 100, 700, 60), GOLD),
            caption("Reason", "", 24, at(0, 20, 700, 100), WHITE),
            button("Ok", "OK", at(0, -90, 200, 70), [bind(UNSAVED, "close_notice", "unsaved_profile_notice")], GREY, 28),
        ], at(0, 0, 760, 320), alpha=0.97)], c=(0, 0, 0), alpha=0.6, active=False)])
    return [rate, want, notice, unsaved]


def menu_object():
    p = C + "/"
    return obj("Menu", components=[{
        "type": "main_menu_1",
        "main_menu_panel": p + "MainPanel", "level_selection_panel": LS, "Weapon_Selection": WS,
        "setting_menu_panel": p + "Settings", "languages_panel": p + "Languages", "rate_us_panel": p + "RatePanel",
        "want_to_rate": p + "WantToRate", "nec_panel": PACKS, "store": STORE, "store_panel": p + "StorePanel",
        "store_button": p + "StoreButton", "header_panel": p + "Header", "env_obj": "Backdrop"}])


# Panels in, as a player expects: the main panel's column slides in from the left and
# brings the icon ad when it is nearly there; the mission row drops in; dialog boxes
# and the more-games icon ad pop in.
# Laid out right to left for a right-to-left language: the header's captions and
# values, the main panel's columns and the settings rows change sides.
RTL = {"type": "rtl_mirror"}


MOTION = {
    C + "/MainPanel": ui_motion.slide_in((-260, 0, 0), next_obj=[C + "/MainPanel/IconAd"]),
    LS + "/Missions": ui_motion.slide_in((0, 120, 0)),
    C + "/RatePanel/Box": ui_motion.pop_in(),
    C + "/WantToRate/Box": ui_motion.pop_in(),
    C + "/NotEnoughCoins/Box": ui_motion.pop_in(),
    C + "/NotEnoughCoins": ui_motion.leave_after(),
    MORE_GAMES + "/IconAd": ui_motion.pop_in(0.7),
}


def scene():
    menu_canvas = canvas(C, [main_panel(), level_selection(), weapon_selection(), settings_panel(), languages_panel(),
                             header()] + offers_button_and_panel() + [store_panel(), store_ui.coin_packs(C)] + prompts()
                         + [player_settings.controls_panel(C, MENU_CLICK)],
                         extra=[RTL])  # the offers drawer changes sides with the header's coins button
    return {"objects": ui_motion.place(audio_objects.add_to_menu_scene([
        obj("MainCamera", (0, 3.2, -6), rotation=(6, 8, 0), tag="MainCamera",
            components=[{"type": "Camera", "field_of_view": 55, "near_clip": 0.3, "far_clip": 600}]),
        obj("Sun", (0, 60, 0), rotation=(35, -40, 0),
            components=[{"type": "Light", "color": colour((1, 0.85, 0.65)), "intensity": 1.0}]),
        obj("Render", components=[{"type": "RenderSettings", "fog": True, "fog_mode": "exponential",
                                   "fog_density": 0.01, "fog_color": colour((0.62, 0.5, 0.38)),
                                   "ambient_color": colour((0.45, 0.4, 0.34)), "sky": "dusk"}]),
        backdrop(),
        menu_object(),
        links_object(),
        # For runs that start here; one kept from the boot scene makes it give way.
        obj("AdsObject", template="ads_obj"),
        obj("HouseBannerCanvas", template="house_banner"),
        ads_objects.more_games_canvas("HouseBannerCanvas"),
        obj("Share", components=[{"type": "Share"}]),
        obj("Purchases", components=[{"type": "purchase_succeeded", "scene_no": 0}]),
        menu_canvas,
        loading_screen.loading_canvas([C]),
    ]), MOTION)}
