/*
 * Presents network ads for the ads layer. On awake the component registers a callback that fills
 * and shows the panel, stores the ad's done function and starts a timer. The close button and the
 * timer both end in close_network_ad, which hides the panel and calls done once.
 */
#include "game/ads/network_ad_panel.h"

#include "engine/platform/ads_mediation.h"
#include "engine/platform/settings.h"
#include "game/ads/house_ads.h"

namespace game {

void network_ad_panel::awake() {
    if (auto* p = panel.get()) p->set_active(false);
    // A second ads object (one that gives way to the kept one) draws nothing.
    if (house_ads::on_duplicate_ads_object(game_object())) return;
    // Remembers that this object registered the presenter, so that a duplicate's on_destroy does
    // not remove the kept object's.
    presenting_ = true;
    // The callback can outlive this component, so it holds a Ref and looks it up at each showing.
    // If the panel is gone, done is still called to let the ads layer go on.
    engine::Ref<network_ad_panel> self(this);
    engine::ads().set_presenter([self](engine::AdShowing showing) {
        auto* me = self.get();
        if (!me) {
            showing.done();
            return;
        }
        me->close_network_ad();  // one ad on screen at a time
        // Stored only after the close above, which hands back and clears the previous ad's done_.
        me->done_ = std::move(showing.done);
        if (auto* t = me->title.get())
            t->text = showing.network + (showing.kind == engine::AdKind::RewardedVideo ? " rewarded video" : " interstitial");
        if (auto* p = me->panel.get()) p->set_active(true);
        // The setting is in milliseconds: the default 3000 gives 3 seconds.
        float seconds = static_cast<float>(engine::settings().get_int("ads_close_after_ms", 3000)) / 1000.f;
        me->timer_ = me->start_routine(me->close_later(seconds));
    });
}

void network_ad_panel::on_destroy() {
    if (presenting_) engine::ads().set_presenter({});
    // An ad still open when the object goes is finished here, so its caller is not left waiting.
    if (auto done = std::move(done_)) done();
}

engine::Routine network_ad_panel::close_later(float seconds) {
    co_await engine::wait_seconds_realtime(seconds);
    // Cleared first so that close_network_ad does not stop the very routine that is calling it.
    timer_ = 0;
    close_network_ad();
}

void network_ad_panel::close_network_ad() {
    if (timer_) stop_routine(timer_);
    timer_ = 0;
    if (auto* p = panel.get()) p->set_active(false);
    if (auto done = std::move(done_)) {
        // A moved-from std::function has an unspecified state, so done_ is emptied explicitly, and
        // before the call, in case done leads to another showing or close.
        done_ = nullptr;
        done();
    }
}

VARNOK_REGISTER(network_ad_panel) {
    reg.field("panel", &network_ad_panel::panel)
        .field("title", &network_ad_panel::title)
        .handler("close_network_ad", &network_ad_panel::close_network_ad);
}

}  // namespace game
