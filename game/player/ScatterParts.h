#pragma once
// Debris that flies apart when it appears: each listed piece gets one push
// built from its own position, randomised on the chosen axes.
#include <vector>

#include "engine/core/object.h"

namespace game {

class ScatterParts : public engine::Component {
public:
    bool x = false, y = false, z = false;
    float minimumForce = 0.f;
    float maximumForce = 10.f;
    std::vector<engine::Ref<engine::GameObject>> partsToScatter;

    void start() override;
};

}  // namespace game
