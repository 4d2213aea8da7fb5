#pragma once
// A slide that runs on every frame whatever the time scale, then hides its
// object once it has arrived.
#include "game/audio_ui/curve_step.h"

namespace game {

class curve_move_disable : public curve_step {
protected:
    Rules rules() const override { return {.paused_time_scale = -1.f, .reveal_at = 2.f}; }
    void reset() override;
    void move_toward(float f) override;
    void play_step() override;
    void ended() override;
};

}  // namespace game
