#pragma once
// What every kind of drawn mesh shares: a mesh, a simple material (colour x
// texture x (2 x tint), or a model part's own material times that colour), lit by
// the sun and the ambient light, fogged; alpha below 1 blends. The kinds are
// MeshRenderer (a plain mesh), SkinnedMeshRenderer (bent by bones) and
// TerrainRenderer (the HeightField on its object); the renderer draws them all.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

class Renderer : public Component {
public:
    vec4 color{1.f};
    // A file under content/textures/; "" = none. Set on a model's renderer, it
    // stands in for the material's base colour map.
    std::string texture;
    vec4 tint{0.5f};      // doubled when drawn, so the default changes nothing
    bool cast_shadows = true;
    bool receive_shadows = true;

    ~Renderer() override;

    // The mesh and texture this renderer draws (looked up again when they change).
    const Mesh* mesh_data() const { return mesh_handle().get(); }
    virtual const std::shared_ptr<const Mesh>& mesh_handle() const = 0;
    const std::shared_ptr<const TextureData>& texture_data() const;
    // The colour the surface is multiplied by: color x 2 x tint, clamped to [0, 1].
    vec4 surface_color() const;
    // Axis-aligned bounds of the mesh in world space (empty at the object's position without a mesh).
    virtual Bounds world_bounds() const;
    // The same for a given local_to_world() of its object (a walk down a tree has it
    // at hand); a renderer whose bounds are not its mesh's under that matrix gives its own.
    virtual Bounds world_bounds(const mat4& to_world) const;

    // Every live renderer of every kind (the renderer filters out inactive ones).
    static const std::vector<Renderer*>& all();

    // The scene fields every kind has.
    template <class T>
    static void describe(TypeBuilder<T>& reg) {
        reg.field("color", static_cast<vec4 T::*>(&Renderer::color))
            .field("texture", static_cast<std::string T::*>(&Renderer::texture))
            .field("tint", static_cast<vec4 T::*>(&Renderer::tint))
            .field("cast_shadows", static_cast<bool T::*>(&Renderer::cast_shadows))
            .field("receive_shadows", static_cast<bool T::*>(&Renderer::receive_shadows));
    }

protected:
    Renderer();

private:
    mutable std::string resolved_texture_name_;
    mutable std::shared_ptr<const TextureData> texture_ptr_;
    mutable bool texture_resolved_ = false;
};

// A mesh found by name ("box", "sphere", ..., a file under content/meshes/ or a
// model's "NAME.glb#NODE"), looked up again when the name changes.
class NamedMesh {
public:
    const std::shared_ptr<const Mesh>& get(const std::string& name) const;

private:
    mutable std::string resolved_;
    mutable std::shared_ptr<const Mesh> mesh_;
    mutable bool done_ = false;
};

}  // namespace engine
