#pragma once
// The dust a low rotor raises: while the ground lies within `reach` metres below
// the vehicle, the dust emitter sits on it under the vehicle and plays; higher up
// it stops and its last dust settles.
#include "engine/core/object.h"

namespace engine {
class ParticleEmitter;
}

namespace game {

class rotor_wash : public engine::Component {
public:
    engine::Ref<engine::ParticleEmitter> dust;
    float reach = 30.f;  // metres below the vehicle
    float below = 1.5f;  // the ray starts this far below the vehicle's origin, clear of its own collider

    void update() override;
};

}  // namespace game
