#include "game/audio_ui/curve_fadeout_image.h"

namespace game {

void curve_fadeout_image::awake() {
    this_image = get_component<engine::Image>();
    if (this_image) authored_ = this_image->color;
}

void curve_fadeout_image::reset() {
    initial_color = engine::vec4(engine::vec3(authored_), initial_offset);
    target_color = engine::vec4(engine::vec3(authored_), final_offset);
    if (this_image) this_image->color = initial_color;
}

void curve_fadeout_image::move_toward(float f) {
    if (this_image) this_image->color = toward(this_image->color, target_color, f);
}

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
