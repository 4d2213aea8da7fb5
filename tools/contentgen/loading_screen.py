"""The loading screen: a canvas with the panel that carries loading_text. The
main menu and the gameplay scene each hold one; the weapon selection and the
HUD switch it on and send it the scene to load."""

from .common import obj, rect, text
from .ui_kit import canvas, panel, caption, bar, at, GOLD, DARK, WHITE

CANVAS = "LoadingCanvas"
PANEL = CANVAS + "/LoadingPanel"


def loading_canvas(switch_off=()):
    """`switch_off`: paths of objects hidden whenever the loading screen opens."""
    p = PANEL
    loading = {
        "type": "loading_text",
        "loading_string": p + "/Caption",
        "objs": list(switch_off),
        "percentage_loaded": p + "/Percent",
        "loading_bar": p + "/BarBack/Bar",
        "loading_bar_bg": p + "/BarBack",
    }
    children = [
        caption("Title", "VARNOK", 84, at(0, 170, 900, 120), GOLD),
        caption("Tip", "Head shots pay ten times a body hit.", 26, at(0, 80, 1000, 50), (0.8, 0.82, 0.78)),
        obj("BarBack", components=[at(0, -120, 900, 34), {"type": "Image", "color": [0.18, 0.2, 0.17, 1]}],
            children=[bar("Bar", rect((0, 0), (1, 1), (-8, -8)), GOLD, 0.0)]),
        caption("Percent", "0%", 34, at(0, -175, 300, 50), WHITE),
        obj("Caption", components=[at(0, -60, 600, 60), dict(text("LOADING", 40, WHITE), raycast_target=False)]),
    ]
    return canvas(CANVAS, [panel("LoadingPanel", children, c=DARK, alpha=1.0, active=False, extra=[loading])],
                  sort_order=50)
