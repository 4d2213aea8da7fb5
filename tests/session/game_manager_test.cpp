/*
 * Checks when a level counts as won or lost and what the HUD is then told. The tests load a small
 * JSON scene, step it in frames of 1/60 s and write GameManager's static counters by hand in place
 * of a real fight, then read the outcome from is_game_ended() and the event log. Scene start
 * clears those statics, so a test that wants a win sets waves_completed after loading. An ending
 * has two stages: the game is marked ended first, and the "game_is_ended" message follows 0.4 s
 * later.
 */
#include "game/session/game_manager.h"

#include "game/enemies/waves/enemy_spawner.h"
#include "tests/support/game_test_support.h"

using game::GameManager;

namespace {

// The HUD object with the session state, a disabled spawner holding the
// per-level vehicle tables, and the voice-cue object.
std::string scene(int helis, int humvees, int drones) {
    // The count sits at index 2, the entry for level 2, with zeros before it. Reading the table at
    // the wrong level would give 0 vehicles owed, not the number a test asked for.
    auto table = [](int n) { return "[0, 0, " + std::to_string(n) + "]"; };
    return R"({"objects": [
      {"name": "spawner", "tag": "enemy_spawner", "components": [{"type": "enemy_spawner", "enabled": false,
        "number_of_waves": [0, 0, 1], "number_of_helis": )" + table(helis) + R"(, "number_of_humvees": )" +
           table(humvees) + R"(, "number_of_drone": )" + table(drones) + R"(}]},
      {"name": "hud", "tag": "ingamegui", "components": [{"type": "GameManager"}]},
      {"name": "sound", "tag": "interactive_sound"}
    ]})";
}

class LevelEnd : public game_test::GameWorld {
protected:
    void SetUp() override {
        // Must be set before the scene loads, because the owed vehicles are looked up in the
        // tables by level number.
        GameManager::level_no = 2;
    }
    GameManager* manager() { return world.find("hud")->get_component<GameManager>(); }
    std::vector<game_test::Event> results() { return log.messages("game_is_ended"); }
    // Takes effect within the call: a test may check is_game_ended() right after it, without a
    // step.
    void player_dies() { world.find("hud")->send_message("player_dead"); }
};

}  // namespace

TEST_F(LevelEnd, check_waits_for_the_last_wave_even_with_the_field_empty) {
    load(scene(0, 0, 0));
    // Two seconds, far longer than the six frames and 0.4 s a win needs. With no vehicles owed and
    // no soldiers alive, the unset waves_completed is all that holds the level open.
    step(120);
    EXPECT_TRUE(results().empty());
    EXPECT_FALSE(manager()->is_game_ended());
}

TEST_F(LevelEnd, a_level_owing_no_vehicles_is_won_on_the_sixth_frame_and_reported_0_4_s_later) {
    load(scene(0, 0, 0));
    step();
    GameManager::waves_completed = true;
    step(5);
    EXPECT_FALSE(manager()->is_game_ended());
    step();
    ASSERT_TRUE(manager()->is_game_ended());
    const double ended_at = world.time().time;
    EXPECT_TRUE(results().empty()) << "the HUD hears of it only after the delay";
    ASSERT_TRUE(step_until([&] { return !results().empty(); }, 60));
    auto r = results();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].fields["value"], "true");
    EXPECT_EQ(r[0].fields["tag"], "ingamegui");
    // The message can go out only on a frame, so it may come up to one frame after the exact 0.4
    // s; the 1e-6 absorbs rounding.
    EXPECT_NEAR(r[0].time - ended_at, 0.4, 1.0 / 60 + 1e-6);
    EXPECT_EQ(log.messages("play_mission_accomplished").size(), 1u);
    auto end = log.of_kind("level_end");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].fields["won"], true);
    EXPECT_EQ(end[0].time, r[0].time);
}

TEST_F(LevelEnd, owed_vehicles_and_live_soldiers_keep_the_level_open) {
    struct Case {
        const char* what;
        int helis, humvees, drones;      // owed by the tables
        int heli_d, humvee_d, drone_d;   // destroyed
        bool soldier_alive;
        bool won;
    };
    // Each case that stays open fails exactly one condition, so a broken check shows up by name.
    // The surplus case, 3 helicopters destroyed against 1 owed, rules out a test for equality: the
    // level must be won once at least the owed number is gone.
    const Case cases[] = {
        {"everything destroyed", 2, 1, 1, 2, 1, 1, false, true},
        {"a drone still in the air", 0, 0, 1, 0, 0, 0, false, false},
        {"one helicopter short", 2, 0, 0, 1, 0, 0, false, false},
        {"more destroyed than owed", 1, 0, 0, 3, 0, 0, false, true},
        {"a live soldier", 0, 0, 0, 0, 0, 0, true, false},
    };
    for (const auto& c : cases) {
        engine::World w;
        game_test::EventLog events;
        w.set_event_sink(&events);
        ASSERT_TRUE(game_test::load_scene_text(w, scene(c.helis, c.humvees, c.drones)));
        if (c.soldier_alive) w.create_object("soldier")->set_tag("enemy_soldier");
        // One frame lets the scene start and clear the counters; values written before it would be
        // lost, including those meant to differ from the previous case.
        w.step(1.f / 60);
        GameManager::waves_completed = true;
        GameManager::heli_destroyed = c.heli_d;
        GameManager::humvee_destroyed = c.humvee_d;
        GameManager::drone_destroyed = c.drone_d;
        // A win needs about 6 frames to be noticed and 24 more for the 0.4 s delay, so 60 frames
        // also give a wrong win time to appear.
        for (int i = 0; i < 60; ++i) w.step(1.f / 60);
        auto r = events.messages("game_is_ended");
        if (c.won) {
            ASSERT_EQ(r.size(), 1u) << c.what;
            EXPECT_EQ(r[0].fields["value"], "true") << c.what;
        } else {
            EXPECT_TRUE(r.empty()) << c.what;
        }
        // The log is declared after the world and so is destroyed first; detaching it keeps the
        // world from holding a pointer to a dead sink during its own destruction.
        w.set_event_sink(nullptr);
    }
}

TEST_F(LevelEnd, a_soldier_retagged_dead_no_longer_holds_the_level) {
    load(scene(0, 0, 0));
    auto* soldier = world.create_object("soldier");
    soldier->set_tag("enemy_soldier");
    step();
    GameManager::waves_completed = true;
    step(30);
    EXPECT_FALSE(manager()->is_game_ended());
    // The object stays in the world and just its tag changes, which shows that live soldiers are
    // counted by tag.
    soldier->set_tag("dead_soldier");
    step(6);
    EXPECT_TRUE(manager()->is_game_ended());
}

// A death and a win close together: the end starts once, the sound follows the
// first result, and the result sent 0.4 s later is the one current then.
TEST_F(LevelEnd, death_and_win_inside_and_outside_the_result_window) {
    struct Case {
        const char* what;
        int waves_frame;  // frame at which the last wave is out (-1: never); the win follows 6 frames later
        int death_frame;  // frame at which "player_dead" arrives (-1: never)
        const char* result;
        int success_sounds, fail_sounds;
    };
    // With the last wave out at frame 1 the win comes about frame 7 and its result about frame 31,
    // so a death at 19 turns the result to "false" while one at 40 is too late. After a death at
    // frame 2 the result is due about frame 26: a win near frame 7 turns it to "true", one near
    // frame 46 does not. The sound was already played for whichever came first.
    const Case cases[] = {
        {"win only", 1, -1, "true", 1, 0},
        {"death only", -1, 1, "false", 0, 1},
        {"death inside the window after a win", 1, 19, "false", 1, 0},
        {"death after the result was sent", 1, 40, "true", 1, 0},
        {"win inside the window after a death", 1, 2, "true", 0, 1},
        {"win after the result of a death", 40, 2, "false", 0, 1},
    };
    for (const auto& c : cases) {
        engine::World w;
        game_test::EventLog events;
        w.set_event_sink(&events);
        GameManager::waves_completed = false;
        ASSERT_TRUE(game_test::load_scene_text(w, scene(0, 0, 0)));
        for (int frame = 0; frame < 90; ++frame) {
            if (frame == c.waves_frame) GameManager::waves_completed = true;
            if (frame == c.death_frame) w.find("hud")->send_message("player_dead");
            w.step(1.f / 60);
        }
        auto r = events.messages("game_is_ended");
        ASSERT_EQ(r.size(), 1u) << c.what;
        EXPECT_EQ(r[0].fields["value"], c.result) << c.what;
        EXPECT_EQ(events.messages("play_mission_accomplished").size(), static_cast<std::size_t>(c.success_sounds))
            << c.what;
        EXPECT_EQ(events.messages("play_generic_mission_fail").size(), static_cast<std::size_t>(c.fail_sounds))
            << c.what;
        w.set_event_sink(nullptr);
    }
}

TEST_F(LevelEnd, a_pause_holds_the_pending_result_and_the_first_enemy_goes_with_it) {
    load(scene(0, 0, 0));
    auto* first = world.create_object("heli");
    first->set_tag("Enemy");
    auto* second = world.create_object("humvee");
    second->set_tag("Enemy");
    step();
    player_dies();
    EXPECT_TRUE(manager()->is_game_ended());
    world.set_time_scale(0.f);
    // Two seconds of frames at time scale 0: the delay runs on game time, so the result stays
    // pending until the scale is 1 again.
    step(120);
    EXPECT_TRUE(results().empty());
    world.set_time_scale(1.f);
    ASSERT_TRUE(step_until([&] { return !results().empty(); }, 60));
    EXPECT_EQ(results()[0].fields["value"], "false");
    step();
    EXPECT_EQ(world.find("heli"), nullptr);
    EXPECT_NE(world.find("humvee"), nullptr);
}

TEST_F(LevelEnd, per_level_counters_reset_at_every_scene_start_but_the_run_counters_do_not) {
    // Values other than the defaults, set before loading, so that a counter left alone can be told
    // from one that was reset. The scene has no game_starter, which is what raises
    // level_start_count, so that stays at 5.
    GameManager::soldier_killed = 7;
    GameManager::headshots = 3;
    GameManager::heli_destroyed = 2;
    GameManager::humvee_destroyed = 1;
    GameManager::drone_destroyed = 4;
    GameManager::waves_completed = true;
    GameManager::level_start_count = 5;
    GameManager::rate_iterator = 2;
    load(scene(0, 0, 0));
    step();
    EXPECT_EQ(GameManager::soldier_killed, 0);
    EXPECT_EQ(GameManager::headshots, 0);
    EXPECT_EQ(GameManager::heli_destroyed, 0);
    EXPECT_EQ(GameManager::humvee_destroyed, 0);
    EXPECT_EQ(GameManager::drone_destroyed, 0);
    EXPECT_FALSE(GameManager::waves_completed);
    EXPECT_EQ(GameManager::level_start_count, 5);
    EXPECT_EQ(GameManager::rate_iterator, 2);
    EXPECT_EQ(GameManager::level_no, 2);
}

TEST_F(LevelEnd, owed_vehicles_come_from_the_spawner_tables_of_the_level) {
    // Three different numbers, so that two tables swapped by mistake would be noticed.
    load(scene(3, 2, 1));
    EXPECT_EQ(manager()->max_heli, 3);
    EXPECT_EQ(manager()->max_humvee, 2);
    EXPECT_EQ(manager()->max_drone, 1);
}
