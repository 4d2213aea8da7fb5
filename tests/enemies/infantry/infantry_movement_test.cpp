// Infantry movement on a small walkable field with the real soldier templates
// and their animation controllers: patrols, reactions, hand-over to the attack,
// bursts from cover, the first kind's blocker and pillar cycles, the golden freeze.
#include <set>

#include "game/enemies/damage/enemy_damage.h"
#include "game/enemies/fire/firing_stand_shooter.h"
#include "game/enemies/infantry/enemy_attacking_1.h"
#include "game/enemies/infantry/enemy_movement1.h"
#include "game/enemies/infantry/enemy_movement2.h"
#include "game/enemies/positions/dest_positions.h"
#include "game/player/golden_effect_controller.h"
#include "game/session/game_manager.h"
#include "game/session/in_game_gui.h"
#include "tests/support/game_test_support.h"

using game::enemy_attacking_1;
using game::enemy_movement1;
using game::enemy_movement2;
using nlohmann::json;

namespace {

// The defaults are empty arrays and not plain json values, which would be written out as null
// where the loader is given a list.
json point(const std::string& name, float x, float z, json components = json::array(), json children = json::array()) {
    return {{"name", name}, {"position", {x, 0, z}}, {"components", components}, {"children", children}};
}

// A 60 x 60 field: wandering points in a ring, firing points in front of the player.
// `firing` lists each firing point's cover kind ("is_blocker", "is_pillar" or "").
std::string field(const std::vector<std::string>& firing, const json& extra = json::array()) {
    json wand = json::array(), wand_refs = json::array();
    for (int i = 0; i < 6; ++i) {
        const std::string n = game_test::named("w", i);
        // The points run from x = -12 to 13 in steps of 5 and alternate between z = 10 and 13; w3,
        // for one, lies at (3, 13).
        wand.push_back(point(n, -12.f + 5.f * static_cast<float>(i), 10.f + 3.f * static_cast<float>(i % 2)));
        wand_refs.push_back("Wander/" + n);
    }
    json fire = json::array(), fire_refs = json::array();
    for (std::size_t i = 0; i < firing.size(); ++i) {
        const std::string n = game_test::named("f", static_cast<int>(i));
        // f0 lies at x = -10, f1 at -3, f2 at 4, all at z = -5. Tests rely on these places. The
        // ground ends at x = 30, so a seventh point, at 32, would be off the walkable field.
        const float x = -10.f + 7.f * static_cast<float>(i);
        json props = {{"type", "target_properties"}};
        json children = json::array();
        if (firing[i] == "is_blocker") props["is_blocker"] = true;
        if (firing[i] == "is_pillar") {
            props["is_pillar"] = true;
            // The step-out spot is a child of its pillar point, so its position is relative: for
            // f0 it comes to x = -10 + 2.5 = -7.5. The reference has to spell the whole path, as
            // each pillar's child has the same name.
            props["pillar_new_destination"] = "Firing/" + n + "/step_out";
            children.push_back({{"name", "step_out"}, {"position", {2.5, 0, 0}}});
        }
        fire.push_back(point(n, x, -5.f, json::array({props}), children));
        fire_refs.push_back("Firing/" + n);
    }
    // The ground is one metre thick and centred at -0.5, which puts its top at height 0, where the
    // points are. The player stands at z = -25, twenty metres beyond the firing points, and
    // soldiers are spawned on the far side, so they run towards him. The extra pair of braces
    // around a component makes a list with one object in it.
    json objects = {
        {{"name", "hud"}, {"tag", "ingamegui"}, {"components", {{{"type", "InGameGUI"}}}}},
        {{"name", "voice"}, {"tag", "interactive_sound"}},
        {{"name", "Player"}, {"tag", "Player"}, {"position", {0, 1, -25}}},
        {{"name", "MainCamera"}, {"tag", "MainCamera"}, {"position", {0, 2.6, -25}}, {"components", {{{"type", "Camera"}}}}},
        {{"name", "Level"}, {"components", {{{"type", "NavMeshSurface"}}}},
         {"children", {{{"name", "Ground"}, {"position", {0, -0.5, 0}},
                        {"components", {{{"type", "NavMeshSource"}, {"size", {60, 1, 60}}}}}}}}},
        {{"name", "Wander"}, {"tag", "dest_wand"},
         {"components", {{{"type", "position_distributor"}, {"wandering_pos", wand_refs}}}}, {"children", wand}},
        {{"name", "Firing"}, {"tag", "dest_pos"}, {"components", {{{"type", "dest_positions"}, {"dest_pos", fire_refs}}}},
         {"children", fire}},
    };
    for (const auto& o : extra) objects.push_back(o);
    return json{{"objects", objects}}.dump();
}

// Each test loads a field, spawns a soldier from its real template and then either sends it
// messages or waits with step_until for a state to appear. The frame limits given to step_until
// are at 60 a second, so 60 * 20 is twenty seconds.
class InfantryMovement : public game_test::GameWorld {
protected:
    // The level number is static and outlives a test, so it is set anew for each one, before any
    // field is loaded.
    InfantryMovement() { game::GameManager::level_no = 3; }
    engine::GameObject* spawn(const char* kind, engine::vec3 at, int spawn_id = 0, bool alerted = false) {
        std::string err;
        engine::TemplateRef ref{kind, engine::Assets::instance().get_template(kind, err)};
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return the soldier.
        EXPECT_TRUE(ref) << err;
        auto* s = world.instantiate(ref, at, engine::identity_rotation());
        // Sent before the soldier's first frame and before its spawn number, so an alerted soldier
        // has to cope with the alert while it does not yet know which attack point is its own.
        if (alerted) s->send_message("start_shooting", {}, false);
        s->send_message("my_spawn_id", spawn_id);
        return s;
    }
    // The Animator may sit on a child of the soldier, on the model and not on the root, so the
    // children are searched too.
    engine::Animator* anim(engine::GameObject* s) { return s->get_component_in_children<engine::Animator>(); }
    bool in_state(engine::GameObject* s, const char* name) { return anim(s)->current_state().is_name(name); }
    // An alerted wave soldier half a second into its run to its attack point; null if it is not running.
    engine::GameObject* running_attacker() {
        load(field({"", "", ""}));
        step();
        // Spawn number 1 leads to f1 at (-3, -5), about 31 m away, so after half a second most of
        // the run is still ahead and the tests can interrupt it.
        auto* s = spawn("soldier", {-10, 0, 25}, 1, true);
        step(30);
        return s->get_component<enemy_attacking_1>()->is_running ? s : nullptr;
    }
};

TEST_F(InfantryMovement, a_second_kind_soldier_shot_while_idle_skips_the_reaction_and_attacks) {
    load(field({"", "", ""}));
    auto* s = spawn("soldier", {0, 0, 10});
    step(2);  // idle until its first wandering point comes
    auto* m2 = s->get_component<enemy_movement2>();
    auto* a1 = s->get_component<enemy_attacking_1>();
    // Guards the premise: a soldier already walking would take the path with the first reaction,
    // and the checks below would be about something else.
    ASSERT_FALSE(m2->is_normal_moving);
    s->send_message("damage_is", 10.f);
    // The hit changes the state inside send_message, so it can be read without a step.
    EXPECT_EQ(m2->states.current_state_name, "hit_state_2");
    ASSERT_TRUE(step_until([&] { return a1->enabled(); }, 180));
    EXPECT_FALSE(m2->enabled());
    EXPECT_FALSE(m2->is_chukanna) << "no first reaction";
    EXPECT_TRUE(step_until([&] { return a1->is_running; }, 10)) << "it runs to its attack point";
}

TEST_F(InfantryMovement, a_second_kind_soldier_hit_while_walking_reacts_once_then_attacks) {
    load(field({"", "", ""}));
    auto* s = spawn("soldier", {0, 0, 10});
    auto* m2 = s->get_component<enemy_movement2>();
    auto* a1 = s->get_component<enemy_attacking_1>();
    // Both are awaited because the flag and the animation need not change in the same frame, and
    // the hit must land while the soldier is walking in both senses.
    ASSERT_TRUE(step_until([&] { return m2->is_normal_moving && in_state(s, "walk_state"); }, 120));
    s->send_message("damage_is", 10.f);
    EXPECT_TRUE(m2->agent->is_stopped());
    ASSERT_TRUE(step_until([&] { return in_state(s, "first_reaction_state"); }, 120));
    EXPECT_TRUE(m2->is_chukanna);
    s->send_message("damage_is", 10.f);  // during the reaction: "mover_speed" reads as moving, nothing happens
    s->send_message("start_shooting");   // and an alert after a hit is ignored
    EXPECT_EQ(m2->states.current_state_name, "first_reaction_state");
    EXPECT_FALSE(a1->enabled());
    ASSERT_TRUE(step_until([&] { return a1->enabled(); }, 120));
    // 100 less two hits of 10. The second one caused no new reaction but still took its health.
    EXPECT_EQ(s->get_component<game::enemy_damage>()->health_value, 80);
}

TEST_F(InfantryMovement, an_alerted_wave_soldier_attacks_from_its_spawn_points_attack_point_in_bursts) {
    load(field({"is_blocker", "", ""}));
    step();
    auto* s = spawn("soldier", {5, 0, 15}, 2, true);
    auto* a1 = s->get_component<enemy_attacking_1>();
    EXPECT_FALSE(s->get_component<enemy_movement2>()->enabled()) << "an alert before the first frame hands over at once";
    EXPECT_TRUE(a1->enabled());
    // Having a target and not running is not enough, as both could hold at other moments; the
    // third condition shows that the attack cycle at the point has begun.
    ASSERT_TRUE(step_until([&] { return a1->target_transform && !a1->is_running && a1->states.waiting_end_state; }, 60 * 20));
    EXPECT_EQ(a1->target_transform->name(), "f2");
    EXPECT_LT(glm::distance(s->transform().position(), world.find("Firing/f2")->transform().position()), 0.6f);

    std::vector<int> bursts;
    int at_cover = a1->bullet_count;
    bool covered = false;
    // A burst is what was fired between two entries into the crouch. Only the step on which the
    // crouch begins counts, so staying down adds nothing: with 12 shots at one entry and 21 at the
    // next the burst is 9. The loop ends after four bursts or ninety seconds.
    for (int frame = 0; frame < 60 * 90 && bursts.size() < 4; ++frame) {
        step();
        const bool now = in_state(s, "crouch_state");
        if (now && !covered) {
            bursts.push_back(a1->bullet_count - at_cover);
            at_cover = a1->bullet_count;
        }
        covered = now;
    }
    ASSERT_GE(bursts.size(), 3u);
    for (int b : bursts) {
        EXPECT_GE(b, 6);
        EXPECT_LE(b, 15);
    }
    EXPECT_GE(log.messages("play_attack").size(), bursts.size()) << "the attack line once per burst";
    // A burst is counted only when the soldier is back in cover, while its line is spoken earlier,
    // so one line may belong to a burst not yet counted.
    EXPECT_LE(log.messages("play_attack").size(), bursts.size() + 1);
    EXPECT_EQ(static_cast<int>(log.spawns("enemy_bullet").size()), a1->bullet_count);
}

TEST_F(InfantryMovement, a_golden_bullet_freezes_an_attacking_soldier_and_it_resumes_afterwards) {
    auto* s = running_attacker();
    ASSERT_TRUE(s);
    auto* a1 = s->get_component<enemy_attacking_1>();
    // The freeze takes both the flag and the message to the soldiers' tag. The flag is static, so
    // it must be lowered again before the test ends; the checks in between are EXPECTs, which do
    // not leave the test early.
    game::golden_effect_controller::is_golden_bullet = true;
    world.broadcast("enemy_soldier", "golden_shot_stop_navmesh_agent");
    const auto at = s->transform().position();
    const auto heading = s->transform().rotation();
    const int shots = a1->bullet_count;
    step(120);
    EXPECT_LT(glm::distance(at, s->transform().position()), 0.05f);
    EXPECT_FLOAT_EQ(engine::angle_between(heading, s->transform().rotation()), 0.f);
    EXPECT_EQ(a1->bullet_count, shots);
    // Lowering the flag is enough: no second message is sent, and the soldier has to find its way
    // back to its run by itself.
    game::golden_effect_controller::is_golden_bullet = false;
    step(60);
    EXPECT_GT(glm::distance(at, s->transform().position()), 1.f) << "back on its path";
}

TEST_F(InfantryMovement, a_first_kind_soldier_pops_up_fifteen_times_at_a_blocker_then_moves_to_another_point) {
    // All points are blockers, so that the soldier meets the same cycle wherever it is sent and
    // has another point to go to.
    load(field({"is_blocker", "is_blocker", "is_blocker"}));
    step();
    auto* s = spawn("soldier_cover", {0, 0, 8});
    auto* m1 = s->get_component<enemy_movement1>();
    step(5);
    s->send_message("start_shooting");
    // The number is negative until a firing point has been assigned.
    ASSERT_TRUE(step_until([&] { return m1->recieve_pos_firing >= 0; }, 5));
    const int first = m1->recieve_pos_firing;
    ASSERT_TRUE(step_until([&] { return m1->fifteen_times > 0; }, 60 * 20)) << "at the blocker it crouches and pops up";
    int most = 0;
    // The condition is evaluated as the steps go by, so it also records the highest count seen
    // before the point changes.
    ASSERT_TRUE(step_until([&] {
        most = std::max(most, m1->fifteen_times);
        return m1->recieve_pos_firing != first;
    }, 60 * 60));
    // The count goes from 14 back to 0 within one frame, so 15 never shows between steps.
    EXPECT_EQ(most, 14) << "the fifteenth pop-up moves it on at once";
    EXPECT_EQ(m1->fifteen_times, 0);
    EXPECT_TRUE(lines.contains("print for fire, for blocker"));
    EXPECT_GE(s->get_component<game::firing_stand_shooter>()->bullet_count, 15) << "it fired from its stands";
    // The new number comes first and the destination follows within a few frames. The number is an
    // index into the list field() wrote, so it also names the point: 2 is "Firing/f2".
    ASSERT_TRUE(step_until([&] { return m1->target_point_firing == world.find("Firing/f" + std::to_string(m1->recieve_pos_firing))->transform().position(); }, 30));
}

TEST_F(InfantryMovement, a_first_kind_soldier_steps_out_from_a_pillar_only_once) {
    load(field({"is_pillar", "is_pillar"}));
    step();
    auto* s = spawn("soldier_cover", {0, 0, 8});
    auto* m1 = s->get_component<enemy_movement1>();
    step(5);
    s->send_message("start_shooting");
    ASSERT_TRUE(step_until([&] { return m1->one_time; }, 60 * 20)) << "it reaches a pillar and steps out";
    // Kept for the second pillar, where an unchanged value shows that no new step-out spot was
    // taken.
    const auto step_out = m1->rec_pos_pillar;
    ASSERT_TRUE(step_until([&] { return m1->pillar_check; }, 60 * 5)) << "and fires from the step-out spot";
    EXPECT_LT(glm::distance(s->transform().position(), step_out->transform().position()), 2.f);
    const int first = m1->recieve_pos_firing;
    ASSERT_TRUE(step_until([&] { return m1->recieve_pos_firing != first; }, 60 * 20)) << "it leaves after its stand";
    // Still set after leaving; it is what marks the one step-out as used up.
    EXPECT_TRUE(m1->pillar_check);
    // At the second pillar it does not step out again and leaves 15 frames after a stand ends.
    ASSERT_TRUE(step_until([&] { return m1->pillar_bool; }, 60 * 20));
    EXPECT_EQ(m1->rec_pos_pillar, step_out);
    const auto frame = world.time().frame_count;
    ASSERT_TRUE(step_until([&] { return !m1->pillar_bool; }, 60 * 5));
    // The limit of 76 frames is the wait of 15, one more for the step on which it is noticed, and
    // a second of slack.
    EXPECT_LE(world.time().frame_count - frame, 16 + 60);
}

TEST_F(InfantryMovement, a_first_kind_soldier_patrols_and_looks_around_until_alerted) {
    load(field({"", ""}));
    step();
    auto* s = spawn("soldier_cover", {0, 0, 8});
    auto* m1 = s->get_component<enemy_movement1>();
    std::set<int> visited;
    std::set<int> looks;
    for (int i = 0; i < 60 * 60; ++i) {
        step();
        visited.insert(m1->recieve_pos_wand);
        // Recorded only while it looks around, as the field holds a value at other times too. The
        // set must come out as exactly 0 and 1, so a missing look fails as well as an unknown one.
        if (m1->seeing_around) looks.insert(m1->altering_look_here_there);
    }
    EXPECT_GE(visited.size(), 3u) << "it walks from point to point";
    EXPECT_EQ(looks, (std::set<int>{0, 1})) << "alternating the two look animations";
    EXPECT_FALSE(m1->firing_mode_activated);
}

TEST_F(InfantryMovement, a_dead_first_kind_soldier_loses_its_agent_and_stops) {
    load(field({"", ""}));
    step();
    auto* s = spawn("soldier_cover", {0, 0, 8});
    auto* m1 = s->get_component<enemy_movement1>();
    // Waits for a path, so that the agent certainly exists and is in use before the soldier dies.
    ASSERT_TRUE(step_until([&] { return m1->navmesh && m1->navmesh->has_path(); }, 60));
    s->send_message("damage_is", 100.f);
    step(2);
    EXPECT_TRUE(m1->is_soldier_dead);
    EXPECT_FALSE(m1->enabled());
    // This kind has its agent removed on death, whereas the attacking soldier in the next test
    // keeps his, stopped. The soldier object itself remains, so its components can still be read.
    EXPECT_FALSE(s->get_component<engine::NavMeshAgent>());
}

// Killed while it runs to its attack point, a soldier falls where it was hit: its
// agent stops instead of carrying the fallen parts on along the ground.
TEST_F(InfantryMovement, an_attacking_soldier_killed_on_the_run_falls_where_it_was_hit) {
    auto* s = running_attacker();
    ASSERT_TRUE(s);
    const auto at = s->transform().position();
    s->send_message("damage_is", 100.f);
    auto* agent = s->get_component<engine::NavMeshAgent>();
    ASSERT_TRUE(agent);
    // Must hold at once, before any step, or the agent would carry the body on for a frame.
    EXPECT_TRUE(agent->is_stopped());
    // Two and a half seconds, in which an agent still under way would have gone several metres,
    // far beyond the 0.05 allowed.
    step(150);
    EXPECT_LT(glm::distance(at, s->transform().position()), 0.05f) << "the agent carried the body on";
}

// Another soldier standing on the point (an attack point is a firing point too, so
// a first-kind soldier may hold it) keeps the runner's agent about a metre short of
// it for good: the run ends where it stalls and the soldier fires from there.
struct HeldShort {
    const char* kind;    // the runner's template
    const char* cover;   // the one firing point's kind
    engine::vec3 squat;  // where the other soldier's agent stands
    float radius;        // his agent's radius: what keeps the runner outside the distance that counts as there
};

// Adds the parameter to the fixture, so these cases share field() and spawn() with the plain
// tests.
class HeldShortOfThePoint : public InfantryMovement, public ::testing::WithParamInterface<HeldShort> {};

TEST_P(HeldShortOfThePoint, the_soldier_fires_from_where_his_run_stalls) {
    const HeldShort& c = GetParam();
    // Only an agent and no soldier: with speed 0 it stays where it is put, and its radius alone
    // keeps the runner away.
    json squatter = {{"name", "Squatter"},
                     {"position", {c.squat.x, c.squat.y, c.squat.z}},
                     {"components", {{{"type", "NavMeshAgent"}, {"speed", 0}, {"radius", c.radius}, {"height", 1.8}}}}};
    // The single firing point leaves the soldier no other place to go to, so it has to fire from
    // where it stalls or not at all.
    load(field({c.cover}, json::array({squatter})));
    step();
    auto* s = spawn(c.kind, {-4, 0, 20}, 0);
    step(5);
    s->send_message("start_shooting");
    // The two kinds count their shots in different components. An enabled attack component decides
    // for the second kind; otherwise the stand shooter is asked, and a soldier without one has
    // simply not fired yet.
    auto fired = [&] {
        if (auto* a1 = s->get_component<enemy_attacking_1>(); a1 && a1->enabled()) return a1->bullet_count > 0;
        auto* shooter = s->get_component<game::firing_stand_shooter>();
        return shooter && shooter->bullet_count > 0;
    };
    EXPECT_TRUE(step_until(fired, 60 * 20)) << c.kind << " at a " << c.cover << " point never fired";
}

// Squatters stand on f0 at (-10, -5), except for the pillar, where he blocks the step-out spot at
// x = -7.5. The first kind is kept off by wider agents than the second.
INSTANTIATE_TEST_SUITE_P(Kinds, HeldShortOfThePoint,
                         ::testing::Values(HeldShort{"soldier", "is_blocker", {-10, 0, -5}, 0.4f},
                                           HeldShort{"soldier", "", {-10, 0, -5}, 0.4f},
                                           HeldShort{"soldier_cover", "is_blocker", {-10, 0, -5}, 0.8f},
                                           HeldShort{"soldier_cover", "", {-10, 0, -5}, 0.8f},
                                           HeldShort{"soldier_cover", "is_pillar", {-7.5, 0, -5}, 1.8f}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ. Skipping the three characters of "is_" gives
                             // soldier_blocker; the empty cover is tested first, since skipping
                             // three characters of it would run past its end, and becomes
                             // soldier_open.
                             return std::string(info.param.kind) + "_" +
                                    (*info.param.cover ? info.param.cover + 3 : "open");
                         });

}  // namespace
