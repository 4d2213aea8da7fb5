#pragma once
// The cartridge display: icon i shows while at least i cartridges are ready.
#include <vector>

#include "engine/core/object.h"

namespace game {

class clip_size_manager : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> bullets;  // element 0 is never touched
    engine::Ref<engine::GameObject> fired_bullet_anim;
    int last_time_bullets = 0;

    void start() override;
    void set_bullet_active(int numbers);
};

}  // namespace game
