/*
 * Hands the delayed removal to the engine at start, so no countdown runs per frame.
 */
#include "game/enemies/timed_remove.h"

#include "engine/core/world.h"

namespace game {

void timed_remove::start() { engine::destroy(&game_object(), seconds); }

VARNOK_REGISTER(timed_remove) { reg.field("seconds", &timed_remove::seconds); }

}  // namespace game
