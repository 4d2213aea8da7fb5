/*
 * Lets a "my_spawn_id" message store the soldier's spawn-point index.
 */
#include "game/enemies/positions/enemy_properties.h"

namespace game {

VARNOK_REGISTER(enemy_properties) { reg.handler("my_spawn_id", &enemy_properties::my_spawn_id); }

}  // namespace game
