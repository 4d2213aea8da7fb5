/*
 * Checks the loading screen against a small temporary content folder with two scenes: "here",
 * which carries the screen, and "next", which holds only a marker object. Each test starts in
 * "here", calls the screen's methods and steps the world frame by frame, reading the caption,
 * percentage and bar after chosen frames. The content folder is a process-wide setting, so it is
 * swapped in before the first load and put back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/session/game_manager.h"
#include "game/session/loading_text.h"
#include "tests/support/game_test_support.h"

namespace {

// A content folder holding the scene being loaded and the one being left.
class LoadingContent {
public:
    LoadingContent() : before_(engine::content_dir()) {
        // The process id keeps test programs running side by side out of each other's folder.
        dir_ = std::filesystem::temp_directory_path() / ("varnok_loading_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "scenes");
        std::ofstream(dir_ / "scenes" / "next.json") << R"({"objects": [{"name": "next_marker"}]})";
        std::ofstream(dir_ / "scenes" / "here.json") << kScreen;
        engine::set_content_dir(dir_);
    }
    ~LoadingContent() {
        // The old folder is put back before this one is deleted, so the setting does not point at
        // a missing path. The error code form of remove_all reports a failure without throwing out
        // of the destructor.
        engine::set_content_dir(before_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // The null in objs stands for an unfilled slot, which hiding the list has to step over.
    static constexpr const char* kScreen = R"({"objects": [
      {"name": "Hud"},
      {"name": "Loading", "components": [{"type": "loading_text", "loading_string": "Loading/Caption",
        "percentage_loaded": "Loading/Percent", "loading_bar": "Loading/Bar", "objs": ["Hud", null]}],
       "children": [{"name": "Caption", "components": [{"type": "Text"}]},
                    {"name": "Percent", "components": [{"type": "Text"}]},
                    {"name": "Bar", "components": [{"type": "Image"}]}]}
    ]})";

private:
    std::filesystem::path before_, dir_;
};

class LoadingScreen : public game_test::GameWorld {
protected:
    LoadingScreen() {
        // Without background loading, progress depends on the frames stepped and not on a thread's
        // timing, so exact frame counts can be checked.
        world.set_background_loading(false);
        std::string err;
        EXPECT_TRUE(world.load_scene("here", &err)) << err;
    }
    game::loading_text* screen() { return any("Loading")->get_component<game::loading_text>(); }
    std::string text(const char* name) { return any(name)->get_component<engine::Text>()->text; }
    float fill() { return any("Bar")->get_component<engine::Image>()->fill_amount; }

    // Members are built before the constructor's body runs, so the folder is in place when the
    // body loads "here".
    LoadingContent content;
};

TEST_F(LoadingScreen, enabling_hides_the_listed_objects) {
    EXPECT_FALSE(any("Hud")->active_self());
    EXPECT_FALSE(screen()->loaded);
}

TEST_F(LoadingScreen, a_fast_load_holds_at_99_for_15_frames_then_shows_100_and_goes_in) {
    screen()->start_loading("next");
    step();  // the routine waits a frame, then starts the load and finds it held at 0.9
    EXPECT_EQ(text("Percent"), "99%");
    EXPECT_FLOAT_EQ(fill(), 0.98f);
    step(14);
    EXPECT_EQ(text("Percent"), "99%");
    // One count per frame: 1 + 14 steps make 15. Step 16 shows 100%, and the scene changes on step
    // 17.
    EXPECT_EQ(screen()->counter, 15);
    EXPECT_FALSE(screen()->loaded);
    step();
    EXPECT_TRUE(screen()->loaded);
    EXPECT_EQ(text("Percent"), "100%");
    EXPECT_FLOAT_EQ(fill(), 1.f);
    EXPECT_EQ(world.active_scene(), "here");
    step();
    EXPECT_EQ(world.active_scene(), "next");
    EXPECT_NE(world.find("next_marker"), nullptr);
}

TEST_F(LoadingScreen, next_counts_only_once_loaded) {
    screen()->onlick_next_pressed();
    EXPECT_FALSE(screen()->next_pressed);
    screen()->loaded = true;
    screen()->onlick_next_pressed();
    EXPECT_TRUE(screen()->next_pressed);
}

TEST_F(LoadingScreen, the_caption_dots_change_every_eighth_frame_until_loaded) {
    std::vector<std::string> captions;
    for (int frame = 1; frame <= 32; ++frame) {
        step();
        if (frame % 8 == 0) captions.push_back(text("Caption"));
        // The frame before each change must still show the previous caption, empty at frame 7,
        // which pins the change to the eighth frame exactly.
        if (frame % 8 == 7) {
            EXPECT_EQ(text("Caption"), captions.empty() ? "" : captions.back()) << frame;
        }
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"LOADING .", "LOADING ..", "LOADING ...", "LOADING ."}));
    screen()->loaded = true;
    // Sixteen frames would bring two more changes, so an unchanged caption shows that the dots
    // have stopped.
    step(16);
    EXPECT_EQ(text("Caption"), "LOADING .");
}

TEST_F(LoadingScreen, restart_reloads_the_scene_that_is_on_with_the_same_level) {
    game::GameManager::level_no = 6;
    // The scene name is the same before and after a restart, so the rename marks the old copy: an
    // object called Hud can exist again only if the scene was rebuilt.
    any("Hud")->set_name("old_hud");
    screen()->start_loading_loaded();
    step(17);
    EXPECT_EQ(world.active_scene(), "here");
    EXPECT_EQ(world.find("old_hud"), nullptr) << "the scene was built again";
    EXPECT_NE(any("Hud"), nullptr);
    EXPECT_EQ(game::GameManager::level_no, 6);
    game::GameManager::level_no = 0;
}

}  // namespace
