#pragma once
// Shared by the menu tests: a game world with a fresh profile, and the
// run-wide state the menus touch (class-level flags, the ad layer, purchases,
// quit) put back to a new run's values around each test.
#include "engine/platform/ads_mediation.h"
#include "engine/platform/application.h"
#include "engine/platform/purchases.h"
#include "engine/platform/settings.h"
#include "game/menus/main_menu_1.h"
#include "game/menus/preloadingscene.h"
#include "game/session/game_manager.h"
#include "game/session/game_manager1.h"
#include "game/shared/ad_layer.h"
#include "game/shared/game_data.h"
#include "tests/support/game_test_support.h"

namespace menu_test {

inline void fresh_run_state() {
    game::preloadingscene::ignore_country = false;
    game::ad_layer::set_ignore_country(false);
    game::GameManager1::make_weapon_selection = false;
    game::GameManager1::isMusicMute = game::GameManager1::isSoundMute = false;
    game::GameManager::level_no = 0;
    game::main_menu_1::mission_no = 0;
    game::game_data::Instance(nullptr);
    engine::ads().reset();
    engine::purchases().reset();
    engine::application().clear_quit_request();
    engine::settings().clear_overrides();
}

class MenuWorld : public game_test::GameWorld {
protected:
    MenuWorld() {
        fresh_run_state();
        world.add_system(&purchase_frames);
    }
    ~MenuWorld() override {
        world.remove_system(&purchase_frames);
        fresh_run_state();
        engine::set_debug_build(debug_before);
    }
    // An object by path, active or not.
    engine::GameObject* at(std::string_view path) {
        engine::GameObject* found = nullptr;
        world.for_each_object([&](engine::GameObject* o) {
            if (!found && o->path() == path && !o->is_being_destroyed()) found = o;
        });
        return found;
    }
    bool shown(std::string_view path) {
        auto* o = at(path);
        return o && o->active_in_hierarchy();
    }
    int coins() { return engine::prefs().get_int("total_coins"); }
    // The "coins_spent" lines written so far.
    std::vector<nlohmann::json> spends() const {
        std::vector<nlohmann::json> out;
        for (auto& e : log.of_kind("coins_spent")) out.push_back(e.fields);
        return out;
    }
    static nlohmann::json spend(const char* item, const char* key, int value, int price, int coins_left) {
        return {{"item", item}, {"key", key}, {"value", value}, {"price", price}, {"coins", coins_left}};
    }

    engine::PurchaseFrameSystem purchase_frames;
    bool debug_before = engine::is_debug_build();
};

}  // namespace menu_test
