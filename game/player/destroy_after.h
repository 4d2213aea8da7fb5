#pragma once
// Removes its object a set time after it appears: short-lived shot effects
// (muzzle flashes, blasts) that nothing else tidies up.
#include "engine/core/object.h"

namespace game {

class destroy_after : public engine::Component {
public:
    float seconds = 1.f;  // game time

    void start() override;
};

}  // namespace game
