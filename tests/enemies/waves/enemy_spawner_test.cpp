/*
 * Runs the enemy spawner in a small scene and checks when waves open and close, how many soldiers
 * and vehicles they release, where these appear, and what reaches the HUD and the tutorial. A test
 * fills Tables, scene() registers the templates and turns the tables into JSON, load() builds the
 * world from it, and step() advances it frame by frame. Results are read from the event log, the
 * spawner's fields and static game state. The level number and tutorial flag are static too and
 * decide the table index and the kind of wave, so they are set before load().
 */
#include "game/enemies/waves/enemy_spawner.h"

#include <algorithm>
#include <map>

#include "game/session/game_manager.h"
#include "game/session/game_starter.h"
#include "game/session/in_game_gui.h"
#include "game/session/tutorial.h"
#include "game/shared/profile_keys.h"
#include "tests/support/game_test_support.h"

using game::enemy_spawner;
using game::GameManager;
using nlohmann::json;

namespace {

// Level 2 tables unless a case says otherwise; index 0 is never used.
struct Tables {
    int waves = 3;
    // Limits the soldiers in one wave, not the number of waves: sizes stay below it, so 5 gives
    // waves of 2 to 4.
    int bound = 5;  // max_number_of_waves
    // Totals for the whole level, shared out over its waves: 5 helicopters in 3 waves come as 1, 1
    // and 3.
    int helis = 0, humvees = 0, drones = 0;
    bool heli_template = true;
    bool vehicle_points = true;
    bool hud = true;
};

// Point i stands at x = i, so a test can read the index of the point used straight from a spawn
// position; z only keeps the vehicle kinds apart. The refs are "tag/name" paths and must match the
// children's names.
json points(const char* tag, const char* prefix, int n, float z) {
    json children = json::array(), refs = json::array();
    for (int i = 0; i < n; ++i) {
        std::string name = prefix + std::to_string(i);
        children.push_back({{"name", name}, {"position", {static_cast<float>(i), 0.f, z}}});
        refs.push_back(std::string(tag) + "/" + name);
    }
    return {{"name", tag},
            {"tag", tag},
            {"components", {{{"type", "class_of_trans"}, {"trasn", refs}}}},
            {"children", children}};
}

// Registers the templates as a side effect, so it has to run before load() even when a test edits
// the returned JSON first.
std::string scene(const Tables& t) {
    game_test::add_template("sp_soldier", R"({"name": "soldier", "tag": "enemy_soldier"})");
    game_test::add_template("sp_heli", R"({"name": "heli", "tag": "Enemy"})");
    game_test::add_template("sp_humvee", R"({"name": "humvee", "tag": "Enemy"})");
    game_test::add_template("sp_drone", R"({"name": "drone", "tag": "Enemy"})");
    // Puts the value at index 2 only. Another level finds 0 there or runs past the end, so tests
    // for other levels patch the JSON.
    auto table = [](int v) { return json{0, 0, v}; };
    json spawner = {{"type", "enemy_spawner"},
                    {"number_of_waves", table(t.waves)},
                    {"max_number_of_waves", table(t.bound)},
                    {"enemy_soldier_prefab", "sp_soldier"},
                    {"number_of_helis", table(t.helis)},
                    {"heli_prefab", t.heli_template ? "sp_heli" : ""},
                    {"number_of_humvees", table(t.humvees)},
                    {"humvee_prefab", "sp_humvee"},
                    {"number_of_drone", table(t.drones)},
                    {"drone_prefab", "sp_drone"}};
    json objects = {{{"name", "spawner"}, {"tag", "enemy_spawner"}, {"components", {spawner}}},
                    {{"name", "layout"},
                     {"tag", "env"},
                     {"components", {{{"type", "array_start_pos"}, {"array_enemy_pos", {"layout/s0", "layout/s1", "layout/s2"}}}}},
                     {"children",
                      {{{"name", "s0"}, {"position", {10, 0, 0}}},
                       {{"name", "s1"}, {"position", {20, 0, 0}}},
                       {{"name", "s2"}, {"position", {30, 0, 0}}}}}},
                    {{"name", "tutorial"}, {"tag", "tutorial"}},
                    {{"name", "sound"}, {"tag", "interactive_sound"}}};
    if (t.hud) objects.push_back({{"name", "hud"}, {"tag", "ingamegui"}, {"components", {{{"type", "InGameGUI"}}}}});
    if (t.vehicle_points) {
        objects.push_back(points("heli_spawn_pos", "h", 3, 100));
        objects.push_back(points("humvee_spawn_pos", "v", 2, 200));
        objects.push_back(points("drone_spawn_pos", "d", 2, 300));
    }
    return json{{"objects", objects}}.dump();
}

class Waves : public game_test::GameWorld {
protected:
    // These values are static and outlive a world, so a level, flag or cursor left by one test
    // would otherwise leak into the next.
    void SetUp() override {
        GameManager::level_no = 2;
        GameManager::waves_completed = false;
        game::tutorial::is_tut_running = false;
        game::game_starter::enemy_position = 0;
    }
    // Looked up afresh on each call, because a test may load several scenes. The result of find()
    // is not checked, so a scene must be loaded first.
    enemy_spawner* spawner() { return world.find("spawner")->get_component<enemy_spawner>(); }
    // Kills every live soldier (re-tags it, as a death does) whenever no wave is open.
    void step_killing(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The re-tagging comes before the step, so the spawner finds the field empty in that
            // same frame. Soldiers of a wave still being released are left alone.
            if (!spawner()->can_gen_enemies)
                for (auto* s : world.find_all_with_tag("enemy_soldier")) s->set_tag("dead_soldier");
            step();
        }
    }
    // Soldiers released per wave, in wave order.
    std::vector<int> wave_sizes() {
        std::map<int, int> by_wave;
        int wave = 0;
        std::int64_t last_frame = -1;
        for (auto& e : log.spawns("sp_soldier")) {
            // A wave is a run of spawns on consecutive frames, which relies on one soldier per
            // frame. Spawns on frames 5, 6, 7, 12, 13 give {3, 2}: 12 is not 7 + 1, so it starts
            // the second wave.
            if (last_frame >= 0 && e.frame != last_frame + 1) ++wave;
            last_frame = e.frame;
            by_wave[wave] += 1;
        }
        std::vector<int> out;
        for (auto& [w, n] : by_wave) out.push_back(n);
        return out;
    }
    // Frames in which vehicles of a template appeared, with how many.
    std::vector<int> per_frame(const char* template_name) {
        // The map sorts by frame and the frame numbers are then dropped: spawns on frames 10, 12,
        // 14, 14, 14 give {1, 1, 3}.
        std::map<std::int64_t, int> frames;
        for (auto& e : log.spawns(template_name)) frames[e.frame] += 1;
        std::vector<int> out;
        for (auto& [f, n] : frames) out.push_back(n);
        return out;
    }
};

}  // namespace

TEST_F(Waves, wave_sizes_are_clamped_to_between_2_and_10) {
    struct Case {
        int bound;
        int lo, hi;  // every wave inside, and the largest size reached
        bool lo_reached;
    };
    // The draw stays below the bound and is then clamped: bound 5 reaches 4, bound 1 is raised to
    // 2, and bound 12 can draw 11, which becomes 10. With bound 40 small draws are rare, so
    // reaching 2 is not demanded there.
    const Case cases[] = {{1, 2, 2, true}, {3, 2, 2, true}, {5, 2, 4, true}, {12, 2, 10, true}, {40, 2, 10, false}};
    for (const auto& c : cases) {
        Tables t;
        t.waves = 60;
        t.bound = c.bound;
        // Without this, wave_sizes() would also count the soldiers of the previous cases.
        log.events.clear();
        load(scene(t));
        step_killing(1200);
        auto sizes = wave_sizes();
        // Enough waves for both extremes to turn up. A failed ASSERT also leaves the test here,
        // before the element searches below dereference their result on an empty vector.
        ASSERT_GE(sizes.size(), 40u) << c.bound;
        const int lo = *std::min_element(sizes.begin(), sizes.end());
        EXPECT_GE(lo, c.lo) << c.bound;
        if (c.lo_reached) {
            EXPECT_EQ(lo, c.lo) << c.bound;
        }
        EXPECT_EQ(*std::max_element(sizes.begin(), sizes.end()), c.hi) << c.bound;
    }
}

TEST_F(Waves, a_wave_opens_only_when_no_live_soldier_is_left) {
    load(scene({}));
    auto* straggler = world.create_object("straggler");
    straggler->set_tag("enemy_soldier");
    step(100);
    EXPECT_FALSE(spawner()->can_gen_enemies);
    EXPECT_TRUE(log.spawns("sp_soldier").empty());
    EXPECT_TRUE(log.messages("play_wave_sound").empty());
    straggler->set_tag("dead_soldier");  // a body left on the field does not count
    // One frame is enough: the idle frames before a first wave ran out while the straggler was
    // still alive.
    step();
    EXPECT_TRUE(spawner()->can_gen_enemies);
    EXPECT_EQ(log.messages("play_wave_sound").size(), 1u);
}

TEST_F(Waves, the_first_wave_waits_out_four_idle_frames) {
    load(scene({}));
    step(4);
    EXPECT_FALSE(spawner()->can_gen_enemies);
    step();
    EXPECT_TRUE(spawner()->can_gen_enemies);
}

TEST_F(Waves, wave_soldiers_continue_round_the_spawn_points_from_the_cursor) {
    Tables t;
    t.vehicle_points = false;  // so the wave size is the spawner's first draw
    const std::string text = scene(t);
    // Asks for a seed whose first draw is 4. Seeding happens right before the load, so no earlier
    // draw can shift the sequence.
    engine::random::seed(game_test::seed_giving(4, 1, 5));
    load(text);
    // From cursor 2, four soldiers take points 2, 0, 1, 2, at x 30, 10, 20, 30, and the cursor
    // ends at (2 + 4) % 3 = 0.
    game::game_starter::enemy_position = 2;
    step(5);
    ASSERT_EQ(spawner()->number_to_generate, 4);
    // The wave opened on frame 5 without a soldier; the four appear on frames 6 to 9, one per
    // frame.
    step(4);
    std::vector<float> xs;
    for (auto& e : log.spawns("sp_soldier")) xs.push_back(game_test::spawn_position(e).x);
    EXPECT_EQ(xs, (std::vector<float>{30, 10, 20, 30}));
    EXPECT_EQ(log.int_values("my_spawn_id"), (std::vector<int>{2, 0, 1, 2}));
    EXPECT_EQ(log.messages("start_shooting").size(), 4u);
    EXPECT_EQ(game::game_starter::enemy_position, 0);
    EXPECT_TRUE(spawner()->can_gen_enemies) << "closes on the frame after the last soldier";
    step();
    EXPECT_FALSE(spawner()->can_gen_enemies);
    EXPECT_EQ(spawner()->current_wave, 1);
}

TEST_F(Waves, level_1_and_the_tutorial_bring_only_vehicles_then_the_rest_together) {
    struct Case {
        int level;
        bool tutorial;
    };
    const Case cases[] = {{1, false}, {2, true}};
    for (const auto& c : cases) {
        log.events.clear();
        GameManager::level_no = c.level;
        game::tutorial::is_tut_running = c.tutorial;
        Tables t;
        t.waves = 3;
        t.helis = 5;
        t.humvees = 1;
        t.drones = 4;
        std::string text = scene(t);
        auto j = json::parse(text);
        // Level 1 reads its tables at index 1.
        for (const char* k : {"number_of_waves", "number_of_helis", "number_of_humvees", "number_of_drone"}) {
            auto& v = j["objects"][0]["components"][0][k];
            v[1] = v[2];
        }
        load(j.dump());
        // No soldiers means nothing to kill, so plain steps carry all three waves through.
        step(60);
        EXPECT_TRUE(log.spawns("sp_soldier").empty()) << c.level;
        // Each wave brings one helicopter while any are left, and the last adds the remainder: 5
        // gives 1, 1, 1 + 2. The single humvee is spent in the first wave.
        EXPECT_EQ(per_frame("sp_heli"), (std::vector<int>{1, 1, 3})) << c.level;
        EXPECT_EQ(per_frame("sp_humvee"), (std::vector<int>{1})) << c.level;
        EXPECT_EQ(per_frame("sp_drone"), (std::vector<int>{1, 1, 2})) << c.level;
        EXPECT_TRUE(GameManager::waves_completed);
        auto done = log.of_kind("waves_completed");
        ASSERT_EQ(done.size(), 1u) << c.level;
        EXPECT_EQ(done[0].frame, log.spawns("sp_heli").back().frame) << "raised as the last wave closes";
        // Each wave opens and closes on consecutive frames.
        auto helis = log.spawns("sp_heli");
        // A vehicle appears as its wave closes, so open, close, open, close puts two frames
        // between helicopters.
        EXPECT_EQ(helis[1].frame - helis[0].frame, 2) << c.level;
        game::tutorial::is_tut_running = false;
    }
}

TEST_F(Waves, one_helicopter_closes_each_wave_and_the_rest_follow_the_last_at_successive_points) {
    Tables t;
    t.waves = 2;
    t.helis = 5;
    load(scene(t));
    // Drawn at random during the load, so the expected points are worked out from it: a start of 2
    // gives 2, 0, 1, 2, 0.
    const int first = spawner()->ran_heli_start_pos;
    step_killing(200);
    EXPECT_EQ(per_frame("sp_heli"), (std::vector<int>{1, 4}));
    std::vector<int> expected;
    for (int i = 0; i < 5; ++i) expected.push_back((first + i) % 3);
    std::vector<int> got;
    for (auto& e : log.spawns("sp_heli")) got.push_back(static_cast<int>(game_test::spawn_position(e).x));
    EXPECT_EQ(got, expected);
    EXPECT_EQ(spawner()->heli_generated, 5);
}

TEST_F(Waves, vehicles_tell_their_point_index_by_their_own_message) {
    Tables t;
    t.waves = 1;
    t.humvees = 2;
    t.drones = 2;
    load(scene(t));
    const int humvee_first = spawner()->humvee_rand_pos;
    step_killing(100);
    EXPECT_EQ(log.int_values("set_spawn_id"), (std::vector<int>{humvee_first, (humvee_first + 1) % 2}));
    // Drones start at their first point.
    std::vector<int> drone_ids;
    // Soldiers receive my_spawn_id as well, so only messages sent to a drone are kept.
    for (auto& m : log.messages("my_spawn_id"))
        if (m.fields["to"] == "drone") drone_ids.push_back(std::stoi(m.fields["value"].get<std::string>()));
    EXPECT_EQ(drone_ids, (std::vector<int>{0, 1}));
}

TEST_F(Waves, no_waves_finishes_on_the_first_frame_and_releases_nothing) {
    Tables t;
    t.waves = 0;
    t.helis = 2;
    load(scene(t));
    step();
    EXPECT_TRUE(GameManager::waves_completed);
    EXPECT_TRUE(spawner()->waves_completed);
    // The further frames show that completion is raised once only and that the two helicopters
    // never follow.
    step(100);
    EXPECT_TRUE(log.of_kind("spawn").empty());
    EXPECT_EQ(log.of_kind("waves_completed").size(), 1u);
}

TEST_F(Waves, a_missing_vehicle_template_is_skipped_but_counted) {
    Tables t;
    t.waves = 1;
    t.helis = 2;
    t.heli_template = false;
    load(scene(t));
    step_killing(100);
    EXPECT_TRUE(log.spawns("sp_heli").empty());
    // The single wave accounts for one helicopter plus the one remaining, though neither appears.
    EXPECT_EQ(spawner()->heli_generated, 2);
    EXPECT_TRUE(GameManager::waves_completed);
}

TEST_F(Waves, a_helicopter_in_the_level_1_tutorial_moves_the_tutorial_on_2_s_later) {
    GameManager::level_no = 1;
    game::tutorial::is_tut_running = true;
    Tables t;
    t.waves = 1;
    t.helis = 1;
    auto j = json::parse(scene(t));
    auto& c = j["objects"][0]["components"][0];
    c["number_of_waves"][1] = 1;
    c["number_of_helis"][1] = 1;
    load(j.dump());
    step(200);
    // Cleared before the ASSERTs, which would leave the test early and keep the static flag set.
    game::tutorial::is_tut_running = false;
    auto heli = log.spawns("sp_heli");
    auto lesson = log.messages("switch_Weapo_TUT");
    ASSERT_EQ(heli.size(), 1u);
    ASSERT_EQ(lesson.size(), 1u);
    EXPECT_EQ(lesson[0].fields["tag"], "tutorial");
    // The delay can only end on a frame, hence the tolerance of one frame at 60 per second.
    EXPECT_NEAR(lesson[0].time - heli[0].time, 2.0, 1.0 / 60 + 1e-6);
}

TEST_F(Waves, timed_vehicle_releases_follow_game_time_and_are_not_counted) {
    Tables t;
    t.waves = 100;
    t.helis = 2;
    load(scene(t));
    for (auto* s : {world.create_object("a"), world.create_object("b")}) s->set_tag("enemy_soldier");  // no wave opens
    step();
    world.find("spawner")->send_message("invoke_heli");
    world.set_time_scale(0.f);
    // 900 frames would be 15 s at normal speed, longer than the 12 s interval, but at time scale 0
    // no game time passes.
    step(900);
    EXPECT_TRUE(log.spawns("sp_heli").empty());
    world.set_time_scale(1.f);
    step(12 * 60 + 2);
    EXPECT_EQ(log.spawns("sp_heli").size(), 1u);
    step(12 * 60);
    EXPECT_EQ(log.spawns("sp_heli").size(), 2u);
    // The wave count of helicopters stays untouched, so timed releases do not use up the level's
    // total of 2.
    EXPECT_EQ(spawner()->heli_generated, 0);
}

TEST_F(Waves, rocket_allowance_counts_the_level_vehicles_and_the_saved_missiles) {
    struct Case {
        const char* what;
        int level;
        bool hud;
        int saved;  // -1: no saved value yet
        int rockets;
        const char* line;
    };
    // The allowance is 2 helicopters + 1 humvee + saved missiles: 3 + 4 = 7 in the second row.
    // Level 7 lies past the three-entry tables and still expects 3 + 2 = 5.
    const Case cases[] = {
        {"helicopters and humvees", 2, true, -1, 3, nullptr},
        {"saved missiles count in the allowance", 2, true, 4, 7, nullptr},
        {"a level the tables do not cover", 7, true, 2, 5, "problem is with the level number and array in enemy_spawner"},
        {"no HUD", 2, false, 0, 3, "enemy spawner::: issue in finding ingamegui script"},
    };
    for (const auto& c : cases) {
        // A fresh store per case keeps saved missiles from carrying over and makes -1 a truly
        // absent key, which must exist after the load.
        engine::set_prefs(engine::make_memory_pref_store());
        if (c.saved >= 0) game::profile::set(game::profile::saved_missiles, c.saved);
        lines.clear();
        GameManager::level_no = c.level;
        Tables t;
        t.helis = 2;
        t.humvees = 1;
        t.hud = c.hud;
        load(scene(t));
        EXPECT_EQ(enemy_spawner::max_rockets, c.rockets) << c.what;
        if (c.hud) {
            // What the player's HUD holds once the level has run its first frame.
            step();
            EXPECT_EQ(world.find("hud")->get_component<game::InGameGUI>()->total_level_rockets, c.rockets) << c.what;
        }
        EXPECT_TRUE(game::profile::has("saved_missiles")) << c.what;
        if (c.line) {
            EXPECT_TRUE(lines.contains(c.line)) << c.what;
        }
    }
}

TEST_F(Waves, a_level_outside_the_wave_bounds_draws_a_bound_of_10_to_14) {
    GameManager::level_no = 5;
    Tables t;
    auto j = json::parse(scene(t));
    auto& c = j["objects"][0]["components"][0];
    // These tables are stretched to index 5 while max_number_of_waves keeps three entries, so only
    // the bound is out of range for level 5.
    for (const char* k : {"number_of_waves", "number_of_helis", "number_of_humvees", "number_of_drone"})
        c[k] = {0, 0, 0, 0, 0, 1};
    load(j.dump());
    step();
    EXPECT_TRUE(lines.contains("maximum number of waves is not defined in aray"));
    EXPECT_GE(spawner()->max_of_wave, 10);
    EXPECT_LE(spawner()->max_of_wave, 14);
}
