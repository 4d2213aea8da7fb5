// A level with a helicopter and a humvee won the way a player wins it: the rifle
// on whichever soldier is alive, a rocket on the helicopter and an air strike on
// the humvee. Nothing is removed by the harness.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "run_varnok.h"

namespace {

// The rifle aims at the nearest live soldier; aiming ends when none is left for a
// moment (between waves), so it is taken up again every few seconds.
void rifle_on_soldiers(nlohmann::json& actions, int from, int to) {
    actions.push_back({{"frame", from}, {"hold", e2e::kFireButton}});
    for (int f = from; f < to; f += 150) actions.push_back({{"frame", f}, {"aim_tag", "enemy_soldier"}});
}

}  // namespace

TEST(VehiclesWin, rifle_rocket_and_air_strike_win_a_level_with_a_helicopter_and_a_humvee) {
    nlohmann::json a = nlohmann::json::array();
    a.push_back({{"frame", 2}, {"press", "StartCanvas/StartPanel/StartButton"}});
    rifle_on_soldiers(a, 10, 1500);
    // The vehicles join when the first wave is down. The launcher first looks up to
    // where helicopters come from (sky: a rocket is only spent on a hit), then
    // follows the helicopter whenever it is there, FIRE held.
    a.push_back({{"frame", 1500}, {"release", e2e::kFireButton}});
    a.push_back({{"frame", 1502}, {"press", e2e::kSwitchButton}});
    a.push_back({{"frame", 1504}, {"aim_at", "level_05/HeliSpawn/HeliSpawn_1"}});
    for (int f = 1540; f < 2100; f += 20) a.push_back({{"frame", f}, {"aim_at", "helicopter"}});
    a.push_back({{"frame", 1560}, {"hold", e2e::kFireButton}});
    a.push_back({{"frame", 2100}, {"release", e2e::kFireButton}});
    a.push_back({{"frame", 2102}, {"press", e2e::kSwitchButton}});
    rifle_on_soldiers(a, 2110, 7000);
    a.push_back({{"frame", 2200}, {"press", "HudCanvas/Items/AirStrikeButton"}});

    auto script = e2e::scratch("vehicles_win.json");
    std::ofstream(script) << nlohmann::json{{"actions", a}}.dump();
    auto events = e2e::scratch("vehicles_win.jsonl");
    auto r = e2e::run("--headless --scene 1 --level 5 --frames 7000 --seed 1 --profile " +
                          e2e::scratch("vehicles_win.db").string() + " --events " + events.string() + " --script " +
                          script.string(),
                      events.string());
    ASSERT_EQ(r.exit_code, 0) << r.output;

    int heli_count = 0, humvee_count = 0, strikes = 0, rockets = 0, rockets_on_heli = 0, kills = 0, struck = 0;
    long long heli_frame = -1, humvee_frame = -1, strike_frame = -1, vehicles_in = -1, kills_before_vehicles = 0;
    bool won = false, ended_true = false, harness_removed = false;
    e2e::each_event(r, [&](const nlohmann::json& e, const std::string& kind, long long frame) {
        if (kind == "harness") {
            if (e.value("action", "") == "destroy_tag") harness_removed = true;
        } else if (kind == "spawn") {
            const std::string t = e.value("template", "");
            if ((t == "helicopter" || t == "humvee") && vehicles_in < 0) vehicles_in = frame;
        } else if (kind == "vehicle_destroyed") {
            const std::string v = e.value("vehicle", "");
            if (v == "helicopter") heli_count = e.value("count", 0), heli_frame = frame;
            if (v == "humvee") humvee_count = e.value("count", 0), humvee_frame = frame;
        } else if (kind == "shot" && e.value("weapon", "") == "rocket_launcher") {
            ++rockets;
            if (e["hit"].is_string() && e["hit"] == "helicopter") ++rockets_on_heli;
        } else if (kind == "message") {
            const std::string name = e.value("name", "");
            if (name == "bombard_enemies" && !strikes++) strike_frame = frame;
            if (name == "die_with_air_strike") ++struck;
            if (name == "update_soldier_killed") {
                ++kills;
                if (vehicles_in < 0) ++kills_before_vehicles;
            }
            if (name == "game_is_ended" && e.value("value", "") == "true") ended_true = true;
        } else if (kind == "level_end") {
            won = e.value("won", false);
        }
    });
    EXPECT_FALSE(harness_removed);
    EXPECT_GT(vehicles_in, 0) << "the first wave fell to the rifle and the vehicles came";
    EXPECT_GE(kills_before_vehicles, 1);
    EXPECT_GT(kills - struck, kills_before_vehicles) << "the rifle goes on killing after the vehicles come";
    EXPECT_EQ(rockets, 1) << "the level's one rocket, on a hit only";
    EXPECT_EQ(rockets_on_heli, 1);
    EXPECT_EQ(heli_count, 1);
    EXPECT_LT(heli_frame, strike_frame) << "the rocket brought the helicopter down, before the strike";
    EXPECT_EQ(strikes, 1);
    EXPECT_EQ(humvee_count, 1);
    EXPECT_NEAR(static_cast<double>(humvee_frame - strike_frame), 1.5 * 60, 3) << "the strike, 1.5 s after the button";
    EXPECT_TRUE(won) << r.output;
    EXPECT_TRUE(ended_true);
}
