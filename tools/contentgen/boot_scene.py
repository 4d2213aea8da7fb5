"""The boot scene "boot": consent dialog, loading bar, the ads object that
lives for the whole run, and the release-gate holder."""

from .common import obj, rect, colour
from . import audio_objects, main_menu_scene
from .ui_kit import canvas, panel, caption, button, bar, at, bind, group, GOLD, DARK, WHITE, GREEN, GREY

C = "BootCanvas"


def boot_object():
    return obj("Boot", components=[{
        "type": "preloadingscene",
        "can_show_direct_rate_us": False,
        "can_ignour_country": False,
        "doNotIncreaseCoins": False,
        "doNotAlterDateChecker": False,
        "loading_panel": C + "/LoadingPanel",
        "dialog": C + "/ConsentDialog",
        "date_checker": "DateChecker",
        "default_coins": 10,
    }])


def ads_object():
    """The ads object of the run (kept across scene changes), with the purchase handler."""
    return obj("AdsObject", template="ads_obj")


def boot_canvas():
    p = C + "/LoadingPanel"
    loading = panel("LoadingPanel", [
        caption("Title", "VARNOK", 120, at(0, 120, 1000, 160), GOLD),
        caption("Subtitle", "SNIPER", 44, at(0, 20, 600, 60), WHITE),
        obj("BarBack", components=[at(0, -180, 760, 28), {"type": "Image", "color": colour((0.18, 0.2, 0.17))}],
            children=[bar("Bar", rect((0, 0), (1, 1), (-6, -6)), GOLD, 0.0)]),
        caption("Hint", "Preparing the battlefield", 26, at(0, -230, 800, 40), (0.75, 0.78, 0.72)),
    ], c=DARK, alpha=1.0, active=False, extra=[{
        "type": "fake_loading", "timeToLoad": 5.0, "buttonToLoad": p + "/BarBack/Bar",
        "preloadingscene_script": "Boot"}])
    dialog = panel("ConsentDialog", [
        panel("Box", [
            caption("Heading", "YOUR DATA, YOUR CHOICE", 36, at(0, 150, 760, 60), GOLD),
            caption("Body", "We show ads to keep this game free. May our ad partners use data about this "
                    "device to show ads that suit you? You can play either way.", 26, at(0, 40, 720, 140), WHITE),
            button("Accept", "YES, PERSONALISE", at(-180, -120, 320, 80),
                   [bind("Boot", "yes_consent", "preloadingscene", 1)], GREEN, 26),
            button("Decline", "NO, THANKS", at(180, -120, 320, 80),
                   [bind("Boot", "yes_consent", "preloadingscene", 0)], GREY, 26),
        ], at(0, 0, 840, 420), alpha=0.97),
    ], c=(0, 0, 0), alpha=0.6, active=False)
    return canvas(C, [panel("Background", [], c=DARK, alpha=1.0), loading, dialog])


def scene():
    return {"objects": audio_objects.add_to_menu_scene([
        obj("MainCamera", (0, 1, -10), tag="MainCamera",
            components=[{"type": "Camera", "field_of_view": 60, "clear": "color",
                         "background": colour((0.05, 0.06, 0.05))}]),
        ads_object(),
        obj("DateChecker", components=[{"type": "read_date"}]),
        main_menu_scene.links_object(),
        boot_object(),
        boot_canvas(),
    ])}
