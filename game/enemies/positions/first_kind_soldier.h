#pragma once
// A soldier of the first movement kind as the position allocators see it:
// wandering points while it patrols, firing points once alerted.
#include "engine/core/object.h"

namespace game {

class FirstKindSoldier : public engine::Component {
public:
    int recieve_pos_wand = -1;    // held wandering point
    int recieve_pos_firing = -1;  // held firing point

    // A new wandering point (ignored once in firing mode).
    virtual void set_next_firing_pos(engine::Ref<engine::GameObject> next_position, int next_point_index) = 0;
    // A new firing point.
    virtual void set_next_firing_pos_for_firing(engine::Ref<engine::GameObject> next_position,
                                                int next_point_index) = 0;
};

}  // namespace game
