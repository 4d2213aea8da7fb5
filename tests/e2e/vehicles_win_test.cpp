// A level with a helicopter and a humvee won by the player's heavy weapons: a
// rocket aimed at the helicopter and an air strike on the humvee.
#include <gtest/gtest.h>

#include <fstream>

#include "run_varnok.h"

TEST(VehiclesWin, a_rocket_and_an_air_strike_destroy_the_vehicles_and_the_level_is_won) {
    auto script = e2e::scratch("vehicles_win.json");
    // The harness keeps the soldiers out of the way so the waves roll on; the
    // vehicles are the player's work.
    std::ofstream(script) << R"({"actions": [
        {"frame": 2, "press": "StartCanvas/StartPanel/StartButton"},
        {"frame": 10, "every": 5, "destroy_tag": "enemy_soldier"},
        {"frame": 30, "press": "HudCanvas/SwitchButton"},
        {"frame": 40, "aim_at": "helicopter"},
        {"frame": 60, "hold": "HudCanvas/FireButton"},
        {"frame": 600, "release": "HudCanvas/FireButton"},
        {"frame": 700, "press": "HudCanvas/Items/AirStrikeButton"}]})";
    auto events = e2e::scratch("vehicles_win.jsonl");
    auto r = e2e::run("--headless --scene 1 --level 5 --frames 3200 --seed 1 --profile " +
                          e2e::scratch("vehicles_win.db").string() + " --events " + events.string() + " --script " +
                          script.string(),
                      events.string());
    ASSERT_EQ(r.exit_code, 0) << r.output;
    int heli_count = 0, humvee_count = 0, strikes = 0, rockets_on_heli = 0;
    long long heli_frame = 0, humvee_frame = 0, strike_frame = 0;
    bool won = false, ended_true = false;
    for (auto& e : r.events) {
        const std::string kind = e.value("kind", "");
        if (kind == "log") {
            EXPECT_FALSE(e.value("error", false)) << e.dump();
        } else if (kind == "vehicle_destroyed") {
            const std::string v = e.value("vehicle", "");
            if (v == "helicopter") {
                heli_count = e.value("count", 0);
                heli_frame = e.value("frame", 0LL);
            } else if (v == "humvee") {
                humvee_count = e.value("count", 0);
                humvee_frame = e.value("frame", 0LL);
            }
        } else if (kind == "shot" && e.value("weapon", "") == "rocket_launcher" && e["hit"].is_string() &&
                   e["hit"] == "helicopter") {
            ++rockets_on_heli;
        } else if (kind == "message") {
            const std::string name = e.value("name", "");
            if (name == "bombard_enemies" && !strikes++) strike_frame = e.value("frame", 0LL);
            if (name == "game_is_ended" && e.value("value", "") == "true") ended_true = true;
        } else if (kind == "level_end") {
            won = e.value("won", false);
        }
    }
    EXPECT_EQ(rockets_on_heli, 1) << "one rocket for the level's one helicopter";
    EXPECT_EQ(heli_count, 1);
    EXPECT_LT(heli_frame, strike_frame) << "the rocket brought the helicopter down, before any strike";
    EXPECT_EQ(strikes, 1);
    EXPECT_EQ(humvee_count, 1);
    EXPECT_NEAR(static_cast<double>(humvee_frame - strike_frame), 1.5 * 60, 3) << "the strike, 1.5 s after the button";
    EXPECT_TRUE(won) << r.output;
    EXPECT_TRUE(ended_true);
}
