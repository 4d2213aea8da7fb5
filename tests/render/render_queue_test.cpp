/*
 * Builds a render queue from a world's mesh renderers and a camera, then checks which parts the
 * frustum keeps, how opaque parts are grouped into batches and in what order blended ones are
 * drawn. The build takes the camera, its view-projection and two flags, culling first and batching
 * second. A batch is a range, a first index and a count, into the opaque list, so it has meaning
 * only together with the list of the same build. The quality levels, looked up by name, are
 * checked at the end and need no world.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_queue.h"

namespace engine {
namespace {

constexpr float kAspect = 16.f / 9.f;

Camera* make_camera(World& w) {
    GameObject* o = w.create_object("cam");
    o->set_tag("MainCamera");
    auto* c = o->add_component<Camera>();
    // The vertical angle in degrees: half of it is the 30 degrees behind the culling table's
    // figures, so a change here moves the edges its rows sit on.
    c->field_of_view = 60.f;
    c->far_clip = 100.f;
    return c;
}

MeshRenderer* make_renderer(World& w, const char* mesh, vec3 at, vec4 color = vec4{1.f}) {
    GameObject* o = w.create_object(mesh);
    o->transform().set_position(at);
    auto* r = o->add_component<MeshRenderer>();
    r->mesh = mesh;
    r->color = color;
    return r;
}

// The box reaches 0.5 m each way from its position. At x 10.66 its left side is at 10.16, inside
// the half-width of 10.26 m, and at z 100.3 its near face is at 99.8, inside the far clip of 100
// m, so both are drawn.
struct CullCase {
    const char* name;
    vec3 position;  // of a unit box, camera at the origin looking along +Z
    bool drawn;
};

// At 10 m the view's half-width is tan(30 degrees) x 10 x 16 / 9 = 10.26 m.
const CullCase kCull[] = {
    {"ahead", {0.f, 0.f, 10.f}, true},
    {"behind", {0.f, 0.f, -10.f}, false},
    {"beside_the_eye", {3.f, 0.f, 0.f}, false},
    {"overlapping_the_right_edge", {10.66f, 0.f, 10.f}, true},
    // Its near-left edge at x 10.9 is past the right plane even at its far face (10.77 m at z 10.5).
    {"just_past_the_right_edge", {11.4f, 0.f, 10.f}, false},
    {"overlapping_the_top_edge", {0.f, 6.2f, 10.f}, true},
    {"past_the_far_clip", {0.f, 0.f, 101.f}, false},
    {"straddling_the_far_clip", {0.f, 0.f, 100.3f}, true},
};

class Culling : public ::testing::TestWithParam<CullCase> {};

TEST_P(Culling, draws_what_the_frustum_meets) {
    const CullCase& c = GetParam();
    World w;
    Camera* cam = make_camera(w);
    MeshRenderer* r = make_renderer(w, "box", c.position);
    RenderQueue q;
    q.build(*cam, gl_view_projection(*cam, kAspect));
    // The empty check comes first, since a culled box leaves no opaque[0] to read.
    bool drawn = !q.opaque.empty() && q.opaque[0].renderer == r;
    EXPECT_EQ(drawn, c.drawn);
    EXPECT_EQ(q.culled, c.drawn ? 0 : 1);
    // Without culling everything is drawn.
    q.build(*cam, gl_view_projection(*cam, kAspect), false);
    EXPECT_EQ(q.opaque.size(), 1u);
}

// The case's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Culling, ::testing::ValuesIn(kCull), [](const auto& info) { return std::string(info.param.name); });

TEST(RenderQueue, repeated_meshes_sort_into_one_batch_each_and_blended_parts_go_far_to_near) {
    World w;
    Camera* cam = make_camera(w);
    // Boxes and spheres interleaved, colours differing (a colour is per instance).
    for (int i = 0; i < 6; ++i) {
        make_renderer(w, "box", {float(i) - 3.f, 0.f, 10.f}, vec4{0.1f * float(i), 0.5f, 0.5f, 1.f});
        make_renderer(w, "sphere", {float(i) - 3.f, 2.f, 10.f});
    }
    MeshRenderer* textured = make_renderer(w, "box", {0.f, -2.f, 10.f});
    textured->texture = "no_such_picture_but_another_texture";
    // The near box is created before the far one, so the far-to-near order checked below cannot
    // come from creation order.
    MeshRenderer* near_glass = make_renderer(w, "box", {0.f, 0.f, 5.f}, vec4{1.f, 1.f, 1.f, 0.5f});
    MeshRenderer* far_glass = make_renderer(w, "box", {0.f, 0.f, 20.f}, vec4{1.f, 1.f, 1.f, 0.5f});
    RenderQueue q;
    mat4 vp = gl_view_projection(*cam, kAspect);
    q.build(*cam, vp);
    ASSERT_EQ(q.opaque.size(), 13u);
    // A missing picture draws white, so the "textured" box joins the others: boxes, spheres.
    ASSERT_EQ(q.batches.size(), 2u);
    EXPECT_EQ(q.batches[0].count + q.batches[1].count, 13u);
    // Walks each batch's range to show that it is one unbroken run of a single mesh.
    for (const DrawBatch& b : q.batches)
        for (std::uint32_t i = b.first; i < b.first + b.count; ++i) EXPECT_EQ(q.opaque[i].mesh, q.opaque[b.first].mesh);
    ASSERT_EQ(q.transparent.size(), 2u);
    EXPECT_EQ(q.transparent[0].renderer, far_glass);
    EXPECT_EQ(q.transparent[1].renderer, near_glass);
    // Unbatched (the baseline): one draw per part, in creation order.
    q.build(*cam, vp, false, false);
    EXPECT_EQ(q.batches.size(), 13u);
    EXPECT_EQ(q.opaque[0].mesh->name, "box");
    EXPECT_EQ(q.opaque[1].mesh->name, "sphere");
}

TEST(RenderQueue, another_mesh_starts_a_batch_and_the_same_mesh_joins_it) {
    World w;
    Camera* cam = make_camera(w);
    for (int i = 0; i < 4; ++i) make_renderer(w, "box", {float(i), 0.f, 10.f});
    RenderQueue q;
    q.build(*cam, gl_view_projection(*cam, kAspect));
    EXPECT_EQ(q.batches.size(), 1u);
    MeshRenderer* odd = make_renderer(w, "sphere", {0.f, 1.f, 10.f});
    make_renderer(w, "box", {5.f, 0.f, 10.f});
    q.build(*cam, gl_view_projection(*cam, kAspect));
    EXPECT_EQ(q.batches.size(), 2u);
    // The mesh name is read again at the next build, so the former sphere joins the five boxes as
    // a sixth. Its red colour does not split the batch.
    odd->mesh = "box";
    odd->color = vec4{1.f, 0.f, 0.f, 1.f};
    q.build(*cam, gl_view_projection(*cam, kAspect));
    EXPECT_EQ(q.batches.size(), 1u);
    EXPECT_EQ(q.batches[0].count, 6u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(RenderQuality, each_level_sets_the_shadow_map_the_particle_budget_and_fxaa) {
    struct Case {
        const char* name;
        int shadow_size;
        float particles;
        bool fxaa;
    } cases[] = {{"low", 0, 0.35f, false}, {"medium", 1024, 0.7f, true}, {"high", 2048, 1.f, true}};
    for (const Case& c : cases) {
        auto q = render_quality(c.name);
        ASSERT_TRUE(q) << c.name;
        EXPECT_EQ(q->shadow_size, c.shadow_size) << c.name;
        EXPECT_FLOAT_EQ(q->particle_budget, c.particles) << c.name;
        EXPECT_EQ(q->fxaa, c.fxaa) << c.name;
    }
    // A name that is no level gives no value rather than a fallback level, so a caller must test
    // the result before reading it.
    EXPECT_FALSE(render_quality("ultra"));
    EXPECT_FALSE(render_quality(""));
}

}  // namespace
}  // namespace engine
