#include "game/audio_ui/curve_fadeout.h"

namespace game {

engine::vec2 curve_fadeout::alphas() {
    // Later fades aim at an alpha of 255, which draws as opaque almost at once.
    bool later = faded_before_;
    faded_before_ = true;
    return later ? engine::vec2(0.f, 255.f) : engine::vec2(0.5f, 1.f);
}

VARNOK_REGISTER(curve_fadeout) { describe_curve_step(reg); }

}  // namespace game
