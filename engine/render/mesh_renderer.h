#pragma once
// Draws a plain mesh: a procedural or OBJ mesh, or a model's mesh with each
// part's own material (engine/render/renderer.h has what every kind shares).
#include <string>

#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    // "box", "sphere", ... or a file under content/meshes/, or "NAME.glb#NODE".
    std::string mesh;

    const std::shared_ptr<const Mesh>& mesh_handle() const override { return named_.get(mesh); }

private:
    NamedMesh named_;
};

}  // namespace engine
