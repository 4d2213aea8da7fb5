/*
 * Keeps a list of the live renderers and works out what each one draws with: its texture, its
 * surface colour and its box in the world. The constructor adds a renderer to the list and the
 * destructor takes it out, so the list holds plain pointers it does not own. Names are resolved
 * lazily inside const getters, which keep the last name and its result in mutable fields without a
 * lock.
 */
#include "engine/render/renderer.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Renderer*>& renderers() {
    static std::vector<Renderer*> list;
    return list;
}
}  // namespace

Renderer::Renderer() { renderers().push_back(this); }

Renderer::~Renderer() { std::erase(renderers(), this); }

const std::vector<Renderer*>& Renderer::all() { return renderers(); }

const std::shared_ptr<const TextureData>& Renderer::texture_data() const {
    // A null result is remembered too, so a missing texture is not asked for again until the name
    // changes.
    if (!texture_resolved_ || resolved_texture_name_ != texture) {
        texture_ptr_ = get_texture(texture);
        resolved_texture_name_ = texture;
        texture_resolved_ = true;
    }
    return texture_ptr_ ? texture_ptr_ : white_texture();
}

vec4 Renderer::surface_color() const { return glm::clamp(color * tint * 2.f, vec4{0.f}, vec4{1.f}); }

Bounds Renderer::world_bounds() const { return world_bounds(transform().local_to_world()); }

Bounds Renderer::world_bounds(const mat4& to_world) const {
    Bounds out;
    const Mesh* m = mesh_data();
    if (!m) {
        out.min = out.max = vec3(to_world[3]);
        return out;
    }
    bool first = true;
    // Bits 0, 1 and 2 of i pick max or min for x, y and z: i = 5 gives (max, min, max). A rotation
    // can make any corner the extreme one, so all eight are needed.
    for (int i = 0; i < 8; ++i) {
        vec3 corner{i & 1 ? m->bounds.max.x : m->bounds.min.x, i & 2 ? m->bounds.max.y : m->bounds.min.y,
                    i & 4 ? m->bounds.max.z : m->bounds.min.z};
        vec3 w = vec3(to_world * vec4(corner, 1.f));
        out.min = first ? w : glm::min(out.min, w);
        out.max = first ? w : glm::max(out.max, w);
        first = false;
    }
    return out;
}

const std::shared_ptr<const Mesh>& NamedMesh::get(const std::string& name) const {
    if (!done_ || resolved_ != name) {
        mesh_ = name.empty() ? nullptr : get_mesh(name);
        resolved_ = name;
        done_ = true;
    }
    return mesh_;
}

}  // namespace engine
