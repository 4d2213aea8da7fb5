"""The controls panel: the player's look and HUD settings, the same panel in the
main menu (from Settings) and in the gameplay scene (from the pause panel).

Each row keeps one profile value: the two look speeds are settings sliders, the
rest are option_switch buttons that step through their choices.
"""

from .common import obj, rect, image
from .ui_kit import caption, button, at, bind, fill, GOLD, WHITE, BUTTON, GREY

PANEL = "ControlsPanel"

SLIDERS = [  # row, caption, slider component
    ("LookSpeed", "LOOK SPEED", "sensitivity_value"),
    ("ScopeSpeed", "SCOPE SPEED", "scope_sensitivity_value"),
]
ON_OFF = ["NO", "YES"]
SWITCHES = [  # row, caption, profile key, first-run choice, the choices' words
    ("InvertLook", "INVERT LOOK", "invert_look", 0, ON_OFF),
    ("Vibration", "VIBRATION", "vibration", 1, ON_OFF),
    ("LeftHanded", "LEFT-HANDED HUD", "left_handed", 0, ON_OFF),
    ("ColourSafe", "COLOUR-BLIND COLOURS", "colour_safe", 0, ON_OFF),
    # The renderer's shadows and particle budget, for weaker phones.
    ("Graphics", "GRAPHICS", "graphics_quality", 2, ["LOW", "MEDIUM", "HIGH"]),
]
ROW_H = 64
RTL = {"type": "rtl_mirror"}  # each row reads right to left in Arabic: caption right, control left
TOP = 190  # the first row's offset above the box's centre


def slider_row(path, name, label, component, y, label_place=None, slider_place=None, font=26, height=ROW_H - 8):
    """A settings slider row at `path`/`name`: its caption, and the slider its component keeps."""
    row = path + "/" + name
    s = row + "/Slider"
    return obj(name, components=[at(0, y, 900, height), {"type": component, "sen_slider": s}, RTL], children=[
        caption("Label", label, font, label_place or at(-250, 0, 380, 50), WHITE, "middle_left"),
        obj("Slider", components=[slider_place or at(200, 0, 400, 24), image((0.2, 0.2, 0.18)), {
            "type": "Slider", "min": 0, "max": 1, "value": 0.5, "fill_rect": s + "/Fill", "handle_rect": s + "/Handle",
            "on_value_changed": [bind(row, "value_changed", component)]}], children=[
            obj("Fill", components=[rect((0, 0), (0.5, 1)), image(GOLD)]),
            obj("Handle", components=[rect((0.5, 0.5), (0.5, 0.5), (34, 50)), image(WHITE)])]),
    ])


def switch_row(path, name, label, key, first_run, words, y, click):
    row = path + "/" + name
    clicks = [bind(row, "next_choice", "option_switch")] + ([click] if click else [])
    return obj(name, components=[at(0, y, 900, ROW_H - 8),
                                 {"type": "option_switch", "key": key, "first_run": first_run, "words": words,
                                  "text": row + "/Toggle/Label"}, RTL], children=[
        caption("Label", label, 26, at(-250, 0, 380, 50), WHITE, "middle_left"),
        # The switch writes its choice's word on the label.
        button("Toggle", "", at(200, 0, 220, ROW_H - 12), clicks, BUTTON, 26,
               children=[caption("Label", "", 26, fill(), WHITE)]),
    ])


def controls_panel(parent_path, click=None):
    """The panel (hidden) at `parent_path`/ControlsPanel; `click` is the button sound binding."""
    path = parent_path + "/" + PANEL
    box = path + "/Box"
    rows = []
    y = TOP
    for name, label, component in SLIDERS:
        rows.append(slider_row(box, name, label, component, y))
        y -= ROW_H
    for name, label, key, first, words in SWITCHES:
        rows.append(switch_row(box, name, label, key, first, words, y, click))
        y -= ROW_H
    back = [bind(path, "close_panel", "panel_toggle")] + ([click] if click else [])
    return obj(PANEL, active=False, components=[fill(), image((0, 0, 0), 0.7), {"type": "panel_toggle"}], children=[
        obj("Box", components=[at(0, 0, 1000, 620), image((0.06, 0.07, 0.06), 0.96)], children=[
            caption("Title", "CONTROLS", 44, at(0, -50, 600, 60, anchor=(0.5, 1)), GOLD),
            # Top left, as on the menu's other panels: the bottom strip is the house banner's.
            button("Back", "BACK", at(95, -50, 160, 64, anchor=(0, 1)), back, GREY, 26),
        ] + rows)])


def open_button(name, place, parent_path, click=None, size=28):
    """The button that opens the controls panel under `parent_path`."""
    clicks = [bind(parent_path + "/" + PANEL, "open_panel", "panel_toggle")] + ([click] if click else [])
    return button(name, "CONTROLS", place, clicks, BUTTON, size)
