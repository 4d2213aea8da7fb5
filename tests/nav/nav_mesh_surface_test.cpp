/*
 * Checks how a NavMeshSurface bakes the box sources of a level into a mesh and how agents see the
 * result. Tests build a level through the fixture, add sources and agents, and step the world so
 * that the surface bakes in its start; some then call bake() by hand. The mesh is judged through
 * the agents, by is_on_nav_mesh, set_destination and warp. Settings and log captures must be in
 * place before the step that bakes. The fixture's world and current level are shared state, so the
 * looping tests destroy their objects and step again between rounds.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "nav_fixture.h"

using namespace engine;
using namespace navtest;

namespace {

using Surface = NavWorld;

TEST_F(Surface, bakes_when_placed_and_logs_one_line_with_triangles_and_time) {
    NavMeshSurface* s = make_level("Yard");
    floor20();
    LogCapture logs;
    EXPECT_FALSE(s->has_mesh()) << "nothing before the level's first frame";
    step();
    ASSERT_TRUE(s->has_mesh());
    EXPECT_GT(s->triangle_count(), 0);
    EXPECT_GT(s->polygon_count(), 0);
    ASSERT_EQ(logs.count("NavMeshSurface 'Yard'"), 1);
    // The expected text is built from the surface's own count, so the log line and the accessor
    // have to agree.
    EXPECT_TRUE(logs.contains("baked " + std::to_string(s->triangle_count()) + " triangles"));
    EXPECT_TRUE(logs.contains(" ms"));
}

TEST_F(Surface, without_bake_on_start_there_is_no_mesh_until_asked) {
    NavMeshSurface* s = make_level();
    // Has to be cleared before the first step, because that step is when the surface would bake.
    s->bake_on_start = false;
    floor20();
    step(2);
    EXPECT_FALSE(s->has_mesh());
    NavMeshAgent* a = agent({0.f, 0.f, 0.f});
    step();
    EXPECT_FALSE(a->is_on_nav_mesh());
    EXPECT_TRUE(s->bake());
    // No step lies between bake() and this check, so the agent must join within the bake call
    // itself.
    EXPECT_TRUE(a->is_on_nav_mesh()) << "agents join as soon as the mesh is there";
}

TEST_F(Surface, a_bake_that_cannot_work_logs_one_line_and_leaves_no_mesh) {
    enum Sources { None, ObstacleOnly, Floor };
    struct Case {
        const char* name;
        Sources sources;
        float cell_size, cell_height;
        // Part of the log line that has to appear exactly once.
        const char* logged;
    };
    const Case cases[] = {
        {"no sources", None, 0.2f, 0.1f, "no NavMeshSource to bake"},
        {"obstacles only", ObstacleOnly, 0.2f, 0.1f, "bake failed: nothing walkable"},
        // Settings too coarse for the level used to crash inside the bake.
        {"cells larger than the level", Floor, 400.f, 0.1f, "cell size 400 is too large for the level"},
        {"two cells across", Floor, 12.f, 0.1f, "cell size 12 is too large for the level"},
        {"cells taller than the agent", Floor, 0.2f, 50.f, "cell height 50 is too large for the agent height"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshSurface* s = make_level(c.name);
        s->cell_size = c.cell_size;
        s->cell_height = c.cell_height;
        // The trailing false makes the box an obstacle: it is there to be baked but offers no
        // ground to walk on.
        if (c.sources == ObstacleOnly) box({0.f, 1.f, 0.f}, {4.f, 2.f, 4.f}, false);
        if (c.sources == Floor) floor20();
        LogCapture logs;
        step();
        EXPECT_FALSE(s->has_mesh());
        EXPECT_EQ(logs.count(c.logged), 1);
        // Without this the failed surface would still be in the world when the next case bakes and
        // counts its log lines.
        world.destroy(level);
        step();
    }
}

TEST_F(Surface, baking_again_takes_in_new_obstacles_and_a_failed_rebake_drops_the_mesh) {
    NavMeshSurface* s = make_level();
    floor20();
    NavMeshAgent* a = agent({-5.f, 0.f, 0.f});
    step();
    EXPECT_NEAR(a->remaining_distance(), 0.f, 1e-6f);
    ASSERT_TRUE(a->set_destination({5.f, 0.f, 0.f}));
    const float open = a->remaining_distance();
    // Drops the path laid over the open floor, so the distance read after the rebake belongs to a
    // newly planned one.
    a->reset_path();
    // A wall across the whole floor but for a gap at one end.
    box({0.f, 1.f, -1.f}, {1.f, 2.f, 18.f}, false);
    ASSERT_TRUE(s->bake());
    ASSERT_TRUE(a->set_destination({5.f, 0.f, 0.f}));
    // The straight way is 10 units. The wall spans z = -10 to 8, so the path must go round (0, 8):
    // twice the root of 25 + 64, about 18.9, which is more than 10 + 8.
    EXPECT_GT(a->remaining_distance(), open + 8.f);
    // Close the gap: the far side can no longer be reached.
    box({0.f, 1.f, 9.f}, {1.f, 2.f, 2.f}, false);
    ASSERT_TRUE(s->bake());
    EXPECT_FALSE(a->set_destination({5.f, 0.f, 0.f}));
    // Remove every source: the rebake leaves nothing.
    for (auto* child : std::vector<GameObject*>(level->transform().children())) world.destroy_immediate(child);
    // A failed bake does not fall back on the mesh of the one before, and the agent standing on
    // that mesh is taken off it.
    EXPECT_FALSE(s->bake());
    EXPECT_FALSE(s->has_mesh());
    EXPECT_FALSE(a->is_on_nav_mesh());
}

TEST_F(Surface, include_children_chooses_between_its_own_sources_and_the_whole_scene) {
    for (bool include_children : {true, false}) {
        SCOPED_TRACE(include_children ? "own sources" : "whole scene");
        NavMeshSurface* s = make_level();
        s->include_children = include_children;
        box({-20.f, -0.5f, 0.f}, {10.f, 1.f, 10.f});
        GameObject* elsewhere = world.create_object("Elsewhere");
        // Given another parent, this box is no child of the level. It spans x = 15 to 25 and the
        // level's own box -25 to -15, so neither agent can be on the other's ground.
        box({20.f, -0.5f, 0.f}, {10.f, 1.f, 10.f}, true, elsewhere);
        NavMeshAgent* home = agent({-20.f, 0.f, 0.f}, "Home");
        NavMeshAgent* away = agent({20.f, 0.f, 0.f}, "Away");
        step();
        EXPECT_TRUE(home->is_on_nav_mesh());
        EXPECT_EQ(away->is_on_nav_mesh(), !include_children);
        // The boxes of the first round must be gone before the second, which bakes the whole
        // scene.
        for (auto* o : {level, elsewhere, &home->game_object(), &away->game_object()}) world.destroy(o);
        step();
    }
}

TEST_F(Surface, inactive_and_disabled_sources_are_left_out) {
    NavMeshSurface* s = make_level();
    floor20();
    box({30.f, -0.5f, 0.f}, {6.f, 1.f, 6.f})->set_enabled(false);
    box({-30.f, -0.5f, 0.f}, {6.f, 1.f, 6.f})->game_object().set_active(false);
    step();
    ASSERT_TRUE(s->has_mesh());
    NavMeshAgent* a = agent({0.f, 0.f, 0.f});
    EXPECT_TRUE(a->is_on_nav_mesh());
    // The agent is on the mesh already, so a refused warp can only be due to the target point.
    EXPECT_FALSE(a->warp({30.f, 0.f, 0.f}));
    EXPECT_FALSE(a->warp({-30.f, 0.f, 0.f}));
}

// An inside point left at zero marks a case that must bake no mesh, so a walkable case needs a
// point other than the origin.
struct Placement {
    const char* name;
    vec3 euler, scale;
    vec3 inside, outside;  // a point on the placed box's top, and one well off it
};
// GoogleTest finds this by argument lookup and prints a failing case by name instead of as raw
// bytes.
void PrintTo(const Placement& c, std::ostream* os) { *os << c.name; }

// A 10 x 1 x 10 source placed by its transform.
const Placement kPlacements[] = {
    {"turned_and_stretched", {0.f, 45.f, 0.f}, {2.f, 1.f, 0.5f}, {5.66f, 0.f, -5.66f}, {0.f, 0.f, 8.f}},
    {"mirrored", {0.f, 0.f, 0.f}, {-1.f, 1.f, 1.f}, {3.f, 0.f, 3.f}, {0.f, 0.f, 9.f}},
    {"tilted_beyond_the_slope_limit", {0.f, 0.f, 60.f}, {1.f, 1.f, 1.f}, {}, {0.f, 0.f, 0.f}},
};

class SourcePlacement : public NavWorld, public ::testing::WithParamInterface<Placement> {};

// In the turned case the 10 x 10 top becomes 20 x 5. A point 8 units along its long side, turned
// by 45 degrees, lands at (5.66, 0, -5.66), while (0, 0, 8) lies 5.66 units from the long axis,
// well past the half width of 2.5.
TEST_P(SourcePlacement, follows_the_transform_of_its_object) {
    const Placement& p = GetParam();
    NavMeshSurface* s = make_level();
    NavMeshSource* src = box({0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f}, true, nullptr, euler(p.euler));
    src->transform().set_local_scale(p.scale);
    step();
    const bool walkable = p.inside != vec3(0.f);
    EXPECT_EQ(s->has_mesh(), walkable);
    if (!walkable) return;
    NavMeshAgent* a = agent({0.f, 0.f, 0.f});
    ASSERT_TRUE(a->is_on_nav_mesh());
    EXPECT_TRUE(a->set_destination(p.inside));
    EXPECT_FALSE(a->warp(p.outside));
}

INSTANTIATE_TEST_SUITE_P(Placements, SourcePlacement, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Surface, a_disabled_surface_takes_its_mesh_away_until_enabled_again) {
    NavMeshSurface* s = make_level();
    floor20();
    NavMeshAgent* a = agent({0.f, 0.f, 0.f});
    step();
    ASSERT_TRUE(a->is_on_nav_mesh());
    // Enabling and disabling act at once: the agent's state is checked without a step in between.
    s->set_enabled(false);
    EXPECT_FALSE(a->is_on_nav_mesh());
    EXPECT_TRUE(s->has_mesh()) << "the baked data is kept";
    s->set_enabled(true);
    EXPECT_TRUE(a->is_on_nav_mesh());
}

TEST_F(Surface, the_latest_bake_is_the_mesh_in_use) {
    NavMeshSurface* first = make_level("First");
    box({0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f});
    GameObject* first_level = level;
    NavMeshSurface* second = make_level("Second");
    box({40.f, -0.5f, 0.f}, {10.f, 1.f, 10.f});
    NavMeshAgent* a = agent({0.f, 0.f, 0.f});
    step();  // both bake in start, First then Second
    ASSERT_TRUE(first->has_mesh() && second->has_mesh());
    EXPECT_FALSE(a->is_on_nav_mesh()) << "Second's mesh does not reach the agent";
    // Baking again puts First's mesh back in use, although Second was the last to bake in start.
    first->bake();
    EXPECT_TRUE(a->is_on_nav_mesh());
    world.destroy(first_level);
    step();
    EXPECT_FALSE(a->is_on_nav_mesh());
    EXPECT_TRUE(a->warp({40.f, 0.f, 0.f})) << "Second's mesh is back in use";
}

}  // namespace
