/*
 * Tests for ad mediation, analytics, sharing and haptics that need no ad network or device.
 * Settings overrides choose which networks have an ad loaded, how a showing ends and whether the
 * network is reachable. The code under test reports what it did as events to the world's sink, and
 * the tests compare those with return values and callbacks. Settings and prefs are reached through
 * global functions, so a value left by one case can change the next, and the looped tests depend
 * on their order of resetting and configuring.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/world.h"
#include "engine/platform/ads_mediation.h"
#include "engine/platform/analytics.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "engine/platform/settings.h"
#include "engine/platform/haptics.h"
#include "engine/platform/share.h"
#include "platform_fixtures.h"
#include "tests/support/loopback_server.h"

using namespace engine;
using platform_test::RecordingSink;

namespace {

// Starts a test with no overrides, an empty in-memory pref store and a sink attached to its world.
// Members are destroyed in reverse order, so the sink goes before the world, and TearDown has to
// detach it while both still exist.
class Ads : public ::testing::Test {
protected:
    World world;
    RecordingSink sink;
    AdsMediation ads;
    int custom_raised = 0;
    std::vector<std::string> shown;
    void SetUp() override {
        settings().clear_overrides();
        // remove_ads writes its flag to prefs, so with a shared store one test's removal could
        // carry into the next.
        set_prefs(make_memory_pref_store());
        world.set_event_sink(&sink);
        ads.on_show_custom_interstitial.subscribe([this] { ++custom_raised; });
        // Entries take the form network:kind, for example unity:rewarded_video.
        ads.set_shown_listener([this](std::string_view n, AdKind k) {
            shown.push_back(std::string(n) + ":" + std::string(ad_kind_name(k)));
        });
    }
    void TearDown() override {
        settings().clear_overrides();
        world.set_event_sink(nullptr);
    }
    // Both lists are comma-separated network names, and an empty string means nothing is loaded.
    // initialize() comes last so that it runs with these overrides in place. Tests set outcome
    // overrides after this call and they still count for the next request.
    void configure(const char* interstitials, const char* rewarded, bool online) {
        settings().set_override("ads_networks", "unity,chartboost,admob,facebook,heyzap,applovin");
        settings().set_override("ads_interstitial_loaded", interstitials);
        settings().set_override("ads_rewarded_loaded", rewarded);
        settings().set_override("network_reachable", online ? "true" : "false");
        ads.initialize();
    }
    // Needs at least one recorded ad event, because back() on an empty list is undefined. An event
    // without an outcome gives an empty string, which matches no outcome the tests expect.
    std::string last_outcome() { return sink.of_kind("ad").back().value("outcome", ""); }
};

// The first fields set up the request and the rest say what must follow. An empty network
// expresses no preference, and custom tells whether the house interstitial is raised.
struct InterstitialCase {
    const char* name;
    const char* loaded;
    bool online;
    bool removed;
    const char* network;
    const char* shown_by;  // "" when nothing was shown
    bool custom;
    const char* outcome;
};

// The fallback rule: removed ads show nothing; nothing loaded and online raises the
// house interstitial; a named network is preferred when loaded, else the first loaded.
const InterstitialCase kInterstitials[] = {
    {"removed_ads_show_nothing", "unity", true, true, "", "", false, "ads_removed"},
    {"removed_even_offline", "", false, true, "", "", false, "ads_removed"},
    {"none_loaded_online_falls_back", "", true, false, "", "", true, "custom_interstitial"},
    {"none_loaded_offline_shows_nothing", "", false, false, "", "", false, "no_fill"},
    {"named_and_loaded", "unity,heyzap", true, false, "heyzap", "heyzap", false, "closed"},
    {"named_not_loaded_takes_first", "chartboost,admob", true, false, "heyzap", "chartboost", false, "closed"},
    {"unknown_name_takes_first", "admob", true, false, "Heyzap", "admob", false, "closed"},
    {"offline_with_one_loaded_shows_it", "facebook", false, false, "", "facebook", false, "closed"},
};

TEST_F(Ads, interstitial_requests_follow_the_fallback_rule) {
    for (auto& c : kInterstitials) {
        SCOPED_TRACE(c.name);
        // The rows share one mediator, and reset() has to drop the handlers of the row before. If
        // an old one stayed subscribed, a single fallback would count 2 instead of 1, so both
        // hooks are attached again afterwards.
        ads.reset();
        ads.on_show_custom_interstitial.subscribe([this] { ++custom_raised; });
        ads.set_shown_listener([this](std::string_view n, AdKind) { shown.push_back(std::string(n)); });
        custom_raised = 0;
        shown.clear();
        configure(c.loaded, "", c.online);
        // Removal follows configure, so in the first row unity is loaded and reachable and still
        // must not show.
        if (c.removed) ads.remove_ads(true);
        int closed = 0;
        // With no presenter set, the close callback has run by the time this returns, so closed
        // can be checked at once. When nothing is shown the callback is not called, and a caller
        // can't wait on it to resume the game.
        ads.show_interstitial(c.network, [&] { ++closed; });
        EXPECT_EQ(custom_raised, c.custom ? 1 : 0);
        // Tests for a non-empty name. With chartboost and admob loaded and heyzap requested, shown
        // must hold the single entry chartboost and closed must be 1.
        if (*c.shown_by) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], c.shown_by);
            EXPECT_EQ(closed, 1);
        } else {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(closed, 0);
        }
        EXPECT_EQ(last_outcome(), c.outcome);
        // Erases the stored removal flag, since the third row needs ads to be allowed again after
        // two rows that removed them.
        prefs().delete_all();
    }
}

// A presenter takes over the end of a showing: the request returns with the ad still open, and the
// caller's callback waits for done().
TEST_F(Ads, a_presenter_holds_the_ad_until_the_player_closes_it) {
    configure("unity", "unity", true);
    // The presenter keeps a reference to this local while the mediator belongs to the fixture, so
    // no ad may be shown after the test body ends.
    std::vector<AdShowing> on_screen;
    ads.set_presenter([&](AdShowing s) { on_screen.push_back(std::move(s)); });
    int closed = 0;
    ads.show_interstitial([&] { ++closed; });
    ASSERT_EQ(on_screen.size(), 1u);
    EXPECT_EQ(on_screen[0].kind, AdKind::Interstitial);
    EXPECT_EQ(on_screen[0].network, "unity");
    EXPECT_EQ(closed, 0);
    // Stands for the player closing the ad. It runs the caller's callback and leaves closed as the
    // last recorded outcome.
    on_screen[0].done();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(last_outcome(), "closed");
}

// Unity is loaded and the device online, so the request gets past the no-fill rule and fails in
// showing. Such a failure does not fall back to the house interstitial, and the close callback
// stays uncalled.
TEST_F(Ads, failed_interstitial_shows_nothing_and_is_recorded) {
    configure("unity", "", true);
    settings().set_override("ads_interstitial_outcome", "failed");
    int closed = 0;
    ads.show_interstitial([&] { ++closed; });
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(custom_raised, 0);
    EXPECT_EQ(last_outcome(), "failed");
}

// Offline, with ads removed and a network loaded, an ordinary request would not raise the event.
// The direct request raises it regardless.
TEST_F(Ads, custom_interstitial_request_ignores_every_other_state) {
    configure("unity", "", false);
    ads.remove_ads(true);
    ads.show_custom_interstitial();
    EXPECT_EQ(custom_raised, 1);
    int id = ads.on_show_custom_interstitial.subscribe([] {});
    // Counts the fixture's own subscriber and the one just added. Unsubscribing by the returned id
    // must leave the fixture's in place.
    EXPECT_EQ(ads.on_show_custom_interstitial.size(), 2u);
    ads.on_show_custom_interstitial.unsubscribe(id);
    EXPECT_EQ(ads.on_show_custom_interstitial.size(), 1u);
}

// Here completed and network are the two arguments the callback must receive, while shown tells
// whether the listener hears of a showing.
struct RewardCase {
    const char* outcome_setting;
    const char* loaded;
    bool completed;
    const char* network;
    const char* outcome;
    bool shown;
};

// Unlike the interstitial's close callback, this one runs exactly once even when the video fails
// or nothing is loaded, so a caller can depend on it for an answer.
TEST_F(Ads, rewarded_video_reports_completion_as_the_setting_chooses) {
    const RewardCase cases[] = {
        {"reward_earned", "unity", true, "unity", "reward_earned", true},
        {"closed", "unity", false, "unity", "closed", true},
        {"failed", "unity", false, "unity", "failed", false},
        {"reward_earned", "", false, "", "no_fill", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.outcome_setting) + "/" + c.loaded);
        shown.clear();
        ads.reset();
        // Attached again because reset() comes just before it.
        ads.set_shown_listener([this](std::string_view n, AdKind k) {
            shown.push_back(std::string(n) + ":" + std::string(ad_kind_name(k)));
        });
        configure("", c.loaded, true);
        settings().set_override("ads_rewarded_outcome", c.outcome_setting);
        // Availability follows what is loaded and not how the showing will end, so the failed row
        // still reports true.
        EXPECT_EQ(ads.is_reward_video_available(), *c.loaded != 0);
        int calls = 0;
        // Starts as the opposite of the expected value, and the network as a name no row uses, so
        // a callback that passes on nothing can't match by accident.
        bool completed = !c.completed;
        std::string network = "?";
        ads.show_rewarded_video([&](bool done, std::string n) {
            ++calls;
            completed = done;
            network = n;
        });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(completed, c.completed);
        // A failed showing still names unity although the listener hears nothing; the name is
        // empty when no network was loaded.
        EXPECT_EQ(network, c.network);
        EXPECT_EQ(last_outcome(), c.outcome);
        EXPECT_EQ(shown.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(shown[0], "unity:rewarded_video");
        }
    }
}

// Follows a banner from request to screen to removal, with its load time measured in simulated
// world steps.
TEST_F(Ads, banner_is_under_way_then_on_screen_and_hides) {
    configure("", "", true);
    settings().set_override("ads_banner_load_ms", "100");
    EXPECT_FALSE(ads.is_banner_on_screen());
    ads.show_banner(BannerPosition::Bottom, BannerType::SmartBanner);
    EXPECT_TRUE(ads.banner_request_under_way());
    EXPECT_FALSE(ads.is_banner_on_screen());
    // Five steps make about 83 ms, short of the 100 ms load time. The three below bring the total
    // to about 133 ms, past it.
    for (int i = 0; i < 5; ++i) world.step(1.f / 60.f);
    EXPECT_TRUE(ads.banner_request_under_way());
    for (int i = 0; i < 3; ++i) world.step(1.f / 60.f);
    EXPECT_TRUE(ads.is_banner_on_screen());
    EXPECT_FALSE(ads.banner_request_under_way());
    ads.show_banner(BannerPosition::Bottom, BannerType::SmartBanner);
    EXPECT_EQ(last_outcome(), "already_requested");
    // Removing ads takes down a banner already on screen and stores the flag, besides refusing
    // later requests.
    ads.remove_ads(true);
    EXPECT_FALSE(ads.is_banner_on_screen());
    EXPECT_EQ(prefs().get_int("RemoveAds"), 1);
    EXPECT_FALSE(ads.can_show_ads());
    ads.show_banner(BannerPosition::Bottom, BannerType::SmartBanner);
    EXPECT_EQ(last_outcome(), "ads_removed");
    ads.remove_ads(false);
    EXPECT_TRUE(ads.can_show_ads());
    // The default of 7 tells a stored 0 from a missing key: allowing ads again writes 0 and does
    // not delete the entry.
    EXPECT_EQ(prefs().get_int("RemoveAds", 7), 0);
}

TEST_F(Ads, banner_failures_never_come_on_screen) {
    for (const char* setup : {"failed", "offline"}) {
        SCOPED_TRACE(setup);
        ads.reset();
        // The comparison goes through std::string because comparing two char pointers would
        // compare addresses. Only the offline pass gets an unreachable network.
        configure("", "", std::string(setup) != "offline");
        if (std::string(setup) == "failed") settings().set_override("ads_banner_outcome", "failed");
        // With no load time, a single step is enough to settle the request.
        settings().set_override("ads_banner_load_ms", "0");
        ads.show_banner(BannerPosition::Bottom, BannerType::SmartBanner);
        world.step(1.f / 60.f);
        EXPECT_FALSE(ads.is_banner_on_screen());
        EXPECT_FALSE(ads.banner_request_under_way());
        EXPECT_EQ(last_outcome(), "failed");
        // Keeps the failed outcome of the first pass from causing the failure that the offline
        // pass must produce by itself.
        settings().clear_overrides();
    }
}

TEST_F(Ads, consent_is_recorded) {
    EXPECT_FALSE(ads.user_consent_was_set());
    ads.set_user_consent(false);
    EXPECT_TRUE(ads.user_consent_was_set());
    EXPECT_FALSE(ads.user_consent());
    ads.initialize();
    EXPECT_TRUE(ads.is_initialized());
    auto events = sink.of_kind("ad");
    // One event comes from setting the consent and the second from initialize().
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].value("op", ""), "initialize");
    // The default is true, so an event without the consent field fails here as well.
    EXPECT_EQ(events[1].value("consent", true), false);
}

TEST(AnalyticsSink, events_land_as_json_lines_in_the_file_and_the_log) {
    platform_test::TempDir dir;
    World world;
    RecordingSink sink;
    world.set_event_sink(&sink);
    settings().clear_overrides();
    Analytics a;
    // The test does not create the sub folder, so the analytics code has to.
    a.set_file(dir / "sub" / "analytics.jsonl");
    a.custom_event("abc_Level_Start", {{"level_number", 1}});
    a.custom_event("abc_For_Home", {{"_Ad_count", 3}});
    // Read while the Analytics object is still alive, so an event must have reached the file by
    // the time custom_event returns.
    std::ifstream in(dir / "sub" / "analytics.jsonl");
    std::string l1, l2, l3;
    std::getline(in, l1);
    std::getline(in, l2);
    // A failed third read proves that two events made exactly two lines.
    EXPECT_FALSE(std::getline(in, l3));
    auto j1 = nlohmann::json::parse(l1), j2 = nlohmann::json::parse(l2);
    EXPECT_EQ(j1["event"], "abc_Level_Start");
    EXPECT_EQ(j1["params"]["level_number"], 1);
    EXPECT_EQ(j2["params"]["_Ad_count"], 3);
    ASSERT_EQ(sink.of_kind("analytics").size(), 2u);
    EXPECT_EQ(sink.of_kind("analytics")[1]["event"], "abc_For_Home");
    world.set_event_sink(nullptr);
}

TEST(AnalyticsSink, the_endpoint_setting_receives_each_event) {
    test_support::LoopbackServer server;
    settings().set_override("analytics_endpoint", server.base() + "/collect");
    settings().set_override("network_reachable", "true");
    Analytics a;
    a.custom_event("abc_Level_Complete", {{"level_number", 4}});
    // The post may arrive after custom_event has returned, so this polls for about three seconds
    // at most.
    for (int i = 0; i < 3000 && server.posts().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Cleared before the ASSERT, which would leave the test early and keep the endpoint set for
    // later tests.
    settings().clear_overrides();
    ASSERT_EQ(server.posts().size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(server.posts()[0])["params"]["level_number"], 4);
}

TEST(AnalyticsSink, an_offline_device_posts_nothing_and_each_post_is_a_web_event) {
    test_support::LoopbackServer server;
    World world;
    RecordingSink sink;
    world.set_event_sink(&sink);
    settings().set_override("analytics_endpoint", server.base() + "/collect");
    settings().set_override("network_reachable", "false");
    Analytics a;
    a.custom_event("abc_Level_Complete", {{"level_number", 4}});
    // A post that doesn't come can only be shown by waiting, so this gives a wrongly sent one time
    // to arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    settings().clear_overrides();
    world.set_event_sink(nullptr);
    EXPECT_TRUE(server.posts().empty()) << "posted while offline";
    auto web = sink.of_kind("web");
    // The attempt is still recorded as a web event with its target, though nothing reaches the
    // server.
    ASSERT_EQ(web.size(), 1u);
    EXPECT_EQ(web[0]["type"], "post");
    EXPECT_EQ(web[0]["url"], server.base() + "/collect");
}

TEST(ShareBridgeOffAndroid, binds_nothing_and_records_the_request) {
    World world;
    RecordingSink sink;
    world.set_event_sink(&sink);
    ShareBridge bridge;
    EXPECT_FALSE(bridge.bind_class("com.example.share.Plugin"));
    EXPECT_FALSE(bridge.is_bound());
    EXPECT_FALSE(bridge.share("Varnok", "Real awesome game", "Try this"));
    auto ev = sink.of_kind("share");
    // Binding and sharing record one event apiece, so index 1 is the share request.
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[1]["text"], "Try this");
    EXPECT_EQ(ev[1]["called"], false);
    world.set_event_sink(nullptr);
}

TEST(HapticsHeadless, opens_no_device_and_records_each_pulse_unplayed) {
    World world;
    RecordingSink sink;
    world.set_event_sink(&sink);
    application().set_platform_kind(PlatformKind::Headless);
    Haptics h;
    EXPECT_FALSE(h.open());
    EXPECT_FALSE(h.is_open());
    EXPECT_FALSE(h.vibrate(0.6f, 0.05f));
    // Both values are out of range: strength 3 is recorded as 1 and 9 seconds as 2. Clamping shows
    // in the event even though nothing is played.
    EXPECT_FALSE(h.vibrate(3.f, 9.f));
    auto ev = sink.of_kind("vibrate");
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0]["played"], false);
    EXPECT_FLOAT_EQ(ev[1]["strength"].get<float>(), 1.f);  // clamped to what a device takes
    EXPECT_FLOAT_EQ(ev[1]["seconds"].get<float>(), 2.f);
    world.set_event_sink(nullptr);
}

}  // namespace
