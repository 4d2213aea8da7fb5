#include "engine/render/mesh_renderer.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<MeshRenderer*>& renderers() {
    static std::vector<MeshRenderer*> list;
    return list;
}
}  // namespace

MeshRenderer::MeshRenderer() { renderers().push_back(this); }

MeshRenderer::~MeshRenderer() { std::erase(renderers(), this); }

const std::vector<MeshRenderer*>& MeshRenderer::all() { return renderers(); }

const Mesh* MeshRenderer::mesh_data() const {
    if (!mesh_resolved_ || resolved_mesh_name_ != mesh) {
        mesh_ptr_ = mesh.empty() ? nullptr : get_mesh(mesh);
        resolved_mesh_name_ = mesh;
        mesh_resolved_ = true;
    }
    return mesh_ptr_.get();
}

const std::shared_ptr<const TextureData>& MeshRenderer::texture_data() const {
    if (!texture_resolved_ || resolved_texture_name_ != texture) {
        texture_ptr_ = get_texture(texture);
        resolved_texture_name_ = texture;
        texture_resolved_ = true;
    }
    return texture_ptr_ ? texture_ptr_ : white_texture();
}

vec4 MeshRenderer::surface_color() const { return glm::clamp(color * tint * 2.f, vec4{0.f}, vec4{1.f}); }

Bounds MeshRenderer::world_bounds() const {
    Bounds out;
    const Mesh* m = mesh_data();
    mat4 to_world = transform().local_to_world();
    if (!m) {
        out.min = out.max = vec3(to_world[3]);
        return out;
    }
    bool first = true;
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

VARNOK_REGISTER(MeshRenderer) {
    reg.field("mesh", &MeshRenderer::mesh)
        .field("color", &MeshRenderer::color)
        .field("texture", &MeshRenderer::texture)
        .field("tint", &MeshRenderer::tint)
        .field("cast_shadows", &MeshRenderer::cast_shadows)
        .field("receive_shadows", &MeshRenderer::receive_shadows);
}

}  // namespace engine
