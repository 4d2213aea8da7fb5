#pragma once
// The game's class-level statics and the shared play state, put back to what the
// program starts with before every game test: they outlive a world, so a test
// would otherwise see what the one before it left. The values are the game's own,
// read once before the first test changes any; a static added to the game belongs
// in the list below.
#include <functional>
#include <vector>

#include "game/ads/custom_interstitial.h"
#include "game/ads/get_data_from_server.h"
#include "game/ads/links.h"
#include "game/ads/read_date.h"
#include "game/ads/share.h"
#include "game/menus/main_menu_1.h"
#include "game/menus/mission_sel_locking.h"
#include "game/menus/preloadingscene.h"
#include "game/player/gun.h"
#include "game/player/mouse_look.h"
#include "game/session/game_manager.h"
#include "game/session/game_manager1.h"
#include "game/session/game_starter.h"
#include "game/session/tutorial.h"
#include "game/shared/play_state.h"

namespace game_test {

class GameStatics {
public:
    // Puts every listed static back to its value at the program's start.
    static void restore() {
        for (auto& put_back : list()) put_back();
    }

private:
    template <class T>
    static std::function<void()> keep(T& value) {
        return [&value, start = value] { value = start; };
    }
    // Read on the first call, which comes before any test body has run.
    static std::vector<std::function<void()>>& list() {
        static std::vector<std::function<void()>> statics = {
            keep(game::play::golden_bullet_active),
            keep(game::play::max_rockets),
            keep(game::play::house_interstitial_up),
            keep(game::play::look_sensitivity),
            keep(game::play::scope_sensitivity),
            keep(game::GameManager::level_no),
            keep(game::GameManager::rate_iterator),
            keep(game::GameManager::humvee_destroyed),
            keep(game::GameManager::headshots),
            keep(game::GameManager::heli_destroyed),
            keep(game::GameManager::drone_destroyed),
            keep(game::GameManager::soldier_killed),
            keep(game::GameManager::waves_completed),
            keep(game::GameManager::level_start_count),
            keep(game::GameManager1::sound_volume),
            keep(game::GameManager1::music_volume),
            keep(game::GameManager1::isMusicMute),
            keep(game::GameManager1::isSoundMute),
            keep(game::GameManager1::make_weapon_selection),
            keep(game::game_starter::enemy_position),
            keep(game::game_starter::toggle),
            keep(game::tutorial::is_tut_running),
            keep(game::tutorial::tut_heli),
            keep(game::main_menu_1::mission_no),
            keep(game::main_menu_1::levels_in_mission),
            keep(game::mission_sel_locking::levels_in_mission),
            keep(game::preloadingscene::ignore_country),
            keep(game::MouseLook::is_flag_ignore_limit),
            keep(game::Gun::Zooming),
            keep(game::Get_Data_From_Server::inst_random_no),
            keep(game::Get_Data_From_Server::inst_counter),
            keep(game::Get_Data_From_Server::native_random_no),
            keep(game::Get_Data_From_Server::native_counter),
            keep(game::Share::sharePluginClass),
            keep(game::links::rate_us_link),
            keep(game::links::more_games_link),
            keep(game::links::more_games_link1),
            keep(game::links::privacy_link),
            keep(game::links::fb_link),
            keep(game::read_date::dev_release),
            keep(game::read_date::ignore_country),
            keep(game::read_date_starter::dev_release),
        };
        return statics;
    }
};

}  // namespace game_test
