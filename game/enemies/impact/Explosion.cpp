/*
 * Plays one random sound and pushes the rigidbodies around the effect, once, when it starts. It
 * deals no damage itself.
 */
#include "game/enemies/impact/Explosion.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/impact/random_clip.h"

namespace game {

namespace {
// Shifts the apparent origin of the push below the blast, so bodies are thrown upward as well as
// outward.
constexpr float kBlastUpwardLift = 3.f;
}

void Explosion::start() {
    const engine::vec3 at = transform().position();
    const float radius = static_cast<float>(Radius);
    auto colliders = engine::physics::overlap_sphere(at, radius);
    play_random_clip_at(Sounds, at);
    for (auto* c : colliders) {
        // Colliders without a rigidbody, such as fixed scenery, have nothing to push and are
        // passed over.
        if (auto* body = c->attached_rigidbody())
            body->add_explosion_force(static_cast<float>(Force), at, radius, kBlastUpwardLift);
    }
}

VARNOK_REGISTER(Explosion) {
    reg.field("Force", &Explosion::Force).field("Radius", &Explosion::Radius).field("Sounds", &Explosion::Sounds);
}

}  // namespace game
