/*
 * Pushes each listed part that has a Rigidbody once at start, using its position as the force and
 * multiplying the chosen axes by random factors.
 */
#include "game/player/ScatterParts.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"

namespace game {

void ScatterParts::start() {
    const bool axes[3] = {x, y, z};
    for (auto& part : partsToScatter) {
        if (!part) continue;
        auto* body = part->get_component<engine::Rigidbody>();
        if (!body) {
            engine::log("Rigid Body is not found on " + part->name());
            continue;
        }
        // An unchosen axis keeps the plain coordinate as its force. A part at (2, 1, -3) with only
        // x chosen and a factor of 5 gets (10, 1, -3). Each chosen axis draws its own factor.
        engine::vec3 force = part->transform().position();
        for (int a = 0; a < 3; ++a)
            if (axes[a]) force[a] *= engine::random::range(minimumForce, maximumForce);
        body->add_force(force);
    }
}

VARNOK_REGISTER(ScatterParts) {
    reg.field("x", &ScatterParts::x)
        .field("y", &ScatterParts::y)
        .field("z", &ScatterParts::z)
        .field("minimumForce", &ScatterParts::minimumForce)
        .field("maximumForce", &ScatterParts::maximumForce)
        .field("partsToScatter", &ScatterParts::partsToScatter);
}

}  // namespace game
