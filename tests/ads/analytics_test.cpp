/*
 * Checks the analytics events sent for ads and for level starts, failures and completions,
 * together with the stored counters behind them. A test first makes the ads object, then calls the
 * counter or loads a small scene whose component reports as it starts, and reads the result back
 * from the log. The ads object outlives those later loads, which is why the level components can
 * still report through it. Event names begin with "one" because the fixture's account table gives
 * that name to the chosen account.
 */
#include "ads_fixture.h"
#include "game/ads/ads_count_analytics.h"
#include "game/ads/level_complete_analytics.h"

using namespace ads_test;

namespace {

class Analytics : public AdsWorld {
protected:
    // Builds a new list from the log on each call, so copy an entry out before keeping it, and
    // compare sizes to see whether something was sent.
    std::vector<nlohmann::json> events() const {
        std::vector<nlohmann::json> out;
        for (auto& e : log.of_kind("analytics")) out.push_back(e.fields);
        return out;
    }
    // There is no null check here, so make_ads_object() has to come first.
    game::Ads_Count_Analytics* counter() { return world.find_with_tag("ads_obj")->get_component<game::Ads_Count_Analytics>(); }
    // A level scene: the kept ads object plus the given component, started.
    void start_level_component(int level, const char* type) {
        // Set before the load so that the component finds the right level when it starts.
        game::GameManager::level_no = level;
        load(std::string(R"({"objects": [{"name": "Analytics", "components": [{"type": ")") + type + R"("}]}]})");
        step();
    }
};

TEST_F(Analytics, each_ad_kind_has_its_counter_and_event) {
    make_ads_object();
    engine::prefs().set_int("Home_ad_count", 3);
    struct Case {
        const char* kind;
        const char* event;
        const char* counter;
        int value;
    };
    // The stored counter is the number the next event will carry. Home is preset to 3, so it sends
    // 3 and stores 4, then sends 4 and stores 5. The other kinds have no stored value yet and
    // begin at 1, leaving 2 behind.
    const Case cases[] = {
        {"home", "one_For_Home", "Home_ad_count", 3},
        {"home", "one_For_Home", "Home_ad_count", 4},
        {"admob", "one_For_Admob", "Admob_ad_count", 1},
        {"unity", "one_For_Unity", "Unity_ad_count", 1},
        {"reward", "one_For_Reward", "Reward_ad_count", 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.kind);
        counter()->Push_Ad_Data(c.kind);
        auto ev = events().back();
        EXPECT_EQ(ev["event"], c.event);
        EXPECT_EQ(ev["params"]["_Ad_count"], c.value);
        EXPECT_EQ(engine::prefs().get_int(c.counter), c.value + 1);
    }
    std::size_t sent = events().size();
    // Kinds are matched by exact case, and an unknown or empty one sends nothing.
    for (const char* other : {"Home", "HOME", "", "vungle"}) counter()->Push_Ad_Data(other);
    EXPECT_EQ(events().size(), sent);
}

TEST_F(Analytics, the_unity_adapter_reports_its_interstitials_and_videos) {
    make_ads_object();
    // Unity stands first in the list, so the call that names no network is expected to go to it.
    engine::settings().set_override("ads_interstitial_loaded", "unity,admob");
    engine::settings().set_override("ads_rewarded_loaded", "unity");
    engine::ads().show_interstitial();
    engine::ads().show_interstitial("admob");  // another network: not counted here
    engine::ads().show_rewarded_video([](bool, std::string) {});
    EXPECT_EQ(analytics_names(), (std::vector<std::string>{"one_For_Unity", "one_For_Reward"}));
}

TEST_F(Analytics, level_starts_are_reported_once_each_in_the_order_of_play) {
    make_ads_object();
    struct Start {
        int level;
        bool sent;
        int next_after;
    };
    // level_start_count holds the next level to report. Level 1 is sent and moves it to 2, so a
    // second start of 1 is silent. Level 4 comes while 3 is awaited: it is neither sent nor
    // allowed to move the counter, and level 3 can still be reported afterwards.
    const Start plays[] = {{1, true, 2}, {1, false, 2}, {2, true, 3}, {4, false, 3}, {3, true, 4}, {0, false, 4}};
    for (auto& p : plays) {
        SCOPED_TRACE(p.level);
        std::size_t before = events().size();
        start_level_component(p.level, "level_Start_analytics");
        ASSERT_EQ(events().size(), before + (p.sent ? 1 : 0));
        if (p.sent) {
            EXPECT_EQ(events().back()["event"], "one_Level_Start");
            EXPECT_EQ(events().back()["params"]["level_number"], p.level);
        }
        EXPECT_EQ(engine::prefs().get_int("level_start_count"), p.next_after);
    }
    EXPECT_EQ(game::GameManager::level_no, 1);  // level 0 is taken as 1
}

TEST_F(Analytics, failures_of_the_first_five_levels_carry_the_count_before_them) {
    make_ads_object();
    // Each load starts a new component and so counts as one failure. The three events carry 1, 2
    // and 3, and 4 is left stored for the next one.
    for (int i = 0; i < 3; ++i) start_level_component(4, "Level_Fail_Analytics");
    auto ev = events();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[2]["event"], "one_Level_no_4");
    EXPECT_EQ(ev[2]["params"]["_Fail_count_is"], 3);
    EXPECT_EQ(engine::prefs().get_int("level_no_4_fail_count"), 4);
    // Level 6 is past the reported range, so it must not even create its key.
    start_level_component(6, "Level_Fail_Analytics");
    EXPECT_EQ(events().size(), 3u);
    EXPECT_FALSE(engine::prefs().has_key("level_no_6_fail_count"));
}

TEST_F(Analytics, completion_is_reported_from_the_highest_unlocked_level_on) {
    make_ads_object();
    // With 3 unlocked, level 2 counts as already won and stays silent, while level 3 is still to
    // be won and is reported.
    engine::prefs().set_int("levels_unlocked", 3);
    start_level_component(2, "level_complete_analytics");
    EXPECT_TRUE(events().empty());
    start_level_component(3, "level_complete_analytics");
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0]["event"], "one_Level_Complete");
    EXPECT_EQ(events()[0]["params"]["level_number"], 3);
}

TEST_F(Analytics, without_an_ads_object_nothing_is_sent_and_no_counter_moves) {
    // This object holds the counter component but lacks the "ads_obj" tag, so a lookup by that tag
    // finds nothing.
    load(R"({"objects": [{"name": "Counter", "components": [{"type": "Ads_Count_Analytics"}]}]})");
    any("Counter")->get_component<game::Ads_Count_Analytics>()->Push_Ad_Data("home");
    start_level_component(1, "level_Start_analytics");
    start_level_component(2, "Level_Fail_Analytics");
    start_level_component(9, "level_complete_analytics");
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(engine::prefs().has_key("Home_ad_count"));
    EXPECT_FALSE(engine::prefs().has_key("level_start_count"));
    EXPECT_FALSE(engine::prefs().has_key("level_no_2_fail_count"));
}

TEST_F(Analytics, an_account_missing_from_the_table_names_events_from_empty_text) {
    // "nobody" matches no row of the account table, so the prefix is empty. The event is still
    // sent, as "_For_Home".
    engine::settings().set_override("xpromo_account", "nobody");
    make_ads_object();
    counter()->Push_Ad_Data("home");
    EXPECT_EQ(analytics_names(), std::vector<std::string>{"_For_Home"});
}

// The HUD raises "levels_unlocked" for a newly won level as it shows the success
// panel that carries the completion report; the first win of the highest unlocked
// level and a win beyond it are reported once, a replay of an old level is not.
TEST_F(Analytics, a_won_level_reports_its_completion_once_unless_it_was_already_won) {
    struct Case {
        int unlocked, level;
        bool reported;
    };
    const Case cases[] = {{3, 3, true}, {3, 2, false}, {3, 1, false}, {3, 6, true}, {1, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "unlocked " << c.unlocked << ", level " << c.level);
        // Events of the previous case would otherwise be counted in this one.
        log.events.clear();
        engine::prefs().set_int("levels_unlocked", c.unlocked);
        make_ads_object();
        game::GameManager::level_no = c.level;
        load(R"({"objects": [
          {"name": "HUD", "tag": "ingamegui", "components": [{"type": "InGameGUI", "level_success_panel": "Success"}]},
          {"name": "Success", "active": false, "components": [{"type": "level_complete_analytics"}]}]})");
        step();
        any("HUD")->send_message("game_is_ended", true);
        // Leaves some frames for the panel to be switched on and its component to start.
        step(3);
        ASSERT_TRUE(any("Success")->active_self());
        // Collecting the level numbers in a list, rather than a yes or no, also catches a
        // completion that is reported twice.
        std::vector<int> reported;
        for (auto& e : events())
            if (e["event"] == "one_Level_Complete") reported.push_back(e["params"]["level_number"]);
        EXPECT_EQ(reported, c.reported ? std::vector<int>{c.level} : std::vector<int>{});
    }
}

}  // namespace
