// A headless run aims like a player: the runner's own touch drags the look onto
// soldiers, the held fire button shoots, and the shots reach them as bullets.
#include <gtest/gtest.h>

#include <fstream>

#include "run_varnok.h"

TEST(Aim, a_held_fire_button_and_aim_tag_hit_soldiers_through_the_shot_and_its_bullet) {
    auto script = e2e::scratch("aim.json");
    std::ofstream(script) << R"({"actions": [
        {"frame": 2, "press": "StartCanvas/StartPanel/StartButton"},
        {"frame": 20, "aim_tag": "enemy_soldier"},
        {"frame": 80, "hold": "HudCanvas/FireButton"},
        {"frame": 390, "release": "HudCanvas/FireButton"},
        {"frame": 400, "aim_tag": null}]})";
    auto events = e2e::scratch("aim.jsonl");
    auto r = e2e::run("--headless --scene 1 --level 4 --frames 420 --seed 3 --profile " +
                          e2e::scratch("aim.db").string() + " --events " + events.string() + " --script " +
                          script.string(),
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
    // A bolt-action rifle: one shot per 0.8 s of cooling from frame 80.
    EXPECT_GE(shots, 5);
    // Soldiers walk their patrols, so one may step behind cover as a shot leaves,
    // and a killed soldier's falling body may take the next shot meant for another.
    EXPECT_GE(on_soldiers, shots - 2) << r.output;
    EXPECT_GE(delivered, on_soldiers - 1);  // the last bullet may still be in the air
    EXPECT_TRUE(aim_ended);
}
