#pragma once
// The drone patrol: the points under the object tagged "drone_moving_container".
#include "game/enemies/vehicles/patrol_mover.h"

namespace game {

class drone_moving : public patrol_mover {
public:
    drone_moving();
};

}  // namespace game
