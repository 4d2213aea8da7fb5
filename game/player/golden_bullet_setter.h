#pragma once
// Clears the golden-bullet flag when a level starts, so a kill-cam cut short by
// leaving a level never blocks the next one.
#include "engine/core/object.h"

namespace game {

class golden_bullet_setter : public engine::Component {
public:
    void start() override;
};

}  // namespace game
