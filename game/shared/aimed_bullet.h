#pragma once
// A bullet its shooter aims as it leaves: the point it flies to, what it will
// strike there and the damage it delivers. The player's bullet carries it, so the
// weapon kit's rifle form aims one without reaching into the player's room.
#include "engine/core/object.h"

namespace game {

class aimed_bullet {
public:
    virtual ~aimed_bullet() = default;
    // `target` zero: no target; `struck` empty: the shot strikes nothing.
    virtual void aim(engine::vec3 target, engine::GameObject* struck, float damage) = 0;
};

}  // namespace game
