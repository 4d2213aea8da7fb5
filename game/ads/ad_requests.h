#pragma once
// The interstitial requests the HUD (InGameGUI) and the main menu (main_menu_1)
// make; both carry this same pair, each forwarding here.
#include <string_view>

namespace game::ad_requests {

// Asks for an interstitial from the named network ("unity", "chartboost",
// "admob", "facebook", "heyzap", "applovin", compared exactly), else from the
// ads layer's own choice.
void show_ad_without_date_checker(std::string_view ad_is = {});
// The same, only once the release gate is open and the country allows it.
void show_ad_with_date_checker(std::string_view ad_is = {});

}  // namespace game::ad_requests
