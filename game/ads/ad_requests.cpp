/*
 * Picks the network for an interstitial, with an optional pair of gates in front.
 */
#include "game/ads/ad_requests.h"

#include <array>

#include "engine/platform/ads_mediation.h"
#include "game/ads/read_date.h"

namespace game::ad_requests {

namespace {
constexpr std::array<std::string_view, 6> kNetworks = {"unity", "chartboost", "admob", "facebook", "heyzap", "applovin"};
}

void show_ad_without_date_checker(std::string_view ad_is) {
    for (auto n : kNetworks) {
        // The match is case-sensitive: "Unity" or an empty name falls through to the ads layer's
        // choice.
        if (n == ad_is) {
            engine::ads().show_interstitial(n);
            return;
        }
    }
    engine::ads().show_interstitial();
}

void show_ad_with_date_checker(std::string_view ad_is) {
    // A request stopped by either gate is dropped, not kept for later.
    if (country_excluded()) return;
    if (!read_date::dev_release) return;
    show_ad_without_date_checker(ad_is);
}

}  // namespace game::ad_requests
