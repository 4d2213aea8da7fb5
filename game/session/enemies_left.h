#pragma once
// The enemies-left count on the HUD: the live soldiers and the vehicles in the
// field (objects tagged "enemy_soldier" and "Enemy"), counted a few times a second.
#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace game {

class enemies_left : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    int every_frames = 10;

    void update() override;
    int count() const { return count_; }

private:
    int frame_ = 0;
    int count_ = -1;
};

}  // namespace game
