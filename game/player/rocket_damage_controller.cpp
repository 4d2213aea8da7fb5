/*
 * Answers the message a rocket sends when it ends on a blocker or barrel. The controller takes
 * over the rocket's position, spawns the explosion there and, one frame later, sends each enemy
 * soldier in range the damage for its distance.
 */
#include "game/player/rocket_damage_controller.h"

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "game/shared/names.h"

namespace game {

namespace {
constexpr float kInnerDamage = 1500.f;
constexpr float kOuterDamage = 50.f;
}  // namespace

void rocket_damage_controller::rocket_hit(engine::Ref<engine::GameObject> rocket) {
    if (!rocket) return;
    const engine::vec3 at = rocket->transform().position();
    // The rocket is destroyed right after its message, so the blast point is kept in this object's
    // own transform for damage_around to read a frame later.
    transform().set_position(at);
    if (explosion) engine::world().instantiate(explosion, at, engine::identity_rotation());
    start_routine(damage_around());
}

engine::Routine rocket_damage_controller::damage_around() {
    co_await engine::next_frame();
    const engine::vec3 at = transform().position();
    engine::world().for_each_with_tag(tags::enemy_soldier, [&](engine::GameObject* soldier) {
        const float r = glm::distance(soldier->transform().position(), at);
        // With the default minimum of 0 no distance falls below it, so soldiers within 15 take 50
        // damage; the inner damage of 1500 needs a larger minimum set on the field.
        if (r < min_explode_distance) {
            damage_is = kInnerDamage;
            soldier->send_message(msg::damage_is, kInnerDamage);
        } else if (r < max_explode_distance) {
            soldier->send_message(msg::damage_is, kOuterDamage);
        }
    });
}

VARNOK_REGISTER(rocket_damage_controller) {
    reg.field("explosion", &rocket_damage_controller::explosion)
        .field("min_explode_distance", &rocket_damage_controller::min_explode_distance)
        .field("max_explode_distance", &rocket_damage_controller::max_explode_distance)
        .handler("rocket_hit", &rocket_damage_controller::rocket_hit);
}

}  // namespace game
