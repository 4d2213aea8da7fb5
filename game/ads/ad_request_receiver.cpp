/*
 * Passes banner requests to the BannerManager and interstitial requests to ad_requests, holding no
 * state of its own.
 */
#include "game/ads/ad_request_receiver.h"

#include "engine/core/registry.h"
#include "game/ads/ad_requests.h"
#include "game/ads/banner_manager.h"

namespace game {

void ad_request_receiver::Show_Banner() {
    // Without a banner manager the request is dropped silently.
    if (auto* banner = BannerManager::Instance()) banner->Show_Banner();
}

void ad_request_receiver::Hide_Banner() {
    if (auto* banner = BannerManager::Instance()) banner->Hide_Banner();
}

void ad_request_receiver::show_ad_without_date_checker(std::string ad_is) { ad_requests::show_ad_without_date_checker(ad_is); }

void ad_request_receiver::show_ad_with_date_checker(std::string ad_is) { ad_requests::show_ad_with_date_checker(ad_is); }

// These handlers are registered by name, so renaming one here breaks whatever sends to the old
// name.
VARNOK_REGISTER(ad_request_receiver) {
    reg.handler("Show_Banner", &ad_request_receiver::Show_Banner)
        .handler("Hide_Banner", &ad_request_receiver::Hide_Banner)
        .handler("show_ad_without_date_checker", &ad_request_receiver::show_ad_without_date_checker)
        .handler("show_ad_with_date_checker", &ad_request_receiver::show_ad_with_date_checker);
}

}  // namespace game
