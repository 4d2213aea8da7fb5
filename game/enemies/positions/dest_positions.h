#pragma once
// The level's firing points (cover positions), handed to alerted soldiers of the
// first movement kind. On the object tagged "dest_pos".
#include <vector>

#include "engine/core/object.h"

namespace game {

class FirstKindSoldier;

class dest_positions : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> dest_pos;
    std::vector<bool> pos_free_lock_fired;  // true while a soldier holds the point
    int counter_fired = 0;

    void start() override;
    // A firing point other than `recieve` (the one the soldier holds, -1 for none).
    void get_random_position_for_firing(FirstKindSoldier& movement_script, int recieve);
};

}  // namespace game
