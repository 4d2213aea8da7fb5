/*
 * Walks navigation agents over a small baked floor, frame by frame at a sixtieth of a second, and
 * checks where they end up and what they report about their path. The first step matters to nearly
 * all the tests: it bakes the mesh and puts the agents on it, so obstacles and placement settings
 * go in before it and destinations normally after it. From there the tests stop, move, disable,
 * warp or destroy things mid-walk and compare positions before and after. Tests on the plain
 * NavWorld fixture start with no level, to cover a missing or late mesh and loading from scene
 * data.
 */
#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "nav_fixture.h"

using namespace engine;
using namespace navtest;

namespace {

class Agent : public NavWorld {
protected:
    // A baked 20 x 20 floor (the bake runs in the first frame's start).
    void SetUp() override {
        // The level comes first because floor20() hangs its box under the object that make_level()
        // creates.
        make_level();
        floor20();
    }
};

struct Trip {
    const char* name;
    vec3 from, to;
    bool wall;  // a blocking wall across x = 0 between the two
};
// GoogleTest finds this function by argument type and prints the case name in a failure instead of
// the raw bytes of the struct.
void PrintTo(const Trip& c, std::ostream* os) { *os << c.name; }

// The wall case starts and ends on opposite sides of x = 0, so the straight line between the
// points is blocked.
const Trip kTrips[] = {
    {"straight_across", {-8.f, 0.f, -8.f}, {8.f, 0.f, 8.f}, false},
    {"short_hop", {2.f, 0.f, 2.f}, {4.f, 0.f, 1.f}, false},
    {"around_a_wall", {-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, true},
};

class AgentTrip : public Agent, public ::testing::WithParamInterface<Trip> {};

TEST_P(AgentTrip, reaches_the_destination_within_one_unit_and_never_crosses_obstacles) {
    const Trip& t = GetParam();
    // Added before the first step so that the bake includes it. It covers x from -0.5 to 0.5 and z
    // from -6 to 6, which leaves four units of floor free at each end.
    if (t.wall) box({0.f, 1.f, 0.f}, {1.f, 2.f, 12.f}, false);
    NavMeshAgent* a = agent(t.from);
    step();
    ASSERT_TRUE(a->is_on_nav_mesh());
    ASSERT_TRUE(a->set_destination(t.to));
    EXPECT_TRUE(a->has_path());
    EXPECT_FALSE(a->path_pending());
    const float straight = flat_distance(t.from, t.to);
    if (t.wall) {
        // The path goes round the wall's end, well past the straight line.
        EXPECT_GT(a->remaining_distance(), straight + 2.f);
    } else {
        EXPECT_NEAR(a->remaining_distance(), straight, 0.3f);
    }
    bool crossed = false;
    bool arrived = step_until([&] {
        // Checked in each frame, since looking only at the end position would miss an agent that
        // cut through the wall.
        vec3 p = a->transform().position();
        // Inside the wall, widened by the agent's radius less a little slack.
        if (t.wall && std::abs(p.x) < 0.8f && std::abs(p.z) < 6.3f) crossed = true;
        // Being near the goal is not enough: the path must also be finished, or the zero distance
        // and zero velocity expected below would be read too early.
        return flat_distance(p, t.to) < 1.f && !a->has_path();
    });
    EXPECT_TRUE(arrived) << "ended at " << a->transform().position().x << ", " << a->transform().position().z;
    EXPECT_FALSE(crossed);
    EXPECT_NEAR(a->transform().position().y, 0.f, 0.15f);
    EXPECT_EQ(a->remaining_distance(), 0.f);
    EXPECT_LT(glm::length(a->velocity()), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Trips, AgentTrip, ::testing::ValuesIn(kTrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Agent, is_placed_on_the_nearest_mesh_point_raised_by_its_base_offset) {
    NavMeshAgent* a = agent({3.f, 1.5f, -2.f});
    // Set before the first step, because that is when the agent is placed on the mesh.
    a->base_offset = 0.25f;
    step();
    ASSERT_TRUE(a->is_on_nav_mesh());
    vec3 p = a->transform().position();
    EXPECT_NEAR(p.x, 3.f, 0.05f);
    EXPECT_NEAR(p.z, -2.f, 0.05f);
    // The floor's top is at 0, so the agent drops from 1.5 to its offset of 0.25.
    EXPECT_NEAR(p.y, 0.25f, 0.15f);
}

TEST_F(Agent, stopping_holds_it_still_keeping_its_path_and_resuming_carries_on) {
    NavMeshAgent* a = under_way({-8.f, 0.f, 0.f}, {8.f, 0.f, 0.f}, 40);
    const vec3 before = a->transform().position();
    // Makes sure the agent has really left its start, otherwise standing still later would prove
    // nothing.
    ASSERT_GT(before.x, -7.5f) << "it should be under way";
    const float left = a->remaining_distance();
    a->set_stopped(true);
    EXPECT_TRUE(a->is_stopped());
    // The velocity is zero right after the call, before another frame runs.
    EXPECT_EQ(glm::length(a->velocity()), 0.f);
    step(60);
    // Compared exactly: a stopped agent may not drift at all in sixty frames.
    EXPECT_EQ(a->transform().position(), before);
    EXPECT_TRUE(a->has_path());
    EXPECT_NEAR(a->remaining_distance(), left, 0.05f);
    a->set_stopped(false);
    step(10);
    EXPECT_GT(a->transform().position().x, before.x + 0.1f);
    EXPECT_TRUE(arrives(a, {8.f, 0.f, 0.f}));
}

TEST_F(Agent, a_destination_given_while_stopped_waits_for_the_resume) {
    NavMeshAgent* a = agent({0.f, 0.f, 0.f});
    step();
    a->set_stopped(true);
    ASSERT_TRUE(a->set_destination({6.f, 0.f, 0.f}));
    // The path is worked out even while the agent is stopped; only the walking waits.
    EXPECT_TRUE(a->has_path());
    step(60);
    EXPECT_NEAR(a->transform().position().x, 0.f, 1e-4f);
    a->set_stopped(false);
    EXPECT_TRUE(arrives(a, {6.f, 0.f, 0.f}));
}

TEST_F(Agent, reset_path_halts_and_forgets_the_path) {
    NavMeshAgent* a = under_way({-8.f, 0.f, 0.f}, {8.f, 0.f, 0.f}, 30);
    a->reset_path();
    EXPECT_FALSE(a->has_path());
    EXPECT_EQ(a->remaining_distance(), 0.f);
    // Taken after the reset and with no step between, so any sliding on from the earlier speed
    // would show as a difference.
    const vec3 at = a->transform().position();
    step(30);
    EXPECT_EQ(a->transform().position(), at);
}

TEST_F(Agent, stops_short_by_its_stopping_distance) {
    NavMeshAgent* a = agent({-8.f, 0.f, 0.f});
    a->stopping_distance = 5.f;
    step();
    ASSERT_TRUE(a->set_destination({8.f, 0.f, 0.f}));
    // The path ending is the sign that the agent considers itself arrived, here about five units
    // before the goal.
    ASSERT_TRUE(step_until([&] { return !a->has_path(); }));
    const float left = flat_distance(a->transform().position(), {8.f, 0.f, 0.f});
    EXPECT_LE(left, 5.f + 1e-3f);
    // The lower bound catches an agent that runs on well past its stopping distance, the upper one
    // an agent that gives up too early.
    EXPECT_GT(left, 4.5f);
    // More frames after the stop show that it does not creep closer.
    step(30);
    EXPECT_NEAR(flat_distance(a->transform().position(), {8.f, 0.f, 0.f}), left, 1e-4f);
}

TEST_F(Agent, without_braking_it_keeps_full_speed_to_the_end) {
    // Frames spent on the last metre, with and without braking.
    auto last_metre = [&](bool braking, const char* name) {
        NavMeshAgent* a = agent({-8.f, 0.f, 0.f}, name);
        a->auto_braking = braking;
        step();
        EXPECT_TRUE(a->set_destination({0.f, 0.f, 0.f}));
        // This returns once the agent is less than one unit from the goal, so the loop below
        // counts only the frames of the last metre.
        EXPECT_TRUE(arrives(a, {0.f, 0.f, 0.f}));
        int frames = 0;
        // The limit keeps an agent that never finishes from hanging the test.
        while (a->has_path() && frames < 600) {
            step();
            ++frames;
        }
        // With braking the agent may finish up to 0.06 short of the goal; without it, it has to
        // land on the point itself.
        EXPECT_LT(flat_distance(a->transform().position(), {0.f, 0.f, 0.f}), braking ? 0.06f : 1e-4f);
        // Both runs use the same start and goal, so the first agent is switched off before the
        // second sets out.
        a->game_object().set_active(false);
        return frames;
    };
    const int braking = last_metre(true, "Braking");
    const int coasting = last_metre(false, "Coasting");
    // The speed is not set here, so this relies on the agent's default. At 3.5 units per second a
    // metre takes about 17 frames, and the tolerance accepts 16 to 19.
    EXPECT_NEAR(coasting, 60.f / 3.5f, 2.f) << "a metre at 3.5 units per second";
    EXPECT_GE(braking, coasting + 5);
}

TEST_F(Agent, turns_toward_its_velocity_only_when_updating_rotation) {
    NavMeshAgent* turner = agent({-8.f, 0.f, -4.f}, "Turner");
    NavMeshAgent* fixed = agent({-8.f, 0.f, 4.f}, "Fixed");
    fixed->update_rotation = false;
    step();
    turner->set_destination({8.f, 0.f, -4.f});
    fixed->set_destination({8.f, 0.f, 4.f});
    step(90);
    vec3 f = turner->transform().forward();
    // The x part of a unit vector is the cosine of its angle to +X, so 0.95 allows about 18
    // degrees of error.
    EXPECT_GT(f.x, 0.95f) << "faces +X, the way it walks";
    // The object was created unrotated and walks the same way as the other, so any turn would come
    // from the agent.
    EXPECT_NEAR(angle_between(fixed->transform().rotation(), identity_rotation()), 0.f, 1e-3f);
}

TEST_F(Agent, follows_its_object_when_game_code_moves_it) {
    NavMeshAgent* a = under_way({-8.f, 0.f, 0.f}, {8.f, 0.f, 0.f}, 10);
    // Writes the transform directly instead of calling warp(), as game code might, and puts the
    // agent six units off its route.
    a->transform().set_position({4.f, 0.f, 6.f});
    step();
    // The agent has already walked for one frame from its new place, so z may be slightly off 6.
    EXPECT_NEAR(a->transform().position().z, 6.f, 0.2f) << "it carries on from where it was put";
    EXPECT_TRUE(a->has_path());
    EXPECT_TRUE(arrives(a, {8.f, 0.f, 0.f}));
}

TEST_F(Agent, freezes_when_time_is_stopped) {
    NavMeshAgent* a = under_way({-8.f, 0.f, 0.f}, {8.f, 0.f, 0.f}, 20);
    // The frames below still run, but with a time scale of zero they must not move the agent.
    world.set_time_scale(0.f);
    const vec3 at = a->transform().position();
    step(60);
    EXPECT_EQ(a->transform().position(), at);
    world.set_time_scale(1.f);
    step(10);
    EXPECT_GT(a->transform().position().x, at.x + 0.1f);
}

struct Refusal {
    const char* name;
    vec3 destination;
    const char* logged;
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

// The first two points miss the mesh, one sideways and one by height. The third lies on the mesh
// but on a separate piece, which is why it expects a different message.
const Refusal kRefusals[] = {
    {"far_off_the_mesh", {500.f, 0.f, 500.f}, "is off the navigation mesh"},
    {"high_above_the_mesh", {0.f, 30.f, 0.f}, "is off the navigation mesh"},
    {"on_an_island", {40.f, 0.f, 0.f}, "cannot be reached"},
};

class AgentRefusal : public Agent, public ::testing::WithParamInterface<Refusal> {};

TEST_P(AgentRefusal, has_no_path_stays_put_and_logs_once) {
    // Covers x from 37 to 43 while the main floor ends at 10. It has to be there before the first
    // step to be part of the bake.
    box({40.f, -0.5f, 0.f}, {6.f, 1.f, 6.f});  // an island nothing connects to
    NavMeshAgent* a = agent({0.f, 0.f, 0.f});
    step();
    LogCapture logs;
    EXPECT_FALSE(a->set_destination(GetParam().destination));
    // The same request is repeated on purpose: both calls must fail, but only one message may be
    // logged.
    EXPECT_FALSE(a->set_destination(GetParam().destination));
    EXPECT_FALSE(a->has_path());
    EXPECT_EQ(logs.count(GetParam().logged), 1);
    const vec3 at = a->transform().position();
    step(30);
    EXPECT_EQ(a->transform().position(), at);
    // A good destination afterwards still works.
    EXPECT_TRUE(a->set_destination({3.f, 0.f, 0.f}));
}

INSTANTIATE_TEST_SUITE_P(Refusals, AgentRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses the bare fixture, so no surface exists and the step has nothing to bake.
TEST_F(NavWorld, without_a_mesh_an_agent_has_no_path_and_stays_put) {
    NavMeshAgent* a = agent({1.f, 0.f, 1.f});
    step();
    LogCapture logs;
    EXPECT_FALSE(a->set_destination({5.f, 0.f, 5.f}));
    EXPECT_FALSE(a->set_destination({5.f, 0.f, 5.f}));
    EXPECT_EQ(logs.count("NavMeshAgent 'Agent'"), 1);
    EXPECT_FALSE(a->has_path());
    EXPECT_FALSE(a->is_on_nav_mesh());
    step(30);
    // The agent must stay exactly where it was created, with no snapping to a mesh.
    EXPECT_EQ(a->transform().position(), vec3(1.f, 0.f, 1.f));
    EXPECT_EQ(glm::length(a->velocity()), 0.f);
}

TEST_F(NavWorld, an_agent_asked_to_move_before_the_bake_sets_off_once_the_mesh_is_there) {
    // The agent is created, and given its destination, before the level exists.
    NavMeshAgent* a = agent({-5.f, 0.f, 0.f});
    // The call reports failure because there is no mesh yet, but the agent keeps the destination.
    EXPECT_FALSE(a->set_destination({5.f, 0.f, 0.f}));
    make_level();
    floor20();
    step();
    // No second request was made: the step baked the mesh, and the agent took up its remembered
    // destination by itself.
    EXPECT_TRUE(a->has_path());
    EXPECT_TRUE(arrives(a, {5.f, 0.f, 0.f}));
}

TEST_F(Agent, destroying_the_surface_mid_walk_leaves_agents_standing) {
    NavMeshAgent* a = under_way({-8.f, 0.f, 0.f}, {8.f, 0.f, 0.f}, 20);
    world.destroy(level);
    // The agent's state is checked after a step that follows the destruction of the level, and the
    // path must be gone by then.
    step();
    EXPECT_FALSE(a->has_path());
    EXPECT_FALSE(a->is_on_nav_mesh());
    const vec3 at = a->transform().position();
    step(20);
    EXPECT_EQ(a->transform().position(), at);
    EXPECT_FALSE(a->set_destination({8.f, 0.f, 0.f}));
}

TEST_F(Agent, destroying_or_disabling_agents_mid_walk_leaves_the_others_walking) {
    NavMeshAgent* gone = agent({-8.f, 0.f, -3.f}, "Gone");
    NavMeshAgent* off = agent({-8.f, 0.f, 0.f}, "Off");
    NavMeshAgent* walker = agent({-8.f, 0.f, 3.f}, "Walker");
    step();
    // Each agent is sent 16 units along x from its own place, so the three walk side by side on
    // separate lines.
    for (auto* a : {gone, off, walker}) ASSERT_TRUE(a->set_destination(a->transform().position() + vec3(16.f, 0, 0)));
    step(20);
    world.destroy(&gone->game_object());
    off->set_enabled(false);
    // Disabling takes the agent off the mesh and drops its path at once, without waiting for a
    // frame.
    EXPECT_FALSE(off->is_on_nav_mesh());
    EXPECT_FALSE(off->has_path());
    const vec3 off_at = off->transform().position();
    step(20);
    EXPECT_EQ(off->transform().position(), off_at);
    EXPECT_TRUE(arrives(walker, {8.f, 0.f, 3.f}));
    off->set_enabled(true);
    // Enabling puts it back on the mesh at once too, so it can accept a new destination before the
    // next step.
    EXPECT_TRUE(off->is_on_nav_mesh());
    EXPECT_TRUE(off->set_destination({8.f, 0.f, 0.f}));
}

TEST_F(Agent, warp_moves_onto_the_mesh_and_refuses_where_there_is_none) {
    NavMeshAgent* a = agent({0.f, 0.f, 0.f});
    step();
    // The target is one unit above the floor; the agent must end on the floor and not at the
    // height asked for. The result is checked without a step because the move happens inside the
    // call.
    EXPECT_TRUE(a->warp({6.f, 1.f, 6.f}));
    EXPECT_NEAR(a->transform().position().y, 0.f, 0.15f);
    EXPECT_NEAR(a->transform().position().x, 6.f, 0.05f);
    // The floor ends at x = 10, so there is no mesh anywhere near this point.
    EXPECT_FALSE(a->warp({100.f, 0.f, 0.f}));
}

TEST_F(NavWorld, agents_and_surfaces_load_from_scene_data) {
    std::string err;
    auto desc = Assets::instance().parse_scene_text("nav_scene", R"({"objects": [
        {"name": "Level", "components": [{"type": "NavMeshSurface", "agent_radius": 0.3, "cell_size": 0.25}],
         "children": [{"name": "Floor", "position": [0, -0.5, 0],
                       "components": [{"type": "NavMeshSource", "size": [20, 1, 20]}]},
                      {"name": "Crate", "position": [0, 1, 0],
                       "components": [{"type": "NavMeshSource", "size": [2, 2, 2], "walkable": false}]}]},
        {"name": "Runner", "position": [-6, 0, 0],
         "components": [{"type": "NavMeshAgent", "speed": 6, "stopping_distance": 0.5, "base_offset": 1}]}
    ]})", err);
    // Stops here if the text did not parse, since the next line dereferences the result.
    ASSERT_TRUE(desc) << err;
    ASSERT_TRUE(world.load_scene_desc(*desc, &err)) << err;
    step();
    auto* a = world.find("Runner")->get_component<NavMeshAgent>();
    auto* s = world.find("Level")->get_component<NavMeshSurface>();
    EXPECT_EQ(a->speed, 6.f);
    EXPECT_EQ(a->stopping_distance, 0.5f);
    EXPECT_FLOAT_EQ(s->agent_radius, 0.3f);
    EXPECT_TRUE(s->has_mesh());
    // The base offset of 1 from the scene data lifts the agent above the floor at 0.
    EXPECT_NEAR(a->transform().position().y, 1.f, 0.15f);
    // The crate covers x from -1 to 1 on the straight line to the goal, so the route has to bend
    // round it.
    EXPECT_TRUE(a->set_destination({6.f, 0.f, 0.f}));
    EXPECT_TRUE(step_until([&] { return !a->has_path(); }));
    // The loaded stopping distance is 0.5, so the agent ends about that far from the goal, with
    // 0.1 to spare.
    EXPECT_LT(flat_distance(a->transform().position(), {6.f, 0.f, 0.f}), 0.6f);
}

}  // namespace
