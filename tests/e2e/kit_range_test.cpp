// The kit launcher family plays on its range: held F fires homing missiles from
// the range's rocket allowance, they burst the drums down range, and after G the
// rifle fires player bullets.
#include <gtest/gtest.h>

#include <fstream>

#include "run_varnok.h"

TEST(KitRange, missiles_burst_drums_then_the_rifle_fires_player_bullets) {
    auto script = e2e::scratch("range.json");
    std::ofstream(script) << R"({"actions": [
        {"frame": 2, "press": "StartCanvas/StartPanel/StartButton"},
        {"frame": 40, "key_down": "f"}, {"frame": 400, "key_up": "f"},
        {"frame": 420, "key_down": "g"}, {"frame": 421, "key_up": "g"},
        {"frame": 430, "key_down": "f"}, {"frame": 500, "key_up": "f"}]})";
    auto events = e2e::scratch("range.jsonl");
    auto r = e2e::run("--headless --scene range --frames 560 --seed 3 --profile " + e2e::scratch("range.db").string() +
                          " --events " + events.string() + " --script " + script.string(),
                      events.string());
    ASSERT_EQ(r.exit_code, 0) << r.output;
    int missiles = 0, bursts = 0, bullets = 0;
    long long last_missile = 0, first_bullet = 0;
    for (auto& e : r.events) {
        if (e.value("kind", "") == "log") {
            EXPECT_FALSE(e.value("error", false)) << e.dump();
        }
        if (e.value("kind", "") != "spawn") continue;
        const std::string t = e.value("template", "");
        if (t == "kit_missile") {
            ++missiles;
            last_missile = e.value("frame", 0LL);
        } else if (t == "rocket_explosion") {
            ++bursts;
        } else if (t == "player_bullet") {
            if (!bullets++) first_bullet = e.value("frame", 0LL);
        }
    }
    // Four rounds a magazine, 1.5 s reloads: eight missiles in six seconds, not one every shot interval.
    EXPECT_GE(missiles, 6);
    EXPECT_LE(missiles, 12);
    EXPECT_GE(bursts, 1) << "a drum went up";
    EXPECT_GE(bullets, 3);
    EXPECT_GT(first_bullet, last_missile) << "the rifle only after the switch";
}
