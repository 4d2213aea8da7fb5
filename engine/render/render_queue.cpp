/*
 * Turns the live renderers into ordered draw lists for one camera. build() empties the queue,
 * passes over renderers that are inactive, on an undrawn layer or outside the frustum, and makes
 * an item for each non-empty part. Opaque items are sorted so that equal ones meet and then
 * grouped into batches; blended ones are sorted by distance. Batches index into opaque and items
 * into palettes, so neither vector may be reordered afterwards.
 */
#include "engine/render/render_queue.h"

#include <algorithm>
#include <tuple>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

Frustum Frustum::from_view_projection(const mat4& m) {
    // glm stores columns first, so a row is gathered across the four columns. A point is inside
    // when -w <= x <= w; row 3 plus row 0 tests w + x >= 0, and the other planes follow alike.
    auto row = [&m](int i) { return vec4{m[0][i], m[1][i], m[2][i], m[3][i]}; };
    Frustum f;
    f.planes[0] = row(3) + row(0);
    f.planes[1] = row(3) - row(0);
    f.planes[2] = row(3) + row(1);
    f.planes[3] = row(3) - row(1);
    f.planes[4] = row(3) + row(2);
    f.planes[5] = row(3) - row(2);
    for (vec4& p : f.planes) {
        float len = glm::length(vec3(p));
        if (len > 0.f) p /= len;
    }
    return f;
}

bool Frustum::intersects(const Bounds& box) const {
    for (const vec4& p : planes) {
        // The box's corner farthest along the plane's normal.
        vec3 far{p.x >= 0.f ? box.max.x : box.min.x, p.y >= 0.f ? box.max.y : box.min.y,
                 p.z >= 0.f ? box.max.z : box.min.z};
        // If even the farthest corner is behind the plane, the whole box is.
        if (glm::dot(vec3(p), far) + p.w < 0.f) return false;
    }
    return true;
}

namespace {

// Opaque draw order: shader first (skinned, cut-out, two-sided change its
// state), then material and picture, then mesh, so runs of one mesh meet.
auto sort_key(const DrawItem& d) {
    bool cutout = d.material && d.material->alpha_mode == AlphaMode::mask;
    bool two_sided = d.material && d.material->double_sided;
    // Pointers merely bring equal items together; the order between different materials or meshes
    // means nothing and can change from run to run.
    return std::make_tuple(d.palette >= 0, cutout, two_sided, d.material, d.texture, d.mesh, d.first_index,
                           d.index_count);
}

// Skinned items stay apart because each renderer has its own palette. Colour is not compared, so
// one batch may mix colours.
bool same_batch(const DrawItem& a, const DrawItem& b) {
    return a.palette < 0 && b.palette < 0 && a.mesh == b.mesh && a.first_index == b.first_index &&
           a.index_count == b.index_count && a.material == b.material && a.texture == b.texture;
}

// Instances a batch holds at most (one buffer upload each).
constexpr std::uint32_t kMaxInstances = 256;

}  // namespace

float screen_height(const Bounds& bounds, const vec3& eye, float field_of_view) {
    float r = 0.5f * glm::length(bounds.size());
    // Keeping the distance at least r caps the result when the eye is inside the sphere, and 1e-3
    // avoids dividing by zero. Radius 1 at distance 10 and 60 degrees gives about 0.17.
    float d = std::max({glm::distance(eye, bounds.center()), r, 1e-3f});
    float fov = glm::clamp(field_of_view, 0.01f, 179.f);
    return r / (d * std::tan(glm::radians(fov) * 0.5f));
}

void RenderQueue::build(const Camera& cam, const mat4& view_proj, bool cull, bool batch, bool casters) {
    opaque.clear();
    transparent.clear();
    batches.clear();
    palettes.clear();
    culled = 0;
    Frustum frustum = Frustum::from_view_projection(view_proj);
    // Distance and level of detail use the camera's own position while culling uses view_proj, so
    // the two may describe different views.
    vec3 eye = cam.transform().position();
    for (const Renderer* r : Renderer::all()) {
        if (!r->awoken() || !r->is_active_and_enabled() || !cam.draws_layer(r->game_object().layer())) continue;
        if (casters && !r->cast_shadows) continue;
        const std::shared_ptr<const Mesh>& m = r->mesh_handle();
        if (!m || m->indices.empty()) continue;
        Bounds bounds = r->world_bounds();
        if (cull && !frustum.intersects(bounds)) {
            ++culled;
            continue;
        }
        // Built after culling, so unseen renderers cost no palette; all parts of one renderer
        // share the index.
        int palette = -1;
        if (!m->skin.empty()) {
            if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(r)) {
                palettes.emplace_back();
                skinned->bone_palette(palettes.back());
                palette = static_cast<int>(palettes.size()) - 1;
            }
        }
        float distance = glm::distance(eye, bounds.center());
        vec4 own = r->surface_color();
        auto add = [&](std::uint32_t first, std::uint32_t count, const Material* mat) {
            DrawItem item;
            item.renderer = r;
            item.mesh = m.get();
            item.first_index = first;
            item.index_count = count;
            item.material = mat;
            // A renderer's own texture, when it names one, dresses a model's parts in
            // place of their base colour pictures (the same model in another livery).
            item.texture = mat && r->texture.empty()
                               ? (mat->base_texture ? mat->base_texture.get() : white_texture().get())
                               : r->texture_data().get();
            item.color = mat ? mat->base_color * own : own;
            item.palette = palette;
            item.distance = distance;
            // Either side can make an item blended: an opaque material under a renderer colour of
            // alpha 0.5 goes to the transparent list.
            item.blended = item.color.a < 0.999f || (mat && mat->alpha_mode == AlphaMode::blend);
            if (casters && item.blended) return;
            (item.blended ? transparent : opaque).push_back(item);
        };
        // A mesh without parts is drawn as its whole index range with no material.
        if (m->parts.empty()) add(0, static_cast<std::uint32_t>(m->indices.size()), nullptr);
        // The baseline draws every mesh whole, as the renderer before levels of detail did.
        const auto& parts = cull && levels_of_detail && !m->lods.empty() ? m->parts_at(screen_height(bounds, eye, cam.field_of_view)) : m->parts;
        for (const SubMesh& part : parts)
            if (part.index_count > 0) add(part.first_index, part.index_count, part.material.get());
    }
    if (batch)
        std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) { return sort_key(a) < sort_key(b); });
    // Joins runs of equal neighbours up to the limit: 600 equal items become batches of 256, 256
    // and 88. With batch off, each item is its own.
    for (std::uint32_t i = 0; i < opaque.size();) {
        std::uint32_t n = 1;
        while (batch && i + n < opaque.size() && n < kMaxInstances && same_batch(opaque[i], opaque[i + n])) ++n;
        batches.push_back({i, n});
        i += n;
    }
    // Blended surfaces far to near, after every opaque one.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
}

}  // namespace engine
