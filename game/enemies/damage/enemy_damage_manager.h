#pragma once
// A bare destructible target: removed once its health is used up.
#include "engine/core/object.h"

namespace game {

class enemy_damage_manager : public engine::Component {
public:
    float total_health = 100.f;

    void damage_is(float amount);
};

}  // namespace game
