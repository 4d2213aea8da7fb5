#pragma once
// A raw picture that fades in: from its authored colour at half alpha (fully
// clear on later enables) toward opaque.
#include "engine/ui/raw_image.h"
#include "game/audio_ui/curve_fade.h"

namespace game {

class curve_fadeout : public curve_fade<engine::RawImage> {
protected:
    Rules rules() const override { return {}; }
    engine::vec2 alphas() override;

private:
    bool faded_before_ = false;
};

}  // namespace game
