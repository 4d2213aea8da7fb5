/*
 * Hands its own object to the engine's delayed destroy, so no update is needed.
 */
#include "game/player/destroy_after.h"

#include "engine/core/world.h"

namespace game {

void destroy_after::start() { engine::destroy(&game_object(), seconds); }

VARNOK_REGISTER(destroy_after) { reg.field("seconds", &destroy_after::seconds); }

}  // namespace game
