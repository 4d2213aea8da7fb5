// Ground relief as a collider: rays and bodies meet the surface the field describes.
#include <cmath>

#include "engine/core/height_field.h"
#include "engine/core/log.h"
#include "engine/physics/height_field_collider.h"
#include "physics_fixture.h"

using namespace engine;
using namespace phystest;

namespace {

class Relief : public PhysicsWorld {
protected:
    // 9 x 7 samples of a lumpy surface over 16 x 12 m, placed and stretched.
    HeightField* relief(const vec3& at, const vec3& scale) {
        GameObject* o = object("Relief", at);
        o->transform().set_local_scale(scale);
        auto* f = o->add_component<HeightField>();
        f->size = {16.f, 12.f};
        f->columns = 9;
        f->rows = 7;
        for (int r = 0; r < f->rows; ++r)
            for (int c = 0; c < f->columns; ++c)
                f->heights.push_back(2.f * std::sin(0.9f * static_cast<float>(c)) + 0.7f * static_cast<float>(r) +
                                     ((c * 7 + r * 3) % 5) * 0.4f);
        o->add_component<HeightFieldCollider>();
        return f;
    }
};

TEST_F(Relief, rays_from_above_hit_the_surface_height_at_describes) {
    const vec3 at{5.f, -3.f, 2.f}, scale{2.f, 1.5f, 1.f};
    HeightField* f = relief(at, scale);
    fixed();
    // Points inside cells on both sides of their diagonals, and on samples.
    int checked = 0;
    for (float lx = -7.7f; lx < 8.f; lx += 1.3f) {
        for (float lz = -5.8f; lz < 6.f; lz += 0.9f) {
            vec3 top = at + vec3(lx * scale.x, 50.f, lz * scale.z);
            auto hit = physics::raycast(top, {0.f, -1.f, 0.f}, 100.f);
            ASSERT_TRUE(hit) << lx << ", " << lz;
            EXPECT_NEAR(hit->point.y, at.y + scale.y * f->height_at(lx, lz), 2e-3f) << lx << ", " << lz;
            EXPECT_EQ(hit->game_object->name(), "Relief");
            EXPECT_GT(hit->normal.y, 0.f);
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
    // Beyond the grid there is nothing.
    EXPECT_FALSE(physics::raycast(at + vec3(17.f * scale.x, 50.f, 0.f), {0.f, -1.f, 0.f}, 100.f));
}

TEST_F(Relief, a_falling_ball_lands_on_the_slope_and_never_sinks_into_it) {
    HeightField* f = relief(vec3(0.f), vec3(1.f));
    const float radius = 0.3f;
    // Dropped from a metre up, so no single step carries it deep into the ground.
    SphereCollider* ball = sphere("Ball", {1.f, f->height_at(1.f, -1.f) + 1.f, -1.f}, radius);
    body(&ball->game_object());
    bool landed = false;
    for (int i = 0; i < 120; ++i) {
        fixed();
        vec3 p = ball->transform().position();
        if (std::abs(p.x) > 7.5f || std::abs(p.z) > 5.5f) break;  // rolled off the grid
        // The ball's lowest point against the ground under its centre (a slope lets it sit a little higher).
        float gap = p.y - radius - f->height_at(p.x, p.z);
        ASSERT_GT(gap, -0.05f) << "sank into the ground at step " << i;
        landed = landed || gap < 0.1f;
    }
    EXPECT_TRUE(landed);
}

TEST_F(Relief, a_collider_without_a_usable_field_logs_and_collides_with_nothing) {
    LogCapture log;
    GameObject* bare = object("Bare", vec3(0.f));
    bare->add_component<HeightFieldCollider>();
    GameObject* short_one = object("Short", {30.f, 0.f, 0.f});
    auto* f = short_one->add_component<HeightField>();
    f->heights = {1.f, 2.f, 3.f};  // 2 x 2 wants four
    short_one->add_component<HeightFieldCollider>();
    fixed();
    EXPECT_TRUE(log.contains("HeightFieldCollider on 'Bare': no HeightField on the object"));
    EXPECT_TRUE(log.contains("HeightFieldCollider on 'Short': the HeightField has 3 heights for 2 x 2 samples"));
    EXPECT_FALSE(physics::raycast({0.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, 100.f));
    EXPECT_FALSE(physics::raycast({30.f, 10.f, 0.f}, {0.f, -1.f, 0.f}, 100.f));
}

}  // namespace
