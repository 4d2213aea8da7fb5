// Every level plays headless: it places its layout and starting enemies, runs
// without an error line, and its waves run out when soldiers keep being removed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "run_varnok.h"

namespace {

class Level : public ::testing::TestWithParam<int> {};

std::string level_name(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "level_%02d", n);
    return b;
}

}  // namespace

TEST_P(Level, plays_600_frames_places_its_layout_and_runs_out_of_waves) {
    const int n = GetParam();
    auto script = e2e::scratch("clear_" + std::to_string(n) + ".json");
    // Start play, then keep removing soldiers and vehicles so the waves roll on.
    std::ofstream(script) << R"({"actions": [
        {"frame": 2, "press": "StartCanvas/StartPanel/StartButton"},
        {"frame": 10, "every": 4, "destroy_tag": "enemy_soldier"},
        {"frame": 12, "every": 4, "destroy_tag": "Enemy"}]})";
    auto events = e2e::scratch("level_" + std::to_string(n) + ".jsonl");
    auto r = e2e::run("--headless --scene 1 --level " + std::to_string(n) + " --frames 600 --seed " +
                          std::to_string(100 + n) + " --profile " + e2e::scratch("l" + std::to_string(n) + ".db").string() +
                          " --events " + events.string() + " --script " + script.string(),
                      events.string());
    ASSERT_EQ(r.exit_code, 0) << r.output;
    bool layout = false, waves_done = false;
    int enemies = 0;
    for (auto& e : r.events) {
        std::string kind = e.value("kind", "");
        if (kind == "log") {
            EXPECT_FALSE(e.value("error", false)) << "error line: " << e.dump();
        } else if (kind == "spawn") {
            if (e.value("template", "") == level_name(n)) layout = true;
            std::string tag = e.value("tag", "");
            if (tag == "enemy_soldier" || tag == "Enemy") ++enemies;
        } else if (kind == "waves_completed") {
            waves_done = true;
        }
    }
    EXPECT_TRUE(layout) << "no copy of " << level_name(n);
    EXPECT_GT(enemies, 0) << "no enemy placed";
    EXPECT_TRUE(waves_done) << "waves_completed never raised\n" << r.output;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, Level, ::testing::Range(1, 31));
