/*
 * Schedules the removal of its own object once, at start, using the value `seconds` has then.
 */
#include "game/enemies/impact/effect_lifetime.h"

#include "engine/core/world.h"

namespace game {

void effect_lifetime::start() { engine::destroy(&game_object(), seconds); }

VARNOK_REGISTER(effect_lifetime) { reg.field("seconds", &effect_lifetime::seconds); }

}  // namespace game
