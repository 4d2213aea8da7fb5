/*
 * Supplies the cone test shared by launchers and projectiles, which compare its cosine with their
 * own thresholds.
 */
#include "game/kit/WeaponBase.h"

#include <glm/geometric.hpp>

namespace game {

float WeaponBase::facing(const engine::GameObject& o) const {
    const engine::vec3 to = o.transform().position() - transform().position();
    const float len = glm::length(to);
    // Avoids dividing by a length near zero.
    if (len < 1e-6f) return -1.f;
    return glm::dot(transform().forward(), to / len);
}

VARNOK_REGISTER(WeaponBase) { WeaponBase::describe(reg); }

}  // namespace game
