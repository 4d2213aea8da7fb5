#pragma once
// Spins its object about one of its own axes.
#include <string>

#include "engine/core/object.h"

namespace game {

class rotate : public engine::Component {
public:
    std::string rotate_along = "y";
    float speed = 10.f;  // degrees per second

    void update() override;
};

}  // namespace game
