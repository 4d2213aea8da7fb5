#pragma once
// The boot scene: records the ads consent, starts the ad layer, writes the
// profile's first-run values, loads the main menu in the background and lets
// it in when the loading bar is full.
#include <memory>

#include "engine/core/object.h"

namespace engine {
class AsyncLoad;
}

namespace game {

class preloadingscene : public engine::Component {
public:
    // The "Pakistan" country rule of the menu and the interstitial gate is bypassed.
    static bool ignore_country;

    bool can_show_direct_rate_us = false;
    bool can_ignour_country = false;
    bool doNotIncreaseCoins = false;
    bool doNotAlterDateChecker = false;
    engine::Ref<engine::GameObject> loading_panel;
    engine::Ref<engine::GameObject> dialog;
    engine::Ref<engine::GameObject> date_checker;
    int default_coins = 10;

    std::shared_ptr<engine::AsyncLoad> asyncOperation;

    void awake() override;
    void start() override;

    // Consent dialog buttons: 1 accept, 0 decline.
    void yes_consent(int temp);
    void consent_taken();
    void start_loading();
    // Called by the boot loading bar when it is full.
    void now_start();
    void set_player_prefs();
    void MakeTestingModeEnable();
};

}  // namespace game
