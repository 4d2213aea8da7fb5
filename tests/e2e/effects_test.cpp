// What a player's shots show and sound on the shipped levels: every shot flashes at
// the muzzle, and every round that strikes throws up its surface's effect, with its
// sound, where the aimed ray met the surface.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

#include "tests/e2e/run_varnok.h"

namespace {

struct TerrainCase {
    int level;
    const char* ground;  // what the open ground of its terrain kind is
};

class Strikes : public ::testing::TestWithParam<TerrainCase> {};

bool same_point(const nlohmann::json& a, const nlohmann::json& b) {
    if (!a.is_array() || !b.is_array() || a.size() != 3 || b.size() != 3) return false;
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i].get<double>() - b[i].get<double>()) > 1e-3) return false;
    return true;
}

// The view is dragged down before each shot, so rounds strike the land (and what
// stands on it) instead of the sky.
TEST_P(Strikes, each_shot_flashes_and_each_round_throws_up_its_surface_with_its_sound) {
    const auto c = GetParam();
    const std::string name = "effects_" + std::to_string(c.level);
    auto script = e2e::scratch(name + ".json");
    std::ofstream(script) << R"({"actions": [
        {"frame": 2, "press": "StartCanvas/StartPanel/StartButton"},
        {"frame": 30, "every": 24, "touch_down": [640, 300]}, {"frame": 31, "every": 24, "drag": [0, -60]},
        {"frame": 33, "every": 24, "touch_up": true},
        {"frame": 40, "hold": "HudCanvas/FireButton"}]})";
    auto events = e2e::scratch(name + ".jsonl");
    auto profile = e2e::scratch(name + ".db");
    std::filesystem::remove(profile);
    auto r = e2e::run("--headless --scene 1 --level " + std::to_string(c.level) + " --frames 300 --seed 3 --profile " +
                          profile.string() + " --events " + events.string() + " --script " + script.string(),
                      events.string());
    ASSERT_EQ(r.exit_code, 0) << r.output;
    int shots = 0, flashes = 0, struck = 0;
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        const auto& e = r.events[i];
        const std::string kind = e.value("kind", "");
        if (kind == "spawn" && e.value("template", "") == "muzzle_flash") ++flashes;
        if (kind != "shot") continue;
        ++shots;
        if (e["hit"].is_null()) continue;
        const std::string hit = e["hit"];
        // The open ground is the terrain kind's; the layout's buildings, walls and rocks
        // are stone; a soldier bleeds.
        std::string surface = hit.find("/Geometry/") != std::string::npos ? "stone" : c.ground;
        if (e.value("tag", "") == "enemy_soldier") surface = "flesh";
        else if (hit.find("/Ground") == std::string::npos && surface != "stone") continue;
        ++struck;
        bool shown = false, heard = false;
        for (std::size_t j = i + 1; j < r.events.size() && !(shown && heard); ++j) {
            const auto& f = r.events[j];
            if (f.value("kind", "") == "spawn" && f.value("template", "") == "impact_" + surface)
                shown = shown || same_point(f["position"], e["point"]);
            if (f.value("kind", "") == "sound" && f.value("clip", "") == "impact_" + surface) heard = true;
        }
        EXPECT_TRUE(shown) << "no impact_" << surface << " where the shot at frame " << e.value("frame", 0) << " struck " << hit;
        EXPECT_TRUE(heard) << "no impact_" << surface << " sound for the shot at frame " << e.value("frame", 0);
    }
    EXPECT_GT(struck, 1) << "the rounds should strike the land";
    EXPECT_EQ(flashes, shots) << "every shot flashes at the muzzle";
}

INSTANTIATE_TEST_SUITE_P(Terrains, Strikes,
                         ::testing::Values(TerrainCase{2, "dirt"}, TerrainCase{4, "stone"}, TerrainCase{5, "snow"}),
                         [](const auto& info) { return "level_" + std::to_string(info.param.level); });

}  // namespace
