#pragma once
// Removes an effect object (explosion, wreck fire, debris) a set time after it appears.
#include "engine/core/object.h"

namespace game {

class effect_lifetime : public engine::Component {
public:
    float seconds = 5.f;  // game time

    void start() override;
};

}  // namespace game
