#pragma once
// A raw picture that fades in: from its authored colour at half alpha (fully
// clear on later enables) toward opaque.
#include "engine/ui/raw_image.h"
#include "game/audio_ui/curve_step.h"

namespace game {

class curve_fadeout : public curve_step {
public:
    engine::vec4 initial_color{0.f};
    engine::vec4 target_color{0.f};
    engine::Ref<engine::RawImage> this_image;

    void awake() override;

protected:
    Rules rules() const override { return {}; }
    void reset() override;
    void move_toward(float f) override;

private:
    engine::vec4 authored_{1.f};
    bool faded_before_ = false;
};

}  // namespace game
