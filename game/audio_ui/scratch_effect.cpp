/*
 * Runs two blends one after the other from update(): the child's fill over time_of_scrath seconds,
 * then the object's own scale over time_of_scaling. Each has its own accumulator. Without a child
 * image the scaling begins at once.
 */
#include "game/audio_ui/scratch_effect.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/world.h"

namespace game {

void scratch_effect::start() {
    final_scale = {engine::random::range(2.5f, 3.f), engine::random::range(1.f, 1.3f), 1.f};
    transform().set_local_scale(initial_scale);
    if (child_image) child_image->fill_amount = 0.f;
    my_image = get_component<engine::Image>();
}

void scratch_effect::update() {
    if (transform().local_scale().x >= final_scale.x) return;
    float dt = engine::time().delta_time;
    // With 0.25 s and 0.1 s frames the fill goes 0.4, 0.8, then 1.2 clamped to 1, so scaling
    // starts on the fourth frame.
    if (child_image && child_image->fill_amount <= 0.99f) {
        scrath_lerper += dt / time_of_scrath;
        child_image->fill_amount = std::clamp(scrath_lerper, 0.f, 1.f);
        return;
    }
    scaling_lerper += dt / time_of_scaling;
    // At the end of the blend the width is the final one, and the effect rests.
    transform().set_local_scale(initial_scale + (final_scale - initial_scale) * std::clamp(scaling_lerper, 0.f, 1.f));
}

VARNOK_REGISTER(scratch_effect) {
    reg.field("time_of_scrath", &scratch_effect::time_of_scrath)
        .field("time_of_scaling", &scratch_effect::time_of_scaling)
        .field("child_image", &scratch_effect::child_image)
        .field("initial_scale", &scratch_effect::initial_scale);
}

}  // namespace game
