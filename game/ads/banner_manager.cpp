/*
 * Shows the custom banner through callbacks while the ads layer's banner is requested, and hides
 * it once that one is on screen.
 */
#include "game/ads/banner_manager.h"

#include "engine/platform/single_instance.h"

namespace game {

engine::CallbackList BannerManager::On_Show_Custom_Banner;
engine::CallbackList BannerManager::On_Hide_Custom_Banner;

BannerManager* BannerManager::Instance() { return engine::single_instance<BannerManager>("Banner Manager"); }

void BannerManager::Show_Banner() {
    auto& ads = engine::ads();
    // Repeated calls are harmless to a banner already showing or requested: neither callbacks nor
    // a new request follow.
    if (ads.is_banner_on_screen() || ads.banner_request_under_way()) return;
    On_Show_Custom_Banner.raise();
    // One watcher is enough; a later request replaces the earlier one.
    if (waiting_) stop_routine(waiting_);
    waiting_ = start_routine(WaitForBanner());
    ads.show_banner(engine::BannerPosition::Bottom, engine::BannerType::SmartBanner);
}

void BannerManager::Hide_Banner() {
    On_Hide_Custom_Banner.raise();
    engine::ads().hide_banner();
}

engine::Routine BannerManager::WaitForBanner() {
    // Checks once per frame with no time limit, so the custom banner stays up while the other has
    // not appeared.
    for (;;) {
        if (engine::ads().is_banner_on_screen()) {
            On_Hide_Custom_Banner.raise();
            // Zero marks that no watcher runs, so the next Show_Banner() does not stop a finished
            // routine.
            waiting_ = 0;
            co_return;
        }
        co_await engine::next_frame();
    }
}

VARNOK_REGISTER(BannerManager) {
    reg.handler("Show_Banner", &BannerManager::Show_Banner).handler("Hide_Banner", &BannerManager::Hide_Banner);
}

}  // namespace game
