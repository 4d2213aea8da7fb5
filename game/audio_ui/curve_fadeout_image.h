#pragma once
// An image that fades from one alpha to another, reveals its follow-ups at
// the end and, when asked to, hides itself then.
#include "engine/ui/image.h"
#include "game/audio_ui/curve_step.h"

namespace game {

class curve_fadeout_image : public curve_step {
public:
    engine::vec4 initial_color{0.f};
    engine::vec4 target_color{0.f};
    engine::Ref<engine::Image> this_image;
    float initial_offset = 0.5f;
    float final_offset = 1.f;
    bool should_disable = false;

    void awake() override;

protected:
    // The kill-cam's slow motion (0.5) counts as paused here.
    Rules rules() const override { return {.paused_time_scale = 0.9f}; }
    void reset() override;
    void move_toward(float f) override;
    void ended() override;

private:
    engine::vec4 authored_{1.f};
};

}  // namespace game
