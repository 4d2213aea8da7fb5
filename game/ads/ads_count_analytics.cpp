/*
 * Counts shown ads by kind and reports each count as an analytics event named after the
 * catalogue's account code. Calls reach Push_Ad_Data through its registered handler or from the
 * listener that awake gives the ads layer; a table there picks the stored counter and the event
 * suffix, and send_account_event does the sending.
 */
#include "game/ads/ads_count_analytics.h"

#include "engine/platform/ads_mediation.h"
#include "engine/platform/analytics.h"
#include "game/ads/house_ads.h"
#include "game/shared/profile_keys.h"

namespace game {

bool send_account_event(engine::Ref<Get_Data_From_Server>& server_script, const std::string& suffix,
                        const std::string& parameter, int value) {
    // The result is written back into the caller's reference, so the search repeats only while
    // that reference is empty.
    if (!server_script) server_script = house_ads::find_catalogue();
    auto* server = server_script.get();
    if (!server) return false;
    engine::analytics().custom_event(server->account_name_is + suffix, {{parameter, value}});
    return true;
}

void Ads_Count_Analytics::awake() {
    if (house_ads::on_duplicate_ads_object(game_object())) return;
    // Remembered so that a duplicate, which returned above, does not clear the first object's
    // listener in on_destroy.
    listening_ = true;
    engine::Ref<Ads_Count_Analytics> self(this);
    // The "unity" network's adapter reports what it shows.
    engine::ads().set_shown_listener([self](std::string_view network, engine::AdKind kind) {
        auto* a = self.get();
        if (!a || network != "unity") return;
        if (kind == engine::AdKind::Interstitial) a->Push_Ad_Data("unity");
        else if (kind == engine::AdKind::RewardedVideo) a->Push_Ad_Data("reward");
    });
}

void Ads_Count_Analytics::on_destroy() {
    if (listening_) engine::ads().set_shown_listener({});
}

void Ads_Count_Analytics::Push_Ad_Data(std::string kind) {
    struct Kind {
        const char* name;
        profile::IntKey counter;
        const char* suffix;
    };
    static const Kind kinds[] = {
        {"admob", profile::Admob_ad_count, "_For_Admob"},
        {"unity", profile::Unity_ad_count, "_For_Unity"},
        {"home", profile::Home_ad_count, "_For_Home"},
        {"reward", profile::Reward_ad_count, "_For_Reward"},
    };
    for (auto& k : kinds) {
        if (kind != k.name) continue;
        int count = profile::get(k.counter, *k.counter.first_run);
        // The stored value is sent first and raised after: with 4 stored, the event carries 4 and
        // 5 is saved. If nothing could be sent, 4 stays for the next try.
        if (send_account_event(server_script, k.suffix, "_Ad_count", count)) profile::set(k.counter, count + 1);
        return;
    }
}

VARNOK_REGISTER(Ads_Count_Analytics) { reg.handler("Push_Ad_Data", &Ads_Count_Analytics::Push_Ad_Data); }

}  // namespace game
