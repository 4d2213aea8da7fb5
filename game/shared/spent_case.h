#pragma once
// A spent case thrown out of a weapon. The push and the spin a shot gives it
// become the case's speed and tumble at once, kept to what a case of a few grams
// does: a quick tumble and a couple of metres a second. Spun by the raw torque, a
// 20 g case turned millions of times a second and the contact solver flung it
// kilometres away; now it falls by the shooter and comes to rest.
#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

namespace game {

inline constexpr float kCaseMaxSpeed = 4.f;  // metres a second
inline constexpr float kCaseMaxSpin = 7.f;   // radians a second

inline engine::vec3 capped(const engine::vec3& v, float most) {
    const float length = glm::length(v);
    return length > most ? v * (most / length) : v;
}

// `force` and `torque` are what the shot would apply over one physics step.
inline void throw_case(engine::Rigidbody& body, const engine::vec3& force, const engine::vec3& torque) {
    const float step = engine::time().fixed_delta_time;
    const float mass = std::max(body.mass, 1e-3f);
    body.set_velocity(capped(force * (step / mass), kCaseMaxSpeed));
    body.set_angular_velocity(capped(torque, kCaseMaxSpin));
}

}  // namespace game
