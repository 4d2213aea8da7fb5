"""The player's rig in the gameplay scene: look object and cameras."""

from .common import obj


def player():
    return obj("Player", (0, 8, 0), tag="Player", children=[
        obj("MainCamera", (0, 1.6, 0), tag="MainCamera",
            components=[{"type": "Camera", "field_of_view": 60, "near_clip": 0.3, "far_clip": 1000}])])
