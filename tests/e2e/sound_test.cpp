// A headless run records every sound it starts, so play can be checked without a device.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "tests/e2e/run_varnok.h"

TEST(Sound, a_headless_level_logs_its_music_voice_lines_and_clicks_with_source_and_bus) {
    auto script = e2e::scratch("sound.json");
    std::ofstream(script) << R"({"actions": [
        {"frame": 2, "press": "StartCanvas/StartPanel/StartButton"},
        {"frame": 20, "send": "play_wave_sound", "tag": "interactive_sound"},
        {"frame": 21, "send": "play_head_shot", "tag": "interactive_sound"}]})";
    auto events = e2e::scratch("sound.jsonl");
    auto profile = e2e::scratch("sound.db");
    std::filesystem::remove(profile);
    auto r = e2e::run("--headless --scene 1 --level 2 --frames 200 --seed 3 --profile " + profile.string() +
                          " --events " + events.string() + " --script " + script.string(),
                      events.string());
    ASSERT_EQ(r.exit_code, 0) << r.output;
    std::set<std::string> heard;
    double wave_at = -1, head_at = -1;
    for (auto& e : r.events) {
        if (e.value("kind", "") != "sound") continue;
        std::string clip = e.value("clip", ""), source = e.value("source", ""), bus = e.value("bus", "");
        heard.insert(source + ":" + bus + ":" + clip.substr(0, clip.find('_')));
        if (clip.rfind("wave_", 0) == 0) wave_at = e.value("time", -1.0);
        if (clip == "head_shot") head_at = e.value("time", -1.0);
    }
    EXPECT_TRUE(heard.count("Music:music:music")) << r.output;
    EXPECT_TRUE(heard.count("MainCamera:sound:click"));
    EXPECT_TRUE(heard.count("InteractiveSound:sound:wave"));
    // Both lines sound, one of them held in the queue (which one waits depends
    // on whether the level opened with its own line).
    ASSERT_GT(wave_at, 0);
    ASSERT_GT(head_at, 0);
    EXPECT_GT(std::abs(head_at - wave_at), 0.9);
}

// Level 8 (snowfield) sends a helicopter, a humvee and a drone once its first wave
// is down: each runs its own loop from where it is, the land has its ambience and
// its echo, and enemy fire sounds from its guns and as its rounds go by.
TEST(Sound, vehicles_carry_their_engine_loops_the_level_its_ambience_and_echo_and_enemy_rounds_their_sounds) {
    auto script = e2e::scratch("sound_vehicles.json");
    std::ofstream(script) << R"({"actions": [
        {"frame": 2, "press": "StartCanvas/StartPanel/StartButton"},
        {"frame": 30, "every": 20, "destroy_tag": "enemy_soldier"},
        {"frame": 40, "hold": "HudCanvas/FireButton"}]})";
    auto events = e2e::scratch("sound_vehicles.jsonl");
    auto profile = e2e::scratch("sound_vehicles.db");
    std::filesystem::remove(profile);
    auto r = e2e::run("--headless --scene 1 --level 8 --frames 900 --seed 3 --profile " + profile.string() +
                          " --events " + events.string() + " --script " + script.string(),
                      events.string());
    ASSERT_EQ(r.exit_code, 0) << r.output;
    std::set<std::string> heard;
    for (auto& e : r.events)
        if (e.value("kind", "") == "sound") heard.insert(e.value("source", "") + ":" + e.value("clip", ""));
    EXPECT_TRUE(heard.count("helicopter:rotor_loop")) << r.output;
    EXPECT_TRUE(heard.count("humvee:engine_loop"));
    EXPECT_TRUE(heard.count("drone:drone_loop"));
    EXPECT_TRUE(heard.count("Ambience:ambience_snow"));
    // The player's reports ring back off the snowfield, from the level's layout.
    EXPECT_TRUE(heard.count("level_08:echo_snow"));
    // The vehicles' guns are heard from where they fire, and their rounds as they pass.
    int reports = 0, passes = 0;
    for (auto& e : r.events) {
        if (e.value("kind", "") != "sound") continue;
        const std::string clip = e.value("clip", "");
        reports += clip.rfind("enemy_shot_", 0) == 0;
        passes += clip.rfind("bullet_whizz_", 0) == 0;
    }
    EXPECT_GT(reports, 0);
    EXPECT_GT(passes, 0);
}
