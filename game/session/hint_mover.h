#pragma once
// The hint marker: flies to its soldier, spinning, and goes when it arrives or
// the soldier is gone.
#include "engine/core/object.h"

namespace game {

class hint_mover : public engine::Component {
public:
    engine::Ref<engine::GameObject> enemy_player;
    float speed = 25.f;

    void update() override;
    void get_enemy_obj(engine::Ref<engine::GameObject> soldier) { enemy_player = soldier; }
};

}  // namespace game
