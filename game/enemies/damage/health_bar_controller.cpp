/*
 * Converts each health value it is sent into the scale and offset of the bar's foreground.
 */
#include "game/enemies/damage/health_bar_controller.h"

#include <algorithm>

#include "engine/ui/image.h"

namespace game {

namespace {
constexpr float kFullHealth = 100.f;
constexpr float kHalfWidth = 1.5f;
}  // namespace

void health_bar_controller::awake() { fg_image_bar = get_component<engine::Image>(); }

void health_bar_controller::change_health(int health) {
    if (!fg_object) return;
    // A killing blow can send a negative value, which would mirror the bar without the clamp.
    const float f = std::clamp(static_cast<float>(health) / kFullHealth, 0.f, 1.f);
    auto& t = fg_object->transform();
    t.set_local_scale({f, 1.f, 1.f});
    // Scaling shrinks about the centre, so the shift holds the left edge at -1.5: at health 50 the
    // centre moves to -0.75.
    t.set_local_position({-kHalfWidth * (1.f - f), 0.f, 0.f});
}

VARNOK_REGISTER(health_bar_controller) {
    reg.field("fg_object", &health_bar_controller::fg_object)
        .handler("change_health", &health_bar_controller::change_health);
}

}  // namespace game
