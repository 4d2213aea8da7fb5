/*
 * Checks the level selection in scenes built as JSON: which levels and missions show as open for a
 * saved progress count, and how far the grid scrolls to bring the highest open level to the
 * reference point. LevelGrid::open() saves the count, loads the scene and then activates the grid
 * and the missions; the other helpers read back views and positions. Two parameter tables drive
 * the locks and the scroll distances, and the last test interrupts a running scroll with a drag.
 */
#include <gtest/gtest.h>

#include "game/menus/LevelSelectionScroll.h"
#include "game/menus/level_selection_locking.h"
#include "game/shared/level_count.h"
#include "tests/menus/menu_fixture.h"

using game_test::named;
using nlohmann::json;

namespace {

// Sets how many cells are built and checked. The tables below write 30 and 31 as plain numbers, so
// a new count needs new rows as well.
constexpr int kLevels = game::shipped_levels;

// The grid: 30 cells in one row, 100 units apart, each with an open and a
// locked view; the scroll's reference point sits on the first column.
json grid_scene(int frames = 20) {
    // A null fills index 0 in both lists, so index n holds level n. The mission lists further down
    // have no such filler and count from 0.
    json cells = json::array(), open = {nullptr}, locked = {nullptr};
    for (int n = 1; n <= kLevels; ++n) {
        std::string name = named("L", n);
        // Cell n sits at 100 * (n - 1), so level 12 is at x = 1100, the distance its row in the
        // scroll table expects.
        cells.push_back({{"name", name}, {"position", {100 * (n - 1), 0, 0}},
                         {"children", {{{"name", "open"}}, {{"name", "locked"}}}}});
        open.push_back("Grid/View/Content/" + name + "/open");
        locked.push_back("Grid/View/Content/" + name + "/locked");
    }
    json missions = json::array(), m_open = json::array(), m_locked = json::array();
    for (int i = 0; i < 3; ++i) {
        std::string name = named("M", i);
        missions.push_back({{"name", name}, {"children", {{{"name", "open"}}, {{"name", "locked"}}}}});
        m_open.push_back("Missions/" + name + "/open");
        m_locked.push_back("Missions/" + name + "/locked");
    }
    return {{"objects",
             {{{"name", "MainCamera"}, {"tag", "MainCamera"}},
              {{"name", "Grid"},
               {"active", false},
               {"components", {{{"type", "level_selection_locking"}, {"unlocked_levels", open}, {"locked_levels", locked}}}},
               {"children",
                {{{"name", "View"},
                  {"components", {{{"type", "LevelSelectionScroll"}, {"frames", frames}, {"Com1", "Grid/View/Com1"},
                                   {"panel", "Grid/View/Content"}}}},
                  {"children", {{{"name", "Content"}, {"position", {0, 0, 0}}, {"children", cells}},
                                {{"name", "Com1"}, {"position", {0, 0, 0}}}}}}}}},
              {{"name", "Missions"},
               {"active", false},
               {"components", {{{"type", "mission_sel_locking"}, {"mission_unlocked", m_open}, {"mission_locked", m_locked}}}},
               {"children", missions}}}}};
}

class LevelGrid : public menu_test::MenuWorld {
protected:
    // The count is stored before the scene is loaded, because the locks and the scroll both work
    // from it. The two roots are inactive in the scene, so activating them here is what opens the
    // panels.
    void open(int levels_unlocked, int frames = 20) {
        engine::prefs().set_int("levels_unlocked", levels_unlocked);
        load(grid_scene(frames).dump());
        at("Grid")->set_active(true);
        at("Missions")->set_active(true);
    }
    // Besides counting, this checks that the open levels form an unbroken run from level 1: if 1,
    // 2 and 4 were open, n would be 2 at level 4, where 3 is expected.
    int open_levels() {
        int n = 0;
        for (int i = 1; i <= kLevels; ++i) {
            bool o = shown("Grid/View/Content/L" + std::to_string(i) + "/open");
            bool l = shown("Grid/View/Content/L" + std::to_string(i) + "/locked");
            EXPECT_NE(o, l) << "level " << i << " shows exactly one view";
            if (o) {
                EXPECT_EQ(n, i - 1) << "open levels come first";
                ++n;
            }
        }
        return n;
    }
    std::vector<bool> missions_open() {
        std::vector<bool> out;
        for (int i = 0; i < 3; ++i) {
            bool o = shown("Missions/M" + std::to_string(i) + "/open");
            EXPECT_NE(o, shown("Missions/M" + std::to_string(i) + "/locked"));
            out.push_back(o);
        }
        return out;
    }
    float content_x() { return at("Grid/View/Content")->transform().position().x; }
};

// levels_unlocked runs on across the missions, while open counts within the mission on show: 31
// with mission 1 gives 31 - 30 = 1 open level, and 5 with mission 1 gives none.
struct LockCase {
    int levels_unlocked;
    int mission;
    int open;
    std::vector<bool> missions;
};

class LevelLocks : public LevelGrid, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LevelLocks, levels_and_missions_open_by_the_saved_count) {
    const auto& c = GetParam();
    // A static that outlives the scene, so it is set for every row, and before open() puts the
    // grid on show.
    game::main_menu_1::mission_no = c.mission;
    open(c.levels_unlocked);
    EXPECT_EQ(open_levels(), c.open);
    EXPECT_EQ(missions_open(), c.missions);
    EXPECT_GE(log.messages("Click").size(), 4u) << "one click from the grid, three from the missions";
}

INSTANTIATE_TEST_SUITE_P(Counts, LevelLocks,
                         ::testing::Values(LockCase{1, 0, 1, {true, false, false}},
                                           LockCase{2, 0, 2, {true, false, false}},
                                           LockCase{29, 0, 29, {true, false, false}},
                                           LockCase{30, 0, 30, {true, true, false}},
                                           LockCase{31, 1, 1, {true, true, false}},
                                           LockCase{5, 1, 0, {true, false, false}},
                                           LockCase{65, 0, 65 > kLevels ? kLevels : 65, {true, true, true}}),
                         [](const auto& info) {
                             return "unlocked_" + std::to_string(info.param.levels_unlocked) + "_mission_" +
                                    std::to_string(info.param.mission);
                         });

struct ScrollCase {
    int levels_unlocked;
    // Positive although the content moves left: the scroll ends with the content at x = -distance.
    float distance;
};

class LevelScroll : public LevelGrid, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(LevelScroll, the_grid_scrolls_the_highest_open_level_to_the_reference_in_frames) {
    const auto& c = GetParam();
    open(c.levels_unlocked, 20);
    step(2);  // the routine waits one frame, then starts
    auto* scroll = at("Grid/View")->get_component<game::LevelSelectionScroll>();
    EXPECT_FLOAT_EQ(scroll->distance, c.distance);
    // With the two steps above this makes 27, more than the 20 frames of the scroll, so it has
    // ended and start_ is false again.
    step(25);
    EXPECT_NEAR(content_x(), -c.distance, 0.01f);
    EXPECT_FALSE(scroll->start_);
}

// Counts above 30 name no cell in this grid; the distance is then 0 and the content stays at its
// start.
INSTANTIATE_TEST_SUITE_P(Targets, LevelScroll,
                         ::testing::Values(ScrollCase{1, 0.f}, ScrollCase{12, 1100.f}, ScrollCase{30, 2900.f},
                                           ScrollCase{31, 0.f}, ScrollCase{45, 0.f}),
                         [](const auto& info) { return "unlocked_" + std::to_string(info.param.levels_unlocked); });

TEST_F(LevelGrid, a_drag_stops_the_scroll_where_it_is_and_reopening_starts_from_the_original_place) {
    open(11, 20);
    // Level 11 puts the target at -1000. Six steps of a 20-frame scroll leave it partway, so the
    // drag meets a scroll that is still running.
    step(6);
    auto* scroll = at("Grid/View")->get_component<game::LevelSelectionScroll>();
    ASSERT_TRUE(scroll->start_);
    scroll->StartDrag();
    float stopped = content_x();
    EXPECT_LT(stopped, 0.f);
    EXPECT_GT(stopped, -1000.f);
    step(30);
    EXPECT_FLOAT_EQ(content_x(), stopped);
    at("Grid")->set_active(false);
    EXPECT_FLOAT_EQ(content_x(), 0.f) << "closing puts the content back";
    at("Grid")->set_active(true);
    step(30);
    EXPECT_NEAR(content_x(), -1000.f, 0.01f);
}

}  // namespace
