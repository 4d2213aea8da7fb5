/*
 * Turns the saved unlock count into a number of open cells each time the grid is enabled, then
 * shows either the open or the locked object of each cell.
 */
#include "game/menus/level_selection_locking.h"

#include "game/menus/main_menu_1.h"
#include "game/menus/menu_common.h"
#include "game/menus/mission_sel_locking.h"
#include "game/shared/profile_keys.h"

namespace game {

void level_selection_locking::on_enable() {
    int a = levels_unlocked = profile::get(profile::levels_unlocked, 0);
    int m = mission_selected = main_menu_1::mission_no;
    const int per = mission_sel_locking::levels_in_mission;
    int b = a / per;
    // With 30 levels a mission and 35 unlocked, b is 1: mission 1 opens 5 cells, mission 2 none,
    // and mission 0 gets 35, which covers its whole grid.
    int open = m == b ? a % per : b < m ? 0 : a;
    for (int i = 1; i <= per; ++i) {
        auto at = static_cast<std::size_t>(i);
        if (at < unlocked_levels.size()) menu::set_active(unlocked_levels[at], open >= i);
        if (at < locked_levels.size()) menu::set_active(locked_levels[at], open < i);
    }
    menu::click();
}

VARNOK_REGISTER(level_selection_locking) {
    reg.field("unlocked_levels", &level_selection_locking::unlocked_levels)
        .field("locked_levels", &level_selection_locking::locked_levels);
}

}  // namespace game
