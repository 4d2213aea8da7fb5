/*
 * Plays the boot scene frame by frame and checks what it leaves in the profile, the ads service,
 * the loading bar and the active scene. boot_scene() builds the scene as JSON, Boot loads it over
 * a small content folder, and the first step() after boot() sets the whole start going. The build
 * kind, the stored profile and the volumes are state outside the scene, so a test sets them before
 * it calls boot(). Later steps only advance the bar, at 60 frames to the second.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/assets.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/fake_loading.h"
#include "game/menus/preloadingscene.h"
#include "game/shared/local_number.h"
#include "game/shared/profile_keys.h"
#include "tests/menus/menu_fixture.h"

using nlohmann::json;

namespace {

// A content folder whose main menu is one marker object, so the boot's
// background load is quick and easy to see.
class TinyContent {
public:
    TinyContent() : before_(engine::content_dir()) {
        // The process id keeps test processes that run side by side out of each other's folder.
        dir_ = std::filesystem::temp_directory_path() / ("varnok_boot_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "scenes");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before anything can load it.
        std::ofstream(dir_ / "scenes" / "main_menu.json") << R"({"objects": [{"name": "menu_marker"}]})";
        engine::set_content_dir(dir_);
    }
    ~TinyContent() {
        // The old folder is put back before this one is deleted, so the engine never points at a
        // missing one. The error_code form of remove_all reports a failure instead of throwing out
        // of a destructor.
        engine::set_content_dir(before_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path before_, dir_;
};

// Entries of boot_fields are added to the preloadingscene component and replace defaults of the
// same key. Loading and Dialog both start inactive, so whichever is shown later was switched on by
// the boot.
json boot_scene(const json& boot_fields = json::object()) {
    json boot = {{"type", "preloadingscene"}, {"loading_panel", "Canvas/Loading"}, {"dialog", "Canvas/Dialog"}};
    for (auto& [k, v] : boot_fields.items()) boot[k] = v;
    // The braces carry meaning: nlohmann reads a list made up of string and value pairs as an
    // object and other lists as an array, so one pair of braces more or less changes the scene's
    // shape.
    return {{"objects",
             {{{"name", "MainCamera"}, {"tag", "MainCamera"}},
              {{"name", "Boot"}, {"components", {boot}}},
              {{"name", "Coins"}, {"components", {{{"type", "Text"}}, {{"type", "show_values"}}}}},
              {{"name", "Canvas"},
               {"children",
                {{{"name", "Loading"},
                  {"active", false},
                  {"components",
                   {{{"type", "fake_loading"}, {"buttonToLoad", "Canvas/Loading/Bar"}, {"preloadingscene_script", "Boot"}}}},
                  {"children", {{{"name", "Bar"}, {"components", {{{"type", "Image"}}}}}}}},
                 {{"name", "Dialog"}, {"active", false}}}}}}}};
}

class Boot : public menu_test::MenuWorld {
protected:
    Boot() { world.set_background_loading(false); }
    void boot(const json& fields = json::object()) { load(boot_scene(fields).dump()); }
    // As a member it is built after MenuWorld but before the test body, so the folder is in place
    // by the time boot() runs.
    TinyContent content;
};

// The three flags after the name are what the boot is given; coins, rate_us and ignore_country are
// what it must produce.
struct FirstRunCase {
    const char* name;
    bool debug;
    bool do_not_increase;
    bool direct_rate;
    int coins;
    int rate_us;
    bool ignore_country;
};

class BootFirstRun : public Boot, public ::testing::WithParamInterface<FirstRunCase> {};

TEST_P(BootFirstRun, a_new_profile_gets_the_first_run_values_of_its_build) {
    const auto& c = GetParam();
    engine::set_debug_build(c.debug);
    boot({{"doNotIncreaseCoins", c.do_not_increase}, {"can_show_direct_rate_us", c.direct_rate}});
    step();
    auto& p = engine::prefs();
    EXPECT_EQ(p.get_int("total_coins"), c.coins);
    EXPECT_EQ(p.get_int("yes_no_rate_us"), c.rate_us);
    EXPECT_EQ(game::preloadingscene::ignore_country, c.ignore_country);
    EXPECT_EQ(p.get_int("medic_pack_count"), 3);
    EXPECT_EQ(p.get_int("air_strike_count"), 2);
    EXPECT_EQ(p.get_int("grenade_count"), 2);
    EXPECT_EQ(p.get_int("consent"), -1);
    EXPECT_EQ(p.get_int("tut"), 0);
    EXPECT_EQ(p.get_int("level_start_count"), 1);
    // Levels 1 to 5 get a count and level 6 has no key at all, which fixes where the run ends.
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(p.get_int("level_no_" + std::to_string(n) + "_fail_count"), 1) << n;
    EXPECT_FALSE(p.has_key("level_no_6_fail_count"));
    EXPECT_FLOAT_EQ(p.get_float("sen_value"), 0.5f);
    EXPECT_FLOAT_EQ(p.get_float("fake_loading_time_factor"), 6.f);
    EXPECT_FLOAT_EQ(p.get_float("level_end_total_fps"), 60.f);
    EXPECT_FLOAT_EQ(game::GameManager1::sound_volume, 0.5f);
    EXPECT_FLOAT_EQ(game::GameManager1::music_volume, 0.5f);
    EXPECT_EQ(p.get_string("which_country", "unset"), "");
    EXPECT_EQ(at("Coins")->get_component<engine::Text>()->text, game::local::number(c.coins)) << "displays refreshed";
}

// doNotIncreaseCoins matters in a debug build alone: there it turns 999999 coins into 20, while a
// release build gives 10 with or without it. The generator's names become part of the test names,
// so they must be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Builds, BootFirstRun,
                         ::testing::Values(FirstRunCase{"release", false, false, false, 10, -1, false},
                                           FirstRunCase{"release_direct_rate", false, true, true, 10, 1, false},
                                           FirstRunCase{"debug", true, false, false, 999999, -1, true},
                                           FirstRunCase{"debug_not_rich", true, true, false, 20, -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Boot, a_second_run_keeps_what_the_profile_holds) {
    // A debug build would hand a new profile 999999 coins, so finding 37 afterwards cannot be a
    // coincidence.
    engine::set_debug_build(true);
    auto& p = engine::prefs();
    p.set_int("total_coins", 37);
    p.set_int("tut", 3);
    p.set_float("sound_value", 0.25f);
    game::GameManager1::sound_volume = 0.25f;
    boot();
    step();
    EXPECT_EQ(p.get_int("total_coins"), 37);
    EXPECT_EQ(p.get_int("tut"), 3);
    EXPECT_FLOAT_EQ(p.get_float("sound_value"), 0.25f);
    EXPECT_FLOAT_EQ(game::GameManager1::sound_volume, 0.25f) << "only a first-run value sets the volume";
}

TEST_F(Boot, consent_is_recorded_the_ads_start_and_the_bar_runs_without_the_dialog) {
    boot();
    step();
    EXPECT_TRUE(engine::ads().user_consent_was_set());
    EXPECT_TRUE(engine::ads().user_consent());
    EXPECT_TRUE(engine::ads().is_initialized());
    EXPECT_FALSE(shown("Canvas/Dialog"));
    EXPECT_TRUE(shown("Canvas/Loading"));
}

TEST_F(Boot, the_bar_fills_in_five_seconds_of_game_time_then_the_menu_comes_in) {
    boot();
    // Points into the boot scene, so it is read for the last time before the frame that brings in
    // the menu.
    auto* bar = at("Canvas/Loading/Bar")->get_component<engine::Image>();
    step();  // the boot starts: consent, profile, background load, bar on
    EXPECT_EQ(bar->fill_method, engine::FillMethod::horizontal);
    // 150 frames are 2.5 s of the bar's 5 s, hence half full.
    step(150);
    EXPECT_NEAR(bar->fill_amount, 0.5f, 0.02f);
    EXPECT_EQ(world.active_scene(), "test");
    // 300 frames of play pass 5 s in frame 301; the held menu activates at the next frame's start.
    step(149);
    EXPECT_LT(bar->fill_amount, 1.f);
    step();
    EXPECT_EQ(world.active_scene(), "test");
    EXPECT_NEAR(bar->fill_amount, 1.f, 0.001f);
    step();
    EXPECT_EQ(world.active_scene(), "main_menu");
    EXPECT_NE(world.find("menu_marker"), nullptr);
}

TEST_F(Boot, time_scale_zero_holds_the_bar) {
    boot();
    step();
    world.set_time_scale(0.f);
    // Ten seconds of frames, twice what the bar needs, so a bar that ran on real time would have
    // finished.
    step(600);
    EXPECT_EQ(world.active_scene(), "test");
    world.set_time_scale(1.f);
    // 301 frames are enough after the boot's first one, as in the test above; the extra frame is
    // slack.
    step(302);
    EXPECT_EQ(world.active_scene(), "main_menu");
}

}  // namespace
