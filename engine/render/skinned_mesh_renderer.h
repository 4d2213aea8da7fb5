#pragma once
// A mesh bent by bones: each vertex follows up to four bone objects, found by
// the skin's joint names below `root`. The bones are plain objects, so whatever
// moves them (the clip player, ragdoll bodies, game code) moves the mesh. A kind
// of its own beside MeshRenderer, not one of them: code that handles plain
// meshes leaves a skinned body alone.
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
    std::string mesh;  // a skinned node's mesh, "NAME.glb#NODE"
    // Where the bones are looked up by name (this object and everything below
    // it); empty: the top of this object's tree.
    Ref<GameObject> root;

    // One matrix per joint of the mesh's skin, from the mesh's bind space to the
    // world: the bone's world pose x its inverse bind matrix. A joint with no
    // bone object stays in its bind pose, carried by this renderer's object.
    void bone_palette(std::vector<mat4>& out) const;
    // Bounds of the bent mesh: each bone carries the bind bounds of the vertices it
    // moves (a blended vertex lies within the boxes of all its bones).
    Bounds world_bounds() const override;
    Bounds world_bounds(const mat4& to_world) const override;
    // The bone objects in joint order (null for a missing one); looked up again
    // when one is destroyed or the mesh changes.
    const std::vector<Ref<GameObject>>& bones() const;

    const std::shared_ptr<const Mesh>& mesh_handle() const override { return named_.get(mesh); }

private:
    NamedMesh named_;
    mutable std::vector<Ref<GameObject>> bones_;
    mutable const Mesh* bones_for_ = nullptr;
    mutable bool missing_logged_ = false;
    mutable std::vector<Bounds> joint_bounds_;  // per joint; empty box for a joint that moves nothing
    mutable std::vector<bool> joint_moves_;
    mutable const Mesh* joint_bounds_for_ = nullptr;
};

// Where vertex `i` of a skinned mesh lands under `palette`: the weighted sum of
// its bones' matrices (what the vertex shader computes).
vec3 skin_position(const Mesh& mesh, std::size_t i, const std::vector<mat4>& palette);

}  // namespace engine
