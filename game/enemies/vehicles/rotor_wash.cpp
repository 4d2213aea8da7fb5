/*
 * Casts one ray straight down per frame and lets its result drive the dust emitter: a hit places
 * and plays it, a miss stops it.
 */
#include "game/enemies/vehicles/rotor_wash.h"

#include "engine/physics/physics.h"
#include "engine/render/particle_emitter.h"

namespace game {

void rotor_wash::update() {
    if (!dust) return;
    const engine::vec3 from = transform().position() - engine::vec3{0.f, below, 0.f};
    // The range counts from the lowered start, so the defaults find ground down to 1.5 + 30 = 31.5
    // below the vehicle's origin.
    auto hit = engine::physics::raycast(from, {0.f, -1.f, 0.f}, reach);
    if (hit) {
        dust->transform().set_position(hit->point + engine::vec3{0.f, 0.2f, 0.f});
        // The dust rises off the ground whichever way the vehicle banks.
        dust->transform().set_rotation(engine::euler(-90.f, 0.f, 0.f));
        if (!dust->is_playing()) dust->play();
    } else if (dust->is_playing()) {
        dust->stop();
    }
}

VARNOK_REGISTER(rotor_wash) {
    reg.field("dust", &rotor_wash::dust).field("reach", &rotor_wash::reach).field("below", &rotor_wash::below);
}

}  // namespace game
