#include "game/session/hit_direction.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"

namespace game {

hit_direction::Side hit_direction::side_of(const engine::vec3& eye, const engine::vec3& forward, const engine::vec3& from) {
    // On the ground plane: a shot from above or below still comes from one side.
    const float fx = forward.x, fz = forward.z, dx = from.x - eye.x, dz = from.z - eye.z;
    // Turning from the view toward the source; positive swings toward +X (the right).
    const float angle = std::atan2(fz * dx - fx * dz, fx * dx + fz * dz) * 57.29578f;
    if (std::abs(angle) <= 45.f) return ahead;
    if (std::abs(angle) >= 135.f) return behind;
    return angle > 0.f ? right : left;
}

engine::Image* hit_direction::arc(int side) const {
    switch (side) {
        case ahead: return front.get();
        case right: return right_arc.get();
        case behind: return back.get();
        default: return left_arc.get();
    }
}

void hit_direction::start() {
    for (int s = 0; s < 4; ++s)
        if (auto* a = arc(s)) a->game_object().set_active(false);
}

void hit_direction::show_hit_direction(engine::vec3 from) {
    auto* cam = engine::Camera::main();
    if (!cam) return;
    const Side side = side_of(cam->transform().position(), cam->transform().forward(), from);
    auto* a = arc(side);
    if (!a) return;
    a->game_object().set_active(true);
    a->color.a = 1.f;
    left_[static_cast<std::size_t>(side)] = show_seconds;
}

void hit_direction::update() {
    // Real time, as the hit marker: a kill-cam's slow motion should not hold the arcs.
    const float dt = engine::time().unscaled_delta_time;
    for (int s = 0; s < 4; ++s) {
        float& left = left_[static_cast<std::size_t>(s)];
        if (left <= 0.f) continue;
        left -= dt;
        auto* a = arc(s);
        if (!a) continue;
        a->color.a = std::clamp(left / show_seconds * 1.5f, 0.f, 1.f);
        if (left <= 0.f) a->game_object().set_active(false);
    }
}

VARNOK_REGISTER(hit_direction) {
    reg.field("front", &hit_direction::front)
        .field("right", &hit_direction::right_arc)
        .field("back", &hit_direction::back)
        .field("left", &hit_direction::left_arc)
        .field("show_seconds", &hit_direction::show_seconds)
        .handler("show_hit_direction", &hit_direction::show_hit_direction);
}

}  // namespace game
