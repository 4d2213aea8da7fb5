/*
 * fade_out() takes the current tint with alpha 0, and update() writes it back with rising alpha
 * until half is reached, then stops.
 */
#include "game/player/fade_in_out.h"

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"

namespace game {

namespace {
constexpr float kReturnPerSecond = 0.7f;
constexpr float kHalf = 0.5f;
}  // namespace

void fade_in_out::fade_out() {
    is_fade_out = true;
    end_color = render_to_fade ? render_to_fade->tint : engine::vec4(0.5f);
    end_color.a = 0.f;
}

void fade_in_out::update() {
    if (!is_fade_out) return;
    // From 0 at 0.7 per second the alpha passes 0.5 after about 0.71 s, so the goal of 1 is not
    // reached.
    end_color.a = engine::move_towards(end_color.a, 1.f, kReturnPerSecond * engine::time().delta_time);
    if (render_to_fade) render_to_fade->tint = end_color;
    if (end_color.a >= kHalf) is_fade_out = false;
}

VARNOK_REGISTER(fade_in_out) {
    reg.field("render_to_fade", &fade_in_out::render_to_fade).handler("fade_out", &fade_in_out::fade_out);
}

}  // namespace game
