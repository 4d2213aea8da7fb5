#pragma once
// The heli patrol: the points under the object tagged "heli_moving_container".
#include "game/enemies/vehicles/patrol_mover.h"

namespace game {

class heli_moving : public patrol_mover {
public:
    heli_moving();
};

}  // namespace game
