// The height grid shared by the ground's mesh, collider and navigation source.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/height_field.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// 3 x 3 samples over 4 x 4 m: heights grow by 1 per column and 10 per row, the
// centre raised by 5 so that the two triangles of a cell differ.
HeightField* grid(World& w) {
    auto* f = w.create_object("Ground")->add_component<HeightField>();
    f->size = {4.f, 4.f};
    f->columns = f->rows = 3;
    f->heights = {0, 1, 2, 10, 16, 12, 20, 21, 22};
    return f;
}

struct HeightCase {
    float x, z, height;
};

TEST(HeightField, height_under_a_point_follows_the_cell_triangles) {
    World w;
    HeightField* f = grid(w);
    // Cell (0,0) spans x, z in [-2, 0]; its diagonal runs from (-2,-2) to (0,0).
    const HeightCase cases[] = {
        {-2.f, -2.f, 0.f},       // a sample
        {0.f, 0.f, 16.f},        // the raised centre
        {2.f, 2.f, 22.f},        // the far corner
        {-1.5f, -0.5f, 9.f},     // above the diagonal: 0 + 0.25 (16 - 10) + 0.75 (10 - 0)
        {-0.5f, -1.5f, 4.5f},    // below it: 0 + 0.75 (1 - 0) + 0.25 (16 - 1)
        {-1.f, -1.f, 8.f},       // on it: half way to the centre
        {-9.f, -9.f, 0.f},       // outside: clamped to the nearest edge
        {9.f, 0.f, 12.f},
    };
    for (const auto& c : cases) EXPECT_NEAR(f->height_at(c.x, c.z), c.height, 1e-4f) << c.x << ", " << c.z;
    EXPECT_EQ(f->min_height(), 0.f);
    EXPECT_EQ(f->max_height(), 22.f);
}

TEST(HeightField, triangles_face_up_cover_the_rectangle_and_agree_with_height_at) {
    World w;
    HeightField* f = grid(w);
    std::vector<vec3> points;
    std::vector<int> indices;
    f->triangles(points, indices);
    ASSERT_EQ(points.size(), 9u);
    ASSERT_EQ(indices.size(), 4u * 6u);
    float covered = 0.f;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        vec3 a = points[indices[i]], b = points[indices[i + 1]], c = points[indices[i + 2]];
        vec3 n = glm::cross(b - a, c - a);
        EXPECT_GT(n.y, 0.f) << "triangle " << i / 3 << " faces down";
        covered += n.y * 0.5f;  // area of its shadow on the XZ plane
        // Every triangle's centre lies on the surface height_at reports.
        vec3 m = (a + b + c) / 3.f;
        EXPECT_NEAR(f->height_at(m.x, m.z), m.y, 1e-4f) << "triangle " << i / 3;
    }
    EXPECT_NEAR(covered, 16.f, 1e-4f);
}

TEST(HeightField, an_unusable_grid_says_why_and_gives_no_triangles) {
    struct Bad {
        int columns, rows;
        std::size_t count;
        vec2 size;
        float poison;
        const char* why;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Bad cases[] = {
        {1, 3, 3, {4.f, 4.f}, 0.f, "at least 2 x 2"},
        {3, 3, 8, {4.f, 4.f}, 0.f, "has 8 heights for 3 x 3"},
        {3, 3, 9, {0.f, 4.f}, 0.f, "size must be positive"},
        {3, 3, 9, {4.f, 4.f}, nan, "finite"},
    };
    for (const auto& c : cases) {
        World w;
        auto* f = w.create_object("Ground")->add_component<HeightField>();
        f->columns = c.columns;
        f->rows = c.rows;
        f->size = c.size;
        f->heights.assign(c.count, 1.f);
        if (std::isnan(c.poison)) f->heights[4] = c.poison;
        EXPECT_NE(f->problem().find(c.why), std::string::npos) << f->problem();
        std::vector<vec3> points{vec3(1.f)};
        std::vector<int> indices{0};
        f->triangles(points, indices);
        EXPECT_TRUE(points.empty() && indices.empty()) << c.why;
        EXPECT_EQ(f->height_at(0.f, 0.f), 0.f) << c.why;
    }
}

}  // namespace
}  // namespace engine
