#pragma once
// A blast felt at the player's post: when it appears, the main camera's shake (if
// the camera carries one) starts at `strength`, less with distance, none beyond `reach`.
#include "engine/core/object.h"

namespace game {

class blast_shake : public engine::Component {
public:
    float strength = 0.3f;  // units of camera offset at the blast itself
    float reach = 100.f;    // metres

    void start() override;
    // The shake a blast at `distance` metres gives.
    float strength_at(float distance) const;
};

}  // namespace game
