// Levels of detail made at import and the one drawn for a renderer's size on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_data.h"
#include "engine/render/render_queue.h"
#include "tests/render/glb_builder.h"

namespace engine {
namespace {

// Counts what the given parts would draw, not what the index buffer holds, since that buffer also
// carries the coarser levels.
std::size_t triangles(const std::vector<SubMesh>& parts) {
    std::size_t n = 0;
    for (const SubMesh& p : parts) n += p.index_count / 3;
    return n;
}

// A fine sphere in two parts, each with its own material.
Mesh two_part_sphere() {
    Mesh m = make_sphere(32, 48);
    // Dividing by 6 before multiplying by 3 keeps the split on a whole triangle: 9 indices would
    // give 3 to the first part and 6 to the second.
    auto half = static_cast<std::uint32_t>(m.indices.size() / 6 * 3);
    // Two separate objects, so comparing pointers shows whether a level mixed up its parts'
    // materials.
    auto a = std::make_shared<Material>(), b = std::make_shared<Material>();
    m.parts = {{0, half, a}, {half, static_cast<std::uint32_t>(m.indices.size()) - half, b}};
    return m;
}

TEST(LevelsOfDetail, each_part_gets_coarser_levels_with_its_own_material) {
    Mesh m = two_part_sphere();
    const Mesh whole = m;
    add_levels_of_detail(m);
    ASSERT_EQ(m.lods.size(), std::size(kLodSteps));
    for (std::size_t k = 0; k < whole.parts.size(); ++k) {
        EXPECT_EQ(m.parts[k].first_index, whole.parts[k].first_index) << "the authored level stays as it was";
        EXPECT_EQ(m.parts[k].index_count, whole.parts[k].index_count);
    }
    std::size_t before = triangles(m.parts);
    for (std::size_t l = 0; l < m.lods.size(); ++l) {
        const MeshLod& lod = m.lods[l];
        SCOPED_TRACE(l);
        EXPECT_EQ(lod.below, kLodSteps[l].below);
        ASSERT_EQ(lod.parts.size(), m.parts.size());
        for (std::size_t k = 0; k < lod.parts.size(); ++k) {
            EXPECT_EQ(lod.parts[k].material, m.parts[k].material);
            EXPECT_GT(lod.parts[k].index_count, 0u);
            EXPECT_EQ(lod.parts[k].index_count % 3, 0u);
            // A level has no buffer of its own: its parts are ranges in the mesh's one index
            // buffer, next to the authored ones.
            ASSERT_LE(lod.parts[k].first_index + lod.parts[k].index_count, m.indices.size());
        }
        const std::size_t n = triangles(lod.parts);
        // Each level is held against the one before it, not the authored mesh: after 1000
        // triangles the first may have 750, and if it has 600 the next may have 450.
        EXPECT_LE(n, before * 3 / 4) << "saves at least a quarter";
        // The simplifier may overshoot its target by a fifth: a keep of 0.5 on 1000 triangles
        // would allow 600.
        EXPECT_LE(n, static_cast<std::size_t>(static_cast<float>(triangles(m.parts)) * kLodSteps[l].keep * 1.2f));
        before = n;
    }
    // Covers the indices of every level, as all of them draw from the same vertices.
    for (auto i : m.indices) ASSERT_LT(i, m.vertices.size());
}

// A flat grid simplifies to almost nothing inside, but its edge is an open
// border (as a seam or a part's rim is): every vertex on it stays, so the
// coarse level meets its neighbours without a crack.
TEST(LevelsOfDetail, open_borders_hold_still) {
    Mesh m = make_plane(40);
    m.parts = {{0, static_cast<std::uint32_t>(m.indices.size()), nullptr}};
    add_levels_of_detail(m);
    ASSERT_FALSE(m.lods.empty());
    // The plane spans -5 to 5 in x and z. Its rows are 0.25 apart, so the small tolerance takes in
    // rounding but not the next row.
    auto on_edge = [&](std::uint32_t i) {
        const vec3 p = m.vertices[i].position;
        return std::abs(std::abs(p.x) - 5.f) < 1e-4f || std::abs(std::abs(p.z) - 5.f) < 1e-4f;
    };
    std::set<std::uint32_t> edge;
    for (std::uint32_t t = 0; t < m.parts[0].index_count; ++t)
        if (on_edge(m.indices[t])) edge.insert(m.indices[t]);
    // 41 vertices on each of four sides, less the four corners counted twice, make 160. This
    // proves on_edge finds the whole border before the levels are held to it.
    ASSERT_EQ(edge.size(), 160u);
    for (const MeshLod& lod : m.lods) {
        std::set<std::uint32_t> kept;
        for (std::uint32_t t = lod.parts[0].first_index; t < lod.parts[0].first_index + lod.parts[0].index_count; ++t)
            if (on_edge(m.indices[t])) kept.insert(m.indices[t]);
        // Compares vertex numbers, not positions, so a level must reuse the authored border
        // vertices themselves.
        EXPECT_EQ(kept, edge);
        EXPECT_LT(triangles(lod.parts), triangles(m.parts));
    }
}

TEST(LevelsOfDetail, small_meshes_and_meshes_without_parts_stay_whole) {
    Mesh box = make_box();
    box.parts = {{0, static_cast<std::uint32_t>(box.indices.size()), nullptr}};
    add_levels_of_detail(box);
    EXPECT_TRUE(box.lods.empty());
    // As fine as the sphere that does get levels above; having no parts is what keeps this one
    // whole.
    Mesh sphere = make_sphere(32, 48);
    add_levels_of_detail(sphere);
    EXPECT_TRUE(sphere.lods.empty());
}

TEST(LevelsOfDetail, the_level_follows_the_height_on_screen) {
    Mesh m = two_part_sphere();
    add_levels_of_detail(m);
    // The table below takes the addresses of both levels, so their number has to be certain first.
    ASSERT_EQ(m.lods.size(), 2u);
    const struct {
        float screen;
        const std::vector<SubMesh>* parts;
    } cases[] = {{1.f, &m.parts}, {0.25f, &m.parts}, {0.2f, &m.lods[0].parts}, {0.08f, &m.lods[0].parts},
                 {0.05f, &m.lods[1].parts}, {0.f, &m.lods[1].parts}};
    // Compares addresses: parts_at must return the mesh's own list, not a copy. The cases place
    // the first switch between 0.25 and 0.2 of the screen and the second between 0.08 and 0.05.
    for (const auto& c : cases) EXPECT_EQ(&m.parts_at(c.screen), c.parts) << c.screen;
    // A 2 m tall box 10 m away in a 60 degree view: 2 x sqrt(3) / 2 over 2 x 10 x tan(30 degrees).
    Bounds b{{-1.f, -1.f, 9.f}, {1.f, 1.f, 11.f}};
    // The size measured is the box's diagonal, 2 x sqrt(3) or 3.46, over a view 11.55 high at that
    // distance: 0.3. Its height alone would give 0.17.
    EXPECT_NEAR(screen_height(b, vec3{0.f}, 60.f), std::sqrt(3.f) / (10.f * std::tan(glm::radians(30.f))), 1e-4f);
}

// A flat grid of 20 x 20 quads as a .glb, with `extras` on its mesh.
std::vector<std::uint8_t> grid_model(const nlohmann::json& extras) {
    Mesh plane = make_plane(20);
    std::vector<float> pos;
    for (const auto& v : plane.vertices) pos.insert(pos.end(), {v.position.x, v.position.y, v.position.z});
    // 21 x 21 vertices are 441, well within 16-bit indices.
    std::vector<std::uint16_t> idx(plane.indices.begin(), plane.indices.end());
    test::GlbBuilder g;
    int p = g.floats(pos, "VEC3", 3);
    int i = g.indices(idx);
    nlohmann::json primitive = {{"attributes", {{"POSITION", p}}}, {"indices", i}};
    // The explicit array() matters: a brace list around a single json value can be taken as a copy
    // of that value instead of a list of one.
    g.gltf["meshes"] = nlohmann::json::array({{{"primitives", nlohmann::json::array({primitive})}}});
    // Null stands for a mesh with no extras key at all, the first case below.
    if (!extras.is_null()) g.gltf["meshes"][0]["extras"] = extras;
    g.gltf["nodes"] = nlohmann::json::array({{{"name", "Grid"}, {"mesh", 0}}});
    return g.bytes();
}

TEST(LevelsOfDetail, an_imported_mesh_gets_them_unless_its_extras_say_lod_false) {
    const struct {
        nlohmann::json extras;
        bool levels;
    } cases[] = {{nullptr, true}, {{{"lod", false}}, false}, {{{"lod", 0}}, false}, {{{"lod", true}}, true}};
    for (const auto& c : cases) {
        auto bytes = grid_model(c.extras);
        ModelData m;
        std::string error;
        ASSERT_TRUE(parse_glb(bytes.data(), bytes.size(), "grid.glb", m, error)) << error;
        EXPECT_EQ(m.nodes[0].mesh->lods.empty(), !c.levels) << c.extras.dump();
    }
}

// A shipped model's mesh that has levels, by its reference "FILE.glb#NODE".
std::string shipped_mesh_with_levels() {
    const auto folder = content_dir() / "models";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".glb") continue;
        std::string file = entry.path().filename().string();
        auto model = get_model(file);
        if (!model) continue;
        // Skinned meshes are passed over. Directory order is not fixed, so the mesh picked may
        // differ between machines, which is why the checks below print its name.
        for (const auto& n : model->nodes)
            if (n.mesh && !n.mesh->lods.empty() && n.mesh->skin.empty()) return file + "#" + n.name;
    }
    return "";
}

TEST(LevelsOfDetail, the_queue_draws_a_far_model_coarse_unless_the_scope_brings_it_near) {
    const std::string name = shipped_mesh_with_levels();
    ASSERT_FALSE(name.empty()) << "no shipped model has levels of detail";
    World w;
    GameObject* eye = w.create_object("cam");
    auto* cam = eye->add_component<Camera>();
    cam->far_clip = 2000.f;
    auto* r = w.create_object("model")->add_component<MeshRenderer>();
    r->mesh = name;
    const Mesh& m = *r->mesh_data();
    // Distances are multiples of the bounds' diagonal, so the shares of the screen are the same
    // for whichever model was found.
    const float height = glm::length(m.bounds.size());
    auto drawn = [&](float distance, float fov, bool optimised) {
        // Taking off the bounds' centre puts the middle of the mesh, not its origin, at the asked
        // distance straight ahead.
        r->transform().set_position(vec3{0.f, 0.f, distance} - m.bounds.center());
        cam->field_of_view = fov;
        RenderQueue q;
        // glm's perspective looks down -z while the model stands at +z, so the z axis is flipped
        // first.
        q.build(*cam, glm::perspective(glm::radians(fov), 1.f, 0.3f, 2000.f) * glm::scale(mat4(1.f), vec3{1.f, 1.f, -1.f}),
                optimised, optimised);
        std::size_t n = 0;
        for (const DrawItem& d : q.opaque) n += d.index_count / 3;
        // A model may have see-through parts, which are queued apart; leaving them out would make
        // the sum fall short of the mesh's own count.
        for (const DrawItem& d : q.transparent) n += d.index_count / 3;
        return n;
    };
    const std::size_t whole = triangles(m.parts);
    EXPECT_EQ(drawn(height, 60.f, true), whole) << name << " near";
    // At 40 diagonals in a 60 degree view the model fills 1 / (80 x tan 30), about 0.02 of the
    // height, below the last switch. At 2 degrees the same distance gives 1 / (80 x tan 1), about
    // 0.72, so the scope gets the whole mesh.
    EXPECT_EQ(drawn(height * 40.f, 60.f, true), triangles(m.lods.back().parts)) << name << " far";
    EXPECT_EQ(drawn(height * 40.f, 2.f, true), whole) << name << " far in a narrow scope";
    EXPECT_EQ(drawn(height * 40.f, 60.f, false), whole) << name << " far, baseline";
}

}  // namespace
}  // namespace engine
