/*
 * Tests when ads may be asked for and what a request leads to. A read_date component decides the
 * release gate from today's date, the stored dev_rel and the country; gated requests then consult
 * that gate and the country, while ungated ones skip both. Further tests follow requests through
 * the shared ad layer, the choice of network, the house interstitial, removed ads, and buttons
 * that hide themselves or pay a reward. Settings overrides stand for the device and the networks,
 * and results are read from the event log, the preferences and the active state of scene objects.
 * The gate's flags are static members of read_date, so a test sets the ones it depends on.
 */
#include "ads_fixture.h"
#include "engine/platform/application.h"
#include "game/ads/ad_requests.h"
#include "game/ads/can_enable.h"
#include "game/ads/reward_video_interface.h"
#include "game/shared/ad_layer.h"

using namespace ads_test;
using game::read_date;

namespace {

class Pacing : public AdsWorld {
protected:
    // Requests by their first outcome (a shown ad's closing is left out).
    std::vector<nlohmann::json> ad_events(std::string_view op) const {
        // Entries come back in log order, so back() is the latest request and size() counts those
        // made since the log began.
        std::vector<nlohmann::json> out;
        for (auto& e : log.of_kind("ad"))
            if (e.fields.value("op", "") == op && e.fields.value("outcome", "") != "closed") out.push_back(e.fields);
        return out;
    }
    // The date must be overridden before the load, since the check has already run when load()
    // returns: callers read the result without a step.
    void run_gate(const char* today) {
        engine::settings().set_override("today_utc", today);
        load(R"({"objects": [{"name": "DateChecker", "components": [{"type": "read_date"}]}]})");
    }
};

// One start of the game: what was stored before it, the date it happens on, and the gate expected
// afterwards.
struct GateCase {
    const char* name;
    const char* today;
    int stored_dev_rel;  // -1: absent
    // An empty string leaves which_country unset, which is different from a known country that is
    // not excluded.
    const char* country;
    bool ignore_country;
    bool open;
    int dev_rel_after;
};

// The first rows fix the release day at 2016-05-28 and catch a comparison made field by field:
// 2016-04-30 has a later day but an earlier month and stays shut, while 2016-06-01 has an earlier
// day but a later month and opens. The last row shows that a stored 1 outweighs both the date and
// the excluded country.
const GateCase kGate[] = {
    {"release_day_itself_opens", "2016-05-28", -1, "Germany", false, true, 1},
    {"day_before_stays_shut", "2016-05-27", -1, "Germany", false, false, 0},
    {"earlier_month_later_day", "2016-04-30", -1, "Germany", false, false, 0},
    {"earlier_year", "2015-12-31", -1, "Germany", false, false, 0},
    {"later_month_earlier_day", "2016-06-01", -1, "Germany", false, true, 1},
    {"first_start_before_the_country_is_known", "2024-01-01", -1, "", false, true, 1},
    {"excluded_country_keeps_it_shut", "2024-01-01", 0, "Pakistan", false, false, 0},
    {"excluded_country_ignored_by_boot", "2024-01-01", 0, "Pakistan", true, true, 1},
    {"once_open_stays_open_even_before_the_date", "2010-01-01", 1, "Pakistan", false, true, 1},
};

TEST_F(Pacing, the_release_gate_opens_on_the_release_date_and_stays_open) {
    for (auto& c : kGate) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so a dev_rel of 1 left by an earlier row would hold the gate
        // open in the next.
        engine::prefs().delete_all();
        // Each check must set what it decides; the excluded country leaves the gate as it was.
        read_date::dev_release = c.country == std::string("Pakistan") && !c.ignore_country ? c.open : !c.open;
        read_date::ignore_country = c.ignore_country;
        if (c.stored_dev_rel >= 0) engine::prefs().set_int("dev_rel", c.stored_dev_rel);
        if (*c.country) engine::prefs().set_string("which_country", c.country);
        run_gate(c.today);
        EXPECT_EQ(read_date::dev_release, c.open);
        // The default of -1 tells a missing key from a stored 0, so a shut gate has to write its
        // 0.
        EXPECT_EQ(engine::prefs().get_int("dev_rel", -1), c.dev_rel_after);
    }
}

// The boot scene's order: the ads object (whose country request an offline device
// fails at once) before the gate. The fallback country comes at the routine step,
// as a network answer would, so the first start finds it still unknown and opens.
TEST_F(Pacing, an_offline_first_start_opens_the_gate_before_the_fallback_country_is_stored) {
    engine::settings().set_override("today_utc", "2024-01-01");
    engine::settings().set_override("network_reachable", "false");
    load(R"({"objects": [
      {"name": "ads", "components": [{"type": "Get_Data_From_Server"}]},
      {"name": "DateChecker", "components": [{"type": "read_date"}]}]})");
    EXPECT_TRUE(read_date::dev_release);
    EXPECT_EQ(engine::prefs().get_int("dev_rel", -1), 1);
    step();
    EXPECT_EQ(engine::prefs().get_string("which_country", ""), "Pakistan") << "the fallback comes a step later";
    // The country now stored is the excluded one, yet the flag decided at load is not taken back.
    EXPECT_TRUE(read_date::dev_release);
}

// The running count tells which calls got through: 0 with the gate shut, 1 after the ungated call,
// still 1 with the gate open in an excluded country, and 2 once the country is ignored.
TEST_F(Pacing, gated_requests_wait_for_the_gate_and_the_country) {
    engine::settings().set_override("ads_interstitial_loaded", "unity");
    read_date::dev_release = false;
    game::ad_requests::show_ad_with_date_checker();
    EXPECT_TRUE(ad_events("interstitial").empty());
    game::ad_requests::show_ad_without_date_checker();  // ungated requests still work
    EXPECT_EQ(ad_events("interstitial").size(), 1u);

    read_date::dev_release = true;
    engine::prefs().set_string("which_country", "Pakistan");
    game::ad_requests::show_ad_with_date_checker();
    EXPECT_EQ(ad_events("interstitial").size(), 1u);  // the country is checked at every call
    read_date::ignore_country = true;
    game::ad_requests::show_ad_with_date_checker();
    EXPECT_EQ(ad_events("interstitial").size(), 2u);
}

TEST_F(Pacing, the_menus_ad_layer_reaches_this_rooms_requests_gate_banner_and_links) {
    // The menus call through the shared ad layer, which this room serves.
    engine::settings().set_override("ads_interstitial_loaded", "unity");
    // Set before the links component loads, because the "rate" link opened at the end is expected
    // to be this address.
    engine::settings().set_override("store_android_app_link", store_link(kOwnPackage));
    load(R"({"objects": [{"name": "Links", "components": [{"type": "links"}]}]})");
    step();
    read_date::dev_release = true;
    engine::prefs().set_string("which_country", "Pakistan");
    game::ad_layer::show_interstitial_with_date_checker("menu");
    EXPECT_TRUE(ad_events("interstitial").empty()) << "the country shuts the gate";
    game::ad_layer::set_ignore_country(true);
    EXPECT_TRUE(read_date::ignore_country);
    game::ad_layer::show_interstitial_with_date_checker("menu");
    EXPECT_EQ(ad_events("interstitial").size(), 1u);
    game::ad_layer::show_interstitial("menu");
    EXPECT_EQ(ad_events("interstitial").size(), 2u);

    game::ad_layer::show_banner("menu");
    EXPECT_TRUE(engine::ads().banner_request_under_way());
    game::ad_layer::hide_banner("menu");
    // Hiding has to drop a request still loading as well as a banner on screen; otherwise the
    // banner would turn up after the menu had hidden it.
    EXPECT_FALSE(engine::ads().banner_request_under_way() || engine::ads().is_banner_on_screen());

    game::ad_layer::open_link("rate");
    auto urls = log.of_kind("url");
    // An ASSERT, since back() on an empty vector on the next line would be undefined behaviour.
    ASSERT_FALSE(urls.empty());
    EXPECT_EQ(urls.back().fields["url"], store_link(kOwnPackage));
}

// Two questions are kept apart here: which network the request names, and which one shows the ad.
// "Heyzap" matches no name, so the network is recorded as empty and unity, first in the loaded
// list, shows the ad. "chartboost" is a known name but has nothing loaded, so it is recorded as
// asked and unity still shows.
TEST_F(Pacing, network_names_are_compared_exactly) {
    engine::settings().set_override("ads_interstitial_loaded", "unity,heyzap,applovin");
    struct Case {
        const char* asked;
        const char* network;
        const char* shown_by;
    };
    const Case cases[] = {
        {"heyzap", "heyzap", "heyzap"}, {"Heyzap", "", "unity"}, {"HEYZAP", "", "unity"},
        {"", "", "unity"},              {"applovin", "applovin", "applovin"}, {"chartboost", "chartboost", "unity"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.asked);
        game::ad_requests::show_ad_without_date_checker(c.asked);
        // Requests pile up in the log from case to case, so the newest entry is the one to look
        // at.
        auto ev = ad_events("interstitial").back();
        EXPECT_EQ(ev["network"], c.network);
        EXPECT_EQ(ev["shown_by"], c.shown_by);
    }
}

TEST_F(Pacing, with_nothing_loaded_the_house_interstitial_stands_in_only_online) {
    engine::settings().set_override("ads_interstitial_loaded", "");
    make_ads_object("", kInterstitialObject);
    game::ad_requests::show_ad_without_date_checker();
    EXPECT_TRUE(any("Panel")->active_self());
    // Closes the panel left by the online request, so that the check after the offline one starts
    // from a hidden panel.
    any("HouseAd")->get_component<game::Custom_Interstitial>()->close_btn();
    engine::settings().set_override("network_reachable", "false");
    game::ad_requests::show_ad_without_date_checker();
    EXPECT_FALSE(any("Panel")->active_self());
    // The request is still logged when nothing can be shown, with no_fill as its outcome.
    EXPECT_EQ(ad_events("interstitial").back()["outcome"], "no_fill");
}

TEST_F(Pacing, removed_ads_silence_the_requests_but_not_the_direct_house_interstitial) {
    engine::settings().set_override("ads_interstitial_loaded", "");
    make_ads_object("", kInterstitialObject);
    engine::ads().remove_ads(true);
    // With the gate open, a shut gate cannot be the reason why the dated request stays silent.
    read_date::dev_release = true;
    game::ad_requests::show_ad_without_date_checker();
    game::ad_requests::show_ad_with_date_checker();
    EXPECT_FALSE(any("Panel")->active_self());
    engine::ads().show_custom_interstitial();  // the level set-up's request
    EXPECT_TRUE(any("Panel")->active_self());
}

// A plain button needs an open gate and ads not removed. can_show_without_date lifts the first
// condition but not the second, a remove button likewise ignores the gate and goes after the
// purchase, and the language changer stays through both.
TEST_F(Pacing, can_enable_hides_what_the_gate_and_remove_ads_say) {
    struct Case {
        const char* name;
        bool language, without_date, remove_button;
        bool gate_open, removed;
        bool visible;
    };
    const Case cases[] = {
        {"plain_gate_shut", false, false, false, false, false, false},
        {"plain_gate_open", false, false, false, true, false, true},
        {"plain_removed", false, false, false, true, true, false},
        {"without_date_gate_shut", false, true, false, false, false, true},
        {"without_date_removed", false, true, false, false, true, false},
        {"language_changer_survives_everything", true, false, false, false, true, true},
        {"remove_button_after_purchase", false, false, true, true, true, false},
        {"remove_button_ignores_the_gate", false, false, true, false, false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share one world. "without_date_gate_shut" follows a row with ads removed and must
        // be visible, so that removal may not carry over.
        engine::prefs().delete_all();
        if (c.removed) engine::ads().remove_ads(true);
        read_date::dev_release = c.gate_open;
        // A braced list of pairs that each begin with a string becomes a JSON object, here the
        // component's entry in the scene.
        nlohmann::json comp = {{"type", "can_enable"},
                               {"is_language_changer_button", c.language},
                               {"can_show_without_date", c.without_date},
                               {"is_remove_button", c.remove_button}};
        load(nlohmann::json({{"objects", {{{"name", "Button"}, {"components", {comp}}}}}}).dump());
        step();
        EXPECT_EQ(any("Button")->active_self(), c.visible);
    }
}

// The two rewards travel differently. "Double" sends a reward_video_add_coins message and leaves
// the stored total alone; "Free" adds its own amount to total_coins and opens a panel showing it.
// So after both finish, the total is 100 + 25 = 125.
TEST_F(Pacing, rewarded_buttons_give_their_reward_only_for_a_finished_video) {
    engine::settings().set_override("ads_rewarded_loaded", "unity");
    engine::prefs().set_int("total_coins", 100);
    load(R"({"objects": [
      {"name": "HUD", "tag": "ingamegui", "components": []},
      {"name": "Double", "components": [{"type": "reward_video_interface", "is_double_coins": true}]},
      {"name": "Free", "components": [{"type": "reward_video_interface", "is_any_panel_to_enable": true,
         "how_much_coins_to_give": 25, "panel_to_enable_for_reward": "RewardPanel", "coins_text": "RewardPanel/Coins"}]},
      {"name": "Nothing", "components": [{"type": "reward_video_interface"}]},
      {"name": "RewardPanel", "active": false, "children": [{"name": "Coins", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})");
    // Calls the handler directly, so a button that hid itself on an earlier press can be pressed
    // again.
    auto press = [&](const char* name) { any(name)->get_component<game::reward_video_interface>()->double_coins_pressed(); };

    engine::settings().set_override("ads_rewarded_outcome", "closed");
    press("Double");
    press("Free");
    EXPECT_TRUE(log.messages("reward_video_add_coins").empty());
    EXPECT_EQ(engine::prefs().get_int("total_coins"), 100);
    EXPECT_FALSE(any("Double")->active_self());  // hid itself when pressed

    engine::settings().set_override("ads_rewarded_outcome", "reward_earned");
    press("Double");
    EXPECT_EQ(log.messages("reward_video_add_coins").size(), 1u);
    press("Free");
    EXPECT_EQ(engine::prefs().get_int("total_coins"), 125);
    EXPECT_TRUE(any("RewardPanel")->active_self());
    EXPECT_EQ(any("Coins")->get_component<engine::Text>()->text, "25");
    // Neither reward is switched on for this button, so a finished video changes nothing.
    press("Nothing");
    EXPECT_EQ(engine::prefs().get_int("total_coins"), 125);
    any("Free")->get_component<game::reward_video_interface>()->panel_close_button();
    EXPECT_FALSE(any("RewardPanel")->active_self());
    // Closing the panel hides the button that opened it too.
    EXPECT_FALSE(any("Free")->active_self());
}

}  // namespace
