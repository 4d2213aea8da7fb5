// The HUD controller: the end-of-level coins and profile updates, the rate
// prompt, pause and resume, the health and rocket displays.
#include "engine/platform/ads_mediation.h"
#include "engine/platform/settings.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/session/game_manager.h"
#include "game/session/in_game_gui.h"
#include "game/shared/profile_keys.h"
#include "tests/support/game_test_support.h"

using game::GameManager;
using game::InGameGUI;
namespace profile = game::profile;

namespace {

// The one HUD object and what its fields name. Three objects are called Kills, so the fields reach
// them by path. The panels a test expects to open start inactive, while Ingame and Scratch start
// active so that hiding them can be seen. The text ends with the bracket and brace that close the
// object list, and HudWithAds relies on that to add an object.
constexpr const char* kHud = R"({"objects": [
  {"name": "HUD", "tag": "ingamegui", "components": [{"type": "InGameGUI",
     "ingame_penel": "Ingame", "pause_panel": "Pause", "level_success_panel": "Success", "level_fail_panel": "Fail",
     "rate_us_panel": "Rate", "want_to_rate": "WantToRate", "scrath_panel": "Scratch", "doubled_panel": "Doubled",
     "double_coins_text": "Doubled/DoubledValue", "health_value_count": "Ingame/Health", "health_img": "Ingame/HealthBar",
     "enemies_killed_count": "Ingame/Kills", "game_end_total_coins": "Success/Coins",
     "game_end_enimies_killed_count": ["Success/Kills", "Fail/Kills"], "game_end_total_headshots": "Success/HeadShots",
     "rocket_count_left": "Ingame/Rockets", "out_of_rockets": "Ingame/OutOfRockets", "but": "Ingame/Switch",
     "gunner_sprite": "rifle", "rocket_sprite": "rocket"}]},
  {"name": "Player", "tag": "Player"},
  {"name": "Ingame", "children": [
     {"name": "Health", "components": [{"type": "Text"}]}, {"name": "HealthBar", "components": [{"type": "Image"}]},
     {"name": "Kills", "components": [{"type": "Text"}]},
     {"name": "Rockets", "active": false, "children": [{"name": "RocketsValue", "components": [{"type": "Text"}]}]},
     {"name": "OutOfRockets", "active": false},
     {"name": "Switch", "components": [{"type": "Image", "sprite": "rifle"}]}]},
  {"name": "Pause", "active": false}, {"name": "Scratch"}, {"name": "Rate", "active": false},
  {"name": "WantToRate", "active": false},
  {"name": "Doubled", "active": false, "children": [{"name": "DoubledValue", "components": [{"type": "Text"}]}]},
  {"name": "Success", "active": false, "children": [{"name": "Coins", "components": [{"type": "Text"}]},
     {"name": "Kills", "components": [{"type": "Text"}]}, {"name": "HeadShots", "components": [{"type": "Text"}]}]},
  {"name": "Fail", "active": false, "children": [{"name": "Kills", "components": [{"type": "Text"}]}]}]})";

// Loads kHud into a fresh world as level 3 with no kills. The tests drive the controller through
// messages and direct calls, then read back the panels, the texts and the stored profile.
class Hud : public game_test::GameWorld {
protected:
    void SetUp() override {
        GameManager::level_no = 3;
        // The counters are static members of GameManager, so they outlive a scene and would carry
        // kills from one test into the next.
        set_counters(0, 0, 0, 0);
        load(kHud);
        step();
    }
    static void set_counters(int soldiers, int helis, int humvees, int heads) {
        GameManager::soldier_killed = soldiers;
        GameManager::heli_destroyed = helis;
        GameManager::humvee_destroyed = humvees;
        GameManager::headshots = heads;
    }
    // Looked up afresh on each call, because reload builds a new scene and a pointer kept from
    // before it would refer to the old HUD.
    InGameGUI* gui() { return any("HUD")->get_component<InGameGUI>(); }
    std::string text(const char* name) { return any(name)->get_component<engine::Text>()->text; }
    // A fresh HUD for another level end in the same profile.
    void reload(int level) {
        // Set before the load, so the scene comes up already knowing its level. The profile is
        // left alone, which lets a test carry it from one level end to the next.
        GameManager::level_no = level;
        load(kHud);
        step();
    }
};

TEST_F(Hud, a_win_earns_three_to_five_per_soldier_ten_per_helicopter_and_five_per_humvee_and_head_shot) {
    std::set<int> seen;
    for (int run = 0; run < 40; ++run) {
        // A different seed for each run varies the coins per soldier, yet a given run repeats
        // exactly.
        engine::random::seed(static_cast<std::uint64_t>(run + 1));
        // Starting from nothing makes the stored total equal to this level's coins, so the two can
        // be compared directly below.
        profile::set(profile::total_coins, 0);
        reload(3);
        set_counters(12, 1, 2, 4);
        any("HUD")->send_message("game_is_ended", true);
        const int coins = gui()->total_coins;
        // One rate is drawn for the whole level, not one per soldier. The fixed part is 1 x 10 for
        // the helicopter, 2 x 5 for the humvees and 4 x 5 for the head shots, 40 in all. Twelve
        // soldiers add 36, 48 or 60, which gives 76, 88 or 100 and nothing between.
        EXPECT_TRUE(coins == 76 || coins == 88 || coins == 100) << coins;
        seen.insert(coins);
        EXPECT_EQ(profile::get(profile::total_coins), coins);
        EXPECT_EQ(text("Coins"), std::to_string(coins));
        EXPECT_EQ(text("HeadShots"), "4");
        EXPECT_TRUE(any("Success")->active_self());
        EXPECT_FALSE(any("Ingame")->active_self());
        EXPECT_FALSE(any("Scratch")->active_self());
    }
    // Each of the three rates has to turn up somewhere in the forty runs, so a rate stuck at one
    // value fails here.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Hud, a_loss_credits_nothing_and_writes_no_key_and_a_second_end_is_ignored) {
    profile::set(profile::total_coins, 50);
    profile::set(profile::levels_unlocked, 3);
    set_counters(12, 1, 2, 4);
    // Drops the events logged by the setup above, so any "pref" event found later was written by
    // the level end itself.
    log.events.clear();
    any("HUD")->send_message("game_is_ended", false);
    EXPECT_GT(gui()->total_coins, 0);  // worked out, not paid
    EXPECT_EQ(profile::get(profile::total_coins), 50);
    EXPECT_EQ(profile::get(profile::levels_unlocked), 3);
    EXPECT_TRUE(log.of_kind("pref").empty());
    EXPECT_TRUE(any("Fail")->active_self());
    EXPECT_EQ(text("Kills"), "12");
    // The first result stands: a win arriving after the loss changes neither game_status nor the
    // panels, and so cannot pay out.
    any("HUD")->send_message("game_is_ended", true);
    EXPECT_FALSE(gui()->game_status);
    EXPECT_FALSE(any("Success")->active_self());
    EXPECT_EQ(gui()->Mode, game::PlayMode::playing);
    // The mode does not change with the message. It is still playing just after the end and has
    // become level_over by the time 61 frames have run.
    step(61);
    EXPECT_EQ(gui()->Mode, game::PlayMode::level_over);
}

TEST_F(Hud, only_a_win_of_the_highest_unlocked_level_unlocks_the_next_and_level_nine_adds_air_strikes_once) {
    const struct {
        int unlocked, level;
        int unlocked_after;
        // The stored count after the win, from a start of 2. Winning level 9 while it is the
        // highest unlocked gives 2 + 3 = 5. Replaying it with level 10 already open leaves 2, so
        // the bonus hangs on the unlock and not on the level number alone.
        int air_strikes_after;
    } cases[] = {{3, 3, 4, 2}, {5, 3, 5, 2}, {9, 9, 10, 5}, {10, 9, 10, 2}};
    for (auto& c : cases) {
        // Both keys are written again for each case, since the profile survives reload and would
        // otherwise hold the previous case's result.
        profile::set(profile::levels_unlocked, c.unlocked);
        profile::set(profile::air_strike_count, 2);
        reload(c.level);
        any("HUD")->send_message("game_is_ended", true);
        EXPECT_EQ(profile::get(profile::levels_unlocked), c.unlocked_after) << c.unlocked << " " << c.level;
        EXPECT_EQ(profile::get(profile::air_strike_count), c.air_strikes_after) << c.unlocked << " " << c.level;
    }
}

TEST_F(Hud, the_rate_panel_shows_on_every_third_check_and_never_once_rate_was_pressed) {
    std::vector<bool> shown;
    for (int win = 0; win < 6; ++win) {
        // Each win needs a new HUD because one HUD accepts a single level end. The count of checks
        // is the static GameManager::rate_iterator, so it runs on across these reloads.
        reload(4);
        any("HUD")->send_message("game_is_ended", true);
        shown.push_back(any("Rate")->active_self());
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false, false, true}));
    profile::set(profile::rate_us_pressed, 1);
    // Three wins make a full cycle, so one of them would have shown the panel if the stored press
    // did not hold it back.
    for (int win = 0; win < 3; ++win) {
        reload(4);
        any("HUD")->send_message("game_is_ended", true);
        EXPECT_FALSE(any("Rate")->active_self());
    }
    // Level 1 wins are not counted.
    const int before = GameManager::rate_iterator;
    reload(1);
    any("HUD")->send_message("game_is_ended", true);
    EXPECT_EQ(GameManager::rate_iterator, before);
}

TEST_F(Hud, the_want_to_rate_answers) {
    // Here -1 stands for a question not yet answered. An answer of 0 is stored and keeps the next
    // check from opening the prompt again.
    profile::set(profile::yes_no_rate_us, -1);
    gui()->oprn_rate_check();
    EXPECT_TRUE(any("WantToRate")->active_self());
    gui()->yes_or_no(0);
    EXPECT_FALSE(any("WantToRate")->active_self());
    EXPECT_EQ(profile::get(profile::yes_no_rate_us), 0);
    gui()->oprn_rate_check();
    EXPECT_FALSE(any("WantToRate")->active_self());
    const int before = GameManager::rate_iterator;
    // Answering yes also moves the counter that the wins advance, by one.
    gui()->yes_or_no(1);
    EXPECT_EQ(profile::get(profile::yes_no_rate_us), 1);
    EXPECT_EQ(GameManager::rate_iterator, before + 1);
}

TEST_F(Hud, doubled_coins_and_the_share_reward_add_to_the_level_coins) {
    set_counters(10, 0, 0, 0);
    profile::set(profile::total_coins, 0);
    any("HUD")->send_message("game_is_ended", true);
    // The rate per soldier is random, so the sum is read back, not assumed: ten soldiers earn 30,
    // 40 or 50.
    const int won = gui()->total_coins;
    gui()->reward_video_add_coins();
    EXPECT_EQ(gui()->total_coins, 2 * won);
    // The win has already been paid, so doubling credits only the same sum again. With 40 won the
    // profile goes 40, 80, and then 180 after the share reward of 100.
    EXPECT_EQ(profile::get(profile::total_coins), 2 * won);
    EXPECT_EQ(text("DoubledValue"), std::to_string(2 * won));
    EXPECT_TRUE(any("Doubled")->active_self());
    gui()->share_add_coins();
    EXPECT_EQ(profile::get(profile::total_coins), 2 * won + 100);
    EXPECT_EQ(text("Coins"), std::to_string(2 * won + 100));
}

TEST_F(Hud, pause_stops_time_and_play_and_resume_restores_both) {
    gui()->paused_btn_pressed();
    EXPECT_EQ(world.time().time_scale, 0.f);
    EXPECT_EQ(gui()->Mode, game::PlayMode::paused);
    EXPECT_TRUE(any("Pause")->active_self());
    EXPECT_FALSE(any("Ingame")->active_self());
    gui()->resume_pressed();
    EXPECT_EQ(world.time().time_scale, 1.f);
    EXPECT_EQ(gui()->Mode, game::PlayMode::playing);
    EXPECT_FALSE(any("Pause")->active_self());
    EXPECT_TRUE(any("Ingame")->active_self());
    // Leaving from the pause panel never leaves the next scene frozen.
    gui()->paused_btn_pressed();
    gui()->home_btn_pressed();
    // No frame is stepped after the press, so the press itself has to put the time scale back.
    EXPECT_EQ(world.time().time_scale, 1.f);
}

TEST_F(Hud, the_health_display_clamps_to_zero_and_a_hundred) {
    const struct {
        int damage;
        const char* shown;
        float fill;
    } cases[] = {{0, "100", 1.f}, {35, "65", 0.65f}, {150, "0", 0.f}, {-20, "100", 1.f}};
    // The number sent is the total damage so far, not a change: 35 shows 65, and the following 150
    // is taken from 100 again. The bar's fill is the shown value over 100, clamped in the same
    // way.
    for (auto& c : cases) {
        any("HUD")->send_message("health_changes", c.damage);
        EXPECT_EQ(text("Health"), c.shown) << c.damage;
        EXPECT_FLOAT_EQ(any("HealthBar")->get_component<engine::Image>()->fill_amount, c.fill) << c.damage;
    }
}

TEST_F(Hud, the_weapon_switch_flips_its_picture_and_the_rocket_counter_which_level_one_keeps_hidden) {
    gui()->switch_gun();
    EXPECT_EQ(any("Switch")->get_component<engine::Image>()->sprite, "rocket");
    EXPECT_TRUE(any("Rockets")->active_self());
    // The count goes into the Text on the child of Rockets, the object that the switch shows and
    // hides as a whole.
    any("HUD")->send_message("update_rocket_count_left", 4);
    EXPECT_EQ(text("RocketsValue"), "4");
    gui()->switch_gun();
    EXPECT_EQ(any("Switch")->get_component<engine::Image>()->sprite, "rifle");
    EXPECT_FALSE(any("Rockets")->active_self());
    EXPECT_EQ(log.messages("SwitchGun").size(), 2u);

    reload(1);
    // Three presses go to the rocket, back to the rifle and to the rocket again, so the counter is
    // checked with either weapon in hand.
    for (int i = 0; i < 3; ++i) {
        gui()->switch_gun();
        EXPECT_FALSE(any("Rockets")->active_self()) << i;
    }
}

// The ads object as the gameplay scene carries it: the HUD reaches its banner,
// interstitial and link components only by message.
class HudWithAds : public Hud {
protected:
    // Replaces the base SetUp instead of adding to it, so the level number and the load are
    // repeated here with the extended scene.
    void SetUp() override {
        engine::settings().set_override("store_android_app_link", "https://play.example/app");
        engine::settings().set_override("publisher_android_page", "https://play.example/dev");
        engine::settings().set_override("publisher_social_page", "https://social.example/page");
        engine::ads().reset();
        engine::ads().initialize();
        std::string scene = kHud;
        // The last "]}" closes the object list and the document, so inserting in front of it
        // appends one more object after Fail.
        scene.insert(scene.rfind("]}"), R"(, {"name": "Ads", "tag": "ads_obj", "components": [
            {"type": "ad_request_receiver"}, {"type": "links", "plate_form": "android"}]})");
        GameManager::level_no = 3;
        load(scene);
        step();
    }
    void TearDown() override {
        // The ads layer and the setting overrides belong to the process, not to the world, so they
        // are cleared for the tests that follow.
        engine::ads().reset();
        engine::settings().clear_overrides();
    }
};

TEST_F(HudWithAds, pause_asks_the_ads_object_for_the_banner_and_resume_hides_it) {
    gui()->paused_btn_pressed();
    EXPECT_TRUE(engine::ads().banner_request_under_way());
    gui()->resume_pressed();
    // Resume has to end a request that is still under way as well as take down a banner already
    // showing.
    EXPECT_FALSE(engine::ads().banner_request_under_way());
    EXPECT_FALSE(engine::ads().is_banner_on_screen());
}

TEST_F(HudWithAds, the_link_buttons_open_the_links_the_ads_object_holds) {
    const struct {
        void (InGameGUI::*press)();
        const char* url;
    } cases[] = {
        {&InGameGUI::rate_us_pressed, "https://play.example/app"},
        {&InGameGUI::open_more_games, "https://play.example/dev"},
        {&InGameGUI::open_more_games_1, "https://play.example/dev"},
        {&InGameGUI::fb_link, "https://social.example/page"},
    };
    for (const auto& c : cases) {
        // Cleared for each button, so exactly one link must come from this press alone.
        log.events.clear();
        (gui()->*c.press)();
        const auto urls = log.of_kind("url");
        ASSERT_EQ(urls.size(), 1u) << c.url;
        EXPECT_EQ(urls[0].fields["url"], c.url);
    }
}

TEST_F(Hud, without_an_ads_object_the_ad_buttons_only_skip_their_step) {
    engine::ads().reset();  // the banner layer is process-wide; start from no request
    engine::ads().initialize();
    // The scene has no object tagged ads_obj, yet the rest of the press must still happen: the
    // pause panel opens although no banner is asked for.
    gui()->paused_btn_pressed();
    gui()->rate_us_pressed();
    EXPECT_TRUE(log.of_kind("url").empty());
    EXPECT_FALSE(engine::ads().banner_request_under_way());
    EXPECT_TRUE(any("Pause")->active_self());
}

}  // namespace
