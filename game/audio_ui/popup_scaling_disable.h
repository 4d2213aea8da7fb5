#pragma once
// The pop-in of panels that the house ad covers: it does not freeze behind
// it, needs sound unmuted for its start sound, reveals its follow-ups half-way,
// and at the sound mark spawns its effect at a fixed point without a second sound.
#include "game/audio_ui/popup_scaling.h"

namespace game {

class popup_scaling_disable : public popup_scaling {
public:
    float instantiate_x_pos = -22.f;
    float instantiate_y_pos = -22.f;

protected:
    Rules rules() const override { return {.paused_by_curve = true, .reveal_at = 0.5f}; }
    bool start_sound_allowed() const override;
    void at_sound_mark() override;
};

}  // namespace game
