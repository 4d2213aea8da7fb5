#pragma once
// Draws a mesh: a procedural or OBJ mesh with a simple material (colour x texture
// x (2 x tint)), or a model's mesh with each part's own material times that
// colour; lit by the sun and the ambient light, fogged. Alpha below 1 blends.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

class MeshRenderer : public Component {
public:
    // "box", "sphere", ... or a file under content/meshes/; "height_field": the
    // HeightField on this object, read when the renderer first needs it.
    std::string mesh;
    vec4 color{1.f};
    std::string texture;  // a file under content/textures/; "" = none
    vec4 tint{0.5f};      // doubled when drawn, so the default changes nothing
    bool cast_shadows = true;
    bool receive_shadows = true;

    MeshRenderer();
    ~MeshRenderer() override;

    // The mesh and texture named by the fields (looked up again when they change).
    const Mesh* mesh_data() const { return mesh_handle().get(); }
    const std::shared_ptr<const Mesh>& mesh_handle() const;
    const std::shared_ptr<const TextureData>& texture_data() const;
    // The colour the surface is multiplied by: color x 2 x tint, clamped to [0, 1].
    vec4 surface_color() const;
    // Axis-aligned bounds of the mesh in world space (empty at the object's position without a mesh).
    virtual Bounds world_bounds() const;
    // The same for a given local_to_world() of its object (a walk down a tree has it
    // at hand); a renderer whose bounds are not its mesh's under that matrix gives its own.
    virtual Bounds world_bounds(const mat4& to_world) const;

    // Every live renderer (the renderer filters out inactive ones).
    static const std::vector<MeshRenderer*>& all();

private:
    std::shared_ptr<const Mesh> height_field_mesh() const;

    mutable std::string resolved_mesh_name_, resolved_texture_name_;
    mutable std::shared_ptr<const Mesh> mesh_ptr_;
    mutable std::shared_ptr<const TextureData> texture_ptr_;
    mutable bool mesh_resolved_ = false, texture_resolved_ = false;
};

}  // namespace engine
