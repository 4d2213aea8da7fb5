#pragma once
// A soldier attacking from the attack point of its spawn point, as the
// allocator sees it.
#include "engine/core/object.h"

namespace game {

class AttackingSoldier : public engine::Component {
public:
    int my_id = -1;             // spawn-point index ("my_spawn_id")
    int mover_pos_number = -1;  // held attack point

    virtual void next_pos_is(engine::Ref<engine::GameObject> next_position, int next_point_index) = 0;
};

}  // namespace game
