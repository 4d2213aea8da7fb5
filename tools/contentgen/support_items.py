"""Scene objects of the support items and area effects: the item controller that
sends the air-strike jet, the rocket damage controller that moves to each blast,
and the bird's kill sequence with its full-screen fade."""

from .common import obj, rect, image


def bird_kill():
    """The effect controller and, on a canvas above the HUD, the fade it shows."""
    fade = obj("BirdFade", active=False, components=[
        rect((0, 0), (1, 1)), image((0.30, 0.02, 0.02), 0.0),
        {"type": "curve_fadeout_image", "initial_offset": 0.05, "final_offset": 0.85,
         "curve": [[0, 0.08], [1, 0.6]], "QuickSlideOnEnable": True}])
    return [
        obj("BirdKillCanvas", components=[{"type": "Canvas", "sort_order": 20}], children=[fade]),
        obj("EnemyEffect", tag="enemy_effect_controller",
            components=[{"type": "enemy_effect_controller", "fade_in_object": "BirdKillCanvas/BirdFade"}]),
    ]


def objects():
    return [
        obj("StoreItems", tag="store_item_controller",
            components=[{"type": "store_item_controller", "jet": "air_strike_jet"}]),
        obj("RocketDamage", tag="rocket_damage_controller",
            components=[{"type": "rocket_damage_controller", "explosion": "rocket_explosion",
                         "min_explode_distance": 6, "max_explode_distance": 15}]),
    ] + bird_kill()
