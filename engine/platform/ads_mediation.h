#pragma once
// The ads-mediation layer: the facade the game talks to for network ads. It
// stands in for the ad SDKs a release build links: the networks and what each
// has loaded come from settings, as do the outcomes of showing, so every path
// can be played. Shown ads are handed to a presenter (the game draws them as
// panels) which reports when the player is done; without one they end at once.
// Every request and outcome goes to the event log as an "ad" event.
//
// Settings:
//   ads_networks                   networks in preference order ("unity,admob,...")
//   ads_interstitial_loaded        networks with an interstitial loaded
//   ads_rewarded_loaded            networks with a rewarded video loaded
//   ads_interstitial_outcome       "shown" (default) or "failed"
//   ads_rewarded_outcome           "reward_earned" (default), "closed" or "failed"
//   ads_banner_outcome             "shown" (default) or "failed"
//   ads_banner_load_ms             real milliseconds a banner request takes (default 1000)
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AdKind { Interstitial, RewardedVideo, Banner };
enum class BannerPosition { Top, Bottom };
enum class BannerType { Banner, SmartBanner };

// A full-screen ad to draw; the presenter calls `done` once, when the player
// closes it (or it finishes).
struct AdShowing {
    AdKind kind = AdKind::Interstitial;
    std::string network;
    std::function<void()> done;
};

// Parameterless callbacks that can be subscribed and unsubscribed by id.
class CallbackList {
public:
    int subscribe(std::function<void()> fn);
    void unsubscribe(int id);
    // Calls every subscriber in subscription order (a copy, so callbacks may unsubscribe).
    void raise() const;
    std::size_t size() const { return callbacks_.size(); }

private:
    std::vector<std::pair<int, std::function<void()>>> callbacks_;
    int next_ = 1;
};

class AdsMediation {
public:
    // Starts the networks (reads the settings); requests before it are refused.
    void initialize();
    bool is_initialized() const { return initialized_; }
    // Records the player's ads consent.
    void set_user_consent(bool consent);
    bool user_consent_was_set() const { return consent_set_; }
    bool user_consent() const { return consent_; }

    // False once the profile holds "RemoveAds" with a non-zero value.
    bool can_show_ads() const;
    // true stores "RemoveAds" = 1 and hides the network banner; false stores 0.
    void remove_ads(bool remove);

    // An interstitial; with no interstitial loaded and the device online the
    // custom-interstitial event is raised instead. A named network is preferred
    // when it has one loaded. `closed` runs when the shown ad is closed.
    void show_interstitial(std::function<void()> closed = {});
    void show_interstitial(std::string_view network, std::function<void()> closed = {});
    // Raises the custom-interstitial event at once, with no other test.
    void show_custom_interstitial();
    // Subscribers show the house interstitial.
    CallbackList on_show_custom_interstitial;

    // Asks for the network banner; it comes on screen after the load time
    // (when the outcome setting lets it) unless hidden first.
    void show_banner(BannerPosition position, BannerType type);
    void hide_banner();
    bool is_banner_on_screen() const;
    bool banner_request_under_way() const;

    // True when some network has a rewarded video loaded.
    bool is_reward_video_available();
    // Plays a rewarded video; `completed` is called once with whether it was
    // watched to the end and the network's name.
    void show_rewarded_video(std::function<void(bool completed, std::string network)> completed);

    // Who draws shown ads (null: they end at once).
    void set_presenter(std::function<void(AdShowing)> presenter) { presenter_ = std::move(presenter); }
    // Told of every ad actually shown (the analytics adapter listens here).
    void set_shown_listener(std::function<void(std::string_view network, AdKind kind)> l) { shown_ = std::move(l); }

    // Which networks have an interstitial loaded, in preference order (read from
    // settings at initialisation or the first request; tests may set them).
    std::vector<std::string> interstitial_networks();
    void set_interstitial_loaded(std::string_view network, bool loaded);
    void set_rewarded_loaded(std::string_view network, bool loaded);
    // Forgets every state (a fresh run; tests).
    void reset();

private:
    void present(AdKind kind, const std::string& network, std::function<void()> done);
    std::string pick(const std::map<std::string, bool, std::less<>>& loaded, std::string_view preferred) const;
    double now() const;
    void read_networks();

    bool initialized_ = false;
    bool networks_read_ = false;
    bool consent_set_ = false;
    bool consent_ = false;
    std::vector<std::string> networks_;
    std::map<std::string, bool, std::less<>> interstitial_, rewarded_;
    bool banner_requested_ = false;
    double banner_requested_at_ = 0;
    std::function<void(AdShowing)> presenter_;
    std::function<void(std::string_view, AdKind)> shown_;
};

// The facade object.
AdsMediation& ads();

std::string_view ad_kind_name(AdKind kind);

}  // namespace engine
