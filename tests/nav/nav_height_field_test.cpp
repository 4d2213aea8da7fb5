// Navigation over ground relief: the bake walks the HeightField's own triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/height_field.h"
#include "engine/core/log.h"
#include "nav_fixture.h"

using namespace engine;
using namespace navtest;

namespace {

class Relief : public NavWorld {
protected:
    // 41 x 21 samples over 40 x 20 m, heights from `shape` of the object's own x and z.
    HeightField* ground(const std::function<float(float, float)>& shape, const vec3& at = vec3(0.f),
                        const quat& rotation = identity_rotation()) {
        GameObject* o = world.create_object("Relief", level);
        o->transform().set_local_position(at);
        o->transform().set_local_rotation(rotation);
        auto* f = o->add_component<HeightField>();
        f->size = {40.f, 20.f};
        f->columns = 41;
        f->rows = 21;
        for (int r = 0; r < f->rows; ++r)
            for (int c = 0; c < f->columns; ++c)
                f->heights.push_back(shape(static_cast<float>(c) - 20.f, static_cast<float>(r) - 10.f));
        o->add_component<NavMeshSource>()->height_field = true;
        return f;
    }
    // World height of the field's surface under a world point.
    static float surface(const HeightField& f, const vec3& p) {
        vec3 local = glm::inverse(f.transform().local_to_world()) * vec4(p, 1.f);
        return f.transform().position().y + f.height_at(local.x, local.z);
    }
};

// A smooth ridge 4 m high across the whole field, slopes of about 20 degrees.
float ridge(float x, float) { return 4.f * std::exp(-x * x / 40.f); }

TEST_F(Relief, an_agent_walks_over_a_ridge_at_the_height_of_the_ground) {
    const struct {
        const char* name;
        vec3 at;
        quat rotation;
    } placements[] = {
        {"in place", vec3(0.f), identity_rotation()},
        {"moved and turned", {30.f, 5.f, -12.f}, glm::angleAxis(glm::radians(90.f), vec3(0.f, 1.f, 0.f))},
    };
    for (const auto& p : placements) {
        SCOPED_TRACE(p.name);
        make_level();
        HeightField* f = ground(ridge, p.at, p.rotation);
        auto to_world = [&](float x, float z) {
            vec3 w = f->transform().local_to_world() * vec4(x, 0.f, z, 1.f);
            return vec3(w.x, surface(*f, w), w.z);
        };
        const vec3 from = to_world(-15.f, 2.f), to = to_world(15.f, -2.f);
        NavMeshAgent* a = agent(from);
        step();
        ASSERT_TRUE(a->is_on_nav_mesh());
        ASSERT_TRUE(a->set_destination(to));
        float highest = -1e9f, worst = 0.f;
        bool arrived = step_until(
            [&] {
                vec3 q = a->transform().position();
                highest = std::max(highest, q.y - p.at.y);
                worst = std::max(worst, std::abs(q.y - surface(*f, q)));
                return flat_distance(q, to) < 1.f;
            },
            1800);
        EXPECT_TRUE(arrived);
        EXPECT_GT(highest, 3.f) << "went over the top";
        EXPECT_LT(worst, 0.4f) << "left the ground";
        world.destroy(level);
        step();
    }
}

TEST_F(Relief, a_cliff_too_steep_to_walk_is_gone_round) {
    // A plateau 6 m up behind a one-metre cliff; the plateau falls gently along z to
    // the plain at the far end, where the cliff has shrunk to nothing.
    auto cliff = [](float x, float z) {
        const float top = std::clamp(6.f - (z + 2.f) * 0.5f, 0.f, 6.f);
        return x < 0.f ? 0.f : (x >= 1.f ? top : top * x);
    };
    NavMeshSurface* s = make_level();
    HeightField* f = ground(cliff);
    NavMeshAgent* a = agent({-5.f, 0.f, -8.f});
    step();
    ASSERT_TRUE(s->has_mesh());
    const vec3 high{5.f, 6.f, -8.f};
    ASSERT_TRUE(a->set_destination(high));
    EXPECT_GT(a->remaining_distance(), 20.f) << "climbed the cliff instead of going round";
    EXPECT_NEAR(surface(*f, high), 6.f, 1e-4f);
}

TEST_F(Relief, a_height_field_source_without_a_usable_field_is_logged_and_left_out) {
    NavMeshSurface* s = make_level("Yard");
    floor20();
    GameObject* bare = world.create_object("Bare", level);
    bare->add_component<NavMeshSource>()->height_field = true;
    LogCapture logs;
    step();
    EXPECT_TRUE(logs.contains("NavMeshSource on 'Bare': no HeightField on the object"));
    EXPECT_TRUE(s->has_mesh()) << "the floor is baked without it";
    EXPECT_TRUE(logs.contains("from 1 sources"));
}

}  // namespace
