/*
 * Checks the engine's meshes without a window or GPU: built-in shapes, parsed OBJ text, and grids
 * made from height fields. The geometry tests take a finished Mesh and examine its bounds, winding
 * and normals, so a shape that would be culled or lit from the wrong side fails here. The
 * component tests build a World, add a renderer to an object and ask it for mesh data, bounds or
 * colour. Where a lookup should fail, a LogCapture is alive first, because the number of log lines
 * is part of the result.
 */
#include <gtest/gtest.h>

#include "engine/core/height_field.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/terrain_renderer.h"

namespace engine {
namespace {

// Expected bounds in the mesh's own space. The name is both the key given to get_mesh and the
// suffix of the generated test, so it must be unique and made of letters, digits or underscores.
struct ShapeCase {
    const char* name;
    vec3 min, max;
};

class ProceduralMesh : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ProceduralMesh, has_unit_primitive_bounds_and_outward_faces) {
    const ShapeCase& c = GetParam();
    auto mesh = get_mesh(c.name);
    ASSERT_NE(mesh, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(mesh->bounds.min[i], c.min[i], 1e-5f) << c.name << " axis " << i;
        EXPECT_NEAR(mesh->bounds.max[i], c.max[i], 1e-5f) << c.name << " axis " << i;
    }
    ASSERT_FALSE(mesh->indices.empty());
    // The loop below reads three indices at a time, so a leftover one or two would run past the
    // end.
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    // Every front face winds so that its cross product agrees with its vertices' normals.
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
        const MeshVertex& a = mesh->vertices[mesh->indices[i]];
        const MeshVertex& b = mesh->vertices[mesh->indices[i + 1]];
        const MeshVertex& d = mesh->vertices[mesh->indices[i + 2]];
        vec3 n = glm::cross(b.position - a.position, d.position - a.position);
        // A triangle with coinciding or collinear corners has a zero cross product. Checking that
        // first keeps a collapsed triangle from being reported as one that faces inward.
        ASSERT_GT(glm::length(n), 0.f) << c.name << " triangle " << i / 3 << " is degenerate";
        // The sum is not divided by three, since only the sign of the dot product matters.
        vec3 average = a.normal + b.normal + d.normal;
        ASSERT_GT(glm::dot(n, average), 0.f) << c.name << " triangle " << i / 3 << " faces inward";
    }
}

// Capsule and cylinder are 1 wide and 2 tall, the plane is 10 x 10 at y = 0, and the quad is 1 x 1
// at z = 0.
const ShapeCase kShapes[] = {
    {"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"capsule", {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}},
    {"cylinder", {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}},
    {"plane", {-5.f, 0.f, -5.f}, {5.f, 0.f, 5.f}},
    {"quad", {-0.5f, -0.5f, 0.f}, {0.5f, 0.5f, 0.f}},
};
INSTANTIATE_TEST_SUITE_P(Shapes, ProceduralMesh, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProceduralMeshFacing, plane_faces_up_and_quad_faces_a_camera_looking_forward) {
    auto plane = get_mesh("plane");
    auto quad = get_mesh("quad");
    // The first triangle stands for the whole mesh, which is enough for a flat shape whose winding
    // is checked above.
    auto face_normal = [](const Mesh& m) {
        vec3 a = m.vertices[m.indices[0]].position, b = m.vertices[m.indices[1]].position,
             c = m.vertices[m.indices[2]].position;
        return glm::normalize(glm::cross(b - a, c - a));
    };
    EXPECT_NEAR(face_normal(*plane).y, 1.f, 1e-5f);
    // The front points to -Z, so a viewer on the negative side looking along +Z sees it.
    EXPECT_NEAR(face_normal(*quad).z, -1.f, 1e-5f);
}

TEST(ObjReader, reads_polygons_negative_indices_and_fills_missing_normals) {
    // Negative indices count back from the latest entry: with four vertices, -4 is the first and
    // -1 the last.
    const char* text =
        "# a unit square in the XZ plane, written as one polygon\n"
        "v 0 0 0\nv 0 0 1\nv 1 0 1\nv 1 0 0\n"
        "vt 0 0\nvt 0 1\nvt 1 1\nvt 1 0\n"
        "f -4/-4 -3/-3 -2/-2 -1/-1\n";
    Mesh m;
    std::string error;
    ASSERT_TRUE(parse_obj(text, m, error)) << error;
    EXPECT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.indices.size(), 6u);  // one quad fanned into two triangles
    EXPECT_EQ(m.bounds.max, vec3(1.f, 0.f, 1.f));
    // The third corner is -2/-2, which is position (1, 0, 1) with uv (1, 1).
    EXPECT_EQ(m.vertices[2].uv, vec2(1.f, 1.f));
    // cross((0,0,1), (1,0,1)) points up, so the computed normals do.
    for (auto& v : m.vertices) EXPECT_NEAR(v.normal.y, 1.f, 1e-5f);
}

TEST(ObjReader, reports_the_line_of_bad_data) {
    struct Bad {
        const char* text;
        const char* error;
    };
    // The messages are compared whole, and their line numbers start at 1. In the first case only
    // two vertices exist, so index 3 is one too many.
    const Bad cases[] = {
        {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "line 3: bad face index '3'"},
        {"v 0 0\n", "line 1: a vertex needs three numbers"},
        {"v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3: a face needs at least three vertices"},
        {"v 0 0 0\n", "no faces"},
    };
    for (const Bad& b : cases) {
        Mesh m;
        std::string error;
        EXPECT_FALSE(parse_obj(b.text, m, error)) << b.text;
        EXPECT_EQ(error, b.error);
    }
}

TEST(MeshRenderer, missing_mesh_is_logged_once_and_draws_nothing) {
    World w;
    LogCapture log;
    auto* r = w.create_object("thing")->add_component<MeshRenderer>();
    r->mesh = "no_such_mesh_file";
    EXPECT_EQ(r->mesh_data(), nullptr);
    EXPECT_EQ(r->mesh_data(), nullptr);
    // Two lookups, one line: the failure is remembered for as long as the mesh name stays the
    // same.
    EXPECT_EQ(log.count("no_such_mesh_file"), 1);
    // Renaming it looks it up again.
    r->mesh = "box";
    ASSERT_NE(r->mesh_data(), nullptr);
    EXPECT_EQ(r->mesh_data()->name, "box");
}

TEST(MeshRenderer, world_bounds_follow_the_transform_and_tint_doubles) {
    World w;
    auto* o = w.create_object("thing");
    o->transform().set_position({10.f, 0.f, 0.f});
    o->transform().set_local_scale({2.f, 4.f, 2.f});
    auto* r = o->add_component<MeshRenderer>();
    r->mesh = "cylinder";
    // The cylinder's half width 0.5 times 2 gives 1, so its left side is at 10 - 1 = 9; its half
    // height 1 times 4 puts the top at 4.
    Bounds b = r->world_bounds();
    EXPECT_NEAR(b.min.x, 9.f, 1e-5f);
    EXPECT_NEAR(b.max.y, 4.f, 1e-5f);
    EXPECT_EQ(r->surface_color(), vec4(1.f));  // the default tint changes nothing
    r->color = {1.f, 0.5f, 0.f, 1.f};
    r->tint = {0.5f, 0.5f, 0.5f, 0.25f};       // a faded additive tint halves alpha
    // The result is color * tint * 2: green is 0.5 * 0.5 * 2 = 0.5 and alpha is 1 * 0.25 * 2 =
    // 0.5.
    EXPECT_EQ(r->surface_color(), vec4(1.f, 0.5f, 0.f, 0.5f));
    r->tint = {1.f, 1.f, 1.f, 255.f};          // over-bright values clamp
    EXPECT_EQ(r->surface_color(), vec4(1.f, 1.f, 0.f, 1.f));
}

// A 5 x 3 field sloping up along X at 1 in 2, over 8 x 4 m.
HeightField* slope(World& w) {
    auto* f = w.create_object("Ground")->add_component<HeightField>();
    // Five columns make four cells of 2 m along X, and three rows make two cells of 2 m along Z.
    f->size = {8.f, 4.f};
    f->columns = 5;
    f->rows = 3;
    // Heights go in row by row, and each sample equals its column number, so X runs from 0 m up to
    // 4 m.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c) f->heights.push_back(static_cast<float>(c));
    return f;
}

TEST(HeightFieldMesh, carries_the_fields_triangles_with_slope_normals_facing_up) {
    World w;
    HeightField* f = slope(w);
    Mesh m = make_height_field(*f);
    ASSERT_EQ(m.vertices.size(), 15u);
    // 4 x 2 = 8 cells, each split into two triangles of three indices.
    ASSERT_EQ(m.indices.size(), 8u * 6u);
    const vec3 normal = glm::normalize(vec3(-0.5f, 1.f, 0.f));  // rises 1 m per 2 m of X
    for (const MeshVertex& v : m.vertices) {
        EXPECT_NEAR(v.position.y, f->height_at(v.position.x, v.position.z), 1e-5f);
        EXPECT_NEAR(glm::distance(v.normal, normal), 0.f, 1e-5f);
    }
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
             c = m.vertices[m.indices[i + 2]].position;
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), normal), 0.f) << "triangle " << i / 3 << " faces down";
    }
    // The grid is centred on its object in X and Z, while heights keep their own values from 0 to
    // 4.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(m.bounds.min[i], vec3(-4.f, 0.f, -2.f)[i], 1e-5f) << "axis " << i;
        EXPECT_NEAR(m.bounds.max[i], vec3(4.f, 4.f, 2.f)[i], 1e-5f) << "axis " << i;
    }
    // Index 14 is row 2, column 4 (2 * 5 + 4), the corner where both uv axes end.
    EXPECT_EQ(m.vertices[14].uv, vec2(1.f, 1.f));
}

TEST(HeightFieldMesh, a_terrain_renderer_draws_the_field_on_its_object_or_nothing_with_one_line) {
    World w;
    HeightField* f = slope(w);
    auto* r = f->game_object().add_component<TerrainRenderer>();
    ASSERT_NE(r->mesh_data(), nullptr);
    EXPECT_EQ(r->mesh_data()->vertices.size(), 15u);
    // Comparing pointers shows that the second call returns the same mesh, not an equal new one.
    EXPECT_EQ(r->mesh_data(), r->mesh_data()) << "built once";
    LogCapture log;
    auto* bare = w.create_object("Bare")->add_component<TerrainRenderer>();
    EXPECT_EQ(bare->mesh_data(), nullptr);
    EXPECT_EQ(bare->mesh_data(), nullptr);
    EXPECT_EQ(log.count("TerrainRenderer on 'Bare': the HeightField is missing"), 1);
}

}  // namespace
}  // namespace engine
