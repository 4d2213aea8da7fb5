/*
 * Turns bone objects found by name into one matrix per joint, and from those the bounds of the
 * bent mesh. bones() resolves the names, bone_palette() multiplies each bone's world pose by its
 * inverse bind matrix, and world_bounds() carries one bind-space box per joint through that
 * palette. The caches are mutable and tied to the mesh pointer, so const calls rebuild them when
 * the mesh changes. skin_position() puts a single vertex through a palette.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <functional>

#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace engine {

namespace {
// Depth first, parent before children, so `top` itself can match and the first of several equal
// names wins.
GameObject* find_below(GameObject& top, const std::string& name) {
    if (top.name() == name) return &top;
    for (GameObject* c : top.transform().children())
        if (GameObject* found = find_below(*c, name)) return found;
    return nullptr;
}
}  // namespace

const std::vector<Ref<GameObject>>& SkinnedMeshRenderer::bones() const {
    const Mesh* m = mesh_data();
    bool stale = m != bones_for_ || (m && bones_.size() != m->joint_names.size());
    // A joint whose bone was not found holds a null Ref, which counts as stale: the search runs
    // again on each call, and a bone created later is picked up.
    for (std::size_t i = 0; !stale && i < bones_.size(); ++i) stale = bones_[i].get() == nullptr && m;
    if (!stale) return bones_;
    bones_.clear();
    bones_for_ = m;
    if (!m) return bones_;
    GameObject* top = root.get();
    if (!top) top = &transform().root();
    std::string missing;
    for (const std::string& name : m->joint_names) {
        GameObject* b = find_below(*top, name);
        // The length is tested before a name is added, so the list may end a little over 200
        // characters.
        if (!b && missing.size() < 200) missing += (missing.empty() ? "" : ", ") + name;
        bones_.emplace_back(b);
    }
    // The search can repeat on each call while a bone is missing; the flag keeps that to one
    // message per renderer.
    if (!missing.empty() && !missing_logged_) {
        missing_logged_ = true;
        log_error("SkinnedMeshRenderer on '" + name() + "': no bone object named " + missing + " below '" + top->name() +
                  "'; those joints keep their bind pose");
    }
    return bones_;
}

void SkinnedMeshRenderer::bone_palette(std::vector<mat4>& out) const {
    out.clear();
    const Mesh* m = mesh_data();
    if (!m) return;
    const auto& b = bones();
    mat4 own = transform().local_to_world();
    out.resize(m->inverse_bind.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The palette is sized by the inverse bind matrices and the bones by the joint names, so
        // the index is checked against the second list.
        GameObject* bone = i < b.size() ? b[i].get() : nullptr;
        out[i] = bone ? bone->transform().local_to_world() * m->inverse_bind[i] : own;
    }
}

Bounds SkinnedMeshRenderer::world_bounds() const {
    const Mesh* m = mesh_data();
    // The base version calls the virtual overload that takes a matrix, so control passes through
    // the override below, whose same test sends it on to the mesh's plain box.
    if (!m || m->inverse_bind.empty()) return Renderer::world_bounds();
    std::vector<mat4> palette;
    bone_palette(palette);
    // Each bone carries the bind box of the vertices it moves: a shot's aim and the
    // culling see the figure, not the whole bind box lifted to the head.
    if (joint_bounds_for_ != m) {
        joint_bounds_.assign(m->joint_names.size(), Bounds{});
        joint_moves_.assign(m->joint_names.size(), false);
        for (std::size_t i = 0; i < m->skin.size() && i < m->vertices.size(); ++i)
            for (int k = 0; k < 4; ++k) {
                const std::size_t j = m->skin[i].joints[k];
                // A joint with zero weight does not move the vertex, so its box must not grow to
                // hold it.
                if (m->skin[i].weights[k] <= 0.f || j >= joint_bounds_.size()) continue;
                const vec3 v = m->vertices[i].position;
                joint_bounds_[j].min = joint_moves_[j] ? glm::min(joint_bounds_[j].min, v) : v;
                joint_bounds_[j].max = joint_moves_[j] ? glm::max(joint_bounds_[j].max, v) : v;
                joint_moves_[j] = true;
            }
        joint_bounds_for_ = m;
    }
    Bounds out;
    bool first = true;
    for (std::size_t j = 0; j < palette.size() && j < joint_bounds_.size(); ++j) {
        // A joint that moves nothing has only a default box, which would pull the bounds toward a
        // place where no vertex is.
        if (!joint_moves_[j]) continue;
        const Bounds& b = joint_bounds_[j];
        for (int i = 0; i < 8; ++i) {
            vec3 corner{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
            vec3 w = vec3(palette[j] * vec4(corner, 1.f));
            out.min = first ? w : glm::min(out.min, w);
            out.max = first ? w : glm::max(out.max, w);
            first = false;
        }
    }
    return first ? Renderer::world_bounds() : out;
}

Bounds SkinnedMeshRenderer::world_bounds(const mat4& to_world) const {
    const Mesh* m = mesh_data();
    // The given matrix counts only for a mesh without a skin; a bent mesh gets its place from the
    // bones' own world poses.
    if (!m || m->inverse_bind.empty()) return Renderer::world_bounds(to_world);
    return world_bounds();
}

// `i` must be valid for both the skin and the vertices. The sum is not divided by the total
// weight, so weights should add up to 1: 0.75 on a still bone and 0.25 on one moved 4 units shifts
// the vertex by 1.
vec3 skin_position(const Mesh& mesh, std::size_t i, const std::vector<mat4>& palette) {
    const SkinWeights& s = mesh.skin[i];
    vec4 p(mesh.vertices[i].position, 1.f);
    vec4 sum{0.f};
    for (int k = 0; k < 4; ++k)
        if (s.weights[k] > 0.f && s.joints[k] < palette.size()) sum += s.weights[k] * (palette[s.joints[k]] * p);
    return vec3(sum);
}

VARNOK_REGISTER(SkinnedMeshRenderer) {
    reg.field("mesh", &SkinnedMeshRenderer::mesh).field("root", &SkinnedMeshRenderer::root);
    Renderer::describe(reg);
}

}  // namespace engine
