/*
 * Sets the heli patrol's container tag, missing-container message and speed of 8.
 */
#include "game/enemies/vehicles/heli_moving.h"

namespace game {

heli_moving::heli_moving() : patrol_mover("heli_moving_container", "Heli Container Could not found", 8.f) {}

VARNOK_REGISTER(heli_moving) {}

}  // namespace game
