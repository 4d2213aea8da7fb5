// The shipped models' maps as the renderer reads them: R occlusion, G
// roughness, B metal. A map whose three channels are one grey picture makes every
// surface as metallic as it is unoccluded (an exporter fault once shipped that way).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_data.h"
#include "engine/render/render_queue.h"

namespace engine {
namespace {

TEST(ArtMaps, every_shipped_packed_map_holds_roughness_and_metal_apart_from_occlusion) {
    const auto folder = content_dir() / "models";
    int maps = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".glb") continue;
        auto model = get_model(entry.path().filename().string());
        ASSERT_NE(model, nullptr) << entry.path();
        std::set<const TextureData*> seen;
        for (const auto& n : model->nodes) {
            if (!n.mesh) continue;
            for (const SubMesh& part : n.mesh->parts) {
                const TextureData* orm = part.material ? part.material->orm_texture.get() : nullptr;
                if (!orm || !seen.insert(orm).second) continue;
                ++maps;
                std::size_t apart = 0, pixels = orm->rgba.size() / 4;
                double metal = 0;
                for (std::size_t i = 0; i < pixels; ++i) {
                    int r = orm->rgba[i * 4], g = orm->rgba[i * 4 + 1], b = orm->rgba[i * 4 + 2];
                    apart += std::abs(r - g) > 12 || std::abs(r - b) > 12;
                    metal += b / 255.0;
                }
                EXPECT_GT(apart, pixels / 5) << entry.path().filename() << " " << part.material->name
                                             << ": its packed map is one grey picture";
                // Painted walls, cloth, wood and leaves are most of every model.
                EXPECT_LT(metal / static_cast<double>(pixels), 0.5) << entry.path().filename() << " "
                                                                    << part.material->name;
            }
        }
    }
    EXPECT_GE(maps, 1);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A renderer's own texture dresses a model's parts in place of their base colour
// picture (a soldier in his terrain's colours); without one the parts keep theirs.
TEST(ArtMaps, a_renderers_texture_takes_the_place_of_its_model_parts_pictures) {
    World w;
    GameObject* eye = w.create_object("cam");
    auto* cam = eye->add_component<Camera>();
    cam->field_of_view = 60.f;
    GameObject* o = w.create_object("Body");
    o->transform().set_position({0.f, 0.f, 10.f});
    auto* r = o->add_component<MeshRenderer>();
    r->mesh = "soldier.glb#Body";
    const auto& parts = r->mesh_handle()->parts;
    ASSERT_FALSE(parts.empty());
    const TextureData* own = parts[0].material->base_texture.get();
    ASSERT_NE(own, nullptr);
    for (const char* dress : {"", "soldier_desert"}) {
        SCOPED_TRACE(dress);
        r->texture = dress;
        RenderQueue q;
        q.build(*cam, gl_view_projection(*cam, 16.f / 9.f));
        ASSERT_FALSE(q.opaque.empty());
        const TextureData* want = *dress ? get_texture(dress).get() : own;
        ASSERT_NE(want, nullptr);
        for (const DrawItem& item : q.opaque) EXPECT_EQ(item.texture, want);
    }
}

}  // namespace
}  // namespace engine
