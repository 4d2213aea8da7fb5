// A headless run aims like a player: the runner's own touch drags the look onto
// soldiers, the held fire button shoots, and the shots reach them as bullets.
#include <gtest/gtest.h>

#include <fstream>

#include "run_varnok.h"

TEST(Aim, a_held_fire_button_and_aim_tag_hit_soldiers_through_the_shot_and_its_bullet) {
    // The same seconds of play at 60 and at 30 frames a second: at 30 the look
    // reads each frame's drag in two physics steps of some frames.
    struct Case {
        const char* frame_time;
        int frames_per_second;
    };
    for (const Case c : {Case{"0.0166666667", 60}, Case{"0.0333333333", 30}}) {
        const auto at = [&](double seconds) { return std::to_string(static_cast<int>(seconds * c.frames_per_second)); };
        auto script = e2e::scratch("aim.json");
        std::ofstream(script) << R"({"actions": [
            {"frame": 2, "press": "StartCanvas/StartPanel/StartButton"},
            {"frame": )" + at(1.0 / 3) + R"(, "aim_tag": "enemy_soldier"},
            {"frame": )" + at(4.0 / 3) + R"(, "hold": "HudCanvas/FireButton"},
            {"frame": )" + at(6.5) + R"(, "release": "HudCanvas/FireButton"},
            {"frame": )" + at(6.67) + R"(, "aim_tag": null}]})";
        auto events = e2e::scratch("aim.jsonl");
        auto r = e2e::run("--headless --scene 1 --level 4 --frames " + at(7.0) + " --frame-time " + c.frame_time +
                              " --seed 3 --profile " + e2e::scratch("aim.db").string() + " --events " +
                              events.string() + " --script " + script.string(),
                          events.string());
        ASSERT_EQ(r.exit_code, 0) << r.output;
        int shots = 0, on_soldiers = 0, delivered = 0;
        bool aim_ended = false;
        for (auto& e : r.events) {
            const std::string kind = e.value("kind", "");
            if (kind == "shot") {
                ++shots;
                // A soldier is struck on one of its limbs; the gun adds its damage only to a hit on an enemy.
                if (e.value("damage", 0.0) > 0.0) {
                    ++on_soldiers;
                    EXPECT_EQ(e.value("damage", 0.0), 30.0) << e.dump();
                }
            } else if (kind == "bullet_delivered" && e.value("message", "") == "damage_is") {
                ++delivered;
            } else if (kind == "harness" && e.value("action", "") == "aim_end") {
                aim_ended = true;
            }
        }
        // A bolt-action rifle: one shot per 0.8 s of cooling from the hold on.
        EXPECT_GE(shots, 5) << c.frames_per_second;
        // Soldiers walk their patrols, so one may step behind cover as a shot leaves,
        // and a killed soldier's falling body may take the next shot meant for another.
        EXPECT_GE(on_soldiers, shots - 2) << c.frames_per_second << " frames a second\n" << r.output;
        EXPECT_GE(delivered, on_soldiers - 1) << c.frames_per_second;  // the last bullet may still be in the air
        EXPECT_TRUE(aim_ended) << c.frames_per_second;
    }
}
