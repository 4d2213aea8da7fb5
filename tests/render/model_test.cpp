/*
 * Builds small glTF binaries in memory, feeds them to the model loader and checks what comes out:
 * node trees, mirrored geometry, skinning, clips, materials and error lines. Some tests call
 * parse_glb on the bytes directly; others write them to a temporary models folder, point the
 * content directory at it and let a Model component or get_model find the file. The content
 * directory is shared by the whole process, so those tests put the old one back before they delete
 * their folder, and the last two tests depend on it to read the shipped models.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animation.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/model.h"
#include "engine/render/model_data.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/render/glb_builder.h"

namespace engine {
namespace {

using test::GlbBuilder;
namespace fs = std::filesystem;

// Every log line while alive.
struct LogLines {
    // Declared before the id so that the list exists when the constructor registers the listener
    // that appends to it.
    std::vector<std::string> lines;
    int id;
    // The listener keeps this object's address, so the object must stay where it was built; a copy
    // would also remove the same listener a second time.
    LogLines() : id(add_log_listener([this](std::string_view t, bool) { lines.emplace_back(t); })) {}
    ~LogLines() { remove_log_listener(id); }
};

// One triangle facing glTF's +Z (counter-clockwise seen from there), uv over it.
int add_triangle_primitive(GlbBuilder& g, nlohmann::json& primitives, int material) {
    // The order of these four calls matters: in a fresh builder they become accessors 0 to 3, and
    // the refused-file cases further down edit positions, normals and uvs by those numbers.
    int pos = g.floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3", 3);
    int nrm = g.floats({0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3", 3);
    int uv = g.floats({0, 0, 1, 0, 0, 1}, "VEC2", 2);
    int idx = g.indices({0, 1, 2});
    nlohmann::json p = {{"attributes", {{"POSITION", pos}, {"NORMAL", nrm}, {"TEXCOORD_0", uv}}}, {"indices", idx}};
    // A negative material leaves the key out, which glTF allows, so the primitive names no
    // material.
    if (material >= 0) p["material"] = material;
    primitives.push_back(p);
    return idx;
}

// Body (at glTF (1, 2, 3), turned 90 degrees about +Y) > Arm (two primitives, two materials).
std::vector<std::uint8_t> tree_model() {
    GlbBuilder g;
    nlohmann::json prims = nlohmann::json::array();
    add_triangle_primitive(g, prims, 0);
    add_triangle_primitive(g, prims, 1);
    g.gltf["meshes"] = {{{"primitives", prims}}};
    g.gltf["materials"] = {{{"name", "cloth"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}}},
                           {{"name", "glass"}, {"alphaMode", "BLEND"}, {"doubleSided", true}}};
    // sin and cos of 45 degrees, half of the turn. glTF stores quaternions as x, y, z, w, so (0,
    // s, 0, s) is 90 degrees about +Y.
    float s = std::sqrt(0.5f);
    g.gltf["nodes"] = {{{"name", "Body"}, {"translation", {1, 2, 3}}, {"rotation", {0, s, 0, s}}, {"children", {1}}},
                       {{"name", "Arm"}, {"translation", {0.5, 0, 0}}, {"mesh", 0}}};
    g.gltf["scenes"] = {{{"nodes", {0}}}};
    g.gltf["scene"] = 0;
    return g.bytes();
}

TEST(GlbModel, reads_a_node_tree_into_the_engine_frame) {
    auto bytes = tree_model();
    ModelData m;
    std::string error;
    ASSERT_TRUE(parse_glb(bytes.data(), bytes.size(), "tree.glb", m, error)) << error;
    ASSERT_EQ(m.nodes.size(), 2u);
    ASSERT_EQ(m.roots, std::vector<int>{0});
    int arm = m.find("Arm");
    ASSERT_EQ(arm, 1);
    EXPECT_EQ(m.nodes[1].parent, 0);
    // An ancestor of -1 asks for the path from the top of the tree; a node index asks for the path
    // below that node, without its own name.
    EXPECT_EQ(m.path_below(arm, -1), "Body/Arm");
    EXPECT_EQ(m.path_below(arm, 0), "Arm");
    // Body does not lie below Arm, so there is no path and the result is empty.
    EXPECT_EQ(m.path_below(0, arm), "");
    // glTF's -X (the model's right) is the engine's +X.
    EXPECT_EQ(m.nodes[0].position, (vec3{-1.f, 2.f, 3.f}));
    // X is negated in the child's local offset as well as at the root, so the mirroring holds at
    // each level of the tree.
    EXPECT_EQ(m.nodes[1].position, (vec3{-0.5f, 0.f, 0.f}));
    // A quarter turn that swings glTF's front (+Z) to its +X swings the engine's front to -X.
    vec3 front = m.nodes[0].rotation * vec3{0.f, 0.f, 1.f};
    EXPECT_NEAR(front.x, -1.f, 1e-5f);
    EXPECT_NEAR(front.z, 0.f, 1e-5f);

    const Mesh& mesh = *m.nodes[1].mesh;
    // File name, '#' and node name form the key by which a mesh renderer or get_mesh asks for this
    // mesh.
    EXPECT_EQ(mesh.name, "tree.glb#Arm");
    ASSERT_EQ(mesh.parts.size(), 2u);
    // Both primitives end up in one index list: the first fills indices 0 to 2, so the second
    // starts at 3.
    EXPECT_EQ(mesh.parts[1].first_index, 3u);
    EXPECT_EQ(mesh.parts[0].material->name, "cloth");
    EXPECT_EQ(mesh.parts[0].material->base_color, (vec4{1.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(mesh.parts[1].material->alpha_mode, AlphaMode::blend);
    EXPECT_TRUE(mesh.parts[1].material->double_sided);
    // Mirrored, the triangle still winds front toward its normal, and uv's origin moves to the bottom.
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const auto& a = mesh.vertices[mesh.indices[t]];
        const auto& b = mesh.vertices[mesh.indices[t + 1]];
        const auto& c = mesh.vertices[mesh.indices[t + 2]];
        EXPECT_GT(glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal), 0.f);
    }
    // The corner at glTF (1, 0, 0) with uv (1, 0) should arrive at (-1, 0, 0) with uv (1, 1 - 0).
    // The flag makes the test fail if no vertex is there, since the loop would then check nothing.
    bool found = false;
    for (const auto& v : mesh.vertices)
        if (v.position == vec3{-1.f, 0.f, 0.f}) {
            found = true;
            EXPECT_EQ(v.uv, (vec2{1.f, 1.f}));
        }
    EXPECT_TRUE(found);
}

TEST(GlbModel, model_component_places_the_tree_and_keeps_an_authored_child) {
    // The process id keeps test processes that run at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("varnok_model_" + std::to_string(::getpid()));
    fs::create_directories(dir / "models");
    auto bytes = tree_model();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the model reads it.
    std::ofstream(dir / "models" / "tree_place.glb", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    fs::path old = content_dir();
    set_content_dir(dir);
    {
        World w;
        GameObject* top = w.create_object("Figure");
        // A template's own child of the same name, with something on it already.
        GameObject* authored = w.create_object("Body", top);
        authored->set_tag("Untagged");
        auto* model = top->add_component<Model>();
        model->model = "tree_place";
        // Called by hand, and the child objects are expected to be there as soon as it returns.
        model->awake();
        // Still one child: the model takes over the existing Body by name and does not add a
        // second one beside it.
        ASSERT_EQ(top->transform().child_count(), 1);
        EXPECT_EQ(top->transform().find("Body"), authored);
        // The authored object keeps its identity but gets the node's mirrored position.
        EXPECT_EQ(authored->transform().local_position(), (vec3{-1.f, 2.f, 3.f}));
        GameObject* arm = top->transform().find("Body/Arm");
        ASSERT_NE(arm, nullptr);
        auto* r = arm->get_component<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        // The component was given the name without its extension, yet the mesh key carries the
        // full file name.
        EXPECT_EQ(r->mesh, "tree_place.glb#Arm");
        ASSERT_NE(r->mesh_data(), nullptr);
        EXPECT_EQ(r->mesh_data()->parts.size(), 2u);
    }
    set_content_dir(old);
    fs::remove_all(dir);
}

// Hip (glTF (0, 1, 0)) > Knee (0.5 below it), and a skinned triangle: one vertex
// on the knee, one on the hip, one shared half and half.
std::vector<std::uint8_t> legs_model(bool with_animation) {
    GlbBuilder g;
    int pos = g.floats({0, 0.25f, 0, 0.2f, 1, 0, 0, 0.75f, 0}, "VEC3", 3);
    // Four slots per vertex, each an index into the skin's joint list and not a node number: 1 is
    // Knee and 0 is Hip. The third vertex uses both, with the weights 0.5 and 0.5 below.
    int joints = g.joints({1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0});
    int weights = g.floats({1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0}, "VEC4", 4);
    int idx = g.indices({0, 1, 2});
    g.gltf["meshes"] = {{{"primitives", {{{"attributes", {{"POSITION", pos}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}},
                                          {"indices", idx}}}}}};
    // Inverse binds: the joints' bind poses are plain offsets.
    std::vector<float> ibm = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1,
                              1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -0.5f, 0, 1};
    // Matrices are stored by column, so the last four numbers of each hold its translation. Hip
    // rests at height 1 and gets -1; Knee rests at 1 - 0.5 = 0.5 and gets -0.5.
    int inverse = g.floats(ibm, "MAT4", 16);
    // These are node numbers, and their order defines the joint slots: Hip is slot 0 and Knee slot
    // 1, matching the order of the matrices above.
    g.gltf["skins"] = {{{"joints", {1, 2}}, {"inverseBindMatrices", inverse}}};
    g.gltf["nodes"] = {{{"name", "Legs"}, {"mesh", 0}, {"skin", 0}},
                       {{"name", "Hip"}, {"translation", {0, 1, 0}}, {"children", {2}}},
                       {{"name", "Knee"}, {"translation", {0, -0.5f, 0}}}};
    g.gltf["scenes"] = {{{"nodes", {0, 1}}}};
    if (with_animation) {
        float s = std::sqrt(0.5f);
        int times = g.floats({0, 1}, "SCALAR", 1);
        // No turn at time 0 and a quarter turn about +Z at time 1, as x, y, z, w.
        int turns = g.floats({0, 0, 0, 1, 0, 0, s, s}, "VEC4", 4);
        int steps = g.floats({0, 0.5f}, "SCALAR", 1);
        // Hip stays at (0, 1, 0) until 0.5 and then jumps to (1, 1, 0), because its sampler is
        // marked STEP.
        int moves = g.floats({0, 1, 0, 1, 1, 0}, "VEC3", 3);
        g.gltf["animations"] = {{{"name", "kneel"},
                                 {"samplers", {{{"input", times}, {"output", turns}},
                                               {{"input", steps}, {"output", moves}, {"interpolation", "STEP"}}}},
                                 {"channels", {{{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}},
                                               {{"sampler", 1}, {"target", {{"node", 1}, {"path", "translation"}}}}}}}};
    }
    return g.bytes();
}

TEST(GlbModel, skinned_vertices_follow_their_bones_as_computed_by_hand) {
    fs::path dir = fs::temp_directory_path() / ("varnok_skin_" + std::to_string(::getpid()));
    fs::create_directories(dir / "models");
    auto bytes = legs_model(false);
    std::ofstream(dir / "models" / "legs.glb", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    fs::path old = content_dir();
    set_content_dir(dir);
    {
        World w;
        GameObject* top = w.create_object("Soldier");
        // The offset of 10 shows up in the expected positions below, which proves that the palette
        // leads to world space and not to the model's own.
        top->transform().set_position({10.f, 0.f, 0.f});
        auto* model = top->add_component<Model>();
        model->model = "legs.glb";
        model->awake();
        GameObject* legs = top->transform().find("Legs");
        GameObject* knee = top->transform().find("Hip/Knee");
        ASSERT_NE(legs, nullptr);
        ASSERT_NE(knee, nullptr);
        auto* skinned = legs->get_component<SkinnedMeshRenderer>();
        ASSERT_NE(skinned, nullptr);
        ASSERT_EQ(skinned->bones().size(), 2u);
        // The bone order has to match the skin's joint list, because the vertices refer to bones
        // by slot.
        EXPECT_EQ(skinned->bones()[1].get(), knee);
        // A quarter turn of the knee about +Z: (0, -0.25) below it swings to (0.25, 0).
        knee->transform().set_local_rotation(glm::angleAxis(glm::radians(90.f), vec3{0.f, 0.f, 1.f}));
        std::vector<mat4> palette;
        // Taken after the knee was turned, since the palette reflects the pose at the moment of
        // the call.
        skinned->bone_palette(palette);
        const Mesh& mesh = *skinned->mesh_data();
        ASSERT_EQ(mesh.vertices.size(), 3u);
        // Vertices by their bind position (import order is the file's).
        struct Case {
            vec3 bind, expected;
        } cases[] = {
            {{0.f, 0.25f, 0.f}, {10.25f, 0.5f, 0.f}},   // on the knee
            {{-0.2f, 1.f, 0.f}, {9.8f, 1.f, 0.f}},      // on the hip (x mirrored)
            {{0.f, 0.75f, 0.f}, {9.875f, 0.625f, 0.f}},  // half: hip (10, 0.75), knee (9.75, 0.5)
        };
        // Worked for the shared vertex: it sits 0.25 above the knee, and the quarter turn swings
        // (0, 0.25) to (-0.25, 0), so the knee alone gives (9.75, 0.5). The hip has not moved and
        // gives (10, 0.75); half of each is (9.875, 0.625).
        for (const Case& c : cases) {
            bool seen = false;
            for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
                if (glm::distance(mesh.vertices[i].position, c.bind) > 1e-6f) continue;
                seen = true;
                vec3 p = skin_position(mesh, i, palette);
                for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], c.expected[k], 1e-5f) << "vertex at bind y " << c.bind.y;
            }
            // Without this a vertex that is missing from the mesh would pass unnoticed.
            EXPECT_TRUE(seen) << c.bind.y;
        }
        // Bounds cover the bent mesh.
        Bounds b = skinned->world_bounds();
        // The hip vertex sets the left limit at 9.8 and the swung knee vertex the right one at
        // 10.25. In the bind pose the mesh would reach only x = 10. The box may be larger than the
        // mesh, but not smaller.
        EXPECT_LE(b.min.x, 9.8f);
        EXPECT_GE(b.max.x, 10.25f);
    }
    set_content_dir(old);
    fs::remove_all(dir);
}

TEST(GlbModel, animations_become_clips_keyed_by_path) {
    auto bytes = legs_model(true);
    ModelData m;
    std::string error;
    ASSERT_TRUE(parse_glb(bytes.data(), bytes.size(), "legs.glb", m, error)) << error;
    auto clips = m.clips_below(-1);
    ASSERT_EQ(clips.size(), 1u);
    const AnimationClip& c = clips[0];
    EXPECT_EQ(c.name, "kneel");
    // The clip is as long as its latest key: the knee's turn ends at 1, the hip's step at 0.5.
    EXPECT_FLOAT_EQ(c.length, 1.f);
    EXPECT_TRUE(c.loop);
    std::vector<const PoseKey*> knee, hip;
    // The keys of the two nodes share one list, so they are sorted by path first. The pointers
    // refer into the clip, which outlives them here.
    for (const auto& k : c.keys) (k.path == "Hip/Knee" ? knee : hip).push_back(&k);
    ASSERT_EQ(knee.size(), 2u);
    // The rotation is optional in a key, and reading an empty one is undefined, so this check has
    // to stop the test first.
    ASSERT_TRUE(knee[1]->rotation);
    // glTF's quarter turn about +Z stays one about +Z once mirrored: (x, -y, -z, w).
    vec3 swung = *knee[1]->rotation * vec3{1.f, 0.f, 0.f};
    // glTF's (0, 0, s, s) becomes (0, 0, -s, s), which takes +X to -Y; left unmirrored it would
    // give +Y.
    EXPECT_NEAR(swung.y, -1.f, 1e-5f);
    // A step key is held until just before the next: three keys for two.
    ASSERT_EQ(hip.size(), 3u);
    EXPECT_EQ(hip[0]->path, "Hip");
    EXPECT_EQ(*hip[1]->position, (vec3{0.f, 1.f, 0.f}));
    EXPECT_NEAR(hip[1]->time, 0.5f, 1e-3f);
    // The held key must come strictly before 0.5, where the next key already has the new position.
    // With only two keys a blend between them would slide the hip instead of making it jump.
    EXPECT_LT(hip[1]->time, 0.5f);
    EXPECT_EQ(*hip[2]->position, (vec3{-1.f, 1.f, 0.f}));
    // Below Hip the paths are relative to it.
    auto below = m.clips_below(m.find("Hip"));
    bool knee_relative = false;
    for (const auto& k : below[0].keys) knee_relative |= k.path == "Knee";
    EXPECT_TRUE(knee_relative);
}

// glTF carries no loop flag: the content names a clip with its length and looping,
// and the model brings the poses; a clip the content keys itself keeps its keys.
TEST(GlbModel, a_clip_named_without_keys_takes_the_models_poses_and_keeps_its_looping) {
    fs::path dir = fs::temp_directory_path() / ("varnok_clips_" + std::to_string(::getpid()));
    fs::create_directories(dir / "models");
    auto bytes = legs_model(true);
    std::ofstream(dir / "models" / "legs_clips.glb", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    fs::path old = content_dir();
    set_content_dir(dir);
    // The same setup runs twice: first the clip has only a name, length and looping, then it also
    // has a key of its own.
    for (bool own_keys : {false, true}) {
        SCOPED_TRACE(own_keys);
        World w;
        GameObject* top = w.create_object("Soldier");
        // Hip and Knee exist before the model does, so the animation already has objects to bind
        // to when the second clip is added.
        GameObject* hip = w.create_object("Hip", top);
        w.create_object("Knee", hip)->transform().set_local_position({0.f, -0.5f, 0.f});
        auto* anim = top->add_component<Animation>();
        AnimationClip named;
        named.name = "kneel";
        // Twice the length of the model's own clip, and not looping, so the checks can tell which
        // side each value came from.
        named.length = 2.f;
        named.loop = false;
        if (own_keys) {
            PoseKey k;
            k.path = "Hip";
            k.position = vec3{5.f, 0.f, 0.f};
            named.keys.push_back(k);
        }
        anim->clips.push_back(named);
        // Bound before the model comes: its tracks are made again with the new keys.
        AnimationClip other;
        other.name = "other";
        anim->add_clip(other);
        auto* model = top->add_component<Model>();
        model->model = "legs_clips";
        model->awake();
        const AnimationClip& c = anim->clips[0];
        EXPECT_FALSE(c.loop);
        // Length and looping stay as the content set them in both rounds, even where the model
        // supplies the poses.
        EXPECT_FLOAT_EQ(c.length, 2.f);
        ASSERT_TRUE(anim->play("kneel"));
        // Key times are not stretched to the longer clip: at 0.5 s the knee is half way through a
        // turn that ends at 1 s. Spread over 2 s it would be only a quarter of the way.
        anim->step(0.5f);
        GameObject* knee = top->transform().find("Hip/Knee");
        const vec3 swung = knee->transform().local_rotation() * vec3{1.f, 0.f, 0.f};
        if (own_keys) {
            EXPECT_EQ(c.keys.size(), 1u);
            EXPECT_EQ(hip->transform().local_position(), (vec3{5.f, 0.f, 0.f}));
            // The content's only key moves Hip, so the knee is left unturned and +X stays +X.
            EXPECT_NEAR(swung.x, 1.f, 1e-5f);
        } else {
            EXPECT_GT(c.keys.size(), 1u);
            // Half way through the model's quarter turn of the knee.
            EXPECT_NEAR(swung.x, std::sqrt(0.5f), 1e-3f);
        }
        // Not looping: past its length the clip has ended, it does not start again.
        anim->step(2.f);
        EXPECT_FALSE(anim->is_playing("kneel"));
    }
    set_content_dir(old);
    fs::remove_all(dir);
}

TEST(GlbModel, a_texture_that_cannot_be_read_falls_back_to_its_colour_with_one_line) {
    GlbBuilder g;
    nlohmann::json prims = nlohmann::json::array();
    add_triangle_primitive(g, prims, 0);
    g.gltf["meshes"] = {{{"primitives", prims}}};
    std::string junk = "not a picture";
    int junk_view = g.view(junk.data(), junk.size());
    // Two ways for a picture to fail: a file that is not there, and embedded bytes that claim to
    // be PNG but cannot be decoded.
    g.gltf["images"] = {{{"uri", "missing.png"}}, {{"bufferView", junk_view}, {"mimeType", "image/png"}}};
    g.gltf["textures"] = {{{"source", 0}}, {{"source", 1}}};
    g.gltf["materials"] = {{{"name", "skin"},
                            {"pbrMetallicRoughness", {{"baseColorFactor", {0, 1, 0, 1}}, {"baseColorTexture", {{"index", 0}}}}},
                            {"normalTexture", {{"index", 1}}}}};
    g.gltf["nodes"] = {{{"name", "Face"}, {"mesh", 0}}};
    auto bytes = g.bytes();
    // Has to be listening before the parse, which is where the lines are written.
    LogLines log;
    ModelData m;
    std::string error;
    // An unreadable picture is no reason to refuse the model: the parse succeeds, the texture
    // pointers stay null and the base colour is kept.
    ASSERT_TRUE(parse_glb(bytes.data(), bytes.size(), "face.glb", m, error)) << error;
    const Material& mat = *m.nodes[0].mesh->parts[0].material;
    EXPECT_EQ(mat.base_texture, nullptr);
    EXPECT_EQ(mat.normal_texture, nullptr);
    EXPECT_EQ(mat.base_color, (vec4{0.f, 1.f, 0.f, 1.f}));
    // One line per unreadable texture, each naming the model, the material and the picture.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("face.glb"), std::string::npos);
    EXPECT_NE(log.lines[0].find("missing.png"), std::string::npos);
    EXPECT_NE(log.lines[1].find("normal"), std::string::npos);
}

TEST(GlbModel, an_embedded_picture_is_decoded) {
    fs::path png = fs::temp_directory_path() / ("varnok_tex_" + std::to_string(::getpid()) + ".png");
    // Two RGBA pixels side by side, red and then blue, so that a swapped channel or a wrong column
    // shows in the colour read back.
    std::uint8_t pixels[2 * 1 * 4] = {255, 0, 0, 255, 0, 0, 255, 255};
    std::string error;
    ASSERT_TRUE(write_png(png, 2, 1, pixels, error)) << error;
    std::ifstream in(png, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), {});
    // The bytes are in memory by now, so the model can get the picture only from its own buffer.
    fs::remove(png);
    GlbBuilder g;
    nlohmann::json prims = nlohmann::json::array();
    add_triangle_primitive(g, prims, 0);
    g.gltf["meshes"] = {{{"primitives", prims}}};
    g.gltf["images"] = {{{"bufferView", g.view(data.data(), data.size())}, {"mimeType", "image/png"}}};
    g.gltf["textures"] = {{{"source", 0}}};
    // Base colour, metallic-roughness and occlusion all point at texture 0, which lets the test
    // check that they share one decoded picture.
    g.gltf["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}, {"metallicRoughnessTexture", {{"index", 0}}}}},
                            {"occlusionTexture", {{"index", 0}}}}};
    g.gltf["nodes"] = {{{"name", "Crate"}, {"mesh", 0}}};
    auto bytes = g.bytes();
    ModelData m;
    ASSERT_TRUE(parse_glb(bytes.data(), bytes.size(), "crate.glb", m, error)) << error;
    const Material& mat = *m.nodes[0].mesh->parts[0].material;
    ASSERT_NE(mat.base_texture, nullptr);
    EXPECT_EQ(mat.base_texture->width, 2);
    // Column 1 is the blue pixel, with its bytes scaled from 0..255 to 0..1.
    EXPECT_EQ(mat.base_texture->pixel(1, 0), (vec4{0.f, 0.f, 1.f, 1.f}));
    // One picture for colour and the packed map: decoded once; occlusion read from it.
    EXPECT_EQ(mat.orm_texture, mat.base_texture);
    EXPECT_FLOAT_EQ(mat.occlusion_strength, 1.f);
}

struct BadCase {
    const char* name;
    // Either edits the builder's JSON and leaves the bytes empty, or fills the bytes itself. The
    // lambdas in the table capture nothing, which is what lets them convert to this plain function
    // pointer.
    void (*spoil)(GlbBuilder&, std::vector<std::uint8_t>&);
    const char* expected;  // a part of the error
};

std::vector<std::uint8_t> spoiled(const BadCase& c) {
    GlbBuilder g;
    nlohmann::json prims = nlohmann::json::array();
    add_triangle_primitive(g, prims, -1);
    g.gltf["meshes"] = {{{"primitives", prims}}};
    // A is the parent of B, so a case can close a loop just by listing node 0 among B's children.
    g.gltf["nodes"] = {{{"name", "A"}, {"mesh", 0}, {"children", {1}}}, {{"name", "B"}}};
    std::vector<std::uint8_t> bytes;
    c.spoil(g, bytes);
    // Serialised only after the edit, so changes to the JSON get into the file; bytes that a case
    // wrote itself are kept as they are.
    if (bytes.empty()) bytes = g.bytes();
    return bytes;
}

// A cut at 40 bytes falls inside the JSON, which starts at byte 20 after the two headers. A count
// of 3000 positions needs 36000 bytes, far beyond one triangle's buffer. Cutting accessors 0 to 2
// to two entries leaves index 2 without a vertex. Child 7 does not exist among two nodes, and mode
// 0 means points in glTF.
const BadCase kBad[] = {
    {"not_a_glb", [](GlbBuilder&, std::vector<std::uint8_t>& b) { b.assign({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}); }, "not a glTF binary"},
    {"cut_short", [](GlbBuilder& g, std::vector<std::uint8_t>& b) { b = g.bytes(); b.resize(40); }, ""},
    {"accessor_past_its_buffer", [](GlbBuilder& g, std::vector<std::uint8_t>&) { g.gltf["accessors"][0]["count"] = 3000; }, "outside"},
    {"index_past_the_vertices", [](GlbBuilder& g, std::vector<std::uint8_t>&) { for (int a : {0, 1, 2}) g.gltf["accessors"][a]["count"] = 2; }, "index past"},
    {"node_tree_with_a_cycle", [](GlbBuilder& g, std::vector<std::uint8_t>&) { g.gltf["nodes"][1]["children"] = {0}; }, "node"},
    {"child_out_of_range", [](GlbBuilder& g, std::vector<std::uint8_t>&) { g.gltf["nodes"][1]["children"] = {7}; }, ""},
    {"points_not_triangles", [](GlbBuilder& g, std::vector<std::uint8_t>&) { g.gltf["meshes"][0]["primitives"][0]["mode"] = 0; }, "triangles"},
    {"external_buffer", [](GlbBuilder& g, std::vector<std::uint8_t>&) { g.gltf["buffers"] = {{{"byteLength", 64}, {"uri", "../../secret.bin"}}}; }, ""},
};

class GlbRefused : public ::testing::TestWithParam<BadCase> {};

TEST_P(GlbRefused, with_one_line) {
    auto bytes = spoiled(GetParam());
    ModelData m;
    std::string error;
    EXPECT_FALSE(parse_glb(bytes.data(), bytes.size(), "bad.glb", m, error));
    EXPECT_FALSE(error.empty());
    // The error is meant to fit on one log line, so it must not contain a line break.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, GlbRefused, ::testing::ValuesIn(kBad), [](const auto& info) { return std::string(info.param.name); });

TEST(GlbModel, a_malformed_file_is_refused_with_one_line_naming_it) {
    fs::path dir = fs::temp_directory_path() / ("varnok_badmodel_" + std::to_string(::getpid()));
    fs::create_directories(dir / "models");
    std::ofstream(dir / "models" / "broken.glb", std::ios::binary) << "glTF\x02\0\0\0garbage";
    fs::path old = content_dir();
    set_content_dir(dir);
    {
        LogLines log;
        // Three requests, with and without the extension and once for a mesh inside the file, lead
        // to the same file. It is reported once, so the failure is remembered under one name.
        EXPECT_EQ(get_model("broken"), nullptr);
        EXPECT_EQ(get_mesh("broken.glb#Body"), nullptr);
        EXPECT_EQ(get_model("broken.glb"), nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        // The line gives the path with its extension, even though the first request left it out.
        EXPECT_NE(log.lines[0].find("models/broken.glb"), std::string::npos) << log.lines[0];
    }
    set_content_dir(old);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The shipped test figure (tools/gen_test_figure.py): every bone its clip moves
// is a node, its skin names them, and the clip reaches them by path.
TEST(GlbModel, the_shipped_test_figure_has_its_skin_materials_and_clip) {
    auto model = get_model("test/figure.glb");
    ASSERT_NE(model, nullptr);
    int body = model->find("Body");
    // find gives a negative number for an unknown name; cast to size_t that would become a huge
    // index, so the test has to stop here.
    ASSERT_GE(body, 0);
    const Mesh& mesh = *model->nodes[static_cast<std::size_t>(body)].mesh;
    EXPECT_EQ(mesh.joint_names.size(), 7u);
    // Skin entries run parallel to the vertices, one for each.
    EXPECT_EQ(mesh.skin.size(), mesh.vertices.size());
    ASSERT_EQ(mesh.parts.size(), 2u);
    EXPECT_NE(mesh.parts[0].material->base_texture, nullptr);
    EXPECT_NE(mesh.parts[0].material->orm_texture, nullptr);
    EXPECT_GT(mesh.parts[1].material->emissive.r, 0.5f);
    auto clips = model->clips_below(-1);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].name, "wave");
    // Takes the last part of the path: "Hip/Knee" gives "Knee". Without a slash rfind returns
    // npos, and npos + 1 wraps to 0, so the whole path is used.
    for (const auto& k : clips[0].keys) EXPECT_GE(model->find(k.path.substr(k.path.rfind('/') + 1)), 0) << k.path;
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Every shipped model loads (the art pipeline's files included): nodes, meshes,
// skins within the bone palette, clips.
TEST(GlbModel, every_shipped_model_loads) {
    int models = 0;
    const auto folder = content_dir() / "models";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".glb") continue;
        ++models;
        // A new capture for each file, so a logged line is blamed on the model that caused it.
        LogCapture log;
        // Models are asked for by their path below the models folder with forward slashes, as in
        // "test/figure.glb"; generic_string gives that form on any platform.
        auto model = get_model(std::filesystem::relative(entry.path(), folder).generic_string());
        ASSERT_NE(model, nullptr) << entry.path();
        EXPECT_FALSE(model->nodes.empty()) << entry.path();
        for (const auto& n : model->nodes)
            if (n.mesh) {
                // A skin with more joints than this would not fit the bone palette.
                EXPECT_LE(n.mesh->joint_names.size(), static_cast<std::size_t>(kMaxBones)) << entry.path();
            }
        EXPECT_TRUE(log.lines().empty()) << entry.path() << ": " << (log.lines().empty() ? "" : log.lines()[0]);
    }
    // An empty folder would skip the loop and pass without checking anything, so at least one
    // model has to be found.
    EXPECT_GE(models, 1);
}

}  // namespace
}  // namespace engine
