/*
 * Subtracts each hit from the health and destroys the object at zero or below, with no effect or
 * sound.
 */
#include "game/enemies/damage/enemy_damage_manager.h"

#include "engine/core/world.h"

namespace game {

void enemy_damage_manager::damage_is(float amount) {
    total_health -= amount;
    if (total_health <= 0.f) engine::destroy(&game_object());
}

VARNOK_REGISTER(enemy_damage_manager) {
    reg.field("total_health", &enemy_damage_manager::total_health)
        .handler("damage_is", &enemy_damage_manager::damage_is);
}

}  // namespace game
