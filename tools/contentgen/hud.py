"""The gameplay scene's HUD canvas and start panel."""

from .common import obj, rect, text, label, image

BUTTON_COLOUR = (0.78, 0.55, 0.12)

# HUD pieces switched on when play starts (game_starter's start_objs).
START_OBJS = ["HudCanvas/Crosshair", "HudCanvas/HealthBar", "HudCanvas/KillCount", "HudCanvas/RocketCount",
              "HudCanvas/FireButton", "HudCanvas/ZoomButton", "HudCanvas/SwitchButton", "HudCanvas/PauseButton",
              None]


def hud_canvas():
    hud = [
        obj("Crosshair", components=[rect((0.5, 0.5), (0.5, 0.5), (56, 56))], children=[
            obj("Across", components=[rect((0, 0.5), (1, 0.5), (0, 3)), image((1, 1, 1), 0.85)]),
            obj("Down", components=[rect((0.5, 0), (0.5, 1), (3, 0)), image((1, 1, 1), 0.85)])]),
        obj("HealthBar", components=[rect((0, 1), (0, 1), (320, 28), (190, -40)),
                                     image((0.8, 0.15, 0.12), 0.9, fill_method="horizontal", fill_amount=1)]),
        obj("KillCount", components=[rect((1, 1), (1, 1), (240, 48), (-150, -40)), text("0", 36, align="middle_right")]),
        obj("RocketCount", components=[rect((1, 1), (1, 1), (240, 40), (-150, -90)), text("0", 28, align="middle_right")]),
        obj("FireButton", components=[rect((1, 0), (1, 0), (180, 180), (-150, 150)), image(BUTTON_COLOUR, 0.85),
                                      {"type": "Button"}], children=[label("FIRE", 40)]),
        obj("ZoomButton", components=[rect((1, 0), (1, 0), (120, 120), (-340, 110)), image(BUTTON_COLOUR, 0.85),
                                      {"type": "Button"}], children=[label("ZOOM", 28)]),
        obj("SwitchButton", components=[rect((1, 0), (1, 0), (110, 110), (-150, 340)), image(BUTTON_COLOUR, 0.85),
                                        {"type": "Button"}], children=[label("SWAP", 26)]),
        obj("PauseButton", components=[rect((0, 1), (0, 1), (90, 90), (80, -110)), image((0.2, 0.2, 0.2), 0.7),
                                       {"type": "Button"}], children=[label("II", 40)]),
    ]
    return obj("HudCanvas", components=[{"type": "Canvas", "sort_order": 0}], children=hud)


def start_canvas():
    start_panel = obj("StartPanel", components=[rect((0, 0), (1, 1)), image((0, 0, 0), 0.65)], children=[
        obj("Title", components=[rect((0.5, 0.72), (0.5, 0.72), (900, 90)), text("MISSION", 56, (0.95, 0.8, 0.35))]),
        obj("LevelText", components=[rect((0.5, 0.58), (0.5, 0.58), (600, 120)), text("1", 96)]),
        obj("StartButton", components=[
            rect((0.5, 0.3), (0.5, 0.3), (360, 110)), image(BUTTON_COLOUR),
            {"type": "Button", "on_click": [{"target": "Setup", "component": "game_starter", "method": "start_the_game"}]}],
            children=[obj("Label", components=[rect((0, 0), (1, 1)), text("START", 48)])]),
    ])
    return obj("StartCanvas", components=[{"type": "Canvas", "sort_order": 10}], children=[start_panel])


def hud_object():
    """The object tagged "ingamegui": session state and the HUD controller."""
    return obj("HUD", tag="ingamegui", components=[{"type": "GameManager"}, {"type": "InGameGUI"}, {"type": "GameManager1"}])
