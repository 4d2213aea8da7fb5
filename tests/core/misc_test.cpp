/*
 * Checks the random number helpers, the rotation and interpolation helpers, and the count
 * Transform keeps of changes that can move settled objects. The random tests seed the shared
 * generator first, because each draw moves its state on and later results depend on how many came
 * before. The maths tests allow a small tolerance where rounding enters, but ask for exact
 * equality where a helper must return its target itself. The transform test runs a table of
 * actions and compares the count before and after each one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

using namespace engine;

TEST(Random, integer_range_excludes_the_top_and_gives_a_when_empty) {
    random::seed(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = random::range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // With 2000 draws over 0, 1 and 2, each value is expected some 667 times, so all three must
    // turn up.
    EXPECT_EQ(seen.size(), 3u);
    // Equal ends and reversed ends both count as empty: range(7, 2) gives 7, not the smaller end.
    for (auto [a, b] : {std::pair{5, 5}, std::pair{7, 2}, std::pair{-3, -3}}) EXPECT_EQ(random::range(a, b), a);
    EXPECT_EQ(random::range(4, 5), 4);
}

TEST(Random, float_range_includes_both_ends_and_repeats_for_a_seed) {
    random::seed(7);
    // Started at the opposite ends, so that any draw within the range can replace them.
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        float v = random::range(0.f, 1.f);
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // About 20 of 200000 even draws fall within 1e-4 of each end, enough to show that both ends
    // are approached.
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.f - 1e-4f);
    random::seed(99);
    int a = random::range(0, 1000);
    random::seed(99);
    EXPECT_EQ(random::range(0, 1000), a);
}

TEST(Random, float_range_never_leaves_its_ends_when_the_unit_draw_is_one) {
    // Seed 1 draws its first exact 1 as draw 517519; a + (b - a) * 1 rounds one
    // step above b for these ends.
    const struct {
        float a, b;
    } ranges[] = {{4.0390029f, 15.2443113f}, {15.2443113f, 4.0390029f}, {-15.2443113f, -4.0390029f}};
    for (auto r : ranges) {
        random::seed(1);
        // Discards 517518 draws so that the range call takes draw 517519, the exact 1. This relies
        // on value() and the float range each using one draw.
        for (int i = 0; i < 517518; ++i) random::value();
        float v = random::range(r.a, r.b);
        // The second range runs downward, from 15.24 to 4.04, so the bounds are sorted before
        // comparing.
        EXPECT_GE(v, std::min(r.a, r.b)) << r.a << ".." << r.b;
        EXPECT_LE(v, std::max(r.a, r.b)) << r.a << ".." << r.b;
        EXPECT_EQ(v, r.b) << "the draw is the top of the unit range";
    }
}

TEST(Math, euler_order_and_left_handed_turns) {
    // A positive turn about Y swings forward toward +X; a positive X turn pitches down.
    vec3 f = euler(0, 90, 0) * kForward;
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
    vec3 d = euler(30, 0, 0) * kForward;
    EXPECT_LT(d.y, 0);
    const vec3 samples[] = {{10, 20, 30}, {0, 350, 0}, {80, 45, 10}, {300, 120, 200}};
    for (auto e : samples) {
        quat q = euler(e);
        vec3 back = to_euler(q);
        // Compares the turns and not the angles, since several triples can describe one rotation.
        EXPECT_LT(angle_between(q, euler(back)), 1e-2f) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
            EXPECT_LT(back[i], 360.f);
        }
    }
    EXPECT_NEAR(to_euler(euler(0, -10, 0)).y, 350, 1e-3);
}

TEST(Math, helpers_reach_their_targets_exactly_and_clamp_weights) {
    vec3 a{0, 0, 0}, b{0, 0, 1};
    EXPECT_EQ(move_towards(a, b, 2.f), b);
    // The target is about 0.00001 away, far less than the step of 0.01, and must come back bit for
    // bit, with no rounding from added differences.
    EXPECT_EQ(move_towards(vec3{0.3f, 0.1f, 0.7f}, vec3{0.3f, 0.1f, 0.70001f}, 0.01f), (vec3{0.3f, 0.1f, 0.70001f}));
    EXPECT_NEAR(move_towards(a, b, 0.25f).z, 0.25f, 1e-6);
    // Without the clamp, a weight of 1.5 would give 2 + 2 * 1.5 = 5, and the weight of -1 below
    // would give 0.
    EXPECT_EQ(lerp(2.f, 4.f, 1.5f), 4.f);
    EXPECT_EQ(lerp(2.f, 4.f, -1.f), 2.f);
    quat q = look_rotation({1, 0, 0});
    EXPECT_NEAR((q * kForward).x, 1, 1e-5);
    EXPECT_NEAR((q * kUp).y, 1, 1e-5);
    // The target is 90 degrees away, so the limit of 30 decides; in the last check it is only 10
    // away and is returned exactly.
    quat r = rotate_towards(identity_rotation(), euler(0, 90, 0), 30.f);
    EXPECT_NEAR(angle_between(identity_rotation(), r), 30, 1e-2);
    EXPECT_EQ(rotate_towards(identity_rotation(), euler(0, 10, 0), 30.f), euler(0, 10, 0));
}

// Only changes that can move something made before the last settle() are counted
// apart: a newer object's moves are not, unless an older one hangs below it.
TEST(Transforms, settled_changes_are_those_that_can_move_an_older_object) {
    // `act` runs between two readings of the count, and `counted` says whether they must differ.
    struct Case {
        const char* what;
        bool counted;
        void (*act)(World& w, GameObject& old_one, GameObject& new_one);
    };
    const Case cases[] = {
        {"an older object moved", true, [](World&, GameObject& o, GameObject&) { o.transform().set_position({1.f, 0.f, 0.f}); }},
        {"a newer object moved", false, [](World&, GameObject&, GameObject& n) { n.transform().set_position({1.f, 0.f, 0.f}); }},
        {"a newer object put under an older one, then moved", false,
         [](World&, GameObject& o, GameObject& n) {
             n.transform().set_parent(&o);
             // Read again after the new parent is set, so that this check judges the scale change
             // alone.
             const std::uint64_t before = Transform::settled_change_count();
             n.transform().set_local_scale(vec3(2.f));
             EXPECT_EQ(Transform::settled_change_count(), before);
         }},
        {"an older object put under a newer one, then the newer one moved", true,
         [](World& w, GameObject& o, GameObject& n) {
             // Made after settle(), so it is as new as `n`. The chain becomes top, `n`, `o`, and
             // turning the top moves the older object two levels down.
             GameObject* top = w.create_object("NewTop");
             n.transform().set_parent(top);
             o.transform().set_parent(&n);
             const std::uint64_t before = Transform::settled_change_count();
             top->transform().set_local_rotation(angle_axis(30.f, {0.f, 1.f, 0.f}));
             EXPECT_GT(Transform::settled_change_count(), before) << "the top is now above an older object";
         }},
        {"a newer object made under an older one", false,
         [](World& w, GameObject& o, GameObject&) { w.create_object("Child", &o)->transform().set_position(vec3(2.f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        GameObject* old_one = w.create_object("Old");
        // Draws the line between the two objects: what exists by now is older, what is made
        // afterwards is newer.
        Transform::settle();
        GameObject* new_one = w.create_object("New");
        // Read after both objects exist, so making them is left out. Only the difference matters,
        // as the count is not tied to this world and carries on from case to case.
        const std::uint64_t before = Transform::settled_change_count();
        c.act(w, *old_one, *new_one);
        EXPECT_EQ(Transform::settled_change_count() != before, c.counted);
    }
}
