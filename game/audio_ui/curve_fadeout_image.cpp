/*
 * Adds an ending to the shared fade: curve_step reveals the follow-ups first and then calls ended,
 * so they are switched on before this object hides.
 */
#include "game/audio_ui/curve_fadeout_image.h"

namespace game {

void curve_fadeout_image::ended() {
    if (should_disable) game_object().set_active(false);
}

VARNOK_REGISTER(curve_fadeout_image) {
    describe_curve_step(reg);
    reg.field("initial_offset", &curve_fadeout_image::initial_offset)
        .field("final_offset", &curve_fadeout_image::final_offset)
        .field("should_disable", &curve_fadeout_image::should_disable);
}

}  // namespace game
