/*
 * Sets the drone patrol's container tag, missing-container message and speed of 5.
 */
#include "game/enemies/vehicles/drone_moving.h"

namespace game {

drone_moving::drone_moving() : patrol_mover("drone_moving_container", "Drone Container Could not found", 5.f) {}

VARNOK_REGISTER(drone_moving) {}

}  // namespace game
