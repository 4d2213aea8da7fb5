/*
 * The flag is static, so it outlives the level's objects and needs this reset.
 */
#include "game/player/golden_bullet_setter.h"

#include "game/player/golden_effect_controller.h"

namespace game {

void golden_bullet_setter::start() { golden_effect_controller::is_golden_bullet = false; }

VARNOK_REGISTER(golden_bullet_setter) {}

}  // namespace game
