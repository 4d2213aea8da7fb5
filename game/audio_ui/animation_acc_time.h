#pragma once
// Slows one clip of its object's animation player to 0.3 of its speed.
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/object.h"

namespace game {

class animation_acc_time : public engine::Component {
public:
    engine::Ref<engine::Animation> anim_com;
    std::string animation_name;

    void start() override;
};

}  // namespace game
