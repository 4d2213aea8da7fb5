"""The store panel (tabs of medic kits, air strikes and armour) and the coin-pack
panel, the same in the main menu and in the gameplay scene."""

from .common import obj, rect, image, rtl_tree
from . import ui_motion
from .ui_kit import (panel, caption, number_caption, button, at, bind, group, value_display, GOLD, OLIVE, DARK, GREY, GREEN, BUTTON,
                     WHITE)

STORE = "Store"
PACKS = "CoinPacks"

# Store offers: tab, method, [(caption, items, price)].
STORE_TABS = [
    ("MEDIC KITS", "buy_medic_pack", [("1 KIT", 1, 40), ("3 KITS", 3, 100), ("8 KITS", 8, 240)]),
    ("AIR STRIKES", "buy_air_strike_pack", [("1 STRIKE", 1, 60), ("3 STRIKES", 3, 150), ("6 STRIKES", 6, 280)]),
    ("ARMOUR", "buy_armour_pack", [("BODY ARMOUR", 1, 200)]),
]
COIN_PACKS = [("500 COINS", "$0.99"), ("1,200 COINS", "$1.99"), ("3,000 COINS", "$3.99"), ("7,000 COINS", "$7.99"),
              ("16,000 COINS", "$14.99")]
PACK_METHODS = ["buy_coins_pack_one", "buy_coins_pack_two", "buy_coins_pack_three", "buy_coins_pack_fourth",
                "buy_coins_pack_fifth"]


# What the player has, in the store's top right corner: (name, caption, value kind, caption colour).
HOLDINGS = [("Coins", "COINS", "coins", GOLD), ("Medic", "MEDIC KITS", "medic", (0.95, 0.5, 0.45)),
            ("Strikes", "AIR STRIKES", "airstrike", (0.6, 0.75, 1))]


def holdings():
    """Coins and item counts, so a buyer sees what a purchase leaves and adds."""
    rows = []
    for i, (name, title, kind, c) in enumerate(HOLDINGS):
        rows.append(group(name, [caption("Caption", title, 22, at(-80, 0, 230, 34), c, "middle_right"),
                                 value_display("Value", kind, at(100, 0, 110, 34), 28, WHITE)],
                          at(0, 40 - i * 38, 360, 36)))
    return group("Holdings", rows, at(-200, -110, 360, 120, anchor=(1, 1)))


def store_panel(canvas, main_panel=None):
    """The store under `canvas`. Its play goes back where the store was opened from
    (and on into the level from the weapon cards); in a level the fight goes on."""
    store, packs = canvas + "/" + STORE, canvas + "/" + PACKS
    tabs, pages = [], []
    for t, (title, method, offers) in enumerate(STORE_TABS):
        tabs.append(button("Tab%d" % t, title, at(-330 + t * 330, 135, 310, 70),
                           [bind(store, "btn_item_clicked", "store_selection", t)], GREY, 28,
                           children=[obj("Active", active=False, components=[rect((0, 0), (1, 0.1)), image(GOLD)])]))
        cards = []
        for k, (label, items, price) in enumerate(offers):
            path = "%s/Page%d/Offer%d" % (store, t, k)
            x = (k - (len(offers) - 1) / 2.0) * 320
            cards.append(button("Offer%d" % k, None, at(x, 0, 290, 220), [bind(store, method, "store_selection", path)],
                                OLIVE, extra=[{"type": "purchase_meta", "number_of_items": items, "price": price,
                                               "text_label": path + "/Price"}],
                                children=[caption("Name", label, 30, at(0, 50, 270, 60), WHITE),
                                          number_caption("Price", price, 40, at(0, -40, 200, 60), GOLD),
                                          caption("Unit", "COINS", 18, at(0, -80, 200, 30), (0.8, 0.8, 0.7))]))
        # Each tab's offers pop in as the tab opens, in a level too (the store holds the world still).
        pages.append(group("Page%d" % t, cards, at(0, -60, 1000, 260), active=False, extra=[ui_motion.pop_in(0.85)]))
    comp = {"type": "store_selection",
            "btn_active": ["%s/Tab%d/Active" % (store, t) for t in range(len(STORE_TABS))],
            "panels": ["%s/Page%d" % (store, t) for t in range(len(STORE_TABS))],
            "nec_panel": packs}
    if main_panel:
        comp["main_menu_panel"] = main_panel
    return panel(STORE, tabs + pages + [
        caption("Title", "STORE", 48, at(0, -125, 600, 70, anchor=(0.5, 1)), GOLD),
        holdings(),
        button("Back", "BACK", at(100, -125, 160, 70, anchor=(0, 1)), [bind(store, "back_pressed", "store_selection")],
               GREY, 28),
        button("Play", "PLAY", at(-150, 80, 220, 80, anchor=(1, 0)),
               [bind(store, "play_btn_pressed", "store_selection")], GREEN, 36),
        button("Coins", "GET COINS", at(150, 80, 240, 70, anchor=(0, 0)), [bind(packs, "open_panel", "panel_toggle")],
               BUTTON, 28),
    ], tag="store", alpha=0.94, active=False,
        # Its play and coin buttons sit where the house banner would.
        extra=[comp, {"type": "BannerHandlerScript", "hideOnThisPanel": True, "banner_script": "HouseBannerCanvas"},
               rtl_tree()])


def coin_packs(canvas):
    packs_path = canvas + "/" + PACKS
    packs = []
    for k, (label, money) in enumerate(COIN_PACKS):
        packs.append(button("Pack%d" % (k + 1), None, at(-440 + k * 220, 0, 200, 240),
                            [bind(packs_path, PACK_METHODS[k], "nec_selection")], OLIVE,
                            children=[caption("Coins", label, 24, at(0, 50, 190, 60), GOLD),
                                      caption("Money", money, 32, at(0, -50, 190, 60), WHITE)]))
    return panel(PACKS, [
        caption("Title", "COIN PACKS", 48, at(0, 220, 600, 70), GOLD),
        group("Packs", packs, at(0, 0, 1100, 260), extra=[ui_motion.pop_in(0.8)]),
        # Above the house banner's strip.
        button("Ok", "OK", at(0, -200, 200, 70), [bind(packs_path, "ok_pressed", "nec_selection")], GREY, 30),
    ], c=DARK, alpha=0.96, active=False, extra=[{"type": "nec_selection"}, {"type": "panel_toggle"}, rtl_tree()])


def level_store_canvas():
    """The gameplay scene's store and coin packs over the HUD, with the purchase listener."""
    c = "StoreCanvas"
    return obj(c, components=[{"type": "Canvas", "sort_order": 30}, {"type": "purchase_succeeded", "scene_no": 1}],
               children=[store_panel(c), coin_packs(c)])
