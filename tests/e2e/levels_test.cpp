// Every level plays headless on the shipped content: the set-up places its layout
// and exactly its starting enemies, the waves roll on while soldiers keep being
// removed, every vehicle the level owes is released, and no line reports a fault.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "run_varnok.h"

namespace {

nlohmann::json read_json(const std::string& path) {
    std::ifstream f(path);
    return nlohmann::json::parse(f, nullptr, false);
}

const nlohmann::json& component(const nlohmann::json& o, const std::string& type) {
    for (auto& c : o["components"])
        if (c.value("type", "") == type) return c;
    static const nlohmann::json none;
    return none;
}

// The gameplay scene's set-up and spawner settings.
struct Scene {
    nlohmann::json starter, spawner;
    Scene() {
        auto scene = read_json(std::string(VARNOK_CONTENT_DIR) + "/scenes/1.json");
        for (auto& o : scene["objects"]) {
            if (o.value("name", "") == "Setup") starter = component(o, "game_starter");
            if (o.value("tag", "") == "enemy_spawner") spawner = component(o, "enemy_spawner");
        }
    }
};

class Level : public ::testing::TestWithParam<int> {
protected:
    static const Scene& scene() {
        static const Scene s;
        return s;
    }
};

std::string level_name(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "level_%02d", n);
    return b;
}

// Lines the set-up and the spawner write when the content does not fit them.
const char* const kContentFaults[] = {
    "see your input regarding generation of the enemies", "level number is greater than what we have made",
    "problem is with the level number and array in enemy_spawner", "maximum number of waves is not defined in aray",
    "not on the navigation mesh", "bake failed"};

}  // namespace

TEST_P(Level, places_its_starting_enemies_runs_its_waves_and_releases_its_vehicles) {
    const int n = GetParam();
    const std::string tag = std::to_string(n);
    auto script = e2e::scratch("clear_" + tag + ".json");
    // Start play, then keep removing soldiers and vehicles so the waves roll on.
    std::ofstream(script) << R"({"actions": [
        {"frame": 2, "press": "StartCanvas/StartPanel/StartButton"},
        {"frame": 10, "every": 4, "destroy_tag": "enemy_soldier"},
        {"frame": 12, "every": 4, "destroy_tag": "Enemy"}]})";
    auto events = e2e::scratch("level_" + tag + ".jsonl");
    std::string args = "--headless --scene 1 --level ";
    args += tag;
    args += " --frames 600 --seed " + std::to_string(100 + n);
    args += " --profile " + e2e::scratch("l" + tag + ".db").string();
    args += " --events " + events.string() + " --script " + script.string();
    auto r = e2e::run(args, events.string());
    ASSERT_EQ(r.exit_code, 0) << r.output;

    // What the content says the level holds.
    auto env = read_json(std::string(VARNOK_CONTENT_DIR) + "/levels/" + level_name(n) + ".json");
    ASSERT_FALSE(env.is_discarded());
    const auto& start = component(env, "array_start_pos");
    std::vector<std::string> starting;
    if (start.value("_is_Tut_Level", false)) {
        starting.push_back(scene().starter.value("Tut_Enemy", ""));
    } else {
        for (int e : start["level_elements"]) starting.push_back(scene().starter["prefabs_enemy_objs"][e]);
    }
    const auto& spawner = scene().spawner;
    std::map<std::string, int> owed = {{"helicopter", spawner["number_of_helis"][n]},
                                       {"humvee", spawner["number_of_humvees"][n]},
                                       {"drone", spawner["number_of_drone"][n]}};

    bool layout = false;
    int waves = -1, bakes = 0;
    std::vector<std::string> placed;
    std::map<std::string, int> released;
    for (auto& e : r.events) {
        const std::string kind = e.value("kind", "");
        if (kind == "log") {
            const std::string text = e.value("text", "");
            EXPECT_FALSE(e.value("error", false)) << "error line: " << text;
            for (const char* fault : kContentFaults) EXPECT_EQ(text.find(fault), std::string::npos) << text;
            bakes += text.rfind("NavMeshSurface '" + level_name(n) + "': baked ", 0) == 0;
        } else if (kind == "spawn") {
            const std::string t = e.value("template", "");
            if (t == level_name(n)) layout = true;
            // The set-up places its enemies while the scene is created, before any frame.
            if (e.value("frame", -1) == 0 && t != level_name(n)) placed.push_back(t);
            if (owed.count(t)) ++released[t];
        } else if (kind == "waves_completed") {
            waves = e.value("waves", -1);
        }
    }
    EXPECT_TRUE(layout) << "no copy of " << level_name(n);
    EXPECT_EQ(placed, starting) << "starting enemies, in order";
    EXPECT_EQ(bakes, 1) << "one navigation bake of the layout";
    EXPECT_EQ(waves, spawner["number_of_waves"][n].get<int>()) << "waves_completed never raised, or after other waves\n"
                                                                << r.output;
    for (auto& [what, count] : owed) EXPECT_EQ(released[what], count) << what;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, Level, ::testing::Range(1, 31));
