/*
 * The choice between gun and kit is made once, in awake, from the level number; playing_ keeps the
 * result, and LaunchWeapon passes presses on only when it is true.
 */
#include "game/kit/kit_slot.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/session/game_manager.h"
#include "game/shared/names.h"

namespace game {

void kit_slot::awake() {
    // Level 0 counts as level 1 when kit_levels is searched.
    const int level = GameManager::level_no == 0 ? 1 : GameManager::level_no;
    if (std::find(kit_levels.begin(), kit_levels.end(), level) == kit_levels.end()) return;
    if (!kit) {
        engine::log("kit_slot: no kit for level " + std::to_string(level));
        return;
    }
    // Set only past both checks, so a listed level without a kit keeps its gun.
    playing_ = true;
    // Switched off, the slot's gun leaves the holder's presses to the kit.
    if (auto* gun = game_object().get_component("Gun")) gun->set_enabled(false);
    if (gun_model) gun_model->set_active(false);
    kit->set_active(true);
}

void kit_slot::LaunchWeapon() {
    if (playing_ && kit) kit->send_message(msg::LaunchWeapon);
}

VARNOK_REGISTER(kit_slot) {
    reg.field("kit", &kit_slot::kit)
        .field("gun_model", &kit_slot::gun_model)
        .field("kit_levels", &kit_slot::kit_levels)
        .handler("LaunchWeapon", &kit_slot::LaunchWeapon);
}

}  // namespace game
