/*
 * Sets off a barrel in two steps: the exploded prefab and the sound come at once, then a routine
 * waits one frame, deals damage by distance to the enemy soldiers and removes the barrel.
 */
#include "game/player/on_barrel_explode.h"

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/shared/names.h"

namespace game {

namespace {
constexpr float kKillRadius = 6.f;
constexpr float kHurtRadius = 15.f;
constexpr float kHurtDamage = 50.f;
}  // namespace

void on_barrel_explode::explode_barrel() {
    auto& t = transform();
    if (destroy_prefab) engine::world().instantiate(destroy_prefab, t.position(), t.rotation());
    if (auto* sound = engine::find_with_tag(tags::interactive_sound)) sound->send_message(msg::play_barrel_explode);
    else engine::log("on_barrel_explode: no interactive_sound object");
    start_routine(blast());
}

engine::Routine on_barrel_explode::blast() {
    co_await engine::next_frame();
    const engine::vec3 at = transform().position();
    engine::world().for_each_with_tag(tags::enemy_soldier, [&](engine::GameObject* soldier) {
        // Both bounds are exclusive: a soldier at 5.9 dies, one at exactly 6 takes 50 damage, and
        // one at 15 is untouched.
        const float r = glm::distance(soldier->transform().position(), at);
        if (r < kKillRadius) soldier->send_message(msg::die_with_barrel_explosion);
        else if (r < kHurtRadius) soldier->send_message(msg::damage_is, kHurtDamage);
    });
    // The barrel has to last until here, because the blast reads its centre from the barrel's
    // transform after the wait.
    engine::destroy(&game_object());
}

VARNOK_REGISTER(on_barrel_explode) {
    reg.field("destroy_prefab", &on_barrel_explode::destroy_prefab)
        .handler("explode_barrel", &on_barrel_explode::explode_barrel);
}

}  // namespace game
