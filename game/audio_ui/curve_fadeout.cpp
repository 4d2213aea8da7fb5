#include "game/audio_ui/curve_fadeout.h"

namespace game {

void curve_fadeout::awake() {
    this_image = get_component<engine::RawImage>();
    if (this_image) authored_ = this_image->color;
}

void curve_fadeout::reset() {
    // Later fades aim at an alpha of 255, which draws as opaque almost at once.
    bool later = faded_before_;
    faded_before_ = true;
    initial_color = engine::vec4(engine::vec3(authored_), later ? 0.f : 0.5f);
    target_color = engine::vec4(engine::vec3(authored_), later ? 255.f : 1.f);
    if (this_image) this_image->color = initial_color;
}

void curve_fadeout::move_toward(float f) {
    if (this_image) this_image->color = toward(this_image->color, target_color, f);
}

VARNOK_REGISTER(curve_fadeout) { describe_curve_step(reg); }

}  // namespace game
