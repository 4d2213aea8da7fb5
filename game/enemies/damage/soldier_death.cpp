/*
 * Raises the session's shared kill count, then tells the HUD, if there is one, to show it.
 */
#include "game/enemies/damage/soldier_death.h"

#include "engine/core/world.h"
#include "game/session/game_manager.h"
#include "game/shared/names.h"

namespace game {

void count_soldier_kill() {
    GameManager::soldier_killed += 1;
    if (auto* hud = engine::find_with_tag(tags::ingamegui)) hud->send_message(msg::update_soldier_killed, {}, false);
}

}  // namespace game
