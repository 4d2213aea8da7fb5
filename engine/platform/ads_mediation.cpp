/*
 * Plays out ad requests from settings instead of real networks. A request picks a loaded network,
 * looks up the configured outcome, emits an event and hands a shown ad to the presenter; the
 * callback given along emits the closing event and then calls the requester. The network order and
 * the two loaded maps are filled once, by whichever call needs them first. Banners bypass the
 * networks and the presenter: they are a flag and a start time.
 */
#include "engine/platform/ads_mediation.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/prefs.h"
#include "engine/platform/settings.h"
#include "engine/platform/web.h"

namespace engine {

int CallbackList::subscribe(std::function<void()> fn) {
    // Ids are not reused within a list, so unsubscribing an old one twice removes nothing else.
    int id = next_++;
    callbacks_.emplace_back(id, std::move(fn));
    return id;
}

void CallbackList::unsubscribe(int id) {
    std::erase_if(callbacks_, [id](const auto& c) { return c.first == id; });
}

void CallbackList::raise() const {
    // A callback subscribed during the round waits for the next raise; one unsubscribed during it
    // is still called this time.
    auto copy = callbacks_;
    for (auto& [id, fn] : copy) fn();
}

std::string_view ad_kind_name(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial: return "interstitial";
        case AdKind::RewardedVideo: return "rewarded_video";
        case AdKind::Banner: return "banner";
    }
    // Reached only by a value outside the enum.
    return "interstitial";
}

namespace {

// Commas and spaces both separate and empty pieces are dropped, so "unity, admob,," gives two
// names.
std::vector<std::string> split_names(std::string_view list) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : list) {
        if (c == ',' || c == ' ') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

void emit(nlohmann::json fields) {
    // Without a world there is no event log, and the event is dropped.
    if (World::exists()) World::current().emit("ad", std::move(fields));
}

}  // namespace

// This also drops the presenter, the shown listener and all subscribers, so they must be set
// again. The next request rereads the settings.
void AdsMediation::reset() {
    *this = AdsMediation();
}

// What each network has loaded is read once, at initialisation or at the first request.
void AdsMediation::read_networks() {
    if (networks_read_) return;
    networks_read_ = true;
    networks_ = split_names(settings().get_text("ads_networks", "unity,admob,chartboost,facebook,heyzap,applovin"));
    interstitial_.clear();
    rewarded_.clear();
    // Every network gets an entry in both maps, which lets the loops below use the maps as the
    // list of known names. With only "unity" configured, a loaded "admob" is ignored.
    for (auto& n : networks_) {
        interstitial_[n] = false;
        rewarded_[n] = false;
    }
    for (auto& n : split_names(settings().get_text("ads_interstitial_loaded", "unity,admob")))
        if (interstitial_.count(n)) interstitial_[n] = true;
    for (auto& n : split_names(settings().get_text("ads_rewarded_loaded", "unity")))
        if (rewarded_.count(n)) rewarded_[n] = true;
}

void AdsMediation::initialize() {
    read_networks();
    initialized_ = true;
    log("ads: initialised with " + std::to_string(networks_.size()) + " networks");
    emit({{"op", "initialize"}, {"consent", consent_}});
}

void AdsMediation::set_user_consent(bool consent) {
    consent_set_ = true;
    consent_ = consent;
    emit({{"op", "consent"}, {"consent", consent}});
}

bool AdsMediation::can_show_ads() const {
    // A profile without the key counts as not having removed ads.
    return !prefs().has_key("RemoveAds") || prefs().get_int("RemoveAds") == 0;
}

void AdsMediation::remove_ads(bool remove) {
    prefs().set_int("RemoveAds", remove ? 1 : 0);
    emit({{"op", "remove_ads"}, {"remove", remove}});
    if (remove) hide_banner();
}

std::vector<std::string> AdsMediation::interstitial_networks() {
    read_networks();
    std::vector<std::string> out;
    for (auto& n : networks_)
        if (auto it = interstitial_.find(n); it != interstitial_.end() && it->second) out.push_back(n);
    return out;
}

void AdsMediation::set_interstitial_loaded(std::string_view network, bool loaded) {
    // Read first, or a later read would overwrite what is set here.
    read_networks();
    // An unknown network joins at the end, as the last choice. It gets an entry in the other map
    // too, so that setting its rewarded state later does not list it twice.
    if (!interstitial_.count(network)) networks_.emplace_back(network);
    interstitial_[std::string(network)] = loaded;
    rewarded_.try_emplace(std::string(network), false);
}

void AdsMediation::set_rewarded_loaded(std::string_view network, bool loaded) {
    read_networks();
    if (!rewarded_.count(network)) networks_.emplace_back(network);
    rewarded_[std::string(network)] = loaded;
    interstitial_.try_emplace(std::string(network), false);
}

// The named network when it has one loaded, else the first loaded in preference order.
std::string AdsMediation::pick(const std::map<std::string, bool, std::less<>>& loaded,
                               std::string_view preferred) const {
    if (!preferred.empty())
        if (auto it = loaded.find(preferred); it != loaded.end() && it->second) return it->first;
    for (auto& n : networks_)
        if (auto it = loaded.find(n); it != loaded.end() && it->second) return n;
    // An empty name tells the callers that nothing is loaded.
    return {};
}

double AdsMediation::now() const {
    if (World::exists()) return World::current().time().realtime_since_startup;
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void AdsMediation::present(AdKind kind, const std::string& network, std::function<void()> done) {
    // The listener hears of the ad before it is drawn. Without a presenter, done runs before this
    // returns, so the requester's callback fires inside its own show call.
    if (shown_) shown_(network, kind);
    if (presenter_) presenter_(AdShowing{kind, network, std::move(done)});
    else done();
}

// The empty name means no preference, leaving the choice to the network order.
void AdsMediation::show_interstitial(std::function<void()> closed) { show_interstitial({}, std::move(closed)); }

void AdsMediation::show_interstitial(std::string_view network, std::function<void()> closed) {
    nlohmann::json ev = {{"op", "interstitial"}, {"network", std::string(network)}, {"initialized", initialized_}};
    // On this and the other early returns `closed` is not called, so a caller must not wait for
    // it.
    if (!can_show_ads()) {
        ev["outcome"] = "ads_removed";
        emit(std::move(ev));
        return;
    }
    // Asking for the networks also makes sure they have been read before pick runs. An offline
    // device with nothing loaded skips this branch and ends as no_fill.
    if (interstitial_networks().empty() && network_reachable()) {
        ev["outcome"] = "custom_interstitial";
        emit(std::move(ev));
        on_show_custom_interstitial.raise();
        return;
    }
    std::string chosen = pick(interstitial_, network);
    ev["shown_by"] = chosen;
    if (chosen.empty()) {
        ev["outcome"] = "no_fill";
        emit(std::move(ev));
        return;
    }
    if (settings().get_text("ads_interstitial_outcome", "shown") == "failed") {
        ev["outcome"] = "failed";
        emit(std::move(ev));
        return;
    }
    ev["outcome"] = "shown";
    // Copied, not moved, because the callback below reuses the same fields for the closing event.
    emit(ev);
    // Good for one call only: the event and its fields are moved out when it runs.
    present(AdKind::Interstitial, chosen, [ev, closed = std::move(closed)]() mutable {
        ev["outcome"] = "closed";
        emit(std::move(ev));
        if (closed) closed();
    });
}

void AdsMediation::show_custom_interstitial() {
    emit({{"op", "custom_interstitial"}});
    on_show_custom_interstitial.raise();
}

void AdsMediation::show_banner(BannerPosition position, BannerType type) {
    nlohmann::json ev = {{"op", "show_banner"},
                         {"position", position == BannerPosition::Top ? "top" : "bottom"},
                         {"type", type == BannerType::SmartBanner ? "smart" : "banner"}};
    if (!can_show_ads()) {
        ev["outcome"] = "ads_removed";
    } else if (banner_requested_) {
        // A second request changes nothing, so the first one's load time keeps running.
        ev["outcome"] = "already_requested";
    } else if (settings().get_text("ads_banner_outcome", "shown") == "failed" || !network_reachable()) {
        ev["outcome"] = "failed";
    } else {
        banner_requested_ = true;
        // Loading is not simulated by a timer; is_banner_on_screen compares this time with the
        // clock when asked.
        banner_requested_at_ = now();
        ev["outcome"] = "requested";
    }
    emit(std::move(ev));
}

void AdsMediation::hide_banner() {
    // Clearing the flag also cancels a banner that is still loading.
    banner_requested_ = false;
    emit({{"op", "hide_banner"}});
}

bool AdsMediation::is_banner_on_screen() const {
    if (!banner_requested_) return false;
    // At the default of 1000 ms, a banner requested at 12.0 s is on screen from 13.0 s.
    double load = static_cast<double>(settings().get_int("ads_banner_load_ms", 1000)) / 1000.0;
    return now() - banner_requested_at_ >= load;
}

bool AdsMediation::banner_request_under_way() const { return banner_requested_ && !is_banner_on_screen(); }

bool AdsMediation::is_reward_video_available() {
    read_networks();
    return !pick(rewarded_, {}).empty();
}

// Unlike interstitials and banners, this does not consult can_show_ads, so a profile with ads
// removed can still play one.
void AdsMediation::show_rewarded_video(std::function<void(bool, std::string)> completed) {
    read_networks();
    std::string chosen = pick(rewarded_, {});
    nlohmann::json ev = {{"op", "rewarded_video"}, {"shown_by", chosen}, {"initialized", initialized_}};
    std::string outcome = settings().get_text("ads_rewarded_outcome", "reward_earned");
    if (chosen.empty() || outcome == "failed") {
        ev["outcome"] = chosen.empty() ? "no_fill" : "failed";
        emit(std::move(ev));
        // Failure is reported at once, with an empty name when nothing was loaded and the chosen
        // network's name when showing failed.
        if (completed) completed(false, chosen);
        return;
    }
    ev["outcome"] = "shown";
    emit(ev);
    // The result is fixed before the ad is drawn: of the outcomes that get here, only "closed"
    // withholds the reward.
    present(AdKind::RewardedVideo, chosen, [ev, chosen, earned = outcome != "closed",
                                            completed = std::move(completed)]() mutable {
        ev["outcome"] = earned ? "reward_earned" : "closed";
        emit(std::move(ev));
        if (completed) completed(earned, chosen);
    });
}

AdsMediation& ads() {
    static AdsMediation instance;
    return instance;
}

}  // namespace engine
