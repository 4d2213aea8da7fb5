#pragma once
// Hides its object a while after each enabling (game time).
#include "engine/core/object.h"

namespace game {

class diable_after : public engine::Component {
public:
    float disable_after = 1.5f;

    void on_enable() override;
    void disable();
};

}  // namespace game
