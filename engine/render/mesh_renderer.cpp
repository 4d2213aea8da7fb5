#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include "engine/core/height_field.h"
#include "engine/core/log.h"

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

std::shared_ptr<const Mesh> MeshRenderer::height_field_mesh() const {
    const HeightField* f = get_component<HeightField>();
    std::string why = f ? f->problem() : "is missing";
    if (!why.empty()) {
        log_error("MeshRenderer on '" + name() + "': the HeightField " + why + "; nothing drawn");
        return nullptr;
    }
    return std::make_shared<const Mesh>(make_height_field(*f));
}

const std::shared_ptr<const Mesh>& MeshRenderer::mesh_handle() const {
    if (!mesh_resolved_ || resolved_mesh_name_ != mesh) {
        if (mesh.empty()) mesh_ptr_ = nullptr;
        else if (mesh == "height_field") mesh_ptr_ = height_field_mesh();
        else mesh_ptr_ = get_mesh(mesh);
        resolved_mesh_name_ = mesh;
        mesh_resolved_ = true;
    }
    return mesh_ptr_;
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

Bounds MeshRenderer::world_bounds() const { return world_bounds(transform().local_to_world()); }

Bounds MeshRenderer::world_bounds(const mat4& to_world) const {
    Bounds out;
    const Mesh* m = mesh_data();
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
