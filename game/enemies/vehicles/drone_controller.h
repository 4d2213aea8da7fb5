#pragma once
// A drone flying in: to the first point paired with its spawn point, then it
// turns to the player, switches its weapon on and hands over to its patrol mover.
#include "game/enemies/vehicles/flying_vehicle.h"

namespace game {

class drone_controller : public flying_vehicle {
public:
    drone_controller();
    void start() override;
    void update() override;
};

}  // namespace game
