"""Scene objects of the support items and area effects: the item controller that
sends the air-strike jet, and the rocket damage controller that moves to each blast."""

from .common import obj


def objects():
    return [
        obj("StoreItems", tag="store_item_controller",
            components=[{"type": "store_item_controller", "jet": "air_strike_jet"}]),
        obj("RocketDamage", tag="rocket_damage_controller",
            components=[{"type": "rocket_damage_controller", "explosion": "rocket_explosion",
                         "min_explode_distance": 6, "max_explode_distance": 15}]),
    ]
