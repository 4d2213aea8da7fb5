#pragma once
// An image that fades from one alpha to another, reveals its follow-ups at
// the end and, when asked to, hides itself then.
#include "engine/ui/image.h"
#include "game/audio_ui/curve_fade.h"
#include "game/shared/screen_fade.h"

namespace game {

class curve_fadeout_image : public curve_fade<engine::Image>, public screen_fade {
public:
    float initial_offset = 0.5f;
    float final_offset = 1.f;
    bool should_disable = false;

    float fade_progress() const override { return incrementStep; }

protected:
    // The kill-cam's slow motion (0.5) counts as paused here.
    Rules rules() const override { return {.paused_time_scale = 0.9f}; }
    engine::vec2 alphas() override { return {initial_offset, final_offset}; }
    void ended() override;
};

}  // namespace game
