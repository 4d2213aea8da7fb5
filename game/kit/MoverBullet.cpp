/*
 * Drives a projectile from the physics step in one of two ways: its velocity is rewritten from its
 * facing, or forces move it and its rotation follows the velocity.
 */
#include "game/kit/MoverBullet.h"

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

namespace game {

void MoverBullet::awake() { engine::destroy(&game_object(), static_cast<float>(Lifetime)); }

void MoverBullet::fixed_update() {
    if (auto* body = get_component<engine::Rigidbody>()) {
        if (!RigidbodyProjectile) {
            body->set_velocity(transform().forward() * Speed);
        } else {
            const engine::vec3 v = body->velocity();
            // A body almost at rest gives no direction to look along, so the last rotation is
            // kept.
            if (glm::dot(v, v) > 1e-8f) transform().set_rotation(engine::look_rotation(v));
        }
    }
    if (Speed < SpeedMax) Speed += SpeedMult * engine::time().fixed_delta_time;
}

VARNOK_REGISTER(MoverBullet) {
    WeaponBase::describe(reg);
    reg.field("Lifetime", &MoverBullet::Lifetime)
        .field("Speed", &MoverBullet::Speed)
        .field("SpeedMax", &MoverBullet::SpeedMax)
        .field("SpeedMult", &MoverBullet::SpeedMult);
}

}  // namespace game
