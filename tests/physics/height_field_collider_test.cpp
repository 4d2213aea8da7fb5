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

// A level's field (57 x 89 samples over 600 x 900 m) and long rays that graze it
// from a post, as the crosshair's do: where each meets the ground is on the surface,
// and nothing lies between the post and that point.
TEST_F(Relief, long_grazing_rays_over_a_level_sized_field_meet_the_surface_first_where_it_is) {
    GameObject* o = object("Level", {0.f, -8.f, 0.f});
    auto* f = o->add_component<HeightField>();
    f->size = {600.f, 900.f};
    f->columns = 57;
    f->rows = 89;
    for (int r = 0; r < f->rows; ++r)
        for (int c = 0; c < f->columns; ++c)
            f->heights.push_back(6.f * std::sin(0.3f * static_cast<float>(c)) * std::cos(0.2f * static_cast<float>(r)));
    o->add_component<HeightFieldCollider>();
    fixed();
    const vec3 post{0.f, 6.f, -440.f};
    int hits = 0;
    for (int i = 0; i < 40; ++i) {
        const vec3 dir = glm::normalize(vec3(-0.3f + 0.015f * static_cast<float>(i), -0.004f - 0.001f * static_cast<float>(i), 1.f));
        auto hit = physics::raycast(post, dir, 5000.f);
        if (!hit) continue;
        ++hits;
        EXPECT_NEAR(hit->point.y, -8.f + f->height_at(hit->point.x, hit->point.z), 0.05f) << i;
        // Marching along the ray up to the hit, the ray stays above the ground.
        for (float d = 1.f; d < hit->distance - 1.f; d += 1.f) {
            const vec3 p = post + dir * d;
            if (std::abs(p.x) > 300.f || std::abs(p.z) > 450.f) continue;
            ASSERT_GT(p.y, -8.f + f->height_at(p.x, p.z) - 0.05f) << i << " at " << d;
        }
    }
    EXPECT_GT(hits, 30);
}

// Heights edited after the collider was made reach the physics once the field says so.
TEST_F(Relief, heights_edited_in_place_reach_rays_after_the_field_is_marked_changed) {
    HeightField* f = relief(vec3(0.f), vec3(1.f));
    fixed();
    const vec3 top{0.5f, 50.f, 0.5f};
    auto before = physics::raycast(top, {0.f, -1.f, 0.f}, 100.f);
    ASSERT_TRUE(before);
    for (float& h : f->heights) h += 10.f;
    f->mark_heights_changed();
    fixed();
    auto after = physics::raycast(top, {0.f, -1.f, 0.f}, 100.f);
    ASSERT_TRUE(after);
    EXPECT_NEAR(after->point.y, before->point.y + 10.f, 2e-3f);
    EXPECT_NEAR(after->point.y, f->height_at(0.5f, 0.5f), 2e-3f);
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

// Boxes dropped onto a turned, stretched relief come to rest on it: no corner sinks
// into the ground, the lowest one touches it, they stop and sleep, and their landing
// is reported against the relief. The long box is larger than a cell of the field.
TEST_F(Relief, boxes_come_to_rest_on_the_relief_without_sinking_into_it) {
    const vec3 at{3.f, -2.f, 1.f}, scale{2.f, 1.5f, 1.f};
    HeightField* f = relief(at, scale);
    Transform& field = world.find("Relief")->transform();
    field.set_rotation(glm::angleAxis(glm::radians(30.f), vec3(0.f, 1.f, 0.f)));
    auto ground_at = [&](const vec3& p) {
        const vec3 local = field.inverse_transform_point(p);
        return field.transform_point({local.x, f->height_at(local.x, local.z), local.z}).y;
    };
    struct Case {
        const char* what;
        vec3 size;
        vec2 at;  // over the field, in its own frame
    };
    const Case cases[] = {
        {"crate", vec3(0.5f), {-3.f, -2.f}},
        {"plank", {1.6f, 0.2f, 0.4f}, {2.f, 1.f}},
        {"beam", {3.f, 0.3f, 0.3f}, {0.f, 3.f}},
    };
    std::vector<BoxCollider*> boxes;
    std::vector<ContactLog*> logs;
    for (const Case& c : cases) {
        vec3 over = field.transform_point({c.at.x, 0.f, c.at.y});
        over.y = ground_at(over) + 1.5f;
        BoxCollider* b = box(c.what, over, c.size);
        b->transform().set_rotation(glm::angleAxis(glm::radians(20.f), glm::normalize(vec3(1.f, 0.f, 1.f))));
        body(&b->game_object());
        boxes.push_back(b);
        logs.push_back(log_on(&b->game_object()));
    }
    for (int step = 0; step < 200; ++step) {
        fixed();
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const BoxCollider* b = boxes[i];
            float lowest = 1e9f;
            for (int k = 0; k < 8; ++k) {
                const vec3 corner = b->size * 0.5f * vec3(k & 1 ? 1.f : -1.f, k & 2 ? 1.f : -1.f, k & 4 ? 1.f : -1.f);
                const vec3 p = b->transform().transform_point(corner);
                lowest = std::min(lowest, p.y - ground_at(p));
            }
            // Landing, a corner may go in by what it falls in a step; lying there, by next to nothing.
            ASSERT_GT(lowest, step < 100 ? -0.12f : -0.03f) << cases[i].what << " sank into the ground at step " << step;
            if (step == 199) {
                EXPECT_LT(lowest, 0.06f) << cases[i].what << " rests on the ground";
            }
        }
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(boxes[i]->get_component<Rigidbody>()->is_sleeping()) << cases[i].what;
        EXPECT_EQ(logs[i]->count("collision Relief"), 1) << cases[i].what;
    }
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
