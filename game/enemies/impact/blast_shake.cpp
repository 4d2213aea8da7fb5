/*
 * Shakes the main camera once when the blast appears, by an amount that strength_at() derives from
 * the distance between them.
 */
#include "game/enemies/impact/blast_shake.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/camera_shake.h"

namespace game {

float blast_shake::strength_at(float distance) const {
    // Also keeps a zero `reach` out of the division below.
    if (reach <= 0.f || distance >= reach) return 0.f;
    // With strength 0.3 and reach 100, a blast at 50 gives f = 0.5 and a shake of 0.3 * 0.25 =
    // 0.075.
    const float f = 1.f - std::max(distance, 0.f) / reach;
    return strength * f * f;  // falls off quickly: a blast across the field is a tremor
}

void blast_shake::start() {
    auto* cam = engine::Camera::main();
    auto* shake = cam ? cam->game_object().get_component<engine::CameraShake>() : nullptr;
    if (!shake) return;
    const float s = strength_at(glm::distance(cam->transform().position(), transform().position()));
    // A blast out of reach makes no call, so it does not disturb a shake already running.
    if (s > 0.f) shake->shake_with(s);
}

VARNOK_REGISTER(blast_shake) {
    reg.field("strength", &blast_shake::strength).field("reach", &blast_shake::reach);
}

}  // namespace game
