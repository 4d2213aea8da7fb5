// The app's lifecycle on a real run (the same start-up every shell makes):
// pausing stops game time and sound and commits the profile, resuming does not
// count the time away, low memory releases what nothing holds, and the back key
// is the pause button in a level and the exit prompt in the main menu.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>

#include "app/lifecycle.h"
#include "app/shell.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/clip_library.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "game/menus/main_menu_1.h"
#include "game/session/game_starter.h"
#include "game/session/in_game_gui.h"
#include "tests/shell/shell_run.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Records what the mixer asks of its device.
struct DeviceProbe : engine::AudioOutput {
    int* submits;
    bool* paused;
    DeviceProbe(int* s, bool* p) : submits(s), paused(p) {}
    void submit(const engine::ListenerFeed&, const std::vector<engine::VoiceFeed>&) override { ++*submits; }
    void set_paused(bool p) override { *paused = p; }
};

class LifecycleRun : public ::testing::Test {
protected:
    void start(const char* scene, int level = 1) {
        dir_ = fs::temp_directory_path() / ("varnok_lifecycle_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        std::string error;
        run_ = shell_test::start_run(world_, scene, level, dir_, error);
        ASSERT_TRUE(run_) << error;
        ASSERT_NE(run_->audio(), nullptr);
        run_->audio()->set_output(std::make_unique<DeviceProbe>(&submits_, &device_paused_));
        life_ = std::make_unique<Lifecycle>(world_, run_->audio());
        frames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) life_->step(1.f / 60.f);
    }
    void TearDown() override {
        if (run_) run_->end(world_);
        life_.reset();
        run_.reset();
        engine::application().clear_quit_request();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    engine::World world_;
    std::unique_ptr<app::Run> run_;
    std::unique_ptr<Lifecycle> life_;
    fs::path dir_;
    int submits_ = 0;
    bool device_paused_ = false;
};

TEST_F(LifecycleRun, pause_stops_time_and_sound_and_commits_the_profile_resume_skips_the_time_away) {
    start("main_menu");
    engine::prefs().set_int("lifecycle_probe", 41);
    const double time = world_.time().unscaled_time;
    const auto frame = world_.time().frame_count;

    life_->pause();
    EXPECT_TRUE(life_->paused());
    EXPECT_TRUE(device_paused_);
    EXPECT_TRUE(run_->audio()->paused());
    // Committed: another connection to the file sees the write.
    auto other = engine::open_pref_store(dir_ / "profile.db");
    EXPECT_EQ(other->get_int("lifecycle_probe", -1), 41);
    other.reset();
    // No frame runs in the background, however long the shell waits.
    EXPECT_FALSE(life_->step(30.f));
    EXPECT_EQ(world_.time().frame_count, frame);
    EXPECT_EQ(world_.time().unscaled_time, time);
    life_->pause();  // a second pause event changes nothing
    EXPECT_TRUE(life_->paused());

    life_->resume();
    EXPECT_FALSE(life_->paused());
    EXPECT_FALSE(device_paused_);
    // The first frame back measures the whole time away; it counts one frame.
    int before = submits_;
    EXPECT_TRUE(life_->step(300.f));
    EXPECT_NEAR(world_.time().unscaled_time - time, 1.0 / 60.0, 1e-6);
    EXPECT_EQ(submits_, before + 1);
    EXPECT_TRUE(life_->step(0.25f));
    EXPECT_NEAR(world_.time().unscaled_time - time, 1.0 / 60.0 + 0.25, 1e-6);
}

TEST_F(LifecycleRun, back_key_is_the_pause_button_in_a_level) {
    start("1", 2);
    auto* gui = world_.find_object_of_type<game::InGameGUI>();
    ASSERT_NE(gui, nullptr);
    // Behind the start panel the key does nothing: the start button leads on.
    ASSERT_EQ(gui->Mode, game::PlayMode::not_started);
    life_->back_key();
    EXPECT_EQ(gui->Mode, game::PlayMode::not_started);
    auto* starter = world_.find_object_of_type<game::game_starter>();
    ASSERT_NE(starter, nullptr);
    starter->start_the_game();
    frames(2);
    ASSERT_EQ(gui->Mode, game::PlayMode::playing);
    ASSERT_EQ(world_.time().time_scale, 1.f);

    struct Press {
        game::PlayMode mode;
        float time_scale;
        bool pause_panel;
    };
    for (Press expected : {Press{game::PlayMode::paused, 0.f, true}, Press{game::PlayMode::playing, 1.f, false},
                           Press{game::PlayMode::paused, 0.f, true}}) {
        life_->back_key();
        frames(1);
        EXPECT_EQ(gui->Mode, expected.mode);
        EXPECT_EQ(world_.time().time_scale, expected.time_scale);
        ASSERT_TRUE(gui->pause_panel);
        EXPECT_EQ(gui->pause_panel->active_in_hierarchy(), expected.pause_panel);
    }
    EXPECT_FALSE(engine::application().quit_requested());
}

TEST_F(LifecycleRun, back_key_in_the_main_menu_asks_first_then_quits) {
    // A profile never asked gets the want-to-rate question; one that agreed to
    // rate gets the rate panel; the key again leaves from either.
    struct Case {
        std::optional<int> answer;  // "yes_no_rate_us" before the menu; none: never asked
        bool want_to_rate, rate_panel;
    };
    for (Case c : {Case{std::nullopt, true, false}, Case{1, false, true}}) {
        SCOPED_TRACE(c.answer ? "agreed" : "never asked");
        engine::application().clear_quit_request();
        start("main_menu");
        if (c.answer) engine::prefs().set_int("yes_no_rate_us", *c.answer);
        auto* menu = world_.find_object_of_type<game::main_menu_1>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->rate_us_panel);
        ASSERT_TRUE(menu->want_to_rate);
        ASSERT_FALSE(menu->rate_us_panel->active_in_hierarchy());
        life_->back_key();
        frames(1);
        EXPECT_EQ(menu->want_to_rate->active_in_hierarchy(), c.want_to_rate);
        EXPECT_EQ(menu->rate_us_panel->active_in_hierarchy(), c.rate_panel);
        EXPECT_FALSE(engine::application().quit_requested());
        life_->back_key();
        EXPECT_TRUE(engine::application().quit_requested());
    }
}

TEST_F(LifecycleRun, low_memory_releases_what_nothing_holds_and_it_comes_back) {
    start("1", 1);
    // The gameplay scene's templates are held while it is loaded; a clip read
    // from a file and held by nobody, and one made in memory.
    auto read = engine::ClipLibrary::instance().get("attack");
    ASSERT_NE(read, nullptr);
    std::weak_ptr<const engine::AudioClip> read_weak = read;
    read.reset();
    ASSERT_NE(engine::ClipLibrary::instance().add("lifecycle_tone", std::vector<std::int16_t>(4410, 100), 1, 44100),
              nullptr);
    std::string error;
    ASSERT_TRUE(world_.load_scene("main_menu", &error)) << error;
    frames(2);
    std::vector<std::string> lines;
    int listener = engine::add_log_listener([&](std::string_view text, bool) { lines.emplace_back(text); });
    life_->low_memory();
    engine::remove_log_listener(listener);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("app: low memory: released ")) << lines[0];
    EXPECT_EQ(lines[0].find("released 0 sounds"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("and 0 templates"), std::string::npos) << lines[0];
    EXPECT_TRUE(read_weak.expired());
    EXPECT_NE(engine::ClipLibrary::instance().get("lifecycle_tone"), nullptr);
    // What was released is read again when next needed.
    EXPECT_NE(engine::ClipLibrary::instance().get("attack"), nullptr);
    ASSERT_TRUE(world_.load_scene("1", &error)) << error;
    frames(2);
    EXPECT_NE(world_.find_object_of_type<game::InGameGUI>(), nullptr);
}

}  // namespace
}  // namespace app
