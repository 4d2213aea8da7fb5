#pragma once
// A soldier of the second movement kind, while it patrols, as the wandering-point
// allocator sees it.
#include "engine/core/object.h"

namespace game {

class position_distributor;

class SecondKindSoldier : public engine::Component {
public:
    int mover_pos_number = -1;  // held wandering point

    // A drawn wandering point; the allocator has not checked that it is free.
    virtual void next_pos_is(engine::Ref<engine::GameObject> next_position, int next_point_index) = 0;

protected:
    // The soldier's half of the draw: holds point `index` and returns true when it
    // is free; otherwise asks for another point (holding none) and returns false.
    bool claim_wandering_point(position_distributor& allocator, int index);
};

}  // namespace game
