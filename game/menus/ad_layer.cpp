/*
 * Forwards the menus' ad and link calls to the mediation service, the banner manager, the ad
 * requests and the links holder, keeping no state of its own. The caller's name passed to the
 * banner and interstitial calls is unnamed here and goes no further.
 */
#include "game/menus/ad_layer.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/ads_mediation.h"
#include "engine/platform/application.h"
#include "game/ads/ad_requests.h"
#include "game/ads/banner_manager.h"
#include "game/ads/links.h"
#include "game/ads/read_date.h"

namespace game::ad_layer {

void set_user_consent(bool given) { engine::ads().set_user_consent(given); }
bool consent_was_set() { return engine::ads().user_consent_was_set(); }
bool consent_given() { return engine::ads().user_consent(); }
void initialize() { engine::ads().initialize(); }
bool initialized() { return engine::ads().is_initialized(); }
void set_ignore_country(bool ignore) { read_date::ignore_country = ignore; }

void show_banner(std::string_view) {
    // With no banner manager the call does nothing, so menus may ask for a banner at any time.
    if (auto* banners = BannerManager::Instance()) banners->Show_Banner();
}

void hide_banner(std::string_view) {
    if (auto* banners = BannerManager::Instance()) banners->Hide_Banner();
}

// This path skips the date checker that the next function goes through.
void show_interstitial(std::string_view, std::string_view network) { ad_requests::show_ad_without_date_checker(network); }

void show_interstitial_with_date_checker(std::string_view, std::string_view network) {
    ad_requests::show_ad_with_date_checker(network);
}

void remove_ads() { engine::ads().remove_ads(true); }

void open_link(std::string_view which) { links::open(which); }

void reset() { engine::ads().reset(); }

}  // namespace game::ad_layer
