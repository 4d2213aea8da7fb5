#pragma once
// The menus' calls into the ad layer (consent, initialisation, banner, the
// gated interstitial, removing ads) and into the links holder, in one place,
// so the menus do not depend on how that layer is built. What only the ads'
// room can do, it serves through ad_layer::service (game/ads/ads_service.cpp).
#include <string_view>

namespace game::ad_layer {

// The ads' room's part: its banner manager, interstitial requests, links
// holder and release gate. One is served for the whole run.
class service {
public:
    virtual ~service() = default;
    virtual void set_ignore_country(bool ignore) = 0;
    virtual void show_banner() = 0;
    virtual void hide_banner() = 0;
    virtual void show_interstitial(std::string_view network, bool date_checked) = 0;
    virtual void open_link(std::string_view which) = 0;
};
// Called once by the ads' room when the program starts; null takes it back.
void serve(service* s);

// Records the player's consent answer; consent_was_set() is true afterwards.
void set_user_consent(bool given);
bool consent_was_set();
bool consent_given();
// Starts the ad networks (after consent).
void initialize();
bool initialized();
// The boot scene's country rule, for the release gate as for the menu.
void set_ignore_country(bool ignore);

void show_banner(std::string_view from);
void hide_banner(std::string_view from);
// An interstitial from the named network, or the layer's choice when empty.
void show_interstitial(std::string_view from, std::string_view network = {});
// The interstitial asked for by the main menu's settings and exit buttons, shown
// only when the release gate allows it; `network` empty = the layer's choice.
void show_interstitial_with_date_checker(std::string_view from, std::string_view network = {});
// The ad layer's remove-ads step after a bought removal: "RemoveAds" = 1.
void remove_ads();

// Opens one of the links the links holder carries: "rate", "more_games_1",
// "more_games_2", "privacy", "social".
void open_link(std::string_view which);

// Forgets consent and initialisation (a fresh run in tests).
void reset();

}  // namespace game::ad_layer
