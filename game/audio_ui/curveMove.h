#pragma once
// A panel that slides in: it starts offset from its resting place (in its own
// axes) and eases back to it along the curve.
#include "game/audio_ui/curve_step.h"

namespace game {

class curveMove : public curve_step {
public:
    void awake() override;

protected:
    Rules rules() const override { return {.paused_step = 0.025f, .reveal_at = 0.4f, .freezes = true}; }
    void reset() override;
    void move_toward(float f) override;
};

// Moves the object by `offset` along its own axes.
void slide_by(engine::Transform& t, const engine::vec3& offset);

}  // namespace game
