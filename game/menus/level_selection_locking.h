#pragma once
// The level grid's lock display: levels up to the saved "levels_unlocked"
// of the mission on show are open, the rest locked.
#include <vector>

#include "engine/core/object.h"

namespace game {

class level_selection_locking : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> unlocked_levels;  // entries 1..30
    std::vector<engine::Ref<engine::GameObject>> locked_levels;
    int levels_unlocked = 1;
    int mission_selected = 0;

    void on_enable() override;
};

}  // namespace game
