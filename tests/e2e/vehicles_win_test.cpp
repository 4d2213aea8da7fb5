// A level with a helicopter and a humvee won the way a player wins it: the rifle
// on whichever soldier is alive, a rocket on the helicopter and an air strike on
// the humvee. Nothing is removed by the harness, and the script waits on what
// the game shows rather than on frames.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "run_varnok.h"

namespace {

constexpr const char* kHeli = "helicopter";
const nlohmann::json kHeliShown = {{"shown", kHeli}};
const nlohmann::json kHeliGone = {{"gone", kHeli}};

}  // namespace

TEST(VehiclesWin, rifle_rocket_and_air_strike_win_a_level_with_a_helicopter_and_a_humvee) {
    // Each phase waits on what the player would see, not on a frame: the rifle
    // while no helicopter is up, the launcher once it is, the rifle again and the
    // strike once it has fallen.
    nlohmann::json a = nlohmann::json::array();
    a.push_back({{"frame", 2}, {"press", "StartCanvas/StartPanel/StartButton"}});
    // The rifle aims at the nearest live soldier; aiming ends when none is left for
    // a moment (between waves), so it is taken up again every few seconds.
    a.push_back({{"frame", 10}, {"hold", e2e::kFireButton}});
    a.push_back({{"frame", 10}, {"every", 150}, {"when", kHeliGone}, {"aim_tag", "enemy_soldier"}});
    // The vehicles join when the first wave is down. The launcher first looks up to
    // where helicopters come from (sky: a rocket is only spent on a hit), then
    // follows the helicopter while it is there, FIRE held.
    a.push_back({{"when", kHeliShown}, {"release", e2e::kFireButton}});
    a.push_back({{"id", "launcher"}, {"when", kHeliShown}, {"delay", 2}, {"press", e2e::kSwitchButton}});
    a.push_back({{"when", kHeliShown}, {"delay", 4}, {"aim_at", "level_05/HeliSpawn/HeliSpawn_1"}});
    a.push_back({{"when", kHeliShown}, {"delay", 40}, {"every", 20}, {"aim_at", kHeli}});
    a.push_back({{"when", kHeliShown}, {"delay", 60}, {"hold", e2e::kFireButton}});
    // Down: back to the rifle, and the air strike on the humvee a little later.
    a.push_back({{"after", "launcher"}, {"when", kHeliGone}, {"release", e2e::kFireButton}});
    a.push_back({{"id", "rifle"}, {"after", "launcher"}, {"when", kHeliGone}, {"delay", 2}, {"press", e2e::kSwitchButton}});
    a.push_back({{"after", "rifle"}, {"delay", 8}, {"hold", e2e::kFireButton}});
    a.push_back({{"after", "rifle"}, {"delay", 8}, {"aim_tag", "enemy_soldier"}});
    a.push_back({{"after", "rifle"}, {"delay", 98}, {"press", "HudCanvas/Items/AirStrikeButton"}});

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
