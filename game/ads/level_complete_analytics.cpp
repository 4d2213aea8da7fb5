/*
 * Sends a level-complete event when the component starts, provided the catalogue object exists and
 * the level is not a replay of an earlier one.
 */
#include "game/ads/level_complete_analytics.h"

#include "game/ads/ads_count_analytics.h"
#include "game/ads/house_ads.h"
#include "game/session/game_manager.h"
#include "game/shared/profile_keys.h"

namespace game {

void level_complete_analytics::start() {
    server_script = house_ads::find_catalogue();
    if (!server_script) return;
    int unlocked = profile::get(profile::levels_unlocked, *profile::levels_unlocked.first_run);
    // With 4 levels unlocked, finishing level 4 is reported and repeating level 3 is not.
    if (GameManager::level_no >= unlocked) push_level_complete_data(GameManager::level_no);
}

void level_complete_analytics::push_level_complete_data(int level_no) {
    send_account_event(server_script, "_Level_Complete", "level_number", level_no);
}

VARNOK_REGISTER(level_complete_analytics) {
    reg.handler("push_level_complete_data", &level_complete_analytics::push_level_complete_data);
}

}  // namespace game
