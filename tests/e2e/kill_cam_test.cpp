// The kill-cam as the autoplay bot meets it on level 2: each golden shot hides
// the HUD and the subtitles for its length and gives them back when the camera
// is home, and a head shot's "HEAD SHOT" waits for the impact.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/run_varnok.h"

TEST(KillCam, hides_the_hud_until_the_camera_is_home_and_shows_the_head_shot_at_the_impact) {
    auto events = e2e::scratch("kill_cam.jsonl");
    auto profile = e2e::scratch("kill_cam.db");
    std::filesystem::remove(profile);
    auto r = e2e::run(
        "--headless --autoplay --levels 2-2 --seed 1 --profile " + profile.string() + " --events " + events.string(),
        events.string());
    ASSERT_EQ(r.exit_code, 0) << r.output;
    std::vector<std::string> states;
    int hidden = 0, shown = 0, head_at_impact = 0;
    for (auto& e : r.events) {
        if (e.value("kind", "") != "kill_cam") continue;
        const std::string state = e.value("state", "");
        states.push_back(state);
        if (state == "started") hidden += e.value("hidden", 0);
        if (state == "ended") shown += e.value("shown", 0);
        if (state == "impact") head_at_impact += e.value("head_shot", false);
    }
    ASSERT_GE(states.size(), 3u) << r.output;
    // Each kill-cam runs start, impact, end, in that order; none overlaps another.
    for (std::size_t i = 0; i + 2 < states.size(); i += 3) {
        EXPECT_EQ(states[i], "started");
        EXPECT_EQ(states[i + 1], "impact");
        EXPECT_EQ(states[i + 2], "ended");
    }
    // The HUD canvas and the subtitles, hidden and given back every time.
    EXPECT_EQ(hidden, 2 * static_cast<int>(states.size() / 3));
    EXPECT_EQ(shown, hidden);
    // The bot takes its last soldiers in the head (seed 1, level 2: every one).
    EXPECT_GT(head_at_impact, 0);
}
