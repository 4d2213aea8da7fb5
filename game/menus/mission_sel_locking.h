#pragma once
// The mission panel's lock display: a mission opens once every level of the
// missions before it is unlocked.
#include <vector>

#include "engine/core/object.h"

namespace game {

class mission_sel_locking : public engine::Component {
public:
    // Levels per mission in the lock displays.
    static int levels_in_mission;

    std::vector<engine::Ref<engine::GameObject>> mission_unlocked;  // entries 0..2
    std::vector<engine::Ref<engine::GameObject>> mission_locked;
    int levels_unlocked = 1;

    void on_enable() override;
};

}  // namespace game
