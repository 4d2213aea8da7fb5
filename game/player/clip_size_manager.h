#pragma once
// The cartridge display: icon i shows while at least i cartridges are ready,
// and the count beside them says the rounds ready to fire and the reserve
// ("26 | 50", or "26 | ∞" for a weapon that never runs dry), as the gun reports.
#include <vector>

#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace game {

class clip_size_manager : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> bullets;  // element 0 is never touched
    engine::Ref<engine::GameObject> fired_bullet_anim;
    int last_time_bullets = 0;
    engine::Ref<engine::Text> count_text;

    void start() override;
    void set_bullet_active(int numbers);
    // The gun's count: `reserve` < 0 for no end to it.
    void show_count(int ready, int reserve);

private:
    bool counted_ = false;  // the gun has reported: the start's guess stands aside
};

}  // namespace game
