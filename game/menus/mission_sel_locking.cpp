/*
 * Opens or locks each mission by comparing its index with the number of missions the saved unlock
 * count fills.
 */
#include "game/menus/mission_sel_locking.h"

#include "game/menus/menu_common.h"
#include "game/shared/level_count.h"
#include "game/shared/profile_keys.h"

namespace game {

// Both lock displays divide by this, so it must not be zero. The field of the same name in
// main_menu_1 is the numbering step.
int mission_sel_locking::levels_in_mission = shipped_levels;

namespace {
constexpr int kMissions = 3;
}

void mission_sel_locking::on_enable() {
    levels_unlocked = profile::get(profile::levels_unlocked);
    int b = levels_unlocked / levels_in_mission;
    for (int i = 0; i < kMissions; ++i) {
        auto at = static_cast<std::size_t>(i);
        // With 30 levels a mission, 29 unlocked opens mission 0 alone and 30 opens mission 1 as
        // well.
        bool locked = i > b;
        if (at < mission_unlocked.size()) menu::set_active(mission_unlocked[at], !locked);
        if (at < mission_locked.size()) menu::set_active(mission_locked[at], locked);
        menu::click();
    }
}

VARNOK_REGISTER(mission_sel_locking) {
    reg.field("mission_unlocked", &mission_sel_locking::mission_unlocked)
        .field("mission_locked", &mission_sel_locking::mission_locked);
}

}  // namespace game
