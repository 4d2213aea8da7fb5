// The ads' room serves the menus' ad layer (game/shared/ad_layer.h): what only
// this room's banner manager, requests, links holder and release gate can do.
#include "game/ads/ad_requests.h"
#include "game/ads/banner_manager.h"
#include "game/ads/links.h"
#include "game/ads/read_date.h"
#include "game/shared/ad_layer.h"

namespace game {

namespace {

class ads_service final : public ad_layer::service {
public:
    void set_ignore_country(bool ignore) override { read_date::ignore_country = ignore; }
    void show_banner() override {
        if (auto* banners = BannerManager::Instance()) banners->Show_Banner();
    }
    void hide_banner() override {
        if (auto* banners = BannerManager::Instance()) banners->Hide_Banner();
    }
    void show_interstitial(std::string_view network, bool date_checked) override {
        if (date_checked) {
            ad_requests::show_ad_with_date_checker(network);
        } else {
            ad_requests::show_ad_without_date_checker(network);
        }
    }
    void open_link(std::string_view which) override { links::open(which); }
};

// Served before main runs, as the components' registrations are.
[[maybe_unused]] const bool registered = [] {
    static ads_service service;
    ad_layer::serve(&service);
    return true;
}();

}  // namespace

}  // namespace game
