#pragma once
// The frame hook that samples Input first thing in every frame:
//   engine::InputSystem input_system;
//   world.add_system(&input_system, -100);
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {

class InputSystem : public System {
public:
    void begin_frame() override { Input::instance().sample(); }
};

}  // namespace engine
