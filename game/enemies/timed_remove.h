#pragma once
// Removes its object a set time of game time after it appears: short-lived
// effects such as blood and blasts.
#include "engine/core/object.h"

namespace game {

class timed_remove : public engine::Component {
public:
    float seconds = 1.f;

    void start() override;
};

}  // namespace game
