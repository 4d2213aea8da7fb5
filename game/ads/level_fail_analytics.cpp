/*
 * Sends a fail event for the early levels and keeps a separate stored count for each level.
 */
#include "game/ads/level_fail_analytics.h"

#include "game/ads/ads_count_analytics.h"
#include "game/session/game_manager.h"
#include "game/shared/profile_keys.h"

namespace game {

void Level_Fail_Analytics::start() {
    int level = GameManager::level_no;
    if (level > profile::fail_counted_levels) return;
    auto composed = profile::level_fail_count(level);
    profile::IntKey key = composed;
    int count = profile::get(key, key.first_run.value_or(0));
    // The first failure sends 0 and stores 1. If sending reports false, the same number is used
    // next time.
    if (send_account_event(server_script, "_Level_no_" + std::to_string(level), "_Fail_count_is", count))
        profile::set(key, count + 1);
}

VARNOK_REGISTER(Level_Fail_Analytics) {}

}  // namespace game
