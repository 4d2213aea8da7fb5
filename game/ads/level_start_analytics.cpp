/*
 * Compares the current level with a stored next level and sends a start event when they match.
 */
#include "game/ads/level_start_analytics.h"

#include "game/ads/ads_count_analytics.h"
#include "game/ads/house_ads.h"
#include "game/session/game_manager.h"
#include "game/shared/profile_keys.h"

namespace game {

void level_Start_analytics::start() {
    server_script = house_ads::find_catalogue();
    int level = GameManager::level_no;
    int next = profile::get(profile::level_start_count, *profile::level_start_count.first_run);
    // Level 0 is written back as 1 even when nothing is reported.
    if (level <= 0) GameManager::level_no = ++level;
    if (next != level) return;
    // With 3 stored, starting level 2 or 5 sends nothing; starting 3 stores 4 once sent.
    if (send_account_event(server_script, "_Level_Start", "level_number", next))
        profile::set(profile::level_start_count, next + 1);
}

VARNOK_REGISTER(level_Start_analytics) {}

}  // namespace game
